#include "ODTestRows.h"
#include "oned/ODCode39Reader.h"
#include "oned/ODCode93Reader.h"

#include <gtest/gtest.h>

#include <set>

using namespace Ormix;
using namespace Ormix::OneD;
using namespace Ormix::OneD::Test;

TEST(ODCode39Code93ReaderTest, Tables)
{
    std::set<int> c39(std::begin(CODE39_ENCODINGS), std::end(CODE39_ENCODINGS));
    EXPECT_EQ(c39.size(), 44u);
    for (int i = 0; i < 44; ++i) {
        SCOPED_TRACE(CODE39_ALPHABET[i]);
        int v = CODE39_ENCODINGS[i];
        int wideBars = ((v >> 8) & 1) + ((v >> 6) & 1) + ((v >> 4) & 1) + ((v >> 2) & 1) + (v & 1);
        int wideSpaces = ((v >> 7) & 1) + ((v >> 5) & 1) + ((v >> 3) & 1) + ((v >> 1) & 1);
        bool allSpaces = std::string_view("$/+%").find(CODE39_ALPHABET[i]) != std::string_view::npos;
        EXPECT_EQ(wideBars, allSpaces ? 0 : 2);
        EXPECT_EQ(wideSpaces, allSpaces ? 3 : 1);
    }
    EXPECT_EQ(CODE39_ENCODINGS[0], 0x034);
    EXPECT_EQ(CODE39_ENCODINGS[1], 0x121);
    EXPECT_EQ(CODE39_ENCODINGS[10], 0x109);
    EXPECT_EQ(CODE39_ENCODINGS[36], 0x085);
    EXPECT_EQ(CODE39_ENCODINGS[43], 0x094);

    std::set<int> c93(std::begin(CODE93_ENCODINGS), std::end(CODE93_ENCODINGS));
    EXPECT_EQ(c93.size(), 48u);
    for (int v : CODE93_ENCODINGS) {
        // 9 modules, bar first and space last, 3 bars and 3 spaces of 1..4 modules
        EXPECT_TRUE(v & 0x100);
        EXPECT_FALSE(v & 1);
        int runs = 1, run = 1, maxRun = 0;
        for (int i = 7; i >= 0; --i) {
            if (((v >> i) & 1) != ((v >> (i + 1)) & 1))
                ++runs, maxRun = std::max(maxRun, run), run = 1;
            else
                ++run;
        }
        EXPECT_EQ(runs, 6);
        EXPECT_LE(std::max(maxRun, run), 4);
    }
    EXPECT_EQ(CODE93_ENCODINGS[0], 0x114);
    EXPECT_EQ(CODE93_ENCODINGS[10], 0x1A8);
    EXPECT_EQ(CODE93_ENCODINGS[43], 0x126);
    EXPECT_EQ(CODE93_ENCODINGS[47], 0x15E);
}

