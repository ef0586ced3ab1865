/*
 * Copyright 2026 Ormix developers
 */
#pragma once

#include "../BitSource.h"
#include "../ByteArray.h"
#include "../DecoderResult.h"

#include <array>
#include <optional>

namespace Ormix {

class BitMatrix;

namespace DataMatrix {

struct Version;

/// Decodes a sampled Data Matrix (ECC 200) symbol, one module per cell, finder and timing borders included:
/// corrects the Reed-Solomon blocks and interprets the data codewords (ISO/IEC 16022 5.2). A symbol that yields
/// nothing is retried as its mirror image. Never throws; failures are the result's error.
DecoderResult Decode(const BitMatrix& bits);

/// Interprets the corrected, de-interleaved data codewords of a symbol of `version`. Never throws.
DecoderResult DecodeBitStream(ByteArray&& bytes, const Version& version);

namespace DecodedBitStreamParser {

/// The next C40, Text or ANSI X12 triple: two codewords c1, c2 packed as c1 * 256 + c2 - 1 = v, returned as
/// (v / 1600, v / 40 % 40, v % 40). Empty when fewer than 16 bits remain or the next codeword is the unlatch
/// (254, consumed). A pair of zero codewords, which stands for no triple, gives values of -1.
std::optional<std::array<int, 3>> DecodeNextTriple(BitSource& bits);

} // namespace DecodedBitStreamParser

} // namespace DataMatrix
} // namespace Ormix
