/*
 * Copyright 2026 Ormix developers
 */
#pragma once

#include "../Nullable.h"
#include "PDFBarcodeMetadata.h"
#include "PDFBoundingBox.h"
#include "PDFDetectionResultColumn.h"

#include <vector>

namespace Ormix::Pdf417 {

/// The codeword columns of one symbol: index 0 is the left row indicator, columnCount + 1 the right one.
class DetectionResult
{
    BarcodeMetadata _barcodeMetadata;
    // Both setColumn and column index this with operator[], which checks no bounds and adds no
    // element, so the vector must already hold columnCount + 2 slots when they run: 6 for a symbol
    // with 4 columns.
    std::vector<Nullable<DetectionResultColumn>> _detectionResultColumns;
    Nullable<BoundingBox> _boundingBox;

public:
    void init(const BarcodeMetadata& barcodeMetadata, const Nullable<BoundingBox>& boundingBox);

    /// The columns after assigning symbol row numbers to their codewords.
    std::vector<Nullable<DetectionResultColumn>>& allColumns();

    int barcodeColumnCount() const noexcept { return _barcodeMetadata.columnCount(); }
    int barcodeRowCount() const noexcept { return _barcodeMetadata.rowCount(); }
    int barcodeECLevel() const noexcept { return _barcodeMetadata.errorCorrectionLevel(); }

    // Replaces the box of the result alone; columns already stored keep the _boundingBox member
    // they were built with.
    void setBoundingBox(const BoundingBox& box) { _boundingBox = box; }
    const Nullable<BoundingBox>& getBoundingBox() const noexcept { return _boundingBox; }

    // An empty column may be passed as well, which clears the slot.
    void setColumn(int barcodeColumn, const Nullable<DetectionResultColumn>& column)
    {
        _detectionResultColumns[barcodeColumn] = column;
    }
    const Nullable<DetectionResultColumn>& column(int barcodeColumn) const
    {
        return _detectionResultColumns[barcodeColumn];
    }
    // Hands out the slot itself, so changes made through it stay in the result. The reference
    // becomes invalid when the vector is reallocated.
    Nullable<DetectionResultColumn>& column(int barcodeColumn) { return _detectionResultColumns[barcodeColumn]; }

private:
    void adjustIndicatorColumnRowNumbers(Nullable<DetectionResultColumn>& detectionResultColumn);
    int adjustRowNumbers();
    int adjustRowNumbersByRow();
    void adjustRowNumbersFromBothRI();
    int adjustRowNumbersFromRI(int indicatorColumn);
    void adjustRowNumbers(int barcodeColumn, int codewordsRow);
};

} // namespace Ormix::Pdf417
