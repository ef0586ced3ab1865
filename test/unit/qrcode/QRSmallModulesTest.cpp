/*
 * Copyright 2026 Ormix developers
 */
// Symbols with modules of 1.4 to 1.7 pixels, in low contrast, turned, dark on light and light on dark: read through the
// search at twice or three times the image's size.

#include "BitMatrix.h"
#include "ReadBarcode.h"
#include "qrcode/QRWriter.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

using namespace Ormix;

namespace {

// The symbol's modules (one per matrix cell) drawn at `scale` pixels per module, turned by `degrees` about the
// image centre, each pixel the mean of 4 x 4 sub-samples (as a camera averages over its sensor cells).
Image Render(const BitMatrix& modules, double scale, double degrees, bool inverted)
{
    const int side = static_cast<int>(std::ceil(modules.width() * scale * 1.5));
    Image img(side, side);
    const double a = degrees * 3.14159265358979 / 180, c = std::cos(a), s = std::sin(a);
    const double centre = side / 2.0, half = modules.width() / 2.0;
    for (int y = 0; y < side; ++y)
        for (int x = 0; x < side; ++x) {
            int dark = 0;
            for (int sy = 0; sy < 4; ++sy)
                for (int sx = 0; sx < 4; ++sx) {
                    double px = x + (sx + 0.5) / 4 - centre, py = y + (sy + 0.5) / 4 - centre;
                    double mx = (c * px + s * py) / scale + half, my = (-s * px + c * py) / scale + half;
                    int ix = static_cast<int>(std::floor(mx)), iy = static_cast<int>(std::floor(my));
                    dark += ix >= 0 && iy >= 0 && ix < modules.width() && iy < modules.height() && modules.get(ix, iy);
                }
            // low contrast, with a deterministic speckle of +-12 grey levels
            int lum = 170 - (90 * dark) / 16 + static_cast<int>((x * 7919u + y * 104729u) % 25) - 12;
            *img.data(x, y) = static_cast<std::uint8_t>(inverted ? 255 - lum : lum);
        }
    return img;
}

} // namespace

TEST(QRSmallModulesTest, ReadsTurnedSymbolsWithTinyModules)
{
    const std::string text = "small modules 0123456789";
    const BitMatrix modules = QRCode::Writer().setMargin(4).encode(text, 0, 0);
    struct Case
    {
        double scale, degrees;
        bool inverted;
    };
    for (auto [scale, degrees, inverted] : {Case{1.4, 23, false}, Case{1.4, 23, true}, Case{1.5, 61, false},
                                            Case{1.5, 151, true}, Case{1.7, 37, false}}) {
        SCOPED_TRACE(std::to_string(scale) + " px/module, " + std::to_string(degrees) + " degrees" +
                     (inverted ? ", inverted" : ""));
        Image img = Render(modules, scale, degrees, inverted);
        auto results = ReadBarcodes(img, ReaderOptions().formats(BarcodeFormat::QRCode));
        ASSERT_EQ(results.size(), 1u);
        EXPECT_EQ(results[0].text(), text);
        EXPECT_EQ(results[0].isInverted(), inverted);
        // the position is in the image's own pixels, around the centre
        auto q = results[0].position();
        double cx = (q[0].x + q[1].x + q[2].x + q[3].x) / 4.0, cy = (q[0].y + q[1].y + q[2].y + q[3].y) / 4.0;
        EXPECT_NEAR(cx, img.width() / 2.0, 4);
        EXPECT_NEAR(cy, img.height() / 2.0, 4);
    }
}
