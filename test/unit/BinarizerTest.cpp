#include "BinaryBitmap.h"
#include "GlobalHistogramBinarizer.h"
#include "HybridBinarizer.h"
#include "ImageView.h"
#include "LumImagePyramid.h"
#include "ReadBarcode.h"
#include "ThresholdBinarizer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <thread>
#include <vector>

using namespace Ormix;

namespace {

// A luminance image with structure: a gradient, a few dark squares and some deterministic noise.
LumImage MakeImage(int w, int h, unsigned seed = 1)
{
    LumImage img(w, h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            seed = seed * 1103515245u + 12345u;
            int v = 60 + (x * 120) / w + (y * 60) / h + static_cast<int>((seed >> 16) % 21) - 10;
            if (((x / 7) + (y / 5)) % 3 == 0) v -= 90;
            img.data(x, y)[0] = static_cast<std::uint8_t>(std::clamp(v, 0, 255));
        }
    return img;
}

LumImage MakeRow(std::vector<std::uint8_t> values)
{
    LumImage img(static_cast<int>(values.size()), 1);
    std::copy(values.begin(), values.end(), img.data());
    return img;
}

// Straightforward per-pixel version of the block algorithm, to check the vectorized one against.
BitMatrix ReferenceHybrid(const ImageView& iv)
{
    const int w = iv.width(), h = iv.height(), sw = (w + 7) / 8, sh = (h + 7) / 8;
    auto origin = [](int b, int size) { return std::min(b * 8, size - 8); };
    std::vector<int> t(sw * sh), s(sw * sh);
    for (int by = 0; by < sh; ++by)
        for (int bx = 0; bx < sw; ++bx) {
            int mn = 255, mx = 0;
            for (int y = 0; y < 8; ++y)
                for (int x = 0; x < 8; ++x) {
                    int v = *iv.data(origin(bx, w) + x, origin(by, h) + y);
                    mn = std::min(mn, v);
                    mx = std::max(mx, v);
                }
            t[by * sw + bx] = mx - mn > 24 ? (mx + mn) / 2 : 0;
        }
    for (int y = 0; y < sh; ++y)
        for (int x = 0; x < sw; ++x) {
            int cx = std::clamp(x, 2, sw - 3), cy = std::clamp(y, 2, sh - 3);
            int sum = 2 * t[y * sw + x], n = t[y * sw + x] ? 2 : 0;
            for (int dy = -2; dy <= 2; ++dy)
                for (int dx = -2; dx <= 2; ++dx) {
                    int v = t[(cy + dy) * sw + cx + dx];
                    sum += v;
                    n += v != 0;
                }
            s[y * sw + x] = n ? sum / n : 0;
        }
    for (int i = 0; i < sw * sh; ++i)
        if (s[i] == 0) {
            int j = i;
            while (j < sw * sh && s[j] == 0) ++j;
            if (j < sw * sh)
                s[i] = s[j];
            else if (i > 0)
                s[i] = s[i - 1];
        }
    BitMatrix res(w, h);
    for (int by = 0; by < sh; ++by)
        for (int bx = 0; bx < sw; ++bx)
            for (int y = 0; y < 8; ++y)
                for (int x = 0; x < 8; ++x) {
                    int px = origin(bx, w) + x, py = origin(by, h) + y;
                    res.set(px, py, *iv.data(px, py) <= s[by * sw + bx]);
                }
    return res;
}

PatternRow Row(const BinaryBitmap& bitmap, int row = 0, int rotation = 0)
{
    PatternRow res;
    EXPECT_TRUE(bitmap.getPatternRow(row, rotation, res));
    return res;
}

} // namespace

TEST(BinarizerTest, EstimateBlackPoint)
{
    GlobalHistogramBinarizer::Histogram h{};
    h[25] = 100; // uniform luminance 200: peaks 0 and 25, valley 17
    EXPECT_EQ(GlobalHistogramBinarizer::EstimateBlackPoint(h), 136);
    h = {};
    h[1] = 100; // uniform luminance 10: the peaks 0 and 1 are too close
    EXPECT_EQ(GlobalHistogramBinarizer::EstimateBlackPoint(h), -1);
    h = {};
    h[4] = 50;
    h[28] = 80;
    h[16] = 5;
    EXPECT_EQ(GlobalHistogramBinarizer::EstimateBlackPoint(h), 20 << 3);
}

