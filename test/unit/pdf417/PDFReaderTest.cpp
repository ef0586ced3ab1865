/*
 * Copyright 2026 Ormix developers
 */
#include "PDFTestSymbols.h"

#include "BitMatrix.h"
#include "PerspectiveTransform.h"
#include "ReadBarcode.h"
#include "pdf417/PDFReader.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>
#include <vector>

using namespace Ormix;
using namespace Ormix::Pdf417;
using namespace Ormix::Pdf417::Test;

namespace {

Results Read(const Picture& p, ReaderOptions opts = {})
{
    opts.formats(BarcodeFormat::PDF417);
    return ReadBarcodes(ImageView(p.pixels.data(), p.width, p.height, ImageFormat::Lum), opts);
}

// The texts of the valid results (the pure path also hands back an invalid one).
std::vector<std::string> Texts(const Results& results)
{
    std::vector<std::string> res;
    for (const auto& r : results)
        if (r.isValid()) res.push_back(r.text());
    return res;
}

BitMatrix Binarized(const Picture& p)
{
    BitMatrix m(p.width, p.height);
    for (int y = 0; y < p.height; ++y)
        for (int x = 0; x < p.width; ++x)
            if (p.pixels[y * p.width + x] < 128) m.set(x, y);
    return m;
}

// `b` pasted into `a` at (left, top), the canvas grown as needed.
Picture Paste(Picture a, const Picture& b, int left, int top)
{
    Picture res;
    res.width = std::max(a.width, left + b.width);
    res.height = std::max(a.height, top + b.height);
    res.pixels.assign(static_cast<size_t>(res.width) * res.height, 255);
    for (int y = 0; y < a.height; ++y)
        for (int x = 0; x < a.width; ++x) res.pixels[y * res.width + x] = a.pixels[y * a.width + x];
    for (int y = 0; y < b.height; ++y)
        for (int x = 0; x < b.width; ++x) res.pixels[(top + y) * res.width + left + x] = b.pixels[y * b.width + x];
    return res;
}

const std::string HELLO = "PDF417 fixture: Hello, World! 12345";

// The symbol (rows of 3 modules, 4 modules of quiet zone) seen in perspective: the corners of its quiet zone at
// the four given points of a white canvas of the given size.
Picture RenderInView(const std::vector<std::string>& rows, int width, int height, const QuadrilateralF& corners)
{
    const double symW = ModuleWidth(rows) + 8, symH = static_cast<int>(rows.size()) * 3 + 8;
    PerspectiveTransform toSymbol(corners, QuadrilateralF({0, 0}, {symW, 0}, {symW, symH}, {0, symH}));
    Picture p{width, height, std::vector<std::uint8_t>(static_cast<size_t>(width) * height, 255)};
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            auto m = toSymbol(PointF(x + 0.5, y + 0.5));
            if (m.y >= 4 &&
                ModuleAt(rows, static_cast<int>(std::floor(m.x)) - 4, (static_cast<int>(std::floor(m.y)) - 4) / 3))
                p.pixels[static_cast<size_t>(y) * width + x] = 0;
        }
    return p;
}

} // namespace

TEST(PDF417ReaderTest, ReadsInEveryOrientationAndPath)
{
    struct Case
    {
        const std::vector<std::string>* rows;
        std::string text;
        double module, degrees;
    };
    const Case cases[] = {
        {&HELLO_WORLD, HELLO, 3, 0},
        {&HELLO_WORLD, HELLO, 2, 0},
        {&HELLO_WORLD, HELLO, 5, 90},
        {&HELLO_WORLD, HELLO, 3, 180},
        {&HELLO_WORLD, HELLO, 3, 270},
        {&COMPACT, "compact 0123456789", 3, 0},
        {&COMPACT, "compact 0123456789", 4, 180},
        // Tilted ones are read from a copy with level rows.
        {&HELLO_WORLD, HELLO, 4, 7},
        {&HELLO_WORLD, HELLO, 4, -9},
        {&HELLO_WORLD, HELLO, 4, 184},
        {&HELLO_WORLD, HELLO, 4, 97},
    };
    for (const auto& c : cases) {
        auto picture = Render(*c.rows, c.module, c.degrees);
        EXPECT_EQ(Texts(Read(picture)), std::vector<std::string>{c.text}) << c.module << " " << c.degrees;
        if (static_cast<int>(c.degrees) % 90 == 0) {
            EXPECT_EQ(Texts(Read(picture, ReaderOptions().pureSymbol(true))), std::vector<std::string>{c.text})
                << "pure " << c.module << " " << c.degrees;
        }
    }
}

TEST(PDF417ReaderTest, MacroControlBlockAsStructuredAppend)
{
    auto results = Read(Render(MACRO_2_OF_3));
    ASSERT_EQ(results.size(), 1u);
    EXPECT_EQ(results[0].text(), "part two");
    EXPECT_EQ(results[0].sequenceIndex(), 1);
    EXPECT_EQ(results[0].sequenceSize(), 3);
    EXPECT_FALSE(results[0].sequenceId().empty());
    EXPECT_EQ(results[0].symbologyIdentifier(), "]L2");
}

