/*
 * Copyright 2026 Ormix developers
 */

#include "pdf417/PDFHighLevelEncoder.h"

#include <gtest/gtest.h>

#include <random>
#include <stdexcept>
#include <string>
#include <vector>

using namespace Ormix;
using namespace Ormix::Pdf417;

namespace {

std::vector<int> Encode(const std::wstring& msg, Compaction compaction = Compaction::Auto,
                        CharacterSet encoding = CharacterSet::Unknown)
{
    return HighLevelEncoder::EncodeHighLevel(msg, compaction, encoding);
}

std::vector<int> Concat(std::vector<int> a, const std::vector<int>& b)
{
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

} // namespace

TEST(PDF417HighLevelEncoderTest, Codewords)
{
    struct Case
    {
        const wchar_t* msg;
        Compaction compaction;
        std::vector<int> expected;
    };
    const Case cases[] = {
        // Text Compaction: value pairs 30 x first + second, an odd count completed with 29
        {L"ABAC", Compaction::Text, {1, 2}},
        {L"ABC", Compaction::Text, {1, 2 * 30 + 29}},
        // lower latch 27, alpha shift 27 inside lower, space 26
        {L"ab Cd", Compaction::Text, {27 * 30 + 0, 1 * 30 + 26, 27 * 30 + 2, 3 * 30 + 29}},
        // space inside the mixed sub-mode is its value 26, not a punctuation shift
        {L"1 2", Compaction::Text, {28 * 30 + 1, 26 * 30 + 2}},
        // mixed latches to punctuation (25) when punctuation follows, shifts (29) for a single one
        {L"1;;", Compaction::Text, {28 * 30 + 1, 25 * 30 + 0, 0 * 30 + 29}},
        {L"1;A", Compaction::Text, {28 * 30 + 1, 29 * 30 + 0, 28 * 30 + 0}},
        // a character outside the text set goes as a byte shift after the pending pair is completed
        {L"A\u00E9B", Compaction::Text, {0 * 30 + 29, 913, 0xE9, 1 * 30 + 29}},
        // after a padded punctuation latch a decoder is back in alpha: the next punctuation is shifted
        {L"1;;\u00E9;", Compaction::Text, {28 * 30 + 1, 25 * 30 + 0, 0 * 30 + 29, 913, 0xE9, 29 * 30 + 0}},
        // Byte Compaction: 924 for a multiple of 6 bytes, 901 otherwise; groups of 6 bytes in 5 base-900 digits
        {L"\u00FF\u00FF\u00FF\u00FF\u00FF\u00FF", Compaction::Byte, {924, 429, 11, 71, 222, 855}},
        {L"\u00FF\u00FF\u00FF\u00FF\u00FF\u00FFA", Compaction::Byte, {901, 429, 11, 71, 222, 855, 65}},
        {L"A", Compaction::Byte, {901, 65}},
        // Numeric Compaction: "1" + digits in base 900
        {L"000213298174000", Compaction::Numeric, {902, 1, 624, 434, 632, 282, 200}},
        // Auto: 13 digits go to Numeric, 12 stay in Text (mixed latch); a lone non-text byte is shifted
        {L"1234567890123", Compaction::Auto, {902, 17, 110, 836, 811, 223}},
        {L"123456789012",
         Compaction::Auto,
         {28 * 30 + 1, 2 * 30 + 3, 4 * 30 + 5, 6 * 30 + 7, 8 * 30 + 9, 0 * 30 + 1, 2 * 30 + 29}},
        {L"\u00E9", Compaction::Auto, {913, 0xE9}},
        {L"Hello\u00E91234567890123",
         Compaction::Auto,
         {7 * 30 + 27, 4 * 30 + 11, 11 * 30 + 14, 913, 0xE9, 902, 17, 110, 836, 811, 223}},
        // Auto: fewer than 5 text characters go as bytes, and so does everything up to the next digit run
        {L"Hi", Compaction::Auto, {901, 'H', 'i'}},
        {L"\u00E9abcd", Compaction::Auto, {901, 0xE9, 'a', 'b', 'c', 'd'}},
        // Auto: Text after Numeric or Byte latches with 900 and restarts in alpha
        {L"1234567890123ABCDE", Compaction::Auto, {902, 17, 110, 836, 811, 223, 900, 1, 2 * 30 + 3, 4 * 30 + 29}},
    };
    for (const auto& c : cases) EXPECT_EQ(Encode(c.msg, c.compaction), c.expected) << testing::PrintToString(c.msg);
}

TEST(PDF417HighLevelEncoderTest, NumericGroupsOf44Digits)
{
    // 1 followed by 44 zeros is 15 base-900 digits; each further group starts again
    const std::vector<int> group = {437, 111, 716, 132, 444, 118, 179, 92, 496, 847, 486, 144, 523, 411, 100};
    const std::wstring zeros44(44, L'0');
    EXPECT_EQ(Encode(zeros44, Compaction::Numeric), Concat({902}, group));
    EXPECT_EQ(Encode(zeros44 + zeros44, Compaction::Numeric), Concat(Concat({902}, group), group));
    EXPECT_EQ(Encode(zeros44 + L"7", Compaction::Numeric), Concat(Concat({902}, group), {17}));
    // in Auto the run is cut the same way
    EXPECT_EQ(Encode(zeros44 + L"7"), Concat(Concat({902}, group), {17}));
}

TEST(PDF417HighLevelEncoderTest, ECI)
{
    // no ECI for ISO-8859-1 and for Unknown, which also passes the C1 controls
    EXPECT_EQ(Encode(L"\u00E9", Compaction::Byte, CharacterSet::ISO_8859_1), (std::vector<int>{901, 0xE9}));
    EXPECT_EQ(Encode(L"\u00E9\u0085", Compaction::Byte, CharacterSet::Unknown), (std::vector<int>{901, 0xE9, 0x85}));
    EXPECT_EQ(Encode(L"\u00E9", Compaction::Byte, CharacterSet::UTF_8), (std::vector<int>{927, 26, 901, 0xC3, 0xA9}));
    EXPECT_EQ(Encode(L"A\u00E9", Compaction::Text, CharacterSet::UTF_8),
              (std::vector<int>{927, 26, 0 * 30 + 29, 913, 0xC3, 913, 0xA9}));
    EXPECT_EQ(Encode(L"AB", Compaction::Text, CharacterSet::Cp437), (std::vector<int>{927, 2, 1}));
    EXPECT_EQ(Encode(L"\u0416", Compaction::Auto, CharacterSet::ISO_8859_5), (std::vector<int>{927, 7, 913, 0xB6}));
}

TEST(PDF417HighLevelEncoderTest, Errors)
{
    auto throwsWith = [](auto f, const char* message) {
        try {
            f();
            ADD_FAILURE() << "no exception, expected " << message;
        } catch (const std::invalid_argument& e) {
            EXPECT_STREQ(e.what(), message);
        }
    };
    throwsWith([] { Encode(L""); }, "Found empty contents");
    // a character set without ECI number never yields a negative codeword
    throwsWith([] { Encode(L"A", Compaction::Auto, CharacterSet::Reserved26); },
               "ECI number not in valid range from 0..811799");
    throwsWith([] { Encode(L"12a4", Compaction::Numeric); }, "Non-numeric character for Numeric Compaction");
    for (auto compaction : {Compaction::Auto, Compaction::Text, Compaction::Byte})
        throwsWith([compaction] { Encode(L"ABCDE\u20AC", compaction); }, "Unexpected charcode");
}

TEST(PDF417HighLevelEncoderTest, CodewordsAreInRange)
{
    // every character of the Text Compaction set in each sub-mode context, and some outside it
    std::wstring all;
    for (wchar_t c = 1; c < 256; ++c) all += c;
    for (auto compaction : {Compaction::Auto, Compaction::Text, Compaction::Byte})
        for (const std::wstring& msg : {all, std::wstring(all.rbegin(), all.rend()), L"a1;" + all, L"1;;" + all})
            for (int cw : Encode(msg, compaction)) ASSERT_TRUE(cw >= 0 && cw <= 928) << cw;
}

TEST(PDF417HighLevelEncoderTest, ArbitraryInputEitherEncodesOrIsRefused)
{
    // any code points (NUL, surrogates, beyond U+10FFFF, negative wchar_t) in every character set and compaction:
    // codewords 0..928 or std::invalid_argument, nothing else
    std::mt19937 rng(929);
    const std::vector<std::pair<int, int>> ranges = {{0, 0x7F},        {0x80, 0xFF},        {0x100, 0xFFFF},
                                                     {0xD800, 0xDFFF}, {0x10000, 0x10FFFF}, {0x110000, 0x7FFFFFFF}};
    for (int i = 0; i < 3000; ++i) {
        std::wstring msg(std::uniform_int_distribution<int>(1, 40)(rng), L'A');
        const auto& [lo, hi] = ranges[i % ranges.size()];
        for (auto& c : msg)
            c = static_cast<wchar_t>(std::uniform_int_distribution<int>(0, 3)(rng)
                                         ? std::uniform_int_distribution<int>(lo, hi)(rng)
                                         : std::uniform_int_distribution<int>(0x20, 0x7E)(rng));
        if (i % 97 == 0) msg[0] = static_cast<wchar_t>(-1 - i);
        const auto encoding = static_cast<CharacterSet>(i % static_cast<int>(CharacterSet::CharsetCount));
        const auto compaction = static_cast<Compaction>(i % 4);
        try {
            for (int cw : Encode(msg, compaction, encoding)) ASSERT_TRUE(cw >= 0 && cw <= 928) << cw;
        } catch (const std::invalid_argument&) {
        }
    }
}