TEST(BinarizerTest, UniformImages)
{
    LumImage dark(50, 50), bright(50, 50);
    std::fill_n(dark.data(), 2500, 10);
    std::fill_n(bright.data(), 2500, 200);

    GlobalHistogramBinarizer gDark(dark), gBright(bright);
    EXPECT_EQ(gDark.getBitMatrix(), nullptr);
    PatternRow row;
    EXPECT_FALSE(gDark.getPatternRow(0, 0, row));
    ASSERT_NE(gBright.getBitMatrix(), nullptr);
    EXPECT_EQ(*gBright.getBitMatrix(), BitMatrix(50, 50)); // black point 136: all white

    // The hybrid blocks see no contrast (a range of at most 24), all thresholds stay 0: only pixels of value 0
    // are black.
    EXPECT_EQ(*HybridBinarizer(bright).getBitMatrix(), BitMatrix(50, 50));
    LumImage flat(40, 40);
    std::fill_n(flat.data(), 1600, 24);
    flat.data(7, 9)[0] = 0;
    flat.data(8, 9)[0] = 1;
    BitMatrix expected(40, 40);
    expected.set(7, 9);
    EXPECT_EQ(*HybridBinarizer(flat).getBitMatrix(), expected);
}

TEST(BinarizerTest, PatternRows)
{
    struct Case
    {
        std::vector<std::uint8_t> pixels;
        PatternRow expected;
    };
    const Case cases[] = {
        {{255, 255, 0, 0, 0, 255}, {2, 3, 1}},
        {{0, 255}, {0, 1, 1}},
        {{0, 0, 0, 0}, {0, 4, 0}},
        {{255, 0, 255, 0, 0}, {1, 1, 1, 2, 0}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::PrintToString(c.expected));
        auto img = MakeRow(c.pixels);
        EXPECT_EQ(Row(ThresholdBinarizer(img, 127)), c.expected);
        PatternRow fromCells;
        GetPatternRow(c.pixels.data(), c.pixels.data() + c.pixels.size(), fromCells);
        // GetPatternRow counts non-zero cells as black, so invert the luminance meaning.
        std::vector<std::uint8_t> cells(c.pixels.size());
        std::transform(c.pixels.begin(), c.pixels.end(), cells.begin(), [](auto v) { return v < 128; });
        GetPatternRow(cells.data(), cells.data() + cells.size(), fromCells);
        EXPECT_EQ(fromCells, c.expected);
    }
}

TEST(BinarizerTest, PatternRowsOfRandomRuns)
{
    // Runs of all lengths around the 8-cell steps of the run search, with any non-zero value counting as black.
    std::uint32_t seed = 7;
    auto next = [&] { return (seed = seed * 1664525u + 1013904223u) >> 8; };
    for (int trial = 0; trial < 200; ++trial) {
        std::vector<std::uint8_t> cells;
        PatternRow expected{0};
        bool black = next() % 2;
        if (!black) expected.clear();
        const int runs = static_cast<int>(next() % 12);
        for (int r = 0; r < runs; ++r, black = !black) {
            const int len = 1 + static_cast<int>(next() % 20);
            for (int i = 0; i < len; ++i) cells.push_back(black ? static_cast<std::uint8_t>(1 + next() % 255) : 0);
            expected.push_back(static_cast<PatternType>(len));
        }
        if (cells.empty())
            expected = {0};
        else if (black == false) // the last run was black
            expected.push_back(0);
        PatternRow row{9, 9, 9};
        GetPatternRow(cells.data(), cells.data() + cells.size(), row);
        ASSERT_EQ(row, expected) << trial;
    }
}

TEST(BinarizerTest, MatrixPatternRowTransposed)
{
    BitMatrix m(3, 3);
    m.set(1, 2);
    PatternRow row;
    GetPatternRow(m, 1, row, true);
    EXPECT_EQ(row, (PatternRow{0, 1, 2}));
    GetPatternRow(m, 2, row, false);
    EXPECT_EQ(row, (PatternRow{1, 1, 1}));
    EXPECT_THROW(GetPatternRow(m, 3, row, false), std::out_of_range);
    EXPECT_THROW(GetPatternRow(m, -1, row, true), std::out_of_range);
}

