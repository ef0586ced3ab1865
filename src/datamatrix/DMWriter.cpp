/*
 * Copyright 2026 Ormix developers
 */

#include "DMWriter.h"

#include "DMBitLayout.h"
#include "DMECEncoder.h"
#include "DMHighLevelEncoder.h"
#include "Utf.h"

#include <algorithm>
#include <stdexcept>
#include <string>

namespace Ormix::DataMatrix {

// Turns text into a Data Matrix symbol: the contents become data codewords, a symbol size is
// looked up for them, error correction is computed, and the result is laid out as a mapping matrix
// without borders. That matrix is copied row by row into the symbol, borders being inserted around
// each data region, and the symbol is finally inflated with the margin. A mapping matrix of
// unexpected dimensions raises std::logic_error before any row is copied.
BitMatrix SymbolFromCodewords(const ByteArray& codewords, const SymbolInfo& info)
{
    const int mapWidth = info.matrixWidth();
    const int mapHeight = info.matrixHeight();
    const BitMatrix mapping = BitMatrixFromCodewords(codewords, mapWidth, mapHeight);
    if (mapping.width() != mapWidth || mapping.height() != mapHeight)
        throw std::logic_error("The number of codewords does not match the selected symbol");

    // Every data region gets its finder L (solid left column and bottom row) and its timing pattern (top row
    // black at even columns, right column black at odd rows of the region).
    const int symbolWidth = info.symbolWidth();
    const int rw = info.regionWidth, rh = info.regionHeight;
    BitMatrix symbol(symbolWidth, info.symbolHeight());
    int symbolY = 0;
    for (int y = 0; y < mapHeight; ++y) {
        if (y % rh == 0) { // top border of the region row
            auto* row = symbol.row(symbolY++);
            // A region with its borders is an even number of columns wide, so a single stride of 2
            // starts black at each region's left edge.
            for (int x = 0; x < symbolWidth; x += 2) row[x] = BitMatrix::SET_V;
        }
        auto* row = symbol.row(symbolY++);
        const auto* data = mapping.row(y);
        // Region heights in the table are even, so y has the same parity as the row within its
        // region.
        const auto timing = y % 2 == 0 ? BitMatrix::SET_V : BitMatrix::UNSET_V;
        for (int x0 = 0, sx = 0; x0 < mapWidth; x0 += rw) {
            row[sx++] = BitMatrix::SET_V; // solid left border
            for (int x = x0; x < x0 + rw; ++x) row[sx++] = data[x] ? BitMatrix::SET_V : BitMatrix::UNSET_V;
            row[sx++] = timing; // right border
        }
        // With 14-row regions, y = 13 fills symbol row 14 and this border row 15; y = 14 then
        // opens with a top border in row 16.
        if (y % rh == rh - 1) { // solid bottom border
            auto* bottom = symbol.row(symbolY++);
            std::fill(bottom, bottom + symbolWidth, BitMatrix::SET_V);
        }
    }
    return symbol;
}

BitMatrix Writer::encode(const std::wstring& contents, int width, int height) const
{
    if (contents.empty()) throw std::invalid_argument("Found empty contents");
    if (width < 0 || height < 0) throw std::invalid_argument("Requested dimensions are invalid");

    ByteArray codewords =
        Encode(contents, _encoding, _shapeHint, _minWidth, _minHeight, _maxWidth, _maxHeight, _gs1Format);
    // Takes the same constraints as Encode so that the padded length finds the same symbol: 5
    // codewords give 12x12 with no shape set, but 8x18 for rectangles.
    const SymbolInfo* info = SymbolInfo::Lookup(static_cast<int>(codewords.size()), _shapeHint, _minWidth, _minHeight,
                                                _maxWidth, _maxHeight);
    if (info == nullptr)
        throw std::invalid_argument("Can't find a symbol arrangement that matches the message. Data codewords: " +
                                    std::to_string(codewords.size()));
    EncodeECC200(codewords, *info);
    return Inflate(SymbolFromCodewords(codewords, *info), width, height, _margin);
}

BitMatrix Writer::encode(const std::string& contents, int width, int height) const
{
    return encode(FromUtf8(contents), width, height);
}

} // namespace Ormix::DataMatrix
