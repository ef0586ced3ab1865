/*
 * Copyright 2026 Ormix developers
 */
#include "PDFTestSymbols.h"

#include "BitMatrix.h"
#include "DecoderResult.h"
#include "pdf417/PDFBoundingBox.h"
#include "pdf417/PDFDetector.h"
#include "pdf417/PDFScanningDecoder.h"

#include <gtest/gtest.h>

#include <random>

using namespace Ormix;
using namespace Ormix::Pdf417;

namespace {

// Renders a known symbol as a grey picture, thresholds it into a BitMatrix and hands it to the
// detector, whose corner points then go to the scanning decoder. The other tests leave that path
// at one end: random or impossible corners go straight to the bounding box and the decoder, and
// images without a symbol go to the detector alone.
BitMatrix Binarized(const Pdf417::Test::Picture& p)
{
    BitMatrix m(p.width, p.height);
    for (int y = 0; y < p.height; ++y)
        for (int x = 0; x < p.width; ++x)
            if (p.pixels[y * p.width + x] < 128) m.set(x, y);
    return m;
}

} // namespace

TEST(PDF417ScanningDecoderTest, DecodesFromTheDetectorsCorners)
{
    auto bits = Binarized(Pdf417::Test::Render(Pdf417::Test::HELLO_WORLD, 3));
    auto found = Detector::Detect(bits, false, false);
    ASSERT_EQ(found.points.size(), 1u);
    ASSERT_EQ(found.rotation, 0);
    const auto& v = found.points.front();
    // The first two points are the left side and the last two the right. 48 and 54 bracket 51, the
    // pixel width of a 17-module codeword at 3 pixels per module.
    auto res = ScanningDecoder::Decode(bits, v[4], v[5], v[6], v[7], 48, 54);
    EXPECT_TRUE(res.isValid());
    EXPECT_EQ(res.content().text(TextMode::Plain), "PDF417 fixture: Hello, World! 12345");
    // Only the left side known: the right one is taken from the image edge.
    auto left = ScanningDecoder::Decode(bits, v[4], v[5], nullptr, nullptr, 48, 54);
    EXPECT_TRUE(left.isValid());
    // Upside down: the row indicators count the rows downwards.
    auto turned = bits.copy();
    turned.rotate180();
    auto found180 = Detector::Detect(turned, false, false);
    ASSERT_EQ(found180.points.size(), 1u);
    EXPECT_EQ(found180.rotation, 180);
}

TEST(PDF417ScanningDecoderTest, ImpossibleCornersGiveNothing)
{
    auto bits = Binarized(Pdf417::Test::Render(Pdf417::Test::HELLO_WORLD, 3));
    BoundingBox box;
    // A side with only one corner, no side at all, corners off the image.
    EXPECT_FALSE(BoundingBox::Create(100, 100, ResultPoint(1, 1), nullptr, nullptr, nullptr, box));
    EXPECT_FALSE(BoundingBox::Create(100, 100, nullptr, nullptr, ResultPoint(1, 1), nullptr, box));
    EXPECT_FALSE(BoundingBox::Create(100, 100, nullptr, nullptr, nullptr, nullptr, box));
    EXPECT_FALSE(BoundingBox::Create(100, 100, ResultPoint(-5, 1), ResultPoint(1, 50), nullptr, nullptr, box));

    std::mt19937 rng(929);
    // Gives -20 to limit + 19, so points fall inside the image and up to 20 pixels outside. The
    // cast to int must come before the subtraction, as rng() is unsigned and would wrap.
    auto coord = [&](int limit) { return static_cast<float>(static_cast<int>(rng() % (limit + 40)) - 20); };
    for (int i = 0; i < 2000; ++i) {
        auto point = [&]() -> Nullable<ResultPoint> {
            // About one corner in five is absent, which mixes full, one-sided and empty sets.
            if (rng() % 5 == 0) return nullptr;
            return ResultPoint(coord(bits.width()), coord(bits.height()));
        };
        DecoderResult res;
        ASSERT_NO_THROW(res = ScanningDecoder::Decode(bits, point(), point(), point(), point(),
                                                      static_cast<int>(rng() % 80), static_cast<int>(rng() % 80)));
        // Random corners may happen to suit the symbol; a valid result must then carry the true
        // text, not a misread one.
        if (res.isValid()) { EXPECT_EQ(res.content().text(TextMode::Plain), "PDF417 fixture: Hello, World! 12345"); }
    }
}

TEST(PDF417DetectorTest, NoStartPatternInTinyOrEmptyImages)
{
    BitMatrix tiny(200, 8);
    for (int x = 0; x < 200; x += 3) tiny.set(x, 4);
    EXPECT_FALSE(HasStartPattern(tiny, false));
    EXPECT_TRUE(Detector::Detect(BitMatrix(300, 300), true, true).points.empty());
}