TEST(BinarizerTest, ThresholdBinarizer)
{
    auto img = MakeRow({0, 1, 0, 200, 127, 128});
    ThresholdBinarizer zero(img, 0), t127(img, 127);
    BitMatrix expected(6, 1);
    expected.set(0, 0);
    expected.set(2, 0);
    EXPECT_EQ(*zero.getBitMatrix(), expected);
    EXPECT_EQ(Row(zero), (PatternRow{0, 1, 1, 1, 3}));
    EXPECT_EQ(Row(t127), (PatternRow{0, 3, 1, 1, 1}));

    // Colour views are read on their green byte, at the pixel stride, for the matrix and the rows.
    std::vector<std::uint8_t> rgb = {255, 0, 255, 0, 255, 0, 0, 10, 0};
    ImageView iv(rgb.data(), 3, 1, ImageFormat::RGB);
    ThresholdBinarizer colour(iv, 127);
    BitMatrix ce(3, 1);
    ce.set(0, 0);
    ce.set(2, 0);
    EXPECT_EQ(*colour.getBitMatrix(), ce);
    EXPECT_EQ(Row(colour), (PatternRow{0, 1, 1, 1, 0}));
    // Rotated by 90, the row 0 is the image's column 0 read bottom-up.
    EXPECT_EQ(Row(colour, 0, 90), (PatternRow{0, 1, 0}));

    PatternRow row;
    EXPECT_FALSE(colour.getPatternRow(1, 0, row));
    EXPECT_FALSE(colour.getPatternRow(-1, 0, row));
}

TEST(BinarizerTest, GlobalHistogramRowSharpens)
{
    // A lone bar pixel of 160 between whites of 200 is black after sharpening ((640 - 400) / 2 = 120), while
    // without sharpening it would be white (the black point 136 lies below 160).
    std::vector<std::uint8_t> px = {200, 200, 200, 16, 16, 200, 200, 160, 200, 200, 16, 200, 200};
    GlobalHistogramBinarizer::Histogram h{};
    for (auto v : px) h[v >> 3]++;
    ASSERT_EQ(GlobalHistogramBinarizer::EstimateBlackPoint(h), 136);
    auto img = MakeRow(px);
    EXPECT_EQ(Row(GlobalHistogramBinarizer(img)), (PatternRow{3, 2, 2, 1, 2, 1, 2}));

    PatternRow row;
    auto narrow = MakeRow({0, 255});
    EXPECT_FALSE(GlobalHistogramBinarizer(narrow).getPatternRow(0, 0, row));
    EXPECT_FALSE(GlobalHistogramBinarizer(img).getPatternRow(1, 0, row));
}

TEST(BinarizerTest, BlackPointPixelIsWhiteInRowsButBlackInMatrix)
{
    // Rows: the first pixel (not sharpened) equals the row's own black point and is white (value < bp).
    bool found = false;
    for (int v = 24; v < 200 && !found; v += 8) {
        std::vector<std::uint8_t> px(330, 200);
        std::fill_n(px.begin() + 60, 30, 16);
        px[0] = static_cast<std::uint8_t>(v);
        GlobalHistogramBinarizer::Histogram h{};
        for (auto p : px) h[p >> 3]++;
        if (GlobalHistogramBinarizer::EstimateBlackPoint(h) != v) continue;
        found = true;
        auto img = MakeRow(px);
        EXPECT_EQ(Row(GlobalHistogramBinarizer(img)), (PatternRow{60, 30, 240}));
    }
    EXPECT_TRUE(found);

    // Matrix: the histogram comes from the middle three fifths of four rows; pixels equal to its black point,
    // placed outside that range, are black (value <= bp).
    GlobalHistogramBinarizer::Histogram h{};
    h[200 >> 3] = 40;
    h[16 >> 3] = 20;
    const int bp = GlobalHistogramBinarizer::EstimateBlackPoint(h);
    ASSERT_GT(bp, 16);
    LumImage img(25, 10);
    for (int y = 0; y < 10; ++y)
        for (int x = 0; x < 25; ++x)
            img.data(x, y)[0] = static_cast<std::uint8_t>(x < 5 ? bp : x >= 5 && x < 10 ? 16 : 200);
    GlobalHistogramBinarizer bitmap(img);
    const auto* m = bitmap.getBitMatrix();
    ASSERT_NE(m, nullptr);
    EXPECT_TRUE(m->get(0, 0));
    EXPECT_TRUE(m->get(9, 9));
    EXPECT_FALSE(m->get(10, 0));
}

TEST(BinarizerTest, HybridMatchesReference)
{
    struct Case
    {
        int w, h;
    };
    for (auto [w, h] : {Case{40, 40}, Case{44, 41}, Case{97, 83}, Case{64, 200}, Case{333, 47}}) {
        SCOPED_TRACE(std::to_string(w) + "x" + std::to_string(h));
        auto img = MakeImage(w, h, static_cast<unsigned>(w * h));
        HybridBinarizer hybrid(img);
        ASSERT_NE(hybrid.getBitMatrix(), nullptr);
        EXPECT_EQ(*hybrid.getBitMatrix(), ReferenceHybrid(img));
    }
}

