/*
 * Copyright 2026 Ormix developers
 */
#pragma once

#include "../BitMatrix.h"
#include "../ByteArray.h"

namespace Ormix::MaxiCode::BitMatrixParser {

/// Number of rows and columns of the MaxiCode module grid.
inline constexpr int MatrixHeight = 33;
inline constexpr int MatrixWidth = 30;
/// Codewords of a symbol: 20 in the primary message, 124 in the secondary one.
inline constexpr int CodewordCount = 144;

/// The 144 six-bit codewords of a sampled 30 x 33 module grid (odd rows in the grid shifted half a module to the
/// right in the symbol). Cells outside the grid count as light, so a smaller matrix reads its set cells only.
ByteArray ReadCodewords(const BitMatrix& image);

} // namespace Ormix::MaxiCode::BitMatrixParser
