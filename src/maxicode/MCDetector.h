/*
 * Copyright 2026 Ormix developers
 */
#pragma once

#include "../BitMatrix.h"
#include "../DetectorResult.h"
#include "../PerspectiveTransform.h"
#include "../Point.h"

#include <optional>
#include <vector>

namespace Ormix::MaxiCode {

/// The 30 x 33 module grid of a symbol that fills the image upright, sampled from the bounding box of the black
/// pixels (at least 30 pixels wide and high); the position is that box. Invalid when there is no such box.
DetectorResult DetectPure(const BitMatrix& image);

/// A bull's-eye candidate: the centre of its light middle and the estimated distance of module centres in a row.
struct BullsEye
{
    PointF center;
    double moduleSize = 0;
};

/// At most this many bull's-eyes are reported, which bounds the work of the reader on cluttered images.
inline constexpr int MaxBullsEyes = 16;

/// Bull's-eyes (three dark rings around a light centre, ISO/IEC 16023) found by scanning every second row for the
/// run pattern of the rings and confirming it vertically, horizontally and along both diagonals with about the
/// same diameter, in scan order; at most MaxBullsEyes. Cost: one pass over half the rows, plus, for each window of
/// 11 runs that passes the row test, six cross reads of at most 11 runs of 3 ring widths each.
std::vector<BullsEye> FindBullsEyes(const BitMatrix& image);

/// Maps symbol coordinates to the image: a module centre at (s, t) (units of one module distance along a row,
/// origin at the bull's-eye centre, t pointing down the rows) lies at center + s * dx + t * dy.
struct SymbolFrame
{
    PointF center, dx, dy;

    PointF operator()(PointF st) const { return center + st.x * dx + st.y * dy; }
};

/// The frame of the symbol around a bull's-eye: the outline of the rings gives the scale and any (affine) skew,
/// the 18 orientation modules the rotation. Empty when the rings are not closed ellipses or no rotation matches
/// the orientation modules well enough.
std::optional<SymbolFrame> FitSymbolFrame(const BitMatrix& image, const BullsEye& bullsEye);

/// A projective mapping of symbol coordinates to the image for a symbol seen at an angle, from the four sides of
/// the symbol found around `frame` (each from the extent of the dark pixels in its outer rows or columns); with
/// `refine` the sides are measured again in the coordinates of that first mapping. Invalid when a side is not
/// found.
PerspectiveTransform FitPerspective(const BitMatrix& image, const SymbolFrame& frame, bool refine);

/// The module grid sampled through `frame` or `toImage` (by a vote of five points per module), with the symbol's
/// corners as position. Invalid when a corner lies implausibly far outside the image.
DetectorResult SampleSymbol(const BitMatrix& image, const SymbolFrame& frame);
DetectorResult SampleSymbol(const BitMatrix& image, const PerspectiveTransform& toImage);

} // namespace Ormix::MaxiCode
