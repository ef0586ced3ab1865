/*
 * Pins down the corner order, edge and overflow conventions of the quadrilateral helpers with
 * shapes small enough to check by hand. Many cases start from a 10 by 10 square listed from (0, 0)
 * along x, then reorder or skew its corners. The tests share no state.
 */
#include "Quadrilateral.h"
#include "ResultPoint.h"

#include <gtest/gtest.h>

#include <numbers>

using namespace Ormix;

TEST(QuadrilateralTest, IsInside)
{
    QuadrilateralI q(PointI{0, 0}, {10, 0}, {10, 10}, {0, 10});
    EXPECT_TRUE(IsInside(PointI{5, 5}, q));
    EXPECT_FALSE(IsInside(PointI{11, 5}, q));
    EXPECT_FALSE(IsInside(PointI{-1, -1}, q));
    // Points on an edge count on the non-negative side of the edge test: inside when the corners turn the
    // other way (a mirrored symbol).
    QuadrilateralI mirrored(q[1], q[0], q[3], q[2]);
    EXPECT_TRUE(IsInside(PointI{5, 5}, mirrored));
    EXPECT_TRUE(IsInside(PointI{0, 0}, mirrored));
    EXPECT_TRUE(IsInside(PointI{10, 5}, mirrored));

    // Corners and points across the largest images: the edge products exceed the int range.
    QuadrilateralI big(PointI{65535, 0}, {0, 0}, {0, 65535}, {65535, 65535});
    // Here a product such as 65535 * 65535 = 4294836225 is beyond the int maximum of 2147483647.
    EXPECT_TRUE(IsInside(PointI{60000, 60000}, big));
    EXPECT_TRUE(IsInside(PointI{5000, 60000}, big));
    EXPECT_FALSE(IsInside(PointI{60000, 65536}, big));
    EXPECT_FALSE(IsInside(PointI{-60000, 60000}, big));
}

TEST(QuadrilateralTest, BoundingBoxes)
{
    QuadrilateralI a(PointI{0, 0}, {10, 0}, {10, 10}, {0, 10});
    QuadrilateralI b(PointI{10, 0}, {20, 0}, {20, 10}, {10, 10});
    QuadrilateralI c(PointI{11, 0}, {20, 0}, {20, 10}, {11, 10});
    // Boxes that merely touch, here at x = 10, count as intersecting; a one pixel gap does not.
    EXPECT_TRUE(HaveIntersectingBoundingBoxes(a, b));
    EXPECT_FALSE(HaveIntersectingBoundingBoxes(a, c));
    QuadrilateralI skew(PointI{5, 1}, {9, 4}, {2, 8}, {0, 3});
    EXPECT_EQ(BoundingBox(skew), QuadrilateralI(PointI{0, 1}, {9, 1}, {9, 8}, {0, 8}));
}

TEST(QuadrilateralTest, Orientation)
{
    QuadrilateralI q(PointI{0, 0}, {10, 0}, {10, 10}, {0, 10});
    EXPECT_DOUBLE_EQ(q.orientation(), 0);
    EXPECT_DOUBLE_EQ(RotatedCorners(q).orientation(), std::numbers::pi / 2);
    EXPECT_DOUBLE_EQ(QuadrilateralI().orientation(), 0);
}

TEST(QuadrilateralTest, Blend)
{
    QuadrilateralF q(PointF{0, 0}, {10, 0}, {10, 10}, {0, 10});
    QuadrilateralF fromBottomRight(q[2], q[3], q[0], q[1]);
    // Same square, numbered from the opposite corner. Averaging index by index would collapse each
    // corner to (5, 5), so matching corners must be paired first.
    EXPECT_EQ(Blend(q, fromBottomRight), q);
}

TEST(QuadrilateralTest, IsConvex)
{
    EXPECT_TRUE(IsConvex(QuadrilateralF(PointF{0, 0}, {10, 0}, {10, 10}, {0, 10})));
    EXPECT_TRUE(IsConvex(QuadrilateralF(PointF{0, 0}, {100, 0}, {101, 1}, {1, 1})));  // parallelogram
    EXPECT_FALSE(IsConvex(QuadrilateralF(PointF{0, 0}, {10, 0}, {2, 2}, {0, 10})));   // concave
    EXPECT_FALSE(IsConvex(QuadrilateralF(PointF{0, 0}, {10, 0}, {20, 0}, {0, 10})));  // degenerate corner
    // All four corners turn the same way, but their cross products are 100, 2, 2 and 100, so equal
    // signs alone are not enough. The flat parallelogram above has 100 at each corner and passes.
    EXPECT_FALSE(IsConvex(QuadrilateralF(PointF{0, 0}, {100, 0}, {51, 1}, {49, 1}))); // strongly skewed
}

TEST(QuadrilateralTest, ResultPointDistance) { EXPECT_FLOAT_EQ(ResultPoint::Distance(0, 0, 3, 4), 5.f); }
