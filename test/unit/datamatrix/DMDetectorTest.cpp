/*
 * Copyright 2026 Ormix developers
 */
#include "datamatrix/DMDetector.h"
#include "datamatrix/DMDecoder.h"
#include "datamatrix/DMVersion.h"

#include "BitMatrix.h"
#include "ReadBarcode.h"

#include "DMTestSymbols.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

using namespace Ormix;
using namespace Ormix::DataMatrix;

namespace {

BitMatrix Symbol(int h, int w, const std::string& text)
{
    ByteArray data;
    for (char c : text) data.push_back(static_cast<uint8_t>(c + 1));
    return MakeSymbol(data, *VersionForDimensions(h, w));
}

// The mirror image that keeps the L in place (a reflection about the anti-diagonal).
BitMatrix Mirrored(const BitMatrix& bits)
{
    const int w = bits.width(), h = bits.height();
    BitMatrix m(h, w);
    for (int y = 0; y < w; ++y)
        for (int x = 0; x < h; ++x) m.set(x, y, bits.get(w - 1 - y, h - 1 - x));
    return m;
}

// Draws the symbol into a white image with modules of `module` pixels, centred at (cx, cy) and turned by `degrees`.
void Draw(BitMatrix& image, const BitMatrix& symbol, double cx, double cy, double module, double degrees)
{
    const double a = degrees * 3.14159265358979 / 180, c = std::cos(a), s = std::sin(a);
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            double dx = (x + 0.5 - cx) / module, dy = (y + 0.5 - cy) / module;
            double u = c * dx + s * dy + symbol.width() / 2.0, v = -s * dx + c * dy + symbol.height() / 2.0;
            if (u >= 0 && v >= 0 && u < symbol.width() && v < symbol.height())
                image.set(x, y, symbol.get(static_cast<int>(u), static_cast<int>(v)));
        }
}

std::vector<std::string> DetectAndDecode(const BitMatrix& image, bool thorough = true, bool rotated = true,
                                         bool pure = false)
{
    std::vector<std::string> res;
    for (auto&& det : Detect(image, thorough, rotated, pure)) {
        auto dec = Decode(det.bits());
        if (dec.isValid()) res.emplace_back(dec.content().bytes.asString());
    }
    return res;
}

} // namespace

// Symbols of every shape turned by quarter turns and odd angles, and mirrored, are found and read.
TEST(DMDetectorTest, RotationsAndMirroring)
{
    struct Case
    {
        int h, w;
        double degrees;
        bool mirrored;
        bool centreLines = true; // found from the centre lines alone, without the thorough search
    };
    const Case cases[] = {
        {10, 10, 0, false},
        {10, 10, 90, false},
        {12, 12, 180, false},
        {14, 14, 270, false},
        {18, 18, 33, false},
        {24, 24, -20, false},
        {32, 32, 135, false, false},
        {16, 16, 10, true},
        {22, 22, 200, true},
        {8, 18, 15, false},
        {12, 36, 100, false},
        {16, 48, 250, false, false},
        {8, 48, 5, false},
        {8, 18, 20, true},
        // mirrored 1:4 and longer rectangles: the L's bottom leg is the short one
        {8, 32, 0, true},
        {8, 32, 30, true},
        {8, 48, 0, true},
        {8, 48, 160, true},
        {8, 64, 80, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.h) + "x" + std::to_string(c.w) + " at " + std::to_string(c.degrees) +
                     (c.mirrored ? " mirrored" : ""));
        BitMatrix symbol = Symbol(c.h, c.w, "DM1");
        if (c.mirrored) symbol = Mirrored(symbol);
        BitMatrix image(400, 400);
        Draw(image, symbol, 200, 200, 5, c.degrees);
        EXPECT_EQ(DetectAndDecode(image, !c.centreLines, true), std::vector<std::string>{"DM1"});
    }
}

TEST(DMDetectorTest, PurePath)
{
    // a 10x10 symbol filling the whole image, one pixel per module, and an 8x18 one at 3 pixels per module
    BitMatrix tiny = Symbol(10, 10, "A");
    EXPECT_EQ(DetectAndDecode(tiny, false, false, true), std::vector<std::string>{"A"});
    EXPECT_EQ(DetectAndDecode(tiny, false, false, false), std::vector<std::string>{"A"});
    BitMatrix rect(18 * 3 + 10, 8 * 3 + 10);
    Draw(rect, Symbol(8, 18, "AB"), rect.width() / 2.0, rect.height() / 2.0, 3, 0);
    EXPECT_EQ(DetectAndDecode(rect, false, false, true), std::vector<std::string>{"AB"});

    // a gap in the left column, or a bounding box below 8 pixels, is no pure symbol
    BitMatrix gap = tiny.copy();
    gap.set(0, 4, false);
    EXPECT_TRUE(DetectAndDecode(gap, false, false, true).empty());
    BitMatrix small(7, 7);
    small.setRegion(0, 0, 7, 7);
    EXPECT_TRUE(DetectAndDecode(small, false, false, true).empty());
}

