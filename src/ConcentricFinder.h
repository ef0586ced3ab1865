/*
 * Copyright 2026 Ormix developers
 */
#pragma once

#include "BitMatrix.h"
#include "BitMatrixCursor.h"
#include "FastEdgeToEdgeCounter.h"
#include "Pattern.h"
#include "Quadrilateral.h"

#include <algorithm>
#include <array>
#include <climits>
#include <cstdint>
#include <optional>

namespace Ormix {

/// A located concentric finder pattern: its sub-pixel centre and its mean width in pixels over the tested
/// directions.
struct ConcentricPattern : public PointF
{
    int size = 0;
};

/// The mean position (pixel centres) of the boundary of the nth ring edge counted outward from `center`, walked
/// within `range` pixels of it. A negative nth walks the inner side of edge |nth|. With `roundOnly` the walk must
/// go all the way around the centre. Empty when the edge is missing or the walk fails.
std::optional<PointF> CenterOfRing(const BitMatrix& image, PointI center, int range, int nth, bool roundOnly = true);

/// The mean of `center` and the ring centres of edges 2 .. ringCount. Empty when edge 2 has no ring, or a ring
/// centre lies farther than (range / ringCount) / 2 from `center`; a missing outer ring ends the average.
std::optional<PointF> CenterOfRings(const BitMatrix& image, PointF center, int range, int ringCount);

/// The mean of the pixel centres on both sides of the next `edgeCount` edges along the cursor's direction, each
/// searched within `range` steps. Empty when the cursor leaves the image first.
std::optional<PointF> AverageEdgePixels(BitMatrixCursorI cur, int range, int edgeCount);

/// The mean of AverageEdgePixels() from `center` in both senses of the horizontal, vertical and both diagonal
/// directions.
std::optional<PointF> CenterOfDoubleCross(const BitMatrix& image, PointI center, int range, int edgeCount);

/// Refines the centre of a concentric pattern of `patternModules` runs (5 for QR Code, 7 for the Aztec
/// bull's-eye) from an estimate inside its dark centre. Empty when no closed light ring surrounds the centre or no
/// refinement lands on a dark pixel.
std::optional<PointF> FinetuneConcentricPatternCenter(const BitMatrix& image, PointF center, int range,
                                                      int patternModules);

/// The four corners of the ring between edges ringIndex and ringIndex + 1 (walked on its inner side when `backup`
/// is set, else on the outer side of edge ringIndex), from four lines fitted to the ring's sides. Empty when the
/// ring is not closed, its sides are not straight, or the quadrilateral is degenerate.
std::optional<QuadrilateralF> FitRingCorners(const BitMatrix& image, PointF center, int range, int ringIndex,
                                             bool backup);

/// The corners of the middle line of the dark ring that starts at edge ringIndex, as the blend of its inner and
/// outer corners.
std::optional<QuadrilateralF> FindConcentricPatternCorners(const BitMatrix& image, PointF center, int range,
                                                           int ringIndex);

namespace Detail {
inline int SaturatingDouble(int v) { return v > INT_MAX / 2 ? INT_MAX : 2 * v; }
} // namespace Detail

/// Checks that the runs centred on the cursor along its direction match `pattern` (N runs, N odd): the centre
/// run and (N - 1) / 2 runs on each side, all within `range` pixels in total. With E2E false every run must be
/// within half a module of its width; with E2E true the relaxed bar/space comparison of IsPattern<true> is used.
/// With `recenter` the cursor moves to the middle pixel of the centre run. Returns the total width in pixels, or
/// 0 when there is no match.
template <bool E2E = false, int N, int SUM>
int CheckSymmetricPattern(BitMatrixCursorI& cur, const FixedPattern<N, SUM>& pattern, int range, bool recenter)
{
    constexpr int s = N / 2;
    static_assert(N % 2 == 1, "a symmetric pattern has an odd number of runs");

    FastEdgeToEdgeCounter fwd(cur);
    FastEdgeToEdgeCounter bwd(BitMatrixCursorI(*cur.img, cur.p, cur.behind()));

    const int fwdRun = fwd.stepToNextEdge(range);
    if (!fwdRun) return 0;
    const int bwdRun = bwd.stepToNextEdge(range);
    if (!bwdRun) return 0;

    std::array<PatternType, N> runs{};
    runs[s] = static_cast<PatternType>(fwdRun + bwdRun - 1);
    range -= runs[s];
    for (int i = 1; i <= s; ++i) {
        int v = fwd.stepToNextEdge(range);
        if (!v) return 0;
        runs[s + i] = static_cast<PatternType>(v);
        range -= v;
        v = bwd.stepToNextEdge(range);
        if (!v) return 0;
        runs[s - i] = static_cast<PatternType>(v);
        range -= v;
    }

    int sum = 0;
    for (int r : runs) sum += r;

    if constexpr (E2E) {
        if (IsPattern<true>(ViewOf(runs), pattern) == 0) return 0;
    } else {
        const double ms = static_cast<double>(sum) / SUM;
        if (ms == 0) return 0;
        for (int i = 0; i < N; ++i)
            if (std::abs(runs[i] - pattern[i] * ms) > ms / 2 + 0.5) return 0;
    }

    if (recenter) cur.step(runs[s] / 2 - (bwdRun - 1));
    return sum;
}

/// Confirms a concentric pattern (QR Code finder 1:1:3:1:1 with RELAXED, Aztec bull's-eye 1:1:1:1:1:1:1 without)
/// at the estimate `center` inside its dark centre: symmetric runs vertically, horizontally (both recentring the
/// estimate) and along both diagonals (within 2 x range), a width spread of at most 5, and a refined centre.
/// Empty when any check fails or `center` is not a point of the image.
template <bool RELAXED = false, int N, int SUM>
std::optional<ConcentricPattern> LocateConcentricPattern(const BitMatrix& image, const FixedPattern<N, SUM>& pattern,
                                                         PointF center, int range)
{
    // isIn() is false for NaN, so the truncation below is always in range.
    if (!image.isIn(center)) return {};
    BitMatrixCursorI cur(image, PointI(center), {0, 1});
    int narrowest = image.width(), widest = 0;
    auto update = [&](int spread) {
        narrowest = std::min(narrowest, spread);
        widest = std::max(widest, spread);
    };

    for (PointI d : {PointI(0, 1), PointI(1, 0)}) {
        cur.setDirection(d);
        int spread = CheckSymmetricPattern<RELAXED>(cur, pattern, range, true);
        if (!spread) return {};
        update(spread);
    }
    for (PointI d : {PointI(1, 1), PointI(1, -1)}) {
        cur.setDirection(d);
        int spread = CheckSymmetricPattern<true>(cur, pattern, Detail::SaturatingDouble(range), false);
        if (!spread) return {};
        update(spread);
    }

    if (widest > 5 * narrowest) return {};

    auto newCenter = FinetuneConcentricPatternCenter(image, PointF(cur.p), range, N);
    if (!newCenter) return {};
    ConcentricPattern res;
    static_cast<PointF&>(res) = *newCenter;
    res.size = (widest + narrowest) / 2;
    return res;
}

/// Re-measures a 5-run finder pattern centred on the cursor along its (arbitrary) direction: the centre run and
/// two runs on each side, all within `range` steps in total (0: no limit). Empty when a run is missing or the
/// range is used up before the last run.
template <int N, typename CURSOR>
std::optional<std::array<PatternType, N>> ReadSymmetricPattern(CURSOR& cur, int range)
{
    static_assert(N == 5, "only the 1:1:3:1:1 finder is re-measured this way");
    CURSOR back = cur;
    back.setDirection(-cur.d);
    const bool limited = range != 0;
    std::array<PatternType, N> res{};
    auto read = [&](CURSOR& c, int index) {
        // An exhausted range must not turn into "no limit".
        if (limited && range <= 0) return false;
        int v = c.stepToEdge(1, range);
        if (!v) return false;
        res[index] = static_cast<PatternType>(res[index] + v);
        if (limited) range -= v;
        return true;
    };
    for (int i = 0; i < 3; ++i)
        if (!read(cur, 2 + i) || !read(back, 2 - i)) return {};
    res[2] -= 1; // the start pixel was counted in both directions
    return res;
}

} // namespace Ormix
