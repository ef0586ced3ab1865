/*
 * Copyright 2026 Ormix developers
 */
#include "aztec/AZDetector.h"
#include "aztec/AZDecoder.h"

#include "AZTestSymbols.h"
#include "BitMatrix.h"
#include "DecoderResult.h"
#include "PerspectiveTransform.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <utility>
#include <vector>

using namespace Ormix;
using namespace Ormix::Aztec;
using namespace Ormix::Aztec::Test;

namespace {

// Going through Decode means that a matching text also confirms the sampled grid, the layer count
// and the codeword count.
std::string Text(const Aztec::DetectorResult& r) { return Decode(r).content().text(TextMode::Plain); }

} // namespace

// An undamaged, upright symbol must give the same result through both detection paths.
TEST(AZDetectorTest, PureAndCamera)
{
    for (bool pure : {true, false}) {
        auto r = Detect(SymbolImage(Grid(AZTEC)), pure, false);
        ASSERT_TRUE(r.isValid()) << pure;
        EXPECT_TRUE(r.isCompact());
        EXPECT_EQ(r.layerCount(), 1);
        EXPECT_EQ(r.bits().width(), 15);
        EXPECT_FALSE(r.isMirrored());
        EXPECT_EQ(r.runeCode(), -1);
        EXPECT_EQ(Text(r), "AZTEC");
        // 3 modules of quiet zone at 3 pixels each
        EXPECT_EQ(r.position()[0], PointI(9, 9));
        // The far corner is 9 + 15 modules * 3 pixels = 54, one past the symbol's last pixel.
        EXPECT_EQ(r.position()[2], PointI(54, 54));
    }
    // In a blank image the single-symbol call still returns a result object, which callers must
    // test with isValid(). Its rune code of -1 keeps it from being taken for a rune.
    EXPECT_FALSE(Detect(BitMatrix(60, 60), false, true).isValid());
    EXPECT_FALSE(Detect(BitMatrix(60, 60), true, false).isValid());
    EXPECT_EQ(Detect(BitMatrix(60, 60), false, true).runeCode(), -1);
}

TEST(AZDetectorTest, Rune)
{
    // at one pixel per module, the white last row leaves a bounding box of 11 x 10
    for (int scale : {1, 3}) {
        auto r = Detect(SymbolImage(Grid(RUNE_68), scale), true, false);
        ASSERT_TRUE(r.isValid()) << scale;
        EXPECT_EQ(r.layerCount(), 0);
        EXPECT_EQ(r.runeCode(), 68);
        EXPECT_EQ(r.bits().width(), 11);
        EXPECT_EQ(Text(r), "068");
    }
    auto r = Detect(SymbolImage(Grid(RUNE_68)), false, true);
    EXPECT_EQ(r.runeCode(), 68);
}

// Two mirror states times four quarter turns cover all eight ways the symbol can lie in the image.
// The text must stay the same, and only the mirroring may change isMirrored().
TEST(AZDetectorTest, RotatedAndMirrored)
{
    for (bool mirror : {false, true})
        for (int rotation = 0; rotation < 4; ++rotation) {
            // A new grid for each round, because mirror() and rotate90() change it in place.
            BitMatrix grid = Grid(AZTEC);
            if (mirror) grid.mirror();
            for (int i = 0; i < rotation; ++i) grid.rotate90();
            auto r = Detect(SymbolImage(grid), false, false);
            ASSERT_TRUE(r.isValid()) << mirror << rotation;
            EXPECT_EQ(r.isMirrored(), mirror) << rotation;
            EXPECT_EQ(Text(r), "AZTEC") << mirror << rotation;
            // the symbol's top-left corner sits in one of the image's corners of the symbol
            auto tl = r.position()[0];
            // Each coordinate is either 9 or 54, the two ends of the symbol in the image. Which
            // corner it is depends on the rotation and the mirroring.
            EXPECT_TRUE((tl.x == 9 || tl.x == 54) && (tl.y == 9 || tl.y == 54)) << tl.x << "," << tl.y;
        }
}

TEST(AZDetectorTest, DamagedOrientationAndModeMessage)
{
    // compact: centre (7, 7), orientation marks at radius 5, mode message on rows and columns 2 and 12
    struct Case
    {
        const char* name;
        // Modules to invert. The corner marks lie at 7 - 5 = 2 and 7 + 5 = 12; two wrong bits are
        // tolerated there, three are not. The compact mode message has seven 4-bit words, five of
        // them for error correction, so two damaged words can be repaired and a third is too many.
        // The flips in those rows therefore hit different words.
        std::vector<PointI> flips;
        bool found;
    } cases[] = {
        {"two orientation bits", {{2, 2}, {12, 12}}, true},
        {"three orientation bits", {{2, 2}, {12, 12}, {3, 12}}, false},
        {"one mode message word", {{4, 2}}, true},
        {"two mode message words", {{4, 2}, {12, 6}}, true},
        {"three mode message words", {{4, 2}, {12, 6}, {12, 9}}, false},
    };
    for (const auto& c : cases) {
        // Damage must not add up across the rows, so each starts from an intact symbol.
        BitMatrix grid = Grid(AZTEC);
        for (auto p : c.flips) grid.flip(p.x, p.y);
        auto r = Detect(SymbolImage(grid), false, false);
        EXPECT_EQ(r.isValid(), c.found) << c.name;
        if (c.found) { EXPECT_EQ(Text(r), "AZTEC") << c.name; }
    }
}

