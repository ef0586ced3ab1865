/*
 * Copyright 2026 Ormix developers
 */
#include "PDFDetector.h"

#include "BinaryBitmap.h"
#include "BitMatrix.h"
#include "Pattern.h"

#include <algorithm>
#include <cstdlib>
#include <limits>
#include <vector>

namespace Ormix::Pdf417 {

namespace {

constexpr int ROW_STEP = 8;
// Used both for stepping back to a bar's left edge and for widening the box of a found symbol by
// the same amount.
constexpr int MAX_PIXEL_DRIFT = 3;
constexpr int MAX_PATTERN_DRIFT = 5;
// The counter is compared before it is raised, so the 27th miss in a row ends the symbol.
constexpr int SKIPPED_ROW_COUNT_MAX = 25;
// Compared with the difference of the last and first row, so a pattern must span at least 11 rows.
constexpr int BARCODE_MIN_HEIGHT = 10;
// Limit for the summed deviation as a fraction of the pattern's total width.
constexpr float MAX_AVG_VARIANCE = 0.42f;
// Limit for a single bar or space, in modules.
constexpr float MAX_INDIVIDUAL_VARIANCE = 0.8f;

// Widths in modules, black first: 17 modules that end in a space. The stop pattern has 18 and ends
// in a bar.
constexpr std::array<int, 8> START_PATTERN = {8, 1, 1, 1, 1, 1, 1, 3};
constexpr std::array<int, 9> STOP_PATTERN = {7, 1, 1, 3, 1, 1, 1, 2, 1};

// FindRowsWithPattern returns top start, top end, bottom start, bottom end. For the start pattern
// the start column is the outer edge (0, 1); for the stop pattern it is the inner one (6, 7),
// hence the different orders.
constexpr std::array<int, 4> INDEXES_START_PATTERN = {0, 4, 1, 5};
constexpr std::array<int, 4> INDEXES_STOP_PATTERN = {6, 2, 7, 3};

// Scales the pattern to the measured width and sums the deviations; lower is better, and the
// largest float means no match.
template <size_t N>
float PatternMatchVariance(const std::array<int, N>& counters, const std::array<int, N>& pattern)
{
    int total = 0, patternLength = 0;
    for (size_t i = 0; i < N; ++i) {
        total += counters[i];
        patternLength += pattern[i];
    }
    // Less than one pixel per module cannot be judged. This also keeps a total of zero away from
    // the division at the end.
    if (total < patternLength) return std::numeric_limits<float>::max();
    // For the start pattern, 34 pixels over 17 modules give 2 pixels per module, so a single
    // element may then be off by 1.6 pixels.
    float unitBarWidth = static_cast<float>(total) / static_cast<float>(patternLength);
    float maxIndividualVariance = MAX_INDIVIDUAL_VARIANCE * unitBarWidth;
    float totalVariance = 0;
    for (size_t i = 0; i < N; ++i) {
        float variance = std::abs(static_cast<float>(counters[i]) - static_cast<float>(pattern[i]) * unitBarWidth);
        if (variance > maxIndividualVariance) return std::numeric_limits<float>::max();
        totalVariance += variance;
    }
    return totalVariance / static_cast<float>(total);
}

// The guard pattern on row `row` from `column`: its start and end (exclusive) columns.
template <size_t N>
bool FindGuardPattern(const BitMatrix& matrix, int column, int row, int width, const std::array<int, N>& pattern,
                      std::array<int, N>& counters, int& start, int& end)
{
    counters.fill(0);
    if (column < 0 || column >= width || row < 0 || row >= matrix.height()) return false;
    const uint8_t* line = matrix.row(row);
    int patternStart = column;
    // The start column may fall inside the first bar, for instance when the edge slants between
    // rows. Stepping back over at most 3 black pixels recovers the cut part of the bar.
    for (int drift = 0; line[patternStart] && patternStart > 0 && drift < MAX_PIXEL_DRIFT; ++drift) --patternStart;
    bool isWhite = false;
    size_t counterPosition = 0;
    int x = patternStart;
    for (; x < width; ++x) {
        bool black = line[x] != 0;
        // True while the pixel has the colour of the current run; otherwise the run has just ended
        // and x is the first pixel of the next.
        if (black != isWhite) {
            ++counters[counterPosition];
        } else {
            if (counterPosition == N - 1) {
                if (PatternMatchVariance(counters, pattern) < MAX_AVG_VARIANCE) {
                    start = patternStart;
                    end = x;
                    return true;
                }
                // No match, so the window slides by one bar and one space, which keeps it starting
                // on black. With 8 counters, widths 2 to 7 move to places 0 to 5 and the new run
                // is counted in place 6.
                patternStart += counters[0] + counters[1];
                std::copy(counters.begin() + 2, counters.end(), counters.begin());
                counters[N - 2] = 0;
                counters[N - 1] = 0;
                --counterPosition;
            } else {
                ++counterPosition;
            }
            counters[counterPosition] = 1;
            isWhite = !isWhite;
        }
    }
    // A pattern reaching the right image edge has no colour change after it to trigger the test in
    // the loop, so it is tested here.
    if (counterPosition == N - 1 && PatternMatchVariance(counters, pattern) < MAX_AVG_VARIANCE) {
        start = patternStart;
        end = x - 1;
        return true;
    }
    return false;
}

// The area of a symbol found before, where the search for further start patterns does not look.
struct Box
{
    int left, top, right, bottom;
    // All four edges belong to the box.
    bool contains(int x, int y) const noexcept { return x >= left && x <= right && y >= top && y <= bottom; }
};

// Missing corners are skipped, so a symbol without a stop pattern yields a box around its start
// pattern alone.
Box BoxOf(const Detector::Vertices& v)
{
    Box b{std::numeric_limits<int>::max(), std::numeric_limits<int>::max(), 0, 0};
    for (const auto& p : v)
        if (p.hasValue()) {
            b.left = std::min(b.left, static_cast<int>(p.value().x));
            b.right = std::max(b.right, static_cast<int>(p.value().x));
            b.top = std::min(b.top, static_cast<int>(p.value().y));
            b.bottom = std::max(b.bottom, static_cast<int>(p.value().y));
        }
    // FindGuardPattern can report a start up to this many pixels further left on another row; a
    // box from 40 is widened to 37 so that such a hit still falls inside.
    b.left -= MAX_PIXEL_DRIFT;
    return b;
}

// The guard pattern on a row from `column`, passing over the areas of symbols found before.
template <size_t N>
bool FindGuardPatternOutside(const BitMatrix& matrix, int column, int row, int width, const std::array<int, N>& pattern,
                             std::array<int, N>& counters, int& start, int& end, const std::vector<Box>& exclude)
{
    // Every retry starts right of a box that lies further right than the last: at most one per box.
    for (size_t tries = 0; tries <= exclude.size() && column < width; ++tries) {
        if (!FindGuardPattern(matrix, column, row, width, pattern, counters, start, end)) return false;
        // The hit is judged by its start column alone, not by its whole width.
        auto box = std::find_if(exclude.begin(), exclude.end(), [&](const Box& b) { return b.contains(start, row); });
        if (box == exclude.end()) return true;
        // Taking at least column + 1 guarantees progress.
        column = std::max(column + 1, box->right + 1);
    }
    return false;
}

// Samples rows in steps of ROW_STEP until the pattern shows, climbs to its first row, then follows
// it down to its last. Returns top start, top end, bottom start and bottom end, or four empty
// points when no candidate is tall enough.
template <size_t N>
std::array<Nullable<ResultPoint>, 4> FindRowsWithPattern(const BitMatrix& matrix, int height, int width, int startRow,
                                                         int startColumn, const std::array<int, N>& pattern,
                                                         const std::vector<Box>& exclude = {}, int minTopRow = -1,
                                                         int lastStartRow = std::numeric_limits<int>::max())
{
    std::array<int, N> counters{};
    // A hit that does not extend over enough rows (noise, a fragment) does not end the search: the next
    // candidate is looked for below it. Each candidate costs at most its rows plus the skipped ones.
    for (int row = startRow; row < height && row <= lastStartRow; row += ROW_STEP) {
        int start = 0, end = 0;
        if (!FindGuardPatternOutside(matrix, startColumn, row, width, pattern, counters, start, end, exclude)) continue;
        // Climb to the first row with the pattern, but not into rows scanned before.
        int topRow = row;
        int s = 0, e = 0;
        // The limit row itself is not entered: with startRow 0 and no minTopRow, a hit on row 8
        // can climb to row 1 at most.
        while (topRow - 1 > (minTopRow >= 0 ? minTopRow : startRow) &&
               FindGuardPattern(matrix, startColumn, topRow - 1, width, pattern, counters, s, e) &&
               std::abs(s - start) < MAX_PATTERN_DRIFT) {
            start = s;
            end = e;
            --topRow;
        }
        int prevStart = start, prevEnd = end;
        int lastGoodRow = topRow;
        int skipped = 0;
        for (int r = topRow + 1; r < height; ++r) {
            // Each row is compared with the last matching row, not with the first, so a tilted
            // pattern can wander far over its height while moving less than 5 pixels per match.
            if (FindGuardPattern(matrix, prevStart, r, width, pattern, counters, s, e) &&
                std::abs(prevStart - s) < MAX_PATTERN_DRIFT && std::abs(prevEnd - e) < MAX_PATTERN_DRIFT) {
                prevStart = s;
                prevEnd = e;
                // Rows skipped after this one do not count towards the height, and the bottom
                // points are taken from here.
                lastGoodRow = r;
                skipped = 0;
            } else if (skipped > SKIPPED_ROW_COUNT_MAX) {
                break;
            } else {
                ++skipped;
            }
        }
        if (lastGoodRow - topRow < BARCODE_MIN_HEIGHT) {
            // Moves the search past the rows this candidate covered; the loop then adds ROW_STEP.
            // The maximum keeps row from going back when the candidate ended above it.
            row = std::max(row, lastGoodRow);
            continue;
        }
        return {ResultPoint(start, topRow), ResultPoint(end, topRow), ResultPoint(prevStart, lastGoodRow),
                ResultPoint(prevEnd, lastGoodRow)};
    }
    return {};
}

// Looks for the start pattern first and, if there is one, for the stop pattern to its right. The
// stop corners can thus stay empty while the start corners are set, but not the reverse.
Detector::Vertices FindVertices(const BitMatrix& matrix, int startRow, int startColumn, const std::vector<Box>& exclude)
{
    int height = matrix.height();
    int width = matrix.width();
    Detector::Vertices result;
    auto copy = [&result](const std::array<Nullable<ResultPoint>, 4>& tmp, const std::array<int, 4>& indexes) {
        for (int i = 0; i < 4; ++i) result[indexes[i]] = tmp[i];
    };
    copy(FindRowsWithPattern(matrix, height, width, startRow, startColumn, START_PATTERN, exclude),
         INDEXES_START_PATTERN);
    if (result[4].hasValue()) {
        // The start pattern's inner top edge: the stop pattern is sought from this column on.
        int column = static_cast<int>(result[4].value().x);
        int row = static_cast<int>(result[4].value().y);
        // The stop pattern of a tilted symbol may begin above the start pattern's first row.
        // It must begin beside the start pattern, not somewhere below it.
        int lastStartRow = static_cast<int>(result[5].value().y);
        // No boxes are excluded here. Allowing the climb to go above row catches a stop pattern
        // that sits higher than the start pattern.
        copy(FindRowsWithPattern(matrix, height, width, row, column, STOP_PATTERN, {}, std::max(0, startRow - 1),
                                 lastStartRow),
             INDEXES_STOP_PATTERN);
    }
    return result;
}

// Collects symbols band by band: rightwards from one symbol to the next, then back to column 0 a
// little lower. The search ends when a fresh band yields nothing.
std::list<Detector::Vertices> DetectSymbols(bool multiple, const BitMatrix& bitMatrix)
{
    std::list<Detector::Vertices> barcodeCoordinates;
    std::vector<Box> found;
    int row = 0;
    int column = 0;
    int bandTop = 0;
    bool foundBarcodeInRow = false;
    while (row < bitMatrix.height()) {
        auto vertices = FindVertices(bitMatrix, row, column, found);
        if (!vertices[0].hasValue() && !vertices[3].hasValue()) {
            // Nothing found even from column 0, so there is no symbol left below.
            if (!foundBarcodeInRow) break;
            // Continue from column 0 just below the top of the first symbol of this band: symbols side by side
            // need not be level, and the areas of the symbols found are passed over. Each band starts lower.
            foundBarcodeInRow = false;
            column = 0;
            // With a first symbol at row 100 the next band starts at row 108. Tops found there are
            // not above that row, so bandTop rises with each band and the loop ends.
            row = bandTop + ROW_STEP;
            continue;
        }
        if (!foundBarcodeInRow) bandTop = static_cast<int>(vertices[0].value().y);
        foundBarcodeInRow = true;
        barcodeCoordinates.push_back(vertices);
        // Recorded at once, since the next call must already pass over this symbol.
        found.push_back(BoxOf(vertices));
        if (!multiple) break;
        // Continue to the right of this symbol.
        const auto& next = vertices[2].hasValue() ? vertices[2] : vertices[4];
        // The stop pattern's outer top corner, or the start pattern's inner one when no stop
        // pattern was found.
        column = static_cast<int>(next.value().x);
        row = static_cast<int>(next.value().y);
    }
    return barcodeCoordinates;
}

// Tries the matrix as given, then upside down, and with scanRotated the same on a quarter-turned
// copy. The first orientation with symbols wins, so symbols in other directions are left to
// DetectAll.
Detector::Result DetectIn(const BitMatrix& bits, std::shared_ptr<const BitMatrix> shared, bool multiple,
                          bool scanRotated)
{
    for (bool rotate90 : {false, true}) {
        if (rotate90 && !scanRotated) break;
        // One sampling pass covers both reading directions of this axis, so a miss saves the
        // copies and both full searches.
        if (!HasStartPattern(bits, rotate90)) continue;
        int rotation = rotate90 ? 90 : 0;
        std::shared_ptr<const BitMatrix> current = shared;
        if (rotate90) {
            // Turning works in place, so it is done on a copy and the caller's matrix stays
            // unchanged.
            auto copy = std::make_shared<BitMatrix>(bits.copy());
            copy->rotate90();
            current = copy;
        }
        auto points = DetectSymbols(multiple, *current);
        if (points.empty()) {
            auto copy = std::make_shared<BitMatrix>(current->copy());
            copy->rotate180();
            current = copy;
            rotation += 180;
            points = DetectSymbols(multiple, *current);
        }
        // The points are coordinates in current, so the matrix travels with them; the shared
        // pointer keeps a turned copy alive.
        if (!points.empty()) return {current, std::move(points), rotation};
    }
    return {};
}

} // namespace

std::vector<Detector::Result> Detector::DetectAll(const BinaryBitmap& image, bool scanRotated)
{
    std::vector<Result> results;
    const BitMatrix* bits = image.getBitMatrix();
    if (!bits) return results;
    // The empty deleter means this pointer does not free the matrix. Results for rotation 0 refer
    // to it directly and are valid only as long as it lives.
    std::shared_ptr<const BitMatrix> original(bits, [](const BitMatrix*) {});
    for (bool rotate90 : {false, true}) {
        if (rotate90 && !scanRotated) break;
        if (!HasStartPattern(*bits, rotate90)) continue;
        std::shared_ptr<const BitMatrix> current = original;
        if (rotate90) {
            auto copy = std::make_shared<BitMatrix>(bits->copy());
            copy->rotate90();
            current = copy;
        }
        // Unlike DetectIn, the half turn is searched even when the upright pass found symbols.
        for (int half : {0, 180}) {
            if (half) {
                auto copy = std::make_shared<BitMatrix>(current->copy());
                copy->rotate180();
                current = copy;
            }
            auto points = DetectSymbols(true, *current);
            // Both turns add up: a quarter and a half turn are reported as 270.
            if (!points.empty()) results.push_back({current, std::move(points), (rotate90 ? 90 : 0) + half});
        }
    }
    return results;
}

bool HasStartPattern(const BitMatrix& bits, bool rotate90)
{
    constexpr FixedPattern<8, 17> START = {8, 1, 1, 1, 1, 1, 1, 3};
    constexpr int MIN_SYMBOL_ELEMENTS = 3 * 8 + 1; // a compact symbol: start, row indicator, one column, stop
    PatternRow row;
    int end = rotate90 ? bits.width() : bits.height();
    for (int r = ROW_STEP; r < end; r += ROW_STEP) {
        GetPatternRow(bits, r, row, rotate90);
        if (FindLeftGuard(PatternView(row), MIN_SYMBOL_ELEMENTS, START, 2.0).isValid()) return true;
        // Reversing the widths makes a symbol that reads right to left show its start pattern in
        // the forward order, so the same test finds it.
        std::reverse(row.begin(), row.end());
        if (FindLeftGuard(PatternView(row), MIN_SYMBOL_ELEMENTS, START, 2.0).isValid()) return true;
    }
    return false;
}

Detector::Result Detector::Detect(const BitMatrix& bits, bool multiple, bool scanRotated)
{
    // Shared without ownership: the caller's matrix outlives the result's use.
    return DetectIn(bits, std::shared_ptr<const BitMatrix>(&bits, [](const BitMatrix*) {}), multiple, scanRotated);
}

Detector::Result Detector::Detect(const BinaryBitmap& image, bool multiple, bool scanRotated)
{
    const BitMatrix* bits = image.getBitMatrix();
    // An image without a bit matrix gives a result with null bits and no points.
    if (!bits) return {};
    return Detect(*bits, multiple, scanRotated);
}

} // namespace Ormix::Pdf417
