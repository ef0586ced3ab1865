/*
 * Copyright 2026 Ormix developers
 */
#include "PDFDetectionResult.h"

#include "PDFCodewordDecoder.h"

#include <array>

namespace Ormix::Pdf417 {

namespace {

// Number of consecutive codewords that may contradict a row indicator before the rest of that
// image row is skipped.
constexpr int ADJUST_ROW_NUMBER_SKIP = 2;

// The codeword at index row of a column, or none when the column or the row is missing.
Nullable<Codeword>* CodewordAt(Nullable<DetectionResultColumn>& column, int row)
{
    if (column == nullptr) return nullptr;
    auto& codewords = column.value().allCodewords();
    if (row < 0 || row >= static_cast<int>(codewords.size()) || codewords[row] == nullptr) return nullptr;
    return &codewords[row];
}

// Gives the codeword the row number of rowIndicatorRowNumber when that suits its cluster; returns the count of
// consecutive failures.
int AdjustRowNumberIfValid(int rowIndicatorRowNumber, int invalidRowCounts, Codeword& codeword)
{
    // A codeword that already has a valid row number is kept and leaves the failure count as it
    // is, neither raising nor clearing it.
    if (!codeword.hasValidRowNumber()) {
        if (codeword.isValidRowNumber(rowIndicatorRowNumber)) {
            codeword.setRowNumber(rowIndicatorRowNumber);
            invalidRowCounts = 0;
        } else {
            ++invalidRowCounts;
        }
    }
    return invalidRowCounts;
}

// Copies the row number of a neighbour in the same cluster. Clusters repeat every three rows, so
// rows 4 and 7 share one but row 5 differs; for close neighbours an equal cluster therefore points
// to the same row.
bool AdjustRowNumber(Codeword& codeword, const Nullable<Codeword>* other)
{
    if (other != nullptr && other->hasValue() && other->value().hasValidRowNumber() &&
        other->value().bucket() == codeword.bucket()) {
        codeword.setRowNumber(other->value().rowNumber());
        return true;
    }
    return false;
}

} // namespace

void DetectionResult::init(const BarcodeMetadata& barcodeMetadata, const Nullable<BoundingBox>& boundingBox)
{
    _barcodeMetadata = barcodeMetadata;
    _boundingBox = boundingBox;
    // One slot for each data column plus the row indicators at the first and last index. All slots
    // start empty, and columns from an earlier use are dropped.
    _detectionResultColumns.assign(barcodeMetadata.columnCount() + 2, nullptr);
}

// Not a plain getter: it assigns the row numbers before returning the columns. init must have run,
// since front() and back() need a non-empty vector.
std::vector<Nullable<DetectionResultColumn>>& DetectionResult::allColumns()
{
    // The indicators come first because the data columns take their row numbers from them.
    adjustIndicatorColumnRowNumbers(_detectionResultColumns.front());
    adjustIndicatorColumnRowNumbers(_detectionResultColumns.back());
    // Every round either assigns more row numbers or stops.
    int unadjustedCount = CodewordDecoder::MAX_CODEWORDS_IN_BARCODE;
    int previousUnadjustedCount;
    do {
        previousUnadjustedCount = unadjustedCount;
        unadjustedCount = adjustRowNumbers();
    } while (unadjustedCount > 0 && unadjustedCount < previousUnadjustedCount);
    return _detectionResultColumns;
}

void DetectionResult::adjustIndicatorColumnRowNumbers(Nullable<DetectionResultColumn>& detectionResultColumn)
{
    if (detectionResultColumn != nullptr)
        detectionResultColumn.value().adjustCompleteIndicatorColumnRowNumbers(_barcodeMetadata);
}

// One round: first the row indicators, then the neighbours for codewords still without a valid
// number. The returned count is taken before the neighbour step, so what that step gains shows
// only in the next round.
int DetectionResult::adjustRowNumbers()
{
    int unadjustedCount = adjustRowNumbersByRow();
    // Zero is also returned when both indicator columns are missing, and the neighbour step is
    // then skipped.
    if (unadjustedCount == 0) return 0;
    for (int barcodeColumn = 1; barcodeColumn < barcodeColumnCount() + 1; ++barcodeColumn) {
        auto& column = _detectionResultColumns[barcodeColumn];
        if (column == nullptr) continue;
        auto& codewords = column.value().allCodewords();
        for (int codewordsRow = 0; codewordsRow < static_cast<int>(codewords.size()); ++codewordsRow) {
            if (codewords[codewordsRow] == nullptr) continue;
            if (!codewords[codewordsRow].value().hasValidRowNumber()) adjustRowNumbers(barcodeColumn, codewordsRow);
        }
    }
    return unadjustedCount;
}

// Runs the stricter test first, where both indicators agree, then each side alone. A codeword that
// fits neither side can be counted twice, so the sum measures progress rather than the number of
// codewords.
int DetectionResult::adjustRowNumbersByRow()
{
    adjustRowNumbersFromBothRI();
    int unadjustedCount = adjustRowNumbersFromRI(0);
    return unadjustedCount + adjustRowNumbersFromRI(barcodeColumnCount() + 1);
}

// Where both indicators give the same row, that number replaces whatever a codeword had before.
void DetectionResult::adjustRowNumbersFromBothRI()
{
    auto& left = _detectionResultColumns.front();
    auto& right = _detectionResultColumns.back();
    if (left == nullptr || right == nullptr) return;
    const auto& lri = left.value().allCodewords();
    const auto& rri = right.value().allCodewords();
    for (int row = 0; row < static_cast<int>(std::min(lri.size(), rri.size())); ++row) {
        if (lri[row] == nullptr || rri[row] == nullptr || lri[row].value().rowNumber() != rri[row].value().rowNumber())
            continue;
        for (int barcodeColumn = 1; barcodeColumn <= barcodeColumnCount(); ++barcodeColumn) {
            auto* cw = CodewordAt(_detectionResultColumns[barcodeColumn], row);
            if (cw == nullptr) continue;
            cw->value().setRowNumber(lri[row].value().rowNumber());
            // The cluster contradicts two agreeing indicators, so the codeword is discarded as a
            // misread. If both say row 4, whose cluster is 3, a codeword of cluster 6 is removed.
            if (!cw->value().hasValidRowNumber()) *cw = nullptr;
        }
    }
}

// Offers the row number of one indicator to the data codewords on the same image row and counts
// those still without a valid one. Columns skipped after repeated failures are not counted.
int DetectionResult::adjustRowNumbersFromRI(int indicatorColumn)
{
    auto& indicator = _detectionResultColumns[indicatorColumn];
    if (indicator == nullptr) return 0;
    int unadjustedCount = 0;
    const auto& codewords = indicator.value().allCodewords();
    for (int codewordsRow = 0; codewordsRow < static_cast<int>(codewords.size()); ++codewordsRow) {
        if (codewords[codewordsRow] == nullptr) continue;
        int rowIndicatorRowNumber = codewords[codewordsRow].value().rowNumber();
        // Failures are counted afresh for each image row, so one bad indicator codeword does not
        // affect the next row.
        int invalidRowCounts = 0;
        for (int barcodeColumn = 1; barcodeColumn <= barcodeColumnCount() && invalidRowCounts < ADJUST_ROW_NUMBER_SKIP;
             ++barcodeColumn) {
            auto* cw = CodewordAt(_detectionResultColumns[barcodeColumn], codewordsRow);
            if (cw == nullptr) continue;
            invalidRowCounts = AdjustRowNumberIfValid(rowIndicatorRowNumber, invalidRowCounts, cw->value());
            if (!cw->value().hasValidRowNumber()) ++unadjustedCount;
        }
    }
    return unadjustedCount;
}

// The column and the codeword must exist, as the caller has checked. Data columns start at 1 and
// end one before the last slot, so both neighbouring indices are valid.
void DetectionResult::adjustRowNumbers(int barcodeColumn, int codewordsRow)
{
    auto& codeword = _detectionResultColumns[barcodeColumn].value().allCodewords()[codewordsRow].value();
    auto& same = _detectionResultColumns[barcodeColumn];
    auto& previous = _detectionResultColumns[barcodeColumn - 1];
    // If the next column is missing, the previous one takes its place, so the reference below has
    // a column to look at whenever one side exists.
    auto& next = _detectionResultColumns[barcodeColumn + 1] != nullptr ? _detectionResultColumns[barcodeColumn + 1]
                                                                       : _detectionResultColumns[barcodeColumn - 1];
    const int r = codewordsRow;
    // Ordered roughly from near to far, within two image rows, because the first usable neighbour
    // decides. Missing entries are null pointers, which AdjustRowNumber rejects.
    const std::array<Nullable<Codeword>*, 14> otherCodewords = {
        CodewordAt(same, r - 1),     CodewordAt(same, r + 1), CodewordAt(previous, r),     CodewordAt(next, r),
        CodewordAt(previous, r - 1), CodewordAt(next, r - 1), CodewordAt(previous, r + 1), CodewordAt(next, r + 1),
        CodewordAt(same, r - 2),     CodewordAt(same, r + 2), CodewordAt(previous, r - 2), CodewordAt(next, r - 2),
        CodewordAt(previous, r + 2), CodewordAt(next, r + 2),
    };
    for (auto* other : otherCodewords)
        if (AdjustRowNumber(codeword, other)) return;
}

} // namespace Ormix::Pdf417
