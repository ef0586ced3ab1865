/*
 * Copyright 2026 Ormix developers
 */

#pragma once

#include "../ByteArray.h"

#include <span>

namespace Ormix::DataMatrix {

class SymbolInfo;

/// Appends the ECC 200 Reed-Solomon error-correction codewords (ISO/IEC 16022 section 5.7 and Annex E) to
/// `codewords`, which must hold exactly `info.dataCodewords` data codewords, interleaving the blocks of the
/// larger symbols. Throws std::invalid_argument "The number of codewords does not match the selected symbol".
void EncodeECC200(ByteArray& codewords, const SymbolInfo& info);

/// The coefficients g0 .. g(n-1) of the generator polynomial x^n + g(n-1) x^(n-1) + ... + g0 of ISO/IEC 16022
/// Annex E for n error-correction codewords; empty when no symbol uses n.
std::span<const std::uint8_t> GeneratorCoefficients(int n);

} // namespace Ormix::DataMatrix
