/*
 * Checks views that point into a caller's pixel buffer, images that own their buffer, and the step
 * that prepares luminance data for reading. Turning a view changes just its start address, size
 * and strides, so those tests compare addresses and not pixel values. SetupLumImageView either
 * hands back the input pixels and leaves the LumImage without a buffer, or fills the LumImage and
 * returns a view of it; comparing data pointers tells the two paths apart.
 */
#include "ImageView.h"
#include "LumImagePyramid.h"
#include "ReaderOptions.h"
#include "TestSupport.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <stdexcept>
#include <string>
#include <vector>

using namespace Ormix;
using Ormix::Test::ExceptionMessage;

namespace {

const std::string NullMsg = "Can not construct an ImageView from a NULL pointer";
const std::string SizeMsg = "Neither width nor height of ImageView can be less or equal to 0";

} // namespace

TEST(ImageViewTest, Construction)
{
    std::uint8_t px[64] = {};
    ImageView iv(px, 4, 3, ImageFormat::RGB);
    // Strides that are left out follow from the format: 3 bytes per RGB pixel and 4 * 3 = 12 bytes
    // per row.
    EXPECT_EQ(iv.pixStride(), 3);
    EXPECT_EQ(iv.rowStride(), 12);
    EXPECT_EQ(iv.data(1, 2), px + 2 * 12 + 3);
    ImageView strided(px, 4, 3, ImageFormat::Lum, 20, 2);
    EXPECT_EQ(strided.pixStride(), 2);
    EXPECT_EQ(strided.rowStride(), 20);

    ImageView def;
    EXPECT_EQ(def.data(), nullptr);
    EXPECT_EQ(def.width(), 0);
    EXPECT_EQ(def.format(), ImageFormat::None);

    // A null pointer with size 0 x 0 and default strides is tolerated: it warns on stderr and
    // becomes the empty view, dropping the format passed in. The same call with a row stride of 5
    // throws, as checked below.
    testing::internal::CaptureStderr();
    ImageView legacy(nullptr, 0, 0, ImageFormat::Lum);
    EXPECT_EQ(testing::internal::GetCapturedStderr(),
              "ormix deprecation warning: ImageView(nullptr, ...) will throw in the future, use ImageView()\n");
    EXPECT_EQ(legacy.data(), nullptr);
    EXPECT_EQ(legacy.format(), ImageFormat::None);
    EXPECT_EQ(legacy.pixStride(), 0);

    // Both the pointer and the height are bad here, and the message shows that the pointer is
    // checked first.
    EXPECT_EQ(ExceptionMessage([] { ImageView(nullptr, 10, 0, ImageFormat::Lum); }), NullMsg);
    EXPECT_EQ(ExceptionMessage([] { ImageView(nullptr, 0, 0, ImageFormat::Lum, 5); }), NullMsg);
    EXPECT_EQ(ExceptionMessage([&] { ImageView(px, 0, 10, ImageFormat::Lum); }), SizeMsg);
    EXPECT_EQ(ExceptionMessage([&] { ImageView(px, 10, -1, ImageFormat::Lum); }), SizeMsg);
    // The default row stride must fit in an int.
    EXPECT_THROW(ImageView(px, std::numeric_limits<int>::max(), 1, ImageFormat::RGBA), std::invalid_argument);
    // (1 << 30) * -4 is -2^32, below the range of int, so the product has to be checked at both
    // ends.
    EXPECT_THROW(ImageView(px, 1 << 30, 1, ImageFormat::Lum, 0, -4), std::invalid_argument); // negative pixel stride

    // The variant with a buffer size checks that every pixel lies inside the buffer.
    EXPECT_NO_THROW(ImageView(px, 36, 4, 3, ImageFormat::RGB));
    // The last pixel starts at 2 * 12 + 3 * 3 = 33 and ends at byte 36, so a buffer of 35 is one
    // byte short.
    EXPECT_THROW(ImageView(px, 35, 4, 3, ImageFormat::RGB), std::invalid_argument);
}

