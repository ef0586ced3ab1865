/*
 * Copyright 2026 Ormix developers
 */
#pragma once

#include <vector>

namespace Ormix {

class DecoderResult;

namespace Pdf417 {

/// Decodes the error-corrected data codewords of a PDF417 symbol (Text, Byte and Numeric Compaction, ECI, reader
/// initialisation and the Macro PDF417 control block). codewords[0] is the symbol length descriptor: the number
/// of data codewords including itself. The result carries a DecoderResultExtra.
DecoderResult Decode(const std::vector<int>& codewords);

} // namespace Pdf417
} // namespace Ormix
