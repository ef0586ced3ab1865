/*
 * Copyright 2026 Ormix developers
 */
#pragma once

#include "../BitMatrixCursor.h"
#include "../DecoderResult.h"
#include "../Reader.h"

#include <vector>

namespace Ormix::Pdf417 {

/// Reads PDF417 and compact PDF417 symbols: pure images through a direct grid reading, all others through the
/// start/stop-pattern detector and the row-scanning decoder; also on inverted bitmaps (light on dark).
class Reader : public Ormix::Reader
{
public:
    explicit Reader(const ReaderOptions& options) : Ormix::Reader(options, true) {}

    /// One symbol; an invalid Result when none was read.
    Result decode(const BinaryBitmap& image) const override;
    /// Every symbol found (maxSymbols is not used).
    Results decode(const BinaryBitmap& image, int maxSymbols) const override;
};

/// The geometry of a pure symbol, measured along the cursor's rows.
struct SymbolInfo
{
    int width = 0, height = 0; ///< bounding box size along and across the rows
    int rows = 0, columns = 0; ///< 0 when unknown
    int firstRow = -1, lastRow = -1;
    int ecLevel = -1;
    int columnWidth = 0; ///< pixels of one 17-module column
    float rowHeight = 0;

    /// At least 3 rows and 1 column, a known level, first and last row inside the symbol, no more codewords
    /// than a symbol can hold.
    bool isValid() const noexcept
    {
        return rows >= 3 && rows <= 90 && columns >= 1 && columns <= 30 && ecLevel != -1 && firstRow >= 0 &&
               firstRow < rows && lastRow >= 0 && lastRow < rows && rowHeight > 0;
    }
};

/// A codeword read with a cursor: its cluster and value (-1 when not a codeword of an acceptable cluster).
struct CodeWord
{
    int cluster = -1;
    int code = -1;
    explicit operator bool() const noexcept { return code != -1; }
};

SymbolInfo DetectSymbol(BitMatrixCursor<PointT<double>> topCur, int width, int height);
SymbolInfo ReadSymbolInfo(BitMatrixCursor<PointT<double>> topCur, PointT<double> rowSkip, int colWidth, int width,
                          int height);
/// The codewords of the grid in row-major order; cells that could not be read are -1.
std::vector<int> ReadCodeWords(BitMatrixCursor<PointT<double>> topCur, SymbolInfo info);
CodeWord ReadCodeWord(BitMatrixCursor<PointT<double>>& cur, int expectedCluster = -1);

/// Reads the codeword grid of a level symbol whose bounding box (width along the rows, height across) starts at
/// the cursor. An empty result when its geometry cannot be read (validInfo false) or when it has more unreadable
/// cells than can be corrected.
DecoderResult DecodeGrid(BitMatrixCursor<PointT<double>> cur, int width, int height, bool* validInfo = nullptr);

} // namespace Ormix::Pdf417
