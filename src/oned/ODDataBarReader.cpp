/*
 * Copyright 2026 Ormix developers
 */
#include "ODDataBarReader.h"

#include "DecoderResult.h"
#include "GTIN.h"
#include "ODDataBarCommon.h"

#include <algorithm>
#include <cstdlib>
#include <string>
#include <utility>
#include <vector>

namespace Ormix::OneD {

using namespace DataBar;

namespace {

// outside characters (16 modules) by group
constexpr int OUTSIDE_WIDEST_ODD[] = {8, 6, 4, 3, 1};
constexpr int OUTSIDE_EVEN_TOTAL[] = {1, 10, 34, 70, 126};
constexpr int OUTSIDE_GSUM[] = {0, 161, 961, 2015, 2715};
// inside characters (15 modules) by group
constexpr int INSIDE_WIDEST_ODD[] = {2, 4, 6, 8};
constexpr int INSIDE_ODD_TOTAL[] = {4, 20, 48, 81};
constexpr int INSIDE_GSUM[] = {0, 336, 1036, 1516};

// The pairs of one scan. A pair seen again on a later row is stored once, with the position of its latest
// sighting, the rows it spans and the number of sightings. Two pairs make a symbol once both were seen often
// enough for the frame's minimum line count (so that two pairs that each turned up by chance on one row do not),
// and the symbol is reported again whenever one of its pairs is seen again, covering the rows seen so far, so
// that the frame merges the reports into one.
struct State : public RowReader::DecodingState
{
    struct Sighting
    {
        Pair pair;
        int call = 0; // the call that saw it last
        int yMin = 0, yMax = 0;
        // The frame offers every row left to right, then right to left (the calls alternate): pairs from the two
        // directions have mirrored coordinates and never belong to one symbol.
        bool reversed() const { return call % 2 == 0; }
    };
    std::vector<Sighting> leftPairs, rightPairs;
    int call = 0;
    std::vector<std::pair<std::size_t, std::size_t>> reported; // in the current call
    std::vector<std::size_t> seenLeft, seenRight;              // indices of the pairs seen in the current call

    // A symbol's rows are next to each other: an equal pair far from the earlier sightings is another symbol or,
    // in a repeating texture, the same chance pattern again, which must not confirm itself.
    static bool IsNear(const Sighting& s, const Pair& pair)
    {
        int w = std::max(1, s.pair.xStop - s.pair.xStart);
        int dy = pair.y < s.yMin ? s.yMin - pair.y : std::max(0, pair.y - s.yMax);
        return dy <= w && std::abs(pair.xStart - s.pair.xStart) <= w / 3 + 1;
    }

