/*
 * Copyright 2026 Ormix developers
 */
#include "BitMatrixCursor.h"
#include "FastEdgeToEdgeCounter.h"

#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

using namespace Ormix;

namespace {

// 'X' is black, anything else white; all rows as long as the first.
BitMatrix FromText(const std::vector<std::string>& rows)
{
    BitMatrix m(static_cast<int>(rows[0].size()), static_cast<int>(rows.size()));
    for (int y = 0; y < m.height(); ++y)
        for (int x = 0; x < m.width(); ++x)
            if (rows[y][x] == 'X') m.set(x, y);
    return m;
}

using Runs5 = std::array<uint16_t, 5>;

} // namespace

TEST(BitMatrixCursorTest, ValuesAndSides)
{
    BitMatrix m = FromText({"X.", ".."});
    BitMatrixCursorI cur(m, {0, 0}, {1, 0});
    EXPECT_TRUE(cur.testAt({0, 0}).isBlack());
    EXPECT_TRUE(cur.testAt({1, 0}).isWhite());
    EXPECT_FALSE(cur.testAt({2, 0}).isValid());
    EXPECT_FALSE(cur.testAt({-1, 0}).isValid());
    EXPECT_EQ(cur.rightSide(), PointI(0, 1)); // y grows downward
    EXPECT_EQ(cur.leftSide(), PointI(0, -1));
    EXPECT_EQ(cur.side(Direction::Left), cur.leftSide());
    EXPECT_TRUE(cur.edgeAtFront().isBlack());
    EXPECT_TRUE(cur.edgeAtBack().isBlack()); // the image border counts as an edge
    EXPECT_TRUE(cur.edgeAtRight().isBlack());
    EXPECT_FALSE(BitMatrixCursorI(m, {1, 0}, {0, 1}).edgeAtFront().isValid()); // white to white

    BitMatrixCursorF curF(m, {0.5, 0.5}, {4, -2});
    EXPECT_EQ(curF.d, PointF(1, -0.5)); // Bresenham form
    EXPECT_FALSE(curF.testAt({NAN, 0.5}).isValid());
    EXPECT_TRUE(curF.testAt({1.99, 1.0}).isWhite());
    EXPECT_FALSE(curF.testAt({2.0, 1.0}).isValid());
}

TEST(BitMatrixCursorTest, StepToEdge)
{
    //                      0123456789
    BitMatrix m = FromText({"XXX..XX...", ".........."});
    {
        BitMatrixCursorI cur(m, {0, 0}, {1, 0});
        EXPECT_EQ(cur.stepToEdge(), 3);
        EXPECT_EQ(cur.p, PointI(3, 0));
        EXPECT_EQ(cur.stepToEdge(2), 4);
        EXPECT_EQ(cur.p, PointI(7, 0));
        EXPECT_EQ(cur.stepToEdge(), 3); // off the right border
        EXPECT_FALSE(cur.isIn());
        EXPECT_EQ(cur.stepToEdge(), 0); // nothing more outside
    }
    {
        BitMatrixCursorI cur(m, {0, 0}, {-1, 0}); // at the border, facing out
        EXPECT_EQ(cur.stepToEdge(1), 1);
        EXPECT_EQ(cur.p, PointI(-1, 0));
    }
    {
        BitMatrixCursorI cur(m, {7, 0}, {1, 0}); // range shorter than the run: 0, but moved by the range
        EXPECT_EQ(cur.stepToEdge(1, 2), 0);
        EXPECT_EQ(cur.p, PointI(9, 0));
    }
    {
        BitMatrixCursorI cur(m, {0, 0}, {1, 0});
        EXPECT_EQ(cur.stepToEdge(1, 0, true), 2);
        EXPECT_EQ(cur.p, PointI(2, 0)); // the last black pixel
    }
    {
        BitMatrixCursorI cur(m, {0, 0}, {0, 0}); // a zero direction never reaches an edge
        EXPECT_EQ(cur.stepToEdge(), 0);
    }
    {
        BitMatrixCursorF cur(m, {0.5, 0.5}, {1, 0});
        EXPECT_EQ(cur.stepToEdge(), 3);
        EXPECT_EQ(cur.p, PointF(3.5, 0.5));
    }
}

