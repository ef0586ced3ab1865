/*
 * Copyright 2026 Ormix developers
 */

#include "qrcode/QREncoder.h"
#include "QREncoderTestDecode.h"
#include "TestSupport.h"
#include "qrcode/QRMaskUtil.h"
#include "qrcode/QRMatrixUtil.h"

#include <gtest/gtest.h>

#include <string>

using namespace Ormix;
using Ormix::Test::ExceptionMessage;
using namespace Ormix::QRCode;
using namespace Ormix::QRCode::Test;

namespace {

constexpr auto L = ErrorCorrectionLevel::Low;
constexpr auto M = ErrorCorrectionLevel::Medium;
constexpr auto H = ErrorCorrectionLevel::High;

EncodedSymbol EncodeText(const std::wstring& text, ErrorCorrectionLevel level = L,
                         CharacterSet charset = CharacterSet::Unknown, int version = 0, bool gs1 = false, int mask = -1)
{
    return Encode(text, level, charset, version, gs1, mask);
}

} // namespace

TEST(QREncoderTest, ModeChoice)
{
    struct Case
    {
        std::wstring text;
        CharacterSet charset;
        CodecMode mode;
    } cases[] = {
        {L"01234567", CharacterSet::Unknown, CodecMode::Numeric},
        {L"HELLO WORLD $%*+-./:", CharacterSet::Unknown, CodecMode::Alphanumeric},
        {L"HELLO 42", CharacterSet::Unknown, CodecMode::Alphanumeric},
        {L"Hello", CharacterSet::Unknown, CodecMode::Byte},
        {L"AB\u00C9", CharacterSet::Unknown, CodecMode::Byte},
        {L"", CharacterSet::Unknown, CodecMode::Byte},
        {L"\u65E5\u672C\u8A9E", CharacterSet::SJIS, CodecMode::Kanji}, // 日本語
        {L"", CharacterSet::SJIS, CodecMode::Kanji},
        {L"\u65E5\u672CA", CharacterSet::SJIS, CodecMode::Byte}, // odd byte count
        {L"\uFF71\uFF71", CharacterSet::SJIS, CodecMode::Byte},  // half-width katakana: single bytes
        {L"0123", CharacterSet::SJIS, CodecMode::Numeric},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "text of " << c.text.size() << " characters, charset "
                                        << ToString(c.charset));
        EXPECT_EQ(ChooseMode(c.text, c.charset), c.mode);
    }
}

TEST(QREncoderTest, SymbolFields)
{
    // eight digits at level M: Numeric, version 1
    auto symbol = EncodeText(L"01234567", M);
    EXPECT_EQ(symbol.mode, CodecMode::Numeric);
    EXPECT_EQ(symbol.version->versionNumber(), 1);
    EXPECT_EQ(symbol.ecLevel, M);
    EXPECT_EQ(symbol.matrix.width(), 21);
    EXPECT_EQ(TakeApart(symbol.matrix).text, L"01234567");

    // a Byte-mode text in UTF-8 starts with the designator of ECI 26; the same in ISO-8859-1 with ECI 3
    for (auto [charset, eci] : {std::pair{CharacterSet::UTF_8, 26}, {CharacterSet::ISO_8859_1, 3}}) {
        const auto parts = TakeApart(EncodeText(L"caf\u00E9", L, charset).matrix);
        ASSERT_GE(parts.modes.size(), 2u);
        EXPECT_EQ(parts.modes[0], CodecMode::ECI);
        EXPECT_EQ(parts.eci, eci);
        EXPECT_EQ(parts.text, L"caf\u00E9");
    }
    // no designator without a character set, nor outside Byte mode
    EXPECT_EQ(TakeApart(EncodeText(L"caf\u00E9").matrix).modes, std::vector{CodecMode::Byte});
    EXPECT_EQ(TakeApart(EncodeText(L"123", L, CharacterSet::UTF_8).matrix).modes, std::vector{CodecMode::Numeric});
    // ECI 899 takes the two-byte designator
    EXPECT_EQ(TakeApart(EncodeText(L"\u00FF\u0001", L, CharacterSet::BINARY).matrix).eci, 899);

    // GS1: FNC1 in first position before the mode
    const auto gs1 = TakeApart(EncodeText(L"0104912345123459", L, CharacterSet::Unknown, 0, true).matrix);
    EXPECT_EQ(gs1.modes, (std::vector{CodecMode::FNC1FirstPosition, CodecMode::Numeric}));
    EXPECT_TRUE(gs1.gs1);

    // Kanji: 13 bits per character
    const auto kanji = EncodeText(L"\u65E5\u672C\u8A9E\u6F22\u5B57", L, CharacterSet::SJIS);
    EXPECT_EQ(kanji.mode, CodecMode::Kanji);
    EXPECT_EQ(TakeApart(kanji.matrix).text, L"\u65E5\u672C\u8A9E\u6F22\u5B57");
}

