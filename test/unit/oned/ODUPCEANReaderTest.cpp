#include "ODTestRows.h"
#include "oned/ODMultiUPCEANReader.h"
#include "oned/ODUPCEANCommon.h"

#include <gtest/gtest.h>

using namespace Ormix;
using namespace Ormix::OneD;
using namespace Ormix::OneD::Test;

namespace {

Result Decode(const PatternRow& row, const ReaderOptions& opts = {}) { return DecodeRow<MultiUPCEANReader>(row, opts); }

} // namespace

TEST(ODUPCEANReaderTest, Decode)
{
    struct Case
    {
        PatternRow row;
        BarcodeFormats formats;
        EanAddOnMode addOn;
        BarcodeFormat format;
        std::string text, si;
    } cases[] = {
        {EAN13Row("4006381333931"), {}, EanAddOnMode::Off, BarcodeFormat::EAN13, "4006381333931", "]E0"},
        {EAN13Row("036000291452"), {}, EanAddOnMode::Off, BarcodeFormat::UPCA, "036000291452", "]E0"},
        {EAN13Row("036000291452"), BarcodeFormat::EAN13, EanAddOnMode::Off, BarcodeFormat::EAN13, "0036000291452",
         "]E0"},
        {EAN13Row("4006381333931"), BarcodeFormat::UPCA, EanAddOnMode::Off, BarcodeFormat::None, "", ""},
        {EAN8Row("96385074"), {}, EanAddOnMode::Off, BarcodeFormat::EAN8, "96385074", "]E4"},
        {UPCERow("01234565"), {}, EanAddOnMode::Off, BarcodeFormat::UPCE, "01234565", "]E0"},
        {EAN13Row("4006381333931", "12"), {}, EanAddOnMode::Optional, BarcodeFormat::EAN13, "4006381333931 12", "]E3"},
        {EAN13Row("4006381333931", "52495"),
         {},
         EanAddOnMode::Mandatory,
         BarcodeFormat::EAN13,
         "4006381333931 52495",
         "]E3"},
        {EAN13Row("4006381333931", "52495"), {}, EanAddOnMode::Off, BarcodeFormat::EAN13, "4006381333931", "]E0"},
        {EAN13Row("4006381333931"), {}, EanAddOnMode::Optional, BarcodeFormat::EAN13, "4006381333931", "]E0"},
        {EAN13Row("4006381333931"), {}, EanAddOnMode::Mandatory, BarcodeFormat::None, "", ""},
        // a gap wider than 3.5 start guards before the add-on: no add-on
        {EAN13Row("4006381333931", "12", 2, 11),
         {},
         EanAddOnMode::Optional,
         BarcodeFormat::EAN13,
         "4006381333931",
         "]E0"},
        {EAN13Row("4006381333931", "12", 2, 11), {}, EanAddOnMode::Mandatory, BarcodeFormat::None, "", ""},
    };
    int i = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(i++);
        auto res = Decode(c.row, ReaderOptions().formats(c.formats).eanAddOn(c.addOn));
        EXPECT_EQ(res.format(), c.format);
        EXPECT_EQ(res.text(), c.text);
        EXPECT_EQ(res.symbologyIdentifier(), c.si);
        EXPECT_EQ(GTIN::EanAddOn(res), c.text.size() > 14 ? c.text.substr(14) : "");
    }
}

