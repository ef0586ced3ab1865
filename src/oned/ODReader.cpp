/*
 * Copyright 2026 Ormix developers
 */
#include "ODReader.h"

#include "BinaryBitmap.h"
#include "ODCodabarReader.h"
#include "ODCode128Reader.h"
#include "ODCode39Reader.h"
#include "ODCode93Reader.h"
#include "ODDXFilmEdgeReader.h"
#include "ODDataBarExpandedReader.h"
#include "ODDataBarLimitedReader.h"
#include "ODDataBarReader.h"
#include "ODITFReader.h"
#include "ODMultiUPCEANReader.h"
#include "ODRowReader.h"

#include <algorithm>
#include <limits>
#include <utility>

namespace Ormix::OneD {

Reader::Reader(const ReaderOptions& opts) : Ormix::Reader(opts)
{
    _readers.reserve(8);

    auto formats = opts.formats().empty() ? BarcodeFormats(BarcodeFormat::AllFormats) : opts.formats();

    if (formats.intersects(BarcodeFormat::EAN13 | BarcodeFormat::UPCA | BarcodeFormat::EAN8 | BarcodeFormat::UPCE))
        _readers.emplace_back(new MultiUPCEANReader(opts));
    if (formats.contains(BarcodeFormat::Code39)) _readers.emplace_back(new Code39Reader(opts));
    if (formats.contains(BarcodeFormat::Code93)) _readers.emplace_back(new Code93Reader(opts));
    if (formats.contains(BarcodeFormat::Code128)) _readers.emplace_back(new Code128Reader(opts));
    if (formats.contains(BarcodeFormat::ITF)) _readers.emplace_back(new ITFReader(opts));
    if (formats.contains(BarcodeFormat::Codabar)) _readers.emplace_back(new CodabarReader(opts));
    if (formats.contains(BarcodeFormat::DataBar)) _readers.emplace_back(new DataBarReader(opts));
    if (formats.contains(BarcodeFormat::DataBarExpanded)) _readers.emplace_back(new DataBarExpandedReader(opts));
    if (formats.contains(BarcodeFormat::DataBarLimited)) _readers.emplace_back(new DataBarLimitedReader(opts));
    if (formats.contains(BarcodeFormat::DXFilmEdge)) _readers.emplace_back(new DXFilmEdgeReader(opts));
}

Reader::~Reader() = default;

namespace {

using StateSlots = std::vector<std::unique_ptr<RowReader::DecodingState>>;

Results DoDecode(const std::vector<std::unique_ptr<RowReader>>& readers, const BinaryBitmap& image, bool rotate,
                 int maxSymbols, bool tryHarder, bool isPure, int minLineMatches, bool returnErrors)
{
    Results res;
    if (readers.empty()) return res;

    StateSlots decodingState(readers.size());

    int width = image.width();
    int height = image.height();
    if (rotate) std::swap(width, height);

    // Run lengths and their sums are 16-bit: a row wider than 65535 pixels (which the reading driver never hands
    // over) could wrap them, so it is not scanned at all.
    if (width > std::numeric_limits<PatternType>::max() || width < 1 || height < 1) return res;

    int middle = height / 2;
    int rowStep = std::max(1, height / ((tryHarder && !isPure) ? (maxSymbols == 1 ? 256 : 512) : 32));
    int maxLines = tryHarder ? height : 15;
    if (isPure) minLineMatches = 1;
    minLineMatches = std::min(minLineMatches, height);

    std::vector<int> checkRows;
    PatternRow bars;
    bars.reserve(128);

    auto countOf = [&res, minLineMatches]() {
        return std::count_if(res.begin(), res.end(),
                             [minLineMatches](const Result& r) { return r.lineCount() >= minLineMatches; });
    };

    for (int i = 0; i < maxLines; i++) {
        // Scan from the middle out: middle, middle - step, middle + step, middle - 2 step, ...
        int rowStepsAboveOrBelow = (i + 1) / 2;
        bool isAbove = (i & 0x1) == 0;
        int rowNumber = middle + rowStep * (isAbove ? rowStepsAboveOrBelow : -rowStepsAboveOrBelow);
        bool isCheckRow = false;
        if (rowNumber < 0 || rowNumber >= height) break;

        // A new symbol read on a single row is checked on its neighbouring rows first.
        if (!checkRows.empty()) {
            --i;
            rowNumber = checkRows.back();
            checkRows.pop_back();
            isCheckRow = true;
            if (rowNumber < 0 || rowNumber >= height) continue;
        }

        if (!image.getPatternRow(rowNumber, rotate ? 90 : 0, bars)) continue;

        for (bool upsideDown : {false, true}) {
            // The same buffer is reversed in place for the right-to-left pass; the next row fetch refills it.
            if (upsideDown) std::reverse(bars.begin(), bars.end());

            for (std::size_t r = 0; r < readers.size(); ++r) {
                // A pure symbol is read on the middle row; only decoders that collect rows look further.
                if (isPure && i != 0 && !decodingState[r]) continue;

                PatternView next(bars);
                do {
                    Result result = readers[r]->decodePattern(rowNumber, next, decodingState[r]);
                    if (result.isValid() || (returnErrors && result.error())) {
                        IncrementLineCount(result);
                        if (upsideDown) {
                            // reverse the x coordinates back into the row's orientation
                            auto points = result.position();
                            for (auto& p : points) p = {width - p.x - 1, p.y};
                            result.setPosition(std::move(points));
                        }
                        if (rotate) {
                            auto points = result.position();
                            for (auto& p : points) p = {p.y, width - p.x - 1};
                            result.setPosition(std::move(points));
                        }

                        // Merge with a symbol already seen on another row (or in the other direction).
                        auto other =
                            std::find_if(res.begin(), res.end(), [&result](const Result& e) { return result == e; });
                        if (other != res.end()) {
                            auto points = other->position();
                            auto& np = result.position();
                            int dTop = maxAbsComponent(points.topLeft() - np.topLeft());
                            int dBot = maxAbsComponent(points.bottomLeft() - np.topLeft());
                            bool newIsCloserToOrigin =
                                sumAbsComponent(np.topLeft()) < sumAbsComponent(points.topLeft());
                            if (dTop < dBot || (dTop == dBot && rotate ^ newIsCloserToOrigin))
                                points = Position(np[0], np[1], points[2], points[3]);
                            else
                                points = Position(points[0], points[1], np[2], np[3]);
                            other->setPosition(points);
                            IncrementLineCount(*other);
                        } else if (result.format() != BarcodeFormat::None) {
                            res.push_back(std::move(result));
                            if (!isCheckRow && minLineMatches > 1 && rowStep > 1) {
                                checkRows = {rowNumber - 1, rowNumber + 1};
                                if (rowStep > 2) checkRows.insert(checkRows.end(), {rowNumber - 2, rowNumber + 2});
                            }
                        }

                        if (maxSymbols && countOf() == maxSymbols) goto out;
                    }
                    // Continue on the next bar after the position where the decoder stopped.
                    next.advance(2 - (next.barIndex() % 2));
                    next.extendToRowEnd();
                } while (tryHarder && next.size());
            }
        }
    }

out:
    // Symbols read on too few rows are noise.
    std::erase_if(res, [minLineMatches](const Result& r) { return r.lineCount() < minLineMatches; });

    // One symbol can end up as two results on neighbouring rows: under perspective the length of a new line differs
    // too much from the far end of the lines merged so far to count as the same symbol. Such twins (same format,
    // bytes and error, not more than a row step apart) are one symbol: keep the one read on more rows.
    auto expanded = [rowStep](const Position& p) {
        auto bb = BoundingBox(p);
        return Position(bb[0] - PointI(rowStep, rowStep), bb[1] + PointI(rowStep, -rowStep),
                        bb[2] + PointI(rowStep, rowStep), bb[3] + PointI(-rowStep, rowStep));
    };
    for (auto a = res.begin(); a != res.end(); ++a)
        for (auto b = std::next(a); b != res.end() && a->format() != BarcodeFormat::None; ++b)
            if (b->format() == a->format() && b->bytes() == a->bytes() && b->error() == a->error()
                && HaveIntersectingBoundingBoxes(expanded(a->position()), b->position())) {
                auto& keep = a->lineCount() < b->lineCount() ? *b : *a;
                keep.setLineCount(a->lineCount() + b->lineCount());
                (&keep == &*a ? *b : *a) = Result();
            }

    // Of two overlapping symbols keep the one read on more rows (the earlier one on a tie).
    for (auto a = res.begin(); a != res.end(); ++a)
        for (auto b = std::next(a); b != res.end() && a->format() != BarcodeFormat::None; ++b)
            if (b->format() != BarcodeFormat::None && HaveIntersectingBoundingBoxes(a->position(), b->position()))
                *(a->lineCount() < b->lineCount() ? a : b) = Result();

    std::erase_if(res, [](const Result& r) { return r.format() == BarcodeFormat::None; });

    return res;
}

} // namespace

Result Reader::decode(const BinaryBitmap& image) const
{
    auto result = DoDecode(_readers, image, false, 1, _opts.thoroughSearch(), _opts.pureSymbol(),
                           _opts.minLineMatches(), _opts.reportErrors());

    if (result.empty() && _opts.scanRotated())
        result = DoDecode(_readers, image, true, 1, _opts.thoroughSearch(), _opts.pureSymbol(), _opts.minLineMatches(),
                          _opts.reportErrors());

    return FirstOrDefault(std::move(result));
}

Results Reader::decode(const BinaryBitmap& image, int maxSymbols) const
{
    auto resH = DoDecode(_readers, image, false, maxSymbols, _opts.thoroughSearch(), _opts.pureSymbol(),
                         _opts.minLineMatches(), _opts.reportErrors());
    if ((!maxSymbols || std::ssize(resH) < maxSymbols) && _opts.scanRotated()) {
        auto resV = DoDecode(_readers, image, true, maxSymbols - static_cast<int>(resH.size()), _opts.thoroughSearch(),
                             _opts.pureSymbol(), _opts.minLineMatches(), _opts.reportErrors());
        resH.insert(resH.end(), resV.begin(), resV.end());
    }
    return resH;
}

} // namespace Ormix::OneD
