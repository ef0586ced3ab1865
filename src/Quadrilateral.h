/*
 * Copyright 2026 Ormix developers
 */
#pragma once

#include "Point.h"

#include <array>
#include <cmath>
#include <cstdint>
#include <string>
#include <type_traits>

namespace Ormix {

/// Four corners in the symbol's own order: top-left, top-right, bottom-right, bottom-left.
template <typename T>
class Quadrilateral : public std::array<T, 4>
{
    using Base = std::array<T, 4>;
    using Base::at;

public:
    using Point = T;

    constexpr Quadrilateral() : Base{} {}
    constexpr Quadrilateral(T tl, T tr, T br, T bl) : Base{tl, tr, br, bl} {}
    template <typename U>
    constexpr Quadrilateral(PointT<U> tl, PointT<U> tr, PointT<U> br, PointT<U> bl)
        : Quadrilateral(Point(tl), Point(tr), Point(br), Point(bl))
    {
    }

    constexpr Point topLeft() const noexcept { return at(0); }
    constexpr Point topRight() const noexcept { return at(1); }
    constexpr Point bottomRight() const noexcept { return at(2); }
    constexpr Point bottomLeft() const noexcept { return at(3); }

    /// The angle in radians of the symbol's left-to-right axis, (tr + br) - (tl + bl); 0 for a degenerate
    /// quadrilateral.
    double orientation() const
    {
        auto centerLine = PointF(topRight() + bottomRight()) - PointF(topLeft() + bottomLeft());
        if (centerLine == PointF{}) return 0.;
        auto centerLineF = normalized(centerLine);
        return std::atan2(centerLineF.y, centerLineF.x);
    }
};

using QuadrilateralF = Quadrilateral<PointF>;
using QuadrilateralI = Quadrilateral<PointI>;
using Position = QuadrilateralI;

/// The rectangle (margin, margin) .. (width - margin, height - margin), in module coordinates.
template <typename PointT = PointF>
Quadrilateral<PointT> Rectangle(int width, int height, typename PointT::value_t margin = 0)
{
    return {
        PointT{margin, margin}, {width - margin, margin}, {width - margin, height - margin}, {margin, height - margin}};
}

template <typename PointT = PointF>
Quadrilateral<PointT> CenteredSquare(int size)
{
    return Scale(Quadrilateral(PointT{-1, -1}, {1, -1}, {1, 1}, {-1, 1}), size / 2);
}

template <typename PointT = PointI>
Quadrilateral<PointT> Line(int y, int xStart, int xStop)
{
    return {PointT{xStart, y}, {xStop, y}, {xStop, y}, {xStart, y}};
}

/// True when all four corners turn the same way and the quadrilateral is not strongly skewed: the largest
/// absolute corner cross product is less than 4 times the smallest (a degenerate corner is never convex).
template <typename PointT>
bool IsConvex(const Quadrilateral<PointT>& poly)
{
    bool sign = false;
    double m = INFINITY, M = 0;
    for (int i = 0; i < 4; i++) {
        auto d1 = poly[(i + 2) % 4] - poly[(i + 1) % 4];
        auto d2 = poly[i] - poly[(i + 1) % 4];
        double cp = cross(d1, d2);
        m = std::min(m, std::fabs(cp));
        M = std::max(M, std::fabs(cp));
        if (i == 0)
            sign = cp > 0;
        else if (sign != (cp > 0))
            return false;
    }
    // M / m < 4 without dividing: a zero corner (m = 0) is rejected.
    return M < 4.0 * m;
}

template <typename PointT>
Quadrilateral<PointT> Scale(const Quadrilateral<PointT>& q, int factor)
{
    return {factor * q[0], factor * q[1], factor * q[2], factor * q[3]};
}

template <typename PointT>
PointT Center(const Quadrilateral<PointT>& q)
{
    auto sum = q[0] + q[1] + q[2] + q[3];
    return sum / 4;
}

template <typename PointT>
Quadrilateral<PointT> RotatedCorners(const Quadrilateral<PointT>& q, int n = 1, bool mirror = false)
{
    Quadrilateral<PointT> res;
    for (int i = 0; i < 4; ++i) res[i] = q[((n + 4) % 4 + (mirror ? 4 - i : i)) % 4];
    return res;
}

/// The point p lies inside q or on one of its edges.
template <typename PointT>
bool IsInside(const PointT& p, const Quadrilateral<PointT>& q)
{
    // Test the side of p against each directed edge: inside when all are negative, or all non-negative.
    // Integer coordinates are widened: products of image-sized differences (up to 65535) overflow an int.
    using V = typename PointT::value_t;
    using W = std::conditional_t<std::is_integral_v<V>, std::int64_t, V>;
    int pos = 0, neg = 0;
    for (int i = 0; i < 4; ++i) {
        auto a = q[i], b = q[(i + 1) % 4];
        auto c = (W(b.x) - a.x) * (W(a.y) - p.y) + (W(b.y) - a.y) * (W(p.x) - a.x);
        (c < 0 ? neg : pos)++;
    }
    return pos == 4 || neg == 4;
}

/// The axis-aligned box (minX, minY), (maxX, minY), (maxX, maxY), (minX, maxY) of q's corners.
template <typename PointT>
Quadrilateral<PointT> BoundingBox(const Quadrilateral<PointT>& q)
{
    auto [minX, maxX] = std::minmax({q[0].x, q[1].x, q[2].x, q[3].x});
    auto [minY, maxY] = std::minmax({q[0].y, q[1].y, q[2].y, q[3].y});
    return {PointT{minX, minY}, {maxX, minY}, {maxX, maxY}, {minX, maxY}};
}

/// The bounding boxes of a and b overlap or touch.
template <typename PointT>
bool HaveIntersectingBoundingBoxes(const Quadrilateral<PointT>& a, const Quadrilateral<PointT>& b)
{
    auto bba = BoundingBox(a), bbb = BoundingBox(b);
    bool x = bbb.topRight().x >= bba.topLeft().x && bbb.topLeft().x <= bba.topRight().x;
    bool y = bbb.bottomLeft().y >= bba.topLeft().y && bbb.topLeft().y <= bba.bottomLeft().y;
    return x && y;
}

/// Merges two estimates of one square whose corner numbering may be rotated: the mean of a's corners and the
/// corners of b, with b's corner nearest to a's top-left taken as b's first.
template <typename PointT>
Quadrilateral<PointT> Blend(const Quadrilateral<PointT>& a, const Quadrilateral<PointT>& b)
{
    auto dist2First = [c = a[0]](auto l, auto r) { return distance(l, c) < distance(r, c); };
    // rotate b such that the first corner is the one closest to a's first corner
    int offset = static_cast<int>(std::min_element(b.begin(), b.end(), dist2First) - b.begin());
    Quadrilateral<PointT> res;
    for (int i = 0; i < 4; ++i) res[i] = (a[i] + b[(i + offset) % 4]) / 2;
    return res;
}

/// The axis-parallel rectangle with the given edges, in the corner order of a symbol position.
inline Quadrilateral<PointI> BoundingBoxPosition(int left, int top, int right, int bottom)
{
    return {PointI(left, top), PointI(right, top), PointI(right, bottom), PointI(left, bottom)};
}

/// How far a scan line starting at `lineStart` lies from the top and from the bottom edge of the lines of a linear
/// symbol merged into `symbol` so far (maximum-norm distances to its top-left and bottom-left corners).
struct LineEdgeDistance
{
    int top;
    int bottom;
};

inline LineEdgeDistance LineEdgeDistances(const Quadrilateral<PointI>& symbol, PointI lineStart)
{
    return {maxAbsComponent(symbol.topLeft() - lineStart), maxAbsComponent(symbol.bottomLeft() - lineStart)};
}

template <typename T>
std::string ToString(const Quadrilateral<PointT<T>>& points)
{
    std::string res;
    for (const auto& p : points)
        res += std::to_string(p.x) + "x" + std::to_string(p.y) + (&p == &points.back() ? "" : " ");
    return res;
}

} // namespace Ormix