TEST(DMDetectorTest, SearchOptions)
{
    // turned by 180 degrees: found only with the rotated scan directions
    BitMatrix image(300, 300);
    Draw(image, Symbol(14, 14, "rot"), 150, 150, 5, 180);
    EXPECT_TRUE(DetectAndDecode(image, false, false).empty());
    EXPECT_EQ(DetectAndDecode(image, false, true), std::vector<std::string>{"rot"});

    // away from the centre lines: found only with the parallel scan lines of the thorough search
    BitMatrix offCentre(400, 400);
    Draw(offCentre, Symbol(12, 12, "off"), 80, 320, 4, 0);
    offCentre.setRegion(380, 10, 10, 10); // so that it is not a pure symbol
    EXPECT_TRUE(DetectAndDecode(offCentre, false, true).empty());
    EXPECT_EQ(DetectAndDecode(offCentre, true, true), std::vector<std::string>{"off"});

    // two symbols side by side on the centre line, both found, each once
    BitMatrix two(500, 200);
    Draw(two, Symbol(12, 12, "one"), 120, 100, 5, 0);
    Draw(two, Symbol(12, 12, "two"), 380, 100, 5, 0);
    EXPECT_EQ(DetectAndDecode(two, true, true), (std::vector<std::string>{"two", "one"}));
}

// Symbols beside, below and between the tall bars of a linear symbol (whose edges the detector stops tracing once
// they failed as an L) are all found: right next to the bars, in line with a bar's edge, turned.
TEST(DMDetectorTest, SymbolsAmongBars)
{
    BitMatrix image(560, 400);
    const int widths[] = {2, 4, 3, 6, 2, 2, 5, 3, 4, 2, 6, 3};
    int x = 20;
    for (int i = 0; i < 24; ++i, x += 2 * widths[i % 12] + 3) image.setRegion(x, 20, widths[i % 12], 200);
    for (int i = 0; i < 12; ++i) image.setRegion(380 + 7 * i, 20, 3 + i % 3, 120);
    Draw(image, Symbol(14, 14, "right"), x + 45, 100, 4, 0);
    Draw(image, Symbol(12, 12, "below"), 20 + 6 * 6 + 0.01, 290, 6, 0); // left side in line with bar edges
    Draw(image, Symbol(16, 16, "turned"), 250, 320, 4, 25);
    Draw(image, Symbol(12, 26, "under"), 440, 200, 4, -8);
    auto texts = DetectAndDecode(image);
    std::sort(texts.begin(), texts.end());
    EXPECT_EQ(texts, (std::vector<std::string>{"below", "right", "turned", "under"}));
}

// The L-shape of degenerate images: nothing found, nothing thrown.
TEST(DMDetectorTest, NoSymbol)
{
    BitMatrix black(50, 50);
    black.setRegion(0, 0, 50, 50);
    BitMatrix l(60, 60);
    l.setRegion(10, 10, 2, 40);
    l.setRegion(10, 48, 40, 2);
    BitMatrix stripes(64, 64);
    for (int x = 0; x < 64; x += 2) stripes.setRegion(x, 0, 1, 64);
    for (const BitMatrix* img : {&black, &l, &stripes}) EXPECT_TRUE(DetectAndDecode(*img).empty());
    EXPECT_TRUE(DetectAndDecode(BitMatrix()).empty());
    EXPECT_TRUE(DetectAndDecode(BitMatrix(1, 1)).empty());
}

TEST(DMReaderTest, ReadBarcodes)
{
    // a picture of two symbols: one read with a limit of one, both without a limit, positions inside the picture
    const int w = 500, h = 200;
    BitMatrix two(w, h);
    Draw(two, Symbol(12, 12, "one"), 120, 100, 5, 10);
    Draw(two, Symbol(16, 16, "two"), 380, 100, 5, -10);
    std::vector<uint8_t> pixels(w * h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) pixels[y * w + x] = two.get(x, y) ? 20 : 230;
    ImageView view(pixels.data(), w, h, ImageFormat::Lum);
    auto opts = ReaderOptions().formats(BarcodeFormat::DataMatrix);
    EXPECT_EQ(ReadBarcodes(view, ReaderOptions(opts).maxSymbols(1)).size(), 1u);
    auto all = ReadBarcodes(view, opts);
    ASSERT_EQ(all.size(), 2u);
    for (const auto& r : all) {
        EXPECT_EQ(r.format(), BarcodeFormat::DataMatrix);
        EXPECT_TRUE(r.text() == "one" || r.text() == "two");
        for (auto p : r.position()) EXPECT_TRUE(p.x >= 0 && p.y >= 0 && p.x < w && p.y < h);
    }

    // with reportErrors, a symbol beyond correction comes back with its checksum error
    BitMatrix bad(200, 200);
    BitMatrix sym = Symbol(12, 12, "bad");
    for (int x = 1; x < 11; ++x) sym.flip(x, 5);
    for (int x = 1; x < 11; ++x) sym.flip(x, 7);
    Draw(bad, sym, 100, 100, 5, 0);
    std::vector<uint8_t> px(200 * 200);
    for (int i = 0; i < 200 * 200; ++i) px[i] = bad.get(i % 200, i / 200) ? 20 : 230;
    ImageView badView(px.data(), 200, 200, ImageFormat::Lum);
    EXPECT_TRUE(ReadBarcodes(badView, opts).empty());
    auto errs = ReadBarcodes(badView, ReaderOptions(opts).reportErrors(true));
    ASSERT_FALSE(errs.empty());
    EXPECT_EQ(errs.front().error().type(), Error::Checksum);
}
