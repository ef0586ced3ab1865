/*
 * Copyright 2026 Ormix developers
 */
#pragma once

#include "PatternRow.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <limits>

namespace Ormix {

/// A window of consecutive run lengths inside a run-length row (see `PatternRow`). The row starts and ends with a
/// white run; a window built from a whole row starts on the first bar. Index 0 is the window's first element;
/// negative indices reach the elements before it (index -1 is the space in front of the window).
/// Widths are 16-bit: the reading driver limits images to 65535 pixels, so the elements of one row (and
/// therefore every sum over them) fit in 16 bits. A default view is invalid (null position, size 0).
class PatternView
{
    using Iterator = const PatternType*;
    Iterator _data = nullptr;
    int _size = 0;
    Iterator _base = nullptr;
    Iterator _end = nullptr;

public:
    using value_type = PatternType;

    PatternView() = default;

    /// The whole row without its leading white run, that is starting at the first bar.
    PatternView(const PatternRow& bars)
        : _data(bars.data() + 1), _size(static_cast<int>(bars.size()) - 1), _base(bars.data()),
          _end(bars.data() + bars.size())
    {
        if (bars.empty()) // an empty row has no bar: give an invalid view instead of one before the data
            *this = {};
    }

    PatternView(Iterator data, int size, Iterator base, Iterator end) : _data(data), _size(size), _base(base), _end(end)
    {
    }

    Iterator data() const noexcept { return _data; }
    Iterator begin() const noexcept { return _data; }
    Iterator end() const noexcept { return _data + _size; }

    /// The element at index i relative to the window start (negative values reach in front of the window).
    value_type operator[](int i) const noexcept { return _data[i]; }

    int size() const noexcept { return _size; }
    bool isValid() const noexcept { return _data != nullptr; }

    /// The sum of the first n elements (n = 0: the whole window), accumulated in 16 bits.
    value_type sum(int n = 0) const noexcept
    {
        if (n == 0) n = _size;
        value_type s = 0;
        for (int i = 0; i < n; ++i) s = static_cast<value_type>(s + _data[i]);
        return s;
    }

    /// Offset of the window start from the first bar of the row: 0 for the first bar, even for bars.
    int barIndex() const noexcept { return static_cast<int>(_data - _base) - 1; }

    /// The number of pixels in front of the window. Summed in int: it covers most of the row.
    int pixelsBefore() const noexcept
    {
        int s = 0;
        for (auto p = _base; p < _data; ++p) s += *p;
        return s;
    }

    /// The pixel index of the last pixel of the window.
    int lastPixel() const noexcept
    {
        int s = pixelsBefore();
        for (int i = 0; i < _size; ++i) s += _data[i];
        return s - 1;
    }

    bool startsAtFirstBar() const noexcept { return _data == _base + 1; }
    bool endsAtLastBar() const noexcept { return _data + _size == _end - 1; }

    /// The window of n elements at the current position lies inside the row.
    bool fitsInRow(int n) const noexcept { return _data && _data >= _base && _data + n <= _end; }
    bool fitsInRow() const noexcept { return fitsInRow(_size); }

    /// A view of `size` elements at `offset` from this one's start, within the same row.
    PatternView window(int offset, int size) const noexcept { return {_data + offset, size, _base, _end}; }
    /// A view at `offset` of `size` elements; a size of 0 or less means up to this view's end minus -size.
    PatternView subView(int offset, int size = 0) const noexcept
    {
        return window(offset, size <= 0 ? _size - offset + size : size);
    }

    /// Moves the window by n elements; false when it no longer fits (or the view is invalid).
    bool advance(int n = 1) noexcept
    {
        if (!_data) return false;
        _data += n;
        return _data + _size <= _end;
    }
    bool advancePair() noexcept { return advance(2); }
    /// Steps to the window that directly follows this one.
    bool advanceWindow() noexcept { return advance(_size); }

