/*
 * Copyright 2026 Ormix developers
 */
#include "ConcentricFinder.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <string>
#include <vector>

using namespace Ormix;

namespace {

const FixedPattern<5, 7> QR_FINDER = {1, 1, 3, 1, 1};
const FixedPattern<7, 7> AZTEC_BULLSEYE = {1, 1, 1, 1, 1, 1, 1};

// Colour of a point at Chebyshev distance d (in modules) from the centre of a square ring pattern.
bool QRFinderRing(double d) { return d < 1.5 || (d >= 2.5 && d < 3.5); }

bool AztecBullseyeRing(double d) { return d < 0.5 || (d >= 1.5 && d < 2.5) || (d >= 3.5 && d < 4.5); }

// Renders concentric square rings, turned by `degrees` around `center`, as a camera would see them: 4 x 4
// supersampled coverage, a Gaussian blur of `sigma` pixels, then a threshold at half intensity.
BitMatrix RenderRings(int size, PointF center, double moduleSize, double degrees, double sigma, bool (*isBlack)(double))
{
    const double a = degrees * std::numbers::pi / 180, c = std::cos(a), s = std::sin(a);
    std::vector<double> grey(size * size);
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
            int black = 0;
            for (int sy = 0; sy < 4; ++sy)
                for (int sx = 0; sx < 4; ++sx) {
                    double px = x + (sx + 0.5) / 4 - center.x, py = y + (sy + 0.5) / 4 - center.y;
                    double u = (px * c + py * s) / moduleSize, v = (-px * s + py * c) / moduleSize;
                    black += isBlack(std::max(std::abs(u), std::abs(v)));
                }
            grey[y * size + x] = black / 16.0;
        }

    if (sigma > 0) {
        const int r = static_cast<int>(std::ceil(3 * sigma));
        std::vector<double> kernel(2 * r + 1);
        double total = 0;
        for (int i = -r; i <= r; ++i) total += kernel[i + r] = std::exp(-i * i / (2 * sigma * sigma));
        for (auto& k : kernel) k /= total;
        auto pass = [&](bool horizontal) {
            std::vector<double> out(grey.size());
            for (int y = 0; y < size; ++y)
                for (int x = 0; x < size; ++x) {
                    double sum = 0;
                    for (int i = -r; i <= r; ++i) {
                        int xx = std::clamp(horizontal ? x + i : x, 0, size - 1);
                        int yy = std::clamp(horizontal ? y : y + i, 0, size - 1);
                        sum += kernel[i + r] * grey[yy * size + xx];
                    }
                    out[y * size + x] = sum;
                }
            grey.swap(out);
        };
        pass(true);
        pass(false);
    }

    BitMatrix img(size, size);
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x)
            if (grey[y * size + x] > 0.5) img.set(x, y);
    return img;
}

struct Scene
{
    BitMatrix image;
    PointF center;
    int range;
};

Scene MakeScene(double moduleSize, double degrees, double blurModules, bool (*isBlack)(double))
{
    const int size = static_cast<int>(16 * moduleSize) + 20;
    const PointF center(size / 2 + 0.37, size / 2 - 0.21);
    return {RenderRings(size, center, moduleSize, degrees, blurModules * moduleSize, isBlack), center,
            static_cast<int>(11 * moduleSize)};
}

} // namespace

TEST(ConcentricFinderTest, LocatesFindersAtScalesRotationsAndBlur)
{
    struct Kind
    {
        const char* name;
        bool qr;
        bool (*rings)(double);
    };
    const Kind kinds[] = {{"QR 1:1:3:1:1", true, QRFinderRing}, {"Aztec 1:1:1:1:1:1:1", false, AztecBullseyeRing}};
    int located = 0, total = 0;
    for (const auto& kind : kinds)
        for (double ms : {3.0, 4.5, 8.0})
            for (double degrees : {0.0, 17.0, 30.0, 45.0, 72.0})
                for (double blur : {0.0, 0.2, 0.35}) {
                    SCOPED_TRACE(std::string(kind.name) + " module " + std::to_string(ms) + " angle " +
                                 std::to_string(degrees) + " blur " + std::to_string(blur));
                    Scene scene = MakeScene(ms, degrees, blur, kind.rings);
                    // A candidate off the true centre, as a row scan would report it.
                    PointF candidate = scene.center + PointF(0.3, -0.2) * (kind.qr ? ms : ms / 3);
                    auto p = kind.qr
                                 ? LocateConcentricPattern<true>(scene.image, QR_FINDER, candidate, scene.range)
                                 : LocateConcentricPattern<false>(scene.image, AZTEC_BULLSEYE, candidate, scene.range);
                    ++total;
                    ASSERT_TRUE(p.has_value());
                    ++located;
                    EXPECT_LT(distance(PointF(*p), scene.center), 0.5 * ms);
                    // The mean of the widest and narrowest cross-section in steps: 7 modules across, up to a factor
                    // sqrt(2) more or less when turned.
                    EXPECT_GE(p->size, 7 * ms / std::numbers::sqrt2 - 2); // diagonal steps are sqrt(2) long
                    EXPECT_LE(p->size, 7 * ms * std::numbers::sqrt2 + 2);
                }
    EXPECT_EQ(located, total);
}

