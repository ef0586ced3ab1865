/*
 * Copyright 2026 Ormix developers
 */
#include "PerspectiveTransform.h"

namespace Ormix {

// Maps one quadrilateral onto another by way of the unit square: source corners go back to the
// square, then on to the destination corners. Coefficients act on row vectors (x, y, 1), the first
// index naming the input term and the second the output. Applying the mapping divides by the third
// output, so a common factor cancels.
PerspectiveTransform PerspectiveTransform::UnitSquareTo(const QuadrilateralF& q)
{
    const double x0 = q[0].x, x1 = q[1].x, x2 = q[2].x, x3 = q[3].x;
    const double y0 = q[0].y, y1 = q[1].y, y2 = q[2].y, y3 = q[3].y;
    const double dx3 = x0 - x1 + x2 - x3;
    const double dy3 = y0 - y1 + y2 - y3;
    if (dx3 == 0 && dy3 == 0) // a parallelogram: the mapping is affine
        return {x1 - x0, y1 - y0, 0, x2 - x1, y2 - y1, 0, x0, y0, 1};

    const double dx1 = x1 - x2, dx2 = x3 - x2, dy1 = y1 - y2, dy2 = y3 - y2;
    // Corners (0,0), (4,0), (3,2), (1,2) give den = -4, a13 = 0, a23 = 1, so (1,1) maps to (6/2,
    // 4/2) = (3,2).
    const double den = dx1 * dy2 - dx2 * dy1;
    const double a13 = (dx3 * dy2 - dx2 * dy3) / den;
    const double a23 = (dx1 * dy3 - dx3 * dy1) / den;
    return {x1 - x0 + a13 * x1, y1 - y0 + a13 * y1, a13, x3 - x0 + a23 * x3, y3 - y0 + a23 * y3, a23, x0, y0, 1};
}

PerspectiveTransform::PerspectiveTransform(const QuadrilateralF& src, const QuadrilateralF& dst)
    : PerspectiveTransform()
{
    // Returning here keeps the NaN coefficients of the delegated constructor; the check also
    // rejects the degenerate corner that would make den zero.
    if (!IsConvex(src) || !IsConvex(dst)) return;
    *this = UnitSquareTo(dst).times(UnitSquareTo(src).inverse());
}

PerspectiveTransform PerspectiveTransform::inverse() const
{
    return {a22 * a33 - a32 * a23, a13 * a32 - a33 * a12, a12 * a23 - a22 * a13,
            a23 * a31 - a33 * a21, a11 * a33 - a31 * a13, a13 * a21 - a23 * a11,
            a21 * a32 - a31 * a22, a12 * a31 - a32 * a11, a11 * a22 - a21 * a12};
}

PerspectiveTransform PerspectiveTransform::times(const PerspectiveTransform& o) const
{
    // With row vectors this is the matrix product o * this.
    return {a11 * o.a11 + a21 * o.a12 + a31 * o.a13, a12 * o.a11 + a22 * o.a12 + a32 * o.a13,
            a13 * o.a11 + a23 * o.a12 + a33 * o.a13, a11 * o.a21 + a21 * o.a22 + a31 * o.a23,
            a12 * o.a21 + a22 * o.a22 + a32 * o.a23, a13 * o.a21 + a23 * o.a22 + a33 * o.a23,
            a11 * o.a31 + a21 * o.a32 + a31 * o.a33, a12 * o.a31 + a22 * o.a32 + a32 * o.a33,
            a13 * o.a31 + a23 * o.a32 + a33 * o.a33};
}

PointF PerspectiveTransform::operator()(PointF p) const
{
    const double d = a13 * p.x + a23 * p.y + a33;
    return {(a11 * p.x + a21 * p.y + a31) / d, (a12 * p.x + a22 * p.y + a32) / d};
}

} // namespace Ormix
