// The range tests index past the end on purpose; g++ sees the constant index through the inlined bounds check
// and warns at -O2 although the check throws first.
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic ignored "-Warray-bounds"
#endif

#include "BitMatrix.h"
#include "BitMatrixIO.h"
#include "Matrix.h"
#include "TestSupport.h"
#include "Trit.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <stdexcept>
#include <string>

using namespace Ormix;
using Ormix::Test::ExceptionMessage;

namespace Ormix {
// Failure messages show the matrix as text art.
void PrintTo(const BitMatrix& m, std::ostream* os)
{
    *os << m.width() << "x" << m.height() << "\n" << ToString(m, 'X', '.', false);
}
} // namespace Ormix

namespace {

BitMatrix FromText(const char* text) { return ParseBitMatrix(text, 'X', false); }

} // namespace

TEST(BitMatrixTest, SizeChecks)
{
    const std::string tooBig = "Invalid size: width * height is too big";
    const int big = std::numeric_limits<int>::max();
    EXPECT_EQ(ExceptionMessage<std::invalid_argument>([&] { BitMatrix(big, 3); }), tooBig);
    EXPECT_EQ(ExceptionMessage<std::invalid_argument>([&] { BitMatrix(65536, 65536); }), tooBig);
    EXPECT_EQ(ExceptionMessage<std::invalid_argument>([&] { Matrix<Trit>(big, big); }), tooBig);
    EXPECT_EQ(ExceptionMessage<std::invalid_argument>([&] { Matrix<std::uint8_t>(-1, 5); }), tooBig);
    EXPECT_NO_THROW(BitMatrix(0, 5));
    BitMatrix def;
    EXPECT_EQ(def.width(), 0);
    EXPECT_TRUE(def.empty());
}

TEST(BitMatrixTest, CellAccess)
{
    BitMatrix m(4, 3);
    m.set(1, 2);
    EXPECT_TRUE(m.get(1, 2));
    EXPECT_EQ(m.row(2)[1], BitMatrix::SET_V);
    m.flip(1, 2);
    m.flip(0, 0);
    EXPECT_FALSE(m.get(1, 2));
    EXPECT_TRUE(m.get(0, 0));
    // The index is linear: (4, 0) is (0, 1); outside the cells it raises.
    m.set(4, 0);
    EXPECT_TRUE(m.get(0, 1));
    EXPECT_THROW(m.get(0, 3), std::out_of_range);
    EXPECT_THROW(m.get(-1, 0), std::out_of_range);
    EXPECT_THROW(m.set(4, 2), std::out_of_range);
    // Points truncate toward zero; far or undefined points are out of range too.
    EXPECT_TRUE(m.get(PointF(0.9, 1.99)));
    EXPECT_TRUE(m.get(PointF(-0.5, 0.5)));
    EXPECT_THROW(m.get(PointF(1e12, 0)), std::out_of_range);
    EXPECT_THROW(m.get(PointF(NAN, 0)), std::out_of_range);
    EXPECT_THROW(m.get(PointF(0, -1e300)), std::out_of_range);
}

TEST(BitMatrixTest, SetRegion)
{
    BitMatrix m(10, 10);
    using E = std::invalid_argument;
    EXPECT_EQ(ExceptionMessage<E>([&] { m.setRegion(0, 0, 0, 1); }),
              "BitMatrix::setRegion(): Height and width must be at least 1");
    EXPECT_EQ(ExceptionMessage<E>([&] { m.setRegion(-1, 0, 0, 1); }),
              "BitMatrix::setRegion(): Left and top must be nonnegative");
    EXPECT_EQ(ExceptionMessage<E>([&] { m.setRegion(8, 8, 3, 3); }),
              "BitMatrix::setRegion(): The region must fit inside the matrix");
    EXPECT_EQ(ExceptionMessage<E>([&] { m.setRegion(1, 1, std::numeric_limits<int>::max(), 1); }),
              "BitMatrix::setRegion(): The region must fit inside the matrix");
    m.setRegion(7, 8, 3, 2);
    int l, t, w, h;
    ASSERT_TRUE(m.findBoundingBox(l, t, w, h));
    EXPECT_EQ((std::array{l, t, w, h}), (std::array{7, 8, 3, 2}));
}

TEST(BitMatrixTest, Transformations)
{
    auto m = FromText("XX.\n"
                      "..X\n");
    auto r = m;
    r.rotate90(); // (x, y) -> (y, W - 1 - x)
    EXPECT_EQ(r, FromText(".X\n"
                          "X.\n"
                          "X.\n"));
    r = m;
    r.rotate180();
    EXPECT_EQ(r, FromText("X..\n"
                          ".XX\n"));
    auto s = FromText("XX.\n"
                      "..X\n"
                      "X..\n");
    s.mirror();
    EXPECT_EQ(s, FromText("X.X\n"
                          "X..\n"
                          ".X.\n"));
}

