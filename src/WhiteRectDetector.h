/*
 * Copyright 2026 Ormix developers
 */
#pragma once

#include "BitMatrix.h"
#include "ResultPoint.h"

namespace Ormix {

/// Grows a rectangle around (x, y), starting with sides of `initSize` pixels, until all four borders are
/// white around a dark blob, then finds the blob's four extreme points on the rectangle's diagonals and returns
/// them moved one pixel toward the blob's centre in p0 to p3. Returns false when the start square does not fit,
/// the rectangle reaches the image border, or no dark pixel was met (the outputs are then unspecified).
bool DetectWhiteRect(const BitMatrix& image, int initSize, int x, int y, ResultPoint& p0, ResultPoint& p1,
                     ResultPoint& p2, ResultPoint& p3);

/// DetectWhiteRect() from the image centre (width / 2, height / 2) with initSize 10.
bool DetectWhiteRect(const BitMatrix& image, ResultPoint& p0, ResultPoint& p1, ResultPoint& p2, ResultPoint& p3);

} // namespace Ormix
