#include "Pattern.h"

#include <gtest/gtest.h>

#include <span>

using namespace Ormix;

namespace {

constexpr FixedPattern<3, 3> Guard111 = {1, 1, 1};
constexpr FixedPattern<4, 5> Guard2111 = {2, 1, 1, 1};
constexpr FixedPattern<9, 6, true> SparseGuard = {0, 2, 3, 5, 7, 8};
constexpr FixedPattern<5, 7> Finder = {1, 1, 3, 1, 1};

} // namespace

TEST(PatternTest, ViewGeometry)
{
    PatternRow row = {5, 2, 3, 4, 1, 6};
    PatternView v(row);
    EXPECT_EQ(v.size(), 5);
    EXPECT_EQ(v[0], 2);
    EXPECT_EQ(v[-1], 5);
    EXPECT_TRUE(v.startsAtFirstBar());
    EXPECT_EQ(v.barIndex(), 0);
    EXPECT_EQ(v.pixelsBefore(), 5);
    EXPECT_EQ(v.sum(), 16);
    EXPECT_EQ(v.sum(2), 5);

    auto w = v.window(2, 2); // elements 4, 1
    EXPECT_EQ(w.pixelsBefore(), 10);
    EXPECT_EQ(w.lastPixel(), 14);
    EXPECT_EQ(w.barIndex(), 2);
    EXPECT_TRUE(w.endsAtLastBar());
    EXPECT_FALSE(w.startsAtFirstBar());
    EXPECT_TRUE(w.fitsInRow());
    EXPECT_FALSE(w.fitsInRow(4));
    EXPECT_FALSE(w.advancePair()); // now past the row end
    EXPECT_FALSE(w.fitsInRow());

    PatternView invalid;
    EXPECT_FALSE(invalid.isValid());
    EXPECT_FALSE(invalid.advance(2));
    EXPECT_FALSE(invalid.isValid());
    EXPECT_FALSE(invalid.fitsInRow(0));

    auto e = v.window(1, 1);
    e.extendToRowEnd();
    EXPECT_EQ(e.size(), 4);
}

TEST(PatternTest, SumOfAFullWidthRowDoesNotWrapInPixelPositions)
{
    // A 65535 pixel row (the largest the reader accepts): the 16-bit window sum just fits, the int positions too.
    PatternRow row = {0, 30000, 5535, 30000, 0};
    PatternView v(row);
    EXPECT_EQ(v.sum(), 65535);
    EXPECT_EQ(v.window(2, 1).pixelsBefore(), 35535);
    EXPECT_EQ(v.lastPixel(), 65534);
}

TEST(PatternTest, IsPattern)
{
    struct Case
    {
        PatternRow row;
        int space;
        double quietZone, ref, expected;
    } cases[] = {
        {{0, 4, 2, 2, 2}, 0, 0, 0, 2.0}, // no quiet zone required: a zero space is fine
        {{0, 4, 2, 2, 2}, 9, 5, 0, 2.0}, // 5 modules of 2 px minus one pixel: 9 is enough
        {{0, 4, 2, 2, 2}, 8, 5, 0, 0.0}, // one pixel short
        {{0, 4, 2, 2, 2}, 0, 0, 3, 2.0}, // returns its own module size even with a reference
        {{0, 4, 2, 5, 2}, 0, 0, 0, 0.0}, // an element off by more than half a module
        {{0, 2, 1, 1, 0}, 0, 0, 0, 0.0}, // 4 px for 5 modules: too narrow
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.row[1] << " " << c.row[2] << " " << c.row[3] << " q" << c.quietZone);
        PatternView v(c.row);
        EXPECT_DOUBLE_EQ(IsPattern(v, Guard2111, c.space, c.quietZone, c.ref), c.expected);
    }

    // sparse: only the listed elements have to be narrow
    PatternRow code39Start = {0, 2, 6, 2, 2, 6, 2, 6, 2, 2, 0};
    EXPECT_DOUBLE_EQ(IsPattern(PatternView(code39Start), SparseGuard), 2.0);
    code39Start[1] = 6;
    EXPECT_EQ(IsPattern(PatternView(code39Start), SparseGuard), 0.0);

    // relaxed: thick bars and thin spaces (ink spread) are still a finder
    PatternRow finder = {0, 8, 2, 22, 2, 8, 0};
    EXPECT_EQ(IsPattern(PatternView(finder), Finder), 0.0);
    EXPECT_GT(IsPattern<true>(PatternView(finder), Finder), 0.0);
}

TEST(PatternTest, FindLeftGuard)
{
    // The guard at the very first bar passes the quiet-zone check although the leading white run is empty.
    PatternRow atEdge = {0, 2, 2, 2, 9, 1, 1, 1, 1};
    auto g = FindLeftGuard(PatternView(atEdge), 3, Guard111, 10.0);
    ASSERT_TRUE(g.isValid());
    EXPECT_EQ(g.barIndex(), 0);

    // Inside the row the space in front counts: the first 1-1-1 lacks it, the second has it.
    PatternRow inner = {50, 9, 1, 1, 1, 1, 12, 2, 2, 2, 2, 2, 2};
    g = FindLeftGuard(PatternView(inner), 3, Guard111, 5.0);
    ASSERT_TRUE(g.isValid());
    EXPECT_EQ(g.barIndex(), 6);
    EXPECT_EQ(g.size(), 3);

    // Not enough elements left: nothing found.
    EXPECT_FALSE(FindLeftGuard(PatternView(inner), 20, Guard111, 5.0).isValid());
}

TEST(PatternTest, NormalizedPattern)
{
    struct Case
    {
        PatternRow row;
        std::array<int, 4> expected;
    } cases[] = {
        {{0, 6, 3, 3, 12, 0}, {2, 1, 1, 4}}, // exact
        {{0, 7, 3, 3, 11, 0}, {2, 1, 1, 4}}, // rounding noise
        {{0, 5, 5, 5, 9, 0}, {1, 2, 2, 3}},  // rounds to 9 modules: the first smallest remainder gives one back
        {{0, 4, 4, 4, 12, 0}, {2, 1, 1, 4}}, // rounds to 7 modules: the first largest remainder takes one more
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.row[1] << " " << c.row[2] << " " << c.row[3] << " " << c.row[4]);
        EXPECT_EQ((NormalizedPattern<4, 8>(PatternView(c.row))), c.expected);
    }
    // 5 equal elements for 8 modules: 1.6 each rounds to 2, 10 modules: an error of 2 gives all zeros.
    PatternRow five = {0, 5, 5, 5, 5, 5, 0};
    EXPECT_EQ((NormalizedPattern<5, 8>(PatternView(five))), (std::array<int, 5>{}));

    PatternRow e2e = {0, 2, 1, 1, 4, 0};
    EXPECT_EQ((NormalizedE2EPattern<4>(PatternView(e2e), 8)), (std::array<int, 2>{3, 2}));
    EXPECT_EQ((NormalizedE2EPattern<4>(PatternView(e2e), 8, true)), (std::array<int, 2>{5, 2}));
    EXPECT_EQ(ToInt(std::array<int, 4>{2, 1, 1, 4}), 0xD0);
}