TEST(BitMatrixTest, OnBitsAndBoundingBox)
{
    BitMatrix m(10, 10);
    int l = -1, t = -1, w = -1, h = -1;
    EXPECT_FALSE(m.findBoundingBox(l, t, w, h));
    EXPECT_FALSE(m.getTopLeftOnBit(l, t));
    m.set(4, 7);
    ASSERT_TRUE(m.findBoundingBox(l, t, w, h, 1));
    EXPECT_EQ((std::array{l, t, w, h}), (std::array{4, 7, 1, 1}));
    EXPECT_FALSE(m.findBoundingBox(l, t, w, h, 2));

    m.set(8, 2);
    m.set(1, 5);
    ASSERT_TRUE(m.getTopLeftOnBit(l, t));
    EXPECT_EQ((std::array{l, t}), (std::array{8, 2}));
    ASSERT_TRUE(m.getBottomRightOnBit(l, t));
    EXPECT_EQ((std::array{l, t}), (std::array{4, 7}));
    ASSERT_TRUE(m.findBoundingBox(l, t, w, h));
    EXPECT_EQ((std::array{l, t, w, h}), (std::array{1, 2, 8, 6}));
}

TEST(BitMatrixTest, Inflate)
{
    BitMatrix grid(21, 21);
    grid.set(0, 0);
    grid.set(20, 20);
    auto big = Inflate(grid.copy(), 100, 100, 4);
    EXPECT_EQ(big.width(), 100);
    int l, t, w, h;
    ASSERT_TRUE(big.findBoundingBox(l, t, w, h));
    EXPECT_EQ((std::array{l, t, w, h}), (std::array{8, 8, 84, 84})); // scale 4, centred

    EXPECT_EQ(Inflate(grid.copy(), 0, 0, 0), grid);
    // An odd remainder goes to the right and bottom.
    BitMatrix one(1, 1);
    one.set(0, 0);
    auto odd = Inflate(one.copy(), 4, 3, 0);
    EXPECT_EQ(odd, FromText("XXX.\nXXX.\nXXX.\n"));
    auto padded = Inflate(one.copy(), 0, 0, 1);
    EXPECT_EQ(padded, FromText("...\n.X.\n...\n"));

    // An empty input gives an all-unset matrix of the output size.
    EXPECT_EQ(Inflate(BitMatrix(), 5, 3, 0), BitMatrix(5, 3));
    EXPECT_EQ(Inflate(BitMatrix(), 0, 0, 2), BitMatrix(4, 4));
    EXPECT_EQ(Inflate(BitMatrix(), 0, 0, 0), BitMatrix());

    // A negative quiet zone can scale the symbol beyond the output; the cells that do not fit raise setRegion's
    // error, also for quiet zones whose double overflows an int.
    for (int quietZone : {-10, -2000000000}) {
        SCOPED_TRACE(quietZone);
        try {
            Inflate(grid.copy(), 100, 100, quietZone);
            ADD_FAILURE() << "no exception";
        } catch (const std::invalid_argument& e) {
            EXPECT_STREQ(e.what(), "BitMatrix::setRegion(): Left and top must be nonnegative");
        }
    }
}

TEST(BitMatrixTest, Deflate)
{
    // A 2 x 2 module grid drawn at 3 pixels per module with a 1-pixel border.
    BitMatrix px(8, 8);
    px.setRegion(1, 1, 3, 3);
    px.setRegion(4, 4, 3, 3);
    EXPECT_EQ(Deflate(px, 2, 2, 2.5f, 2.5f, 3.f), FromText("X.\n.X\n"));
}

TEST(BitMatrixTest, ToMatrixAndTrits)
{
    auto m = FromText("X.\n.X\n");
    auto grey = ToMatrix<std::uint8_t>(m, 0, 255);
    EXPECT_EQ(grey.get(0, 0), 0);
    EXPECT_EQ(grey.get(1, 0), 255);

    Matrix<Trit> trits(3, 1);
    trits.set(0, 0, true);
    trits.set(1, 0, false); // (2, 0) stays empty
    EXPECT_TRUE(trits.get(2, 0).isEmpty());
    EXPECT_EQ(ToBitMatrix(trits), FromText("X..\n"));
    EXPECT_EQ(ToBitMatrix(trits, true), FromText("X..\n"));
    EXPECT_EQ(ToBitMatrix(trits, false), FromText(".XX\n"));
    EXPECT_EQ(ToBitMatrix(trits, Trit()), FromText(".XX\n"));

    EXPECT_THROW(trits.get(3, 0), std::out_of_range);
}