TEST(ODUPCEANReaderTest, AddOnParityMustMatchItsDigits)
{
    // An EAN-2 add-on encodes its value mod 4 in the L/G parity of its two digits, an EAN-5 add-on its checksum in
    // the parity of its five: any other parity is no add-on (the main symbol is read without it, or not at all
    // when an add-on is mandatory).
    struct
    {
        const char* addOn;
        int parity;
    } wrong[] = {{"00", 1}, {"00", 2}, {"00", 3},       {"12", 1},       {"12", 2},
                 {"12", 3}, {"37", 0}, {"37", 2},       {"37", 3},       {"99", 0},
                 {"99", 1}, {"99", 2}, {"52495", 0x18}, {"52495", 0x05}, {"52495", 0x1F}};
    for (auto [addOn, parity] : wrong) {
        SCOPED_TRACE(std::string(addOn) + " parity " + std::to_string(parity));
        auto row = EAN13Row("4006381333931", addOn, 2, 9, parity);
        EXPECT_EQ(Decode(row, ReaderOptions().eanAddOn(EanAddOnMode::Optional)).text(), "4006381333931");
        EXPECT_FALSE(Decode(row, ReaderOptions().eanAddOn(EanAddOnMode::Mandatory)).isValid());
    }
    // and the matching parities are read
    for (const char* addOn : {"00", "12", "37", "99", "52495"})
        EXPECT_EQ(Decode(EAN13Row("4006381333931", addOn), ReaderOptions().eanAddOn(EanAddOnMode::Mandatory)).text(),
                  std::string("4006381333931 ") + addOn);
}

TEST(ODUPCEANReaderTest, AddOnOnEAN8KeepsModifier4)
{
    // an EAN-8 followed by an EAN-5: the EAN-8 rows end with the end guard, append the add-on by hand
    auto ean13 = EAN13Row("4006381333931", "52495");
    auto ean8 = EAN8Row("96385074");
    ean8.pop_back();
    // the add-on part of the EAN-13 row starts after its 3 + 6*4 + 5 + 6*4 + 3 = 59 bars and spaces (+ quiet)
    ean8.insert(ean8.end(), ean13.begin() + 60, ean13.end());
    auto res = Decode(ean8, ReaderOptions().eanAddOn(EanAddOnMode::Optional));
    EXPECT_EQ(res.text(), "96385074 52495");
    EXPECT_EQ(res.symbologyIdentifier(), "]E4");
}

TEST(ODUPCEANReaderTest, ChecksumAndQuietZone)
{
    auto res = Decode(EAN13Row("4006381333932"));
    EXPECT_EQ(res.error().type(), Error::Checksum);
    EXPECT_EQ(res.format(), BarcodeFormat::EAN13);

    // the right quiet zone is not needed when the end guard is the last bar of the row
    auto row = EAN13Row("4006381333931");
    row.back() = 0;
    EXPECT_TRUE(Decode(row).isValid());
    row.back() = 4; // 2 px modules: 3 modules minus a pixel are needed before the next bar
    row.insert(row.end(), {2, 20});
    EXPECT_FALSE(Decode(row).isValid());
    row[row.size() - 3] = 5;
    EXPECT_TRUE(Decode(row).isValid());
}

// A threshold off the middle of a blurred row makes every bar wider (or narrower) by the same number of pixels.
PatternRow WithBarGain(PatternRow row, int gain)
{
    // element 0 and the last are the quiet zones; bars are the odd elements
    for (std::size_t i = 1; i + 1 < row.size(); ++i) row[i] = static_cast<PatternType>(row[i] + (i % 2 ? gain : -gain));
    return row;
}

TEST(ODUPCEANReaderTest, RowsWithGrownOrShrunkBars)
{
    struct Case
    {
        const char* digits;
        int gain;         // pixels, at 10 px per module
        const char* text; // nullptr: nothing read
    } cases[] = {
        {"4006381333931", -6, "4006381333931"}, // thin bars: the guards no longer match 1-1-1
        {"4006381333931", 5, "4006381333931"},  // thick bars
        {"7817281728171", -6, "7817281728171"}, // 1 and 7, 2 and 8 have the same edge distances
        {"2718712871877", 5, "2718712871877"},  // (thick bars)
        {"172817281726", -6, "172817281726"},   // UPC-A
        {"4006381333932", -6, nullptr},         // wrong check digit: no result, not even a failed one
        {"4006381333931", -7, nullptr},         // bars shrunk by more than 0.6 module are not trusted
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.digits) + " gain " + std::to_string(c.gain));
        auto res = Decode(WithBarGain(EAN13Row(c.digits, {}, 10), c.gain));
        if (c.text) {
            EXPECT_TRUE(res.isValid());
            EXPECT_EQ(res.text(), c.text);
        } else {
            EXPECT_FALSE(res.isValid());
            EXPECT_FALSE(res.error());
        }
    }
}

