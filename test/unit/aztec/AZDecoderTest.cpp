/*
 * Copyright 2026 Ormix developers
 */
#include "aztec/AZDecoder.h"
#include "aztec/AZDetectorResult.h"

#include "BitArray.h"
#include "BitMatrix.h"
#include "DecoderResult.h"

#include <gtest/gtest.h>

#include <initializer_list>
#include <string>
#include <utility>
#include <vector>

using namespace Ormix;
using namespace Ormix::Aztec;

namespace {

// Bits given as (value, width) pairs.
BitArray Bits(std::initializer_list<std::pair<int, int>> fields)
{
    BitArray bits;
    for (auto [value, width] : fields) bits.appendBits(value, width);
    return bits;
}

// Appends (code, 5) for each letter or space of s, in the Upper or Lower table.
void Letters(BitArray& bits, const std::string& s)
{
    // Both tables have the space at code 1 and the letters from code 2, so 'A' and 'a' both give 2
    // and 'Z' gives 27. No latch is written; the stream must already be in the table that fits the
    // letters.
    for (char c : s) bits.appendBits(c == ' ' ? 1 : (c >= 'a' ? c - 'a' : c - 'A') + 2, 5);
}

// The raw bytes before any character set conversion. The iterator range keeps zero bytes, which
// the binary shift tests need.
std::string Bytes(const DecoderResult& r) { return std::string(r.content().bytes.begin(), r.content().bytes.end()); }

// Well-known codes
constexpr std::pair<int, int> PS{0, 5}, LL{28, 5}, ML{29, 5}, DL{30, 5}, BS{31, 5}, PL{30, 5}, UL{29, 5}, PUL{31, 5},
    DUL{14, 4}, DUS{15, 4}, DPS{0, 4}, FLG{0, 5};
// Five-bit code of a capital in the Upper table: 'A' is 2, 'Z' is 27.
constexpr std::pair<int, int> U(char c) { return {c - 'A' + 2, 5}; }
// Four-bit code in the Digit table: '0' is 2, '9' is 11. Digit codes are one bit shorter than
// those of the other tables, so a wrong latch also shifts all bits that follow.
constexpr std::pair<int, int> D(char c) { return {c - '0' + 2, 4}; }

// Builds a detector result by hand, so that Decode can be tested without an image. A runeCode of
// -1 means that the symbol is no rune.
Aztec::DetectorResult Symbol(BitMatrix&& grid, bool compact, int layers, int dataCodewords, int runeCode = -1)
{
    // The data codeword count comes before the layer count here, the reverse of the parameter
    // order above. Both are int, so swapping them would compile.
    return {Ormix::DetectorResult(std::move(grid), QuadrilateralI{}),
            compact,
            dataCodewords,
            layers,
            false,
            false,
            runeCode};
}

} // namespace

TEST(AZDecoderTest, CharacterTables)
{
    // Writes the prefix, which latches to the table under test, and then each code from first to
    // last in size bits.
    auto all = [](std::initializer_list<std::pair<int, int>> prefix, int first, int last, int size) {
        BitArray bits = Bits(prefix);
        for (int code = first; code <= last; ++code) bits.appendBits(code, size);
        return bits;
    };
    // The ranges stop before the shift and latch codes. In the Punct table the codes 2 to 5 stand
    // for two characters each (CR LF and a mark followed by a space), so 30 codes give 34 bytes.
    struct Case
    {
        const char* name;
        BitArray bits;
        std::string bytes;
    } cases[] = {
        {"upper", all({}, 1, 27, 5), " ABCDEFGHIJKLMNOPQRSTUVWXYZ"},
        {"lower", all({LL}, 1, 27, 5), " abcdefghijklmnopqrstuvwxyz"},
        {"mixed", all({ML}, 1, 27, 5),
         " \x01\x02\x03\x04\x05\x06\x07\x08\x09\x0A\x0B\x0C\x0D\x1B\x1C\x1D\x1E\x1F@\\^_`|~\x7F"},
        {"punct", all({ML, PL}, 1, 30, 5), "\r\r\n. , : !\"#$%&'()*+,-./:;<=>?[]{}"},
        {"digit", all({DL}, 1, 13, 4), " 0123456789,."},
    };
    for (const auto& c : cases) {
        auto r = DecodeBitStream(c.bits);
        EXPECT_FALSE(r.error()) << c.name;
        EXPECT_EQ(Bytes(r), c.bytes) << c.name;
    }

    // Looks at the table entries directly: control codes have names, while an index outside the
    // table, such as 16 in the 16-entry Digit table or -1, and the Binary mode, which has no
    // table, give an empty string.
    EXPECT_EQ(TableEntry(Table::Upper, 31), "CTRL_BS");
    EXPECT_EQ(TableEntry(Table::Digit, 15), "CTRL_US");
    EXPECT_EQ(TableEntry(Table::Digit, 16), "");
    EXPECT_EQ(TableEntry(Table::Punct, 0), "FLGN");
    EXPECT_EQ(TableEntry(Table::Binary, 1), "");
    EXPECT_EQ(TableEntry(Table::Mixed, -1), "");
}

