/*
 * Copyright 2026 Ormix developers
 */

#include "aztec/AZEncoder.h"
#include "BitArray.h"
#include "BitMatrixIO.h"
#include "DecoderResult.h"
#include "aztec/AZDecoder.h"
#include "aztec/AZHighLevelEncoder.h"

#include "TestSupport.h"

#include <gtest/gtest.h>

#include <climits>
#include <stdexcept>
#include <string>

using namespace Ormix;
using namespace Ormix::Aztec;
using Ormix::Test::ExceptionMessage;

namespace {

std::string ToBitString(const BitArray& bits)
{
    std::string res;
    for (bool b : bits) res.push_back(b ? '1' : '0');
    return res;
}

BitArray FromBitString(const std::string& s)
{
    BitArray bits;
    for (char c : s)
        if (c != ' ') bits.appendBit(c == '1');
    return bits;
}

std::string Unspaced(std::string s)
{
    std::erase(s, ' ');
    return s;
}

// The bytes the decoder reads from a bit stream.
std::string DecodedBytes(const BitArray& bits)
{
    const DecoderResult res = DecodeBitStream(bits);
    const ByteArray& bytes = res.content().bytes;
    return {bytes.begin(), bytes.end()};
}

} // namespace

// Each character table with its latches and shifts, Punct pairs, and the cheaper of two ways where both exist.
TEST(AZHighLevelEncoderTest, CharacterTablesShiftsAndLatches)
{
    struct
    {
        std::string text;
        std::string bits;
    } cases[] = {
        {"A", "00010"},
        {"AB", "00010 00011"},
        {"a", "11100 00010"},                                   // L/L
        {"Ab", "00010 11100 00011"},                            // L/L after Upper
        {"aBc", "11100 00010 11100 00011 00100"},               // U/S from Lower for one character
        {"1A2", "11110 0011 1111 00010 0100"},                  // D/L, U/S from Digit, back in Digit
        {"a1", "11100 00010 11110 0011"},                       // D/L from Lower
        {"@", "11101 10100"},                                   // M/L
        {"@a", "11101 10100 11100 00010"},                      // L/L from Mixed
        {"\"", "00000 00111"},                                  // P/S, the quotation mark is Punct 7
        {"!!!", "11101 11110 00110 00110 00110"},               // P/L through Mixed beats three shifts
        {"!!!A", "11101 11110 00110 00110 00110 11111 00010"},  // U/L from Punct
        {"@!!!!", "11101 10100 11110 00110 00110 00110 00110"}, // P/L from Mixed
        {"1!2", "11110 0011 0000 00110 0100"},                  // P/S from Digit returns to Digit
        {". ", "00000 00011"},                                  // one Punct pair code
        {"\r\n", "00000 00010"},
        {".", "11110 1101"},                               // '.' is cheaper in Digit than in Punct
        {"12, 34", "11110 0011 0100 1100 0001 0101 0110"}, // ", " as two Digit codes inside digits
        {"\x80", "11111 00001 10000000"},                  // a byte outside every table in a binary shift
        {std::string(1, '\0'), "11111 00001 00000000"},
    };
    for (const auto& c : cases) {
        const BitArray bits = HighLevelEncoder::Encode(c.text);
        EXPECT_EQ(ToBitString(bits), Unspaced(c.bits)) << c.text;
        EXPECT_EQ(DecodedBytes(bits), c.text);
    }
    // an ECI designator: P/S, FLG(2), the digits 2 and 6 as Digit codes, then the text in Upper
    EXPECT_EQ(ToBitString(HighLevelEncoder::Encode("A", ECI::UTF8)), Unspaced("00000 00000 010 0100 1000 00010"));
    EXPECT_EQ(ExceptionMessage([] { HighLevelEncoder::Encode("A", static_cast<ECI>(1000000)); }),
              "Illegal value for ECI: 1000000");
    EXPECT_EQ(ExceptionMessage([] { HighLevelEncoder::Encode(std::string(65536, 'A')); }),
              "Data too large for an Aztec code");
}