TEST(ConcentricFinderTest, PerfectQRFinder)
{
    // Module size 4, pixels 36..63: the pattern's centre is the corner point (50, 50) between four pixels.
    BitMatrix img(100, 100);
    img.setRegion(36, 36, 28, 28);
    for (int y = 40; y < 60; ++y)
        for (int x = 40; x < 60; ++x)
            if (y < 44 || y >= 56 || x < 44 || x >= 56) img.set(x, y, false);

    auto p = LocateConcentricPattern<true>(img, QR_FINDER, PointF(50.5, 50.5), 40);
    ASSERT_TRUE(p.has_value());
    // 28 pixels across; one diagonal through pixel (50, 50) is one step shorter, as the centre is a pixel corner.
    EXPECT_NEAR(p->size, 28, 1);
    EXPECT_NEAR(p->x, 50, 0.5);
    EXPECT_NEAR(p->y, 50, 0.5);

    auto corners = FindConcentricPatternCorners(img, PointF(*p), 40, 2);
    ASSERT_TRUE(corners.has_value());
    for (auto c : *corners) { // the middle line of the outer dark ring runs at 2 pixels inside the border
        EXPECT_NEAR(std::abs(c.x - 50), 12, 1.0);
        EXPECT_NEAR(std::abs(c.y - 50), 12, 1.0);
    }

    // Breaking the outer ring on one side: the ring walks of edge 2 and 3 leak out, the first ring still holds.
    BitMatrix broken = img;
    for (int y = 46; y < 54; ++y)
        for (int x = 60; x < 64; ++x) broken.set(x, y, false);
    EXPECT_FALSE(FitRingCorners(broken, PointF(50, 50), 40, 3, true).has_value());
    auto refined = FinetuneConcentricPatternCenter(broken, PointF(50, 50), 40, 5);
    ASSERT_TRUE(refined.has_value());
    EXPECT_NEAR(refined->x, 50, 1.0);
    EXPECT_NEAR(refined->y, 50, 1.0);
}

TEST(ConcentricFinderTest, RejectsNonPatterns)
{
    // Horizontal stripes with the finder's vertical profile: the vertical cross-section matches, the horizontal
    // one is a single long run.
    BitMatrix stripes(100, 100);
    for (int y = 36; y < 64; ++y)
        if (y < 40 || (y >= 44 && y < 56) || y >= 60) stripes.setRegion(0, y, 100, 1);
    BitMatrixCursorI cur(stripes, {50, 50}, {0, 1});
    EXPECT_EQ(CheckSymmetricPattern<true>(cur, QR_FINDER, 40, true), 28);
    EXPECT_FALSE(LocateConcentricPattern<true>(stripes, QR_FINDER, PointF(50, 50), 40).has_value());

    Scene scene = MakeScene(5, 0, 0, QRFinderRing);
    EXPECT_FALSE(LocateConcentricPattern<true>(scene.image, QR_FINDER, PointF(NAN, 40), scene.range).has_value());
    EXPECT_FALSE(LocateConcentricPattern<true>(scene.image, QR_FINDER, PointF(-1, 40), scene.range).has_value());
    EXPECT_FALSE(LocateConcentricPattern<true>(scene.image, QR_FINDER, PointF(1e12, 40), scene.range).has_value());
    // A range too short for the pattern.
    EXPECT_FALSE(LocateConcentricPattern<true>(scene.image, QR_FINDER, scene.center, 20).has_value());
    // The Aztec bull's-eye is not a QR finder, nor the other way round.
    Scene aztec = MakeScene(5, 0, 0, AztecBullseyeRing);
    EXPECT_FALSE(LocateConcentricPattern<true>(aztec.image, QR_FINDER, aztec.center, aztec.range).has_value());
    EXPECT_FALSE(LocateConcentricPattern<false>(scene.image, AZTEC_BULLSEYE, scene.center, scene.range).has_value());
}

