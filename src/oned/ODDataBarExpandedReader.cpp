/*
 * Copyright 2026 Ormix developers
 */
#include "ODDataBarExpandedReader.h"

#include "BitArray.h"
#include "DecoderResult.h"
#include "ODDataBarCommon.h"
#include "ODDataBarExpandedBitDecoder.h"

#include <algorithm>
#include <map>
#include <vector>

namespace Ormix::OneD {

using namespace DataBar;

namespace {

// characters (17 modules) by group
constexpr int WIDEST_ODD[] = {7, 5, 4, 3, 1};
constexpr int EVEN_TOTAL[] = {4, 20, 52, 104, 204};
constexpr int GSUM[] = {0, 348, 1388, 2948, 3988};

// checksum weights: the character with weight row p (0 = check character, weight 0) has the weights
// 3^(8 (p - 1) + j) mod 211 for its elements j = 0..7
constexpr int WEIGHT_ROWS = 24;
constexpr auto WEIGHTS = [] {
    std::array<std::array<int, 8>, WEIGHT_ROWS> w{};
    int v = 1;
    for (int p = 1; p < WEIGHT_ROWS; ++p)
        for (int j = 0; j < 8; ++j) {
            w[p][j] = v;
            v = v * 3 % 211;
        }
    return w;
}();

constexpr int A1 = 1, A2 = -1, B1 = 2, B2 = -2, C1 = 3, C2 = -3, D1 = 4, D2 = -4, E1 = 5, E2 = -5, F1 = 6, F2 = -6;

// the finder sequences by number of pairs (2..11)
const std::vector<std::vector<int>> FINDER_SEQUENCES = {
    {A1, A2},
    {A1, B2, B1},
    {A1, C2, B1, D2},
    {A1, E2, B1, D2, C1},
    {A1, E2, B1, D2, D1, F2},
    {A1, E2, B1, D2, E1, F2, F1},
    {A1, A2, B1, B2, C1, C2, D1, D2},
    {A1, A2, B1, B2, C1, C2, D1, E2, E1},
    {A1, A2, B1, B2, C1, C2, D1, E2, F1, F2},
    {A1, A2, B1, B2, C1, D2, D1, E2, E1, F2, F1},
};

// the last finders of the sequences: a pair with one of these may lack its right character
bool IsEndFinder(int finder)
{
    for (int f : {A2, B1, D2, C1, F2, F1, E1})
        if (finder == f) return true;
    return false;
}

struct DBERState : public RowReader::DecodingState
{
    std::map<int, std::vector<Pair>> pairs; // by finder, each list ordered by count, highest first
    // The frame offers every row left to right, then right to left: the passes alternate. The rows of a stacked
    // symbol may be printed in either direction, so its pairs come from both.
    int passes = 0;
    bool reversed() const { return passes % 2 == 0; }
};

// The pair's extent in the coordinates of a pass in the given direction.
Pair InDirection(Pair p, bool reversed)
{
    if (p.reversedRow != reversed) {
        int xStart = p.rowWidth - 1 - p.xStop;
        p.xStop = p.rowWidth - 1 - p.xStart;
        p.xStart = xStart;
        p.reversedRow = reversed;
    }
    return p;
}

Character ReadDataCharacter(const PatternView& view, int finder, int side)
{
    std::array<int, 4> oddPattern{}, evenPattern{};
    if (!ReadDataCharacterRaw(view, 17, side == 1, oddPattern, evenPattern)) return {};

    int oddSum = oddPattern[0] + oddPattern[1] + oddPattern[2] + oddPattern[3];
    if (oddSum % 2 != 0 || oddSum < 4 || oddSum > 12) return {};

    int p = 4 * std::abs(finder) + (finder < 0 ? 2 : 0) + side - 4;
    int checksum = 0;
    for (int i = 0; i < 4; ++i) checksum += oddPattern[i] * WEIGHTS[p][2 * i] + evenPattern[i] * WEIGHTS[p][2 * i + 1];

    // a misread usually breaks the widest-element limits of its group or leaves the group's range
    int g = (12 - oddSum) / 2;
    int widest = WIDEST_ODD[g];
    if (!FitsWidest(oddPattern, widest) || !FitsWidest(evenPattern, 9 - widest)) return {};
    int vEven = GetValue(evenPattern, 9 - widest, false);
    int value = GetValue(oddPattern, widest, true) * EVEN_TOTAL[g] + vEven + GSUM[g];
    if (vEven >= EVEN_TOTAL[g] || value >= (g < 4 ? GSUM[g + 1] : 4096)) return {};
    return {value, checksum};
}

bool IsExpandedFinder(const PatternView& v, int dir)
{
    int a = v[8], b = v[9], c = v[10], d = v[11], e = v[12];
    if (dir < 0) {
        std::swap(a, e);
        std::swap(b, d);
    }
    return IsFinder(a, b, c, d, e) && 3 * e < c;
}

double FinderModuleSize(const PatternView& v) { return v.window(8, 5).sum() / 15.0; }

// finder and left character of a pair at the start of v
bool IsPairStart(const PatternView& v, int dir)
{
    return v.fitsInRow(13) && IsExpandedFinder(v, dir) && HasCharacterWidth(v, 0, 17, FinderModuleSize(v));
}

Pair ReadPair(const PatternView& v, int dir)
{
    if (!v.fitsInRow(13)) return {};
    int finder = DataBar::ParseFinderPattern(v.window(8, 5), dir < 0, EXPANDED_FINDER_PATTERNS);
    if (!finder) return {};

    auto left = ReadDataCharacter(v.window(0, 8), finder, 0);
    if (!left.isValid()) return {};
    if (finder == A1) { // the check character tells the number of pairs
        int n = (left.value / 211 + 5) / 2;
        if (n < 2 || n > 11) return {};
    }

    Character right;
    if (v.fitsInRow(21) && HasCharacterWidth(v, 13, 17, FinderModuleSize(v)))
        right = ReadDataCharacter(v.window(13, 8), finder, 1);
    if (!right.isValid() && !IsEndFinder(finder)) return {};

    return {left, right, finder, v.pixelsBefore(), v.window(0, right.isValid() ? 21 : 13).lastPixel(), -1, 1};
}

// the first pair of a row: any pair with its finder, an A1 pair only behind a guard unless no other is found
Pair FindFirstPair(PatternView& view)
{
    Pair remembered;
    PatternView rememberedView;
    while (view.advance(1)) {
        if (IsPairStart(view, 1)) {
            auto pair = ReadPair(view, 1);
            if (pair.isValid()) {
                if (pair.finder != A1 || IsGuard(view[-1], view[11])) return pair;
                if (!remembered.isValid()) {
                    remembered = pair;
                    rememberedView = view;
                }
            }
        }
        if (!view.advance(1)) break;
        if (IsPairStart(view, -1)) {
            auto pair = ReadPair(view, -1);
            if (pair.isValid()) return pair;
        }
    }
    if (remembered.isValid()) view = rememberedView;
    return remembered;
}

void MergeRow(DBERState& state, const std::vector<Pair>& row)
{
    for (const auto& pair : row) {
        auto& list = state.pairs[pair.finder];
        auto it = std::find(list.begin(), list.end(), pair);
        if (it == list.end()) {
            list.push_back(pair);
            continue;
        }
        it->count++;
        // keep the list ordered by count: move the pair in front of those seen less often
        while (it != list.begin() && std::prev(it)->count < it->count) {
            std::iter_swap(it, std::prev(it));
            --it;
        }
    }
}

// Tries the stored pairs along the finder sequence (two candidates per finder) until the check character fits.
bool Assemble(const DBERState& state, const std::vector<int>& sequence, std::vector<const Pair*>& chosen)
{
    std::size_t idx = chosen.size();
    if (idx == sequence.size()) {
        const Pair& last = *chosen.back();
        int numChars = 2 * static_cast<int>(chosen.size()) - (last.right.isValid() ? 0 : 1);
        int sum = 0;
        for (auto* p : chosen) sum += p->left.checksum + p->right.checksum;
        return chosen.front()->left.value == 211 * (numChars - 4) + sum % 211;
    }
    auto it = state.pairs.find(sequence[idx]);
    if (it == state.pairs.end()) return false;
    const auto& list = it->second;
    for (std::size_t i = 0; i < std::min<std::size_t>(2, list.size()); ++i) {
        if (!list[i].right.isValid() && idx + 1 != sequence.size()) continue;
        chosen.push_back(&list[i]);
        if (Assemble(state, sequence, chosen)) return true;
        chosen.pop_back();
    }
    return false;
}

} // namespace

Result DataBarExpandedReader::decodePattern(int rowNumber, PatternView& next,
                                            std::unique_ptr<DecodingState>& state) const
{
    if (!state) state.reset(new DBERState);
    auto& dbState = *static_cast<DBERState*>(state.get());

    if (!next.isValid()) return {};
    if (next.barIndex() == 0) ++dbState.passes; // a new row or direction
    const int rowWidth = next.pixelsBefore() + next.subView(0, 0).sum();
    next = next.subView(0, 13);

    auto pair = FindFirstPair(next);
    if (!pair.isValid()) {
        next = {};
        return {};
    }

    std::vector<Pair> row;
    while (true) {
        pair.y = rowNumber;
        pair.rowWidth = rowWidth;
        pair.reversedRow = dbState.reversed();
        row.push_back(pair);
        if (!pair.right.isValid() || row.size() > 11) break;
        if (!next.advance(21)) break;
        int dir = pair.finder < 0 ? 1 : -1;
        auto nextPair = ReadPair(next, dir);
        if (!nextPair.isValid()) break;
        if (!nextPair.right.isValid() && !(next.fitsInRow(14) && IsGuard(next[nextPair.finder < 0 ? 9 : 11], next[13])))
            break;
        pair = nextPair;
    }

    MergeRow(dbState, row);

    auto a1 = dbState.pairs.find(A1);
    if (a1 == dbState.pairs.end()) return {};

    std::vector<const Pair*> chosen;
    chosen.reserve(11);
    for (const auto& first : a1->second) {
        std::size_t n = (first.left.value / 211 + 5) / 2;
        if (n < 2 || n > 11 || dbState.pairs.size() < n || !first.right.isValid()) continue;
        chosen = {&first};
        if (Assemble(dbState, FINDER_SEQUENCES[n - 2], chosen)) break;
        chosen.clear();
    }
    if (chosen.empty()) return {};

    BitArray bits;
    bits.appendBits(chosen.front()->right.value, 12);
    for (std::size_t i = 1; i < chosen.size(); ++i) {
        bits.appendBits(chosen[i]->left.value, 12);
        if (chosen[i]->right.isValid()) bits.appendBits(chosen[i]->right.value, 12);
    }
    auto txt = DecodeExpandedBits(bits);
    if (txt.empty()) return {};

    std::vector<Pair> used;
    used.reserve(chosen.size());
    for (auto* p : chosen) used.push_back(*p);
    // the position in the direction of the A1 pair (the symbol's own), then in that of the current pass
    const bool symbolReversed = used.front().reversedRow;
    const Pair first = InDirection(used.front(), symbolReversed), last = InDirection(used.back(), symbolReversed);

    for (const auto& p : used) {
        auto& list = dbState.pairs[p.finder];
        auto it = std::find(list.begin(), list.end(), p);
        if (it != list.end() && --it->count <= 0)
            list.erase(it);
        else if (it != list.end())
            while (std::next(it) != list.end() && std::next(it)->count > it->count) {
                std::iter_swap(it, std::next(it));
                ++it;
            }
        if (list.empty()) dbState.pairs.erase(p.finder);
    }

    Content content(ByteArray(txt), {'e', '0', 0, ApplicationIndicator::GS1});
    DecoderResult decoderResult(std::move(content));
    decoderResult.setLineCount(EstimateLineCount(first, last));
    // the bounding box of all its pairs (the rows they were read on, in the symbol's direction)
    int x0 = first.xStart, x1 = first.xStop, y0 = first.y, y1 = first.y;
    for (const auto& p : used) {
        auto q = InDirection(p, symbolReversed);
        x0 = std::min(x0, q.xStart), x1 = std::max(x1, q.xStop), y0 = std::min(y0, q.y), y1 = std::max(y1, q.y);
    }
    Position position(PointI(x0, y0), PointI(x1, y0), PointI(x1, y1), PointI(x0, y1));
    if (symbolReversed != dbState.reversed())
        for (auto& pt : position) pt.x = first.rowWidth - 1 - pt.x;
    return Result(std::move(decoderResult), std::move(position), BarcodeFormat::DataBarExpanded);
}

} // namespace Ormix::OneD