// Binary shift lengths: a 5-bit length up to 31 bytes, a second B/S before byte 31 up to 62, the 11-bit form up
// to 2078 (2047 + 31), after which a new shift starts.
TEST(AZHighLevelEncoderTest, BinaryShiftLengths)
{
    struct
    {
        int count;
        int bitLength;
        std::string header; // the bits before the first byte
        int secondHeaderAt; // -1: none
        std::string secondHeader;
    } cases[] = {
        {1, 18, "11111 00001", -1, ""},
        {31, 258, "11111 11111", -1, ""},
        {32, 276, "11111 11111", 258, "11111 00001"},
        {62, 516, "11111 11111", 258, "11111 11111"},
        {63, 525, "11111 00000 00000100000", -1, ""},
        {2078, 21 + 2078 * 8, "11111 00000 11111111111", -1, ""},
        {2079, 21 + 2078 * 8 + 18, "11111 00000 11111111111", 21 + 2078 * 8, "11111 00001"},
    };
    for (const auto& c : cases) {
        const std::string data(c.count, '\x80');
        const BitArray bits = HighLevelEncoder::Encode(data);
        const std::string s = ToBitString(bits);
        ASSERT_EQ(bits.size(), c.bitLength) << c.count;
        EXPECT_EQ(s.substr(0, Unspaced(c.header).size()), Unspaced(c.header)) << c.count;
        if (c.secondHeaderAt >= 0) { EXPECT_EQ(s.substr(c.secondHeaderAt, 10), Unspaced(c.secondHeader)) << c.count; }
        EXPECT_EQ(DecodedBytes(bits), data) << c.count;
    }
    // a byte run between two texts: the run stays in Upper and ends where the text resumes
    EXPECT_EQ(ToBitString(HighLevelEncoder::Encode("A\xE9"
                                                   "B")),
              Unspaced("00010 11111 00001 11101001 00011"));
}

