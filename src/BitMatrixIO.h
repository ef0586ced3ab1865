/*
 * Copyright 2026 Ormix developers
 */
#pragma once

#include "BitMatrix.h"

#include <string>
#include <string_view>

namespace Ormix {

/// Text art: per row (in double quotes when `printAsCString`) each cell as `one` or `zero`, each followed by a
/// space when `addSpace`, then the three characters \n" when `printAsCString`, then a newline.
std::string ToString(const BitMatrix& matrix, char one, char zero = ' ', bool addSpace = true,
                     bool printAsCString = false);

/// Compact UTF-8 block rendering, two matrix rows per text line (upper, lower and full half blocks); `inverted`
/// swaps set and unset cells. A one-row matrix shows set cells as full blocks.
std::string ToString(const BitMatrix& matrix, bool inverted = false);

/// An SVG 1.1 document drawing every set cell as a unit square of one path, in a viewBox of the matrix size.
std::string ToSVG(const BitMatrix& matrix);

/// Parses text art: every line as long as the first, the cell character followed by a space when
/// `expectSpace`; a cell is set when its character is `one`. Text without a newline gives the empty matrix.
BitMatrix ParseBitMatrix(std::string_view str, char one = 'X', bool expectSpace = true);

/// Writes the matrix with a quiet zone of `quietZone` unset cells on every side to `filename` as an 8-bit
/// binary grey map ("P5"; set cells 0, unset cells 255). Returns false when the file cannot be opened or written.
bool SaveAsPBM(const BitMatrix& matrix, const std::string& filename, int quietZone = 0);

} // namespace Ormix