TEST(AZDecoderTest, ShiftsAndLatches)
{
    // A latch stays in force, a shift covers one code and then returns to the latched table. The
    // same number means different things per table: in the second row 28 is the shift to Upper
    // because the stream is in Lower, so 2, 28, 3, 4 reads as "a", shift, "B", "c". In Upper, 28
    // is the latch to Lower.
    struct Case
    {
        const char* name;
        BitArray bits;
        std::string bytes;
    } cases[] = {
        {"upper P/S returns to upper", Bits({PS, {6, 5}, U('A')}), "!A"},
        {"lower U/S returns to lower", Bits({LL, {2, 5}, {28, 5}, U('B'), {4, 5}}), "aBc"},
        {"lower to upper by D/L U/L", Bits({LL, {2, 5}, DL, DUL, U('B')}), "aB"},
        {"lower M/L, mixed L/L", Bits({LL, {2, 5}, ML, {20, 5}, {28, 5}, {3, 5}}), "a@b"},
        {"mixed U/L", Bits({ML, {20, 5}, UL, U('A')}), "@A"},
        {"mixed P/S returns to mixed", Bits({ML, PS, {6, 5}, {20, 5}}), "!@"},
        {"punct latch and U/L", Bits({ML, PL, {6, 5}, {7, 5}, PUL, U('A')}), "!\"A"},
        {"digit P/S returns to digit", Bits({DL, D('1'), DPS, {6, 5}, D('2')}), "1!2"},
        {"digit U/S returns to digit", Bits({DL, D('1'), DUS, U('A'), D('2')}), "1A2"},
        {"digit U/L", Bits({DL, D('1'), DUL, U('A'), U('B')}), "1AB"},
        {"binary shift from upper", Bits({BS, {3, 5}, {'x', 8}, {0x80, 8}, {0, 8}, U('A')}),
         std::string("x\x80", 2) + std::string(1, '\0') + "A"},
        {"binary shift from lower returns to lower", Bits({LL, BS, {1, 5}, {0xFF, 8}, {2, 5}}),
         "\xFF"
         "a"},
        {"fewer than 7 bits after B/S end the stream", Bits({U('A'), BS, {0, 6}}), "A"},
        {"trailing bits shorter than a code are padding", Bits({U('A'), {7, 4}}), "A"},
        {"digit trailing bits", Bits({DL, D('7'), {7, 3}}), "7"},
        {"FLG(0) is FNC1", Bits({U('A'), U('B'), PS, FLG, {0, 3}, U('C')}),
         "AB\x1D"
         "C"},
        {"FLG(7) is reserved", Bits({U('A'), PS, FLG, {7, 3}, U('B')}), "AB"},
        {"FLG returns to the latched table", Bits({LL, {2, 5}, PS, FLG, {7, 3}, {3, 5}}), "ab"},
    };
    for (const auto& c : cases) {
        auto r = DecodeBitStream(c.bits);
        EXPECT_FALSE(r.error()) << c.name << ": " << ToString(r.error());
        EXPECT_EQ(Bytes(r), c.bytes) << c.name;
    }
}

