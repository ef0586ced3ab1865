#include "ReadBarcode.h"
#include "oned/ODDataBarCommon.h"

#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>
#include <vector>

using namespace Ormix;
using namespace Ormix::OneD::DataBar;

namespace {

// An image of a symbol given as module rows in hex (the form zint's --dump prints: one hex digit per four
// modules, the first module in the highest bit), each row `rowHeight` modules tall, with a quiet zone of
// `quiet` modules, at `scale` pixels per module. `inverted` draws light modules on dark.
LumImage Draw(const std::vector<std::string>& rows, int scale = 3, int rowHeight = 6, int quiet = 8,
              bool inverted = false)
{
    int modules = 0;
    for (const auto& r : rows) {
        int n = 0;
        for (char c : r) n += c != ' ';
        modules = std::max(modules, 4 * n);
    }
    int w = (modules + 2 * quiet) * scale, h = (static_cast<int>(rows.size()) * rowHeight + 2 * quiet) * scale;
    LumImage img(w, h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) *img.data(x, y) = inverted ? 0 : 255;
    for (std::size_t r = 0; r < rows.size(); ++r) {
        int m = 0;
        for (char c : rows[r]) {
            if (c == ' ') continue;
            int nibble = std::stoi(std::string(1, c), nullptr, 16);
            for (int b = 3; b >= 0; --b, ++m) {
                if (!((nibble >> b) & 1)) continue;
                for (int y = 0; y < rowHeight * scale; ++y)
                    for (int x = 0; x < scale; ++x)
                        *img.data((quiet + m) * scale + x, (quiet + static_cast<int>(r) * rowHeight) * scale + y) =
                            inverted ? 255 : 0;
            }
        }
    }
    return img;
}

// every width pattern of `n` elements summing to `sum`, each 1..maxWidth
void Enumerate(int n, int sum, int maxWidth, std::vector<int>& cur, std::vector<std::vector<int>>& out)
{
    if (static_cast<int>(cur.size()) == n) {
        if (sum == 0) out.push_back(cur);
        return;
    }
    for (int w = 1; w <= std::min(maxWidth, sum); ++w) {
        cur.push_back(w);
        Enumerate(n, sum - w, maxWidth, cur, out);
        cur.pop_back();
    }
}

} // namespace

// GetValue numbers the width patterns of a character group (ISO/IEC 24724): every pattern that keeps the
// widest-element limit (and has a one-module element when that is required) gets its own value, and the group
// uses the first `total` of them, from which the group sums of the character tables are built.
TEST(ODDataBarTest, GetValueNumbersEveryGroupPattern)
{
    struct Group
    {
        int elements, modules, maxWidth;
        bool needsNarrow;
        int total;
    } groups[] = {
        // DataBar outside characters: odd (no narrow required) and even elements of each group
        {4, 12, 8, false, 161},
        {4, 4, 1, true, 1},
        {4, 10, 6, false, 80},
        {4, 6, 3, true, 10},
        {4, 8, 4, false, 31},
        {4, 8, 5, true, 34},
        {4, 6, 3, false, 10},
        {4, 10, 6, true, 70},
        {4, 4, 1, false, 1},
        {4, 12, 8, true, 126},
        // DataBar inside characters: odd elements (narrow required) and even ones
        {4, 5, 2, true, 4},
        {4, 10, 7, false, 84},
        {4, 7, 4, true, 20},
        {4, 8, 5, false, 35},
        {4, 9, 6, true, 48},
        {4, 6, 3, false, 10},
        {4, 11, 8, true, 81},
        {4, 4, 1, false, 1},
        // DataBar Expanded: odd elements (narrow required) and even ones
        {4, 12, 7, true, 87},
        {4, 5, 2, false, 4},
        {4, 8, 4, true, 30},
        {4, 9, 5, false, 52},
        // DataBar Limited: 7 odd (no narrow required) and 7 even elements
        {7, 17, 6, false, 6538},
        {7, 9, 3, true, 28},
        {7, 7, 1, false, 1},
        {7, 19, 8, true, 16632},
    };
    for (const auto& g : groups) {
        SCOPED_TRACE(testing::Message() << g.elements << " " << g.modules << " " << g.maxWidth);
        std::vector<std::vector<int>> patterns;
        std::vector<int> cur;
        Enumerate(g.elements, g.modules, g.maxWidth, cur, patterns);
        std::set<int> values;
        int allowed = 0;
        for (const auto& p : patterns) {
            bool hasNarrow = std::find(p.begin(), p.end(), 1) != p.end();
            if (g.needsNarrow && !hasNarrow) continue;
            ++allowed;
            int v = GetValue(p, g.maxWidth, g.needsNarrow);
            EXPECT_GE(v, 0);
            values.insert(v);
        }
        EXPECT_EQ(static_cast<int>(values.size()), allowed);
        EXPECT_GE(allowed, g.total);
        EXPECT_EQ(*std::prev(values.lower_bound(g.total)), g.total - 1);
        EXPECT_EQ(std::distance(values.begin(), values.lower_bound(g.total)), g.total);
    }
}

