/*
 * Copyright 2026 Ormix developers
 */
#include "WhiteRectDetector.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

using namespace Ormix;

namespace {

// Each result point must lie within `tol` of a distinct expected corner.
void ExpectCorners(const std::vector<ResultPoint>& got, std::vector<PointF> expected, double tol)
{
    for (const auto& p : got) {
        auto best = expected.begin();
        for (auto it = expected.begin(); it != expected.end(); ++it)
            if (distance(PointF(p), *it) < distance(PointF(p), *best)) best = it;
        ASSERT_NE(best, expected.end());
        EXPECT_LE(distance(PointF(p), *best), tol) << p.x << "," << p.y;
        expected.erase(best);
    }
}

} // namespace

TEST(WhiteRectDetectorTest, FindsTheCornersOfABlob)
{
    BitMatrix img(100, 80);
    img.setRegion(30, 20, 40, 30); // pixels 30..69 x 20..49
    ResultPoint p0, p1, p2, p3;
    ASSERT_TRUE(DetectWhiteRect(img, p0, p1, p2, p3));
    ExpectCorners({p0, p1, p2, p3}, {{30, 20}, {69, 20}, {69, 49}, {30, 49}}, 1.5);

    // A square turned by 20 degrees: the extreme points toward the rectangle's corners are its corners.
    const double c = std::cos(20 * M_PI / 180), s = std::sin(20 * M_PI / 180);
    BitMatrix turned(120, 120);
    for (int y = 0; y < 120; ++y)
        for (int x = 0; x < 120; ++x) {
            double u = (x + 0.5 - 60) * c + (y + 0.5 - 60) * s, v = -(x + 0.5 - 60) * s + (y + 0.5 - 60) * c;
            if (std::abs(u) <= 25 && std::abs(v) <= 25) turned.set(x, y);
        }
    std::vector<PointF> corners;
    for (PointF k : {PointF(-25, -25), PointF(25, -25), PointF(25, 25), PointF(-25, 25)})
        corners.push_back(PointF(60 + k.x * c - k.y * s, 60 + k.x * s + k.y * c));
    ASSERT_TRUE(DetectWhiteRect(turned, 10, 60, 60, p0, p1, p2, p3));
    ExpectCorners({p0, p1, p2, p3}, corners, 3.5); // each point is moved one pixel inward in x and y

    // Started off-centre inside the blob.
    ASSERT_TRUE(DetectWhiteRect(img, 6, 35, 25, p0, p1, p2, p3));
    ExpectCorners({p0, p1, p2, p3}, {{30, 20}, {69, 20}, {69, 49}, {30, 49}}, 1.5);
}

TEST(WhiteRectDetectorTest, Failures)
{
    ResultPoint p0, p1, p2, p3;
    BitMatrix white(60, 60);
    EXPECT_FALSE(DetectWhiteRect(white, p0, p1, p2, p3));

    BitMatrix touching(60, 60);
    touching.setRegion(20, 0, 20, 30); // reaches the top border
    EXPECT_FALSE(DetectWhiteRect(touching, p0, p1, p2, p3));

    BitMatrix blob(60, 60);
    blob.setRegion(20, 20, 20, 20);
    EXPECT_FALSE(DetectWhiteRect(blob, 20, 5, 30, p0, p1, p2, p3)); // start square does not fit
    EXPECT_FALSE(DetectWhiteRect(blob, 10, 30, 56, p0, p1, p2, p3));
    EXPECT_FALSE(DetectWhiteRect(blob, 2'000'000'000, 30, 30, p0, p1, p2, p3));
    EXPECT_FALSE(DetectWhiteRect(BitMatrix(), p0, p1, p2, p3));
}
