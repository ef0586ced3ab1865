/*
 * Copyright 2026 Ormix developers
 */
#include "GTIN.h"

#include "Error.h"

#include <gtest/gtest.h>

using namespace Ormix;
using namespace Ormix::GTIN;

TEST(GTINTest, CheckDigit)
{
    EXPECT_EQ(ComputeCheckDigit(std::string("400638133393")), '1');
    EXPECT_EQ(ComputeCheckDigit(std::string("4006381333931"), true), '1');
    EXPECT_EQ(ComputeCheckDigit(std::string("03600029145")), '2'); // UPC-A 036000291452
    EXPECT_EQ(ComputeCheckDigit(std::string("9638507")), '4');     // EAN-8 96385074
    EXPECT_EQ(ComputeCheckDigit(std::wstring(L"400638133393")), L'1');
    EXPECT_EQ(ComputeCheckDigit(std::string("")), '0');
    // Characters far from the digits must not overflow the sum; they count as the digit they are congruent to.
    EXPECT_EQ(ComputeCheckDigit(std::wstring(1, static_cast<wchar_t>(0x7FFFFFFF))),
              ComputeCheckDigit(std::wstring(L"9")));
    EXPECT_EQ(ComputeCheckDigit(std::wstring(3, static_cast<wchar_t>(0x7FFFFFFF))),
              ComputeCheckDigit(std::wstring(L"999")));

    EXPECT_TRUE(IsCheckDigitValid(std::string("4006381333931")));
    EXPECT_TRUE(IsCheckDigitValid(std::string("036000291452")));
    EXPECT_TRUE(IsCheckDigitValid(std::wstring(L"96385074")));
    EXPECT_FALSE(IsCheckDigitValid(std::string("4006381333932")));
    EXPECT_TRUE(IsCheckDigitValid(std::string("00")));
    // too short to hold digits and a check digit
    EXPECT_FALSE(IsCheckDigitValid(std::string("0")));
    EXPECT_FALSE(IsCheckDigitValid(std::string("")));
    EXPECT_FALSE(IsCheckDigitValid(std::wstring(L"")));
}

TEST(GTINTest, ToDigit)
{
    EXPECT_EQ(ToDigit(0), '0');
    EXPECT_EQ(ToDigit(9), '9');
    try {
        ToDigit(10);
        FAIL() << "no exception";
    } catch (const Error& e) {
        EXPECT_EQ(e.type(), Error::Format);
        EXPECT_EQ(e.msg(), "Invalid digit value");
    }
    EXPECT_THROW(ToDigit(-1), Error);
}

TEST(GTINTest, LookupCountryIdentifier)
{
    struct Case
    {
        const char* gtin;
        BarcodeFormat format;
        const char* country;
    } cases[] = {
        {"4006381333931", BarcodeFormat::EAN13, "DE"},
        {"4006381333931 12", BarcodeFormat::EAN13, "DE"}, // with add-on
        {"036000291452", BarcodeFormat::UPCA, "US"},      // UPC-A: implicit leading zero
        {"9780201379624", BarcodeFormat::EAN13, ""},      // 978 (Bookland) is no country
        {"5012345678900", BarcodeFormat::EAN13, "GB"},
        {"8712345678906", BarcodeFormat::EAN13, "NL"},
        {"4712345678908", BarcodeFormat::EAN13, "TW"},
        {"4734567890124", BarcodeFormat::EAN13, ""},   // 473 is not assigned
        {"0001234567895", BarcodeFormat::EAN13, "US"}, // 0001..0009: US
        {"0000512345678", BarcodeFormat::EAN13, "US"}, // 00001..00009: US
        {"0000001234567", BarcodeFormat::EAN13, ""},   // 0000000..0000099 are restricted
        {"0000000012348", BarcodeFormat::EAN13, ""},
        {"14006381333938", BarcodeFormat::None, "DE"}, // GTIN-14: indicator digit skipped
        {"40123455", BarcodeFormat::EAN8, "DE"},
        {"96385074", BarcodeFormat::EAN8, ""}, // 963 is not assigned
        {"01234565", BarcodeFormat::UPCE, "US"},
        {"01234565", BarcodeFormat::EAN8, ""}, // EAN-8 prefixes below 100 are restricted
        // range boundaries: 020..029 are restricted, 140..299 unassigned
        {"0190000000000", BarcodeFormat::EAN13, "US"},
        {"0200000000000", BarcodeFormat::EAN13, ""},
        {"1390000000000", BarcodeFormat::EAN13, "US"},
        {"1400000000000", BarcodeFormat::EAN13, ""},
        {"9580000000000", BarcodeFormat::EAN13, "MO"},
        {"9590000000000", BarcodeFormat::EAN13, ""},
        {"3000000000000", BarcodeFormat::EAN13, "FR"},
        {"123", BarcodeFormat::None, ""},
        {"40063813339", BarcodeFormat::None, ""},
        {"", BarcodeFormat::None, ""},
        {"400638133393X", BarcodeFormat::EAN13, "DE"}, // only the prefix digits are read
        {"4X06381333931", BarcodeFormat::EAN13, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.gtin);
        EXPECT_EQ(LookupCountryIdentifier(c.gtin, c.format), c.country);
    }
}

TEST(GTINTest, AddOns)
{
    // EAN-2: the issue number, without leading zero; anything but two digits has none
    struct
    {
        const char* addOn;
        const char* issue;
    } issues[] = {{"05", "5"}, {"42", "42"}, {"00", "0"}, {"5", ""}, {"123", ""}, {"0A", ""}};
    for (auto [addOn, issue] : issues) EXPECT_EQ(IssueNr(addOn), issue) << addOn;

    // EAN-5: the suggested retail price, the first digit naming the currency
    struct
    {
        const char* addOn;
        const char* price;
    } prices[] = {
        {"51234", "USD $12.34"},
        {"00000", "GBP \xC2\xA3"
                  "0.00"},
        {"10199", "GBP \xC2\xA3"
                  "1.99"},
        {"30050", "AUD $0.50"},
        {"49999", "NZD $99.99"},
        {"61000", "CAD $10.00"},
        {"90000", ""},     // no suggested price
        {"99991", "0.00"}, // complimentary
        {"99990", "Used"},
        {"91234", "12.34"}, // no currency
        {"71234", "12.34"},
        {"5123", ""},   // too short
        {"512345", ""}, // too long
        {"5A234", ""},  // not a number
    };
    for (auto [addOn, price] : prices) EXPECT_EQ(Price(addOn), price) << addOn;
}
