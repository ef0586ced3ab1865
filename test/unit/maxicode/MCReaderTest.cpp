/*
 * Copyright 2026 Ormix developers
 */
#include "MCTestSymbols.h"

#include "ReadBarcode.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

using namespace Ormix;
using namespace Ormix::MaxiCode::Test;

namespace {

// A mode 4 symbol of upper-case letters, digits and spaces (code set A).
BitMatrix Symbol(const std::string& text)
{
    std::vector<int> message;
    // Space is 32, digits start at 48 and letters at 1: "A1" becomes 1, 49. Other characters come
    // out wrong: a lower-case "a" would give 33, which is PAD.
    for (char c : text) message.push_back(c == ' ' ? 32 : c <= '9' ? c - '0' + 48 : c - 'A' + 1);
    std::vector<int> primary = {4};
    // Nine message codewords follow the mode; a shorter text is filled up with PAD.
    for (int i = 0; i < 9; ++i) primary.push_back(i < static_cast<int>(message.size()) ? message[i] : 33);
    // Texts of up to nine characters give an empty secondary message, which EncodeSymbol pads.
    // "PURE SYMBOL" has 11, so its last two letters are read from there.
    std::vector<int> secondary(message.size() > 9 ? message.begin() + 9 : message.end(), message.end());
    return GridFromCodewords(EncodeSymbol(primary, secondary));
}

// Restricted to one format, so no other reader can add results of its own.
ReaderOptions MaxiCodeOnly() { return ReaderOptions().formats(BarcodeFormat::MaxiCode); }

// Keeps the order of the results; a caller that doesn't want to depend on it has to sort.
std::vector<std::string> Texts(const Results& results)
{
    std::vector<std::string> res;
    for (const auto& r : results) res.push_back(r.text());
    return res;
}

} // namespace

TEST(MaxiCodeReaderTest, PureSymbol)
{
    // Module size 4 puts the symbol between about x = 12 and x = 132, so it fits the 140 pixels
    // with a light margin.
    auto img = DrawSymbol(Symbol("PURE SYMBOL"), 140, 130, {.moduleSize = 4, .cx = 70, .cy = 66});
    auto r = ReadBarcode(img, MaxiCodeOnly().pureSymbol(true));
    ASSERT_TRUE(r.isValid());
    EXPECT_EQ(r.format(), BarcodeFormat::MaxiCode);
    EXPECT_EQ(r.text(), "PURE SYMBOL");
    EXPECT_EQ(r.ecLevel(), "4");
    EXPECT_EQ(r.symbologyIdentifier(), "]U0");
    // the position is the bounding box of the symbol's modules
    EXPECT_NEAR(r.position().topLeft().x, 70 - 14.5 * 4, 4);
    // Column 29 is centred 15 modules to the right of the bull's-eye and reaches half a module
    // further: 70 + 62 = 132, with one module of tolerance.
    EXPECT_NEAR(r.position().bottomRight().x, 70 + 15.5 * 4, 4);

    // the pure reading alone does not find a turned symbol
    auto turned = DrawSymbol(Symbol("PURE SYMBOL"), 200, 200, {.moduleSize = 4, .degrees = 30, .cx = 100, .cy = 100});
    EXPECT_FALSE(ReadBarcode(turned, MaxiCodeOnly().pureSymbol(true)).isValid());
}

TEST(MaxiCodeReaderTest, TurnedAndSkewed)
{
    struct Case
    {
        // The defaults mean an undistorted drawing, so a case lists values only up to the last one
        // it changes.
        double moduleSize, degrees, stretch, shear, ringScale = 1, rowScale = 1, perspectiveX = 0, perspectiveY = 0;
    };
    const Case cases[] = {
        {4, 0, 0, 0},
        {4, 12, 0, 0},
        {3.5, 45, 0, 0},
        {5, 90, 0, 0},
        {4, 137, 0, 0},
        {6, 180, 0, 0},
        {4, 211, 0, 0},
        {3.2, 299, 0, 0},
        {4.5, 333, 0, 0},
        {4, 20, 0.07, 0},
        {4, 250, -0.07, 0},
        {4, 70, 0, 0.08},
        {4.5, 160, 0.05, -0.06},
        // the bull's-eye and the row distance of real encoders, a few percent off the nominal geometry
        {4, 33, 0, 0, 1.08, 0.95},
        {4, 290, 0.03, 0.03, 0.92, 1.05},
        {5, 120, 0, 0, 1.1, 1},
        // seen at an angle
        {4, 10, 0, 0, 1, 1, 0.0012, 0},
        {4, 200, 0, 0, 1, 1, -0.0008, 0.001},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.degrees) + " degrees, stretch " + std::to_string(c.stretch) + ", shear " +
                     std::to_string(c.shear) + ", rings " + std::to_string(c.ringScale) + ", rows " +
                     std::to_string(c.rowScale) + ", perspective " + std::to_string(c.perspectiveX));
        // At the largest module size, 6, the symbol extends about 100 pixels from the centre,
        // which still fits the image at any of these angles.
        auto img = DrawSymbol(Symbol("TURNED 123"), 260, 240,
                              {.moduleSize = c.moduleSize,
                               .degrees = c.degrees,
                               .stretch = c.stretch,
                               .shear = c.shear,
                               .cx = 128,
                               .cy = 122,
                               .ringScale = c.ringScale,
                               .rowScale = c.rowScale,
                               .perspectiveX = c.perspectiveX,
                               .perspectiveY = c.perspectiveY});
        auto results = ReadBarcodes(img, MaxiCodeOnly());
        // Exactly one: a symbol reported twice under slightly different positions would fail as
        // well. ASSERT also protects the access to results[0].
        ASSERT_EQ(results.size(), 1u);
        EXPECT_EQ(results[0].text(), "TURNED 123");
        // the position surrounds the bull's-eye
        auto q = results[0].position();
        // The midpoint between two opposite corners is the centre of the position, whatever the
        // rotation. It may be off by 1.5 modules, 6 pixels at module size 4.
        EXPECT_NEAR((q[0].x + q[2].x) / 2.0, 128.5, c.moduleSize * 1.5);
        EXPECT_NEAR((q[0].y + q[2].y) / 2.0, 122, c.moduleSize * 1.5);
    }
}

