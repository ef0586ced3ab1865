/*
 * Copyright 2026 Ormix developers
 */
#include "ODReader.h"

#include "BinaryBitmap.h"
#include "HybridBinarizer.h"
#include "ODGreyRow.h"
#include "ODMultiUPCEANReader.h"
#include "ODRowReader.h"
#include "ReaderTable.h"
#include "ThresholdBinarizer.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <optional>
#include <utility>

namespace Ormix::OneD {

Reader::Reader(const ReaderOptions& opts) : Ormix::Reader(opts, true)
{
    for (const auto& row : ReaderTable())
        if (row.createRowReader && opts.hasFormat(row.formats)) _readers.push_back(row.createRowReader(opts));
}

Reader::~Reader() = default;

namespace {

// Light bars on a dark background: the runs of the row swap colour, so the row gains (or loses) an empty white
// run at either end.
void InvertPatternRow(PatternRow& bars)
{
    if (bars.empty()) return;
    if (bars.front() == 0)
        bars.erase(bars.begin());
    else
        bars.insert(bars.begin(), 0);
    if (bars.back() == 0)
        bars.pop_back();
    else
        bars.push_back(0);
}

// Rows scanned: with a quick search 15 lines, 1/32 of the height apart, from the middle outwards; with a thorough
// one every line of a 256th (one symbol wanted) or a 512th (several) of the height. A pure symbol needs only the
// middle row.
constexpr int QUICK_ROW_FRACTION = 32;
constexpr int QUICK_MAX_LINES = 15;
constexpr int THOROUGH_ROW_FRACTION_SINGLE = 256;
constexpr int THOROUGH_ROW_FRACTION_MULTI = 512;

// A grey row averages the luminance of this many lines on either side of it, and its runs count eighths of a
// pixel (larger units for rows too long for that).
constexpr int GREY_HALF_LINES = 2;
constexpr int GREY_SCALE = 8;
// The grey rows lie a 64th of the height apart (a new symbol's neighbouring rows are checked as on every scan): they
// run on every image where the other scans found nothing, matrix symbols and pages without any symbol included.
constexpr int GREY_ROW_FRACTION = 64;

// How one scan runs: upright or with the columns as rows (rotate), how many symbols, how thoroughly.
struct ScanOptions
{
    bool rotate = false;
    int maxSymbols = 0; // 0: no limit
    bool tryHarder = false;
    bool isPure = false;
    int minLineMatches = 2;
    bool returnErrors = false;
    // rows of the bitmap's (locally thresholded) matrix instead of its own rows, for the decoders that want them
    bool matrixRows = false;
    // rows whose edges are found in the grey levels of the bitmap's view (see GreyRowScanner)
    bool greyRows = false;
};

ScanOptions ScanOptionsOf(const ReaderOptions& opts, bool rotate, int maxSymbols)
{
    return {rotate, maxSymbols, opts.thoroughSearch(), opts.pureSymbol(), opts.minLineMatches(), opts.reportErrors()};
}

// The scan order of rows: middle, middle - step, middle + step, middle - 2 step, ... (index i of the sequence).
int RowNumber(int i, int middle, int rowStep)
{
    int rowStepsAboveOrBelow = (i + 1) / 2;
    bool isAbove = (i & 0x1) == 0;
    return middle + rowStep * (isAbove ? rowStepsAboveOrBelow : -rowStepsAboveOrBelow);
}

// A hit's position in the bitmap's coordinates: undoes the right-to-left pass and the rotation of the row.
void ToImageCoordinates(Result& result, int width, bool upsideDown, bool rotate)
{
    auto points = result.position();
    for (auto& p : points) {
        if (upsideDown) p = {width - p.x - 1, p.y};
        if (rotate) p = {p.y, width - p.x - 1};
    }
    result.setPosition(std::move(points));
}

// A hit's position along a row whose runs are in units of 1/scale pixel, in pixels.
void ToPixels(Result& result, int scale)
{
    auto points = result.position();
    for (auto& p : points) p.x /= scale;
    result.setPosition(std::move(points));
}

// Grows `known`, the position of a symbol seen on earlier lines, by the line of the new hit: the line replaces
// the edge (top or bottom) it lies nearer to.
void MergeLine(Result& known, const Result& line, bool rotate)
{
    auto points = known.position();
    const auto& np = line.position();
    auto [dTop, dBot] = LineEdgeDistances(points, np.topLeft());
    bool newIsCloserToOrigin = sumAbsComponent(np.topLeft()) < sumAbsComponent(points.topLeft());
    if (dTop < dBot || (dTop == dBot && rotate ^ newIsCloserToOrigin))
        points = Position(np[0], np[1], points[2], points[3]);
    else
        points = Position(points[0], points[1], np[2], np[3]);
    known.setPosition(points);
    IncrementLineCount(known);
}

// The results after the scan: those read on too few rows dropped, twins joined, overlaps resolved.
// ITF has no check digit, and the rows across a tilted ITF symbol that leave it through its top or bottom edge
// read shorter valid symbols, each on a narrow band of rows. A real symbol is at least a tenth as high as it is
// long, so its lines span more than a twenty-fifth of their length (those bands two or three hundredths).
bool SpansEnoughRows(const Result& r)
{
    if (r.format() != BarcodeFormat::ITF || r.lineCount() < 2) return true;
    // the distance of the last line's ends from the first line, across it (line ends differ along it)
    const auto& p = r.position();
    const PointF along = PointF(p.topRight() - p.topLeft());
    const double length = std::sqrt(dot(along, along));
    if (length == 0) return false;
    const double span = std::max(std::abs(cross(along, PointF(p.bottomLeft() - p.topLeft()))),
                                 std::abs(cross(along, PointF(p.bottomRight() - p.topLeft())))) /
                        length;
    return 25 * span >= length;
}

// Read on enough rows to be reported.
bool IsConfirmed(const Result& r, int minLineMatches) { return r.lineCount() >= minLineMatches && SpansEnoughRows(r); }

// Whether b is a with its EAN/UPC add-on: the same digits followed by a space and the add-on.
bool IsWithAddOn(const Result& a, const Result& b)
{
    const auto &x = a.bytes(), &y = b.bytes();
    return a.format() == b.format() && y.size() > x.size() + 1 && y[x.size()] == ' ' &&
           std::equal(x.begin(), x.end(), y.begin());
}

// Of two results whose positions overlap keep the one read on more lines (the earlier one on a
// tie): two symbols cannot lie on top of each other, and in a turned image the rows and the columns may both cross
// one symbol at a slant, the columns reading a wrong symbol on a line or two where the rows read the right one on
// many.
// Only pairs that both satisfy `among` (all pairs without it) are compared.
void DropWeakerOverlaps(Results& res, bool (*among)(const Result&) = nullptr)
{
    auto counts = [among](const Result& r) { return r.format() != BarcodeFormat::None && (!among || among(r)); };
    for (auto a = res.begin(); a != res.end(); ++a)
        for (auto b = std::next(a); b != res.end() && counts(*a); ++b)
            if (counts(*b) && HaveIntersectingBoundingBoxes(a->position(), b->position()))
                *(a->lineCount() < b->lineCount() ? a : b) = Result();
    std::erase_if(res, [](const Result& r) { return r.format() == BarcodeFormat::None; });
}

void Consolidate(Results& res, int minLineMatches, int rowStep)
{
    // An add-on is often shorter or taller than its main symbol: the lines that miss it read the main symbol
    // alone. Such a result next to (within a row step of) the same symbol with its add-on is that symbol.
    auto expanded = [rowStep](const Position& p) {
        auto bb = BoundingBox(p);
        return Position(bb[0] - PointI(rowStep, rowStep), bb[1] + PointI(rowStep, -rowStep),
                        bb[2] + PointI(rowStep, rowStep), bb[3] + PointI(-rowStep, rowStep));
    };
    for (auto& a : res)
        for (auto& b : res)
            if (a.format() != BarcodeFormat::None && IsWithAddOn(a, b) &&
                HaveIntersectingBoundingBoxes(expanded(a.position()), b.position())) {
                b.setLineCount(a.lineCount() + b.lineCount());
                a = Result();
            }
    std::erase_if(res, [](const Result& r) { return r.format() == BarcodeFormat::None; });

    // Symbols read on too few rows are noise.
    std::erase_if(res, [minLineMatches](const Result& r) { return !IsConfirmed(r, minLineMatches); });

    DropWeakerOverlaps(res);
}

// One scan of the bitmap's rows (or columns) with every row decoder.
class RowScan
{
    using StateSlots = std::vector<std::unique_ptr<RowReader::DecodingState>>;

