/*
 * Copyright 2026 Ormix developers
 */

#pragma once

#include "../BitArray.h"
#include "../Matrix.h"
#include "../Trit.h"
#include "QRErrorCorrectionLevel.h"

namespace Ormix::QRCode {

class Version;

/// Builds the complete QR Code Model 2 symbol of `version`: finder, separator, timing and alignment patterns,
/// the dark module, format information for `ecLevel` and `maskPattern`, version information (versions 7 and
/// up) and `dataBits` (the interleaved codewords, 8 bits each) in the zig-zag placement of ISO/IEC 18004
/// section 7.7.3, masked with data mask `maskPattern` (0..7; -1 leaves the data unmasked). `matrix` is replaced
/// by a (17 + 4 x version)-square matrix; true = dark.
/// Throws std::invalid_argument "Invalid mask pattern" for a mask outside -1..7, "Not all bits consumed: " with
/// the counts when `dataBits` does not fit the data modules exactly to the byte, and for a level without blocks.
void BuildMatrix(const BitArray& dataBits, ErrorCorrectionLevel ecLevel, const Version& version, int maskPattern,
                 Matrix<Trit>& matrix);

/// Finder patterns with their separators, the dark module, alignment patterns and timing patterns. The matrix
/// must have the symbol size.
void EmbedBasicPatterns(const Version& version, Matrix<Trit>& matrix);

/// Both copies of the 15-bit format information (level, mask, BCH(15,5) check bits, XOR 0x5412). A mask of -1
/// writes the data bits 11111 (no valid mask). Throws std::invalid_argument "Invalid mask pattern" for masks
/// outside -1..7.
void EmbedFormatInformation(ErrorCorrectionLevel ecLevel, int maskPattern, Matrix<Trit>& matrix);

/// Both copies of the 18-bit version information of versions 7 and up; nothing below.
void EmbedVersionInformation(const Version& version, Matrix<Trit>& matrix);

/// Fills every empty module in zig-zag order with the next bit of `dataBits` (0 after the end), XOR data mask
/// `maskPattern` unless it is -1. Throws std::invalid_argument "Not all bits consumed: " consumed "/" total
/// when the modules run out first.
void EmbedDataBits(const BitArray& dataBits, int maskPattern, Matrix<Trit>& matrix);

} // namespace Ormix::QRCode