TEST(BinarizerTest, HybridFillsBlocksWithoutContrast)
{
    // Large flat areas give runs of zero thresholds that take the next non-zero one in row-major order (across
    // block rows), or the last one at the end: a textured patch at various places of a flat image. The flat
    // luminance lies below the patch's thresholds, so a filled block is black and an unfilled one white.
    struct Case
    {
        int w, h, px, py; // patch origin; negative: no patch
    };
    for (auto [w, h, px, py] : {Case{200, 120, 90, 50}, Case{200, 120, 0, 0}, Case{203, 125, 150, 90},
                                Case{160, 400, 20, 380}, Case{96, 96, -1, -1}}) {
        SCOPED_TRACE(std::to_string(px) + "," + std::to_string(py));
        LumImage img(w, h);
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) {
                bool inPatch = px >= 0 && x >= px && x < px + 40 && y >= py && y < py + 20;
                img.data(x, y)[0] =
                    static_cast<std::uint8_t>(inPatch ? ((x / 3 + y / 3) % 2 ? 220 : 30) : 100 + (x + y) % 3);
            }
        HybridBinarizer hybrid(img);
        EXPECT_EQ(*hybrid.getBitMatrix(), ReferenceHybrid(img));
    }
}

TEST(BinarizerTest, HybridLastBlockOverlaps)
{
    // 44 pixels give 6 block columns; the sixth starts at column 36 and overlaps the fifth (32..39). A dark
    // stripe at 40..43 gives the sixth block contrast and a high threshold that wins in the overlap 36..39.
    LumImage img(44, 40);
    for (int y = 0; y < 40; ++y)
        for (int x = 0; x < 44; ++x) img.data(x, y)[0] = static_cast<std::uint8_t>(x >= 40 ? 0 : x >= 36 ? 150 : 180);
    HybridBinarizer hybrid(img);
    const auto& m = *hybrid.getBitMatrix();
    EXPECT_EQ(m, ReferenceHybrid(img));
    EXPECT_TRUE(m.get(41, 5));
    EXPECT_FALSE(m.get(31, 5));
}

TEST(BinarizerTest, HybridSmallImagesUseGlobalHistogram)
{
    auto img = MakeImage(39, 100);
    HybridBinarizer hybrid(img);
    GlobalHistogramBinarizer global(img);
    ASSERT_NE(global.getBitMatrix(), nullptr);
    EXPECT_EQ(*hybrid.getBitMatrix(), *global.getBitMatrix());
}

TEST(BinarizerTest, HybridOnSparseViewsIsSafe)
{
    // Views that are not dense luminance (a direct CreateBitmap caller): pixel stride 3 and a negative pixel
    // stride. They must give the matrix of their dense luminance copy.
    auto lum = MakeImage(61, 45);
    Image rgb(61, 45, ImageFormat::RGB);
    for (int y = 0; y < 45; ++y)
        for (int x = 0; x < 61; ++x) {
            auto* p = rgb.data(x, y);
            p[0] = 7;
            p[1] = *lum.data(x, y);
            p[2] = 250;
        }
    const auto expected = ReferenceHybrid(lum);
    EXPECT_EQ(*HybridBinarizer(rgb).getBitMatrix(), expected);

    auto rotated = lum.rotated(90); // pixel stride -61
    LumImage rotatedCopy(rotated.width(), rotated.height());
    for (int y = 0; y < rotated.height(); ++y)
        for (int x = 0; x < rotated.width(); ++x) rotatedCopy.data(x, y)[0] = *rotated.data(x, y);
    EXPECT_EQ(*HybridBinarizer(rotated).getBitMatrix(), ReferenceHybrid(rotatedCopy));

    // A bottom-up view (negative row stride, pixel stride 1) is read in place.
    LumImage flipped(61, 45);
    for (int y = 0; y < 45; ++y) std::copy_n(lum.data(0, y), 61, flipped.data(0, 44 - y));
    ImageView bottomUp(flipped.data(0, 44), 61, 45, ImageFormat::Lum, -61);
    EXPECT_EQ(*HybridBinarizer(bottomUp).getBitMatrix(), expected);

    // A padded row stride with pixel stride 1 is read in place.
    std::vector<std::uint8_t> padded(80 * 45, 99);
    for (int y = 0; y < 45; ++y) std::copy_n(lum.data(0, y), 61, padded.data() + y * 80);
    EXPECT_EQ(*HybridBinarizer(ImageView(padded.data(), 61, 45, ImageFormat::Lum, 80)).getBitMatrix(), expected);
}