    /// Grows (or shrinks) the window to end at the row end.
    void extendToRowEnd() noexcept { _size = std::max(0, static_cast<int>(_end - _data)); }
    /// Moves the window start by n elements without any check (see `fitsInRow`).
    void shift(int n) noexcept { _data += n; }
};

/// A view over the whole of a fixed-size run array (no runs in front of it or behind it).
template <std::size_t N>
PatternView ViewOf(const std::array<PatternType, N>& runs)
{
    return PatternView(runs.data(), static_cast<int>(N), runs.data(), runs.data() + N);
}

template <std::size_t N>
int Sum(const std::array<PatternType, N>& runs)
{
    int sum = 0;
    for (auto v : runs) sum += v;
    return sum;
}

/// All runs within half a module of the mean run length (which must not be 0): a timing pattern or a row of
/// equal modules.
template <std::size_t N>
bool HasEqualRuns(const std::array<PatternType, N>& runs)
{
    double ms = static_cast<double>(Sum(runs)) / N;
    if (ms == 0) return false;
    for (auto v : runs)
        if (std::abs(v - ms) > ms / 2 + 0.5) return false;
    return true;
}

/// N bar/space widths that total SUM modules. With IS_SPARSE the array instead holds SUM indices into an
/// N-element window: the elements that must each be one module wide; the others are ignored.
template <int N, int SUM, bool IS_SPARSE = false>
struct FixedPattern
{
    using value_type = PatternType;
    std::array<value_type, IS_SPARSE ? SUM : N> _data;