    const std::vector<std::unique_ptr<RowReader>>& _readers;
    const ScanOptions _opts;
    const int _width;
    const int _minLineMatches;
    const int _rowStep;
    StateSlots _states;
    Results _res;
    std::vector<int> _checkRows; // neighbours of a row that found a new symbol, scanned next
    PatternRow _bars;
    // grey rows: the view scanned, the line's luminance, its edges, and the units per pixel of its runs
    ImageView _view;
    std::vector<float> _lum;
    GreyRowScanner _grey;
    int _scale = 1;

    // The run-length row of grey line rowNumber; false when it has no edge.
    bool getGreyRow(const BinaryBitmap& image, int rowNumber)
    {
        const int channel = _view.pixStride() == 1 ? 0 : greenIndex(_view.format());
        AverageLine(_view, rowNumber, GREY_HALF_LINES, channel, image.inverted(), _lum);
        if (!_grey.findEdges(_lum.data(), _width)) return false;
        _grey.toPatternRow(_width, _scale, _bars);
        return true;
    }

    // Whether a hit on the grey row in _bars has its quiet zones there.
    bool hasQuietZones(const Result& result) const
    {
        const auto& p = result.position();
        const int x0 = std::min({p[0].x, p[1].x, p[2].x, p[3].x}), x1 = std::max({p[0].x, p[1].x, p[2].x, p[3].x});
        return OneD::HasQuietZones(_bars, x0, x1);
    }