TEST(AZDecoderTest, BinaryShiftLengths)
{
    // The lengths around each limit of the two formats. Up to 31 the length fits the 5-bit field;
    // above that the field is 0 and 11 more bits hold n - 31, so 32 is stored as 1 and 2078 as
    // 2047, the largest value.
    for (int n : {1, 31, 32, 62, 63, 200, 2078}) {
        BitArray bits = Bits({BS});
        if (n <= 31)
            bits.appendBits(n, 5);
        else
            bits.appendBits(0, 5), bits.appendBits(n - 31, 11);
        // Counting bytes make a lost or repeated byte show up at the end: for n = 2078 the last
        // one is 2077 & 0xFF = 29.
        for (int i = 0; i < n; ++i) bits.appendBits(i & 0xFF, 8);
        // The letter shows that the decoder returns to Upper exactly behind the last binary byte.
        Letters(bits, "Z");
        auto r = DecodeBitStream(bits);
        ASSERT_FALSE(r.error()) << n;
        // Has to stop the test on failure, because the checks below index up to n.
        ASSERT_EQ(r.content().bytes.size(), static_cast<std::size_t>(n + 1)) << n;
        EXPECT_EQ(r.content().bytes[n - 1], (n - 1) & 0xFF) << n;
        EXPECT_EQ(r.content().bytes[n], 'Z') << n;
    }
}

TEST(AZDecoderTest, ECI)
{
    // FLG(n) is followed by n four-bit digit codes, each two above its digit. {4, 8} therefore
    // reads as 26, and {2, 2, 2, 2, 2, 9} as 000007, which is 7.
    struct Case
    {
        std::vector<int> digitCodes;
        int eci;
    } cases[] = {
        {{5}, 3},
        {{4, 8}, 26},
        {{4, 10}, 28}, // codes minus 2: the digits 2 and 8
        {{11, 11, 11, 11, 11, 11}, 999999},
        {{2, 2, 2, 2, 2, 9}, 7},
    };
    for (const auto& c : cases) {
        BitArray bits = Bits({PS, FLG, {static_cast<int>(c.digitCodes.size()), 3}});
        for (int d : c.digitCodes) bits.appendBits(d, 4);
        // Needs no latch: the punctuation shift before FLG has ended, so the stream is back in
        // Upper.
        Letters(bits, "A");
        auto r = DecodeBitStream(bits);
        ASSERT_FALSE(r.error()) << c.eci;
        EXPECT_EQ(Bytes(r), "A");
        EXPECT_TRUE(r.content().hasECI);
        ASSERT_FALSE(r.content().encodings.empty());
        EXPECT_EQ(ToInt(r.content().encodings.back().eci), c.eci);
        EXPECT_EQ(r.content().symbology.toString(true), "]z3");
    }

    // ECI digits must be digit codes 2..11
    for (int bad : {0, 1, 12, 13, 14, 15}) {
        // The first ECI digit is valid and the second is not. The "A" decoded before it must not
        // be left in the result.
        auto r = DecodeBitStream(Bits({U('A'), PS, FLG, {2, 3}, {4, 4}, {bad, 4}, U('B')}));
        EXPECT_EQ(r.error().type(), Error::Format) << bad;
        EXPECT_TRUE(r.content().empty()) << bad;
    }
}

TEST(AZDecoderTest, Errors)
{
    // Each of the first three rows promises more than it delivers: 5 bytes with 2 present, an
    // 11-bit length with 6 bits present, 3 ECI digits with 1 present. The last two rows are well
    // formed but produce no bytes, which is an error with its own message.
    struct Case
    {
        const char* name;
        BitArray bits;
        const char* msg;
    } cases[] = {
        {"binary shift runs out", Bits({U('A'), BS, {5, 5}, {'x', 8}, {'y', 8}}), ""},
        {"long binary shift length runs out", Bits({U('A'), BS, {0, 5}, {3, 6}}), ""},
        {"ECI digits run out", Bits({U('A'), PS, FLG, {3, 3}, {4, 4}}), ""},
        {"only latches", Bits({LL, DL, DUL}), "Empty symbol content"},
        {"nothing", BitArray(), "Empty symbol content"},
    };
    for (const auto& c : cases) {
        auto r = DecodeBitStream(c.bits);
        EXPECT_EQ(r.error().type(), Error::Format) << c.name;
        EXPECT_EQ(r.error().msg(), c.msg) << c.name;
        EXPECT_TRUE(r.content().empty()) << c.name;
    }
}

