#include "oned/ODCode128Reader.h"
#include "ODTestRows.h"

#include <gtest/gtest.h>

#include <set>

using namespace Ormix;
using namespace Ormix::OneD;
using namespace Ormix::OneD::Test;

namespace {

Result Decode(const PatternRow& row, const ReaderOptions& opts = {}) { return DecodeRow<Code128Reader>(row, opts); }

} // namespace

TEST(ODCode128ReaderTest, Table)
{
    std::set<std::array<int, 6>> rows;
    for (const auto& r : Code128::CODE_PATTERNS) {
        EXPECT_EQ(r[0] + r[1] + r[2] + r[3] + r[4] + r[5], 11);
        EXPECT_EQ((r[0] + r[2] + r[4]) % 2, 0);
        rows.insert(r);
    }
    EXPECT_EQ(rows.size(), 107u);
    EXPECT_EQ(Code128::CODE_PATTERNS[0], (std::array{2, 1, 2, 2, 2, 2}));
    EXPECT_EQ(Code128::CODE_PATTERNS[103], (std::array{2, 1, 1, 4, 1, 2}));
    EXPECT_EQ(Code128::CODE_PATTERNS[104], (std::array{2, 1, 1, 2, 1, 4}));
    EXPECT_EQ(Code128::CODE_PATTERNS[105], (std::array{2, 1, 1, 2, 3, 2}));
    EXPECT_EQ(Code128::CODE_PATTERNS[106], (std::array{2, 3, 3, 1, 1, 1}));
}

TEST(ODCode128ReaderTest, Decode)
{
    struct Case
    {
        const char* name;
        std::vector<int> codes;
        std::string text; // in Escaped mode
        std::string si;
        bool readerInit = false;
    } cases[] = {
        {"code set B", {104, 33, 34, 35}, "ABC", "]C0"},
        {"code set A controls", {103, 33, 64 + 9, 34}, "A<HT>B", "]C0"},
        {"code set C two digits each, 5 is 05", {105, 12, 5, 99}, "120599", "]C0"},
        {"GS1: FNC1 first", {105, 102, 10, 12, 34}, "101234", "]C1"},
        {"AIM: FNC1 after two digits", {105, 12, 102, 34}, "1234", "]C2"},
        {"AIM: FNC1 after one letter", {104, 33, 102, 34}, "AB", "]C2"},
        {"later FNC1 is a group separator", {104, 33, 34, 102, 35}, "AB<GS>C", "]C0"},
        {"shift to A for one character", {104, 33, 98, 64, 33}, "A<NUL>A", "]C0"},
        {"FNC4 extends one character",
         {104, 100, 33, 33},
         "\xC3\x81"
         "A",
         "]C0"},
        {"FNC3 reader init", {104, 96, 33}, "A", "]C0", true},
        {"code set switches", {105, 12, 100, 33, 99, 34}, "12A34", "]C0"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto res = Decode(Code128Row(c.codes));
        ASSERT_TRUE(res.isValid());
        EXPECT_EQ(res.format(), BarcodeFormat::Code128);
        EXPECT_EQ(res.text(TextMode::Escaped), c.text);
        EXPECT_EQ(res.symbologyIdentifier(), c.si);
        EXPECT_EQ(res.readerInit(), c.readerInit);
    }
    EXPECT_EQ(Decode(Code128Row({105, 102, 10, 12, 34})).text(), "(10)1234");
}

TEST(ODCode128ReaderTest, Rejects)
{
    // two SHIFTs in a row
    EXPECT_FALSE(Decode(Code128Row({104, 33, 98, 98, 33})).isValid());
    // start, check character and stop only
    EXPECT_FALSE(Decode(Code128Row({104})).isValid());

    // a wrong check character gives a checksum error
    auto res = Decode(Code128Row({104, 33, 34}, 10, 2, 1));
    EXPECT_FALSE(res.isValid());
    EXPECT_EQ(res.error().type(), Error::Checksum);
    EXPECT_EQ(res.text(TextMode::Plain), "AB");

    // a final bar wider than a quarter of the stop character
    auto row = Code128Row({104, 33, 34});
    row[row.size() - 2] = 12;
    EXPECT_FALSE(Decode(row).isValid());

    // too little quiet zone behind the stop pattern: 13 modules * 5/13 = 5 modules needed
    // (a white run at the row end is the image edge, which is always enough: a bar must follow)
    row = Code128Row({104, 33, 34});
    row.back() = 8;
    row.insert(row.end(), {2, 20});
    EXPECT_FALSE(Decode(row).isValid());
    row[row.size() - 3] = 11;
    EXPECT_TRUE(Decode(row).isValid());
}

TEST(ODCode128ReaderTest, QuietZonesAtTheRowEnds)
{
    // a symbol cropped to the row: no quiet zone needed at the first and after the last bar
    auto row = Code128Row({104, 33, 34}, 0);
    row.back() = 0;
    auto res = Decode(row);
    ASSERT_TRUE(res.isValid());
    EXPECT_EQ(res.text(), "AB");
    EXPECT_EQ(res.position().topLeft().x, 0);

    // inside the row the leading space must be 5 modules (minus a pixel)
    row = Code128Row({104, 33, 34}, 4);
    row.insert(row.begin(), {20, 2});
    EXPECT_FALSE(Decode(row).isValid());
}