    // Decodes the row in _bars in both directions; false when enough symbols are found.
    bool decodeRow(const BinaryBitmap& image, int rowNumber, bool isMiddle, bool isCheckRow)
    {
        for (bool upsideDown : {false, true}) {
            // The same buffer is reversed in place for the right-to-left pass; the next row fetch refills it.
            if (upsideDown) std::reverse(_bars.begin(), _bars.end());

            for (std::size_t r = 0; r < _readers.size(); ++r) {
                // A pure symbol is read on the middle row; only decoders that collect rows look further.
                if (_opts.isPure && !isMiddle && !_states[r]) continue;
                if ((_opts.matrixRows && !_readers[r]->wantsExtraRows()) ||
                    (image.inverted() && !_readers[r]->readsInverted()))
                    continue;

                PatternView next(_bars);
                do {
                    Result result = _readers[r]->decodePattern(rowNumber, next, _states[r]);
                    if ((result.isValid() || (_opts.returnErrors && result.error())) &&
                        (!_opts.greyRows || hasQuietZones(result))) {
                        IncrementLineCount(result);
                        if (_scale > 1) ToPixels(result, _scale);
                        ToImageCoordinates(result, _width, upsideDown, _opts.rotate);
                        add(std::move(result), rowNumber, isCheckRow);
                        if (_opts.maxSymbols && countFound() == _opts.maxSymbols) return false;
                    }
                    // Continue on the next bar after the position where the decoder stopped.
                    next.advance(2 - (next.barIndex() % 2));
                    next.extendToRowEnd();
                } while (_opts.tryHarder && next.size());
            }
        }
        return true;
    }

public:
    RowScan(const std::vector<std::unique_ptr<RowReader>>& readers, const ScanOptions& opts, int width, int height)
        : _readers(readers), _opts(opts), _width(width),
          _minLineMatches(std::min(opts.isPure ? 1 : opts.minLineMatches, height)),
          _rowStep(std::max(1, height / (opts.tryHarder && !opts.isPure
                                             ? (opts.greyRows          ? GREY_ROW_FRACTION
                                                : opts.maxSymbols == 1 ? THOROUGH_ROW_FRACTION_SINGLE
                                                                       : THOROUGH_ROW_FRACTION_MULTI)
                                             : QUICK_ROW_FRACTION))),
          _states(readers.size())
    {
        _bars.reserve(128);
        if (opts.greyRows) {
            _scale = std::clamp(std::numeric_limits<PatternType>::max() / (width + 1), 1, GREY_SCALE);
            _lum.reserve(static_cast<std::size_t>(width));
        }
    }

    // The view of the grey rows (the bitmap's, turned for a rotated scan).
    void setView(const ImageView& view) { _view = view; }

    int rowStep() const { return _rowStep; }
    int minLineMatches() const { return _minLineMatches; }
    Results& results() { return _res; }