TEST(MaxiCodeReaderTest, AmongOtherContent)
{
    // two symbols, one inverted label, text-like blocks and a lone ring pattern in one picture
    LumImage img(520, 400);
    // Slightly darker than the 230 that Draw uses for light modules, so the ground around the
    // symbols isn't perfectly uniform.
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x) *img.data(x, y) = 225;
    for (int i = 0; i < 40; ++i) { // blocks along the edges
        // Odd blocks go to the top edge (y from 5 to 24), even ones to the bottom (370 to 389),
        // clear of both symbols. The remainders scatter them in the same way on every run.
        const int x0 = (i * 97) % 500, y0 = i % 2 ? 5 + (i * 13) % 20 : 370 + (i * 7) % 20;
        for (int y = y0; y < y0 + 8 && y < img.height(); ++y)
            for (int x = x0; x < x0 + 15 && x < img.width(); ++x) *img.data(x, y) = 40;
    }
    Draw(img, Symbol("FIRST"), {.moduleSize = 3.5, .degrees = 15, .cx = 120, .cy = 190});
    Draw(img, Symbol("SECOND"), {.moduleSize = 4, .degrees = 250, .cx = 370, .cy = 200});
    // a bull's-eye without a symbol around it
    Draw(img, BitMatrix(30, 33), {.moduleSize = 3, .cx = 240, .cy = 340});

    auto texts = Texts(ReadBarcodes(img, MaxiCodeOnly()));
    // Sorted so that the test doesn't depend on the order in which the symbols are found.
    std::sort(texts.begin(), texts.end());
    // Equality also excludes a result from the lone bull's-eye or the blocks.
    EXPECT_EQ(texts, (std::vector<std::string>{"FIRST", "SECOND"}));

    auto inverted =
        DrawSymbol(Symbol("LIGHT ON DARK"), 220, 220, {.degrees = 40, .cx = 110, .cy = 110, .inverted = true});
    auto r = ReadBarcode(inverted, MaxiCodeOnly());
    ASSERT_TRUE(r.isValid());
    EXPECT_EQ(r.text(), "LIGHT ON DARK");
    // The text alone wouldn't show that the swapped colours were noticed.
    EXPECT_TRUE(r.isInverted());
}

TEST(MaxiCodeReaderTest, NothingToRead)
{
    // blank, noise, stripes and a ring pattern alone: no result and no crash
    std::vector<LumImage> images;
    images.emplace_back(100, 100);
    LumImage noise(300, 200);
    // A fixed seed gives the same noise on every run, so a failure can be repeated.
    uint32_t seed = 12345;
    for (int y = 0; y < noise.height(); ++y)
        for (int x = 0; x < noise.width(); ++x) {
            // Linear congruential generator. The unsigned arithmetic wraps at 32 bits by
            // definition, and bit 16 is used below because the lowest bits of such a generator
            // repeat after very few steps.
            seed = seed * 1103515245 + 12345;
            *noise.data(x, y) = (seed >> 16) & 1 ? 0 : 255;
        }
    images.push_back(std::move(noise));
    LumImage stripes(240, 120);
    // Vertical bars 3 pixels wide, alternating light and dark.
    for (int y = 0; y < stripes.height(); ++y)
        for (int x = 0; x < stripes.width(); ++x) *stripes.data(x, y) = (x / 3) % 2 ? 0 : 255;
    images.push_back(std::move(stripes));
    // An empty grid has no dark modules, so Draw paints only the rings.
    images.push_back(DrawSymbol(BitMatrix(30, 33), 130, 130, {.moduleSize = 4, .cx = 62, .cy = 62}));
    for (const auto& img : images) EXPECT_TRUE(ReadBarcodes(img, MaxiCodeOnly()).empty());
}
