/*
 * Copyright 2026 Ormix developers
 */
#pragma once

#include <vector>

namespace Ormix {

class DecoderResult;

namespace Pdf417 {

/// Corrects up to ecCount / 2 errors of a codeword sequence in place (modulus-929 Reed-Solomon, ISO/IEC 15438).
/// Fails when more than ecCount / 2 + 3 erasures are given, for an ecCount outside 0 .. 512, or when the errors
/// cannot be located. erasures lists positions that are known to be unreadable.
bool CorrectErrors(std::vector<int>& codewords, const std::vector<int>& erasures, int ecCount);
/// As above, reporting the number of codewords that were changed.
bool CorrectErrors(std::vector<int>& codewords, const std::vector<int>& erasures, int ecCount, int& errorsCorrected);

/// Corrects the codewords, checks and repairs the symbol length descriptor codewords[0] and decodes the data.
DecoderResult DecodeCodewords(std::vector<int>& codewords, int ecCount, const std::vector<int>& erasures);

/// As above, but a correction that changes more than maxErrors codewords counts as failed (a checksum error):
/// with few error-correction codewords, a badly read grid is otherwise often "corrected" into a wrong symbol.
DecoderResult DecodeCodewords(std::vector<int>& codewords, int ecCount, const std::vector<int>& erasures,
                              int maxErrors);

/// As above, after clamping every codeword to 0 .. 928, without erasures.
DecoderResult DecodeCodewords(std::vector<int>& codewords, int ecCount);

} // namespace Pdf417
} // namespace Ormix
