/*
 * Copyright 2026 Ormix developers
 */

#include "pdf417/PDFEncoder.h"
#include "pdf417/PDFCodewordPatterns.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <map>
#include <random>
#include <stdexcept>
#include <string>
#include <vector>

using namespace Ormix;
using namespace Ormix::Pdf417;

namespace {

// One row of a symbol as hexadecimal bytes (modules from the left, 1 = bar, the last byte filled with 0).
std::string HexRow(const BarcodeMatrix& m, int y)
{
    std::string res;
    for (int b = 0; 8 * b < m.width(); ++b) {
        int v = 0;
        // The width is tested before the module is read, so positions past the right edge count as
        // 0 without being accessed. A compact symbol with 2 columns has 69 modules, which leaves 3
        // filler bits in its ninth byte.
        for (int i = 0; i < 8; ++i) v = 2 * v + (8 * b + i < m.width() && m.get(8 * b + i, y));
        // Room for a space, two hexadecimal digits and the terminating zero.
        char buf[4];
        std::snprintf(buf, sizeof(buf), b ? " %02X" : "%02X", v);
        res += buf;
    }
    return res;
}

uint32_t PatternAt(const BarcodeMatrix& m, int x, int y, int length = 17)
{
    uint32_t p = 0;
    // The leftmost module ends up in the highest bit, the same order as in CODEWORD_PATTERNS, so
    // the results can be compared with the table directly.
    for (int i = 0; i < length; ++i) p = 2 * p + m.get(x + i, y);
    return p;
}

// The codewords of every row (row indicators included) read back through the pattern table.
std::vector<std::vector<int>> ReadRows(const BarcodeMatrix& m, bool compact = false)
{
    // One map per cluster: a pattern from the wrong cluster must not be found.
    std::vector<std::map<uint32_t, int>> lookup(3);
    for (int c = 0; c < 3; ++c)
        for (int cw = 0; cw < CODEWORD_COUNT; ++cw) lookup[c][CODEWORD_PATTERNS[c][cw]] = cw;
    std::vector<std::vector<int>> rows;
    // A full row has a start pattern of 17, two row indicators of 17 and a stop pattern of 18, 69
    // modules besides the data. A compact row keeps the start, the left indicator and one bar, 35
    // modules. With 4 columns the width is 137, and 68 / 17 + 2 gives 6 patterns.
    const int count = (m.width() - (compact ? 35 : 69)) / 17 + (compact ? 1 : 2);
    for (int y = 0; y < m.height(); ++y) {
        std::vector<int> row;
        for (int i = 0; i < count; ++i) {
            // Rows cycle through the three clusters, and the first 17 modules are the start
            // pattern. A pattern unknown to the cluster of its row is stored as -1 for the caller
            // to check.
            auto it = lookup[y % 3].find(PatternAt(m, 17 + 17 * i, y));
            row.push_back(it == lookup[y % 3].end() ? -1 : it->second);
        }
        rows.push_back(row);
    }
    return rows;
}

int Evaluate(const std::vector<int>& codewords, int x)
{
    long long r = 0;
    // Horner's scheme with the first codeword as the highest coefficient. Reducing at each step
    // keeps r between 0 and 928.
    for (int cw : codewords) r = (r * x + cw) % 929;
    return static_cast<int>(r);
}

template <typename F>
void ThrowsWith(F f, const char* message)
{
    // Only std::invalid_argument is caught here. An exception of another type leaves the helper
    // and is not compared with the message.
    try {
        f();
        ADD_FAILURE() << "no exception, expected " << message;
    } catch (const std::invalid_argument& e) {
        EXPECT_STREQ(e.what(), message);
    }
}

} // namespace

TEST(PDF417EncoderTest, SameModulesAsAnIndependentEncoder)
{
    // rows as dumped by zint 2.11 (-b 55 / -b 56 with --cols, --rows and --secure) for the same texts
    struct Case
    {
        const wchar_t* text;
        int cols, rows, level;
        bool compact;
        std::vector<std::string> rows_;
    };
    const Case cases[] = {
        {L"HELLO WORLD",
         3,
         5,
         2,
         false,
         {"FF 54 7A BC 3A 8E 16 E6 09 04 27 D5 F3 FA 29", "FF 54 7E A3 AC 3E 5C 2C 4E 6E 27 EA E3 FA 29",
          "FF 54 54 F0 3E 87 5A 0B EE 9F B7 51 FB FA 29", "FF 54 57 9E 34 13 13 BC CC 4C 76 BC FB FA 29",
          "FF 54 75 C3 38 B2 1D 7B 8B 93 E7 5C C3 FA 29"}},
        {L"pdf417 12345",
         2,
         6,
         1,
         true,
         {"FF 54 7A BC 35 0C 18 25 88", "FF 54 7A 88 3D 39 DC 11 A8", "FF 54 75 7E 3A FA 18 F5 88",
          "FF 54 57 9E 29 CE 1A 0B 08", "FF 54 7A E3 AE 87 D9 BC 88", "FF 54 7A F4 28 DF 1C EB C8"}},
    };
    for (const auto& c : cases) {
        Encoder encoder;
        encoder.compact = c.compact;
        // Equal minimum and maximum values force the exact shape of the reference symbol.
        encoder.setDimensions(c.cols, c.cols, c.rows, c.rows);
        const BarcodeMatrix m = encoder.generateBarcodeLogic(c.text, c.level);
        // The expected rows are indexed by y below, so a wrong height must end the test first.
        ASSERT_EQ(m.height(), c.rows);
        for (int y = 0; y < c.rows; ++y) EXPECT_EQ(HexRow(m, y), c.rows_[y]) << y;
    }
}