TEST(QREncoderTest, VersionChoiceAndLimits)
{
    // version 1-L holds 17 bytes, version 40-L 2953
    EXPECT_EQ(EncodeText(std::wstring(17, L'a')).version->versionNumber(), 1);
    EXPECT_EQ(EncodeText(std::wstring(18, L'a')).version->versionNumber(), 2);
    EXPECT_EQ(EncodeText(std::wstring(2953, L'a')).version->versionNumber(), 40);
    EXPECT_EQ(ExceptionMessage([] { EncodeText(std::wstring(2954, L'a')); }), "Data too big");
    // numeric at level H: 3057 digits fit version 40, 3058 do not
    EXPECT_EQ(EncodeText(std::wstring(3057, L'7'), H).version->versionNumber(), 40);
    EXPECT_EQ(ExceptionMessage([] { EncodeText(std::wstring(3058, L'7'), H); }), "Data too big");

    // a requested version that is too small, one that is large enough, and numbers outside 1..40
    EXPECT_EQ(ExceptionMessage([] { EncodeText(std::wstring(18, L'a'), L, CharacterSet::Unknown, 1); }),
              "Data too big for requested version");
    EXPECT_EQ(EncodeText(L"a", L, CharacterSet::Unknown, 40).version->versionNumber(), 40);
    EXPECT_EQ(EncodeText(L"a", L, CharacterSet::Unknown, 41).version->versionNumber(), 1);
    EXPECT_EQ(EncodeText(L"a", L, CharacterSet::Unknown, -3).version->versionNumber(), 1);

    // version 9-L has 232 data bytes: 4 + 8 + 230 x 8 bits fit; 231 bytes need version 10 (16-bit count)
    EXPECT_EQ(EncodeText(std::wstring(230, L'a')).version->versionNumber(), 9);
    EXPECT_EQ(EncodeText(std::wstring(231, L'a')).version->versionNumber(), 10);

    // the empty text is a Byte segment of count 0
    const auto empty = EncodeText(L"");
    EXPECT_EQ(empty.version->versionNumber(), 1);
    EXPECT_EQ(TakeApart(empty.matrix).text, L"");
}

TEST(QREncoderTest, InputErrors)
{
    EXPECT_EQ(ExceptionMessage([] { EncodeText(L"\u00E9", L, CharacterSet::ASCII); }), "Unexpected charcode");
    EXPECT_EQ(ExceptionMessage([] { EncodeText(L"\u65E5\u672C"); }), "Unexpected charcode"); // not in ISO-8859-1
    EXPECT_EQ(ExceptionMessage([] { EncodeText(L"\u20AC", L, CharacterSet::SJIS); }), "Unexpected charcode");
    // code points that no character set has: beyond U+10FFFF, negative, a lone surrogate
    for (wchar_t c : {static_cast<wchar_t>(0x110000), static_cast<wchar_t>(-5), static_cast<wchar_t>(0xD800)})
        for (auto charset : {CharacterSet::Unknown, CharacterSet::UTF_8, CharacterSet::SJIS})
            EXPECT_EQ(ExceptionMessage([=] { EncodeText(std::wstring(L"a") + c, L, charset); }), "Unexpected charcode");
    // NUL is an ordinary byte
    EXPECT_EQ(TakeApart(EncodeText(std::wstring(L"a\0b", 3)).matrix).text, std::wstring(L"a\0b", 3));
    EXPECT_EQ(ExceptionMessage([] { EncodeText(L"A", L, CharacterSet::Unknown, 0, false, 8); }),
              "Invalid mask pattern");
    EXPECT_EQ(ExceptionMessage([] { EncodeText(L"A", L, CharacterSet::Unknown, 0, false, -2); }),
              "Invalid mask pattern");
    EXPECT_EQ(ExceptionMessage([] { EncodeText(L"A", ErrorCorrectionLevel::Invalid); }),
              "Invalid error correction level");
    EXPECT_EQ(ExceptionMessage([] { EncodeText(L"A", static_cast<ErrorCorrectionLevel>(9)); }),
              "Invalid error correction level");
}

