/*
 * Copyright 2026 Ormix developers
 */
#pragma once

#include "Point.h"
#include "Quadrilateral.h"

#include <cmath>

namespace Ormix {

/// A projective mapping of the plane: (x, y) maps to ((a11 x + a21 y + a31) / d, (a12 x + a22 y + a32) / d)
/// with d = a13 x + a23 y + a33. Used to map module coordinates of a symbol to image coordinates. A transform
/// whose construction failed is invalid (a33 is NaN).
class PerspectiveTransform
{
    double a11, a12, a13, a21, a22, a23, a31, a32, a33 = NAN;

    PerspectiveTransform(double a11, double a12, double a13, double a21, double a22, double a23, double a31, double a32,
                         double a33)
        : a11(a11), a12(a12), a13(a13), a21(a21), a22(a22), a23(a23), a31(a31), a32(a32), a33(a33)
    {
    }

public:
    /// An invalid transform.
    PerspectiveTransform() : a11(NAN), a12(NAN), a13(NAN), a21(NAN), a22(NAN), a23(NAN), a31(NAN), a32(NAN) {}

    /// The mapping that takes each corner of src to the same-numbered corner of dst; invalid when either
    /// quadrilateral is not convex or too skewed (see IsConvex).
    PerspectiveTransform(const QuadrilateralF& src, const QuadrilateralF& dst);

    /// The mapping of the unit square (0,0), (1,0), (1,1), (0,1) onto q's corners in order.
    static PerspectiveTransform UnitSquareTo(const QuadrilateralF& q);

    /// The inverse mapping, as the adjugate matrix (the mapping is invariant to scale).
    PerspectiveTransform inverse() const;

    /// The composition that applies `other` first, then this.
    PerspectiveTransform times(const PerspectiveTransform& other) const;

    /// The image of p (non-finite where the denominator vanishes).
    PointF operator()(PointF p) const;

    bool isValid() const { return !std::isnan(a33); }
};

} // namespace Ormix
