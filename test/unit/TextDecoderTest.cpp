/*
 * Copyright 2026 Ormix developers
 */
#include "TextDecoder.h"
#include "TextEncoder.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <vector>

using namespace Ormix;

namespace {

// The conversion to uint8_t is modulo 256, so '\xE9' becomes 0xE9 whether or not char is signed.
// The length is that of the view, which for a literal ends before the first NUL.
std::vector<uint8_t> Bytes(std::string_view s) { return {s.begin(), s.end()}; }

// Runs the guess on the raw bytes of s. The fallback matters in two ways in the table below: it is
// the answer when no character set fits, and a Shift JIS fallback wins for plain ASCII.
CharacterSet Guess(std::string_view s, CharacterSet fallback = CharacterSet::ISO_8859_1)
{
    // The named copy has to outlive the call, because only a pointer and a length are passed on.
    auto b = Bytes(s);
    return TextDecoder::GuessEncoding(b.data(), b.size(), fallback);
}

// Starts from an empty string, so the result is exactly what Append added, as UTF-8. With
// sjisASCII left at true, the Shift JIS byte 0x5C reads as a backslash.
std::string Decode(std::string_view s, CharacterSet cs, bool sjisASCII = true)
{
    auto b = Bytes(s);
    std::string res;
    TextDecoder::Append(res, b.data(), b.size(), cs, sjisASCII);
    return res;
}

} // namespace

TEST(TextDecoderTest, GuessEncoding)
{
    // One guess per row. Some literals are split in two because a hex escape takes in as many hex
    // digits as follow: "\xB1a" would be read as the single escape 0xB1A.
    struct Case
    {
        std::string_view bytes;
        CharacterSet fallback;
        CharacterSet expected;
    } cases[] = {
        {"Hello, World!", CharacterSet::ISO_8859_1, CharacterSet::ISO_8859_1},
        {"a\tb", CharacterSet::ISO_8859_1, CharacterSet::ISO_8859_1}, // the tab rules out Shift JIS
        {"\xC3\xA9", CharacterSet::ISO_8859_1, CharacterSet::UTF_8},
        {"\xE9", CharacterSet::ISO_8859_1, CharacterSet::ISO_8859_1},
        {"\x82\xA0\x82\xA2\x82\xA4", CharacterSet::ISO_8859_1, CharacterSet::SJIS}, // three double-byte characters
        {"", CharacterSet::ISO_8859_1, CharacterSet::SJIS},                         // 10 * 0 >= 0
        {"", CharacterSet::UTF_8, CharacterSet::SJIS},
        // a byte order mark alone decides for UTF-8
        {"\xEF\xBB\xBF"
         "abc",
         CharacterSet::ISO_8859_1, CharacterSet::UTF_8},
        {"\xE2\x82\xAC", CharacterSet::ISO_8859_1, CharacterSet::UTF_8}, // euro sign
        {"\xF0\x9F\x98\x80", CharacterSet::ISO_8859_1, CharacterSet::UTF_8},
        // truncated UTF-8: ISO-8859-1 it is
        {"ab\xC3", CharacterSet::ISO_8859_1, CharacterSet::ISO_8859_1},
        // Shift JIS preferred by the fallback (also by the reserved value 26)
        {"abc", CharacterSet::SJIS, CharacterSet::SJIS},
        {"abc", static_cast<CharacterSet>(26), CharacterSet::SJIS},
        // three half-width katakana in a row
        {"\xB1\xB2\xB3", CharacterSet::ISO_8859_1, CharacterSet::SJIS},
        // a two-katakana word
        {"ab\xB1\xB2"
         "cd",
         CharacterSet::ISO_8859_1, CharacterSet::SJIS},
        // many "other high" ISO-8859-1 bytes (here: two katakana in separate words, each also 0xA0..0xBF)
        {"\xB1"
         "a"
         "\xB2",
         CharacterSet::ISO_8859_1, CharacterSet::SJIS},
        {"abcdefghijklmnopqrstu\xB1"
         "a"
         "\xB2",
         CharacterSet::ISO_8859_1, CharacterSet::ISO_8859_1},
        // 0x80..0x9F rules out ISO-8859-1; a lead byte at the end rules out Shift JIS
        {"\x81\x40", CharacterSet::ISO_8859_1, CharacterSet::SJIS},
        {"\x81", CharacterSet::ISO_8859_1, CharacterSet::ISO_8859_1}, // nothing fits: fallback
        {"\x81", CharacterSet::Cp1252, CharacterSet::Cp1252},
        // a control byte rules out only Shift JIS
        {"\x01", CharacterSet::Cp437, CharacterSet::ISO_8859_1},
    };
    // The rows have no names, so a failure is located by its zero-based position in the table.
    int i = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(i++);
        EXPECT_EQ(Guess(c.bytes, c.fallback), c.expected);
    }
}

