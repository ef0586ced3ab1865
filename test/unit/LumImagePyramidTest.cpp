/*
 * Checks the repeated downscaling of an image into a stack of layers, and the bilinear enlargement
 * done by Upscaled. The constructor starts with a view of the input and adds layers by averaging
 * square blocks of the layer before, until the image is small enough or a side is shorter than the
 * factor. addLayer can also be called directly, which some tests use with a threshold of 0 to
 * build exactly one layer.
 */
#include "LumImagePyramid.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <stdexcept>
#include <vector>

using namespace Ormix;

namespace {

std::vector<std::pair<int, int>> Sizes(const LumImagePyramid& p)
{
    std::vector<std::pair<int, int>> res;
    for (const auto& l : p.layers) res.emplace_back(l.width(), l.height());
    return res;
}

} // namespace

TEST(LumImagePyramidTest, Layers)
{
    LumImage img(2000, 1000);
    using S = std::vector<std::pair<int, int>>;
    // Sizes are divided and rounded down, and the longer side decides whether to go on: 666 is
    // above 500, so another layer follows, while 222 is not. With factor 2 the last layer is 500
    // wide, which no longer exceeds the threshold.
    EXPECT_EQ(Sizes(LumImagePyramid(img, 500, 3)), (S{{2000, 1000}, {666, 333}, {222, 111}}));
    EXPECT_EQ(Sizes(LumImagePyramid(img, 500, 2)), (S{{2000, 1000}, {1000, 500}, {500, 250}}));
    // A threshold of 0 turns the automatic layers off.
    EXPECT_EQ(Sizes(LumImagePyramid(img, 0, 3)), (S{{2000, 1000}}));
    // The smaller side must be at least the factor: a 3000 x 2 strip is not downscaled by 3.
    LumImage strip(3000, 2);
    EXPECT_EQ(Sizes(LumImagePyramid(strip, 500, 3)), (S{{3000, 2}}));
    // 1500 is still above 500, but a height of 1 cannot be halved, so the stack ends here.
    EXPECT_EQ(Sizes(LumImagePyramid(strip, 500, 2)), (S{{3000, 2}, {1500, 1}}));

    LumImagePyramid p(img, 500, 4);
    // The first layer points at the caller's pixels, so the input must outlive the pyramid. Each
    // computed layer has its own buffer, hence one buffer fewer than layers.
    EXPECT_EQ(p.layers.front().data(), img.data());
    EXPECT_EQ(p.buffers.size(), p.layers.size() - 1);
}

TEST(LumImagePyramidTest, Factors)
{
    LumImage img(2000, 1000), small(100, 100);
    for (int f : {-1, 0, 1}) {
        // Factors below 2 are refused at once, even though an image of 100 x 100 needs no further
        // layer.
        EXPECT_THROW(LumImagePyramid(small, 500, f), std::invalid_argument);
        EXPECT_THROW(LumImagePyramid(small, 0, f), std::invalid_argument);
    }
    // Factors 5 to 7 fail only when a layer is needed.
    EXPECT_NO_THROW(LumImagePyramid(small, 500, 5));
    try {
        LumImagePyramid(img, 500, 5);
        FAIL();
    } catch (const std::invalid_argument& e) {
        EXPECT_STREQ(e.what(), "Invalid ReaderOptions::downscaleFactor");
    }
    LumImagePyramid p(small, 0, 2);
    EXPECT_THROW(p.addLayer(1), std::invalid_argument);
    EXPECT_THROW(p.addLayer(5), std::invalid_argument);
    // A refused factor must leave the stack as it was.
    EXPECT_EQ(p.layers.size(), 1u);
}

TEST(LumImagePyramidTest, RoundedBlockMeans)
{
    struct Case
    {
        int factor;
        std::vector<std::uint8_t> block;
        int mean;
    };
    // The mean is (sum + n * n / 2) / (n * n) in integers, so the added half is 2, 4 or 8 for
    // factors 2, 3 and 4.
    const Case cases[] = {
        {2, {0, 0, 0, 1}, 0}, // (1 + 2) / 4
        {2, {1, 1, 1, 0}, 1}, // (3 + 2) / 4
        {2, {255, 255, 255, 255}, 255},
        {3, {0, 0, 0, 0, 0, 0, 0, 0, 5}, 1},                      // (5 + 4) / 9
        {3, {0, 0, 0, 0, 0, 0, 0, 0, 4}, 0},                      // (4 + 4) / 9
        {4, {9, 9, 9, 9, 9, 9, 9, 9, 0, 0, 0, 0, 0, 0, 0, 0}, 5}, // (72 + 8) / 16
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.mean);
        // Two blocks side by side plus a column and a row that do not fill a block and are dropped.
        const int n = c.factor, w = 2 * n + 1, h = n + 1;
        LumImage img(w, h);
        // x % n repeats the block for the second output pixel. The leftover column and row hold
        // 200, so a mean that took them in would come out wrong.
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) img.data(x, y)[0] = x < 2 * n && y < n ? c.block[(y * n + x % n)] : 200;
        LumImagePyramid p(img, 0, n);
        p.addLayer(n);
        ASSERT_EQ(p.layers.size(), 2u);
        const auto& l = p.layers[1];
        ASSERT_EQ(l.width(), 2);
        ASSERT_EQ(l.height(), 1);
        EXPECT_EQ(l.data()[0], c.mean);
        EXPECT_EQ(l.data()[1], c.mean);
    }
}

