/*
 * Copyright 2026 Ormix developers
 */
#include "PDFDetectionResultColumn.h"

#include "PDFBarcodeMetadata.h"
#include "PDFBarcodeValue.h"

#include <algorithm>
#include <stdexcept>

namespace Ormix::Pdf417 {

namespace {

// Exclusive limit: the loop in codewordNearby ends at a distance of 4.
constexpr int MAX_NEARBY_DISTANCE = 5;
constexpr int MIN_ROWS_IN_BARCODE = 3;
constexpr int MAX_ROWS_IN_BARCODE = 90;

} // namespace

// Both end rows get a cell: minY 10 and maxY 14 give 5 cells, and image row 12 lies in cell 2.
DetectionResultColumn::DetectionResultColumn(const BoundingBox& boundingBox, RowIndicator rowInd)
    : _boundingBox(boundingBox), _rowIndicator(rowInd)
{
    // This check has to precede resize, where a negative count would turn into a huge unsigned
    // size. A box with maxY equal to minY passes and gets one cell.
    if (boundingBox.maxY() < boundingBox.minY()) throw std::invalid_argument("Invalid bounding box");
    _codewords.resize(boundingBox.maxY() - boundingBox.minY() + 1);
}

Nullable<Codeword> DetectionResultColumn::codeword(int imageRow) const
{
    int index = imageRowToCodewordIndex(imageRow);
    // A row outside the box reads like an empty cell, so callers need no range check of their own.
    if (index < 0 || index >= static_cast<int>(_codewords.size())) return nullptr;
    return _codewords[index];
}

void DetectionResultColumn::setCodeword(int imageRow, const Codeword& codeword)
{
    int index = imageRowToCodewordIndex(imageRow);
    // A codeword outside the box is dropped without notice.
    if (index >= 0 && index < static_cast<int>(_codewords.size())) _codewords[index] = codeword;
}

Nullable<Codeword> DetectionResultColumn::codewordNearby(int imageRow) const
{
    int index = imageRowToCodewordIndex(imageRow);
    int size = static_cast<int>(_codewords.size());
    if (index >= 0 && index < size && _codewords[index] != nullptr) return _codewords[index];
    for (int i = 1; i < MAX_NEARBY_DISTANCE; ++i) {
        int near = index - i;
        if (near >= 0 && near < size && _codewords[near] != nullptr) return _codewords[near];
        // The starting index may itself lie outside the column: from index -2 the search reaches
        // cell 0 at i = 2.
        near = index + i;
        if (near >= 0 && near < size && _codewords[near] != nullptr) return _codewords[near];
    }
    return nullptr;
}

void DetectionResultColumn::setRowNumbers()
{
    for (auto& cw : _codewords)
        if (cw != nullptr) cw.value().setRowNumberAsRowIndicatorColumn();
}

void DetectionResultColumn::indicatorRowRange(int& firstRow, int& lastRow) const
{
    const auto& top = isLeftRowIndicator() ? _boundingBox.topLeft() : _boundingBox.topRight();
    const auto& bottom = isLeftRowIndicator() ? _boundingBox.bottomLeft() : _boundingBox.bottomRight();
    int size = static_cast<int>(_codewords.size());
    // Clamping to size, not size - 1, suits lastRow, which the callers use as an exclusive end.
    // The cast drops the fraction: with minY 10, a corner at y 12.7 gives cell 2.
    firstRow = std::clamp(imageRowToCodewordIndex(static_cast<int>(top.value().y)), 0, size);
    lastRow = std::clamp(imageRowToCodewordIndex(static_cast<int>(bottom.value().y)), 0, size);
}

// Row numbers must be set before this runs, because the row number decides which property of the
// symbol a codeword has to state.
void DetectionResultColumn::removeIncorrectCodewords(const BarcodeMetadata& metadata)
{
    // Remove codewords that contradict the metadata (ISO/IEC 15438 5.3.3 row indicator values).
    for (auto& item : _codewords) {
        if (item == nullptr) continue;
        const auto& cw = item.value();
        // An indicator value is 30 times the row group plus the stated property, so the remainder
        // strips the group: 137 = 4 * 30 + 17 leaves 17.
        int rowIndicatorValue = cw.value() % 30;
        int codewordRowNumber = cw.rowNumber();
        if (codewordRowNumber > metadata.rowCount()) {
            item = nullptr;
            continue;
        }
        // The right indicator states the same three properties two rows out of step with the left
        // one. Its row 0 becomes 2 and is checked for the column count, its row 1 becomes 3 and is
        // checked for the upper row count.
        if (!isLeftRowIndicator()) codewordRowNumber += 2;
        switch (codewordRowNumber % 3) {
        case 0:
            // The upper part comes in steps of three: for 12 rows the indicator is 11 / 3 = 3,
            // giving 10, and the lower part 11 % 3 = 2 completes the 12.
            if (rowIndicatorValue * 3 + 1 != metadata.rowCountUpperPart()) item = nullptr;
            break;
        case 1:
            // Level and lower row part share one value: 17 means level 5 and lower part 2.
            if (rowIndicatorValue / 3 != metadata.errorCorrectionLevel() ||
                rowIndicatorValue % 3 != metadata.rowCountLowerPart())
                item = nullptr;
            break;
        case 2:
            if (rowIndicatorValue + 1 != metadata.columnCount()) item = nullptr;
            break;
        }
    }
}

// Numbers the codewords, drops those that contradict the metadata, then walks down the column and
// drops those whose row number breaks the sequence. The order matters: the walk trusts each
// surviving number as its new reference.
void DetectionResultColumn::adjustCompleteIndicatorColumnRowNumbers(const BarcodeMetadata& metadata)
{
    if (!isRowIndicator()) return;
    setRowNumbers();
    removeIncorrectCodewords(metadata);
    int firstRow, lastRow;
    indicatorRowRange(firstRow, lastRow);
    int barcodeRow = -1;
    int maxRowHeight = 1;
    int currentRowHeight = 0;
    int increment = 1;
    for (int codewordsRow = firstRow; codewordsRow < lastRow; ++codewordsRow) {
        auto& item = _codewords[codewordsRow];
        if (item == nullptr) continue;
        const auto& codeword = item.value();
        if (barcodeRow == -1 && codeword.rowNumber() == metadata.rowCount() - 1) {
            // The last row comes first: the symbol is upside down.
            increment = -1;
            // One past the last row makes the next difference -1, equal to increment, so this
            // codeword is taken as a regular step.
            barcodeRow = metadata.rowCount();
        }
        int rowDifference = codeword.rowNumber() - barcodeRow;
        if (rowDifference == 0) {
            ++currentRowHeight;
        } else if (rowDifference == increment) {
            // A row's height is known when the next row begins; the tallest so far sets how
            // strictly later jumps are judged.
            maxRowHeight = std::max(maxRowHeight, currentRowHeight);
            currentRowHeight = 1;
            barcodeRow = codeword.rowNumber();
        } else if (rowDifference < 0 || codeword.rowNumber() >= metadata.rowCount() || rowDifference > codewordsRow) {
            // The number runs backwards, lies past the last row, or skips more rows than there are
            // cells above: a jump of 3 at cell 2 cannot be real.
            item = nullptr;
        } else {
            // Skipped rows should have left a gap. With a tallest row of 5 cells and a jump of 2,
            // the (5 - 2) * 2 = 6 cells above must be empty for the jump to be believed.
            int checkedRows = maxRowHeight > 2 ? (maxRowHeight - 2) * rowDifference : rowDifference;
            // Too few cells above count as a failed test, which also keeps codewordsRow - i from
            // going below zero in the loop.
            bool closePreviousCodewordFound = checkedRows >= codewordsRow;
            for (int i = 1; i <= checkedRows && !closePreviousCodewordFound; ++i)
                closePreviousCodewordFound = _codewords[codewordsRow - i] != nullptr;
            if (closePreviousCodewordFound) {
                item = nullptr;
            } else {
                barcodeRow = codeword.rowNumber();
                currentRowHeight = 1;
            }
        }
    }
}

// The lenient variant: jumps and backward steps are accepted as long as the row number is below
// the row count, with no test of the gap above.
void DetectionResultColumn::adjustIncompleteIndicatorColumnRowNumbers(const BarcodeMetadata& metadata)
{
    if (!isRowIndicator()) return;
    int firstRow, lastRow;
    indicatorRowRange(firstRow, lastRow);
    int barcodeRow = -1;
    for (int codewordsRow = firstRow; codewordsRow < lastRow; ++codewordsRow) {
        auto& item = _codewords[codewordsRow];
        if (item == nullptr) continue;
        auto& codeword = item.value();
        codeword.setRowNumberAsRowIndicatorColumn();
        int rowDifference = codeword.rowNumber() - barcodeRow;
        if (rowDifference == 0) {
            // same row
        } else if (rowDifference == 1) {
            barcodeRow = codeword.rowNumber();
        } else if (codeword.rowNumber() >= metadata.rowCount()) {
            item = nullptr;
        } else {
            barcodeRow = codeword.rowNumber();
        }
    }
}

// Counts the cells that carry each row number. On failure heights is left as it was; on success
// the column itself has also lost its contradicting codewords.
bool DetectionResultColumn::getRowHeights(std::vector<int>& heights)
{
    BarcodeMetadata metadata;
    if (!getBarcodeMetadata(metadata)) return false;
    adjustIncompleteIndicatorColumnRowNumbers(metadata);
    heights.assign(metadata.rowCount(), 0);
    for (const auto& item : _codewords) {
        if (item == nullptr) continue;
        int rowNumber = item.value().rowNumber();
        // The adjusting pass visits just the cells between the corner rows, so a codeword
        // elsewhere may still hold a number outside the vector.
        if (rowNumber >= 0 && rowNumber < static_cast<int>(heights.size())) ++heights[rowNumber];
    }
    return true;
}

// Lets the codewords of an indicator column vote on the symbol's properties, then removes those
// that disagree with the outcome. The argument is written on success alone.
bool DetectionResultColumn::getBarcodeMetadata(BarcodeMetadata& metadata)
{
    if (!isRowIndicator()) return false;
    BarcodeValue barcodeColumnCount, barcodeRowCountUpperPart, barcodeRowCountLowerPart, barcodeECLevel;
    for (auto& item : _codewords) {
        if (item == nullptr) continue;
        auto& codeword = item.value();
        codeword.setRowNumberAsRowIndicatorColumn();
        int rowIndicatorValue = codeword.value() % 30;
        int codewordRowNumber = codeword.rowNumber();
        if (!isLeftRowIndicator()) codewordRowNumber += 2;
        switch (codewordRowNumber % 3) {
        case 0:
            barcodeRowCountUpperPart.setValue(rowIndicatorValue * 3 + 1);
            break;
        case 1:
            barcodeECLevel.setValue(rowIndicatorValue / 3);
            barcodeRowCountLowerPart.setValue(rowIndicatorValue % 3);
            break;
        case 2:
            barcodeColumnCount.setValue(rowIndicatorValue + 1);
            break;
        }
    }
    auto columnCount = barcodeColumnCount.value();
    auto upper = barcodeRowCountUpperPart.value();
    auto lower = barcodeRowCountLowerPart.value();
    auto ecLevel = barcodeECLevel.value();
    // The empty tests must come first, since the [0] accesses after them rely on at least one
    // value being present. Row counts from 3 to 90 inclusive pass.
    if (columnCount.empty() || upper.empty() || lower.empty() || ecLevel.empty() || columnCount[0] < 1 ||
        upper[0] + lower[0] < MIN_ROWS_IN_BARCODE || upper[0] + lower[0] > MAX_ROWS_IN_BARCODE)
        return false;
    metadata = BarcodeMetadata(columnCount[0], upper[0], lower[0], ecLevel[0]);
    removeIncorrectCodewords(metadata);
    return true;
}

} // namespace Ormix::Pdf417