TEST(TextDecoderTest, Append)
{
    // 0x80 becomes the control character U+0080, not the euro sign that Windows-1252 has at this
    // position.
    EXPECT_EQ(Decode("\x80", CharacterSet::ISO_8859_1), "\xC2\x80"); // straight through
    // Each byte is its own code point: 0xE9 is split into 0xC0 | 3 and 0x80 | 0x29, giving C3 A9.
    EXPECT_EQ(Decode("A\xE9", CharacterSet::ISO_8859_1), "A\xC3\xA9");
    EXPECT_EQ(Decode("\x5C", CharacterSet::SJIS), "\\");
    EXPECT_EQ(Decode("\x5C", CharacterSet::SJIS, false), "\xC2\xA5");  // yen sign
    // The two bytes form one character, U+3042, which takes three bytes in UTF-8.
    EXPECT_EQ(Decode("\x82\xA0", CharacterSet::SJIS), "\xE3\x81\x82"); // hiragana a
    EXPECT_EQ(Decode("\xC3\xA9", CharacterSet::UTF_8), "\xC3\xA9");
    // A lead byte without its continuation yields U+FFFD, so damaged input stays visible in the
    // result.
    EXPECT_EQ(Decode("\xC3", CharacterSet::UTF_8), "\xEF\xBF\xBD"); // replaced
    EXPECT_EQ(Decode("\xE9", CharacterSet::Unknown), "\xC3\xA9");   // binary
    EXPECT_EQ(Decode("\xE9", CharacterSet::BINARY), "\xC3\xA9");
    EXPECT_EQ(Decode("", CharacterSet::ISO_8859_1), "");

    // appends
    std::string s = "x";
    // The length of 2 leaves out the literal's terminator. The "x" already in s must survive.
    TextDecoder::Append(s, reinterpret_cast<const uint8_t*>("yz"), 2, CharacterSet::ASCII);
    EXPECT_EQ(s, "xyz");
    // A null pointer is accepted together with length 0 and leaves s as it was.
    TextDecoder::Append(s, nullptr, 0, CharacterSet::ASCII);
    EXPECT_EQ(s, "xyz");

    // The wide overload stores code points directly, so 0xE9 is one element here instead of two
    // UTF-8 bytes.
    std::wstring w = L"x";
    TextDecoder::Append(w, reinterpret_cast<const uint8_t*>("\x5C\xE9"), 2, CharacterSet::ISO_8859_1);
    EXPECT_EQ(w, (std::wstring{L'x', L'\\', 0xE9}));

    EXPECT_EQ(TextDecoder::DefaultEncoding(), CharacterSet::ISO_8859_1);
}

TEST(TextEncoderTest, GetBytes)
{
    // The old content shows that GetBytes replaces its output, unlike TextDecoder::Append, which
    // extends it.
    std::string bytes = "old";
    // A narrow string is taken as UTF-8: C3 A9 is first read as U+00E9 and then written as the one
    // byte E9.
    TextEncoder::GetBytes(std::string("A\xC3\xA9"), CharacterSet::ISO_8859_1, bytes);
    EXPECT_EQ(bytes, "A\xE9");
    TextEncoder::GetBytes(std::wstring{L'A', 0xE9}, CharacterSet::UTF_8, bytes);
    EXPECT_EQ(bytes, "A\xC3\xA9");
    EXPECT_EQ(TextEncoder::FromUnicode(std::wstring{0xE9}, CharacterSet::Unknown), "\xE9"); // binary
    EXPECT_EQ(TextEncoder::FromUnicode(L"", CharacterSet::ASCII), "");

    // Filled again so that the check after the failure can tell a cleared output from an untouched
    // one.
    bytes = "old";
    try {
        TextEncoder::GetBytes(std::string("\xC3\xA9"), CharacterSet::ASCII, bytes);
        // FAIL returns from the test, so the check of bytes below is reached only after the
        // exception.
        FAIL() << "no exception";
    } catch (const std::invalid_argument& e) {
        EXPECT_STREQ(e.what(), "Unexpected charcode");
    }
    EXPECT_TRUE(bytes.empty());
}

TEST(TextEncoderTest, ShiftJISBackslashNeedsTwoBytes)
{
    // The backslash is written as the double-byte character 81 5F, since the single byte 5C can
    // also stand for the yen sign. The expected literal is split to keep the "b" out of the hex
    // escape.
    EXPECT_EQ(TextEncoder::FromUnicode(L"a\\b", CharacterSet::SJIS), "a\x81\x5F"
                                                                     "b");
    EXPECT_EQ(TextEncoder::FromUnicode(std::wstring{0x3042}, CharacterSet::SJIS), "\x82\xA0");
}