TEST(AZDetectorTest, ThoroughSearchScansEveryRow)
{
    // a symbol in the top quarter of a tall image is below the normal scan's margin
    BitMatrix symbol = SymbolImage(Grid(AZTEC), 3, 2);
    // Only the top eighth of the image holds the symbol; the rest stays white.
    BitMatrix image(symbol.width(), 8 * symbol.height());
    for (int y = 0; y < symbol.height(); ++y)
        for (int x = 0; x < symbol.width(); ++x) image.set(x, y, symbol.get(x, y));
    EXPECT_FALSE(Detect(image, false, false).isValid());
    EXPECT_TRUE(Detect(image, false, true).isValid());
}

TEST(AZDetectorTest, MultipleSymbols)
{
    // The loop below copies both images with the size of the first, so the two symbols must have
    // the same dimensions.
    BitMatrix a = SymbolImage(Grid(AZTEC)), b = SymbolImage(Grid(INIT));
    BitMatrix image(a.width() + b.width(), a.height());
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x) {
            image.set(x, y, a.get(x, y));
            image.set(a.width() + x, y, b.get(x, y));
        }
    // The last argument limits the number of results: 0 finds both symbols, 1 stops at the first.
    EXPECT_EQ(Detect(image, false, true, 0).size(), 2u);
    EXPECT_EQ(Detect(image, false, true, 1).size(), 1u);
}

TEST(AZDetectorTest, SampleOrientationMarks)
{
    // module coordinates around the centre of the AZTEC symbol, 3 pixels per module and 3 modules of quiet zone
    auto image = SymbolImage(Grid(AZTEC));
    // Maps the module square from -1 to 1 around the centre. The centre lies at 9 + 7.5 * 3 = 31.5
    // pixels, so -1 becomes 28.5 and 1 becomes 34.5.
    PerspectiveTransform mod2Pix(
        QuadrilateralF(PointF(-1, -1), PointF(1, -1), PointF(1, 1), PointF(-1, 1)),
        QuadrilateralF(PointF(28.5, 28.5), PointF(34.5, 28.5), PointF(34.5, 34.5), PointF(28.5, 34.5)));
    // Twelve bits, three for each corner: 111, 011, 100 and 000. All four differ, which is what
    // makes the rotation recognizable.
    EXPECT_EQ(SampleOrientationMarks(image, mod2Pix, 5), 0xEE0);
    // the ring at radius 20 lies outside the image
    EXPECT_EQ(SampleOrientationMarks(image, mod2Pix, 20), 0);
}

TEST(AZDetectorTest, ArbitraryInput)
{
    // noise, damaged symbols and detector results of any size must neither crash nor read out of bounds
    std::mt19937 rng(14);
    // The damage grows with i, from an intact symbol to 199 flips, while the scale runs from 1 to
    // 3 and the quiet zone from 0 to 3. The fixed seed makes a failing round repeatable.
    for (int i = 0; i < 200; ++i) {
        BitMatrix image = SymbolImage(Grid(i % 2 ? AZTEC : RUNE_68), 1 + i % 3, i % 4);
        for (int k = 0; k < i; ++k)
            image.flip(static_cast<int>(rng() % image.width()), static_cast<int>(rng() % image.height()));
        for (bool pure : {false, true})
            for (auto& r : Detect(image, pure, true, 0)) {
                (void)Decode(r);
                (void)RefineGrid(image, r);
            }
    }
    // Skips the detector and gives Decode parameters that need not fit the grid or each other:
    // sizes from 1 to 40, data codewords from -10 to 2989, layers from -2 to 37 and rune codes
    // from -20 to 279.
    for (int i = 0; i < 200; ++i) {
        const int size = 1 + static_cast<int>(rng() % 40);
        BitMatrix grid(size, size);
        for (int k = 0; k < size * size / 2; ++k)
            grid.set(static_cast<int>(rng() % size), static_cast<int>(rng() % size));
        Aztec::DetectorResult r(Ormix::DetectorResult(std::move(grid), QuadrilateralI{}), rng() % 2,
                                static_cast<int>(rng() % 3000) - 10, static_cast<int>(rng() % 40) - 2, false, false,
                                static_cast<int>(rng() % 300) - 20);
        auto d = Decode(r);
        // Whatever the input, Decode must either report an error or return content; an empty
        // result without an error is not allowed.
        EXPECT_TRUE(d.error() || !d.content().empty());
    }
}
