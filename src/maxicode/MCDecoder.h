/*
 * Copyright 2026 Ormix developers
 */
#pragma once

#include "../BitMatrix.h"
#include "../DecoderResult.h"

namespace Ormix::MaxiCode {

/// Decodes a sampled 30 x 33 module grid (see BitMatrixParser::ReadCodewords): Reed-Solomon correction of the
/// primary and the two interleaved secondary blocks over GF(64), then the message of modes 2 to 6 (ISO/IEC 16023),
/// with the structured carrier message of modes 2 and 3, the five code sets with their shifts and latches, numeric
/// shift, ECI and structured append. Failures are an Error in the result: kind Checksum when a block cannot be
/// corrected, kind Format for "Invalid mode" and for a message that breaks the rules (a numeric-shift value above
/// 999999999, an ECI above 999999, an ECI or numeric shift cut off by the end of the message).
DecoderResult Decode(const BitMatrix& bits);

} // namespace Ormix::MaxiCode