TEST(AZDecoderTest, ApplicationIndicators)
{
    // FNC1 counts as an indicator at the very start (GS1) or after exactly one letter or two
    // digits (AIM). It is then reported through the symbology identifier and removed from the
    // bytes; elsewhere it stays as 0x1D.
    struct Case
    {
        const char* name;
        BitArray bits;
        std::string bytes;
        const char* symbology;
    } cases[] = {
        {"FNC1 first: GS1", Bits({PS, FLG, {0, 3}, DL, D('0'), D('1')}), "01", "]z1"},
        {"letter, FNC1: AIM", Bits({U('A'), PS, FLG, {0, 3}, U('B')}), "AB", "]z2"},
        {"two digits, FNC1: AIM", Bits({DL, D('1'), D('2'), DUL, PS, FLG, {0, 3}, U('B')}), "12B", "]z2"},
        {"FNC1 alone stays", Bits({PS, FLG, {0, 3}}), "\x1D", "]z0"},
        {"one digit, FNC1 is no indicator", Bits({DL, D('1'), DUL, PS, FLG, {0, 3}, U('B')}),
         "1\x1D"
         "B",
         "]z0"},
        {"two letters, FNC1 is no indicator", Bits({U('A'), U('B'), PS, FLG, {0, 3}, U('C')}),
         "AB\x1D"
         "C",
         "]z0"},
    };
    for (const auto& c : cases) {
        auto r = DecodeBitStream(c.bits);
        EXPECT_FALSE(r.error()) << c.name;
        EXPECT_EQ(Bytes(r), c.bytes) << c.name;
        EXPECT_EQ(r.content().symbology.toString(), c.symbology) << c.name;
    }
}

TEST(AZDecoderTest, StructuredAppend)
{
    // Latching to Mixed and straight back to Upper encodes nothing by itself and so serves as the
    // mark of a structured append header.
    auto header = [](std::initializer_list<std::pair<int, int>> rest) {
        BitArray bits = Bits({ML, UL});
        for (auto [v, w] : rest) bits.appendBits(v, w);
        return bits;
    };
    // After the mark come an optional id between two spaces, then the index and the count as
    // letters. B and C give index 1 ('B' - 'A') and count 3 ('C' is the third letter). The header
    // is removed from the bytes; if it is malformed, all of its text stays in the content.
    struct Case
    {
        const char* name;
        BitArray bits;
        std::string bytes;
        // Both are -1 without a valid header. A count of 0 means unknown, which also results when
        // the index is not below the count, as with D and C (index 3, count 3).
        int index, count;
        std::string id;
        // Structured append adds 6 to the modifier: 0, 1 (GS1) and 2 (AIM) become 6, 7 and 8.
        const char* symbology;
    } cases[] = {
        {"id, index and count",
         header({{1, 5}, U('I'), U('D'), DL, D('1'), {1, 4}, DUL, U('B'), U('C'), U('X'), U('Y')}), "XY", 1, 3, "ID1",
         "]z6"},
        {"without id", header({U('B'), U('C'), U('X'), U('Y')}), "XY", 1, 3, "", "]z6"},
        {"count A is unknown", header({U('C'), U('A'), U('X'), U('Y')}), "XY", 2, 0, "", "]z6"},
        {"index beyond count", header({U('D'), U('C'), U('X'), U('Y')}), "XY", 3, 0, "", "]z6"},
        {"with GS1", header({U('A'), U('B'), PS, FLG, {0, 3}, DL, D('0'), D('1')}), "01", 0, 2, "", "]z7"},
        {"with AIM", header({U('A'), U('B'), U('Q'), PS, FLG, {0, 3}, U('X')}), "QX", 0, 2, "", "]z8"},
        {"id without end", header({{1, 5}, U('I'), U('D'), U('X'), U('Y')}), " IDXY", -1, -1, "", "]z0"},
        {"no letters after the id", header({{1, 5}, U('I'), {1, 5}, DL, D('1'), D('2')}), " I 12", -1, -1, "", "]z0"},
        {"no header", Bits({U('B'), U('C'), U('X'), U('Y'), U('Z')}), "BCXYZ", -1, -1, "", "]z0"},
    };
    for (const auto& c : cases) {
        auto r = DecodeBitStream(c.bits);
        EXPECT_FALSE(r.error()) << c.name;
        EXPECT_EQ(Bytes(r), c.bytes) << c.name;
        EXPECT_EQ(r.sequence().index, c.index) << c.name;
        EXPECT_EQ(r.sequence().count, c.count) << c.name;
        EXPECT_EQ(r.sequence().id, c.id) << c.name;
        EXPECT_EQ(r.content().symbology.toString(), c.symbology) << c.name;
    }

    // An ECI after the header still applies to the bytes that follow it once the header is removed.
    auto r = DecodeBitStream(header({U('B'), U('C'), PS, FLG, {2, 3}, {4, 4}, {8, 4}, U('X')}));
    ASSERT_FALSE(r.content().encodings.empty());
    EXPECT_EQ(Bytes(r), "X");
    // The ECI came after the two header letters, at byte 2. Removing them has to move it to 0, or
    // "X" would fall outside its range.
    EXPECT_EQ(r.content().encodings.back().pos, 0);
}

