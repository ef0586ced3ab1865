/*
 * Copyright 2026 Ormix developers
 */
#pragma once

#include <span>

namespace Ormix::DataMatrix {

/// One symbol size of Data Matrix ECC 200 as the decoder knows it: the 24 square and 6 rectangular sizes of
/// ISO/IEC 16022 and the 18 rectangular extension sizes of ISO/IEC 21471 (DMRE). The table is constant data;
/// callers hold pointers into it.
struct Version
{
    struct ECBlock
    {
        int blockCount;
        int dataCodewords; ///< data codewords per block of this group
    };
    struct ECBlocks
    {
        int ecCodewordsPerBlock;
        ECBlock blocks[2]; ///< an unused second group is {0, 0}

        int numBlocks() const noexcept { return blocks[0].blockCount + blocks[1].blockCount; }
        int totalDataCodewords() const noexcept
        {
            return blocks[0].blockCount * blocks[0].dataCodewords + blocks[1].blockCount * blocks[1].dataCodewords;
        }
    };

    int number;       ///< 1..24 square, 25..30 rectangular, 31..48 extension sizes
    int symbolHeight; ///< module rows, finder and timing borders included
    int symbolWidth;
    int regionHeight; ///< module rows of one data region, without its borders
    int regionWidth;
    ECBlocks ecBlocks;

    /// Module columns of the mapping matrix (all data regions side by side, without borders).
    int dataWidth() const noexcept { return symbolWidth - symbolWidth % regionWidth; }
    int dataHeight() const noexcept { return symbolHeight - symbolHeight % regionHeight; }
    /// All codewords of the symbol, data and error correction.
    int totalCodewords() const noexcept
    {
        return ecBlocks.totalDataCodewords() + ecBlocks.numBlocks() * ecBlocks.ecCodewordsPerBlock;
    }
    /// Whether this is one of the ISO/IEC 21471 extension sizes.
    bool isExtension() const noexcept { return number >= 31; }
};

/// The size with exactly these module dimensions (borders included), or null.
const Version* VersionForDimensions(int height, int width);

/// The whole table, in order (number 1 first).
std::span<const Version> Versions();

} // namespace Ormix::DataMatrix
