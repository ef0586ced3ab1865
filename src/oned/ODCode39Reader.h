/*
 * Copyright 2026 Ormix developers
 */
#pragma once

#include "ODRowReader.h"

#include <string>

namespace Ormix::OneD {

/// Row decoder of Code 39 (ISO/IEC 16388), with optional mod-43 check character and full ASCII.
class Code39Reader : public RowReader
{
public:
    using RowReader::RowReader;
    Result decodePattern(int rowNumber, PatternView& next, std::unique_ptr<DecodingState>& state) const override;
};

/// Expands the full-ASCII pairs of Code 39 (shift characters "$%/+") and Code 93 (shift characters "abcd"):
/// shift 0 + A..Z gives the control characters 1..26, shift 1 + A..Z the table of the standards (ESC .. DEL,
/// NUL, @, `), shift 2 + A..Z the punctuation '!'..':' and shift 3 + A..Z lower case. Empty when a shift character
/// is not followed by A..Z.
std::string DecodeCode39AndCode93FullASCII(std::string encoded, const char ctrl[4]);

} // namespace Ormix::OneD
