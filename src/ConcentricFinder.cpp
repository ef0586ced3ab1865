/*
 * Copyright 2026 Ormix developers
 */
#include "ConcentricFinder.h"

#include "RegressionLine.h"

#include <cmath>
#include <cstdint>
#include <vector>

namespace Ormix {

namespace {

// All eight octant bits around the centre set, the centre bit (4) clear: the walk went all the way round.
constexpr int CLOSED_RING_MASK = 0b111101111;

// Whether `p` can be truncated to a pixel position: finite and inside the image.
bool IsPixel(const BitMatrix& image, PointF p) { return image.isIn(p); }

// Walks the boundary of ring edge `nth` around c (see CenterOfRing), calling record(pixel centre) for each
// position. Fails when the edge is missing, the walk leaves the image or the range, returns to c, or records more
// than maxPoints positions. neighbourMask receives the octants visited.
template <typename RECORD>
bool WalkRing(const BitMatrix& image, PointI c, int range, int nth, bool inner, long long maxPoints, int& neighbourMask,
              RECORD record)
{
    BitMatrixCursorI cur(image, c, {0, 1});
    if (!cur.stepToEdge(nth, range, inner)) return false;
    // Starting on the centre itself (backing up onto it), there is no ring to walk around.
    if (cur.p == c || !cur.isIn()) return false;
    cur.rotateRight();
    const Direction edgeSide = inner ? Direction::Left : Direction::Right;
    const PointI start = cur.p;
    neighbourMask = 0;
    long long count = 0;
    while (true) {
        record(centered(cur.p));
        ++count;
        const PointI v = cur.p - c;
        const int m = maxAbsComponent(v);
        neighbourMask |= 1 << (4 + (v.y / m) * 3 + v.x / m);
        if (!cur.stepAlongEdge(edgeSide)) return false;
        if (maxAbsComponent(cur.p - c) > range || cur.p == c || count > maxPoints) return false;
        if (cur.p == start) return true;
    }
}

} // namespace

std::optional<PointF> CenterOfRing(const BitMatrix& image, PointI center, int range, int nth, bool roundOnly)
{
    const bool inner = nth < 0;
    nth = std::abs(nth);
    PointF sum = {};
    long long n = 0;
    int mask = 0;
    // The walk fails once 8 x range positions have been recorded before the next step.
    if (!WalkRing(image, center, range, nth, inner, 8LL * range - 1, mask, [&](PointF p) {
            sum += p;
            ++n;
        }))
        return {};
    if (roundOnly && mask != CLOSED_RING_MASK) return {};
    return sum / static_cast<double>(n);
}

std::optional<PointF> CenterOfRings(const BitMatrix& image, PointF center, int range, int ringCount)
{
    if (ringCount < 2) return center;
    if (!IsPixel(image, center)) return {};
    int n = 1;
    PointF sum = center;
    for (int i = 2; i <= ringCount; ++i) {
        auto c = CenterOfRing(image, PointI(center), range, i);
        if (!c) {
            if (n == 1) return {};
            break;
        }
        if (distance(*c, center) > range / ringCount / 2) return {};
        sum += *c;
        ++n;
    }
    return sum / n;
}

std::optional<PointF> AverageEdgePixels(BitMatrixCursorI cur, int range, int edgeCount)
{
    if (edgeCount < 1) return {};
    PointF sum = {};
    for (int i = 0; i < edgeCount; ++i) {
        if (!cur.isIn()) return {};
        cur.stepToEdge(1, range);
        sum += centered(cur.p) + centered(cur.p + cur.behind());
    }
    return sum / (2 * edgeCount);
}

std::optional<PointF> CenterOfDoubleCross(const BitMatrix& image, PointI center, int range, int edgeCount)
{
    PointF sum = {};
    for (PointI d : {PointI(0, 1), PointI(1, 0), PointI(1, 1), PointI(1, -1)}) {
        auto a = AverageEdgePixels(BitMatrixCursorI(image, center, d), range, edgeCount);
        auto b = AverageEdgePixels(BitMatrixCursorI(image, center, -d), range, edgeCount);
        if (!a || !b) return {};
        sum += *a + *b;
    }
    return sum / 8;
}

std::optional<PointF> FinetuneConcentricPatternCenter(const BitMatrix& image, PointF center, int range,
                                                      int patternModules)
{
    if (!IsPixel(image, center)) return {};
    // A closed light path must surround the dark centre.
    auto res = CenterOfRing(image, PointI(center), range, 1);
    if (!res || !IsBlackAt(image, *res)) return {};
    if (auto r2 = CenterOfRings(image, *res, range, patternModules / 2); r2 && IsBlackAt(image, *r2)) return r2;
    // A clean quadrilateral first ring makes its centre trustworthy as it is.
    if (FitRingCorners(image, *res, range, 1, false)) return res;
    if (auto r3 = CenterOfDoubleCross(image, PointI(*res), range, patternModules / 2 + 1); r3 && IsBlackAt(image, *r3))
        return r3;
    return {};
}

std::optional<QuadrilateralF> FitRingCorners(const BitMatrix& image, PointF center, int range, int ringIndex,
                                             bool backup)
{
    if (!IsPixel(image, center) || range < 1) return {};

    std::vector<PointF> points;
    // Room for the usual ring without reallocation, bounded so that a huge range does not allocate on its own.
    points.reserve(static_cast<size_t>(std::min<long long>(4LL * range, 4LL * (image.width() + image.height()))));
    int mask = 0;
    if (!WalkRing(image, PointI(center), range, ringIndex, backup, 8LL * range, mask,
                  [&](PointF p) { points.push_back(p); }) ||
        mask != CLOSED_RING_MASK)
        return {};

    const int n = static_cast<int>(points.size());
    auto farthestFrom = [&](auto dist, int from, int to) {
        int best = from;
        double bestDist = -1;
        for (int i = from; i < to; ++i)
            if (double d = dist(points[i]); d > bestDist) {
                bestDist = d;
                best = i;
            }
        return best;
    };
    auto fromCenter = [&](PointF p) { return distance(p, center); };

    const int corner0 = farthestFrom(fromCenter, 0, n);
    std::rotate(points.begin(), points.begin() + corner0, points.end());

    const int corner2 = farthestFrom(fromCenter, 3 * n / 8, 5 * n / 8);
    const RegressionLine diagonal(points[0], points[corner2]);
    auto fromDiagonal = [&](PointF p) { return diagonal.distance(p); };
    const int corner1 = farthestFrom(fromDiagonal, n / 8, 3 * n / 8);
    const int corner3 = farthestFrom(fromDiagonal, 5 * n / 8, 7 * n / 8);

    const int bounds[5] = {0, corner1, corner2, corner3, n};
    RegressionLine lines[4];
    for (int i = 0; i < 4; ++i) {
        const int begin = bounds[i] + 1, end = bounds[i + 1];
        if (end <= begin) return {};
        lines[i] = RegressionLine(points.data() + begin, points.data() + end);
        if (!lines[i].isValid()) return {};
        const int count = end - begin;
        if (count >= 4) {
            const double limit = std::clamp(count / 8, 1, 8);
            for (int j = begin; j < end; ++j)
                if (lines[i].distance(points[j]) > limit) return {};
        }
    }

    QuadrilateralF corners;
    for (int i = 0; i < 4; ++i) {
        corners[i] = intersect(lines[i], lines[(i + 1) % 4]);
        if (!std::isfinite(corners[i].x) || !std::isfinite(corners[i].y)) return {};
    }

    double shortest = INFINITY, longest = 0;
    for (int i = 0; i < 4; ++i) {
        const double side = distance(corners[i], corners[(i + 1) % 4]);
        shortest = std::min(shortest, side);
        longest = std::max(longest, side);
    }
    if (!(shortest >= 2 * (ringIndex - backup) && shortest > longest / 3)) return {};

    return corners;
}

std::optional<QuadrilateralF> FindConcentricPatternCorners(const BitMatrix& image, PointF center, int range,
                                                           int ringIndex)
{
    auto inner = FitRingCorners(image, center, range, ringIndex, false);
    if (!inner) return {};
    auto outer = FitRingCorners(image, center, range, ringIndex + 1, true);
    if (!outer) return {};
    return Blend(*inner, *outer);
}

} // namespace Ormix