TEST(ConcentricFinderTest, CheckSymmetricPatternRangeIsExact)
{
    // Vertical profile 4:4:12:4:4 around row 50, white beyond.
    BitMatrix img(20, 100);
    for (int y = 36; y < 64; ++y)
        if (y < 40 || (y >= 44 && y < 56) || y >= 60) img.setRegion(0, y, 20, 1);
    for (int range : {28, 29, 27, 0, -5}) {
        SCOPED_TRACE(range);
        BitMatrixCursorI cur(img, {10, 50}, {0, 1});
        // 28 pixels are needed; with exactly 28 the range runs out with the last run, and one less fails.
        int expected = range >= 28 ? 28 : 0;
        EXPECT_EQ(CheckSymmetricPattern<false>(cur, QR_FINDER, range, true), expected);
    }
}

TEST(ConcentricFinderTest, RingHelpers)
{
    Scene scene = MakeScene(6, 0, 0, QRFinderRing);
    // ringCount 1: nothing to average but the centre itself.
    auto same = CenterOfRings(scene.image, PointF(41.25, 40.5), scene.range, 1);
    ASSERT_TRUE(same.has_value());
    EXPECT_EQ(*same, PointF(41.25, 40.5));

    auto ring = CenterOfRing(scene.image, PointI(scene.center), scene.range, 1);
    ASSERT_TRUE(ring.has_value());
    EXPECT_LT(distance(*ring, scene.center), 1.0);
    auto innerRing = CenterOfRing(scene.image, PointI(scene.center), scene.range, -2);
    ASSERT_TRUE(innerRing.has_value());
    EXPECT_LT(distance(*innerRing, scene.center), 1.0);
    EXPECT_FALSE(CenterOfRing(scene.image, PointI(scene.center), 5, 1).has_value()); // ring beyond the range

    auto cross = CenterOfDoubleCross(scene.image, PointI(scene.center), scene.range, 3);
    ASSERT_TRUE(cross.has_value());
    EXPECT_LT(distance(*cross, scene.center), 1.0);
    EXPECT_FALSE(AverageEdgePixels(BitMatrixCursorI(scene.image, PointI(scene.center), {1, 0}), 40, 0).has_value());

    // A ring cut by the image border: the walk leaves the image.
    BitMatrix cut(40, 40);
    cut.setRegion(0, 10, 20, 20);
    for (int y = 14; y < 26; ++y)
        for (int x = 0; x < 16; ++x)
            if (y < 18 || y >= 22 || x >= 12) cut.set(x, y, false);
    EXPECT_FALSE(FitRingCorners(cut, PointF(6, 20), 30, 1, false).has_value());
    EXPECT_FALSE(FitRingCorners(cut, PointF(NAN, 20), 30, 1, false).has_value());
}

TEST(ConcentricFinderTest, CornersOfATurnedRing)
{
    for (double degrees : {0.0, 30.0, -20.0}) {
        SCOPED_TRACE(degrees);
        const double ms = 6;
        Scene scene = MakeScene(ms, degrees, 0, QRFinderRing);
        auto corners = FindConcentricPatternCorners(scene.image, scene.center, scene.range, 2);
        ASSERT_TRUE(corners.has_value());
        // The middle line of the outer dark ring lies 3 modules from the centre.
        const double a = degrees * std::numbers::pi / 180;
        std::vector<PointF> expected;
        for (PointF k : {PointF(-3, -3), PointF(3, -3), PointF(3, 3), PointF(-3, 3)})
            expected.push_back(scene.center + ms * PointF(k.x * std::cos(a) - k.y * std::sin(a),
                                                          k.x * std::sin(a) + k.y * std::cos(a)));
        for (auto c : *corners) {
            double best = INFINITY;
            for (auto e : expected) best = std::min(best, distance(c, e));
            EXPECT_LT(best, 1.0) << c.x << "," << c.y;
        }
        EXPECT_TRUE(IsConvex(*corners));
    }
}

TEST(ConcentricFinderTest, ReadSymmetricPattern)
{
    Scene scene = MakeScene(5, 0, 0, QRFinderRing);
    using Runs = std::array<PatternType, 5>;
    BitMatrixCursorF cur(scene.image, scene.center, {1, 0});
    auto runs = ReadSymmetricPattern<5>(cur, 0);
    ASSERT_TRUE(runs.has_value());
    int sum = 0;
    for (int r : *runs) sum += r;
    EXPECT_EQ(sum, 35);
    EXPECT_NEAR((*runs)[2], 15, 1);

    BitMatrixCursorF limited(scene.image, scene.center, {1, 0});
    EXPECT_FALSE(ReadSymmetricPattern<5>(limited, 20).has_value());
    // A range used up exactly by the runs read so far must not let the last ones read on without limit.
    BitMatrixCursorF exact(scene.image, scene.center, {1, 0});
    EXPECT_FALSE(ReadSymmetricPattern<5>(exact, sum - (*runs)[0] + 1).has_value());
    (void)sizeof(Runs);
}
