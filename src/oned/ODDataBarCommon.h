/*
 * Copyright 2026 Ormix developers
 */
#pragma once

#include "../Pattern.h"
#include "../Quadrilateral.h"

#include <array>
#include <cstddef>
#include <span>

namespace Ormix::OneD::DataBar {

/// One data character: its value and its checksum contribution (-1 / 0 when absent or unreadable).
struct Character
{
    int value = -1, checksum = 0;

    bool isValid() const { return value != -1; }
    bool operator==(const Character&) const = default;
};

/// A finder with the data characters on both of its sides, as read on one row. For DataBar the left character
/// is the outside one and the right character the inside one; for DataBar Expanded they are the characters in
/// front of and behind the finder. finder is the (1-based) finder row, negative when read mirrored.
struct Pair
{
    Character left, right;
    int finder = 0;
    int xStart = -1, xStop = 1, y = -1;
    int count = 1;
    // the row it was read on: its width, and whether it was the right-to-left pass (xStart and xStop are then
    // counted from the right end); not part of the comparison
    int rowWidth = 0;
    bool reversedRow = false;

    bool isValid() const { return finder != 0; }
    /// Equality of the decoded characters and the finder only (not of the position).
    bool operator==(const Pair& o) const { return finder == o.finder && left == o.left && right == o.right; }
};

struct PairHash
{
    std::size_t operator()(const Pair& p) const noexcept
    {
        return static_cast<std::size_t>(p.left.value ^ p.left.checksum ^ p.right.value ^ p.right.checksum ^ p.finder);
    }
};

/// The value of a character's odd or even element widths (ISO/IEC 24724, getRSSvalue): widths add up to N
/// modules, no element is wider than maxWidth. With needsNarrow the combinations without a one-module element
/// are not counted (the set of widths must contain one).
int GetValue(std::span<const int> widths, int maxWidth, bool needsNarrow);

/// The module widths of an N-element character (8 or 14 elements) of numModules modules, computed from its
/// edge-to-edge measures, which ink spread does not change. The first element cannot be found from those
/// measures alone: the widths are shifted so that the narrowest element of the parity that always holds a
/// one-module element (narrowOnOdd: the elements at odd indices) is one module wide. All zero when the measures
/// do not make up a plausible character.
template <int N>
std::array<int, N> NormalizedPatternFromE2E(const PatternView& view, int numModules, bool reversed, bool narrowOnOdd)
{
    auto e2e = NormalizedE2EPattern<N>(view, numModules, reversed);
    std::array<int, N> widths{};
    widths[0] = 1;
    int sum = 1;
    for (int i = 0; i < N - 2; ++i) {
        widths[i + 1] = e2e[i] - widths[i];
        sum += widths[i + 1];
    }
    widths[N - 1] = numModules - sum;

    int minOfParity = widths[narrowOnOdd ? 1 : 0];
    for (int i = narrowOnOdd ? 1 : 0; i < N; i += 2) minOfParity = std::min(minOfParity, widths[i]);
    int shift = minOfParity - 1; // moved from the chosen parity to the other one
    for (int i = 0; i < N; ++i) widths[i] += ((i % 2 == 1) == narrowOnOdd) ? -shift : shift;
    for (int w : widths)
        if (w < 1) return {};
    return widths;
}

/// No element of widths is wider than maxWidth (the widest element of a character group).
inline bool FitsWidest(std::span<const int> widths, int maxWidth)
{
    for (int w : widths)
        if (w > maxWidth) return false;
    return true;
}

/// The odd and even element widths of an 8-element data character of numModules (15, 16 or 17) modules; false
/// when they do not form a valid character of that size.
bool ReadDataCharacterRaw(const PatternView& view, int numModules, bool reversed, std::array<int, 4>& oddPattern,
                          std::array<int, 4>& evenPattern);

/// The finder rows as edge-to-edge module pairs of the five finder elements.
using FinderE2E = std::array<int, 3>;

// ISO/IEC 24724 finder patterns 1..9 as edge-to-edge module pairs of the five elements
inline constexpr std::array<FinderE2E, 9> FINDER_PATTERNS = {{
    {11, 10, 3}, // 3 8 2 1 1
    {8, 10, 6},  // 3 5 5 1 1
    {6, 10, 8},  // 3 3 7 1 1
    {4, 10, 10}, // 3 1 9 1 1
    {9, 11, 5},  // 2 7 4 1 1
    {7, 11, 7},  // 2 5 6 1 1
    {5, 11, 9},  // 2 3 8 1 1
    {6, 12, 8},  // 1 5 7 1 1
    {4, 12, 10}, // 1 3 9 1 1
}};

// DataBar Expanded finder patterns A..F as edge-to-edge module pairs of the five elements
inline constexpr std::array<FinderE2E, 6> EXPANDED_FINDER_PATTERNS = {{
    {9, 12, 5},  // A: 1 8 4 1 1
    {9, 10, 5},  // B: 3 6 4 1 1
    {7, 10, 7},  // C: 3 4 6 1 1
    {5, 10, 9},  // D: 3 2 8 1 1
    {8, 11, 6},  // E: 2 6 5 1 1
    {4, 11, 10}, // F: 2 2 9 1 1
}};

/// The smallest sum of absolute differences between the edge-to-edge measures e and a row of the table.
template <std::size_t T>
int FinderDistance(const FinderE2E& e, const std::array<FinderE2E, T>& table)
{
    int best = 1000;
    for (const auto& row : table)
        best = std::min(best, std::abs(e[0] - row[0]) + std::abs(e[1] - row[1]) + std::abs(e[2] - row[2]));
    return best;
}

/// The 1-based row of the table the 5-element finder window matches (negated when reversed), 0 for none.
template <std::size_t T>
int ParseFinderPattern(const PatternView& view, bool reversed, const std::array<FinderE2E, T>& table)
{
    auto e = NormalizedE2EPattern<5>(view, 15, reversed);
    int bestDist = 3, bestRow = -1;
    for (int row = 0; row < static_cast<int>(T); ++row) {
        int dist = 0;
        for (int i = 0; i < 3; ++i) dist += std::abs(e[i] - table[row][i]);
        if (dist < bestDist) {
            bestDist = dist;
            bestRow = row;
        }
    }
    if (bestDist >= 2) return 0;
    return reversed ? -(bestRow + 1) : bestRow + 1;
}

/// The position of a symbol made of the pairs left and right: a line when both were read side by side on
/// (about) one row, else the two row segments of a stacked symbol.
Position EstimatePosition(const Pair& left, const Pair& right);

/// The line count the frame should start from (it adds one for the row it reports on).
int EstimateLineCount(const Pair& left, const Pair& right);

/// The finder test on the five elements a..e (a next to the data character in front, e the one-module end).
inline bool IsFinder(int a, int b, int c, int d, int e)
{
    // a finder is 15 modules: a 1..3, b + c 10..12, d and e one module each
    int w = 2 * (b + c);
    int n = d + e;
    return 9 * n < w + 5 && w - 5 < 13 * n && a < 4 * e + 2 && n < 4 * a;
}

/// The element v lies within about a quarter of the one-module element ref.
inline bool IsGuard(int v, int ref) { return 3 * ref / 4 - 2 < v && v < 5 * ref / 4 + 2; }

/// The module sizes of the data character (8 elements of mods modules at offset) and the 15-module finder agree
/// within the tolerance (a fraction).
inline bool HasCharacterWidth(const PatternView& view, int offset, int mods, double finderModuleSize,
                              double tolerance = 0.1)
{
    return std::abs(static_cast<double>(view.window(offset, 8).sum()) / mods / finderModuleSize - 1) < tolerance;
}

} // namespace Ormix::OneD::DataBar