TEST(PDF417ReaderTest, RowIndicatorsGiveTheGeometry)
{
    // The fixture has 8 rows of 4 data columns at error-correction level 2.
    auto picture = Render(HELLO_WORLD, 3, 0, 0);
    auto bits = Binarized(picture);
    int left, top, width, height;
    ASSERT_TRUE(bits.findBoundingBox(left, top, width, height));
    auto info = DetectSymbol(BitMatrixCursor<PointT<double>>(bits, {left + 0.5, top + 0.5}, {1, 0}), width, height);
    EXPECT_EQ(info.rows, 8);
    EXPECT_EQ(info.columns, 4);
    EXPECT_EQ(info.ecLevel, 2);
    EXPECT_EQ(info.firstRow, 0);
    EXPECT_EQ(info.lastRow, 7);
    EXPECT_TRUE(info.isValid());

    // Row numbers outside the symbol make the geometry unusable (nothing may be written past the codewords).
    for (auto [first, last] : {std::pair{-1, 7}, {0, 8}, {9, 0}}) {
        auto bad = info;
        bad.firstRow = first;
        bad.lastRow = last;
        EXPECT_FALSE(bad.isValid()) << first << " " << last;
    }
}

TEST(PDF417ReaderTest, PurePathRejectsWhatIsNoSymbol)
{
    auto opts = ReaderOptions().pureSymbol(true);
    // Start pattern, left row indicator and stop pattern intact, the columns between replaced by a one-module bar
    // each: every cell unreadable. This must not pass as a grid of zero codewords ("AAAA...").
    auto picture = Render(HELLO_WORLD, 3, 0, 4);
    for (int y = 4 * 3; y < picture.height - 4 * 3; ++y)
        for (int x = (4 + 34) * 3; x < (4 + 34 + 5 * 17) * 3; ++x)
            picture.pixels[y * picture.width + x] = (x / 3 - 4 - 34) % 17 == 0 ? 0 : 255;
    EXPECT_TRUE(Texts(Read(picture, opts)).empty());
    EXPECT_TRUE(Texts(Read(picture)).empty());

    // A box of 40 x 40 pixels is too small for the pure path; an empty picture has nothing.
    Picture small;
    small.width = small.height = 60;
    small.pixels.assign(60 * 60, 255);
    for (int y = 10; y < 50; ++y)
        for (int x = 10; x < 50; x += 2) small.pixels[y * 60 + x] = 0;
    EXPECT_TRUE(Texts(Read(small, opts)).empty());
    Picture blank{100, 100, std::vector<uint8_t>(100 * 100, 255)};
    EXPECT_TRUE(Texts(Read(blank, opts)).empty());
}

TEST(PDF417ReaderTest, SeveralSymbolsInOnePicture)
{
    // Side by side at different heights (the right one higher), and one below, turned upside down.
    auto a = Render(HELLO_WORLD, 3);
    auto b = Render(MACRO_2_OF_3, 4);
    auto c = Render(COMPACT, 3, 180);
    auto picture = Paste(Paste(Paste(Picture{1, 1, {255}}, a, 0, 60), b, a.width + 30, 0), c, 20, 300);
    auto texts = Texts(Read(picture));
    std::sort(texts.begin(), texts.end());
    EXPECT_EQ(texts, (std::vector<std::string>{HELLO, "compact 0123456789", "part two"}));
}

TEST(PDF417ReaderTest, ShearedPerspectiveWithoutStopPattern)
{
    // Seen from the side: the rows run 23 to 46 degrees off the start pattern's normal, the far end is a quarter to
    // two fifths as high as the near one and its stop pattern too thin for the detector. The symbol's top and
    // bottom edges are found as straight lines from the start pattern, and the pieces the start pattern is found in
    // give one result.
    struct Case
    {
        QuadrilateralF corners;
        bool turned;
        const char* what;
    };
    const Case cases[] = {
        {{{180, 20}, {760, 230}, {720, 300}, {40, 170}},
         false,
         "rows 20 degrees down, 23 off the start pattern's normal"},
        {{{180, 20}, {760, 230}, {720, 300}, {40, 170}}, true, "the same upside down"},
        {{{30, 20}, {760, 200}, {760, 260}, {160, 230}},
         false,
         "rows 14 degrees down, 46 off the start pattern's normal"},
    };
    for (const auto& c : cases) {
        auto picture = RenderInView(HELLO_WORLD, 800, 320, c.corners);
        if (c.turned) std::reverse(picture.pixels.begin(), picture.pixels.end());
        EXPECT_EQ(Texts(Read(picture)), std::vector<std::string>{HELLO}) << c.what;
    }
}

