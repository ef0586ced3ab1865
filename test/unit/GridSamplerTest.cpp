/*
 * Copyright 2026 Ormix developers
 */
#include "GridSampler.h"
#include "PerspectiveTransform.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <random>

using namespace Ormix;

namespace {

// Compares each coordinate on its own, so eps bounds the error per axis and not the distance
// between the points.
void ExpectNear(PointF a, PointF b, double eps = 1e-9)
{
    EXPECT_NEAR(a.x, b.x, eps);
    EXPECT_NEAR(a.y, b.y, eps);
}

// The seed is fixed and the standard defines the output of mt19937, so a given size and seed yield
// the same grid on each run and platform.
BitMatrix RandomGrid(int width, int height, unsigned seed)
{
    std::mt19937 rng(seed);
    BitMatrix m(width, height);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            if (rng() & 1) m.set(x, y);
    return m;
}

// Renders a module grid into a w x h image: each pixel takes the module its centre maps back to.
BitMatrix Draw(const BitMatrix& modules, const PerspectiveTransform& mod2Pix, int w, int h)
{
    // Going backwards from pixel to module gives each pixel exactly one answer. Mapping modules
    // forwards would leave holes where the transform stretches the grid.
    const auto pix2Mod = mod2Pix.inverse();
    BitMatrix img(w, h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            PointF m = pix2Mod(PointF(x + 0.5, y + 0.5));
            // The range test has to come before the casts: truncation turns -0.3 into 0, which
            // would smear the first row and column of modules beyond the grid's edge.
            if (m.x >= 0 && m.x < modules.width() && m.y >= 0 && m.y < modules.height() &&
                modules.get(static_cast<int>(m.x), static_cast<int>(m.y)))
                img.set(x, y);
        }
    return img;
}

// Returns the corners of a turned square in the order top left, top right, bottom right, bottom
// left, as seen before turning. With y pointing down, a positive angle turns clockwise. A half
// side of 70 at 30 degrees reaches 70 * (0.866 + 0.5) = 95.6 from the centre, so around (100, 100)
// it still fits a 210 pixel image.
QuadrilateralF Rotated(PointF center, double halfSide, double degrees)
{
    const double a = degrees * std::numbers::pi / 180;
    QuadrilateralF q;
    const PointF corners[] = {{-1, -1}, {1, -1}, {1, 1}, {-1, 1}};
    for (int i = 0; i < 4; ++i) {
        PointF c = corners[i];
        q[i] = center + halfSide * PointF(c.x * std::cos(a) - c.y * std::sin(a), c.x * std::sin(a) + c.y * std::cos(a));
    }
    return q;
}

} // namespace

TEST(PerspectiveTransformTest, MapsCornersAndInverts)
{
    const QuadrilateralF square = Rectangle(10, 10);
    PerspectiveTransform identity(square, square);
    ASSERT_TRUE(identity.isValid());
    // The last point lies outside the square: the mapping is defined beyond its corners and does
    // not clamp.
    for (PointF p : {PointF(0, 0), PointF(3.25, 7.5), PointF(10, 10), PointF(-4, 12)}) ExpectNear(identity(p), p);

    const QuadrilateralF dst(PointF(20, 30), PointF(180, 10), PointF(170, 190), PointF(30, 160));
    PerspectiveTransform t(square, dst);
    ASSERT_TRUE(t.isValid());
    for (int i = 0; i < 4; ++i) ExpectNear(t(square[i]), dst[i]);
    const auto inv = t.inverse();
    for (PointF p : {PointF(1, 2), PointF(5, 5), PointF(9.5, 0.5)}) ExpectNear(inv(t(p)), p);
    // A projective map keeps lines straight: the image of the square's centre is where the diagonals cross.
    PointF c = t(PointF(5, 5));
    // The cross product of a diagonal with the vector to c is zero when c lies on that diagonal,
    // so both together pin c to the crossing. It multiplies lengths of over 100 pixels, which is
    // why the tolerance is wider than for single coordinates.
    EXPECT_NEAR(cross(dst[2] - dst[0], c - dst[0]), 0, 1e-6);
    EXPECT_NEAR(cross(dst[3] - dst[1], c - dst[1]), 0, 1e-6);

    // The unit square onto an axis-aligned rectangle is affine: midpoints map to midpoints exactly.
    const auto toRect = PerspectiveTransform::UnitSquareTo(Rectangle(8, 4));
    EXPECT_EQ(toRect(PointF(0.5, 0.5)), PointF(4, 2));
    EXPECT_EQ(toRect(PointF(1, 1)), PointF(8, 4));
}