    void add(std::vector<Sighting>& pairs, std::vector<std::size_t>& seen, const Pair& pair)
    {
        for (std::size_t i = 0; i < pairs.size(); ++i) {
            auto& s = pairs[i];
            if (s.pair == pair && IsNear(s, pair)) {
                int count = s.pair.count + 1;
                s.pair = pair;
                s.pair.count = count;
                if (s.call != call) seen.push_back(i);
                s.call = call;
                s.yMin = std::min(s.yMin, pair.y);
                s.yMax = std::max(s.yMax, pair.y);
                return;
            }
        }
        seen.push_back(pairs.size());
        pairs.push_back({pair, call, pair.y, pair.y});
    }
};

Character ReadDataCharacter(const PatternView& view, bool outside, bool rightPair)
{
    std::array<int, 4> oddPattern{}, evenPattern{};
    if (!ReadDataCharacterRaw(view, outside ? 16 : 15, outside == rightPair, oddPattern, evenPattern)) return {};

    int checksum = 0;
    for (int i = 3; i >= 0; --i) checksum = 9 * checksum + oddPattern[i] + 3 * evenPattern[i];

    // A misread that still adds up to the right number of modules usually breaks the widest-element limits of
    // its group, or its partial value leaves the group's range.
    int oddSum = oddPattern[0] + oddPattern[1] + oddPattern[2] + oddPattern[3];
    int evenSum = (outside ? 16 : 15) - oddSum;
    if (outside) {
        int g = (12 - oddSum) / 2;
        int widest = OUTSIDE_WIDEST_ODD[g];
        if (!FitsWidest(oddPattern, widest) || !FitsWidest(evenPattern, 9 - widest)) return {};
        int vEven = GetValue(evenPattern, 9 - widest, true);
        int value = GetValue(oddPattern, widest, false) * OUTSIDE_EVEN_TOTAL[g] + vEven + OUTSIDE_GSUM[g];
        if (vEven >= OUTSIDE_EVEN_TOTAL[g] || value >= (g < 4 ? OUTSIDE_GSUM[g + 1] : 2841)) return {};
        return {value, checksum};
    }
    int g = (10 - evenSum) / 2;
    int widest = INSIDE_WIDEST_ODD[g];
    if (!FitsWidest(oddPattern, widest) || !FitsWidest(evenPattern, 9 - widest)) return {};
    int vOdd = GetValue(oddPattern, widest, true);
    int value = GetValue(evenPattern, 9 - widest, false) * INSIDE_ODD_TOTAL[g] + vOdd + INSIDE_GSUM[g];
    if (vOdd >= INSIDE_ODD_TOTAL[g] || value >= (g < 3 ? INSIDE_GSUM[g + 1] : 1597)) return {};
    return {value, checksum};
}

Pair ReadPair(const PatternView& view, bool rightPair)
{
    int finder = ParseFinderPattern(view.window(8, 5), rightPair);
    if (!finder) return {};
    // Every DataBar Expanded finder but A lies one module from a DataBar finder, and Expanded characters are only
    // a module wider: a finder that an Expanded one fits as well is left to that decoder.
    auto e2e = NormalizedE2EPattern<5>(view.window(8, 5), 15, rightPair);
    if (FinderDistance(e2e, EXPANDED_FINDER_PATTERNS) <= FinderDistance(e2e, FINDER_PATTERNS)) return {};
    auto outside = ReadDataCharacter(view.window(rightPair ? 13 : 0, 8), true, rightPair);
    auto inside = ReadDataCharacter(view.window(rightPair ? 0 : 13, 8), false, rightPair);
    if (!outside.isValid() || !inside.isValid()) return {};
    return {outside, inside, finder, view.pixelsBefore() - view[-1], view.window(0, 22).lastPixel() + 2 * view[21]};
}

// Characters and finder may differ in module size by this fraction (perspective, and ink spread that widens the
// finder's wide elements); the pair's checks and checksum catch the misfits this lets through.
constexpr double WIDTH_TOLERANCE = 0.2;

bool HasFinderAndWidths(const PatternView& v, bool rightPair)
{
    bool finder = rightPair ? IsFinder(v[12], v[11], v[10], v[9], v[8]) : IsFinder(v[8], v[9], v[10], v[11], v[12]);
    if (!finder) return false;
    if (rightPair ? !IsGuard(v[21], v[9]) : !IsGuard(v[-1], v[11])) return false;
    double finderModule = v.window(8, 5).sum() / 15.0;
    // Light space beyond the guard: a narrow one is what the inverted (or light-on-dark) image of a symbol looks
    // like, whose pairs are as valid as real ones and pass the checksum one time in 79.
    if (rightPair ? v.fitsInRow(24) && !v.window(0, 23).endsAtLastBar() && v[23] < 2 * finderModule
                  : !v.window(-1, 1).startsAtFirstBar() && v[-2] < 2 * finderModule)
        return false;
    return HasCharacterWidth(v, 0, rightPair ? 15 : 16, finderModule, WIDTH_TOLERANCE) &&
           HasCharacterWidth(v, 13, rightPair ? 16 : 15, finderModule, WIDTH_TOLERANCE);
}

// The check value (0..78) of the four characters encodes the finder pair as 9 (left - 1) + (right - 1), with
// the unused pairs (1, 9) and (9, 1) left out.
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
    auto& st = *static_cast<State*>(state.get());

    if (!view.isValid()) return {};

