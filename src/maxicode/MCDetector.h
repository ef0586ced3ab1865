/*
 * Copyright 2026 Ormix developers
 */
#pragma once

#include "BitMatrix.h"
#include "DetectorResult.h"
#include "Point.h"

namespace Ormix::MaxiCode {

/// The 30 x 33 module grid of a symbol that fills the image upright, sampled from the bounding box of the black
/// pixels (at least 30 pixels wide and high); the position is that box. Invalid when there is no such box.
DetectorResult DetectPure(const BitMatrix& image);

} // namespace Ormix::MaxiCode
