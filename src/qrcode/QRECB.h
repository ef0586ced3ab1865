/*
 * Copyright 2026 Ormix developers
 */
#pragma once

#include <array>

namespace Ormix::QRCode {

/// A run of equal error-correction blocks.
struct BlockGroup
{
    int blockCount = 0;   ///< number of blocks
    int dataPerBlock = 0; ///< data codewords in each block
};

/// The error-correction structure of one version at one level: every block carries ecCodewordsPerBlock
/// error-correction codewords; the second group (blockCount 0 when all blocks are equal) has one data codeword
/// more per block than the first. A level that a version lacks is all zero.
struct ECBlocks
{
    int ecCodewordsPerBlock = 0;
    std::array<BlockGroup, 2> groups = {};

    constexpr int numBlocks() const noexcept { return groups[0].blockCount + groups[1].blockCount; }
    constexpr int totalDataCodewords() const noexcept
    {
        return groups[0].blockCount * groups[0].dataPerBlock + groups[1].blockCount * groups[1].dataPerBlock;
    }
    constexpr int totalCodewords() const noexcept { return totalDataCodewords() + numBlocks() * ecCodewordsPerBlock; }
};

} // namespace Ormix::QRCode
