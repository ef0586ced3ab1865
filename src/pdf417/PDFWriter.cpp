/*
 * Copyright 2026 Ormix developers
 */

#include "PDFWriter.h"

#include "PDFEncoder.h"
#include "Utf.h"

#include <algorithm>
#include <cstdint>
#include <stdexcept>

namespace Ormix::Pdf417 {

namespace {

// Draws a PDF417 symbol into a bit matrix sized from the requested shape, the symbol and the
// margin. The setters only store settings, most of them in the owned encoder, so one writer can
// encode repeatedly with the same options. Encoding asks the encoder for the module rows, decides
// on a quarter turn, picks a whole scale and paints each dark module as a rectangle.
constexpr int DEFAULT_MARGIN = 30;
constexpr int DEFAULT_EC_LEVEL = 2;
constexpr int ROW_HEIGHT = 4;

} // namespace

// The special members are defined here because the header only forward-declares Encoder, which
// unique_ptr must see complete to destroy. Moving hands the encoder over, so a moved-from writer
// must be assigned to again before its setters or encode are called.
Writer::Writer() : _encoder(std::make_unique<Encoder>()) {}
Writer::Writer(Writer&& other) noexcept = default;
Writer& Writer::operator=(Writer&& other) noexcept = default;
Writer::~Writer() = default;

Writer& Writer::setDimensions(int minCols, int maxCols, int minRows, int maxRows)
{
    _encoder->setDimensions(minCols, maxCols, minRows, maxRows);
    return *this;
}

Writer& Writer::setCompaction(Compaction compaction)
{
    _encoder->compaction = compaction;
    return *this;
}

Writer& Writer::setCompact(bool compact)
{
    _encoder->compact = compact;
    return *this;
}

Writer& Writer::setEncoding(CharacterSet encoding)
{
    _encoder->encoding = encoding;
    return *this;
}

BitMatrix Writer::encode(const std::wstring& contents, int width, int height) const
{
    if (contents.empty()) throw std::invalid_argument("Found empty contents");
    const int level = _ecLevel < 0 ? DEFAULT_EC_LEVEL : _ecLevel;
    const BarcodeMatrix symbol = _encoder->generateBarcodeLogic(contents, level);

    const int symbolWidth = symbol.width();
    const int symbolHeight = ROW_HEIGHT * symbol.height();
    // Turn when exactly one of the two shapes is upright. A symbol 120 wide and 40 high asked for
    // at 100 x 300 is turned into a 40 x 120 grid.
    const bool turn = (width < height) != (symbolWidth < symbolHeight);
    const int gridWidth = turn ? symbolHeight : symbolWidth;
    const int gridHeight = turn ? symbolWidth : symbolHeight;
    // The margin takes no part in the fit: that 40 x 120 grid gets min(100 / 40, 300 / 120) = 2,
    // and a margin of 30 makes the result 140 x 300. A request smaller than the grid divides to 0,
    // which max raises to 1.
    const int scale = std::max(1, std::min(width / gridWidth, height / gridHeight));
    const int64_t margin = _margin < 0 ? DEFAULT_MARGIN : _margin;

    // Computed in 64 bits so that a huge margin or scale is caught by the check below before
    // narrowing to int.
    const int64_t outWidth = int64_t{gridWidth} * scale + 2 * margin;
    const int64_t outHeight = int64_t{gridHeight} * scale + 2 * margin;
    if (outWidth > INT32_MAX || outHeight > INT32_MAX)
        throw std::invalid_argument("Invalid size: width * height is too big");
    BitMatrix res(static_cast<int>(outWidth), static_cast<int>(outHeight));

    const int m = static_cast<int>(margin);
    const int cell = scale;                   // pixels per module along a row
    const int rowPixels = ROW_HEIGHT * scale; // pixels per module row across
    for (int y = 0; y < symbol.height(); ++y) {
        const auto& modules = symbol.row(y).modules();
        for (int x = 0; x < symbolWidth; ++x) {
            if (!modules[x]) continue;
            if (!turn)
                res.setRegion(m + x * cell, m + y * rowPixels, cell, rowPixels);
            else // a quarter turn clockwise: the top row becomes the rightmost column
                res.setRegion(m + (symbol.height() - 1 - y) * rowPixels, m + x * cell, rowPixels, cell);
        }
    }
    return res;
}

BitMatrix Writer::encode(const std::string& contents, int width, int height) const
{
    return encode(FromUtf8(contents), width, height);
}

} // namespace Ormix::Pdf417