TEST(AZDecoderTest, Unstuffing)
{
    // If all bits of a word but the last are equal, the last one is stuffing and is dropped: 1 =
    // 000001 gives 00000, while 61 = 111101 is kept whole. Words of only zeros or only ones cannot
    // occur in a valid symbol, and one of them empties the whole result, as in {5, 0, 5}.
    struct Case
    {
        std::vector<int> words;
        int size;
        std::string bits; // "" = empty result
    } cases[] = {
        {{1}, 6, "00000"}, {{62}, 6, "11111"}, {{5, 61}, 6, "000101111101"},    {{0}, 6, ""},
        {{63}, 6, ""},     {{5, 0, 5}, 6, ""}, {{254, 1}, 8, "11111110000000"}, {{4094}, 12, "11111111111"},
        {{4095}, 12, ""},
    };
    for (const auto& c : cases) {
        auto bits = UnstuffCodewords(c.words, c.size);
        std::string s;
        for (bool b : bits) s += b ? '1' : '0';
        EXPECT_EQ(s, c.bits) << c.words.front() << " " << c.size;
    }
}

TEST(AZDecoderTest, Rune)
{
    // The value is always written with three digits, so 5 becomes "005".
    for (auto [code, text] : {std::pair(5, "005"), std::pair(0, "000"), std::pair(255, "255")}) {
        // Layer count 0 together with a rune code of 0 or more selects the rune path; the white
        // grid plays no part in the text.
        auto r = Decode(Symbol(BitMatrix(11), true, 0, 0, code));
        EXPECT_FALSE(r.error());
        EXPECT_EQ(Bytes(r), text);
        EXPECT_EQ(r.content().symbology.toString(), "]zC");
    }
    // an invalid detector result (layer count 0, rune code -1) is no rune
    auto r = Decode(Aztec::DetectorResult());
    EXPECT_EQ(r.error().type(), Error::Format);
    EXPECT_TRUE(r.content().empty());
}

TEST(AZDecoderTest, SymbolErrors)
{
    // A compact 1-layer symbol has 17 6-bit codewords. All zero codewords are a valid Reed-Solomon block, but a
    // zero data codeword is invalid stuffing.
    auto r = Decode(Symbol(BitMatrix(15), true, 1, 5));
    EXPECT_EQ(r.error().type(), Error::Format);
    EXPECT_EQ(r.error().msg(), "Empty symbol content");

    // One more data codeword than the 17 codewords the symbol has in total.
    r = Decode(Symbol(BitMatrix(15), true, 1, 18));
    EXPECT_EQ(r.error().msg(), "Invalid number of code words");

    // The size is right for one compact layer, but the codewords read from this pattern cannot be
    // corrected, which gives a checksum error instead of a format error.
    BitMatrix checkerboard(15);
    for (int y = 0; y < 15; ++y)
        for (int x = (y & 1); x < 15; x += 2) checkerboard.set(x, y);
    r = Decode(Symbol(std::move(checkerboard), true, 1, 5));
    EXPECT_EQ(r.error().type(), Error::Checksum);

    // the grid must have the size of the layer count
    EXPECT_EQ(Decode(Symbol(BitMatrix(15), false, 1, 5)).error().type(), Error::Format);
    // A compact symbol is 11 + 4 * layers modules wide, so one layer needs 15; 19 would be two
    // layers.
    EXPECT_EQ(Decode(Symbol(BitMatrix(19), true, 1, 5)).error().type(), Error::Format);
    // Compact symbols end at four layers.
    EXPECT_EQ(Decode(Symbol(BitMatrix(15), true, 5, 5)).error().type(), Error::Format);
}
