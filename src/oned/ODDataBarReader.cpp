/*
 * Copyright 2026 Ormix developers
 */
#include "ODDataBarReader.h"

#include "DecoderResult.h"
#include "GTIN.h"
#include "ODDataBarCommon.h"

#include <string>
#include <unordered_set>

namespace Ormix::OneD {

using namespace DataBar;

namespace {

// ISO/IEC 24724 finder patterns 1..9 as edge-to-edge module pairs of the five elements
constexpr std::array<FinderE2E, 9> FINDER_PATTERNS = {{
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

// outside characters (16 modules) by group
constexpr int OUTSIDE_WIDEST_ODD[] = {8, 6, 4, 3, 1};
constexpr int OUTSIDE_EVEN_TOTAL[] = {1, 10, 34, 70, 126};
constexpr int OUTSIDE_GSUM[] = {0, 161, 961, 2015, 2715};
// inside characters (15 modules) by group
constexpr int INSIDE_WIDEST_ODD[] = {2, 4, 6, 8};
constexpr int INSIDE_ODD_TOTAL[] = {4, 20, 48, 81};
constexpr int INSIDE_GSUM[] = {0, 336, 1036, 1516};

struct State : public RowReader::DecodingState
{
    std::unordered_set<Pair, PairHash> leftPairs, rightPairs;
    State()
    {
        leftPairs.max_load_factor(1);
        rightPairs.max_load_factor(1);
    }
};

Character ReadDataCharacter(const PatternView& view, bool outside, bool rightPair)
{
    std::array<int, 4> oddPattern{}, evenPattern{};
    if (!ReadDataCharacterRaw(view, outside ? 16 : 15, outside == rightPair, oddPattern, evenPattern)) return {};

    int checksum = 0;
    for (int i = 3; i >= 0; --i) checksum = 9 * checksum + oddPattern[i] + 3 * evenPattern[i];

    int oddSum = oddPattern[0] + oddPattern[1] + oddPattern[2] + oddPattern[3];
    int evenSum = (outside ? 16 : 15) - oddSum;
    if (outside) {
        int g = (12 - oddSum) / 2;
        int value = GetValue(oddPattern, OUTSIDE_WIDEST_ODD[g], false) * OUTSIDE_EVEN_TOTAL[g] +
                    GetValue(evenPattern, 9 - OUTSIDE_WIDEST_ODD[g], true) + OUTSIDE_GSUM[g];
        return {value, checksum};
    }
    int g = (10 - evenSum) / 2;
    int value = GetValue(evenPattern, 9 - INSIDE_WIDEST_ODD[g], false) * INSIDE_ODD_TOTAL[g] +
                GetValue(oddPattern, INSIDE_WIDEST_ODD[g], true) + INSIDE_GSUM[g];
    return {value, checksum};
}

Pair ReadPair(const PatternView& view, bool rightPair)
{
    int finder = ParseFinderPattern(view.window(8, 5), rightPair);
    if (!finder) return {};
    auto outside = ReadDataCharacter(view.window(rightPair ? 13 : 0, 8), true, rightPair);
    auto inside = ReadDataCharacter(view.window(rightPair ? 0 : 13, 8), false, rightPair);
    if (!outside.isValid() || !inside.isValid()) return {};
    return {outside, inside, finder, view.pixelsBefore() - view[-1], view.window(0, 22).lastPixel() + 2 * view[21]};
}

bool HasFinderAndWidths(const PatternView& v, bool rightPair)
{
    bool finder = rightPair ? IsFinder(v[12], v[11], v[10], v[9], v[8]) : IsFinder(v[8], v[9], v[10], v[11], v[12]);
    if (!finder) return false;
    if (rightPair ? !IsGuard(v[21], v[9]) : !IsGuard(v[-1], v[11])) return false;
    double finderModule = v.window(8, 5).sum() / 15.0;
    return HasCharacterWidth(v, 0, rightPair ? 15 : 16, finderModule) &&
           HasCharacterWidth(v, 13, rightPair ? 16 : 15, finderModule);
}

// Finder value combinations that the checksum encodes: 9 * left + right - 10 with the two impossible values
// (the finders of a symbol are never both 1 ... nor both 9 ...) left out.
bool ChecksumIsValid(const Pair& left, const Pair& right)
{
    int a = (left.left.checksum + 4 * left.right.checksum + 16 * right.left.checksum + 64 * right.right.checksum) % 79;
    int b = 9 * std::abs(left.finder) + std::abs(right.finder) - 10;
    if (b > 72) b--;
    if (b > 8) b--;
    return a == b;
}

// The two pairs can be halves of one symbol: about equally wide, and either side by side on about one row or
// stacked with overlapping extents. (Pairs of one symbol are read in the same direction, so their coordinates
// are comparable.) Without this, any two of the many pairs a scan collects would be combined by the checksum alone.
bool IsPlausiblePairing(const Pair& left, const Pair& right)
{
    // the extents are rough (they include guard and neighbouring elements): compare at the scale of the smaller
    int w = std::min(left.xStop - left.xStart, right.xStop - right.xStart);
    if (w <= 0) return false;
    int dy = std::abs(left.y - right.y);
    int dx = right.xStart - left.xStart;
    bool sideBySide = dy <= w && dx >= w / 3 && dx <= 3 * w / 2;
    bool stacked = dy <= 3 * w && std::abs(dx) <= w / 3;
    return sideBySide || stacked;
}

} // namespace

int ParseFinderPattern(const PatternView& view, bool reversed)
{
    return DataBar::ParseFinderPattern(view, reversed, FINDER_PATTERNS);
}

Result DataBarReader::decodePattern(int rowNumber, PatternView& view, std::unique_ptr<DecodingState>& state) const
{
    if (!state) state.reset(new State);
    auto* prevState = static_cast<State*>(state.get());

    view = view.subView(0, 22);
    if (!view.isValid()) return {};

    while (view.advance(1)) {
        if (view.fitsInRow(22) && HasFinderAndWidths(view, false)) {
            if (auto pair = ReadPair(view, false); pair.isValid()) {
                pair.y = rowNumber;
                prevState->leftPairs.insert(pair);
                // the right pair of an omnidirectional symbol follows directly
                view.shift(20);
            }
        }
        if (!view.advance(1)) break;
        if (view.fitsInRow(22) && HasFinderAndWidths(view, true)) {
            if (auto pair = ReadPair(view, true); pair.isValid()) {
                pair.y = rowNumber;
                prevState->rightPairs.insert(pair);
                // behind the pair and its guard: the next left pair starts on the same parity
                view.shift(22);
            }
        }
    }

    for (auto l = prevState->leftPairs.begin(); l != prevState->leftPairs.end(); ++l)
        for (auto r = prevState->rightPairs.begin(); r != prevState->rightPairs.end(); ++r) {
            const Pair& left = *l;
            const Pair& right = *r;
            if (!ChecksumIsValid(left, right) || !IsPlausiblePairing(left, right)) continue;
            long long value = 4537077LL * (1597LL * left.left.value + left.right.value) +
                              (1597LL * right.left.value + right.right.value);
            if (value > 19999999999999LL) continue;
            if (value >= 10000000000000LL) value -= 10000000000000LL; // composite linkage flag
            std::string txt = std::to_string(value);
            txt = std::string(13 - std::min<std::size_t>(13, txt.size()), '0') + txt;
            txt += GTIN::ComputeCheckDigit(txt);

            Content content(ByteArray(txt), {'e', '0', 0, ApplicationIndicator::None});
            DecoderResult decoderResult(std::move(content));
            decoderResult.setLineCount(EstimateLineCount(left, right));
            auto position = EstimatePosition(left, right);
            Result res(std::move(decoderResult), std::move(position), BarcodeFormat::DataBar);
            prevState->leftPairs.erase(l);
            prevState->rightPairs.erase(r);
            return res;
        }

    // the whole row was searched: the frame need not call again on this row
    view = {};
    return {};
}

} // namespace Ormix::OneD
