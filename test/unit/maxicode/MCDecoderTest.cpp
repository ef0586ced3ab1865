/*
 * Copyright 2026 Ormix developers
 */
#include "MCTestSymbols.h"

#include "Content.h"
#include "DecoderResult.h"
#include "maxicode/MCBitMatrixParser.h"
#include "maxicode/MCDecoder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

using namespace Ormix;
using namespace Ormix::MaxiCode;
using namespace Ormix::MaxiCode::Test;

namespace {

// Symbols of zint 2.11.1 (zint -b 57 --dump ...), an independent encoder.
struct ZintSymbol
{
    // Key for Dump(); the cases of the ZintSymbols test use the same names.
    const char* name;
    // 33 words of 8 hex digits, one per module row. The top 30 bits of a word are the modules from
    // left to right, the two lowest bits are unused.
    const char* dump;
};

constexpr ZintSymbol ZintSymbols[] = {
    {"mode2", "300D881C 7BF4B380 3830F424 55555558 0000000C AAAAAAA0 55555554 00000008 AAAAAAA8 55341950 003C0C00 "
              "AA805EA8 54001558 02001808 A90006A0 55001D58 00800808 AA800AA0 57C00D58 02C00808 ABA01EA0 55003558 "
              "00E96408 AA2A62A8 55555A4C 00000278 AAAAA5A4 876DAEC8 FE42DD70 2F468DF0 33331370 AD7C7C20 113178A8"},
    {"mode3", "C055555C C0000008 E7AAAAA0 55555558 0000000C AAAAAAA8 55555550 00000008 AAAAAAA4 55782550 001C140C "
              "AA80D2A0 57C02158 00C01800 AA401EA0 55800158 02800808 AB000AA8 55001D54 02801C00 ABC00AAC 55E01D50 "
              "00E0780C AAB646A0 555553B0 000007A0 AAAAAE0C A3CEE2C8 B3F4AB20 470F3C48 D06CC5D8 E4CDBF18 815F3858"},
    {"mode2scm", "D76FBF9C 5570DB48 DB12A728 55555550 00000000 AAAAAAA8 5555555C 00000008 AAAAAAA0 55BC1550 00300400 "
                 "AA005AA8 56000550 02000408 A8000AA0 55000D50 00800800 AA801AA0 54C00954 02400800 A9400EAC 55007950 "
                 "00206404 AA6C6AA0 55555410 00000860 AAAAACB4 68132CF0 42BB9FF4 B05EC940 3498B200 48C8B8C8 60483F20"},
    {"mode4sets", "0D8BEDCC 04EBA4C8 9CF42C60 55555558 00000024 AAAAAA80 55555550 00000008 AAAAAAA4 55F00950 00108408 "
                  "AAE01AA0 54C03158 02C01408 AAC012AC 57800150 0080080C A8000AA8 57C01954 00800808 A9403AAC 55C02550 "
                  "00ECE004 AA6C4EA0 55555094 000006A8 AAAAA288 F5DB5020 32861F7C 562B98A8 2026EFD4 895AE4C8 3A886FD4"},
    {"mode4eci", "0555555C 80000000 EAAAAAAC 55555550 00000000 AAAAAAA0 5555555C 00000008 AAAAAAAC 55F93950 00979408 "
                 "AA403EA8 55203D5C 02801C00 A88006A0 55800958 0080080C AB800EA0 56801554 00C03400 A8802AAC 55A07958 "
                 "0029D400 AAB44EA0 55555244 00000940 AAAAA1B4 06163330 548F29A8 2CA6FBA8 CD24D0B0 24540A28 D5006418"},
    {"mode5", "5555555C 00000000 AAAAAAA4 55555558 00000000 AAAAAAA0 55555554 00000008 AAAAAAA0 55380550 00DA980C "
              "AAE0A6A0 57402550 01001800 AA8002AC 55800D50 00800800 A8000AA8 54401558 00801C08 AAE00AA0 05004418 "
              "5AE06E88 AFA866A8 F0AFF050 FAFA5AA8 55FA05F0 FA0AF050 AF50F0A4 A0A5FF08 F555AA50 5AA5FF50 FA500FA4"},
    {"mode6", "5555555C 00000000 AAAAAAA8 55555558 00000004 AAAAAAA0 55555558 00000008 AAAAAAA4 55B10150 009C8400 "
              "AAE06AA8 56602958 01000C00 A8801AA0 57800958 00800808 A8000EA0 57000D5C 03401808 ABC00EAC 55C03150 "
              "0022F00C AA6652A8 55555F5C 00000F58 AAAAA008 FF0F0500 5AF0F550 AA055FA8 F5A0F5A8 5AF5AAF0 5005AA50"},
    {"structapp", "5555555C 00000000 AAAAAAA8 55555558 00000004 AAAAAAA0 55555558 00000008 AAAAAAA4 55F21D50 00349400 "
                  "AA4002A8 55603D58 01003400 A9801EA0 57000958 00800808 A8000AA0 5400055C 01C00408 A84026AC 55401550 "
                  "00E6D40C AAA272A8 55555F5C 00000F58 AAAAA008 FF0F0500 5AF0F550 AA055FA8 F5A0F5A8 5AF5AAF0 5005AA50"},
};

// Looks a symbol up by name. An unknown name gives an empty string, from which GridFromDump makes
// a blank grid, so a mistyped name fails in the decoder and not here.
std::string Dump(const char* name)
{
    for (const auto& s : ZintSymbols)
        if (std::string(s.name) == name) return s.dump;
    return {};
}

// Takes data codewords only: EncodeSymbol pads the secondary message and adds the error
// correction, so the decoder sees an intact symbol and any error it reports comes from the
// content. `primary` must hold ten codewords, the mode first.
DecoderResult DecodeCodewords(const std::vector<int>& primary, const std::vector<int>& secondary)
{
    return Decode(GridFromCodewords(EncodeSymbol(primary, secondary)));
}

// Mode 4 with the message as codewords.
DecoderResult DecodeMessage(const std::vector<int>& message)
{
    // The mode takes the first of the ten primary data codewords, which leaves nine for the
    // message.
    std::vector<int> primary = {4};
    primary.insert(primary.end(), message.begin(), message.begin() + std::min<std::size_t>(9, message.size()));
    primary.resize(10, 33); // PAD
    // Up to nine codewords the range is empty; begin() + 9 would then point past the end.
    // EncodeSymbol fills the rest up to 84 with PAD, and would cut a message of more than 93
    // codewords.
    std::vector<int> secondary(message.size() > 9 ? message.begin() + 9 : message.end(), message.end());
    return DecodeCodewords(primary, secondary);
}

// The raw message bytes, before any character set is applied: an accented e is the single byte E9
// here, but two bytes of UTF-8 in text().
std::string Bytes(const DecoderResult& r) { return std::string(r.content().bytes.asString()); }

} // namespace

