#include "ReadBarcode.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace Ormix;

namespace {

// The DX edge code: a clock track (a 5-module bar, single-module elements, a 3-module bar) and under it the data
// track (start pattern 1 1 1 1 1, the data bits, stop pattern 1 1 1). The data bits: separator 0, product (7
// bits), separator 0, generation (4 bits), with frame number the frame (6 bits), its "A" flag and a separator
// 0, then the parity bit and a final 0.
struct DX
{
    int product, generation, frame = -1;
    bool half = false;
    int parityFlip = 0;
    bool withClock = true;

    std::string dataBits() const
    {
        std::string bits = "0";
        auto add = [&bits](int v, int n) {
            for (int i = n - 1; i >= 0; --i) bits += (v >> i) & 1 ? '1' : '0';
        };
        add(product, 7);
        bits += '0';
        add(generation, 4);
        if (frame >= 0) {
            add(frame, 6);
            bits += half ? '1' : '0';
            bits += '0';
        }
        int ones = 0;
        for (char c : bits) ones += c == '1';
        bits += (ones + parityFlip) % 2 ? '1' : '0';
        bits += '0';
        return bits;
    }

    // module rows: the clock track, then the data track
    std::vector<std::string> rows() const
    {
        std::string data = "10101" + dataBits() + "101";
        std::string clock = "11111";
        for (std::size_t i = 0; i < data.size() - 8; ++i) clock += i % 2 ? '1' : '0';
        clock += "111";
        if (!withClock) clock = std::string(clock.size(), '0');
        return {clock, data};
    }
};

LumImage Draw(const std::vector<std::string>& rows, int scale = 3, int rowHeight = 6, int quiet = 10)
{
    int w = (static_cast<int>(rows[0].size()) + 2 * quiet) * scale;
    int h = (static_cast<int>(rows.size()) * rowHeight + 2 * quiet) * scale;
    LumImage img(w, h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            int mx = x / scale - quiet, my = y / scale - quiet;
            bool black = my >= 0 && my / rowHeight < static_cast<int>(rows.size()) && mx >= 0 &&
                         mx < static_cast<int>(rows[0].size()) && rows[my / rowHeight][mx] == '1';
            *img.data(x, y) = black ? 0 : 255;
        }
    return img;
}

} // namespace

TEST(ODDXFilmEdgeTest, Tracks)
{
    struct Case
    {
        DX dx;
        std::string text; // "" for nothing found
    } cases[] = {
        {{35, 2}, "35-2"},
        {{35, 2, 7, true}, "35-2/7A"},
        {{127, 15, 63}, "127-15/63"},
        {{1, 0, 0}, "1-0/0"},
        {{0, 2}, ""},                     // product 0 is not used
        {{35, 2, 7, true, 1}, ""},        // parity mismatch
        {{35, 2, -1, false, 1}, ""},      // parity mismatch, short form
        {{35, 2, 7, true, 0, false}, ""}, // a data track alone is not read
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.dx.dataBits());
        auto res = ReadBarcodes(Draw(c.dx.rows()), ReaderOptions().formats(BarcodeFormat::DXFilmEdge));
        if (c.text.empty()) {
            EXPECT_TRUE(res.empty()) << res[0].text();
            continue;
        }
        ASSERT_EQ(res.size(), 1u);
        EXPECT_EQ(res[0].text(), c.text);
        EXPECT_EQ(res[0].symbologyIdentifier(), "");
        // the data track spans the width of the clock: 10 modules of quiet zone, then 31 (or 23) modules
        auto p = res[0].position();
        EXPECT_EQ(p.topLeft().x, 30);
        EXPECT_EQ(p.topRight().x, 30 + 3 * static_cast<int>(c.dx.rows()[1].size()) - 1);
    }
}

// The clock is searched from the middle of the image downwards only, unless rotated scans are allowed: with the
// clock track above the middle row and the data track below it, only the rotated-scan setting finds the code.
TEST(ODDXFilmEdgeTest, ClockAboveTheMiddle)
{
    auto rows = DX{35, 2, 7, true}.rows();
    // clock on module rows 0..5, the data track on 6..11; a blank track below moves the middle into the data track
    rows.push_back(std::string(rows[0].size(), '0'));
    auto img = Draw(rows);
    auto opts = ReaderOptions().formats(BarcodeFormat::DXFilmEdge);
    EXPECT_TRUE(ReadBarcodes(img, ReaderOptions(opts).scanRotated(false)).empty());
    auto res = ReadBarcodes(img, opts);
    ASSERT_EQ(res.size(), 1u);
    EXPECT_EQ(res[0].text(), "35-2/7A");
}
