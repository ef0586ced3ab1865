/*
 * Copyright 2026 Ormix developers
 */
#include "GTIN.h"

#include <algorithm>
#include <array>
#include <cstdio>

namespace Ormix::GTIN {

namespace {

// GS1 prefixes of the national GS1 member organisations, ordered by prefix.
constexpr std::array<CountryId, 120> COUNTRIES = {{
    {1, 19, "US"},    {30, 39, "US"},   {60, 99, "US"},   {100, 139, "US"}, {300, 379, "FR"}, {380, 380, "BG"},
    {383, 383, "SI"}, {385, 385, "HR"}, {387, 387, "BA"}, {389, 389, "ME"}, {400, 440, "DE"}, {450, 459, "JP"},
    {460, 469, "RU"}, {470, 470, "KG"}, {471, 471, "TW"}, {474, 474, "EE"}, {475, 475, "LV"}, {476, 476, "AZ"},
    {477, 477, "LT"}, {478, 478, "UZ"}, {479, 479, "LK"}, {480, 480, "PH"}, {481, 481, "BY"}, {482, 482, "UA"},
    {483, 483, "TM"}, {484, 484, "MD"}, {485, 485, "AM"}, {486, 486, "GE"}, {487, 487, "KZ"}, {488, 488, "TJ"},
    {489, 489, "HK"}, {490, 499, "JP"}, {500, 509, "GB"}, {520, 521, "GR"}, {528, 528, "LB"}, {529, 529, "CY"},
    {530, 530, "AL"}, {531, 531, "MK"}, {535, 535, "MT"}, {539, 539, "IE"}, {540, 549, "BE"}, {560, 560, "PT"},
    {569, 569, "IS"}, {570, 579, "DK"}, {590, 590, "PL"}, {594, 594, "RO"}, {599, 599, "HU"}, {600, 601, "ZA"},
    {603, 603, "GH"}, {604, 604, "SN"}, {608, 608, "BH"}, {609, 609, "MU"}, {611, 611, "MA"}, {613, 613, "DZ"},
    {615, 615, "NG"}, {616, 616, "KE"}, {617, 617, "CM"}, {618, 618, "CI"}, {619, 619, "TN"}, {620, 620, "TZ"},
    {621, 621, "SY"}, {622, 622, "EG"}, {623, 623, "BN"}, {624, 624, "LY"}, {625, 625, "JO"}, {626, 626, "IR"},
    {627, 627, "KW"}, {628, 628, "SA"}, {629, 629, "AE"}, {630, 630, "QA"}, {631, 631, "NA"}, {640, 649, "FI"},
    {690, 699, "CN"}, {700, 709, "NO"}, {729, 729, "IL"}, {730, 739, "SE"}, {740, 740, "GT"}, {741, 741, "SV"},
    {742, 742, "HN"}, {743, 743, "NI"}, {744, 744, "CR"}, {745, 745, "PA"}, {746, 746, "DO"}, {750, 750, "MX"},
    {754, 755, "CA"}, {759, 759, "VE"}, {760, 769, "CH"}, {770, 771, "CO"}, {773, 773, "UY"}, {775, 775, "PE"},
    {777, 777, "BO"}, {778, 779, "AR"}, {780, 780, "CL"}, {784, 784, "PY"}, {786, 786, "EC"}, {789, 790, "BR"},
    {800, 839, "IT"}, {840, 849, "ES"}, {850, 850, "CU"}, {858, 858, "SK"}, {859, 859, "CZ"}, {860, 860, "RS"},
    {865, 865, "MN"}, {867, 867, "KP"}, {868, 869, "TR"}, {870, 879, "NL"}, {880, 880, "KR"}, {883, 883, "MM"},
    {884, 884, "KH"}, {885, 885, "TH"}, {888, 888, "SG"}, {890, 890, "IN"}, {893, 893, "VN"}, {896, 896, "PK"},
    {899, 899, "ID"}, {900, 919, "AT"}, {930, 939, "AU"}, {940, 949, "NZ"}, {955, 955, "MY"}, {958, 958, "MO"},
}};

// Derives facts from the digits of retail barcodes: the country of the GS1 prefix, and the issue
// number or price held in a two- or five-digit add-on. The three public functions are independent
// of each other but share DigitsValue, whose -1 for non-digit text they turn into an empty result.
// The country lookup is a binary search, so the table must stay sorted. An array size larger than
// the list would leave null entries at the end, which this check rejects.
static_assert(std::all_of(COUNTRIES.begin(), COUNTRIES.end(), [](const CountryId& c) { return c.id != nullptr; }),
              "every country table entry must be filled in");

// Value of the decimal digits in str, or -1 when str holds anything else.
int DigitsValue(std::string_view str)
{
    int value = 0;
    for (char c : str) {
        if (c < '0' || c > '9') return -1;
        value = value * 10 + (c - '0');
    }
    return value;
}

} // namespace

std::string LookupCountryIdentifier(const std::string& GTIN, BarcodeFormat format)
{
    std::string_view gtin = GTIN;
    // Without a space, find returns npos and substr keeps the whole text.
    gtin = gtin.substr(0, gtin.find(' ')); // drop an add-on

    const int size = static_cast<int>(gtin.size());
    if (size != 8 && size != 12 && size != 13 && size != 14) return {};

    // Eight digits are ambiguous by length alone, so the format decides; any other format with
    // eight digits is handled as UPC-E.
    const bool isEAN8 = size == 8 && format == BarcodeFormat::EAN8;
    if (size == 14) gtin.remove_prefix(1); // the indicator digit is not part of the company prefix
    // UPC-A and UPC-E are EAN-13s with an implicit leading zero
    const int implicitZero = (size == 12 || (size == 8 && !isEAN8)) ? 1 : 0;
    // Reads one digit fewer when the leading zero is implied, so that the value equals the EAN-13
    // prefix: 036000291452 yields 3 from "03" for a three-digit prefix.
    auto prefixValue = [&](int digits) { return DigitsValue(gtin.substr(0, digits - implicitZero)); };

    if (!isEAN8) {
        int v7 = prefixValue(7);
        // DigitsValue's -1 is also below 100, so this one test covers both cases and the shorter
        // prefixes below are known to be numeric.
        if (v7 < 100) // restricted distribution and non-digit text
            return {};
        // Resolves numbers starting with 000, which the table cannot since it begins at 1. For
        // 0001234 v4 is 1, and for 0000123 v5 is 1.
        int v5 = prefixValue(5), v4 = prefixValue(4);
        if ((v5 >= 1 && v5 <= 9) || (v4 >= 1 && v4 <= 9)) return "US";
    }

    int prefix = prefixValue(3);
    // EAN-8 skipped the block above, so non-digit text has to be caught here.
    if (prefix < 0 || (isEAN8 && prefix < 100)) return {};

    auto it = std::lower_bound(COUNTRIES.begin(), COUNTRIES.end(), CountryId{0, prefix, ""});
    // The entry found may begin above the prefix when the prefix lies in a gap: 381 arrives at the
    // entry for 383, fails this test and gives no country.
    if (it != COUNTRIES.end() && it->first <= prefix) return it->id;
    return {};
}

std::string IssueNr(const std::string& ean2AddOn)
{
    if (ean2AddOn.size() != 2) return {};
    int value = DigitsValue(ean2AddOn);
    // Going through the number drops a leading zero: "05" becomes "5".
    return value < 0 ? std::string() : std::to_string(value);
}

std::string Price(const std::string& ean5AddOn)
{
    if (ean5AddOn.size() != 5) return {};

    std::string currency;
    // The first digit selects the currency and the other four are the amount in hundredths, so
    // "51299" gives "USD $12.99". With 2, 7 or 8 the amount appears without a currency.
    switch (ean5AddOn.front()) {
    case '0':
    case '1':
        currency = "GBP \xC2\xA3";
        break; // UTF-8 pound sign
    case '3':
        currency = "AUD $";
        break;
    case '4':
        currency = "NZD $";
        break;
    case '5':
        currency = "USD $";
        break;
    case '6':
        currency = "CAD $";
        break;
    case '9':
        // The special codes are compared as whole strings and return before the amount is
        // formatted; other codes starting with 9 yield a bare amount.
        if (ean5AddOn == "90000") return {};     // no suggested retail price
        if (ean5AddOn == "99991") return "0.00"; // complimentary
        if (ean5AddOn == "99990") return "Used";
        break;
    default:
        break;
    }

    int amount = DigitsValue(std::string_view(ean5AddOn).substr(1));
    if (amount < 0) return {};

    // Four digits give at most 99.99, which fits the buffer easily.
    char buf[16];
    std::snprintf(buf, sizeof(buf), "%.2f", static_cast<double>(static_cast<float>(amount) / 100.0f));
    return currency + buf;
}

} // namespace Ormix::GTIN