    // Scans one row in both directions; false when enough symbols are found.
    bool scanRow(const BinaryBitmap& image, int rowNumber, bool isMiddle, bool isCheckRow)
    {
        if (_opts.matrixRows) {
            // the matrix of an inverted bitmap is inverted itself
            const BitMatrix* matrix = image.getBitMatrix();
            if (!matrix) return true;
            GetPatternRow(*matrix, rowNumber, _bars, _opts.rotate);
        } else if (_opts.greyRows) {
            if (!getGreyRow(image, rowNumber)) return true;
        } else {
            if (!image.getPatternRow(rowNumber, _opts.rotate ? 90 : 0, _bars)) return true;
            if (image.inverted()) InvertPatternRow(_bars);
        }

        return decodeRow(image, rowNumber, isMiddle, isCheckRow);
    }

    // The next row to check before the scan goes on, if any.
    std::optional<int> nextCheckRow()
    {
        if (_checkRows.empty()) return std::nullopt;
        int row = _checkRows.back();
        _checkRows.pop_back();
        return row;
    }

private:
    long countFound() const
    {
        return std::count_if(_res.begin(), _res.end(),
                             [this](const Result& r) { return IsConfirmed(r, _minLineMatches); });
    }

    // Merges a hit with a symbol already seen on another row (or in the other direction), or adds it as a new one,
    // whose neighbouring rows are then checked first.
    void add(Result result, int rowNumber, bool isCheckRow)
    {
        auto other = std::find_if(_res.begin(), _res.end(), [&result](const Result& e) { return result == e; });
        if (other != _res.end()) {
            MergeLine(*other, result, _opts.rotate);
        } else if (result.format() != BarcodeFormat::None) {
            _res.push_back(std::move(result));
            if (!isCheckRow && _minLineMatches > 1 && _rowStep > 1) {
                _checkRows = {rowNumber - 1, rowNumber + 1};
                if (_rowStep > 2) _checkRows.insert(_checkRows.end(), {rowNumber - 2, rowNumber + 2});
            }
        }
    }
};

Results DoDecode(const std::vector<std::unique_ptr<RowReader>>& readers, const BinaryBitmap& image,
                 const ScanOptions& opts)
{
    if (readers.empty()) return {};
    if (opts.matrixRows && std::none_of(readers.begin(), readers.end(), [](auto& r) { return r->wantsExtraRows(); }))
        return {};
    if (image.inverted() && std::none_of(readers.begin(), readers.end(), [](auto& r) { return r->readsInverted(); }))
        return {};

    int width = image.width();
    int height = image.height();
    if (opts.rotate) std::swap(width, height);

    // Run lengths and their sums are 16-bit: a row wider than 65535 pixels (which the reading driver never hands
    // over) could wrap them, so it is not scanned at all.
    if (width > std::numeric_limits<PatternType>::max() || width < 1 || height < 1) return {};

    RowScan scan(readers, opts, width, height);
    if (opts.greyRows) scan.setView(image.view().rotated(opts.rotate ? 90 : 0));
    const int middle = height / 2;
    const int maxLines = opts.tryHarder ? height : QUICK_MAX_LINES;

    bool more = true;
    for (int i = 0; i < maxLines && more; i++) {
        int rowNumber = RowNumber(i, middle, scan.rowStep());
        if (rowNumber < 0 || rowNumber >= height) break;
        // A new symbol read on a single row is checked on its neighbouring rows first.
        while (more) {
            auto checkRow = scan.nextCheckRow();
            if (!checkRow) break;
            if (*checkRow >= 0 && *checkRow < height) more = scan.scanRow(image, *checkRow, false, true);
        }
        if (more) more = scan.scanRow(image, rowNumber, i == 0, false);
    }

    Results& res = scan.results();
    Consolidate(res, scan.minLineMatches(), scan.rowStep());
    return std::move(res);
}

// The left half of an EAN-13 symbol whose first digit is 1 to 9, with its middle guard and the bar behind it, is
// a valid UPC-E symbol of number system 1: their parity patterns are the same. A row that leaves the EAN-13 there,
// as the rows across a tilted symbol do, reads that UPC-E: "1", digits 2 to 7 of the EAN-13, its first digit.
bool MayBeHalfAnEAN13(const Result& r)
{
    return r.format() == BarcodeFormat::UPCE && r.bytes().size() >= 8 && r.bytes()[0] == '1';
}

// The binarized image turned by an angle, as luminance, with the mapping of its points back. A linear symbol turned
// by more than 15 or 20 degrees crosses no row or column of the image from end to end (the longer it is, the
// smaller that angle); in the image turned by the nearest of 22.5, 45 and 67.5 degrees it lies within 12 degrees of
// a row or a column.
class TurnedImage
{
    LumImage _lum;
    double _cos, _sin, _cx, _cy, _halfW, _halfH;

public:
    TurnedImage(const BitMatrix& m, double degrees)
        : _cos(std::cos(degrees / 180 * M_PI)), _sin(std::sin(degrees / 180 * M_PI)), _cx(m.width() / 2.0),
          _cy(m.height() / 2.0)
    {
        const int w = static_cast<int>(m.width() * std::abs(_cos) + m.height() * std::abs(_sin)) + 2;
        const int h = static_cast<int>(m.width() * std::abs(_sin) + m.height() * std::abs(_cos)) + 2;
        _lum = LumImage(w, h);
        _halfW = w / 2.0, _halfH = h / 2.0;
        for (int y = 0; y < h; ++y) {
            auto* row = _lum.data(0, y);
            const double Y = y + 0.5 - _halfH;
            for (int x = 0; x < w; ++x) {
                const double X = x + 0.5 - _halfW;
                const double sx = _cos * X + _sin * Y + _cx, sy = -_sin * X + _cos * Y + _cy;
                const bool inside = sx >= 0 && sy >= 0 && sx < m.width() && sy < m.height();
                row[x] = inside && m.get(static_cast<int>(sx), static_cast<int>(sy)) ? 0 : 255;
            }
        }
    }

