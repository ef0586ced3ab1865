/*
 * Copyright 2026 Ormix developers
 */
#include "Utf.h"

#include <gtest/gtest.h>

using namespace Ormix;

TEST(UtfTest, FromUtf8)
{
    // Sequences of one to four bytes. U+1F600 is a single element of the result, so these tests
    // need a wchar_t wider than 16 bits.
    EXPECT_EQ(FromUtf8("A\xC3\xA9\xE2\x82\xAC\xF0\x9F\x98\x80"), (std::wstring{L'A', 0xE9, 0x20AC, 0x1F600}));
    EXPECT_EQ(FromUtf8(u8"\u00e9"), std::wstring(1, 0xE9));
    EXPECT_EQ(FromUtf8(""), L"");
    // the first malformed sequence stops decoding
    EXPECT_EQ(FromUtf8("\x41\xFF\x42"), L"A");
    // C0 80 would be a two-byte spelling of U+0000. The "B" behind it must not turn up, since
    // decoding does not resume.
    EXPECT_EQ(FromUtf8("A\xC0\x80"
                       "B"),
              L"A"); // overlong
    EXPECT_EQ(FromUtf8("A\xED\xA0\x80"
                       "B"),
              L"A"); // surrogate
    EXPECT_EQ(FromUtf8("A\xF4\x90\x80\x80"
                       "B"),
              L"A");                        // above U+10FFFF
    // The incomplete character is dropped without a replacement character, unlike in
    // TextDecoder::Append.
    EXPECT_EQ(FromUtf8("A\xE2\x82"), L"A"); // truncated
    // The highest code point, directly below the rejected F4 90 80 80.
    EXPECT_EQ(FromUtf8("\xF4\x8F\xBF\xBF"), std::wstring(1, 0x10FFFF));
}

TEST(UtfTest, ToUtf8)
{
    EXPECT_EQ(ToUtf8(std::wstring(1, 0x1F600)), "\xF0\x9F\x98\x80");
    // The values on both sides of each length change: 0x7F takes one byte, 0x80 and 0x7FF two,
    // 0x800 and 0xFFFF three, 0x10000 four.
    EXPECT_EQ(ToUtf8(std::wstring{L'A', 0x7F, 0x80, 0x7FF, 0x800, 0xFFFF, 0x10000}),
              "A\x7F\xC2\x80\xDF\xBF\xE0\xA0\x80\xEF\xBF\xBF\xF0\x90\x80\x80");
    // FromUtf8 rejects these same bytes, so a lone surrogate does not survive a round trip.
    EXPECT_EQ(ToUtf8(std::wstring(1, 0xD800)), "\xED\xA0\x80"); // not validated
    EXPECT_EQ(ToUtf8(L""), "");
}

TEST(UtfTest, RoundTripsEveryScalarValue)
{
    // Surrogates are left out because FromUtf8 stops at them, which would cut off everything
    // behind the first one.
    std::wstring all;
    for (wchar_t c = 0; c <= 0x10FFFF; ++c)
        if (c < 0xD800 || c > 0xDFFF) all.push_back(c);
    EXPECT_EQ(FromUtf8(ToUtf8(all)), all);
}

TEST(UtfTest, Utf8DecodeRejectStateIsFinal)
{
    // State 0 means a character is complete and 12 means rejected. The caller has to set the state
    // back to 0 after a rejection; even a plain 'A' does not clear it.
    uint32_t state = 0, cp = 0;
    EXPECT_EQ(Utf8Decode(0x80, state, cp), 12u);
    EXPECT_EQ(Utf8Decode('A', state, cp), 12u);
    state = 0;
    // State 24 waits for one more byte. 0xA9 then completes (3 << 6) | 0x29 = 0xE9.
    EXPECT_EQ(Utf8Decode(0xC3, state, cp), 24u);
    EXPECT_EQ(Utf8Decode(0xA9, state, cp), 0u);
    EXPECT_EQ(cp, 0xE9u);
}

TEST(UtfTest, EscapeNonGraphical)
{
    struct Case
    {
        std::wstring in;
        std::wstring out;
    } cases[] = {
        {{0x09, 0xE9, 0xA0}, L"<HT>\u00e9<U+A0>"},
        {{0x2028}, L"<U+2028>"},
        {{0, 0x1F, 0x7F, L'~'}, L"<NUL><US><DEL>~"},
        {{0x80, 0x9F, 0xA1}, L"<U+80><U+9F>\u00a1"},
        {{0x2000, 0x2001, 0x2007, 0x2029}, L"<U+2000>\u2001<U+2007><U+2029>"},
        {{0xD800, 0xFFF9, 0xFFFB, 0xFFFC, 0xFFFD}, L"<U+D800><U+FFF9><U+FFFB>\ufffc<U+FFFD>"},
        {{0xFFFE, 0x1FFFF, 0x10FFFE, 0x1F600}, std::wstring(L"<U+FFFE><U+1FFFF><U+10FFFE>") + wchar_t(0x1F600)},
        {{0x110000}, L"<U+110000>"},
    };
    for (const auto& c : cases) {
        // Names the row by its expected text, converted to UTF-8 for the trace message.
        SCOPED_TRACE(ToUtf8(c.out));
        EXPECT_EQ(EscapeNonGraphical(c.in), c.out);
    }
    EXPECT_EQ(EscapeNonGraphical(std::string_view("A\x1D"
                                                  "B\xC2\xA0")),
              "A<GS>B<U+A0>");
    // Escaping happens only on request; without the second argument the carriage return stays as
    // it is.
    EXPECT_EQ(TextUtfEncoding::ToUtf8(std::wstring{L'a', 0x0D}, true), "a<CR>");
    EXPECT_EQ(TextUtfEncoding::ToUtf8(std::wstring{L'a', 0x0D}), "a\r");
    EXPECT_EQ(TextUtfEncoding::FromUtf8("\xC3\xA9"), std::wstring(1, 0xE9));
}