TEST(PDF417EncoderTest, ErrorCorrection)
{
    // Level 0 has the roots 3 and 9: (x - 3)(x - 9) = x^2 - 12x + 27, and -12 is 917 modulo 929.
    // The constant term comes first and the leading 1 is left out.
    EXPECT_EQ(ErrorCorrectionCoefficients(0), (std::vector<int>{27, 917}));
    EXPECT_EQ(ErrorCorrectionCoefficients(8).size(), 512u);
    // every level: the codewords with their error correction vanish at 3^1 .. 3^k
    std::mt19937 rng(417);
    for (int level = 0; level <= 8; ++level) {
        const int k = 2 << level;
        // Data and error correction together may not exceed 928 codewords. At level 8, with k =
        // 512, at most 416 are left for data.
        std::vector<int> codewords(std::uniform_int_distribution<int>(1, 928 - k)(rng));
        for (auto& cw : codewords) cw = std::uniform_int_distribution<int>(0, 928)(rng);
        const std::vector<int> ec = GenerateErrorCorrection(codewords, level);
        ASSERT_EQ(static_cast<int>(ec.size()), k);
        // The error correction goes behind the data, as the lowest coefficients of the polynomial
        // that Evaluate computes.
        codewords.insert(codewords.end(), ec.begin(), ec.end());
        int power = 1;
        for (int i = 1; i <= k; ++i) {
            power = power * 3 % 929;
            ASSERT_EQ(Evaluate(codewords, power), 0) << "level " << level << " root 3^" << i;
        }
    }
}

TEST(PDF417EncoderTest, Layout)
{
    struct Case
    {
        int cols, rows, level;
        bool compact;
    };
    // The small shapes leave little room: 3 x 3 at level 0 has 7 places for the descriptor, four
    // text codewords and two of padding, and 20 x 26 at level 8 has 8.
    for (const auto& c : {Case{4, 7, 3, false}, Case{3, 3, 0, false}, Case{20, 26, 8, true}, Case{30, 30, 5, false}}) {
        Encoder encoder;
        encoder.compact = c.compact;
        encoder.setDimensions(c.cols, c.cols, c.rows, c.rows);
        const BarcodeMatrix m = encoder.generateBarcodeLogic(L"ABCDEFG", c.level);
        ASSERT_EQ(m.height(), c.rows);
        ASSERT_EQ(m.width(), 17 * c.cols + (c.compact ? 35 : 69));
        const auto rows = ReadRows(m, c.compact);
        std::vector<int> codewords;
        for (int y = 0; y < c.rows; ++y) {
            EXPECT_EQ(PatternAt(m, 0, y), 0x1FEA8u);
            // The compact form ends in a single bar after the space that closes the last codeword,
            // in place of the stop pattern.
            if (c.compact)
                EXPECT_TRUE(m.get(m.width() - 1, y) && !m.get(m.width() - 2, y));
            else
                EXPECT_EQ(PatternAt(m, m.width() - 18, y, 18), 0x3FA29u);
            // This has to come before the indicator and data checks, which would otherwise work on
            // -1 values.
            for (int cw : rows[y]) ASSERT_NE(cw, -1) << "row " << y;
            // both row indicators carry the row group and one of: rows, level and rows, columns
            const int group = y / 3;
            // The three values rotate with the row, and the right indicator is one step behind the
            // left. For 4 x 7 at level 3 they are 2, 9 and 3; row 4 is in group 1, so its left
            // indicator is 30 + 9 = 39 and its right one 30 + 2 = 32.
            const std::vector<int> info = {(c.rows - 1) / 3, 3 * c.level + (c.rows - 1) % 3, c.cols - 1};
            EXPECT_EQ(rows[y].front(), 30 * group + info[y % 3]) << "left indicator, row " << y;
            if (!c.compact) {
                EXPECT_EQ(rows[y].back(), 30 * group + info[(y + 2) % 3]) << "right indicator, row " << y;
            }
            // Skips the left indicator and takes one codeword per column, which leaves out the
            // right indicator if there is one.
            codewords.insert(codewords.end(), rows[y].begin() + 1, rows[y].begin() + 1 + c.cols);
        }
        // length descriptor, "ABCDEFG" in Text Compaction, padding, error correction
        const int k = 2 << c.level;
        // The descriptor counts itself, the text and the padding, but not the error correction: 4
        // * 7 - 16 = 12 in the first case.
        EXPECT_EQ(codewords[0], c.cols * c.rows - k);
        // Two letters share a codeword as 30 * first + second. The G is left without a partner and
        // is filled up with 29.
        EXPECT_EQ(std::vector<int>(codewords.begin() + 1, codewords.begin() + 5),
                  (std::vector<int>{1, 2 * 30 + 3, 4 * 30 + 5, 6 * 30 + 29}));
        for (int i = 5; i < codewords[0]; ++i) EXPECT_EQ(codewords[i], 900);
        // One root is enough to show that the codewords were placed in order; the ErrorCorrection
        // test goes through all of them.
        EXPECT_EQ(Evaluate(codewords, 3), 0);
    }
}

