#include "ODTestRows.h"
#include "ReadBarcode.h"

#include <gtest/gtest.h>

using namespace Ormix;
using namespace Ormix::OneD::Test;

namespace {

// An image of the row drawn as bars of `barHeight` pixels in the middle of a white image, turned clockwise by
// `rotation` degrees (0, 90, 180, 270).
LumImage Draw(const PatternRow& row, int barHeight, int rotation)
{
    std::vector<bool> black;
    bool isBlack = false;
    for (auto v : row) {
        black.insert(black.end(), v, isBlack);
        isBlack = !isBlack;
    }
    int w = static_cast<int>(black.size()), h = barHeight + 40;
    bool swap = rotation % 180 != 0;
    LumImage img(swap ? h : w, swap ? w : h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            int px = x, py = y;
            switch (rotation) {
            case 90:
                px = h - 1 - y, py = x;
                break;
            case 180:
                px = w - 1 - x, py = h - 1 - y;
                break;
            case 270:
                px = y, py = w - 1 - x;
                break;
            }
            *img.data(px, py) = (y >= 20 && y < 20 + barHeight && black[x]) ? 0 : 255;
        }
    return img;
}

} // namespace

TEST(ODReaderImageTest, RotationsAndPositions)
{
    auto row = EAN13Row("4006381333931", {}, 3);
    int length = 0;
    for (auto v : row) length += v;
    for (int rotation : {0, 90, 180, 270}) {
        SCOPED_TRACE(rotation);
        auto img = Draw(row, 60, rotation);
        auto res = ReadBarcodes(img, ReaderOptions().formats(BarcodeFormat::EAN13));
        ASSERT_EQ(res.size(), 1u);
        EXPECT_EQ(res[0].text(), "4006381333931");
        EXPECT_EQ((res[0].orientation() + 360) % 360, rotation);
        EXPECT_GE(res[0].lineCount(), 2);
        // the scan lines lie inside the drawn bars, from the start guard (33 px quiet zone) to the end guard
        auto p = res[0].position();
        auto [x0, x1] = std::minmax({p[0].x, p[1].x, p[2].x, p[3].x});
        auto [y0, y1] = std::minmax({p[0].y, p[1].y, p[2].y, p[3].y});
        int along0 = rotation % 180 ? y0 : x0, along1 = rotation % 180 ? y1 : x1;
        int across0 = rotation % 180 ? x0 : y0, across1 = rotation % 180 ? x1 : y1;
        EXPECT_NEAR(along0, 33, 1);
        EXPECT_NEAR(along1, length - 34, 1);
        EXPECT_GE(across0, 20);
        EXPECT_LT(across1, 80);
    }
}
