/*
 * Copyright 2026 Ormix developers
 */
#pragma once

#include "../Nullable.h"
#include "PDFBoundingBox.h"
#include "PDFCodeword.h"

#include <vector>

namespace Ormix::Pdf417 {

class BarcodeMetadata;

/// The codewords found in one symbol column, one cell per image row of the bounding box.
class DetectionResultColumn
{
public:
    enum class RowIndicator
    {
        None,
        Left,
        Right,
    };

    DetectionResultColumn() = default;
    /// Throws std::invalid_argument "Invalid bounding box" for a box without rows.
    explicit DetectionResultColumn(const BoundingBox& boundingBox, RowIndicator rowInd = RowIndicator::None);

    bool isRowIndicator() const noexcept { return _rowIndicator != RowIndicator::None; }
    bool isLeftRowIndicator() const noexcept { return _rowIndicator == RowIndicator::Left; }

    /// The codeword at the image row, else the nearest one within 4 rows (above first).
    Nullable<Codeword> codewordNearby(int imageRow) const;
    int imageRowToCodewordIndex(int imageRow) const noexcept { return imageRow - _boundingBox.minY(); }
    void setCodeword(int imageRow, const Codeword& codeword);
    Nullable<Codeword> codeword(int imageRow) const;

    const BoundingBox& boundingBox() const noexcept { return _boundingBox; }
    const std::vector<Nullable<Codeword>>& allCodewords() const noexcept { return _codewords; }
    std::vector<Nullable<Codeword>>& allCodewords() noexcept { return _codewords; }

    // Row indicator columns only.
    void setRowNumbers();
    void adjustCompleteIndicatorColumnRowNumbers(const BarcodeMetadata& metadata);
    void adjustIncompleteIndicatorColumnRowNumbers(const BarcodeMetadata& metadata);
    bool getRowHeights(std::vector<int>& heights);
    bool getBarcodeMetadata(BarcodeMetadata& metadata);

private:
    void removeIncorrectCodewords(const BarcodeMetadata& metadata);
    void indicatorRowRange(int& firstRow, int& lastRow) const;

    BoundingBox _boundingBox;
    std::vector<Nullable<Codeword>> _codewords;
    RowIndicator _rowIndicator = RowIndicator::None;
};

} // namespace Ormix::Pdf417