TEST(ImageViewTest, Rotated)
{
    std::vector<std::uint8_t> px(100 * 50);
    for (int y = 0; y < 50; ++y)
        for (int x = 0; x < 100; ++x) px[y * 100 + x] = static_cast<std::uint8_t>(x + 3 * y);
    ImageView iv(px.data(), 100, 50, ImageFormat::Lum);

    auto r90 = iv.rotated(90);
    EXPECT_EQ(r90.width(), 50);
    EXPECT_EQ(r90.height(), 100);
    // The top left pixel after a clockwise quarter turn is the old bottom left one. From there a
    // step right moves up one old row, -100 bytes, and a step down moves one old pixel, +1 byte.
    EXPECT_EQ(r90.data(0, 0), iv.data(0, 49));
    auto r180 = iv.rotated(180);
    auto r270 = iv.rotated(270);
    for (auto [x, y] : {std::pair{0, 0}, {7, 3}, {49, 99}, {12, 80}}) {
        // Turned clockwise: the new (x, y) is the old (y, h - 1 - x).
        EXPECT_EQ(r90.data(x, y), iv.data(y, 49 - x));
        EXPECT_EQ(r270.data(x, y), iv.data(99 - y, x));
    }
    EXPECT_EQ(r180.data(0, 0), iv.data(99, 49));
    EXPECT_EQ(r180.data(99, 49), iv.data(0, 0));

    // Strides are compared too, since two views can share start and size and still walk the pixels
    // differently.
    auto same = [](const ImageView& a, const ImageView& b) {
        return a.data() == b.data() && a.width() == b.width() && a.height() == b.height() &&
               a.pixStride() == b.pixStride() && a.rowStride() == b.rowStride();
    };
    EXPECT_TRUE(same(iv.rotated(-90), r270));
    EXPECT_TRUE(same(iv.rotated(45), iv));
    EXPECT_TRUE(same(iv.rotated(-450), iv)); // (-450 + 360) % 360 is -90: unchanged
    EXPECT_TRUE(same(iv.rotated(450), r90));
    EXPECT_TRUE(same(r90.rotated(270), iv));
    // The largest int leaves 127 when divided by 360, which is no quarter turn. It is also an
    // input where adding 360 before reducing would overflow.
    EXPECT_TRUE(same(iv.rotated(std::numeric_limits<int>::max()), iv));

    // The turned views are built through the checking constructor: turning the empty view gives the empty view
    // with the deprecation warning, except for angles that return the view unchanged.
    for (int angle : {90, 180, 270, 0, 45}) {
        SCOPED_TRACE(angle);
        testing::internal::CaptureStderr();
        auto empty = ImageView().rotated(angle);
        EXPECT_EQ(
            testing::internal::GetCapturedStderr(),
            angle % 90 || angle == 0
                ? ""
                : "ormix deprecation warning: ImageView(nullptr, ...) will throw in the future, use ImageView()\n");
        EXPECT_EQ(empty.data(), nullptr);
        EXPECT_EQ(empty.width(), 0);
        EXPECT_EQ(empty.format(), ImageFormat::None);
    }
    // Cropping the empty view yields an empty view again instead of throwing.
    EXPECT_EQ(ImageView().cropped(1, 1, 2, 2).width(), 0);
}

TEST(ImageViewTest, OwningImages)
{
    Image img(5, 4, ImageFormat::RGB);
    EXPECT_EQ(img.rowStride(), 15);
    for (int i = 0; i < 60; ++i) EXPECT_EQ(img.data()[i], 0);
    // The address is kept from before the move: equal pointers afterwards prove that the
    // allocation changed owner and no pixels were copied.
    const auto* buffer = img.data();
    Image moved = std::move(img);
    EXPECT_EQ(moved.data(), buffer);

    LumImage lum;
    EXPECT_EQ(lum.data(), nullptr);
    LumImage lum2(3, 2);
    EXPECT_EQ(lum2.format(), ImageFormat::Lum);
    EXPECT_EQ(lum2.rowStride(), 3);

    EXPECT_EQ(ExceptionMessage([] { LumImage(0, 5); }), SizeMsg);
    // The size product is checked before allocating, without overflowing.
    EXPECT_EQ(ExceptionMessage([] { Image(std::numeric_limits<int>::max(), 2, ImageFormat::RGBA); }),
              "Invalid size: width * height is too big");
}

TEST(ImageViewTest, LuminanceFormulas)
{
    // The 16-bit form used by the vectorized loops equals the reference formula everywhere.
    int mismatches = 0;
    // Goes through all 256^3 = 16777216 colours. Differences are counted and tested once, because
    // an expectation per colour would be slow and could flood the log.
    for (unsigned r = 0; r < 256; ++r)
        for (unsigned g = 0; g < 256; ++g)
            for (unsigned b = 0; b < 256; ++b)
                mismatches +=
                    RGBToLum(r, g, b) != Detail::RGBToLum16(static_cast<std::uint8_t>(r), static_cast<std::uint8_t>(g),
                                                            static_cast<std::uint8_t>(b));
    EXPECT_EQ(mismatches, 0);
    // The three pure colours give 76 + 150 + 29 = 255, the value of white.
    EXPECT_EQ(RGBToLum(255, 0, 0), 76);
    EXPECT_EQ(RGBToLum(0, 255, 0), 150);
    EXPECT_EQ(RGBToLum(0, 0, 255), 29);
}

