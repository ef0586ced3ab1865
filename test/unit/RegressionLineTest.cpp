/*
 * Copyright 2026 Ormix developers
 */
#include "RegressionLine.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace Ormix;

TEST(RegressionLineTest, ThroughTwoPoints)
{
    // The direction is (3, 4) with length 5, so the unit normal is (0.8, -0.6) or its opposite.
    // The checks below hold for either sign.
    RegressionLine l(PointF(1, 1), PointF(4, 5));
    ASSERT_TRUE(l.isValid());
    EXPECT_NEAR(length(l.normal()), 1.0, 1e-12);
    EXPECT_NEAR(dot(l.normal(), PointF(3, 4)), 0.0, 1e-12);
    EXPECT_NEAR(l.distance(PointF(1, 1)), 0.0, 1e-12);
    EXPECT_NEAR(l.distance(PointF(4, 5)), 0.0, 1e-12);
    EXPECT_NEAR(l.distance(PointF(1, 1) + 2.0 * l.normal()), 2.0, 1e-12);
    auto q = l.project(PointF(0, 10));
    EXPECT_NEAR(l.distance(q), 0.0, 1e-12);

    EXPECT_FALSE(RegressionLine(PointI(2, 2), PointI(2, 2)).isValid()); // no direction
    EXPECT_FALSE(RegressionLine().isValid());
}

TEST(RegressionLineTest, FitWithInwardHint)
{
    RegressionLine l;
    // The points form the vertical line x = 5, which has two unit normals; the hint selects the
    // one pointing the same way, (1, 0) here and (-1, 0) for the opposite hint further down.
    l.setInwardHint({3, 0}); // stored normalized
    for (int y = 0; y < 10; ++y) l.add(PointF(5, y));
    EXPECT_TRUE(l.evaluate());
    EXPECT_DOUBLE_EQ(l.normal().x, 1);
    EXPECT_DOUBLE_EQ(l.normal().y, 0);
    EXPECT_DOUBLE_EQ(l.signedOffset(PointF(5, 0)), 0);
    EXPECT_DOUBLE_EQ(l.signedOffset(PointF(7, 3)), 2);  // inward is positive
    EXPECT_DOUBLE_EQ(l.signedOffset(PointF(4, 3)), -1); // outward negative
    EXPECT_EQ(l.length(), 10);

    RegressionLine opposite;
    opposite.setInwardHint({-1, 0});
    for (int y = 0; y < 10; ++y) opposite.add(PointF(5, y));
    EXPECT_TRUE(opposite.evaluate());
    EXPECT_DOUBLE_EQ(opposite.normal().x, -1);

    RegressionLine noHint; // fit succeeds but cannot agree with a zero hint
    noHint.add(PointF(0, 0));
    noHint.add(PointF(10, 0));
    // The result of evaluate() and isValid() answer different questions: the first also demands
    // agreement with the hint, the second only that a line exists.
    EXPECT_FALSE(noHint.evaluate());
    EXPECT_TRUE(noHint.isValid());

    RegressionLine onePlace; // coincident points give no line, whatever the hint
    onePlace.setInwardHint({1, 0});
    for (int i = 0; i < 3; ++i) onePlace.add(PointF(4, 4));
    EXPECT_FALSE(onePlace.evaluate());
    EXPECT_FALSE(onePlace.evaluate(1.0));
    EXPECT_FALSE(onePlace.isValid());
}

TEST(RegressionLineTest, OutlierRemoval)
{
    // Twenty points on y = 10 plus the given number of outliers on y = 10 + offset. Inward is +y,
    // so a positive offset puts them on the inward side.
    auto make = [](int outliers, double offset) {
        RegressionLine l;
        l.setInwardHint({0, 1});
        for (int x = 0; x < 20; ++x) l.add(PointF(x, 10));
        for (int i = 0; i < outliers; ++i) l.add(PointF(3 + i, 10 + offset));
        return l;
    };

    RegressionLine one = make(1, 8); // one far inward outlier
    // The first argument is the distance beyond which a point is left out of the refit. The second
    // decides whether such points are also removed from the line's stored points: 20 remain here,
    // 21 with false.
    EXPECT_TRUE(one.evaluate(1.0, true));
    EXPECT_EQ(one.length(), 20);
    EXPECT_NEAR(one.signedOffset(PointF(0, 10)), 0, 1e-9);

    RegressionLine kept = make(1, 8);
    EXPECT_TRUE(kept.evaluate(1.0, false));
    EXPECT_EQ(kept.length(), 21);

    // More outliers than inliers on the outward side: the refit would drop more than half.
    RegressionLine many = make(25, -8);
    EXPECT_FALSE(many.evaluate(1.0));
}

TEST(RegressionLineTest, HighResAndIntersection)
{
    RegressionLine longLine, box;
    // 52 points spread over 51 units, against the four corners of a 2 by 2 square.
    for (int x = 0; x <= 51; ++x) longLine.add(PointF(x, 0));
    for (PointF p : {PointF(0, 0), PointF(2, 0), PointF(2, 2), PointF(0, 2)}) box.add(p);
    EXPECT_TRUE(longLine.isHighRes());
    EXPECT_FALSE(box.isHighRes());

    RegressionLine v(PointF(5, 0), PointF(5, 9)), h(PointF(0, 3), PointF(8, 3));
    auto p = intersect(v, h);
    EXPECT_NEAR(p.x, 5, 1e-12);
    EXPECT_NEAR(p.y, 3, 1e-12);

    RegressionLine parallel(PointF(6, 0), PointF(6, 9));
    auto none = intersect(v, parallel);
    // A missing intersection is signalled by NaN in both coordinates, not by an exception. NaN
    // compares unequal even to itself, so callers need std::isnan.
    EXPECT_TRUE(std::isnan(none.x) && std::isnan(none.y));
    EXPECT_TRUE(std::isnan(intersect(v, RegressionLine()).x));
}
