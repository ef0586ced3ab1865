/*
 * Copyright 2026 Ormix developers
 */
#pragma once

#include "../ByteArray.h"
#include "QRErrorCorrectionLevel.h"

#include <vector>

namespace Ormix::QRCode {

class Version;

/// One Reed-Solomon block of a symbol: its data codewords followed by its error-correction codewords.
class DataBlock
{
public:
    int dataCount = 0;
    ByteArray blockBytes;

    /// Splits the interleaved raw codewords of a symbol into its blocks (ISO/IEC 18004 7.6). Empty when the
    /// codeword count does not match the version or the version lacks the level.
    static std::vector<DataBlock> GetDataBlocks(const ByteArray& rawCodewords, const Version& version,
                                                ErrorCorrectionLevel ecLevel);
};

} // namespace Ormix::QRCode