// The automatic choice keeps the first mask of lowest penalty, and its matrix equals the one that BuildMatrix
// builds from scratch with that mask; a forced mask shows in the format information.
TEST(QREncoderTest, MaskChoice)
{
    for (const std::wstring& text :
         {std::wstring(L"01234567"), std::wstring(L"HELLO WORLD"), std::wstring(300, L'x'), std::wstring(1200, L'5')}) {
        for (auto level : {L, H}) {
            SCOPED_TRACE(testing::Message() << text.size() << " characters, level " << ToString(level));
            const auto chosen = EncodeText(text, level);
            int best = -1, bestPenalty = 0;
            for (int mask = 0; mask < 8; ++mask) {
                const auto forced = EncodeText(text, level, CharacterSet::Unknown, 0, false, mask);
                EXPECT_EQ(forced.maskPattern, mask);
                EXPECT_EQ(TakeApart(forced.matrix).maskPattern, mask);
                Matrix<Trit> m(forced.matrix.width(), forced.matrix.height(), Trit(false));
                for (int y = 0; y < m.height(); ++y)
                    for (int x = 0; x < m.width(); ++x) m.set(x, y, forced.matrix.get(x, y));
                const int penalty = MaskUtil::CalculateMaskPenalty(m);
                if (best == -1 || penalty < bestPenalty) best = mask, bestPenalty = penalty;
                if (mask == chosen.maskPattern) { EXPECT_EQ(forced.matrix, chosen.matrix); }
            }
            EXPECT_EQ(chosen.maskPattern, best);
        }
    }
}

// The function patterns of ISO/IEC 18004 at their places, checked against the version's function-pattern map:
// every module outside the data area is set by BuildMatrix before any data is placed.
TEST(QREncoderTest, BuildMatrixFunctionPatterns)
{
    for (int v : {1, 2, 6, 7, 21, 40}) {
        SCOPED_TRACE(v);
        const Version& version = *Version::Model2(v);
        const int size = version.dimension();
        Matrix<Trit> m(size, size, Trit());
        EmbedBasicPatterns(version, m);
        EmbedFormatInformation(M, 3, m);
        EmbedVersionInformation(version, m);
        const BitMatrix functionPattern = version.buildFunctionPattern();
        for (int y = 0; y < size; ++y)
            for (int x = 0; x < size; ++x)
                ASSERT_EQ(!m.get(x, y).isEmpty(), functionPattern.get(x, y)) << x << "," << y;
        // finder centre dark, its light ring, separator light, timing alternates, the dark module
        EXPECT_TRUE(m.get(3, 3));
        EXPECT_FALSE(m.get(1, 3));
        EXPECT_FALSE(m.get(7, 7));
        EXPECT_FALSE(m.get(size - 8, 0));
        EXPECT_TRUE(m.get(8, 6));
        EXPECT_FALSE(m.get(9, 6));
        EXPECT_TRUE(m.get(6, size - 9));
        EXPECT_TRUE(m.get(8, size - 8));
    }
    // too many bits for the data area
    Matrix<Trit> m;
    BitArray tooMany(26 * 8 + 8);
    EXPECT_EQ(ExceptionMessage([&] { BuildMatrix(tooMany, L, *Version::Model2(1), 0, m); }),
              "Not all bits consumed: 208/216");
    EXPECT_EQ(ExceptionMessage([&] { BuildMatrix(BitArray(208), L, *Version::Model2(1), 9, m); }),
              "Invalid mask pattern");
}
