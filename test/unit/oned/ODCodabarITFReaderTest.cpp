#include "ODTestRows.h"
#include "oned/ODCodabarReader.h"
#include "oned/ODITFReader.h"

#include <gtest/gtest.h>

using namespace Ormix;
using namespace Ormix::OneD;
using namespace Ormix::OneD::Test;

TEST(ODCodabarITFReaderTest, Codabar)
{
    auto res = DecodeRow<CodabarReader>(CodabarRow("A12-34$B"));
    ASSERT_TRUE(res.isValid());
    EXPECT_EQ(res.text(), "A12-34$B");
    EXPECT_EQ(res.symbologyIdentifier(), "]F0");

    EXPECT_EQ(DecodeRow<CodabarReader>(CodabarRow("C31D"), ReaderOptions().codabarStartStop(false)).text(), "31");
    // one data character is not enough
    EXPECT_FALSE(DecodeRow<CodabarReader>(CodabarRow("A1B")).isValid());
    // an unknown pattern inside fails the row
    auto row = CodabarRow("A1234B");
    row[18] = 40;
    EXPECT_FALSE(DecodeRow<CodabarReader>(row).isValid());

    // the quiet zone behind the stop character is at least half of it: 'B' is 13 px at one pixel per module
    // (another bar follows, so that the stop is not the row's last bar)
    row = CodabarRow("A12B", 1);
    row.insert(row.end(), {2, 5});
    row[row.size() - 3] = 6;
    EXPECT_FALSE(DecodeRow<CodabarReader>(row).isValid());
    row[row.size() - 3] = 7;
    EXPECT_EQ(DecodeRow<CodabarReader>(row).text(), "A12B");
}

TEST(ODCodabarITFReaderTest, ITF)
{
    struct Case
    {
        PatternRow row;
        BarcodeFormats formats;
        bool checkDigit;
        std::string text, si;
        bool hasError = false;
    } cases[] = {
        {ITFRow("123457"), {}, false, "123457", "]I1"}, // 7 is the GTIN check digit of 12345
        {ITFRow("123456"), {}, false, "123456", "]I0"},
        {ITFRow("123456"), {}, true, "", "]I0", true},
        {ITFRow("1234"), {}, false, "", ""}, // 4 digits only when ITF is the only format
        {ITFRow("1234"), BarcodeFormat::ITF, false, "1234", "]I0"},
        {ITFRow("00012345678905"), {}, false, "00012345678905", "]I1"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text + " " + c.si);
        auto res = DecodeRow<ITFReader>(c.row, ReaderOptions().formats(c.formats).itfCheckDigit(c.checkDigit));
        EXPECT_EQ(res.text(TextMode::Plain), c.hasError ? "123456" : c.text);
        EXPECT_EQ(res.symbologyIdentifier(), c.si);
        EXPECT_EQ(bool(res.error()), c.hasError);
    }

    // cropped to the row: the margins must be alike
    auto row = ITFRow("123457", 2);
    EXPECT_TRUE(DecodeRow<ITFReader>(row).isValid());
    row.back() = 12; // 4 px in front, 12 px behind: not alike
    EXPECT_FALSE(DecodeRow<ITFReader>(row).isValid());

    // a start guard close to the row end, with fewer than 10 elements (one character pair) behind it
    EXPECT_FALSE(DecodeRow<ITFReader>(PatternRow{20, 2, 2, 2, 2, 2, 6, 2, 6, 2, 6, 2, 20}).isValid());
}
