/*
 * Copyright 2026 Ormix developers
 */

#pragma once

#include "../Matrix.h"
#include "../Trit.h"

#include <cstdint>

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

/// The number of 64-bit words per row of a packed matrix of this width.
constexpr int PackedRowWords(int width) noexcept { return (width + 63) / 64; }

/// The same score for a matrix packed 64 modules to a word: word y * PackedRowWords(width) + c holds the modules
/// (64 c + j, y) in bit j, 1 = dark; bits beyond the width must be 0.
int CalculateMaskPenalty(const std::uint64_t* rows, int width, int height);

} // namespace Ormix::QRCode::MaskUtil