TEST(PerspectiveTransformTest, InvalidForNonConvexOrSkewedQuadrilaterals)
{
    const QuadrilateralF square = Rectangle(10, 10);
    EXPECT_FALSE(PerspectiveTransform().isValid());
    // Convex, with corner cross products 100, 100, 10, 10: too skewed (max / min reaches 4).
    const QuadrilateralF skewed(PointF(0, 0), PointF(10, 0), PointF(10, 10), PointF(0, 1));
    EXPECT_FALSE(PerspectiveTransform(square, skewed).isValid());
    const QuadrilateralF lessSkewed(PointF(0, 0), PointF(10, 0), PointF(10, 10), PointF(0, 4)); // 100 : 40
    EXPECT_TRUE(PerspectiveTransform(square, lessSkewed).isValid());
    // The last two corners are swapped, so the outline crosses itself and the corner cross
    // products change sign, for example 100 at (10, 0) but -100 at (0, 10). It is refused both as
    // source and as destination.
    const QuadrilateralF bowTie(PointF(0, 0), PointF(10, 0), PointF(0, 10), PointF(10, 10));
    EXPECT_FALSE(PerspectiveTransform(bowTie, square).isValid());
    EXPECT_FALSE(PerspectiveTransform(square, bowTie).isValid());

    BitMatrix img(50, 50);
    // An invalid transform has to end in an invalid result, not in samples taken through a
    // meaningless mapping.
    EXPECT_FALSE(SampleGrid(img, 10, 10, PerspectiveTransform(square, skewed)).isValid());
}

TEST(GridSamplerTest, SamplesBackADrawnGrid)
{
    struct Case
    {
        const char* name;
        QuadrilateralF dst; // image position of the grid's corners
    };
    // The mirrored case takes the keystone corners with left and right exchanged. This reverses
    // the winding, so validity must depend on the corner cross products agreeing in sign, not on
    // them being positive.
    const Case cases[] = {
        {"upright", Rectangle(21 * 6 + 10, 21 * 6 + 10, 10.0)},
        {"rotated 30 degrees", Rotated({100, 100}, 70, 30)},
        {"rotated 200 degrees", Rotated({100, 100}, 75, 200)},
        {"keystone", QuadrilateralF(PointF(40, 30), PointF(170, 20), PointF(190, 185), PointF(15, 170))},
        {"mirrored", QuadrilateralF(PointF(170, 20), PointF(40, 30), PointF(15, 170), PointF(190, 185))},
    };
    const BitMatrix grid = RandomGrid(21, 21, 5);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        PerspectiveTransform mod2Pix(Rectangle(21, 21), c.dst);
        ASSERT_TRUE(mod2Pix.isValid());
        const BitMatrix img = Draw(grid, mod2Pix, 210, 210);
        auto res = SampleGrid(img, 21, 21, mod2Pix);
        ASSERT_TRUE(res.isValid());
        EXPECT_TRUE(res.bits() == grid);
        for (int i = 0; i < 4; ++i) {
            // The reported corners are whole pixels while the expected ones can be fractional, so
            // rounding may move a coordinate by up to 0.5; the extra 1e-9 absorbs floating point
            // noise.
            EXPECT_NEAR(res.position()[i].x, c.dst[i].x, 0.5 + 1e-9);
            EXPECT_NEAR(res.position()[i].y, c.dst[i].y, 0.5 + 1e-9);
        }
    }
}

