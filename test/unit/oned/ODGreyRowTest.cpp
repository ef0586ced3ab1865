#include "oned/ODGreyRow.h"
#include "GlobalHistogramBinarizer.h"
#include "HybridBinarizer.h"
#include "ODTestRows.h"
#include "ReadBarcode.h"
#include "oned/ODCode39Reader.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <vector>

using namespace Ormix;
using namespace Ormix::OneD;

namespace {

// The edges of a run-length row in modules (element 0 the leading light run), as positions in pixels of
// `module` pixels per module after `offset` pixels.
std::vector<double> EdgesOf(const PatternRow& modules, double module, double offset)
{
    std::vector<double> edges;
    double x = offset;
    for (std::size_t i = 0; i + 1 < modules.size(); ++i) {
        x += modules[i] * module;
        edges.push_back(x);
    }
    return edges;
}

// The luminance of n pixels of a line with dark bars between the pairs of `edges` (the first one falling), blurred
// by a Gaussian of `sigma` pixels and averaged over each pixel, on a light level that goes linearly from
// `lightStart` to `lightEnd` along the line, with bars `contrast` darker. `noise` adds a fixed pseudo-random
// pattern of about that standard deviation.
std::vector<float> Profile(const std::vector<double>& edges, int n, double sigma, double lightStart, double lightEnd,
                           double contrast, double noise = 0)
{
    std::vector<float> lum(static_cast<std::size_t>(n));
    std::uint32_t state = 12345;
    for (int i = 0; i < n; ++i) {
        double darkness = 0;
        constexpr int SUB = 16;
        for (int k = 0; k < SUB; ++k) {
            const double x = i + (k + 0.5) / SUB;
            for (std::size_t e = 0; e + 1 < edges.size(); e += 2)
                darkness += 0.5 * (std::erf((x - edges[e]) / (sigma * std::sqrt(2.0))) -
                                   std::erf((x - edges[e + 1]) / (sigma * std::sqrt(2.0))));
        }
        darkness /= SUB;
        state = state * 1664525u + 1013904223u;
        const double r = (static_cast<double>(state >> 8) / (1 << 24) - 0.5) * std::sqrt(12.0) * noise;
        const double light = lightStart + (lightEnd - lightStart) * i / (n - 1);
        lum[static_cast<std::size_t>(i)] = static_cast<float>(light - contrast * darkness + r);
    }
    return lum;
}

struct ProfileCase
{
    const char* name;
    double module, sigma, lightStart, lightEnd, contrast, noise, tolerance;
};

} // namespace

// Code 39 with 2:1 wide elements: narrow bars of 1.3 to 2.5 pixels, blurred, under uneven light and noise. Every
// edge is found, none is added, each within a fraction of a pixel of the true one.
TEST(ODGreyRowTest, EdgesOfBlurredSmallModules)
{
    const auto modules = OneD::Test::Code39Row("A1-Z", 2, 12, 1);
    const ProfileCase cases[] = {
        {"sharp", 2.0, 0.3, 220, 220, 180, 0, 0.15},
        {"small modules, blur", 1.5, 0.6, 210, 210, 170, 0, 0.4},
        {"smaller modules, blur", 1.3, 0.5, 210, 210, 170, 0, 0.4},
        {"blur of half a module", 2.5, 1.2, 200, 200, 150, 0, 0.5},
        {"low contrast, uneven light", 1.8, 0.6, 200, 170, 50, 0, 0.4},
        {"noise", 1.8, 0.5, 200, 200, 120, 4, 0.5},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto edges = EdgesOf(modules, c.module, 20.3);
        const int n = static_cast<int>(edges.back() + 20);
        const auto lum = Profile(edges, n, c.sigma, c.lightStart, c.lightEnd, c.contrast, c.noise);
        GreyRowScanner scanner;
        ASSERT_TRUE(scanner.findEdges(lum.data(), n));
        EXPECT_TRUE(scanner.firstEdgeFalls());
        ASSERT_EQ(scanner.edges().size(), edges.size());
        for (std::size_t i = 0; i < edges.size(); ++i) EXPECT_NEAR(scanner.edges()[i], edges[i], c.tolerance) << i;
    }
}

// Lines without bars: flat, noisy, too short; a single step (one edge, and which way it goes).
TEST(ODGreyRowTest, LinesWithoutBars)
{
    GreyRowScanner scanner;
    const std::vector<float> flat(300, 128.0f);
    EXPECT_FALSE(scanner.findEdges(flat.data(), 300));
    const auto noisy = Profile({}, 300, 1, 180, 180, 0, 5);
    EXPECT_FALSE(scanner.findEdges(noisy.data(), 300));
    EXPECT_FALSE(scanner.findEdges(flat.data(), 2)); // too short
    EXPECT_FALSE(scanner.findEdges(flat.data(), 0));

    // dark from 100.4 on: one falling edge
    const auto step = Profile({100.4, 1000}, 200, 0.8, 200, 200, 150);
    ASSERT_TRUE(scanner.findEdges(step.data(), 200));
    ASSERT_EQ(scanner.edges().size(), 1u);
    EXPECT_TRUE(scanner.firstEdgeFalls());
    EXPECT_NEAR(scanner.edges()[0], 100.4, 0.1);
    // light from 50.7 on: one rising edge
    const auto rise = Profile({-100, 50.7}, 200, 0.8, 200, 200, 150);
    ASSERT_TRUE(scanner.findEdges(rise.data(), 200));
    ASSERT_EQ(scanner.edges().size(), 1u);
    EXPECT_FALSE(scanner.firstEdgeFalls());
    EXPECT_NEAR(scanner.edges()[0], 50.7, 0.1);
}