TEST(PDF417EncoderTest, Dimensions)
{
    struct Case
    {
        std::wstring text;
        int level;
        std::array<int, 4> dims; // minCols, maxCols, minRows, maxRows
        int cols, rows;
    };
    const std::wstring a1850(1850, L'A'); // 925 Text Compaction codewords
    const Case cases[] = {
        // 14 codewords: 2 columns x 7 rows is the shape nearest to 3:1
        {L"ABCDEFGHIJ", 2, {2, 30, 3, 30}, 2, 7},
        // never fewer than 3 rows
        {L"A", 0, {2, 30, 3, 30}, 2, 3},
        {L"A", 0, {30, 30, 3, 30}, 30, 3},
        // too few codewords for the minimum rows: padded to minCols x minRows
        {L"ABCDEFGHIJ", 2, {5, 10, 10, 20}, 5, 10},
        // 928 codewords fill 29 x 32 exactly
        {a1850, 0, {29, 29, 3, 90}, 29, 32},
    };
    for (const auto& c : cases) {
        Encoder encoder;
        encoder.setDimensions(c.dims[0], c.dims[1], c.dims[2], c.dims[3]);
        const BarcodeMatrix m = encoder.generateBarcodeLogic(c.text, c.level);
        EXPECT_EQ(m.width(), 17 * c.cols + 69) << testing::PrintToString(c.text);
        EXPECT_EQ(m.height(), c.rows) << testing::PrintToString(c.text);
    }

    Encoder encoder;
    // With the columns fixed at 30, only the number of rows can still adapt to the text.
    encoder.setDimensions(30, 30, 3, 90);
    // 928 codewords would need 30 x 31 = 930 places, more than a symbol may hold
    ThrowsWith([&] { encoder.generateBarcodeLogic(a1850, 0); }, "Unable to fit message in columns");
    // Two more letters add one codeword: 926 of text, the descriptor and 2 of error correction
    // make 929, one over the limit.
    ThrowsWith([&] { encoder.generateBarcodeLogic(a1850 + L"AA", 0); },
               "Encoded message contains to many code words, message too big");
    // default dimensions: 30 x 30 at most
    ThrowsWith([&] { Encoder().generateBarcodeLogic(std::wstring(1810, L'A'), 0); },
               "Unable to fit message in columns");
    // The 1810 letters above need 908 codewords, allowed in a symbol but more than 30 x 30 = 900
    // places. The 2000 codewords here break both limits, and the total count is what gets
    // reported.
    ThrowsWith([&] { Encoder().generateBarcodeLogic(std::wstring(4000, L'A'), 0); },
               "Encoded message contains to many code words, message too big");
    for (int level : {-1, 9})
        ThrowsWith([&] { Encoder().generateBarcodeLogic(L"A", level); },
                   "Error correction level must be between 0 and 8!");
    // Each entry breaks one rule: no columns, maximum below minimum columns, 31 columns, 2 rows,
    // maximum below minimum rows, 91 rows.
    for (const auto& d : std::vector<std::array<int, 4>>{
             {0, 30, 3, 90}, {2, 1, 3, 90}, {1, 31, 3, 90}, {1, 30, 2, 90}, {1, 30, 5, 4}, {1, 30, 3, 91}})
        EXPECT_THROW(Encoder().setDimensions(d[0], d[1], d[2], d[3]), std::invalid_argument);
    // The outermost limits themselves are accepted.
    EXPECT_NO_THROW(Encoder().setDimensions(1, 30, 3, 90));
}

TEST(PDF417EncoderTest, RecommendedLevel)
{
    // The pairs sit on both sides of each step, so a limit that is off by one shows up: 40 still
    // gives level 2, 41 already level 3.
    for (auto [n, level] : std::vector<std::pair<int, int>>{
             {1, 2}, {40, 2}, {41, 3}, {160, 3}, {161, 4}, {320, 4}, {321, 5}, {863, 5}, {864, 6}})
        EXPECT_EQ(Encoder::GetRecommendedMinimumErrorCorrectionLevel(n), level) << n;
}