TEST(BinarizerTest, InvertAndClose)
{
    auto img = MakeImage(48, 48);
    ThresholdBinarizer late(img, 127);
    late.invert(); // before the matrix exists: the matrix is not inverted, only the flag is set
    EXPECT_TRUE(late.inverted());
    ThresholdBinarizer normal(img, 127);
    EXPECT_EQ(*late.getBitMatrix(), *normal.getBitMatrix());
    BitMatrix flipped = *normal.getBitMatrix();
    flipped.flipAll();
    normal.invert();
    EXPECT_EQ(*normal.getBitMatrix(), flipped);

    // Closing fills a one-pixel hole and a one-pixel gap; cells outside the linear index range keep their values.
    LumImage pic(6, 5);
    std::fill_n(pic.data(), 30, 0);
    pic.data(2, 2)[0] = 255; // hole
    pic.data(0, 0)[0] = 255; // in the outermost row: kept
    ThresholdBinarizer t(pic, 127);
    ASSERT_FALSE(t.getBitMatrix()->get(2, 2));
    t.close();
    EXPECT_TRUE(t.closed());
    EXPECT_TRUE(t.getBitMatrix()->get(2, 2));
    EXPECT_FALSE(t.getBitMatrix()->get(0, 0));

    // Tiny matrices have an empty index range and stay unchanged.
    auto row = MakeRow({0, 255, 0});
    ThresholdBinarizer r(row, 127);
    auto before = *r.getBitMatrix();
    r.close();
    EXPECT_EQ(*r.getBitMatrix(), before);
}

TEST(BinarizerTest, ConcurrentMatrixAndRows)
{
    auto img = MakeImage(200, 120);
    HybridBinarizer bitmap(img);
    const auto expected = ReferenceHybrid(img);
    PatternRow reference;
    ASSERT_TRUE(bitmap.getPatternRow(60, 0, reference));

    std::vector<std::thread> threads;
    std::vector<int> ok(4, 0);
    for (int i = 0; i < 4; ++i)
        threads.emplace_back([&, i] {
            PatternRow row;
            bool good = *bitmap.getBitMatrix() == expected;
            for (int k = 0; k < 50; ++k) good = good && bitmap.getPatternRow(60, 0, row) && row == reference;
            ok[i] = good;
        });
    for (auto& t : threads) t.join();
    EXPECT_EQ(ok, std::vector<int>(4, 1));
}

TEST(BinarizerTest, PatternRowsAreLimitedTo65535Cells)
{
    // A longer row could hold a run that does not fit the 16-bit run lengths.
    std::vector<std::uint8_t> cells(65536, 0);
    PatternRow res;
    EXPECT_THROW(GetPatternRow(cells.data(), cells.data() + cells.size(), res), std::invalid_argument);
    GetPatternRow(cells.data(), cells.data() + 65535, res);
    EXPECT_EQ(res, PatternRow({65535}));

    // Bitmaps created directly over such a wide view give no rows instead.
    std::vector<std::uint8_t> pixels(65536 * 2, 200);
    pixels[100] = 0;
    ImageView wide(pixels.data(), 65536, 2, ImageFormat::Lum);
    for (auto binarizer : {Binarizer::Hybrid, Binarizer::GlobalHistogram, Binarizer::Threshold127}) {
        auto bitmap = CreateBitmap(binarizer, wide);
        EXPECT_FALSE(bitmap->getPatternRow(0, 0, res));
    }
}

// The upscaled grey image is made once per factor and kept, the same for both polarities.
TEST(BinarizerTest, UpscaledIsSharedAcrossPolarities)
{
    std::vector<std::uint8_t> grey(9 * 7);
    for (std::size_t i = 0; i < grey.size(); ++i) grey[i] = static_cast<std::uint8_t>(i * 37);
    ImageView view(grey.data(), 9, 7, ImageFormat::Lum);
    HybridBinarizer bitmap(view);
    const LumImage& two = bitmap.upscaled(2);
    bitmap.invert();
    EXPECT_EQ(&bitmap.upscaled(2), &two);
    const LumImage& three = bitmap.upscaled(3);
    EXPECT_NE(&three, &two);
    for (auto [image, factor] : {std::pair{&two, 2}, std::pair{&three, 3}}) {
        LumImage direct = Upscaled(view, factor);
        ASSERT_EQ(image->width(), direct.width());
        ASSERT_EQ(image->height(), direct.height());
        EXPECT_TRUE(std::equal(image->data(), image->data() + direct.width() * direct.height(), direct.data()));
    }
    std::uint8_t one = 0;
    EXPECT_EQ(HybridBinarizer(ImageView(&one, 1, 1, ImageFormat::Lum)).upscaled(2).width(), 0);
}