    constexpr value_type operator[](int i) const noexcept { return _data[i]; }
    constexpr const value_type* data() const noexcept { return _data.data(); }
    constexpr int size() const noexcept { return static_cast<int>(_data.size()); }
};

template <int N, int SUM>
using FixedSparsePattern = FixedPattern<N, SUM, true>;

/// The largest int: the space in front of a window counts as wide enough.
inline constexpr int QUIET_ZONE_UNLIMITED = std::numeric_limits<int>::max();

/// The module size in pixels when the first N elements of `view` match `pattern`, 0 otherwise.
/// spaceInPixels is the white run in front of the window; minQuietZone (modules, 0 = no check) the quiet zone it
/// must provide; moduleSizeRef an externally known module size (0 = estimate from the window).
/// The relaxed form (finder patterns 1:1:3:1:1 and 1:1:1:1:1:1:1) measures bars and spaces separately, so that
/// ink spread or bleed does not reject the pattern.
template <bool RELAXED = false, int N, int SUM, bool SPARSE>
double IsPattern(const PatternView& view, const FixedPattern<N, SUM, SPARSE>& pattern,
                 int spaceInPixels = QUIET_ZONE_UNLIMITED, double minQuietZone = 0, double moduleSizeRef = 0)
{
    if constexpr (RELAXED && !SPARSE) {
        static_assert(N == 5 || N == 7, "the relaxed match is meant for the concentric finder patterns");
        double widthBar = 0, widthSpace = 0, modsBar = 0, modsSpace = 0;
        for (int i = 0; i < N; i += 2) {
            widthBar += view[i];
            modsBar += pattern[i];
        }
        for (int i = 1; i < N; i += 2) {
            widthSpace += view[i];
            modsSpace += pattern[i];
        }
        double msBar = widthBar / modsBar, msSpace = widthSpace / modsSpace;
        if (std::max(msBar, msSpace) > 4 * std::min(msBar, msSpace)) return 0;
        if (minQuietZone != 0 && msSpace * minQuietZone > spaceInPixels) return 0;
        double thresholdBar = msBar * 0.75 + 0.5;
        double thresholdSpace = (N == 5 ? msSpace / 3 : msSpace * 0.5) + 0.5;
        for (int i = 0; i < N; ++i) {
            bool bar = i % 2 == 0;
            double ms = bar ? msBar : msSpace;
            if (std::abs(view[i] - pattern[i] * ms) > (bar ? thresholdBar : thresholdSpace)) return 0;
        }
        return (msBar + msSpace) / 2;
    } else if constexpr (SPARSE) {
        PatternType width = 0;
        for (int i = 0; i < SUM; ++i) width = static_cast<PatternType>(width + view[pattern[i]]);
        double moduleSize = static_cast<double>(width) / SUM;
        if (minQuietZone != 0 && minQuietZone * moduleSize - 1 > spaceInPixels) return 0;
        double ref = moduleSizeRef != 0 ? moduleSizeRef : moduleSize;
        double threshold = ref * 0.5 + 0.5;
        for (int i = 0; i < SUM; ++i)
            if (std::abs(view[pattern[i]] - ref) > threshold) return 0;
        return moduleSize;
    } else {
        PatternType width = view.sum(N);
        if (SUM > N && width < SUM) return 0;
        double moduleSize = static_cast<double>(width) / SUM;
        if (minQuietZone != 0 && minQuietZone * moduleSize - 1 > spaceInPixels) return 0;
        double ref = moduleSizeRef != 0 ? moduleSizeRef : moduleSize;
        double threshold = ref * 0.5 + 0.5;
        for (int i = 0; i < N; ++i)
            if (std::abs(view[i] - pattern[i] * ref) > threshold) return 0;
        return moduleSize;
    }
}

/// The first LEN-element window of `view` (stepping by bar pairs) that `isGuard(window, spaceInPixels)` accepts,
/// leaving at least minSize elements from its start; an invalid view when there is none. A window on the first
/// bar of the row is first tried with an unlimited leading space (the image edge acts as quiet zone).
template <int LEN, typename Pred>
PatternView FindLeftGuard(const PatternView& view, int minSize, Pred isGuard)
{
    minSize = std::max(minSize, LEN); // the last window tried must still fit in the row
    if (view.size() < minSize) return {};

    auto window = view.window(0, LEN);
    if (window.startsAtFirstBar() && isGuard(window, QUIET_ZONE_UNLIMITED)) return window;
    for (auto end = view.data() + view.size() - minSize; window.data() < end; window.advancePair())
        if (isGuard(window, window[-1])) return window;

    return {};
}

template <bool RELAXED = false, int LEN, int SUM, bool SPARSE>
PatternView FindLeftGuard(const PatternView& view, int minSize, const FixedPattern<LEN, SUM, SPARSE>& pattern,
                          double minQuietZone)
{
    return FindLeftGuard<LEN>(view, minSize, [&pattern, minQuietZone](const PatternView& window, int spaceInPixels) {
        return IsPattern<RELAXED>(window, pattern, spaceInPixels, minQuietZone) != 0;
    });
}

/// The module widths of a LEN-element window that totals SUM modules, rounded so that they add up to SUM; all
/// zeros when more than one module is missing or extra.
template <int LEN, int SUM>
std::array<int, LEN> NormalizedPattern(const PatternView& view)
{
    double moduleSize = static_cast<double>(view.sum(LEN)) / SUM;
    int err = SUM;
    std::array<int, LEN> is{};
    std::array<double, LEN> rs{};
    for (int i = 0; i < LEN; ++i) {
        double v = view[i] / moduleSize;
        is[i] = static_cast<int>(v + .5);
        rs[i] = v - is[i];
        err -= is[i];
    }

    if (std::abs(err) > 1) return {};

    if (err) {
        auto mi = err > 0 ? std::max_element(rs.begin(), rs.end()) - rs.begin()
                          : std::min_element(rs.begin(), rs.end()) - rs.begin();
        is[mi] += err;
    }

    return is;
}

/// The edge-to-edge measures (bar + following space, or space + following bar) of a LEN-element window that
/// totals `mods` modules, in modules. Edge-to-edge distances do not change with ink spread, so they classify
/// characters more robustly than element widths. With `reverse` the window is read from its end.
template <int LEN>
std::array<int, LEN - 2> NormalizedE2EPattern(const PatternView& view, int mods, bool reverse = false)
{
    double moduleSize = static_cast<double>(view.sum(LEN)) / mods;
    std::array<int, LEN - 2> e2e{};
    for (int i = 0; i < LEN - 2; ++i) {
        int v = reverse ? view[LEN - 2 - i] + view[LEN - 1 - i] : view[i] + view[i + 1];
        e2e[i] = static_cast<int>(v / moduleSize + .5);
    }
    return e2e;
}

/// The module-run code of a sequence of module widths: w0 one-bits, then w1 zero-bits, then w2 one-bits, ...,
/// from the most significant end.
template <typename Container>
constexpr int ToInt(const Container& widths)
{
    int res = 0;
    int bit = 1;
    for (int w : widths) {
        for (int j = 0; j < w; ++j) res = (res << 1) | bit;
        bit ^= 1;
    }
    return res;
}

} // namespace Ormix
