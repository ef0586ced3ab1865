/*
 * Copyright 2026 Ormix developers
 */
#pragma once

#include "../ByteArray.h"

#include <vector>

namespace Ormix::DataMatrix {

struct Version;

/// One Reed-Solomon block of a symbol: its data codewords followed by its error-correction codewords.
struct DataBlock
{
    int numDataCodewords = 0;
    ByteArray codewords;
};

/// Splits the interleaved codewords of a symbol into its blocks, group 1's first (ISO/IEC 16022 5.8.2). With
/// shiftedEcOrder the error-correction codewords of the 144x144 size are dealt starting at block 8, the order
/// that some encoders write. Empty when the codeword count differs from the version's.
std::vector<DataBlock> GetDataBlocks(const ByteArray& rawCodewords, const Version& version, bool shiftedEcOrder);

} // namespace Ormix::DataMatrix