    const LumImage& image() const { return _lum; }

    PointI toSource(PointI p) const
    {
        const double X = p.x + 0.5 - _halfW, Y = p.y + 0.5 - _halfH;
        return {static_cast<int>(std::lround(_cos * X + _sin * Y + _cx - 0.5)),
                static_cast<int>(std::lround(-_sin * X + _cos * Y + _cy - 0.5))};
    }
};

// The luminance sharpened by unsharp masking: the image plus `amount` times its difference from its Gaussian blur
// (sigma 2 pixels). In a slightly blurred photo of a small EAN/UPC symbol the narrow bars are left as shallow dips
// of the grey level near the white, which no threshold between the wide bars and the spaces keeps; sharpening
// deepens them.
class SharpenedImage
{
    const ImageView& _iv;
    int _offset; // the byte the binarizers read: the only one of a luminance pixel, the green one of a colour pixel
    LumImage _blurred, _lum;

public:
    explicit SharpenedImage(const ImageView& iv)
        : _iv(iv), _offset(iv.pixStride() == 1 ? 0 : greenIndex(iv.format())), _blurred(iv.width(), iv.height()),
          _lum(iv.width(), iv.height())
    {
        // exp(-k^2 / 8) for k = 0..6, scaled to a sum of 500 over -6..6
        constexpr int WEIGHTS[] = {100, 88, 61, 32, 14, 4, 1};
        constexpr int RADIUS = 6, SUM = 500;
        const int w = iv.width(), h = iv.height();
        std::vector<std::uint16_t> rows(static_cast<std::size_t>(w) * h);  // blurred along the rows, times 16
        std::vector<int> padded(static_cast<std::size_t>(w) + 2 * RADIUS); // a row, its end pixels repeated
        for (int y = 0; y < h; ++y) {
            const std::uint8_t* src = iv.data(0, y) + _offset;
            for (int x = 0; x < w + 2 * RADIUS; ++x) padded[x] = src[std::clamp(x - RADIUS, 0, w - 1) * iv.pixStride()];
            const int* centre = padded.data() + RADIUS;
            auto* dst = rows.data() + static_cast<std::size_t>(y) * w;
            for (int x = 0; x < w; ++x) {
                int sum = WEIGHTS[0] * centre[x];
                for (int k = 1; k <= RADIUS; ++k) sum += WEIGHTS[k] * (centre[x - k] + centre[x + k]);
                dst[x] = static_cast<std::uint16_t>((sum * 16 + SUM / 2) / SUM);
            }
        }
        // then down the columns, a row at a time
        std::vector<int> sums(static_cast<std::size_t>(w));
        const auto row = [&](int y) { return rows.data() + static_cast<std::size_t>(std::clamp(y, 0, h - 1)) * w; };
        for (int y = 0; y < h; ++y) {
            const std::uint16_t* centre = row(y);
            for (int x = 0; x < w; ++x) sums[x] = WEIGHTS[0] * centre[x];
            for (int k = 1; k <= RADIUS; ++k) {
                const std::uint16_t *above = row(y - k), *below = row(y + k);
                for (int x = 0; x < w; ++x) sums[x] += WEIGHTS[k] * (above[x] + below[x]);
            }
            std::uint8_t* dst = _blurred.data(0, y);
            for (int x = 0; x < w; ++x) dst[x] = static_cast<std::uint8_t>((sums[x] + SUM * 8) / (SUM * 16));
        }
    }