TEST(LumImagePyramidTest, LayersChainAndReadFirstBytes)
{
    // Each layer is computed from the one before; views with other strides contribute their first byte.
    std::vector<std::uint8_t> rgb(16 * 8 * 3);
    // The first byte of each pixel holds its index, 0 to 127, and the other two hold 0xEE, so
    // reading the wrong byte shows up in the means.
    for (std::size_t i = 0; i < rgb.size(); ++i) rgb[i] = i % 3 == 0 ? static_cast<std::uint8_t>(i / 3) : 0xEE;
    ImageView iv(rgb.data(), 16, 8, ImageFormat::RGB);
    LumImagePyramid p(iv, 1, 2);
    ASSERT_EQ(p.layers.size(), 4u); // 16x8, 8x4, 4x2, 2x1
    EXPECT_EQ(p.layers[3].width(), 2);
    EXPECT_EQ(p.layers[3].height(), 1);
    // Layer 1 pixel (0, 0): bytes 0, 1, 16, 17 -> (34 + 2) / 4 = 9.
    EXPECT_EQ(*p.layers[1].data(0, 0), 9);
    for (int k = 1; k < 4; ++k) {
        const auto& prev = p.layers[k - 1];
        const auto& cur = p.layers[k];
        for (int y = 0; y < cur.height(); ++y)
            for (int x = 0; x < cur.width(); ++x) {
                // Starts at 2, half of the four pixels summed, so that the division rounds to
                // nearest.
                int sum = 2;
                for (int dy = 0; dy < 2; ++dy)
                    for (int dx = 0; dx < 2; ++dx) sum += *prev.data(2 * x + dx, 2 * y + dy);
                EXPECT_EQ(*cur.data(x, y), sum / 4);
            }
    }
}

namespace {

// The two-by-two bilinear formula, pixel by pixel: output o lies at (2 o + 1 - f) / (2 f) in the input, clamped.
int DirectUpscaled(const std::vector<std::uint8_t>& grey, int w, int h, int f, int ox, int oy)
{
    // Positions are counted in steps of 1 / (2 f) of an input pixel, which keeps the arithmetic in
    // integers.
    const int one = 2 * f;
    auto tap = [&](int o, int n, int& a, int& wb) {
        int pos = std::clamp(2 * o + 1 - f, 0, (n - 1) * one);
        // Stopping at n - 2 keeps the second tap a + 1 inside the image. For n = 2, f = 2 and o =
        // 3 the position 5 is clamped to 4, giving a = 0 and wb = 4: all weight goes to the last
        // pixel. This needs n to be at least 2.
        a = std::min(pos / one, n - 2);
        wb = pos - a * one;
    };
    int ax, wx, ay, wy;
    tap(ox, w, ax, wx);
    tap(oy, h, ay, wy);
    auto at = [&](int x, int y) { return grey[static_cast<std::size_t>(y) * w + x]; };
    int top = (one - wx) * at(ax, ay) + wx * at(ax + 1, ay);
    int bottom = (one - wx) * at(ax, ay + 1) + wx * at(ax + 1, ay + 1);
    // Both passes scale by one, so the sum is divided by one * one after adding half of it for
    // rounding.
    return ((one - wy) * top + wy * bottom + one * one / 2) / (one * one);
}

} // namespace

TEST(LumImagePyramidTest, UpscaledMatchesTheDirectFormula)
{
    struct Case
    {
        int w, h, factor;
        bool inverted, rgb;
    };
    for (auto c : {Case{2, 2, 2, false, false}, Case{7, 3, 2, true, false}, Case{13, 9, 3, false, true},
                   Case{5, 11, 3, true, false}, Case{6, 4, 4, false, false}, Case{9, 5, 5, true, true}}) {
        std::vector<std::uint8_t> grey(static_cast<std::size_t>(c.w) * c.h);
        unsigned seed = 12345;
        // Unsigned arithmetic wraps, so the fixed seed gives a repeatable pixel sequence.
        for (auto& g : grey) g = static_cast<std::uint8_t>((seed = seed * 1103515245 + 12345) >> 16);
        std::vector<std::uint8_t> rgb(grey.size() * 3);
        // The grey value goes into the green byte while red and blue hold constants, so for RGB
        // input Upscaled has to take green alone, not a weighted luminance.
        for (std::size_t i = 0; i < grey.size(); ++i) rgb[3 * i + 1] = grey[i], rgb[3 * i] = 17, rgb[3 * i + 2] = 230;
        ImageView view = c.rgb ? ImageView(rgb.data(), c.w, c.h, ImageFormat::RGB)
                               : ImageView(grey.data(), c.w, c.h, ImageFormat::Lum);
        LumImage up = Upscaled(view, c.factor, c.inverted);
        ASSERT_EQ(up.width(), c.w * c.factor);
        ASSERT_EQ(up.height(), c.h * c.factor);
        for (int y = 0; y < up.height(); ++y)
            for (int x = 0; x < up.width(); ++x) {
                int v = DirectUpscaled(grey, c.w, c.h, c.factor, x, y);
                // Inversion applies to the rounded result; inverting before the division could
                // round ties the other way.
                ASSERT_EQ(*up.data(x, y), c.inverted ? 255 - v : v)
                    << c.w << "x" << c.h << " f" << c.factor << " at " << x << "," << y;
            }
    }
    std::uint8_t one = 7;
    // A single pixel has no neighbour to interpolate with, and the answer is an empty image.
    EXPECT_EQ(Upscaled(ImageView(&one, 1, 1, ImageFormat::Lum), 2).width(), 0);
}