TEST(ODUPCEANReaderTest, OneDoubtfulDigitOfABlurredRowIsLeftToTheCheckDigit)
{
    // One edge of a digit moved by 0.6 module puts the digit out of reach of every pattern: the check digit picks
    // it among the near ones; two such digits are too many.
    auto shiftEdge = [](PatternRow row, int digit) {
        // element 0 is the quiet zone, 1-3 the guard; the digits 1-6 from element 4, 7-12 behind the 5-element
        // middle guard
        const int at = 4 + 4 * (digit - 1) + (digit > 6 ? 5 : 0);
        // the edge between elements 1 and 2 moves into the space (the bars are 0.6 module thin)
        const int move = digit > 6 ? -6 : 6;
        row[at + 1] = static_cast<PatternType>(row[at + 1] + move);
        row[at + 2] = static_cast<PatternType>(row[at + 2] - move);
        return row;
    };
    const auto blurred = WithBarGain(EAN13Row("4006381333931", {}, 10), -6);
    for (int digit : {3, 9}) {
        auto res = Decode(shiftEdge(blurred, digit));
        EXPECT_TRUE(res.isValid()) << digit;
        EXPECT_EQ(res.text(), "4006381333931");
    }
    EXPECT_FALSE(Decode(shiftEdge(shiftEdge(blurred, 3), 9)).isValid());
}

TEST(ODUPCEANReaderTest, ConvertUPCEtoUPCA)
{
    using UPCEANCommon::ConvertUPCEtoUPCA;
    EXPECT_EQ(ConvertUPCEtoUPCA("01234565"), "012345000065");
    EXPECT_EQ(ConvertUPCEtoUPCA("0123450"), "01200000345");
    EXPECT_EQ(ConvertUPCEtoUPCA("01234531"), "012300000451");
    EXPECT_EQ(ConvertUPCEtoUPCA("01234548"), "012340000058");
    EXPECT_EQ(ConvertUPCEtoUPCA("012345"), "012345");
}

TEST(ODUPCEANReaderTest, EAN8AfterAFailedEAN13AttemptOnTheSameGuard)
{
    // An EAN-8 followed by more bars, laid out so that the EAN-13 attempt finds its middle and end guards (a 1 2 2 2 1
    // run at element 27, a 1 1 1 guard at element 56) and decodes four digits before it fails on the EAN-8 middle
    // guard. The EAN-8 text must not start with what that attempt left behind.
    using namespace UPCEANCommon;
    const std::string digits = "12340118";
    RowBuilder r;
    r.space(9).widths(std::array{1, 1, 1});
    for (int i = 0; i < 4; ++i) r.widths(L_PATTERNS[digits[i] - '0'], false);
    r.widths(std::array{1, 1, 1, 1, 1}, false);
    for (int i = 4; i < 8; ++i) r.widths(L_PATTERNS[digits[i] - '0'], true);
    r.widths(std::array{1, 1, 1}, true).space(7);
    r.widths(std::array{2, 1, 2, 1, 2, 1, 2, 1, 2, 1, 2, 1}).widths(std::array{1, 1, 1}).space(10);

    auto res = Decode(r.row(), ReaderOptions().formats(BarcodeFormat::EAN13 | BarcodeFormat::EAN8));
    EXPECT_EQ(res.format(), BarcodeFormat::EAN8);
    EXPECT_EQ(res.text(), digits);
    EXPECT_FALSE(res.error());
}