TEST(BitMatrixCursorTest, ReadPattern)
{
    //                      0123456789012345
    BitMatrix m = FromText({"XXX..XXXX.X....."});
    struct Case
    {
        int x, range;
        Runs5 expected;
    };
    const Case cases[] = {
        {0, 0, {3, 2, 4, 1, 1}},  {0, 11, {3, 2, 4, 1, 1}},
        {0, 8, {3, 2, 0, 0, 0}},  // the third run does not end within the range
        {0, 5, {3, 2, 0, 0, 0}},  // range used up exactly after two runs: stop, do not read on without limit
        {0, 9, {3, 2, 4, 0, 0}},  // likewise after three
        {11, 0, {5, 0, 0, 0, 0}}, // the border ends the white run; nothing beyond it
    };
    for (const auto& c : cases) {
        SCOPED_TRACE("x " + std::to_string(c.x) + " range " + std::to_string(c.range));
        BitMatrixCursorI cur(m, {c.x, 0}, {1, 0});
        EXPECT_EQ(cur.readPattern<Runs5>(c.range), c.expected);
    }

    BitMatrixCursorI cur(m, {3, 0}, {1, 0});
    EXPECT_EQ(cur.readPatternFromBlack<Runs5>(1), Runs5({})); // the black run starts 2 steps away
    cur = BitMatrixCursorI(m, {3, 0}, {1, 0});
    EXPECT_EQ(cur.readPatternFromBlack<Runs5>(2), Runs5({4, 1, 1, 5, 0}));
    cur = BitMatrixCursorI(m, {11, 0}, {1, 0});
    EXPECT_EQ(cur.readPatternFromBlack<Runs5>(3), Runs5({})); // no black within the white lead
}

TEST(BitMatrixCursorTest, StepAlongEdge)
{
    BitMatrix dot = FromText({".....", ".....", "..X..", ".....", "....."});
    for (bool cutCorner : {false, true}) {
        SCOPED_TRACE(cutCorner);
        BitMatrixCursorI cur(dot, {2, 1}, {1, 0}); // above the pixel, the pixel on the right-hand side
        int steps = 0;
        do {
            ASSERT_TRUE(cur.stepAlongEdge(Direction::Right, cutCorner));
            ++steps;
        } while (cur.p != PointI(2, 1) && steps < 20);
        EXPECT_EQ(steps, cutCorner ? 4 : 8);
    }

    // A one-pixel wide white dead end: turn twice and walk back out.
    BitMatrix deadEnd = FromText({"XXXXX", "...XX", "XXXXX"});
    BitMatrixCursorI cur(deadEnd, {2, 1}, {1, 0});
    EXPECT_TRUE(cur.stepAlongEdge(Direction::Right));
    EXPECT_EQ(cur.d, PointI(-1, 0));
    EXPECT_EQ(cur.p, PointI(1, 1));

    BitMatrix enclosed = FromText({"XXX", "X.X", "XXX"});
    cur = BitMatrixCursorI(enclosed, {1, 1}, {1, 0});
    EXPECT_FALSE(cur.stepAlongEdge(Direction::Left));
}

TEST(BitMatrixCursorTest, FastEdgeToEdgeCounterMatchesTheCursor)
{
    //                      0123456789
    BitMatrix m = FromText({"XXX..XX...", "X.X.X.X.X.", "XX..XX..XX"});
    for (PointI d : {PointI(1, 0), PointI(-1, 0), PointI(0, 1), PointI(1, 1), PointI(1, -1)}) {
        for (PointI start : {PointI(0, 0), PointI(5, 1), PointI(9, 2)}) {
            SCOPED_TRACE(std::to_string(d.x) + "," + std::to_string(d.y) + " from " + std::to_string(start.x));
            BitMatrixCursorI cur(m, start, d);
            FastEdgeToEdgeCounter counter(cur);
            for (int i = 0; i < 12; ++i) {
                int expected = cur.isIn() ? cur.stepToEdge() : 0;
                ASSERT_EQ(counter.stepToNextEdge(100), expected) << "run " << i;
            }
        }
    }
}

TEST(BitMatrixCursorTest, FastEdgeToEdgeCounterRangesAndBorder)
{
    BitMatrix m = FromText({"XXXX......"});
    BitMatrixCursorI cur(m, {0, 0}, {1, 0});
    FastEdgeToEdgeCounter counter(cur);
    EXPECT_EQ(counter.stepToNextEdge(0), 0);
    EXPECT_EQ(counter.stepToNextEdge(3), 0); // edge 4 steps away
    EXPECT_EQ(counter.stepToNextEdge(4), 4);
    EXPECT_EQ(counter.stepToNextEdge(6), 6); // 5 steps to the last pixel, one off the image
    // Past the border there are no more edges, however large the range.
    EXPECT_EQ(counter.stepToNextEdge(100), 0);
    EXPECT_EQ(counter.stepToNextEdge(0), 0);

    FastEdgeToEdgeCounter last(BitMatrixCursorI(m, {9, 0}, {1, 0}));
    EXPECT_EQ(last.stepToNextEdge(0), 0);
    EXPECT_EQ(last.stepToNextEdge(1), 1);
    EXPECT_EQ(last.stepToNextEdge(1), 0);

    FastEdgeToEdgeCounter outside(BitMatrixCursorI(m, {10, 0}, {-1, 0}));
    EXPECT_EQ(outside.stepToNextEdge(100), 0);
    FastEdgeToEdgeCounter still(BitMatrixCursorI(m, {3, 0}, {0, 0}));
    EXPECT_EQ(still.stepToNextEdge(100), 0);
}