TEST(GridSamplerTest, SeveralRegions)
{
    // Left and right halves drawn with slightly different mappings (as for a symbol on a curved surface).
    const BitMatrix grid = RandomGrid(20, 10, 9);
    // Modules are 10 pixels wide in both mappings, the right one lying 2 pixels further on. The
    // image is split at x = 110, where column 10 starts on the left mapping; on the right one it
    // starts at 112.
    PerspectiveTransform left(Rectangle(20, 10),
                              QuadrilateralF(PointF(10, 10), PointF(210, 10), PointF(210, 110), PointF(10, 110)));
    PerspectiveTransform right(Rectangle(20, 10),
                               QuadrilateralF(PointF(12, 10), PointF(212, 10), PointF(212, 110), PointF(12, 110)));
    BitMatrix img(230, 130);
    const BitMatrix l = Draw(grid, left, 230, 130), r = Draw(grid, right, 230, 130);
    for (int y = 0; y < 130; ++y)
        for (int x = 0; x < 230; ++x)
            if (x < 110 ? l.get(x, y) : r.get(x, y)) img.set(x, y);

    // Each region gives its column range, then its row range, with the end excluded: columns 0 to
    // 9 go through left and 10 to 19 through right.
    auto res = SampleGrid(img, 20, 10, ROIs{{0, 10, 0, 10, left}, {10, 20, 0, 10, right}});
    ASSERT_TRUE(res.isValid());
    EXPECT_TRUE(res.bits() == grid);
    // The outline takes each corner from the region that holds it, so x is 10 on the left side and
    // 212 on the right.
    EXPECT_EQ(res.position(), QuadrilateralI(PointI(10, 10), PointI(212, 10), PointI(212, 110), PointI(10, 110)));
}

TEST(GridSamplerTest, RejectsOffImageAndInvalidInput)
{
    // Modules 2 pixels wide; module centre 0.5 maps to x = offset + 1.
    auto mapping = [](double offset) {
        return PerspectiveTransform(Rectangle(10, 10), QuadrilateralF(PointF(offset, 0), PointF(offset + 20, 0),
                                                                      PointF(offset + 20, 20), PointF(offset, 20)));
    };
    BitMatrix img19(19, 20), img18(18, 20);
    EXPECT_TRUE(SampleGrid(img19, 10, 10, mapping(-1)).isValid());  // first centre on x = 0, last on 18
    EXPECT_FALSE(SampleGrid(img18, 10, 10, mapping(-1)).isValid()); // last centre exactly on x = width
    // The first centre lands on x = -0.01. A plain cast to int would make that column 0, so the
    // range must be checked on the unrounded value.
    EXPECT_FALSE(SampleGrid(img19, 10, 10, mapping(-1.01)).isValid());

    EXPECT_FALSE(SampleGrid(img19, 0, 10, mapping(-1)).isValid());
    EXPECT_FALSE(SampleGrid(img19, 10, -1, mapping(-1)).isValid());
    EXPECT_FALSE(SampleGrid(img19, 10, 10, PerspectiveTransform()).isValid());
    EXPECT_FALSE(SampleGrid(img19, 10, 10, ROIs{}).isValid());
    EXPECT_FALSE(SampleGrid(img19, 10, 10, ROIs{{0, 11, 0, 10, mapping(-1)}}).isValid()); // reaches outside the grid
    EXPECT_FALSE(SampleGrid(img19, 10, 10, ROIs{{4, 4, 0, 10, mapping(-1)}}).isValid());  // empty region

    // A degenerate quadrilateral yields a "valid" transform whose mapped points are NaN: they are outside.
    auto nanMap =
        PerspectiveTransform::UnitSquareTo(QuadrilateralF(PointF(0, 0), PointF(1, 0), PointF(1, 0), PointF(0, 1)));
    ASSERT_TRUE(nanMap.isValid());
    ASSERT_TRUE(std::isnan(nanMap(PointF(0.5, 0.5)).x));
    // Comparisons with NaN are false, so a test of the form "x < 0 or x >= width" would let the
    // point through; it has to be written as "not inside".
    EXPECT_FALSE(SampleGrid(img19, 1, 1, nanMap).isValid());
    auto empty = SampleGrid(img19, 1, 1, nanMap);
    EXPECT_TRUE(empty.bits().empty());
    EXPECT_EQ(empty.position(), QuadrilateralI());
}