TEST(MaxiCodeDecoderTest, ZintSymbols)
{
    // The grids of an independent encoder: the bit placement, the Reed-Solomon blocks of every mode, the primary
    // message of modes 2 and 3, the code sets and the structured carrier header.
    struct Case
    {
        const char* name;
        std::string bytes;
        // The decoder reports the mode digit as the error-correction level.
        const char* ecLevel;
        // ]U1 for modes 2 and 3, ]U0 for the others, and ]U2 when the message contains an ECI.
        const char* symbology;
    };
    // The byte strings are split after an escape because \x takes every hex digit that follows:
    // "\x1D" joined with "840" would be read as one oversized escape.
    const Case cases[] = {
        {"mode2",
         "152382802\x1D"
         "840\x1D"
         "001\x1D"
         "Hello World",
         "2", "]U1"},
        {"mode3",
         "B1050 \x1D"
         "056\x1D"
         "999\x1D"
         "abc",
         "3", "]U1"},
        {"mode2scm",
         "[)>\x1E"
         "01\x1D"
         "96000012345\x1D"
         "840\x1D"
         "001\x1Dx",
         "2", "]U1"},
        {"mode4sets", "\xE0\xE9 AB ab 123456789 \x01\x7F", "4", "]U0"},
        {"mode4eci", "\xCE\xA9mega", "4", "]U2"},
        {"mode5", "FULL EEC", "5", "]U0"},
        {"mode6", "INIT", "6", "]U0"},
        {"structapp", "part", "4", "]U0"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The dump already contains the error-correction codewords, so neither EncodeSymbol nor
        // GridFromCodewords takes part. A mistake shared by those helpers and the decoder would
        // show up here.
        auto r = Decode(GridFromDump(Dump(c.name)));
        ASSERT_TRUE(r.isValid()) << ToString(r.error());
        EXPECT_EQ(Bytes(r), c.bytes);
        EXPECT_EQ(r.ecLevel(), c.ecLevel);
        // The ECI flag has to be passed in, as it selects between ]U0 and ]U2.
        EXPECT_EQ(r.content().symbology.toString(r.content().hasECI), c.symbology);
        // Only mode 6 marks a symbol as reader programming.
        EXPECT_EQ(r.readerInit(), std::string(c.name) == "mode6");
    }

    auto eci = Decode(GridFromDump(Dump("mode4eci")));
    // The bytes are UTF-8 already and the ECI declares them so, hence the text equals the bytes.
    // Read as ISO-8859-1 they would become two other characters before "mega".
    EXPECT_EQ(eci.content().text(TextMode::Plain), "\xCE\xA9mega");
    auto sa = Decode(GridFromDump(Dump("structapp")));
    // The index counts from 0: this is the second of three symbols.
    EXPECT_EQ(sa.sequence().index, 1);
    EXPECT_EQ(sa.sequence().count, 3);
    auto plain = Decode(GridFromDump(Dump("mode4sets")));
    // -1 means that the symbol belongs to no sequence.
    EXPECT_EQ(plain.sequence().index, -1);
    EXPECT_EQ(plain.content().text(TextMode::Plain), "\xC3\xA0\xC3\xA9 AB ab 123456789 \x01\x7F"); // ISO-8859-1
}

TEST(MaxiCodeDecoderTest, CodeSetsAndShifts)
{
    // Set A: 1..26 = A..Z, 32 space, 48..57 digits; shifts 59..62 to B..E, latch B 63; in B: latch A 63,
    // shift A 59, two/three shift A 56/57; in C, D and E lock-in at 60, 61, 62; PAD 33 (A and B) ends a shift in the
    // shifted-to set.
    struct Case
    {
        const char* name;
        // Codewords after the mode; DecodeMessage pads the rest with 33.
        std::vector<int> message;
        std::string bytes;
    };
    // A shift covers one character unless the codeword says more: {63, 56, 1, 2, 3} latches B,
    // reads 1 and 2 in set A as "AB" and returns to B for "c". In C, D and E the same codeword
    // twice locks the set, as in {60, 60, 1, 2}. The lock-in cases go back to A or B at the end,
    // where the padding 33 is PAD and adds no bytes. A numeric shift reads five codewords as one
    // 30-bit number and prints nine digits: 59, 38, 44, 39, 63 is 59 x 64^4 + 38 x 64^3 + 44 x
    // 64^2 + 39 x 64 + 63 = 999999999.
    const Case cases[] = {
        {"set A", {8, 5, 12, 12, 15, 32, 48, 57}, "HELLO 09"},
        {"shift B for one character", {1, 59, 1, 1}, "AaA"},
        {"latch B, then latch A", {63, 1, 2, 63, 1}, "abA"},
        {"shift A from B", {63, 1, 59, 1, 1}, "aAa"},
        {"two shift A", {63, 56, 1, 2, 3}, "ABc"},
        {"three shift A", {63, 57, 1, 2, 3, 4}, "ABCd"},
        {"shift C, D, E",
         {60, 0, 61, 0, 62, 1, 1},
         "\xC0\xE0\x01"
         "A"},
        {"set B punctuation and set C/D/E symbols", {63, 47, 53, 54, 60, 32, 61, 47, 62, 47}, " !|\xDB\x8A\xB6"},
        {"lock in C",
         {60, 60, 1, 2, 58, 1},
         "\xC1\xC2"
         "A"},
        {"lock in D, latch B",
         {61, 61, 1, 63, 1},
         "\xE1"
         "a"},
        {"lock in E",
         {62, 62, 1, 2, 58, 1},
         "\x01\x02"
         "A"},
        {"PAD keeps the shifted-to set, like lock in", {59, 33, 1}, "a"},
        {"ECI counts as the shifted character", {59, 27, 3, 1}, "A"},
        {"numeric shift", {31, 0, 0, 0, 0, 5, 1}, "000000005A"},
        {"numeric shift, largest value", {31, 59, 38, 44, 39, 63}, "999999999"},
        {"set E control and C1 bytes", {62, 30, 62, 48}, "\x1B\x95"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto r = DecodeMessage(c.message);
        ASSERT_TRUE(r.isValid()) << ToString(r.error());
        // The exact comparison also shows that the padding leaves no bytes behind.
        EXPECT_EQ(Bytes(r), c.bytes);
    }
}

TEST(MaxiCodeDecoderTest, EciAndStructuredAppend)
{
    struct Case
    {
        const char* name;
        std::vector<int> message;
        // Expected ECI number. The leading one bits of the first codeword tell how many codewords
        // follow, its remaining bits are the top of the number, and each further codeword adds six
        // bits. So 0x20 | 1, 2 is 1 x 64 + 2 = 66, and 0x38 | 3, 0x0F, 0, 1 is 3 x 2^18 + 15 x
        // 2^12 + 1 = 847873.
        int eci;
    };
    // one to four codewords
    const Case cases[] = {
        {"one codeword", {27, 26, 1}, 26},
        {"two codewords", {27, 0x20 | 1, 2, 1}, 66},
        {"three codewords", {27, 0x30 | 1, 0, 5, 1}, 4101},
        {"four codewords", {27, 0x38 | 3, 0x0F, 0, 1, 1}, 847873},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto r = DecodeMessage(c.message);
        ASSERT_TRUE(r.isValid()) << ToString(r.error());
        // Each message ends in one "A". Reading too few or too many codewords for the ECI would
        // add characters or swallow this one.
        EXPECT_EQ(Bytes(r), "A");
        // back() below needs at least one entry.
        ASSERT_FALSE(r.content().encodings.empty());
        EXPECT_EQ(ToInt(r.content().encodings.back().eci), c.eci);
        EXPECT_TRUE(r.content().hasECI);
    }

    // PAD first: the next codeword holds position (bits 5..3) and count - 1 (bits 2..0)
    struct SaCase
    {
        // Expected values. A position outside the count, such as 3 with a count of 2, and a count
        // of 1 both give count 0, while the index is kept.
        int codeword, index, count;
    };
    for (const auto& c :
         {SaCase{(1 << 3) | 2, 1, 3}, SaCase{(7 << 3) | 7, 7, 8}, SaCase{(3 << 3) | 1, 3, 0}, SaCase{0, 0, 0}}) {
        SCOPED_TRACE(c.codeword);
        // 33 is the first message codeword, the only place where PAD announces a sequence; the 1
        // after the header must still come out as "A".
        auto r = DecodeMessage({33, c.codeword, 1});
        ASSERT_TRUE(r.isValid());
        EXPECT_EQ(Bytes(r), "A");
        EXPECT_EQ(r.sequence().index, c.index);
        EXPECT_EQ(r.sequence().count, c.count);
    }
    // a PAD elsewhere carries nothing
    auto r = DecodeMessage({1, 33, 10, 1});
    // Codeword 10 is "J". If the PAD before it were taken for a sequence header, the letter would
    // be missing.
    EXPECT_EQ(Bytes(r), "AJA");
    EXPECT_EQ(r.sequence().index, -1);
}

TEST(MaxiCodeDecoderTest, BrokenMessages)
{
    // the message of mode 4 is 93 codewords: 9 in the primary, 84 in the secondary message
    auto endingWith = [](std::vector<int> tail) {
        // Fills up with "A" so that the tail ends exactly at codeword 93. A shorter message would
        // be padded with 33, and the decoder would read that padding as the missing codewords.
        std::vector<int> m(93 - tail.size(), 1);
        m.insert(m.end(), tail.begin(), tail.end());
        return m;
    };
    struct Case
    {
        const char* name;
        std::vector<int> message;
    };
    // The first numeric value is one above the limit: 40, 0 in place of 39, 63 makes 1000000000.
    // The numeric shift that is cut off has four of its five codewords, the ECIs lack one each.
    // The last ECI is 3 x 2^18 + 2^18 - 1 = 1048575.
    const Case cases[] = {
        {"numeric shift value above 999999999", {31, 59, 38, 44, 40, 0}},
        {"numeric shift cut off", endingWith({31, 1, 2, 3, 4})},
        {"ECI cut off", endingWith({27})},
        {"two-codeword ECI cut off", endingWith({27, 0x20})},
        {"four-codeword ECI cut off", endingWith({27, 0x38, 0, 0})},
        {"ECI above 999999", {27, 0x38 | 3, 0x3F, 0x3F, 0x3F, 1}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto r = DecodeMessage(c.message);
        // Format and not Checksum: the error correction of these symbols is valid, only the
        // message is malformed.
        EXPECT_EQ(r.error().type(), Error::Format);
        EXPECT_FALSE(r.isValid());
    }

    // mode 0 and 7 do not exist (the primary block itself is intact)
    for (int mode : {0, 1, 7, 15}) {
        SCOPED_TRACE(mode);
        // EncodeSymbol computes matching error correction for any mode value, so the mode check
        // itself must reject the symbol. 15 sets all four mode bits.
        auto r = DecodeCodewords({mode, 1, 1, 1, 1, 1, 1, 1, 1, 1}, {});
        EXPECT_EQ(r.error().type(), Error::Format);
        EXPECT_EQ(r.error().msg(), "Invalid mode");
    }
}

TEST(MaxiCodeDecoderTest, ErrorCorrection)
{
    // "HELLO" in set A followed by PAD, all of it in the primary message. The secondary message is
    // padding only, but damage there still has to be corrected.
    auto codewords = EncodeSymbol({4, 8, 5, 12, 12, 15, 33, 33, 33, 33}, {});
    // 5 errors in the primary block and 10 in each secondary block are corrected
    auto damaged = codewords;
    // XOR with a nonzero value changes the codeword for certain, and 0x2A stays within six bits.
    // The primary block is 10 data and 10 error-correction codewords, so 5 errors are its limit;
    // 12 and 19 lie in the error-correction part.
    for (int i : {0, 3, 9, 12, 19}) damaged[i] ^= 0x2A;
    // The secondary blocks are interleaved, even offsets from 20 in one and odd offsets in the
    // other. Steps of 5 alternate between them, which puts 10 of the 20 errors into each, the
    // limit for 20 error-correction codewords.
    for (int i = 0; i < 20; ++i) damaged[20 + 5 * i] ^= 0x15;
    auto r = Decode(GridFromCodewords(damaged));
    ASSERT_TRUE(r.isValid()) << ToString(r.error());
    EXPECT_EQ(Bytes(r), "HELLO");

    // 6 in the primary block or 11 in one secondary block are not
    auto primary = codewords;
    // The same positions plus 15: one error more than 10 error-correction codewords can repair.
    for (int i : {0, 3, 9, 12, 15, 19}) primary[i] ^= 0x2A;
    EXPECT_EQ(Decode(GridFromCodewords(primary)).error().type(), Error::Checksum);
    auto secondary = codewords;
    // Steps of 2 keep all 11 errors in one block, while the other stays intact.
    for (int i = 0; i < 11; ++i) secondary[20 + 2 * i] ^= 0x15;
    EXPECT_EQ(Decode(GridFromCodewords(secondary)).error().type(), Error::Checksum);

    // mode 5 has 28 error-correction codewords per secondary block: 14 errors in one are corrected
    auto mode5 = EncodeSymbol({5, 8, 5, 12, 12, 15, 33, 33, 33, 33}, {});
    // All 14 errors hit the block of the even offsets. Modes with 20 error-correction codewords
    // per block stop at 10, so this passes only if the decoder takes the block layout from the
    // mode.
    for (int i = 0; i < 14; ++i) mode5[20 + 2 * i] ^= 0x15;
    auto r5 = Decode(GridFromCodewords(mode5));
    ASSERT_TRUE(r5.isValid()) << ToString(r5.error());
    EXPECT_EQ(Bytes(r5), "HELLO");
    EXPECT_EQ(r5.ecLevel(), "5");
}

namespace {

// Sets the bits of `value` at the 1-based bit numbers (most significant first) of the primary codewords.
void SetBits(std::vector<int>& primary, std::initializer_list<int> bitNumbers, int value)
{
    // Counts down, so the first bit number listed receives the top bit of the value. Value bits
    // above the length of the list are dropped.
    int shift = static_cast<int>(bitNumbers.size());
    for (int k : bitNumbers) {
        --shift;
        // Six bits per codeword, bit number 1 being the top bit of the first: number 33 is in
        // codeword 32 / 6 = 5, at 5 - 32 % 6 = bit 3.
        const int bit = 1 << (5 - (k - 1) % 6);
        auto& cw = primary[(k - 1) / 6];
        // Clears as well as sets, so the result doesn't depend on what the codeword held before.
        cw = (value >> shift & 1) ? (cw | bit) : (cw & ~bit);
    }
}

// Builds the primary data of mode 2: 30 bits of postal code, 6 of its length and 10 each for
// country and service. With the 4 mode bits these are the 60 bits of ten codewords. Values are
// stored unchecked, so a case can pass a length of 15 or a country of 1023.
std::vector<int> Mode2Primary(int postCode, int length, int country, int service)
{
    std::vector<int> p(10, 0);
    // The mode sits in the low four bits, numbers 3 to 6. The postal code uses numbers 1 and 2 of
    // this codeword and leaves the mode alone.
    p[0] = 2;
    SetBits(p, {33, 34, 35, 36, 25, 26, 27, 28, 29, 30, 19, 20, 21, 22, 23,
                24, 13, 14, 15, 16, 17, 18, 7,  8,  9,  10, 11, 12, 1,  2},
            postCode);
    SetBits(p, {39, 40, 41, 42, 31, 32}, length);
    SetBits(p, {53, 54, 43, 44, 45, 46, 47, 48, 37, 38}, country);
    SetBits(p, {55, 56, 57, 58, 59, 60, 49, 50, 51, 52}, service);
    return p;
}

} // namespace

TEST(MaxiCodeDecoderTest, PrimaryMessage)
{
    struct Case
    {
        const char* name;
        // Numbers as stored in the symbol, before the decoder pads, cuts or limits them.
        int postCode, length, country, service;
        std::vector<int> message; // in set A; 30 = RS, 29 = GS
        std::string bytes;
    };
    // The length decides how the postal code is printed: 1234 with 7 gives "0001234", 123456 with
    // 3 gives "123". Country and service take three digits and stop at 999. The fields go in front
    // of the message, except after the header "[)>", RS, "01", GS and its two-digit year: these
    // are 9 bytes, and the fields follow them, or go to the end if the message is shorter.
    const Case cases[] = {
        {"leading zeros kept",
         1234,
         7,
         840,
         1,
         {1},
         "0001234\x1D"
         "840\x1D"
         "001\x1D"
         "A"},
        {"length 0: no postal code",
         1234,
         0,
         840,
         1,
         {1},
         "\x1D"
         "840\x1D"
         "001\x1D"
         "A"},
        {"length above 9 counts as 9",
         123456789,
         15,
         840,
         1,
         {},
         "123456789\x1D"
         "840\x1D"
         "001\x1D"},
        {"more digits than the length: cut",
         123456,
         3,
         1,
         2,
         {},
         "123\x1D"
         "001\x1D"
         "002\x1D"},
        {"country and service above 999",
         5,
         1,
         1023,
         1000,
         {},
         "5\x1D"
         "999\x1D"
         "999\x1D"},
        {"after the structured carrier header and year",
         1,
         1,
         1,
         1,
         {59, 42, 41, 59, 40, 30, 48, 49, 29, 57, 54, 1},
         "[)>\x1E"
         "01\x1D"
         "96"
         "1\x1D"
         "001\x1D"
         "001\x1D"
         "A"},
        // the header without the two-digit year: the fields go to the end
        {"header of 7 bytes only",
         1,
         1,
         1,
         1,
         {59, 42, 41, 59, 40, 30, 48, 49, 29},
         "[)>\x1E"
         "01\x1D"
         "1\x1D"
         "001\x1D"
         "001\x1D"},
        {"header of 8 bytes",
         1,
         1,
         1,
         1,
         {59, 42, 41, 59, 40, 30, 48, 49, 29, 57},
         "[)>\x1E"
         "01\x1D"
         "9"
         "1\x1D"
         "001\x1D"
         "001\x1D"},
        {"no header: the fields come first",
         2,
         1,
         3,
         4,
         {59, 42, 41, 59, 40, 1},
         "2\x1D"
         "003\x1D"
         "004\x1D"
         "[)>A"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The message goes into the secondary codewords only, since the fields fill the primary
        // ones.
        auto r = DecodeCodewords(Mode2Primary(c.postCode, c.length, c.country, c.service), c.message);
        ASSERT_TRUE(r.isValid()) << ToString(r.error());
        EXPECT_EQ(Bytes(r), c.bytes);
        EXPECT_EQ(r.ecLevel(), "2");
        EXPECT_EQ(r.content().symbology.toString(), "]U1");
    }

    // mode 3: six characters of set A
    std::vector<int> p(10, 0);
    p[0] = 3;
    // These are the 36 positions that mode 2 uses for the postal code and its length. The first
    // character takes the length bits, the other five follow the order of the postal code bits.
    const std::initializer_list<int> chars[] = {{39, 40, 41, 42, 31, 32}, {33, 34, 35, 36, 25, 26},
                                                {27, 28, 29, 30, 19, 20}, {21, 22, 23, 24, 13, 14},
                                                {15, 16, 17, 18, 7, 8},   {9, 10, 11, 12, 1, 2}};
    const int values[] = {2, 49, 32, 26, 57, 1}; // "B1 Z9A"
    for (int i = 0; i < 6; ++i) SetBits(p, chars[i], values[i]);
    // Country and service are at the same positions as in mode 2.
    SetBits(p, {53, 54, 43, 44, 45, 46, 47, 48, 37, 38}, 826);
    SetBits(p, {55, 56, 57, 58, 59, 60, 49, 50, 51, 52}, 42);
    auto r = DecodeCodewords(p, {1});
    ASSERT_TRUE(r.isValid()) << ToString(r.error());
    EXPECT_EQ(Bytes(r), "B1 Z9A\x1D"
                        "826\x1D"
                        "042\x1D"
                        "A");
    EXPECT_EQ(r.ecLevel(), "3");
}

TEST(MaxiCodeDecoderTest, PrimaryFieldsKeepTheEciPositions)
{
    // an ECI inside the message still applies from the same message byte after the fields are inserted
    auto r = DecodeCodewords(Mode2Primary(1, 1, 1, 1), {1, 27, 26, 2});
    ASSERT_TRUE(r.isValid()) << ToString(r.error());
    EXPECT_EQ(Bytes(r), "1\x1D"
                        "001\x1D"
                        "001\x1D"
                        "AB");
    // The insertion must move the entry, not add another one.
    ASSERT_EQ(r.content().encodings.size(), 1u);
    // "1", "001" and "001" with a GS after each are 10 bytes. The ECI came after one message byte,
    // "A", so its position moves from 1 to 11.
    EXPECT_EQ(r.content().encodings[0].pos, 11);
}

TEST(MaxiCodeDecoderTest, BitNumbers)
{
    // every codeword bit exactly once; 7 light and 13 dark modules without data, 106 positions without module
    std::vector<int> seen(864, 0);
    // Indexed by -n - 1: -1 is a light module, -2 a dark one, -3 a position without module.
    int counts[3] = {};
    for (const auto& row : BitNumbers)
        for (int n : row) {
            // at() throws for a bit number of 864 or more, which would otherwise write outside the
            // vector.
            if (n >= 0)
                ++seen.at(n);
            else
                ++counts[-n - 1];
        }
    // A missing bit leaves a 0 and a repeated one a 2, so both are caught.
    EXPECT_TRUE(std::all_of(seen.begin(), seen.end(), [](int v) { return v == 1; }));
    EXPECT_EQ(counts[0], 7);
    EXPECT_EQ(counts[1], 13);
    // With the 864 bits the three counts make 990, the 33 x 30 positions of the grid.
    EXPECT_EQ(counts[2], 106);
    // The counts would also hold for a table with swapped entries, so a few positions are pinned
    // as well.
    EXPECT_EQ(BitNumbers[0][0], 121);
    EXPECT_EQ(BitNumbers[0][5], 132);
    EXPECT_EQ(BitNumbers[0][29], -2);
    EXPECT_EQ(BitNumbers[1][28], 816);
    EXPECT_EQ(BitNumbers[32][29], 862);

    // reading a grid made from codewords gives them back
    std::vector<int> codewords(144);
    // 37 is odd, so any 64 codewords in a row all differ (11, 48, 21, ...) and a swap of
    // neighbours can't go unnoticed. The values form no valid Reed-Solomon blocks, which doesn't
    // matter because ReadCodewords is expected to return them uncorrected.
    for (int i = 0; i < 144; ++i) codewords[i] = (i * 37 + 11) % 64;
    auto read = BitMatrixParser::ReadCodewords(GridFromCodewords(codewords));
    // The form with four iterators also compares the lengths.
    EXPECT_TRUE(std::equal(read.begin(), read.end(), codewords.begin(), codewords.end()));
}
