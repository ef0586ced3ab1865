/*
 * Copyright 2026 Ormix developers
 */

#include "DMSymbolInfo.h"

#include <iterator>
#include <stdexcept>

namespace Ormix::DataMatrix {

namespace {

// ISO/IEC 16022 Table 7 (ECC 200 symbol attributes), ordered by data capacity so that the first fitting entry
// is the smallest symbol; of two sizes with the same capacity the square one comes first.
// rect, data, ec, region width, region height, regions, block data, block ec
constexpr SymbolInfo SYMBOLS[] = {
    {false, 3, 5, 8, 8, 1, 3, 5},            // 10x10
    {false, 5, 7, 10, 10, 1, 5, 7},          // 12x12
    {true, 5, 7, 16, 6, 1, 5, 7},            // 8x18
    {false, 8, 10, 12, 12, 1, 8, 10},        // 14x14
    {true, 10, 11, 14, 6, 2, 10, 11},        // 8x32
    {false, 12, 12, 14, 14, 1, 12, 12},      // 16x16
    {true, 16, 14, 24, 10, 1, 16, 14},       // 12x26
    {false, 18, 14, 16, 16, 1, 18, 14},      // 18x18
    {false, 22, 18, 18, 18, 1, 22, 18},      // 20x20
    {true, 22, 18, 16, 10, 2, 22, 18},       // 12x36
    {false, 30, 20, 20, 20, 1, 30, 20},      // 22x22
    {true, 32, 24, 16, 14, 2, 32, 24},       // 16x36
    {false, 36, 24, 22, 22, 1, 36, 24},      // 24x24
    {false, 44, 28, 24, 24, 1, 44, 28},      // 26x26
    {true, 49, 28, 22, 14, 2, 49, 28},       // 16x48
    {false, 62, 36, 14, 14, 4, 62, 36},      // 32x32
    {false, 86, 42, 16, 16, 4, 86, 42},      // 36x36
    {false, 114, 48, 18, 18, 4, 114, 48},    // 40x40
    {false, 144, 56, 20, 20, 4, 144, 56},    // 44x44
    {false, 174, 68, 22, 22, 4, 174, 68},    // 48x48
    {false, 204, 84, 24, 24, 4, 102, 42},    // 52x52
    {false, 280, 112, 14, 14, 16, 140, 56},  // 64x64
    {false, 368, 144, 16, 16, 16, 92, 36},   // 72x72
    {false, 456, 192, 18, 18, 16, 114, 48},  // 80x80
    {false, 576, 224, 20, 20, 16, 144, 56},  // 88x88
    {false, 696, 272, 22, 22, 16, 174, 68},  // 96x96
    {false, 816, 336, 24, 24, 16, 136, 56},  // 104x104
    {false, 1050, 408, 18, 18, 36, 175, 68}, // 120x120
    {false, 1304, 496, 20, 20, 36, 163, 62}, // 132x132
    {false, 1558, 620, 22, 22, 36, -1, 62},  // 144x144
};

} // namespace

int SymbolInfo::horizontalDataRegions() const
{
    switch (regionCount) {
    case 1:
        return 1;
    case 2:
    case 4:
        return 2;
    case 16:
        return 4;
    case 36:
        return 6;
    default:
        throw std::out_of_range("Cannot handle this number of data regions");
    }
}

int SymbolInfo::verticalDataRegions() const
{
    switch (regionCount) {
    case 1:
    case 2:
        return 1;
    case 4:
        return 2;
    case 16:
        return 4;
    case 36:
        return 6;
    default:
        throw std::out_of_range("Cannot handle this number of data regions");
    }
}

const SymbolInfo* SymbolInfo::Lookup(int dataCodewords) { return Lookup(dataCodewords, SymbolShape::None); }

const SymbolInfo* SymbolInfo::Lookup(int dataCodewords, bool allowRectangular)
{
    return Lookup(dataCodewords, allowRectangular ? SymbolShape::None : SymbolShape::Square);
}

const SymbolInfo* SymbolInfo::Lookup(int dataCodewords, SymbolShape shape)
{
    return Lookup(dataCodewords, shape, -1, -1, -1, -1);
}

const SymbolInfo* SymbolInfo::Lookup(int dataCodewords, SymbolShape shape, int minWidth, int minHeight, int maxWidth,
                                     int maxHeight)
{
    const bool checkMin = minWidth >= 0 && minHeight >= 0;
    const bool checkMax = maxWidth >= 0 && maxHeight >= 0;
    for (const SymbolInfo& symbol : SYMBOLS) {
        if (shape == SymbolShape::Square && symbol.isRectangular) continue;
        if (shape == SymbolShape::Rectangle && !symbol.isRectangular) continue;
        if (checkMin && (symbol.symbolWidth() < minWidth || symbol.symbolHeight() < minHeight)) continue;
        if (checkMax && (symbol.symbolWidth() > maxWidth || symbol.symbolHeight() > maxHeight)) continue;
        if (dataCodewords <= symbol.dataCodewords) return &symbol;
    }
    return nullptr;
}

const SymbolInfo* SymbolInfo::begin() { return std::begin(SYMBOLS); }

const SymbolInfo* SymbolInfo::end() { return std::end(SYMBOLS); }

} // namespace Ormix::DataMatrix
