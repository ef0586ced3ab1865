/*
 * Copyright 2026 Ormix developers
 */
#include "PDFScanningDecoder.h"

#include "BitMatrix.h"
#include "DecoderResult.h"
#include "PDFBarcodeMetadata.h"
#include "PDFBarcodeValue.h"
#include "PDFCodeword.h"
#include "PDFCodewordDecoder.h"
#include "PDFCodewordPatterns.h"
#include "PDFDecoderResultExtra.h"
#include "PDFDetectionResult.h"
#include "PDFErrorCorrection.h"

#include <algorithm>
#include <array>
#include <cstdlib>
#include <memory>
#include <vector>

namespace Ormix::Pdf417 {

namespace {

// Turns the located corners of a symbol into codeword values and hands them to error correction.
// The row indicator columns at either side are read first, since they supply the column count, row
// count and correction level and may stretch the bounding box. The remaining columns are then
// scanned outwards from a known indicator, a column's start being predicted from codewords already
// stored in the shared DetectionResult. Finally the readings are gathered into a grid of rows and
// columns, where unread cells become erasures and cells with several candidate values are tried in
// combination.
constexpr int CODEWORD_SKEW_SIZE = 2;
// Bounds the work, as combinations multiply: seven cells with two candidates already make 128, of
// which 100 are tried.
constexpr int MAX_AMBIGUITY_TRIES = 100;

using ModuleBitCount = std::array<int, 8>;

// Doubles with each level: level 0 gives 2, level 1 gives 4 and level 8 gives 512.
int NumberOfECCodewords(int ecLevel) { return 2 << ecLevel; }

// Moves the start column to the codeword's edge when it is within CODEWORD_SKEW_SIZE pixels.
int AdjustCodewordStartColumn(const BitMatrix& image, int minColumn, int maxColumn, bool leftToRight,
                              int codewordStartColumn, int imageRow)
{
    int corrected = codewordStartColumn;
    int increment = leftToRight ? -1 : 1;
    const uint8_t* row = image.row(imageRow);
    // Two sweeps settle on the codeword's first pixel in reading direction. Going right, the first
    // backs out of a bar and the second crosses the space to the bar's first black pixel. Going
    // left, the first crosses a space to the right and the second steps back over black, ending on
    // the last white pixel, because a codeword closes with a space.
    for (int i = 0; i < 2; ++i) {
        while (corrected >= minColumn && corrected < maxColumn && leftToRight == (row[corrected] != 0)) {
            // Tested before a further step, on a pixel that still has the colour being crossed.
            // From column 100 with white at 100 to 102 and black at 103, the loop ends at 103
            // before distance 3 is tested, so 103 is returned; with 103 white too, the start stays
            // at 100.
            if (std::abs(codewordStartColumn - corrected) > CODEWORD_SKEW_SIZE) return codewordStartColumn;
            corrected += increment;
        }
        increment = -increment;
        leftToRight = !leftToRight;
    }
    return corrected;
}

// Measures eight alternating runs in pixels, in walking order, beginning with black when going
// right and with white when going left. The caller must pass a start column inside the limits, as
// the row is indexed without a further check.
bool GetModuleBitCount(const BitMatrix& image, int minColumn, int maxColumn, bool leftToRight, int startColumn,
                       int imageRow, ModuleBitCount& moduleBitCount)
{
    moduleBitCount.fill(0);
    int imageColumn = startColumn;
    int moduleNumber = 0;
    int increment = leftToRight ? 1 : -1;
    bool previousPixelValue = leftToRight;
    const uint8_t* row = image.row(imageRow);
    while ((leftToRight ? imageColumn < maxColumn : imageColumn >= minColumn) && moduleNumber < 8) {
        if ((row[imageColumn] != 0) == previousPixelValue) {
            ++moduleBitCount[moduleNumber];
            imageColumn += increment;
        } else {
            // The column does not advance here: the same pixel is looked at again with the colour
            // flipped and counted into the new run.
            ++moduleNumber;
            previousPixelValue = !previousPixelValue;
        }
    }
    // The eighth run is known to be complete once a ninth colour change is met. Going right, a run
    // cut off by maxColumn also counts, so the last codeword before the limit is not lost.
    return moduleNumber == 8 ||
           ((leftToRight ? imageColumn == maxColumn : imageColumn == minColumn) && moduleNumber == 7);
}

// Rebuilds the run widths from the bit pattern and derives the cluster from them. The lowest bit
// is the rightmost module, so the runs are filled from index 7 down: 11101010111000000 gives 3, 1,
// 1, 1, 1, 1, 3, 6.
int CodewordBucketNumber(int decodedValue)
{
    // Run widths of the 17-module pattern, from the left.
    std::array<int, 8> w{};
    int run = 7;
    int prev = decodedValue & 1;
    for (int i = 0; i < 17 && run >= 0; ++i, decodedValue >>= 1) {
        if ((decodedValue & 1) != prev) {
            --run;
            prev = decodedValue & 1;
            // A pattern with more than eight runs would otherwise write before the start of the
            // array.
            if (run < 0) break;
        }
        ++w[run];
    }
    return ClusterOf(w);
}

// Reads one codeword at the start column of an image row, or returns null when the position, the
// run count, the width or the pattern does not fit. Null is an ordinary outcome for callers, which
// go on with the next row.
Nullable<Codeword> DetectCodeword(const BitMatrix& image, int minColumn, int maxColumn, bool leftToRight,
                                  int startColumn, int imageRow, int minCodewordWidth, int maxCodewordWidth)
{
    // The limits are clipped to the image because the helpers below index the pixel row with
    // nothing but these limits as a guard.
    minColumn = std::max(minColumn, 0);
    maxColumn = std::min(maxColumn, image.width());
    if (imageRow < 0 || imageRow >= image.height() || startColumn < minColumn || startColumn >= maxColumn)
        return nullptr;
    startColumn = AdjustCodewordStartColumn(image, minColumn, maxColumn, leftToRight, startColumn, imageRow);
    // The adjustment can step just outside the limits, for example to minColumn - 1 when a bar
    // touches the left limit, so the range has to be tested again before pixels are read.
    if (startColumn < minColumn || startColumn >= maxColumn) return nullptr;
    ModuleBitCount moduleBitCount;
    if (!GetModuleBitCount(image, minColumn, maxColumn, leftToRight, startColumn, imageRow, moduleBitCount))
        return nullptr;
    int endColumn;
    int codewordBitCount = 0;
    for (int c : moduleBitCount) codewordBitCount += c;
    if (leftToRight) {
        endColumn = startColumn + codewordBitCount;
    } else {
        // Runs were collected from right to left, whereas the pattern lookup needs them from left
        // to right. With a start at 150 and 34 pixels, endX is 150 and startX is 116, the pixel
        // where the next codeword to the left begins. Going right from 116, the same width gives
        // endX 150, where the next one to the right begins.
        std::reverse(moduleBitCount.begin(), moduleBitCount.end());
        endColumn = startColumn;
        startColumn = endColumn - codewordBitCount;
    }
    // Plausible codeword widths only.
    if (codewordBitCount < minCodewordWidth - CODEWORD_SKEW_SIZE ||
        codewordBitCount > maxCodewordWidth + CODEWORD_SKEW_SIZE)
        return nullptr;
    int decodedValue = CodewordDecoder::GetDecodedValue(moduleBitCount);
    int codeword = CodewordDecoder::GetCodeword(decodedValue);
    if (codeword == -1) return nullptr;
    return Codeword(startColumn, endColumn, CodewordBucketNumber(decodedValue), codeword);
}

// Follows one row indicator from its corner point, first down and then up to the limits of the
// box. The start column moves with the outer edge of the last codeword read, so a tilted symbol is
// tracked; rows that fail leave it unchanged. The search spans the full image width, not just the
// box.
DetectionResultColumn RowIndicatorColumn(const BitMatrix& image, const BoundingBox& boundingBox,
                                         const ResultPoint& startPoint, bool leftToRight, int minCodewordWidth,
                                         int maxCodewordWidth)
{
    DetectionResultColumn column(boundingBox, leftToRight ? DetectionResultColumn::RowIndicator::Left
                                                          : DetectionResultColumn::RowIndicator::Right);
    for (int i = 0; i < 2; ++i) {
        int increment = i == 0 ? 1 : -1;
        // The upward pass starts again from the corner, as the downward pass may have drifted far
        // from it.
        int startColumn = static_cast<int>(startPoint.x);
        for (int imageRow = static_cast<int>(startPoint.y);
             imageRow <= boundingBox.maxY() && imageRow >= boundingBox.minY(); imageRow += increment) {
            auto codeword = DetectCodeword(image, 0, image.width(), leftToRight, startColumn, imageRow,
                                           minCodewordWidth, maxCodewordWidth);
            if (codeword != nullptr) {
                column.setCodeword(imageRow, codeword);
                startColumn = leftToRight ? codeword.value().startX() : codeword.value().endX();
            }
        }
    }
    return column;
}

// Takes the metadata of whichever side has it, and the left one when both do. The two sides are
// rejected only if column count, level and row count all differ; a single agreement is enough to
// keep the left values.
bool GetBarcodeMetadata(Nullable<DetectionResultColumn>& left, Nullable<DetectionResultColumn>& right,
                        BarcodeMetadata& result)
{
    BarcodeMetadata leftMetadata, rightMetadata;
    bool hasLeft = left != nullptr && left.value().getBarcodeMetadata(leftMetadata);
    bool hasRight = right != nullptr && right.value().getBarcodeMetadata(rightMetadata);
    if (!hasLeft && !hasRight) return false;
    if (!hasLeft || !hasRight) {
        result = hasLeft ? leftMetadata : rightMetadata;
        return true;
    }
    if (leftMetadata.columnCount() != rightMetadata.columnCount() &&
        leftMetadata.errorCorrectionLevel() != rightMetadata.errorCorrectionLevel() &&
        leftMetadata.rowCount() != rightMetadata.rowCount())
        return false;
    result = leftMetadata;
    return true;
}

// The row indicator column's box stretched by the rows it is missing at its ends (judged by the row heights).
bool AdjustBoundingBox(Nullable<DetectionResultColumn>& rowIndicatorColumn, Nullable<BoundingBox>& result)
{
    // A null result together with true means that this side offers no box, which is not a failure.
    // False is returned only when the box cannot be extended.
    result = nullptr;
    if (rowIndicatorColumn == nullptr) return true;
    auto& column = rowIndicatorColumn.value();
    std::vector<int> rowHeights;
    if (!column.getRowHeights(rowHeights)) return true;
    int maxRowHeight = rowHeights.empty() ? -1 : *std::max_element(rowHeights.begin(), rowHeights.end());
    // Sums how far the leading rows fall short of the tallest one, up to and including the first
    // row that was seen. Heights 0, 4, 10, 10, 7 give 10 + 6 = 16 missing image rows at the start
    // and 3 at the end.
    int missingStartRows = 0;
    for (int rowHeight : rowHeights) {
        missingStartRows += maxRowHeight - rowHeight;
        if (rowHeight > 0) break;
    }
    const auto& codewords = column.allCodewords();
    const int size = static_cast<int>(codewords.size());
    // Empty image rows already inside the box cover part of the shortfall. With 16 missing and 5
    // empty entries at the top, the box grows by 11.
    for (int row = 0; missingStartRows > 0 && row < size && codewords[row] == nullptr; ++row) --missingStartRows;
    int missingEndRows = 0;
    for (int row = static_cast<int>(rowHeights.size()) - 1; row >= 0; --row) {
        missingEndRows += maxRowHeight - rowHeights[row];
        if (rowHeights[row] > 0) break;
    }
    for (int row = size - 1; missingEndRows > 0 && row >= 0 && codewords[row] == nullptr; --row) --missingEndRows;
    BoundingBox box;
    if (!BoundingBox::AddMissingRows(column.boundingBox(), missingStartRows, missingEndRows,
                                     column.isLeftRowIndicator(), box))
        return false;
    result = box;
    return true;
}

// Combines both indicators into metadata and a box and initialises the result with them. One side
// may be null, but not both. The merged box may itself be null, so the caller tests it before use.
bool Merge(Nullable<DetectionResultColumn>& left, Nullable<DetectionResultColumn>& right, DetectionResult& result)
{
    if (left == nullptr && right == nullptr) return false;
    BarcodeMetadata metadata;
    if (!GetBarcodeMetadata(left, right, metadata)) return false;
    Nullable<BoundingBox> leftBox, rightBox, box;
    if (!AdjustBoundingBox(left, leftBox) || !AdjustBoundingBox(right, rightBox)) return false;
    if (!BoundingBox::Merge(leftBox, rightBox, box)) return false;
    result.init(metadata, box);
    return true;
}

bool IsValidBarcodeColumn(const DetectionResult& detectionResult, int barcodeColumn)
{
    // Index 0 is the left row indicator, columnCount + 1 the right one, and the data columns lie
    // between: with 3 data columns, 0 to 4 are valid.
    return barcodeColumn >= 0 && barcodeColumn <= detectionResult.barcodeColumnCount() + 1;
}

// Predicts where a codeword begins in this row, from the closest evidence to the weakest: the
// neighbour already scanned in the same row, a nearby row of this column, a nearby row of the
// neighbour, any codeword in earlier columns, and finally the edge of the box. The result is an
// estimate that may lie outside the box, which the caller must check.
int GetStartColumn(const DetectionResult& detectionResult, int barcodeColumn, int imageRow, bool leftToRight)
{
    int offset = leftToRight ? 1 : -1;
    auto edgeAfter = [leftToRight](const Codeword& cw) { return leftToRight ? cw.endX() : cw.startX(); };
    auto edgeBefore = [leftToRight](const Codeword& cw) { return leftToRight ? cw.startX() : cw.endX(); };
    const bool hasNeighbour = IsValidBarcodeColumn(detectionResult, barcodeColumn - offset) &&
                              detectionResult.column(barcodeColumn - offset) != nullptr;
    if (hasNeighbour) {
        auto cw = detectionResult.column(barcodeColumn - offset).value().codeword(imageRow);
        if (cw != nullptr) return edgeAfter(cw.value());
    }
    if (detectionResult.column(barcodeColumn) != nullptr) {
        auto cw = detectionResult.column(barcodeColumn).value().codewordNearby(imageRow);
        if (cw != nullptr) return edgeBefore(cw.value());
    }
    if (hasNeighbour) {
        auto cw = detectionResult.column(barcodeColumn - offset).value().codewordNearby(imageRow);
        if (cw != nullptr) return edgeAfter(cw.value());
    }
    // Projects from the first codeword found in an earlier column, assuming equal widths. Going
    // right towards column 4 with columns 2 and 3 empty and a codeword at 100 to 134 in column 1,
    // the start is 134 + 2 * 34 = 202.
    int skippedColumns = 0;
    while (IsValidBarcodeColumn(detectionResult, barcodeColumn - offset)) {
        barcodeColumn -= offset;
        const auto& column = detectionResult.column(barcodeColumn);
        if (column != nullptr)
            for (const auto& cw : column.value().allCodewords())
                if (cw != nullptr)
                    return edgeAfter(cw.value()) + offset * skippedColumns * (cw.value().endX() - cw.value().startX());
        ++skippedColumns;
    }
    // Requires the bounding box to be set, which Decode does before it scans any column.
    const auto& box = detectionResult.getBoundingBox().value();
    return leftToRight ? box.minX() : box.maxX();
}

// Tries the candidate values of ambiguous cells until error correction accepts a combination. Each
// ambiguous cell must have at least one candidate, since the first is used at once.
DecoderResult DecodeFromAmbiguousValues(int ecLevel, std::vector<int>& codewords, const std::vector<int>& erasures,
                                        const std::vector<int>& ambiguousIndexes,
                                        const std::vector<std::vector<int>>& ambiguousIndexValues)
{
    const int ecCount = NumberOfECCodewords(ecLevel);
    std::vector<int> ambiguousIndexCount(ambiguousIndexes.size(), 0);
    std::vector<int> attempt;
    for (int tries = 0; tries < MAX_AMBIGUITY_TRIES; ++tries) {
        for (size_t i = 0; i < ambiguousIndexCount.size(); ++i)
            codewords[ambiguousIndexes[i]] = ambiguousIndexValues[i][ambiguousIndexCount[i]];
        // Decoding works on a copy, so changes made to it during one try do not reach the next
        // combination.
        attempt = codewords;
        auto result = DecodeCodewordsWithErasures(attempt, ecCount, erasures);
        // Only a checksum error justifies another combination; success or a different error ends
        // the search.
        if (result.error().type() != Error::Checksum) return result;
        if (ambiguousIndexCount.empty()) return ChecksumError();
        // Next combination, the first cell fastest.
        for (size_t i = 0; i < ambiguousIndexCount.size(); ++i) {
            if (ambiguousIndexCount[i] < static_cast<int>(ambiguousIndexValues[i].size()) - 1) {
                ++ambiguousIndexCount[i];
                break;
            }
            // A cell that has used its last value returns to the first and carries into the next
            // cell. Two cells with 2 and 3 values are tried as 00, 10, 01, 11, 02, 12; the carry
            // out of the last cell ends the search.
            ambiguousIndexCount[i] = 0;
            if (i == ambiguousIndexCount.size() - 1) return ChecksumError();
        }
    }
    return ChecksumError();
}

// Collects the readings by row number and column, so several image rows crossing the same cell
// contribute to its value. Indicator columns are stored too, but are left out of the codeword
// list.
DecoderResult CreateDecoderResult(DetectionResult& detectionResult)
{
    const int rowCount = detectionResult.barcodeRowCount();
    const int columnCount = detectionResult.barcodeColumnCount();
    std::vector<std::vector<BarcodeValue>> barcodeMatrix(rowCount, std::vector<BarcodeValue>(columnCount + 2));
    int column = 0;
    for (const auto& resultColumn : detectionResult.allColumns()) {
        if (resultColumn != nullptr)
            for (const auto& cw : resultColumn.value().allCodewords()) {
                if (cw == nullptr) continue;
                int rowNumber = cw.value().rowNumber();
                // Row numbers outside the symbol are dropped, as they would index beyond the
                // matrix.
                if (rowNumber >= 0 && rowNumber < rowCount)
                    barcodeMatrix[rowNumber][column].setValue(cw.value().value());
            }
        // Advances for null columns too, so that matrix columns keep matching the symbol's
        // columns.
        ++column;
    }

    // The symbol length descriptor follows from the geometry when it was not read.
    const int ecLevel = detectionResult.barcodeECLevel();
    auto& lengthCell = barcodeMatrix[0][1];
    auto numberOfCodewords = lengthCell.value();
    // The descriptor counts the codewords other than those for error correction: 3 columns, 10
    // rows and level 1 give 30 - 4 = 26.
    int calculated = columnCount * rowCount - NumberOfECCodewords(ecLevel);
    bool calculatedValid = calculated >= 1 && calculated <= CodewordDecoder::MAX_CODEWORDS_IN_BARCODE;
    if (numberOfCodewords.empty()) {
        if (!calculatedValid) return {};
        lengthCell.setValue(calculated);
    } else if (calculatedValid && numberOfCodewords[0] != calculated) {
        // The computed length is entered as one more reading beside the differing one. If the cell
        // then yields several values, it is handled as an ambiguous cell below.
        lengthCell.setValue(calculated);
    }

    std::vector<int> erasures;
    std::vector<int> codewords(rowCount * columnCount, 0);
    std::vector<std::vector<int>> ambiguousIndexValues;
    std::vector<int> ambiguousIndexes;
    for (int row = 0; row < rowCount; ++row)
        for (int col = 0; col < columnCount; ++col) {
            auto values = barcodeMatrix[row][col + 1].value();
            // Counts data columns only, hence the + 1 when reading the matrix: with 3 columns, row
            // 2 and col 1 give index 7.
            int codewordIndex = row * columnCount + col;
            if (values.empty()) {
                // The codeword keeps its initial 0 here; its index tells error correction that the
                // value is unknown.
                erasures.push_back(codewordIndex);
            } else if (values.size() == 1) {
                codewords[codewordIndex] = values[0];
            } else {
                ambiguousIndexes.push_back(codewordIndex);
                ambiguousIndexValues.push_back(std::move(values));
            }
        }
    return DecodeFromAmbiguousValues(ecLevel, codewords, erasures, ambiguousIndexes, ambiguousIndexValues);
}

} // namespace

// Either top corner may be null, but at least one is needed to read an indicator. The width limits
// are in pixels and are passed by value, so widening them during the scan does not affect the
// caller.
DecoderResult ScanningDecoder::Decode(const BitMatrix& image, const Nullable<ResultPoint>& imageTopLeft,
                                      const Nullable<ResultPoint>& imageBottomLeft,
                                      const Nullable<ResultPoint>& imageTopRight,
                                      const Nullable<ResultPoint>& imageBottomRight, int minCodewordWidth,
                                      int maxCodewordWidth)
{
    BoundingBox boundingBox;
    if (!BoundingBox::Create(image.width(), image.height(), imageTopLeft, imageBottomLeft, imageTopRight,
                             imageBottomRight, boundingBox) ||
        boundingBox.maxY() < boundingBox.minY())
        return {};

    Nullable<DetectionResultColumn> leftRowIndicatorColumn, rightRowIndicatorColumn;
    DetectionResult detectionResult;
    // If the merged box reaches above or below the current one, the indicators are read once more
    // within the taller box. Otherwise, and after the second round regardless, the box that was
    // actually scanned replaces the merged one, so columns and result share the same rows.
    for (int i = 0; i < 2; ++i) {
        if (imageTopLeft != nullptr)
            leftRowIndicatorColumn =
                RowIndicatorColumn(image, boundingBox, imageTopLeft, true, minCodewordWidth, maxCodewordWidth);
        if (imageTopRight != nullptr)
            rightRowIndicatorColumn =
                RowIndicatorColumn(image, boundingBox, imageTopRight, false, minCodewordWidth, maxCodewordWidth);
        if (!Merge(leftRowIndicatorColumn, rightRowIndicatorColumn, detectionResult)) return {};
        const auto& resultBox = detectionResult.getBoundingBox();
        if (i == 0 && resultBox != nullptr &&
            (resultBox.value().minY() < boundingBox.minY() || resultBox.value().maxY() > boundingBox.maxY()) &&
            resultBox.value().minY() <= resultBox.value().maxY()) {
            boundingBox = resultBox.value();
        } else {
            detectionResult.setBoundingBox(boundingBox);
            break;
        }
    }

    const int columnCount = detectionResult.barcodeColumnCount();
    // Set after the loop because Merge initialises the result and the right indicator's index
    // depends on its column count.
    detectionResult.setColumn(0, leftRowIndicatorColumn);
    detectionResult.setColumn(columnCount + 1, rightRowIndicatorColumn);

    // Scanning moves away from a known indicator, so that the neighbour used for prediction has
    // been visited. With 3 data columns the order is 1, 2, 3, 4 going right or 3, 2, 1, 0 going
    // left. The last index is the far indicator, skipped if already read.
    bool leftToRight = leftRowIndicatorColumn != nullptr;
    for (int barcodeColumnCount = 1; barcodeColumnCount <= columnCount + 1; ++barcodeColumnCount) {
        int barcodeColumn = leftToRight ? barcodeColumnCount : columnCount + 1 - barcodeColumnCount;
        if (detectionResult.column(barcodeColumn) != nullptr) continue;
        auto rowIndicator = barcodeColumn == 0                 ? DetectionResultColumn::RowIndicator::Left
                            : barcodeColumn == columnCount + 1 ? DetectionResultColumn::RowIndicator::Right
                                                               : DetectionResultColumn::RowIndicator::None;
        // Stored while still empty, so that GetStartColumn can use the codewords found in earlier
        // rows of this same column.
        detectionResult.setColumn(barcodeColumn, DetectionResultColumn(boundingBox, rowIndicator));
        int previousStartColumn = -1;
        for (int imageRow = boundingBox.minY(); imageRow <= boundingBox.maxY(); ++imageRow) {
            int startColumn = GetStartColumn(detectionResult, barcodeColumn, imageRow, leftToRight);
            if (startColumn < 0 || startColumn > boundingBox.maxX()) {
                // A prediction outside the box is replaced by the start that last led to a
                // codeword in this column; until there is one, the row is skipped.
                if (previousStartColumn == -1) continue;
                startColumn = previousStartColumn;
            }
            auto codeword = DetectCodeword(image, boundingBox.minX(), boundingBox.maxX(), leftToRight, startColumn,
                                           imageRow, minCodewordWidth, maxCodewordWidth);
            if (codeword != nullptr) {
                detectionResult.column(barcodeColumn).value().setCodeword(imageRow, codeword);
                previousStartColumn = startColumn;
                // The accepted range widens with what is read, letting widths change gradually
                // across a distorted symbol. A codeword 33 wide lowers a minimum of 34 to 33, and
                // later ones may then be 31 wide.
                minCodewordWidth = std::min(minCodewordWidth, codeword.value().width());
                maxCodewordWidth = std::max(maxCodewordWidth, codeword.value().width());
            }
        }
    }

    auto result = CreateDecoderResult(detectionResult);
    // The cast gives null when there is no extra data or it has another type, and the estimate is
    // then left out. It is the mean codeword width times the data columns and two indicators: (34
    // + 36) * (5 + 2) / 2 = 245. Dividing last keeps the half pixel of an odd sum until the end.
    if (auto extra = std::dynamic_pointer_cast<DecoderResultExtra>(result.extra()))
        extra->symbolWidthEstimate = (minCodewordWidth + maxCodewordWidth) * (columnCount + 2) / 2;
    return result;
}

} // namespace Ormix::Pdf417
