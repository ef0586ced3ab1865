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

/// Corrects t errors and e erasures (positions known to be unreadable, distinct) when 2t + e <= ecCount; up to
/// ecCount erasures. errorsCorrected is t.
bool CorrectErrorsAndErasures(std::vector<int>& codewords, const std::vector<int>& erasures, int ecCount,
                              int& errorsCorrected);

/// As DecodeCodewords, using the erasures as such, and accepting a correction only when the chance that a
/// random grid would be corrected as far is negligible (below 1e-9): with few error-correction codewords, or
/// most of them spent, a badly read grid is otherwise often "corrected" into a wrong symbol.
DecoderResult DecodeCodewordsWithErasures(std::vector<int>& codewords, int ecCount, const std::vector<int>& erasures);

/// As above, after clamping every codeword to 0 .. 928, without erasures.
DecoderResult DecodeCodewords(std::vector<int>& codewords, int ecCount);

} // namespace Pdf417
} // namespace Ormix