TEST(AZEncoderTest, BitStuffing)
{
    struct
    {
        std::string in;
        int wordSize;
        std::string out;
    } cases[] = {
        {"", 6, ""},
        {"101010", 6, "101010"},
        {"111111", 6, "111110 111110"}, // all ones: the low bit moves on, the rest is padded with ones
        {"000000", 6, "000001 011111"}, // all zeros: the same with a 1 as low bit
        {"11111", 6, "111110"},         // five ones and one padding bit
        {"0000", 6, "000011"},          // padding with ones
        {"00000000 00000000", 8, "00000001 00000001 00111111"},
        {"1111111111", 10, "1111111110 1111111110"},
        {"0000000000 00", 12, "000000000001 011111111111"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ToBitString(Encoder::StuffBits(FromBitString(c.in), c.wordSize)), Unspaced(c.out)) << c.in;
}

// The symbol chosen for texts of upper-case letters (5 bits each, never stuffed) next to each capacity limit.
TEST(AZEncoderTest, LayerChoice)
{
    struct
    {
        int length;
        int eccPercent;
        bool compact;
        int layers;
        int size;
        int dataCodewords;
    } cases[] = {
        {1, 33, true, 1, 15, 1},   // "A" is a 15 x 15 compact symbol
        {13, 33, true, 1, 15, 11}, // 66 stuffed bits + 21 + 11 for error correction fit 102
        {14, 33, true, 2, 19, 12}, // 72 + 23 + 11 do not
        {18, 0, true, 1, 15, 15},  // 90 + 11 fit 102
        {19, 0, true, 2, 19, 16},     {8, 100, true, 1, 15, 7}, // 42 + 40 + 11
        {9, 100, true, 2, 19, 8},                               // 48 + 45 + 11
        {102, 0, true, 4, 27, 64},  // the compact mode message counts up to 64 codewords ...
        {103, 0, false, 4, 31, 65}, // ... so one more goes to a full symbol
        {104, 100, false, 6, 41, 65},
    };
    for (const auto& c : cases) {
        const EncodedSymbol s = Encoder::Encode(std::string(c.length, 'A'), c.eccPercent, 0);
        EXPECT_EQ(s.compact, c.compact) << c.length << " at " << c.eccPercent;
        EXPECT_EQ(s.layerCount, c.layers) << c.length << " at " << c.eccPercent;
        EXPECT_EQ(s.size, c.size) << c.length << " at " << c.eccPercent;
        EXPECT_EQ(s.matrix.width(), c.size);
        EXPECT_EQ(s.dataCodewordCount, c.dataCodewords) << c.length << " at " << c.eccPercent;
    }
    // codeword size by layer count: 60 bits are 10 words of 6, 8 of 8, 6 of 10 and 5 of 12 bits
    const std::string twelve(12, 'A');
    for (auto [layers, words] : {std::pair{-1, 10}, {2, 10}, {3, 8}, {8, 8}, {9, 6}, {22, 6}, {23, 5}, {32, 5}})
        EXPECT_EQ(Encoder::Encode(twelve, 0, layers).dataCodewordCount, words) << layers;
}

TEST(AZEncoderTest, Errors)
{
    const std::string a = "A";
    struct
    {
        std::string message;
        std::string expected;
    } cases[] = {
        {ExceptionMessage([&] { Encoder::Encode(a, -1, 0); }), "Illegal value for eccPercent: -1"},
        {ExceptionMessage([&] { Encoder::Encode(a, 101, 0); }), "Illegal value for eccPercent: 101"},
        {ExceptionMessage([&] { Encoder::Encode(a, INT_MAX, 0); }), "Illegal value for eccPercent: 2147483647"},
        {ExceptionMessage([&] { Encoder::Encode(a, 33, -5); }), "Illegal value for layers: -5"},
        {ExceptionMessage([&] { Encoder::Encode(a, 33, 33); }), "Illegal value for layers: 33"},
        {ExceptionMessage([&] { Encoder::Encode(a, 33, INT_MIN); }), "Illegal value for layers: -2147483648"},
        {ExceptionMessage([&] { Encoder::Encode(a, 33, 254); }), "Illegal value for layers: 254"},
        {ExceptionMessage([] { Encoder::Encode("", 33, 0); }), "Found empty contents"},
        {ExceptionMessage([] { Encoder::Encode("", 33, Encoder::RUNE_LAYERS); }), "Found empty contents"},
        {ExceptionMessage([] { Encoder::Encode(std::string(30, 'A'), 33, -1); }),
         "Data to large for user specified layer"},
        // 64 codewords fit a compact symbol, 65 do not, however many layers
        {ExceptionMessage([] { Encoder::Encode(std::string(103, 'A'), 0, -4); }),
         "Data to large for user specified layer"},
        {ExceptionMessage([] { Encoder::Encode(std::string(3000, '\x80'), 0, 0); }),
         "Data too large for an Aztec code"},
        {ExceptionMessage([] { Encoder::Encode(std::string(100000, 'A'), 0, 0); }), "Data too large for an Aztec code"},
        {ExceptionMessage([] { Encoder::Encode(std::string(100000, 'A'), 0, 32); }),
         "Data to large for user specified layer"},
        {ExceptionMessage([] { Encoder::GenerateCheckWords(BitArray(10), 30, 5); }), "Unsupported word size 5"},
    };
    for (const auto& c : cases) EXPECT_EQ(c.message, c.expected);
    EXPECT_NO_THROW(Encoder::Encode(std::string(102, 'A'), 0, -4));
}

// The mode message: layers - 1 and data codewords - 1, then Reed-Solomon check words over GF(16).
TEST(AZEncoderTest, ModeMessage)
{
    EXPECT_EQ(ToBitString(Encoder::GenerateModeMessage(true, 1, 10)).substr(0, 8), "00001001");
    EXPECT_EQ(ToBitString(Encoder::GenerateModeMessage(false, 32, 2048)).substr(0, 16), "1111111111111111");
    for (auto [compact, layers, words] : {std::tuple{true, 1, 1}, {true, 4, 64}, {false, 1, 1}, {false, 23, 1000}}) {
        const BitArray bits = Encoder::GenerateModeMessage(compact, layers, words);
        ASSERT_EQ(bits.size(), compact ? 28 : 40);
        // a check word is wrong as soon as one data word is: every pair of messages differs in the check words
        const BitArray other = Encoder::GenerateModeMessage(compact, layers, words == 1 ? 2 : words - 1);
        EXPECT_NE(ToBitString(bits).substr(compact ? 8 : 16), ToBitString(other).substr(compact ? 8 : 16));
    }
}

// A compact symbol module for module ("HELLO WORLD", 23 percent; zint draws the same).
TEST(AZEncoderTest, CompactSymbol)
{
    const char* expected = "  XXX   XXXX XX\n"
                           " XX  XXX X XXX \n"
                           "  XX    X   XX \n"
                           "X XXXXXXXXXXXXX\n"
                           " XXX       XXX \n"
                           "X  X XXXXX XXXX\n"
                           " X X X   X XX X\n"
                           "X XX X X X X XX\n"
                           "X XX X   X X X \n"
                           "XX X XXXXX X XX\n"
                           " X X       X XX\n"
                           "X  XXXXXXXXXXXX\n"
                           "     XX   X  X \n"
                           "  XX    X XX X \n"
                           "   XX X   X X X\n";
    const EncodedSymbol s = Encoder::Encode("HELLO WORLD", 23, 0);
    EXPECT_EQ(ToString(s.matrix, 'X', ' ', false), expected);
}

// The orientation marks read 0xEE0 in the detector's corner order, and the reference grid has every line, the
// outermost pair included (at 12 and 27 layers it lies one module inside the edge).
TEST(AZEncoderTest, OrientationMarksAndReferenceGrid)
{
    auto orientationBits = [](const BitMatrix& m, int r) {
        const int c = m.width() / 2;
        int bits = 0;
        for (auto [sx, sy] : {std::pair{-1, -1}, {1, -1}, {1, 1}, {-1, 1}}) {
            std::pair<int, int> modules[3];
            if (sx == sy)
                modules[0] = {r * sx, r * sy - sy}, modules[1] = {r * sx, r * sy}, modules[2] = {r * sx - sx, r * sy};
            else
                modules[0] = {r * sx - sx, r * sy}, modules[1] = {r * sx, r * sy}, modules[2] = {r * sx, r * sy - sy};
            for (auto [x, y] : modules) bits = (bits << 1) | m.get(c + x, c + y);
        }
        return bits;
    };
    for (int layers = -4; layers <= 32; ++layers) {
        if (layers == 0) continue;
        const EncodedSymbol s = Encoder::Encode("AZTEC", 0, layers);
        const BitMatrix& m = s.matrix;
        EXPECT_EQ(orientationBits(m, s.compact ? 5 : 7), 0xEE0) << layers;
        if (s.compact) continue;
        const int c = m.width() / 2;
        int lines = 0;
        for (int j = 0; j <= c; j += 16, ++lines)
            for (int k = c % 2; k < m.width(); k += 2)
                ASSERT_TRUE(m.get(c - j, k) && m.get(c + j, k) && m.get(k, c - j) && m.get(k, c + j))
                    << layers << " layers, line " << j << ", module " << k;
        if (layers == 12 || layers == 27) {
            EXPECT_EQ(c % 16, 1) << layers; // the outermost pair is one module inside the edge
            EXPECT_EQ(lines, layers == 12 ? 3 : 5);
        }
    }
    // a rune: 11 x 11 with the compact bull's-eye and marks
    const EncodedSymbol rune = Encoder::Encode("A", 0, Encoder::RUNE_LAYERS);
    EXPECT_TRUE(rune.compact);
    EXPECT_EQ(rune.layerCount, 0);
    EXPECT_EQ(rune.size, 11);
    EXPECT_EQ(orientationBits(rune.matrix, 5), 0xEE0);
}