    const LumImage& image(int amount)
    {
        for (int y = 0; y < _lum.height(); ++y) {
            const std::uint8_t* src = _iv.data(0, y) + _offset;
            const std::uint8_t* blurred = _blurred.data(0, y);
            std::uint8_t* dst = _lum.data(0, y);
            for (int x = 0; x < _lum.width(); ++x)
                dst[x] = static_cast<std::uint8_t>(
                    std::clamp((amount + 1) * src[x * _iv.pixStride()] - amount * blurred[x], 0, 255));
        }
        return _lum;
    }
};

// With the hybrid binarizer the rows of its matrix are thresholded locally, which keeps symbols under shadows and
// uneven light that one threshold per row loses. The decoders that want them get a second scan over those rows;
// only symbols not found already are added (the same content counts as the same symbol: positions from the two
// kinds of rows need not agree).
void AddMatrixRowResults(const std::vector<std::unique_ptr<RowReader>>& readers, const BinaryBitmap& image,
                         const ReaderOptions& opts, bool rotate, int maxSymbols, Results& res)
{
    if (!dynamic_cast<const HybridBinarizer*>(&image)) return;
    auto scanOpts = ScanOptionsOf(opts, rotate, maxSymbols);
    scanOpts.matrixRows = true;
    for (auto& r : DoDecode(readers, image, scanOpts)) {
        auto known = std::find_if(res.begin(), res.end(), [&r](const Result& k) {
            return k == r || (k.format() == r.format() && k.bytes() == r.bytes());
        });
        if (known == res.end())
            res.push_back(std::move(r));
        else if (r.lineCount() > known->lineCount()) // the later checks go by line counts: the better read stands
            *known = std::move(r);
    }
}

// The upright and the 90-degree scan, up to maxSymbols (0: no limit), each also over the matrix rows for the
// decoders that want them.
Results ScanBothWays(const std::vector<std::unique_ptr<RowReader>>& readers, const BinaryBitmap& image,
                     const ReaderOptions& opts, int maxSymbols)
{
    auto res = DoDecode(readers, image, ScanOptionsOf(opts, false, maxSymbols));
    auto remaining = [&res, maxSymbols] { return maxSymbols ? maxSymbols - static_cast<int>(res.size()) : 0; };
    if (!maxSymbols || remaining() > 0) AddMatrixRowResults(readers, image, opts, false, remaining(), res);
    if ((!maxSymbols || remaining() > 0) && opts.scanRotated()) {
        auto turned = DoDecode(readers, image, ScanOptionsOf(opts, true, remaining()));
        res.insert(res.end(), turned.begin(), turned.end());
    }
    if ((!maxSymbols || remaining() > 0) && opts.scanRotated())
        AddMatrixRowResults(readers, image, opts, true, remaining(), res);
    return res;
}

// When both scans found nothing, a thorough search scans the image turned by 45 degrees, and when that finds
// nothing either, by 22.5 and 67.5 degrees.
Results ScanDiagonally(const std::vector<std::unique_ptr<RowReader>>& readers, const BinaryBitmap& image,
                       const ReaderOptions& opts, int maxSymbols)
{
    // The turned images are largest at 45 degrees, (w + h)^2 / 2 pixels: at most twice the image for a square one,
    // but a long thin one would turn into a huge square for a symbol that cannot lie at an angle in it.
    const long long w = image.width(), h = image.height();
    if ((w + h) * (w + h) / 2 > 4 * w * h) return {};
    const BitMatrix* matrix = image.getBitMatrix();
    if (!matrix || matrix->width() < 1 || matrix->height() < 1) return {};
    Results res;
    for (double degrees : {45.0, 22.5, 67.5}) {
        const TurnedImage turned(*matrix, degrees);
        if (std::max(turned.image().width(), turned.image().height()) > std::numeric_limits<PatternType>::max())
            return {};
        ThresholdBinarizer bitmap(turned.image(), 127);
        res = ScanBothWays(readers, bitmap, opts, maxSymbols);
        DropWeakerOverlaps(res);
        for (auto& r : res) {
            auto points = r.position();
            for (auto& p : points) p = turned.toSource(p);
            r.setPosition(std::move(points));
        }
        if (std::any_of(res.begin(), res.end(), [](const Result& r) { return !MayBeHalfAnEAN13(r); })) break;
    }
    return res;
}

// When every scan found nothing: the rows of the upright and the 90-degree scan once more, their edges found in
// the grey levels of the view instead of its black and white cells.
Results ScanGreyRows(const std::vector<std::unique_ptr<RowReader>>& readers, const BinaryBitmap& image,
                     const ReaderOptions& opts, int maxSymbols)
{
    auto scanOpts = ScanOptionsOf(opts, false, maxSymbols);
    scanOpts.greyRows = true;
    auto res = DoDecode(readers, image, scanOpts);
    if ((!maxSymbols || std::ssize(res) < maxSymbols) && opts.scanRotated()) {
        scanOpts.rotate = true;
        scanOpts.maxSymbols = maxSymbols ? maxSymbols - static_cast<int>(res.size()) : 0;
        auto turned = DoDecode(readers, image, scanOpts);
        res.insert(res.end(), turned.begin(), turned.end());
    }
    DropHalvesOfEAN13(res);
    return res;
}

bool IsLeftHalfOf(const Result& upce, const Result& ean13)
{
    const auto &u = upce.bytes(), &e = ean13.bytes();
    return ean13.format() == BarcodeFormat::EAN13 && e.size() >= 13 &&
           std::equal(e.begin() + 1, e.begin() + 7, u.begin() + 1) && u[7] == e[0];
}

bool IsEANOrUPC(const Result& r)
{
    return r.format() == BarcodeFormat::EAN13 || r.format() == BarcodeFormat::UPCA ||
           r.format() == BarcodeFormat::EAN8 || r.format() == BarcodeFormat::UPCE;
}

bool ScansDiagonally(const ReaderOptions& opts)
{
    return opts.scanRotated() && opts.thoroughSearch() && !opts.pureSymbol();
}

constexpr long long MAX_SHARPENED_PIXELS = 1 << 22;

// When no linear symbol was found at all, the EAN/UPC decoder scans a sharpened copy of the image both ways (blurred
// photos of small symbols, which are mostly EAN-13 on goods).
void AddSharpenedEANResults(const std::vector<std::unique_ptr<RowReader>>& readers, const BinaryBitmap& image,
                            const ReaderOptions& opts, int maxSymbols, Results& res)
{
    if (std::none_of(readers.begin(), readers.end(),
                     [](auto& r) { return dynamic_cast<const MultiUPCEANReader*>(r.get()) != nullptr; }))
        return;
    // (a copy and its blur take 4 bytes a pixel: a large image leaves the search to its downscaled layers)
    if (image.width() < 3 || image.height() < 3 ||
        static_cast<long long>(image.width()) * image.height() > MAX_SHARPENED_PIXELS)
        return;
    std::vector<std::unique_ptr<RowReader>> eanReader;
    eanReader.push_back(std::make_unique<MultiUPCEANReader>(opts));
    SharpenedImage sharpened(image.buffer());
    // a stronger sharpening only when the gentle one found nothing
    for (int amount : {1, 2}) {
        HybridBinarizer bitmap(sharpened.image(amount));
        bool found = false;
        for (auto& r : ScanBothWays(eanReader, bitmap, opts, maxSymbols))
            // sharpening also makes bars of other patterns: one line more than elsewhere is asked for
            if (IsEANOrUPC(r) && !MayBeHalfAnEAN13(r) && r.lineCount() > opts.minLineMatches()) {
                res.push_back(std::move(r));
                found = true;
            }
        if (found) break;
    }
}

// Both scans, and the diagonal one when they found nothing or only what may be halves of an EAN-13.
Results ScanAllWays(const std::vector<std::unique_ptr<RowReader>>& readers, const BinaryBitmap& image,
                    const ReaderOptions& opts, int maxSymbols)
{
    auto res = ScanBothWays(readers, image, opts, maxSymbols);
    // (not on an inverted bitmap: only the decoders that want extra rows read those, and a turned copy of it would
    // be an upright bitmap for all of them)
    if (ScansDiagonally(opts) && !image.inverted() && std::all_of(res.begin(), res.end(), MayBeHalfAnEAN13)) {
        for (auto& r : ScanDiagonally(readers, image, opts, maxSymbols))
            // a diagonal row across an EAN-13 reads its left half far more often than a real UPC-E of number
            // system 1 is turned by 45 degrees
            if (!MayBeHalfAnEAN13(r) && std::none_of(res.begin(), res.end(), [&r](const Result& known) {
                    // the same symbol read again along other lines than before: its orientation differs
                    return known.format() == r.format() && known.bytes() == r.bytes() &&
                           HaveIntersectingBoundingBoxes(known.position(), r.position());
                }))
                res.push_back(std::move(r));
    }
    if (ScansDiagonally(opts) && !image.inverted() && res.empty())
        AddSharpenedEANResults(readers, image, opts, maxSymbols, res);
    if (res.empty())
        res = ScanGreyRows(readers, image, opts, maxSymbols);
    else if (opts.thoroughSearch() && maxSymbols != 1 && !image.inverted() &&
             (!maxSymbols || std::ssize(res) < maxSymbols))
        // a picture of several symbols: those the black-and-white rows missed beside the ones they read (the same
        // text next to a known symbol, within a quarter of its length, is that symbol read on other lines)
        for (auto& r : ScanGreyRows(readers, image, opts, maxSymbols))
            if (std::none_of(res.begin(), res.end(), [&r](const Result& known) {
                    auto bb = BoundingBox(known.position());
                    int m = std::max(bb[2].x - bb[0].x, bb[2].y - bb[0].y) / 4;
                    Position near(bb[0] - PointI(m, m), bb[1] + PointI(m, -m), bb[2] + PointI(m, m),
                                  bb[3] + PointI(-m, m));
                    return HaveIntersectingBoundingBoxes(known.position(), r.position()) ||
                           (known.format() == r.format() &&
                            (known.bytes() == r.bytes() || IsWithAddOn(r, known) || IsWithAddOn(known, r)) &&
                            HaveIntersectingBoundingBoxes(near, r.position()));
                }))
                res.push_back(std::move(r));
    DropHalvesOfEAN13(res);
    // The scans over the matrix rows and in other directions each resolve the overlaps of their own results; a
    // blurred row may read a wrong EAN/UPC symbol on a line or two of one that other rows read right on many.
    DropWeakerOverlaps(res, IsEANOrUPC);
    if (maxSymbols && std::ssize(res) > maxSymbols) res.resize(maxSymbols);
    return res;
}

} // namespace

void DropHalvesOfEAN13(Results& res)
{
    std::erase_if(res, [&res](const Result& r) {
        return MayBeHalfAnEAN13(r) &&
               std::any_of(res.begin(), res.end(), [&r](const Result& e) { return IsLeftHalfOf(r, e); });
    });
}

bool IsEANReadAgainOrMisread(const Result& r, const Result& known)
{
    if (!IsEANOrUPC(r) || !IsEANOrUPC(known)) return false;
    const bool same = r.format() == known.format() && r.bytes() == known.bytes();
    if (!same && known.lineCount() <= r.lineCount()) return false;
    if (HaveIntersectingBoundingBoxes(r.position(), known.position())) return true;
    const int turn = std::abs(r.orientation() - known.orientation()) % 180;
    if (std::min(turn, 180 - turn) > 10) return false;
    const auto& k = known.position();
    const PointF along = PointF(k.topRight() - k.topLeft());
    const double length = std::sqrt(dot(along, along));
    if (length == 0) return false;
    const PointF offset = PointF(Center(r.position()) - Center(k));
    return std::abs(cross(along, offset)) / length < length / 4 && std::abs(dot(along, offset)) / length < length / 2;
}

Result Reader::decode(const BinaryBitmap& image) const
{
    return FirstOrDefault(ScanAllWays(_readers, image, _opts, 1));
}

Results Reader::decode(const BinaryBitmap& image, int maxSymbols) const
{
    return ScanAllWays(_readers, image, _opts, maxSymbols);
}

} // namespace Ormix::OneD