TEST(ODCode39Code93ReaderTest, Code39)
{
    struct Case
    {
        std::string data;
        bool checkDigit, fullAscii;
        std::string text, si;
        bool hasError = false;
    } cases[] = {
        {"A", false, true, "A", "]A0"},
        {"A", true, true, "", ""}, // with a required check character four characters are needed
        {"CODE39", false, true, "CODE39", "]A0"},
        {"ABC6", false, true, "ABC6", "]A1"},  // 10 + 11 + 12 = 33 = 'X'? no: see below
        {"+A+B", false, true, "ab", "]A4"},    // full ASCII
        {"+A+B", false, false, "+A+B", "]A0"}, // full ASCII off
        {"+1AB", false, true, "+1AB", "]A0"},  // a shift followed by a digit: raw text kept
        {"AB/CD", false, true, "AB#D", "]A4"}, // plain data that happens to expand
        {"ABCD", true, true, "ABCD", "]A0", true},
    };
    // the mod 43 check of "ABC" is (10 + 11 + 12) % 43 = 33 = 'X'
    cases[3].data = "ABCX";
    cases[3].text = "ABCX";
    for (const auto& c : cases) {
        SCOPED_TRACE(c.data + (c.checkDigit ? " check" : "") + (c.fullAscii ? " ascii" : ""));
        auto res = DecodeRow<Code39Reader>(Code39Row(c.data),
                                           ReaderOptions().code39CheckDigit(c.checkDigit).code39FullAscii(c.fullAscii));
        EXPECT_EQ(res.text(TextMode::Plain), c.text);
        EXPECT_EQ(res.symbologyIdentifier(), c.si);
        EXPECT_EQ(bool(res.error()), c.hasError);
    }

    // wide elements of 2 modules and a cropped symbol read too
    auto row = Code39Row("CODE39", 2, 0);
    row.back() = 0;
    EXPECT_EQ(DecodeRow<Code39Reader>(row).text(), "CODE39");

    // a gap between characters wider than half a character breaks the symbol
    row = Code39Row("AB");
    row[10] = 40;
    EXPECT_FALSE(DecodeRow<Code39Reader>(row).isValid());

    // full ASCII with check character: the check stays at the end unexpanded
    EXPECT_EQ(DecodeCode39AndCode93FullASCII("$A%A/A+Z%U", "$%/+"), std::string("\x01\x1B!z\0", 5));
    EXPECT_EQ(DecodeCode39AndCode93FullASCII("A+", "$%/+"), "");
}

TEST(ODCode39Code93ReaderTest, Code93)
{
    auto res = DecodeRow<Code93Reader>(Code93Row("CODE93"));
    ASSERT_TRUE(res.isValid());
    EXPECT_EQ(res.text(), "CODE93");
    EXPECT_EQ(res.symbologyIdentifier(), "]G0");

    // full ASCII: (+) A is 'd', then lower case
    res = DecodeRow<Code93Reader>(Code93Row("dAdB1"));
    EXPECT_EQ(res.text(), "ab1");

    // a wrong check character: checksum error and the raw text without check characters
    auto bad = Code93Row("ABCDEF");
    res = DecodeRow<Code93Reader>(Code93Row("dAXY", false));
    EXPECT_EQ(res.error().type(), Error::Checksum);
    EXPECT_EQ(res.text(TextMode::Plain), "dA");

    // a shift character followed by a digit
    res = DecodeRow<Code93Reader>(Code93Row("A"
                                            "d1"));
    EXPECT_EQ(res.error().type(), Error::Format);
    EXPECT_EQ(res.error().msg(), "ASCII decoding of Code93 failed");

    // too short: at least 3 characters (one data and two checks)
    EXPECT_FALSE(DecodeRow<Code93Reader>(Code93Row("", true)).isValid());
}

TEST(ODCode39Code93ReaderTest, StopQuietZoneIsAtLeastHalfTheStopCharacter)
{
    // `quiet` pixels of white behind the symbol, then another bar (so that the stop is not the row's last bar)
    auto withQuietZone = [](PatternRow row, int quiet) {
        row.back() = static_cast<PatternType>(quiet);
        row.insert(row.end(), {2, 5});
        return row;
    };

    // Code 39 at one pixel per module: the stop character is 15 px wide, so 7 px behind it are too few, 8 enough.
    auto row = Code39Row("AB", 3, 12, 1);
    EXPECT_FALSE(DecodeRow<Code39Reader>(withQuietZone(row, 7)).isValid());
    EXPECT_EQ(DecodeRow<Code39Reader>(withQuietZone(row, 8)).text(), "AB");

    // Code 93: stop character and a 3 px termination bar are 21 px, so 10 px behind them are too few, 11 enough.
    row = Code93Row("CODE93");
    row[row.size() - 2] = 3;
    EXPECT_FALSE(DecodeRow<Code93Reader>(withQuietZone(row, 10)).isValid());
    EXPECT_EQ(DecodeRow<Code93Reader>(withQuietZone(row, 11)).text(), "CODE93");
}