TEST(ImageViewTest, SetupLumImageViewConvertsColour)
{
    struct Case
    {
        std::uint8_t r, g, b, lum;
    };
    const Case cases[] = {{255, 255, 255, 255}, {255, 0, 0, 76}, {0, 255, 0, 150}, {0, 0, 255, 29}, {0, 0, 0, 0}};
    // One pixel per case, in the three dedicated layouts and two that take the general path.
    struct Layout
    {
        ImageFormat format;
        int stride;
    };
    for (auto [format, stride] :
         {Layout{ImageFormat::RGB, 3}, Layout{ImageFormat::BGR, 3}, Layout{ImageFormat::RGBA, 4},
          Layout{ImageFormat::XBGR, 4}, Layout{ImageFormat::RGB, 5}}) {
        SCOPED_TRACE(static_cast<std::uint32_t>(format));
        // The filler 77 stays in the alpha, unused and padding bytes. If the conversion read one
        // of them as a colour, black would no longer come out as 0.
        std::vector<std::uint8_t> px(std::size(cases) * stride, 77);
        for (std::size_t i = 0; i < std::size(cases); ++i) {
            px[i * stride + redIndex(format)] = cases[i].r;
            px[i * stride + greenIndex(format)] = cases[i].g;
            px[i * stride + blueIndex(format)] = cases[i].b;
        }
        ImageView iv(px.data(), static_cast<int>(std::size(cases)), 1, format, 0, stride);
        LumImage lum;
        auto out = SetupLumImageView(iv, lum, ReaderOptions());
        // Shows that the pixels were converted into lum; its buffer must outlive the returned
        // view.
        ASSERT_EQ(out.data(), lum.data());
        EXPECT_EQ(out.pixStride(), 1);
        EXPECT_EQ(out.rowStride(), out.width());
        for (std::size_t i = 0; i < std::size(cases); ++i) EXPECT_EQ(out.data()[i], cases[i].lum) << i;
    }
}

TEST(ImageViewTest, SetupLumImageViewPassesThrough)
{
    // Holds 4 rows of 6 bytes, used as 5 grey pixels plus one byte of padding, or as 2 RGB pixels.
    std::vector<std::uint8_t> px(6 * 4);
    for (std::size_t i = 0; i < px.size(); ++i) px[i] = static_cast<std::uint8_t>(i);

    // Luminance with pixel stride 1 stays as it is, even with a padded row stride.
    ImageView lumView(px.data(), 5, 4, ImageFormat::Lum, 6);
    LumImage lum;
    auto out = SetupLumImageView(lumView, lum, ReaderOptions());
    EXPECT_EQ(out.data(), px.data());
    // Still null, so no buffer was allocated for a copy.
    EXPECT_EQ(lum.data(), nullptr);

    // The threshold binarizers take any view unconverted.
    ImageView rgb(px.data(), 2, 4, ImageFormat::RGB);
    for (auto b : {Binarizer::Threshold127, Binarizer::ThresholdZero}) {
        auto o = SetupLumImageView(rgb, lum, ReaderOptions().binarizer(b));
        EXPECT_EQ(o.data(), px.data());
        EXPECT_EQ(lum.data(), nullptr);
    }

    // Luminance with another pixel stride (here a rotated view) is copied densely.
    auto rotated = lumView.rotated(90);
    // The turned view has a pixel stride of -6, and this binarizer is not one of the two that take
    // a view as it is, so a dense copy is needed.
    out = SetupLumImageView(rotated, lum, ReaderOptions().binarizer(Binarizer::GlobalHistogram));
    ASSERT_EQ(out.data(), lum.data());
    for (int y = 0; y < rotated.height(); ++y)
        for (int x = 0; x < rotated.width(); ++x) EXPECT_EQ(*out.data(x, y), *rotated.data(x, y));

    EXPECT_EQ(ExceptionMessage(
                  [&] { SetupLumImageView(ImageView(px.data(), 2, 2, ImageFormat::None), lum, ReaderOptions()); }),
              "Invalid image format");
    EXPECT_EQ(ExceptionMessage([&] {
                  // Passing a view through unconverted does not skip the format check.
                  SetupLumImageView(ImageView(px.data(), 2, 2, ImageFormat::None), lum,
                                    ReaderOptions().binarizer(Binarizer::Threshold127));
              }),
              "Invalid image format");
}
