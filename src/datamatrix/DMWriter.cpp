/*
 * Copyright 2026 Ormix developers
 */

#include "DMWriter.h"

#include "DMBitLayout.h"
#include "DMECEncoder.h"
#include "DMHighLevelEncoder.h"
#include "Utf.h"

#include <stdexcept>
#include <string>

namespace Ormix::DataMatrix {

BitMatrix SymbolFromCodewords(const ByteArray& codewords, const SymbolInfo& info)
{
    const int mapWidth = info.matrixWidth();
    const int mapHeight = info.matrixHeight();
    const BitMatrix mapping = BitMatrixFromCodewords(codewords, mapWidth, mapHeight);
    if (mapping.width() != mapWidth || mapping.height() != mapHeight)
        throw std::logic_error("The number of codewords does not match the selected symbol");

    const int symbolWidth = info.symbolWidth();
    BitMatrix symbol(symbolWidth, info.symbolHeight());
    int symbolY = 0;
    for (int y = 0; y < mapHeight; ++y) {
        if (y % info.regionHeight == 0) { // top border of the region row: timing, black at even columns
            for (int x = 0; x < symbolWidth; x += 2) symbol.set(x, symbolY);
            ++symbolY;
        }
        int symbolX = 0;
        for (int x = 0; x < mapWidth; ++x) {
            if (x % info.regionWidth == 0) symbol.set(symbolX++, symbolY); // solid left border
            if (mapping.get(x, y)) symbol.set(symbolX, symbolY);
            ++symbolX;
            if (x % info.regionWidth == info.regionWidth - 1) { // right border: timing, black at even y
                if (y % 2 == 0) symbol.set(symbolX, symbolY);
                ++symbolX;
            }
        }
        ++symbolY;
        if (y % info.regionHeight == info.regionHeight - 1) { // solid bottom border
            for (int x = 0; x < symbolWidth; ++x) symbol.set(x, symbolY);
            ++symbolY;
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
