/*
 * Copyright 2026 Ormix developers
 */

#pragma once

#include "Matrix.h"
#include "Trit.h"

namespace Ormix::QRCode::MaskUtil {

/// The penalty score of ISO/IEC 18004 section 7.8.3 for a complete symbol matrix (dark = true; an empty cell
/// counts as light), the sum of:
/// - every run of n >= 5 equal modules in a row or column: n - 2;
/// - every 2 x 2 block of one colour (overlapping blocks counted separately): 3;
/// - every dark-light-dark-dark-dark-light-dark sequence in a row or column with 4 light modules on at least
///   one side (beyond the edge counts as light): 40;
/// - the deviation of the dark share from 50 %: 10 per full 5 % step.
/// Lower is better; the encoder keeps the mask with the lowest score.
int CalculateMaskPenalty(const Matrix<Trit>& matrix);

} // namespace Ormix::QRCode::MaskUtil
