/*
 * Copyright 2026 Ormix developers
 */

#pragma once

namespace Ormix::DataMatrix {

/// Shape constraint of the encoder's symbol choice.
enum class SymbolShape : int
{
    None = 0, ///< square or rectangular
    Square = 1,
    Rectangle = 2,
};

/// One of the 30 standard ECC 200 symbol sizes of ISO/IEC 16022 (square 10x10 to 144x144 and the six
/// rectangles 8x18 to 16x48), as the encoder chooses them. The table is constant; `Lookup` hands out pointers
/// into it.
class SymbolInfo
{
public:
    bool isRectangular;
    int dataCodewords;      ///< data capacity of the whole symbol
    int ecCodewords;        ///< error-correction codewords of the whole symbol
    int regionWidth;        ///< module columns of one data region
    int regionHeight;       ///< module rows of one data region
    int regionCount;        ///< 1, 2, 4, 16 or 36
    int blockDataCodewords; ///< data codewords per interleaved block; -1 for 144x144 (blocks of 156 and 155)
    int blockEcCodewords;   ///< error-correction codewords per interleaved block

    /// Data regions side by side: 1, 2, 4 or 6. Throws std::out_of_range "Cannot handle this number of data
    /// regions" for a region count outside the table's.
    int horizontalDataRegions() const;
    /// Data regions stacked: 1, 2, 4 or 6 (throws as horizontalDataRegions()).
    int verticalDataRegions() const;

    /// Columns and rows of the mapping matrix (the data regions without their finder and timing borders).
    int matrixWidth() const { return horizontalDataRegions() * regionWidth; }
    int matrixHeight() const { return verticalDataRegions() * regionHeight; }
    /// Columns and rows of the whole symbol, borders included (no quiet zone).
    int symbolWidth() const { return matrixWidth() + 2 * horizontalDataRegions(); }
    int symbolHeight() const { return matrixHeight() + 2 * verticalDataRegions(); }

    /// Number of interleaved Reed-Solomon blocks.
    int interleavedBlockCount() const { return blockDataCodewords > 0 ? dataCodewords / blockDataCodewords : 10; }
    /// Data codewords of interleaved block `index` (0-based).
    int dataLengthForInterleavedBlock(int index) const
    {
        return blockDataCodewords > 0 ? blockDataCodewords : (index < 8 ? 156 : 155);
    }
    int errorLengthForInterleavedBlock() const { return blockEcCodewords; }

    /// The first size in table order, of either shape, that holds `dataCodewords`; null when none does.
    static const SymbolInfo* Lookup(int dataCodewords);
    /// As above; rectangles are skipped unless `allowRectangular`.
    static const SymbolInfo* Lookup(int dataCodewords, bool allowRectangular);
    /// As above, restricted to `shape` (None: both shapes).
    static const SymbolInfo* Lookup(int dataCodewords, SymbolShape shape);
    /// As above, also restricted to symbols of at least minWidth x minHeight modules (when both are
    /// non-negative) and at most maxWidth x maxHeight modules (when both are non-negative).
    static const SymbolInfo* Lookup(int dataCodewords, SymbolShape shape, int minWidth, int minHeight, int maxWidth,
                                    int maxHeight);

    /// The whole table, in search order.
    static const SymbolInfo* begin();
    static const SymbolInfo* end();
};

} // namespace Ormix::DataMatrix
