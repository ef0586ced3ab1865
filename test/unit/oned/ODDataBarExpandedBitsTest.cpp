#include "BitArray.h"
#include "oned/ODDataBarExpandedBitDecoder.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

using namespace Ormix;
using namespace Ormix::OneD::DataBar;

namespace {

// bit fields (value, width), most significant bit first
BitArray Bits(const std::vector<std::pair<int, int>>& fields)
{
    BitArray bits;
    for (auto [v, n] : fields) bits.appendBits(v, n);
    return bits;
}

// the 12 digits 001234567890 (or 234567890123 after the indicator digit 1) as four 10-bit groups
const std::vector<std::pair<int, int>> GTIN_001234567890 = {{1, 10}, {234, 10}, {567, 10}, {890, 10}};
const std::vector<std::pair<int, int>> GTIN_234567890123 = {{234, 10}, {567, 10}, {890, 10}, {123, 10}};

std::vector<std::pair<int, int>> operator+(std::vector<std::pair<int, int>> a,
                                           const std::vector<std::pair<int, int>>& b)
{
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

// a numeric pair of the general-purpose field (10 = FNC1)
std::pair<int, int> Num(int d1, int d2) { return {11 * d1 + d2 + 8, 7}; }

} // namespace

TEST(ODDataBarExpandedBitsTest, EncodationMethods)
{
    const std::string gtin9 = "0190012345678908"; // (01) 9 001234567890 and its check digit
    struct Case
    {
        const char* name;
        BitArray bits;
        std::string text;
    } cases[] = {
        // method 1: (01) with its indicator digit, then the general-purpose field: numeric pairs, FNC1, a latch
        // to alphanumeric for a single digit and a letter
        {"1",
         Bits(std::vector<std::pair<int, int>>{{0, 1}, {1, 1}, {0, 2}, {1, 4}} + GTIN_234567890123 +
              std::vector<std::pair<int, int>>{Num(1, 0), Num(1, 2), Num(10, 2), {0, 4}, {6, 5}, {32, 6}}),
         "0112345678901231"
         "1012\x1d"
         "21A"},
        // method 00: the general-purpose field alone, through alphanumeric into ISO/IEC 646 (a, B, !)
        {"00", Bits({{0, 1}, {0, 2}, {0, 2}, Num(9, 0), {0, 4}, {4, 5}, {90, 7}, {65, 7}, {232, 8}}), "90aB!"},
        {"0100 (3103)",
         Bits(std::vector<std::pair<int, int>>{{0, 1}, {4, 4}} + GTIN_001234567890 +
              std::vector<std::pair<int, int>>{{1750, 15}}),
         gtin9 + "3103001750"},
        {"0101 (3202)",
         Bits(std::vector<std::pair<int, int>>{{0, 1}, {5, 4}} + GTIN_001234567890 +
              std::vector<std::pair<int, int>>{{9288, 15}}),
         gtin9 + "3202009288"},
        {"0101 (3203)",
         Bits(std::vector<std::pair<int, int>>{{0, 1}, {5, 4}} + GTIN_001234567890 +
              std::vector<std::pair<int, int>>{{12345, 15}}),
         gtin9 + "3203002345"},
        // (392x) and (393x): the price in the general-purpose field; its trailing FNC1 is dropped
        {"01100 (3922)",
         Bits(std::vector<std::pair<int, int>>{{0, 1}, {12, 5}, {0, 2}} + GTIN_001234567890 +
              std::vector<std::pair<int, int>>{{2, 2}, Num(9, 9), Num(5, 10)}),
         gtin9 + "3922995"},
        {"01101 (3933)",
         Bits(std::vector<std::pair<int, int>>{{0, 1}, {13, 5}, {0, 2}} + GTIN_001234567890 +
              std::vector<std::pair<int, int>>{{3, 2}, {978, 10}, Num(1, 2)}),
         gtin9 + "393397812"},
        // (310x) or (320x) with a date: 21-12-31 = 21 * 384 + 11 * 32 + 31
        {"0111000 (3101)(11)",
         Bits(std::vector<std::pair<int, int>>{{0, 1}, {56, 7}} + GTIN_001234567890 +
              std::vector<std::pair<int, int>>{{101234, 20}, {8447, 16}}),
         gtin9 + "3101001234"
                 "11211231"},
        {"0111111 (3209)(17)",
         Bits(std::vector<std::pair<int, int>>{{0, 1}, {63, 7}} + GTIN_001234567890 +
              std::vector<std::pair<int, int>>{{900001, 20}, {384 + 32 + 1, 16}}),
         gtin9 + "3209000001"
                 "17010201"},
        // the date 38400 means none
        {"0111001 (3200)",
         Bits(std::vector<std::pair<int, int>>{{0, 1}, {57, 7}} + GTIN_001234567890 +
              std::vector<std::pair<int, int>>{{99999, 20}, {38400, 16}}),
         gtin9 + "3200099999"},
        // padding after an alphanumeric character: the start of 00100 is skipped
        {"padding", Bits({{0, 1}, {0, 2}, {0, 2}, {0, 4}, {32, 6}, {4, 5}, {2, 4}}), "A"},
        // failures: out of bits, a price field without price, invalid character values
        {"truncated", Bits(std::vector<std::pair<int, int>>{{0, 1}, {4, 4}} + GTIN_001234567890), ""},
        {"no price",
         Bits(std::vector<std::pair<int, int>>{{0, 1}, {12, 5}, {0, 2}} + GTIN_001234567890 +
              std::vector<std::pair<int, int>>{{2, 2}}),
         ""},
        {"6-bit 63", Bits({{0, 1}, {0, 2}, {0, 2}, {0, 4}, {63, 6}}), ""},
        {"8-bit 253", Bits({{0, 1}, {0, 2}, {0, 2}, {0, 4}, {4, 5}, {253, 8}}), ""},
        {"GTIN group 1000", Bits({{0, 1}, {4, 4}, {1000, 10}, {0, 10}, {0, 10}, {0, 10}, {0, 15}}), ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(DecodeExpandedBits(c.bits), c.text);
    }
}