// The even elements of an inside character need not have a one-module element: its widths must still come out
// of the edge-to-edge measures (here odd 1 4 1 1, even 2 2 2 2, at 3 pixels per module and with ink spread).
TEST(ODDataBarTest, InsideCharacterWithoutNarrowEvenElement)
{
    std::array<PatternType, 10> runs = {9, 4, 5, 13, 5, 4, 5, 4, 5, 9};
    auto view = ViewOf(runs).subView(1, 8);
    std::array<int, 4> odd{}, even{};
    ASSERT_TRUE(ReadDataCharacterRaw(view, 15, false, odd, even));
    EXPECT_EQ(odd, (std::array<int, 4>{1, 4, 1, 1}));
    EXPECT_EQ(even, (std::array<int, 4>{2, 2, 2, 2}));
}

TEST(ODDataBarTest, Symbols)
{
    struct Case
    {
        const char* name;
        BarcodeFormat format;
        std::vector<std::string> rows;
        std::string text;
        ContentType type = ContentType::Text;
    } cases[] = {
        // 9509677164196: two inside characters whose even elements have no narrow one
        {"omni", BarcodeFormat::DataBar, {"50 EE 47 01 74 6C 93 21 78 0D FD AD"}, "95096771641960"},
        {"stacked",
         BarcodeFormat::DataBar,
         {"58 A0 C7 F9 5D 04 8", "05 56 A8 14 A6 B4 0", "A7 B9 5F E3 19 CB 4"},
         "20123456789016"},
        {"stacked omni",
         BarcodeFormat::DataBar,
         {"52 40 5F 01 47 66 8", "0D BF A0 AA B8 98 0", "05 55 55 55 55 54 0", "01 02 A0 28 9C 08 0",
          "AE FD 5F C7 63 F5 4"},
         "00614141999996"},
        // the linear component of a composite symbol: its value carries the linkage flag (10^13 more)
        {"omni composite", BarcodeFormat::DataBar, {"04 77 5D C0 15 99 CA 64 17 C1 D3 E5 D"}, "95096771641960"},
        {"limited", BarcodeFormat::DataBarLimited, {"50 39 42 94 AD 34 73 55 E1 40"}, "0101234567890128"},
        {"limited composite", BarcodeFormat::DataBarLimited, {"54 12 C7 94 AD 34 73 55 E1 40"}, "0101234567890128"},
        {"expanded",
         BarcodeFormat::DataBarExpanded,
         {"48 63 6F F0 B8 65 1A 06 2B F0 E9 C0 94 FB 98 FC 2E C1 24 79 62 FF 38 DE 85"},
         "(01)98898765432106(3202)012345(15)991231",
         ContentType::GS1},
        // two rows, the second one printed right to left
        {"expanded stacked",
         BarcodeFormat::DataBarExpanded,
         {"5C 82 6F F0 B8 4C 57 B9 8B C0 E5 C7 74", "03 7D 90 0A 47 B3 A8 46 74 2A 1A 38 80",
          "05 55 55 55 55 55 55 55 55 55 55 55 40", "00 A1 CA 05 29 EC 00 00 00 00 00 00 00",
          "2F 5E 31 F8 56 13 E8 00 00 00 00 00 00"},
         "(01)90012345678908(3103)001750",
         ContentType::GS1},
        // one pair per row: seven rows, every other one printed right to left, the last pair with one character
        {"expanded stacked, seven rows",
         BarcodeFormat::DataBarExpanded,
         {"4D 8E 6F F0 B4 C3 10", "02 71 90 0A 4B 3C 80", "05 55 55 55 55 55 00", "0B F3 A8 2A 2C 7E 80",
          "B4 0C 57 C0 D3 81 28", "0B F3 A8 2A 2C 7E 80", "05 55 55 55 55 55 00", "0C 11 94 0A 45 79 80",
          "53 EE 63 F0 BA 86 10", "0C 11 94 0A 45 79 80", "05 55 55 55 55 55 00", "0B 1C E8 04 30 E1 00",
          "B4 E3 17 F9 CF 1E A8", "0B 1C E8 04 30 E1 00", "05 55 55 55 55 55 00", "00 D3 D0 15 53 7D 80",
          "5F 2C 27 E0 AC 82 10", "00 D3 D0 15 53 7D 80", "05 55 55 55 55 55 00", "06 43 A8 02 21 C8 80",
          "B9 BC 57 FC DE 37 28", "06 43 A8 02 21 C8 80", "05 55 55 55 55 55 00", "06 43 D1 55 4B DE 80",
          "59 BC 26 00 B4 21 10"},
         "(01)98898765432106(3202)012345(15)991231(10)ABC",
         ContentType::GS1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        for (bool inverted : {false, true}) {
            SCOPED_TRACE(inverted ? "inverted" : "");
            auto res =
                ReadBarcodes(Draw(c.rows, 3, 6, 8, inverted), ReaderOptions().formats(BarcodeFormat::LinearCodes));
            ASSERT_EQ(res.size(), 1u);
            EXPECT_EQ(res[0].format(), c.format);
            EXPECT_EQ(res[0].text(), c.text);
            EXPECT_EQ(res[0].contentType(), c.type);
            EXPECT_EQ(res[0].symbologyIdentifier(), "]e0");
            EXPECT_EQ(res[0].isInverted(), inverted);
            EXPECT_GE(res[0].lineCount(), 2);
        }
    }
}

// A stacked symbol is found where its two rows are, on each of them.
TEST(ODDataBarTest, StackedPosition)
{
    auto img = Draw({"58 A0 C7 F9 5D 04 8", "05 56 A8 14 A6 B4 0", "A7 B9 5F E3 19 CB 4"}, 3, 6, 8);
    auto res = ReadBarcodes(img, ReaderOptions().formats(BarcodeFormat::DataBar));
    ASSERT_EQ(res.size(), 1u);
    auto p = res[0].position();
    // the first row spans the pixel rows 24..41, the second one 60..77; the symbol is 50 modules from x 24
    EXPECT_GE(p.topLeft().y, 24);
    EXPECT_LT(p.topLeft().y, 42);
    EXPECT_GE(p.bottomLeft().y, 60);
    EXPECT_LT(p.bottomLeft().y, 78);
    EXPECT_NEAR(p.topLeft().x, 24, 4);
    EXPECT_NEAR(p.topRight().x, 24 + 150, 8);
}

// Only pairs that were each seen on enough rows make a symbol: one scan line through a symbol is not enough
// (unless the symbol is pure).
TEST(ODDataBarTest, MinimumLineCount)
{
    auto img = Draw({"50 EE 47 01 74 6C 93 21 78 0D FD AD"}, 1, 1, 8);
    EXPECT_TRUE(ReadBarcodes(img, ReaderOptions().formats(BarcodeFormat::DataBar)).empty());
    auto res = ReadBarcodes(img, ReaderOptions().formats(BarcodeFormat::DataBar).minLineMatches(1));
    ASSERT_EQ(res.size(), 1u);
    EXPECT_EQ(res[0].text(), "95096771641960");
}