// The runs of a line: the leading light run first, widths in units of 1/scale pixel adding up to the line, runs of
// at least one unit where edges round to the same unit, an empty light run at either end where the line starts or
// ends dark.
TEST(ODGreyRowTest, PatternRows)
{
    struct Case
    {
        std::vector<double> edges; // in whole pixels: dark between pairs
        int n, scale;
        PatternRow expected;
    };
    const Case cases[] = {
        {{10, 12, 15, 19}, 30, 1, {10, 2, 3, 4, 11}},
        {{10, 12, 15, 19}, 30, 8, {80, 16, 24, 32, 88}},
        {{-50, 3}, 10, 4, {0, 12, 28}},            // starts dark
        {{4, 50}, 10, 2, {8, 12, 0}},              // ends dark
        {{-50, 3, 6, 50}, 10, 1, {0, 3, 3, 4, 0}}, // both
    };
    for (const auto& c : cases) {
        const auto lum = Profile(c.edges, c.n, 0.2, 220, 220, 200);
        GreyRowScanner scanner;
        ASSERT_TRUE(scanner.findEdges(lum.data(), c.n));
        PatternRow row;
        scanner.toPatternRow(c.n, c.scale, row);
        EXPECT_EQ(row, c.expected);
        int sum = 0;
        for (auto v : row) sum += v;
        EXPECT_EQ(sum, c.n * c.scale);
    }
}

// A quiet zone is a light run of six narrow elements on either side of the symbol's bars.
TEST(ODGreyRowTest, QuietZones)
{
    //                  quiet  b  s  b  s  b  quiet
    const PatternRow row = {12, 2, 2, 4, 2, 2, 12};
    // the symbol: pixels 12 to 23
    EXPECT_TRUE(HasQuietZones(row, 12, 23));
    EXPECT_FALSE(HasQuietZones(row, 12, 22));                               // no bar ends there
    EXPECT_FALSE(HasQuietZones(row, 13, 23));                               // no bar starts there
    EXPECT_FALSE(HasQuietZones(PatternRow{11, 2, 2, 4, 2, 2, 12}, 11, 22)); // 11 < 6 * 2
    EXPECT_FALSE(HasQuietZones(PatternRow{12, 2, 2, 4, 2, 2, 11}, 12, 23));
    EXPECT_FALSE(HasQuietZones(PatternRow{0, 2, 2, 4, 2, 2, 12}, 0, 11));  // at the line's start
    EXPECT_FALSE(HasQuietZones(PatternRow{12, 2, 2, 4, 2, 2, 0}, 12, 23)); // at its end
    // a symbol inside a longer row, with bars around it further away
    EXPECT_TRUE(HasQuietZones(PatternRow{3, 5, 12, 2, 2, 4, 2, 2, 12, 1, 0}, 20, 31));
}

// A Code 39 symbol of 1.5 pixels per module, blurred, low in contrast and under light that falls off along it: the
// black/white rows of both binarizers lose it, the grey rows read it.
TEST(ODGreyRowTest, ReadsBlurredSmallCode39)
{
    const auto modules = OneD::Test::Code39Row("GREY42", 3, 12, 1);
    const auto edges = EdgesOf(modules, 1.5, 15.2);
    const int w = static_cast<int>(edges.back() + 15);
    const int h = 40;
    const auto lum = Profile(edges, w, 0.6, 210, 110, 50);
    LumImage img(w, h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            *img.data(x, y) =
                static_cast<std::uint8_t>(y < 8 || y >= h - 8 ? std::lround(lum[0]) : std::lround(lum[x]));
    // the black/white rows of the binarizers lose it
    const GlobalHistogramBinarizer global(img);
    const HybridBinarizer hybrid(img);
    for (const BinaryBitmap* bitmap :
         {static_cast<const BinaryBitmap*>(&global), static_cast<const BinaryBitmap*>(&hybrid)}) {
        PatternRow row;
        ASSERT_TRUE(bitmap->getPatternRow(h / 2, 0, row));
        EXPECT_FALSE(OneD::Test::DecodeRow<OneD::Code39Reader>(row).isValid());
    }
    const auto res = ReadBarcodes(img, ReaderOptions().formats(BarcodeFormat::Code39));
    ASSERT_EQ(res.size(), 1u);
    EXPECT_EQ(res[0].text(), "GREY42");
    // positions in pixels of the image, not in the units of the grey rows' runs
    const auto p = res[0].position();
    EXPECT_NEAR(std::min({p[0].x, p[1].x, p[2].x, p[3].x}), 15 + 12 * 1.4, 2);
    EXPECT_NEAR(std::max({p[0].x, p[1].x, p[2].x, p[3].x}), edges.back(), 2);
}
