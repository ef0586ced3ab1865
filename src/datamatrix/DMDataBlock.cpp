/*
 * Copyright 2026 Ormix developers
 */
#include "DMDataBlock.h"

#include "DMVersion.h"

namespace Ormix::DataMatrix {

// Deals the codewords of a symbol out to its blocks in the order they were interleaved: first the
// data, one codeword per block in turn, then the error correction likewise. Blocks are sized
// beforehand from the version's groups, and a single running offset must end exactly at the
// codeword count.
std::vector<DataBlock> GetDataBlocks(const ByteArray& rawCodewords, const Version& version, bool shiftedEcOrder)
{
    const int total = static_cast<int>(rawCodewords.size());
    if (total != version.totalCodewords()) return {};

    const auto& ecBlocks = version.ecBlocks;
    const int ec = ecBlocks.ecCodewordsPerBlock;
    std::vector<DataBlock> result;
    result.reserve(ecBlocks.numBlocks());
    for (const auto& group : ecBlocks.blocks)
        for (int i = 0; i < group.blockCount; ++i)
            result.push_back({group.dataCodewords, ByteArray(group.dataCodewords + ec)});

    const int numBlocks = static_cast<int>(result.size());
    const bool is144 = version.symbolHeight == 144;
    const int longest = result[0].numDataCodewords;

    int offset = 0;
    for (int j = 0; j < longest - 1; ++j)
        for (auto& block : result) block.codewords[j] = rawCodewords[offset++];
    // Only the 144x144 size has shorter blocks (8 of 156 and 2 of 155 data codewords).
    for (int b = 0; b < (is144 ? 8 : numBlocks); ++b) result[b].codewords[longest - 1] = rawCodewords[offset++];

    const int blockLength = longest + ec;
    for (int j = longest; j < blockLength; ++j)
        for (int k = 0; k < numBlocks; ++k) {
            int b = is144 && shiftedEcOrder ? (k + 8) % numBlocks : k;
            // Blocks 8 and 9 hold one data codeword less, so their error correction starts one
            // index earlier: at j = 156 block 8 is filled at 155.
            int index = is144 && b > 7 ? j - 1 : j;
            result[b].codewords[index] = rawCodewords[offset++];
        }

    if (offset != total) return {};
    return result;
}

} // namespace Ormix::DataMatrix