TEST(PDF417ReaderTest, SymbolWithoutStopPattern)
{
    // The stop pattern and right row indicator cut off: the left indicator and the error correction suffice, and
    // the position still has four corners inside the picture.
    auto picture = Render(HELLO_WORLD, 3, 0, 4);
    int cut = (4 + 17 * 6) * 3;
    Picture cropped{cut, picture.height, {}};
    for (int y = 0; y < picture.height; ++y)
        cropped.pixels.insert(cropped.pixels.end(), picture.pixels.begin() + y * picture.width,
                              picture.pixels.begin() + y * picture.width + cut);
    auto results = Read(cropped);
    ASSERT_EQ(Texts(results), std::vector<std::string>{HELLO});
    const auto& pos = results[0].position();
    EXPECT_GT(pos.topRight().x, pos.topLeft().x);
    EXPECT_GT(pos.bottomRight().y, pos.topRight().y);
    for (auto p : {pos.topLeft(), pos.topRight(), pos.bottomRight(), pos.bottomLeft()}) {
        EXPECT_TRUE(p.x >= 0 && p.x < cropped.width && p.y >= 0 && p.y < cropped.height) << p.x << "," << p.y;
    }

    // Damaged beyond correction as well: with reportErrors nothing breaks (the missing corner is not read).
    for (int y = picture.height / 3; y < picture.height / 2; ++y)
        for (int x = 40 * 3; x < cut; ++x) cropped.pixels[y * cut + x] = 0;
    for (const auto& r : Read(cropped, ReaderOptions().reportErrors(true))) {
        for (auto p : {r.position().topRight(), r.position().bottomRight()})
            EXPECT_TRUE(p.x >= 0 && p.x < cropped.width && p.y >= 0 && p.y < cropped.height);
    }
}

TEST(PDF417ReaderTest, StopPatternLookAlikeInTheData)
{
    // zint -b 56 --secure=1: a compact symbol (no stop pattern, only a bar) whose last rows hold a run of modules
    // that reads as a stop pattern over a whole row; printed without a quiet zone, the detector takes it for the
    // symbol's stop pattern.
    const std::vector<std::string> rows = {
        "FF547D4FB44313DE8AC604C683C6B9", "FF547EA73F1AD7DBCDFAE7A1B25E21", "FF54753F2C81D8F92C3D677E933E25",
        "FF5474B8386990448CC3361B623B89", "FF5475C6311C5C3749E5E743423CBD", "FF547D79AB9F9F2E8F4FB43C52A781",
        "FF54538E31A41C68CD13058C22C79D", "FF5457E7237C5BF5CFB147A20BBBC9", "FF54699FB0AF9773CF23D767EAC81D",
        "FF5468EF218C90DCCB38C7267B2DC1", "FF5474E63ED05FB4CDFAE7D853D8C5", "FF545107AE981CCBE908F5903BC8F5",
        "FF54682C32E790C64E3A86C813D91D", "FF547A2430CF57D0E82F17B322FA71", "FF54504F23C85034EFD6473F4A867D",
        "FF5465B82F7CDB084E1A367B9218C9", "FF5468F1AFD61DBCCF1447C76B4F61",
    };
    auto results = Read(Render(rows, 4, 0, 0));
    ASSERT_EQ(results.size(), 1u);
    EXPECT_EQ(results[0].bytes().size(), 98u);
    EXPECT_EQ(results[0].text().substr(0, 13), "2192297202766");
    // The position spans the whole symbol, not the look-alike.
    EXPECT_GT(results[0].position().topRight().x, 4 * 110);
}

TEST(PDF417ReaderTest, DamagedAndTruncatedPicturesNeverBreakTheReader)
{
    std::mt19937 rng(417);
    const auto base = Render(HELLO_WORLD, 3, 0, 2);
    int read = 0;
    for (int i = 0; i < 150; ++i) {
        auto p = base;
        // Flip random runs of pixels, then keep a random part of the rows.
        int flips = static_cast<int>(rng() % 400);
        for (int k = 0; k < flips; ++k) {
            int y = static_cast<int>(rng() % p.height), x = static_cast<int>(rng() % p.width);
            for (int n = 0; n < 6 && x + n < p.width; ++n) p.pixels[y * p.width + x + n] ^= 255;
        }
        int rows = p.height / 4 + static_cast<int>(rng() % (p.height - p.height / 4));
        p.height = rows;
        p.pixels.resize(static_cast<size_t>(p.width) * rows);
        for (bool pure : {false, true}) {
            Results results;
            ASSERT_NO_THROW(results = Read(p, ReaderOptions().pureSymbol(pure).reportErrors(true)));
            for (const auto& r : results)
                if (r.isValid()) {
                    EXPECT_EQ(r.text(), HELLO); // never a false text
                    ++read;
                }
        }
    }
    EXPECT_GT(read, 0);
}