    // A call at the start of the row reads its pairs; the frame calls again (thorough search) behind a reported
    // symbol, and that call only continues with the combinations.
    if (view.barIndex() == 0) {
        ++st.call;
        st.reported.clear();
        st.seenLeft.clear();
        st.seenRight.clear();
        view = view.subView(0, 22);
        while (view.advance(1)) {
            if (view.fitsInRow(22) && HasFinderAndWidths(view, false)) {
                if (auto pair = ReadPair(view, false); pair.isValid()) {
                    pair.y = rowNumber;
                    st.add(st.leftPairs, st.seenLeft, pair);
                    // the right pair of an omnidirectional symbol follows directly
                    view.shift(20);
                }
            }
            if (!view.advance(1)) break;
            if (view.fitsInRow(22) && HasFinderAndWidths(view, true)) {
                if (auto pair = ReadPair(view, true); pair.isValid()) {
                    pair.y = rowNumber;
                    st.add(st.rightPairs, st.seenRight, pair);
                    // behind the pair and its guard: the next left pair starts on the same parity
                    view.shift(22);
                }
            }
        }
    }

    const int minLines = _opts.pureSymbol() ? 1 : _opts.minLineMatches();
    auto combine = [&](std::size_t l, std::size_t r) -> Result {
        const auto& ls = st.leftPairs[l];
        const auto& rs = st.rightPairs[r];
        if (ls.reversed() != rs.reversed()) return {};
        const Pair& left = ls.pair;
        const Pair& right = rs.pair;
        bool stacked = EstimateLineCount(left, right) == std::min(left.count, right.count);
        // a quick scan crosses each row of a stacked symbol about once
        int needed = stacked && !_opts.thoroughSearch() ? 1 : minLines;
        if (std::min(left.count, right.count) < needed) return {};
        if (!ChecksumIsValid(left, right) || !IsPlausiblePairing(left, right)) return {};
        if (std::find(st.reported.begin(), st.reported.end(), std::pair(l, r)) != st.reported.end()) return {};
        long long value =
            4537077LL * (1597LL * left.left.value + left.right.value) + (1597LL * right.left.value + right.right.value);
        if (value > 19999999999999LL) return {};
        if (value >= 10000000000000LL) value -= 10000000000000LL; // composite linkage flag
        std::string txt = std::to_string(value);
        txt = std::string(13 - std::min<std::size_t>(13, txt.size()), '0') + txt;
        txt += GTIN::ComputeCheckDigit(txt);

        st.reported.emplace_back(l, r);
        Content content(ByteArray(txt), {'e', '0', 0, ApplicationIndicator::None});
        DecoderResult decoderResult(std::move(content));
        // the frame adds the current line
        decoderResult.setLineCount(std::max(std::min(left.count, right.count), minLines) - 1);
        Position position = stacked ? Position(PointI(left.xStart, ls.yMin), PointI(left.xStop, ls.yMin),
                                               PointI(right.xStop, rs.yMax), PointI(right.xStart, rs.yMax))
                                    : Position(PointI(left.xStart, std::min(ls.yMin, rs.yMin)),
                                               PointI(right.xStop, std::min(ls.yMin, rs.yMin)),
                                               PointI(right.xStop, std::max(ls.yMax, rs.yMax)),
                                               PointI(left.xStart, std::max(ls.yMax, rs.yMax)));
        return Result(std::move(decoderResult), std::move(position), BarcodeFormat::DataBar);
    };

    // every combination with a pair seen in this call (the others were tried before)
    for (std::size_t l : st.seenLeft)
        for (std::size_t r = 0; r < st.rightPairs.size(); ++r)
            if (auto res = combine(l, r); res.isValid()) {
                view = view.subView(0, 1); // let the frame call again for further symbols on this row
                return res;
            }
    for (std::size_t r : st.seenRight)
        for (std::size_t l = 0; l < st.leftPairs.size(); ++l)
            if (st.leftPairs[l].call != st.call)
                if (auto res = combine(l, r); res.isValid()) {
                    view = view.subView(0, 1);
                    return res;
                }

    // nothing (more) on this row
    view = {};
    return {};
}

} // namespace Ormix::OneD
