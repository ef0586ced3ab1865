/*
 * Copyright 2026 Ormix developers
 */
#pragma once

#include "datamatrix/DMBitLayout.h"
#include "datamatrix/DMVersion.h"

#include "BitMatrix.h"
#include "GenericGF.h"
#include "ReedSolomonEncoder.h"

#include <vector>

namespace Ormix::DataMatrix {

// A whole symbol of `version` holding the data codewords (padded with 129), with its error correction, borders and
// interleaving; ecOrderShift deals the 144x144 error-correction codewords starting at that block.
inline BitMatrix MakeSymbol(ByteArray data, const Version& v, int ecOrderShift = 0)
{
    const int n = v.ecBlocks.numBlocks(), ec = v.ecBlocks.ecCodewordsPerBlock;
    const int dataTotal = v.ecBlocks.totalDataCodewords();
    // Every pad is a plain 129, without the position-dependent values that Encode produces. Data
    // beyond the capacity would be cut off.
    data.resize(dataTotal, 129);
    std::vector<std::vector<int>> blocks(n);
    for (int i = 0; i < dataTotal; ++i) blocks[i % n].push_back(data[i]);
    ReedSolomonEncoder enc(GenericGF::DataMatrixField256());
    for (auto& b : blocks) {
        int dataLen = static_cast<int>(b.size());
        // The room for the error correction has to exist before encode fills it in behind the
        // data.
        b.resize(dataLen + ec);
        enc.encode(b, ec);
    }
    ByteArray raw;
    for (int i = 0; i < dataTotal; ++i) raw.push_back(static_cast<uint8_t>(blocks[i % n][i / n]));
    for (int j = 0; j < ec; ++j)
        for (int k = 0; k < n; ++k) {
            // With a shift of 8 and ten blocks, each round goes to blocks 8, 9, 0 and so on up to
            // 7.
            const auto& b = blocks[(k + ecOrderShift) % n];
            // Counted from the end of the block, because data lengths differ between the blocks of
            // the 144x144 symbol.
            raw.push_back(static_cast<uint8_t>(b[b.size() - ec + j]));
        }
    BitMatrix mapping = BitMatrixFromCodewords(raw, v.dataWidth(), v.dataHeight());
    BitMatrix res(v.symbolWidth, v.symbolHeight);
    const int rw = v.regionWidth, rh = v.regionHeight;
    for (int y = 0; y < v.symbolHeight; ++y)
        for (int x = 0; x < v.symbolWidth; ++x) {
            int rx = x % (rw + 2), ry = y % (rh + 2);
            bool black = rx == 0 || ry == rh + 1 || (ry == 0 && x % 2 == 0) || (rx == rw + 1 && y % 2 == 1);
            // Inside a region the border expression is false, so the mapping module replaces it;
            // border modules keep their value.
            if (rx > 0 && rx <= rw && ry > 0 && ry <= rh)
                black = mapping.get(x / (rw + 2) * rw + rx - 1, y / (rh + 2) * rh + ry - 1);
            res.set(x, y, black);
        }
    return res;
}

} // namespace Ormix::DataMatrix
