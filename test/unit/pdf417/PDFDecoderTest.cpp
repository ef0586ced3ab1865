/*
 * Copyright 2026 Ormix developers
 */
#include "pdf417/PDFDecoder.h"
#include "BigInteger.h"
#include "DecoderResult.h"
#include "pdf417/PDFDecoderResultExtra.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

using namespace Ormix;
using namespace Ormix::Pdf417;

namespace {

// Decodes the data codewords with the length descriptor put in front.
DecoderResult DecodeData(std::vector<int> data)
{
    data.insert(data.begin(), static_cast<int>(data.size()) + 1);
    return Decode(data);
}

std::string Text(const DecoderResult& res) { return res.content().text(TextMode::Plain); }

std::string Bytes(const DecoderResult& res)
{
    return std::string(res.content().bytes.begin(), res.content().bytes.end());
}

const DecoderResultExtra& Extra(const DecoderResult& res)
{
    return *std::dynamic_pointer_cast<DecoderResultExtra>(res.extra());
}

// Base-900 codewords of a decimal number of up to 44 digits, with the leading 1 of Numeric Compaction.
std::vector<int> NumericGroup(const std::string& digits)
{
    BigInteger v;
    BigInteger::TryParse("1" + digits, v);
    std::vector<int> res;
    BigInteger nine(900), q, r;
    while (!v.isZero()) {
        BigInteger::Divide(v, nine, q, r);
        res.insert(res.begin(), r.toInt());
        v = q;
    }
    return res;
}

} // namespace

TEST(PDF417DecoderTest, TextCompaction)
{
    struct Case
    {
        std::vector<int> data;
        std::string text;
    };
    const Case cases[] = {
        {{1, 2}, "ABAC"}, // the default mode: values 0, 1, 0, 2
        {{900, 1, 2}, "ABAC"},
        // alpha, latch lower (27) "ab", alpha shift (27) "C", back to lower "d", space (26)
        {{27 * 30 + 0, 1 * 30 + 27, 2 * 30 + 3, 26 * 30 + 0}, "abCd a"},
        // latch mixed (28) "0", "&" (10), latch punctuation (25) ";" then latch alpha (29) "B"
        {{28 * 30 + 0, 10 * 30 + 25, 0 * 30 + 29, 1 * 30 + 26}, "0&;B "},
        // punctuation shift (29) "@" back to alpha "A"
        {{29 * 30 + 3, 0 * 30 + 26}, "@A "},
        // 913 shifts one byte into the text
        {{0 * 30 + 1, 913, 0xE9, 2 * 30 + 3},
         "AB\xC3\xA9"
         "CD"},
        // a trailing mixed punctuation-shift produces nothing
        {{28 * 30 + 1, 29 * 30 + 29}, "1"},
    };
    for (const auto& c : cases) {
        auto res = DecodeData(c.data);
        EXPECT_TRUE(res.isValid()) << c.text;
        EXPECT_EQ(Text(res), c.text);
    }
    EXPECT_EQ(DecodeData({918, 1}).error().type(), Error::Unsupported);
    EXPECT_EQ(DecodeData({1, 918}).error().type(), Error::Format); // not a text command
    EXPECT_EQ(DecodeData({919, 1}).error().type(), Error::Unsupported);
    EXPECT_EQ(DecodeData({1, 921}).error().type(), Error::Format); // inside text compaction
}

TEST(PDF417DecoderTest, ByteCompaction)
{
    // Five codewords hold six bytes: "ABCDEF" = 0x414243444546.
    uint64_t v = 0x414243444546;
    std::vector<int> group(5);
    for (int i = 4; i >= 0; --i, v /= 900) group[i] = static_cast<int>(v % 900);

    auto with = [&](int latch, std::vector<int> tail) {
        std::vector<int> d = {latch};
        d.insert(d.end(), group.begin(), group.end());
        d.insert(d.end(), tail.begin(), tail.end());
        return DecodeData(d);
    };
    EXPECT_EQ(Bytes(with(901, {'g', 'h', 'i', 'j', 'k'})), "ABCDEFghijk"); // 10 codewords: a group and 5 singles
    EXPECT_EQ(Bytes(with(901, {'g', 'h'})), "ABCDEFgh");                   // 7 codewords
    EXPECT_EQ(Bytes(with(924, {})), "ABCDEF");
    EXPECT_EQ(Bytes(with(924, group)), "ABCDEFABCDEF");
    EXPECT_EQ(with(924, {'g', 'h'}).error().type(), Error::Format); // 7 codewords: not whole groups
    // 901 with exactly five codewords: all single bytes
    EXPECT_EQ(Bytes(DecodeData({901, 'a', 'b', 'c', 'd', 'e'})), "abcde");
    // ECI 26 (UTF-8) before the bytes
    auto utf8 = DecodeData({927, 26, 901, 0xC3, 0xA9});
    EXPECT_EQ(Text(utf8), "\xC3\xA9");
    EXPECT_TRUE(utf8.content().hasECI);
    EXPECT_EQ(DecodeData({901, 'a', 926, 1}).error().type(), Error::Format); // ECI arguments cut off
}

TEST(PDF417DecoderTest, NumericCompaction)
{
    EXPECT_EQ(Text(DecodeData({902, 1, 624, 434, 632, 282, 200})), "000213298174000");
    // Groups of 44 digits, and every shorter length, with leading zeros kept.
    std::mt19937 rng(44);
    for (int len = 1; len <= 100; ++len) {
        std::string digits;
        for (int i = 0; i < len; ++i) digits += static_cast<char>('0' + rng() % 10);
        if (len % 7 == 0) digits[0] = '0';
        std::vector<int> data = {902};
        for (int i = 0; i < len; i += 44) {
            auto g = NumericGroup(digits.substr(i, 44));
            data.insert(data.end(), g.begin(), g.end());
        }
        ASSERT_EQ(Text(DecodeData(data)), digits) << len;
    }
    // A value without the leading 1 (here 899 = "899") is malformed.
    EXPECT_EQ(DecodeData({902, 899}).error().type(), Error::Format);
    EXPECT_EQ(DecodeData({902, 1, 921}).error().type(), Error::Format);
}

TEST(PDF417DecoderTest, MacroControlBlock)
{
    auto res = DecodeData({928, 111, 100, 17, 53, 923, 1, 111, 104});
    EXPECT_FALSE(res.error());
    EXPECT_TRUE(res.content().empty());
    EXPECT_EQ(Extra(res).segmentIndex, 0);
    EXPECT_EQ(Extra(res).fileId, "017053");
    EXPECT_EQ(Extra(res).segmentCount, 4);
    EXPECT_EQ(res.sequence().index, 0);
    EXPECT_EQ(res.sequence().count, 4);
    EXPECT_EQ(res.sequence().id, "017053");
    EXPECT_EQ(Extra(res).optionalData, (std::vector<int>{1, 111, 104}));

    auto last = DecodeData({1, 2, 928, 111, 100, 17, 53, 922});
    EXPECT_EQ(Text(last), "ABAC");
    EXPECT_TRUE(Extra(last).isLastSegment);
    EXPECT_EQ(last.sequence().count, 1);

    // File name (text), sender (text), file size (numeric) and time stamp.
    auto fields = DecodeData({928, 111, 101, 5, 923, 0, 1, 2, 923, 3, 27 * 30 + 1, 923, 5, 1, 624, 434, 632, 282, 200});
    EXPECT_EQ(Extra(fields).segmentIndex, 1);
    EXPECT_EQ(Extra(fields).fileName, "ABAC");
    EXPECT_EQ(Extra(fields).sender, "b");
    EXPECT_EQ(Extra(fields).fileSize, 213298174000);
    EXPECT_EQ(fields.sequence().count, 0);

    EXPECT_EQ(DecodeData({928, 111}).error().type(), Error::Format);
    EXPECT_EQ(DecodeData({928, 111, 100, 923, 7, 1}).error().type(), Error::Format); // unknown field
    EXPECT_FALSE(DecodeData({928, 111, 100, 923, 0, 1, 5}).error());
    EXPECT_EQ(DecodeData({1, 922}).error().type(), Error::Format); // outside a macro block
}

TEST(PDF417DecoderTest, CommandsAndMalformedInput)
{
    EXPECT_TRUE(DecodeData({921, 1}).readerInit());
    EXPECT_EQ(DecodeData({1, 900, 921, 1}).error().type(), Error::Format);
    EXPECT_TRUE(DecodeData({920, 1}).isValid());
    EXPECT_EQ(DecodeData({1, 900, 920, 1}).error().type(), Error::Format);
    auto eci = DecodeData({927, 26, 913, 0xC3, 913, 0xA9});
    EXPECT_EQ(Text(eci), "\xC3\xA9");
    EXPECT_EQ(Text(DecodeData({926, 1, 2, 925, 3, 1})), "AB"); // no encoding change
    EXPECT_EQ(DecodeData({}).error().type(), Error::Format);   // nothing decoded
    EXPECT_EQ(DecodeData({900}).error().type(), Error::Format);

    // Random codewords (also out of range, and a length descriptor beyond the data) never crash.
    std::mt19937 rng(929);
    for (int i = 0; i < 20000; ++i) {
        std::vector<int> cws(1 + rng() % 40);
        for (auto& c : cws) c = static_cast<int>(rng() % 40 == 0 ? rng() % 2000 - 500 : 880 + rng() % 49);
        if (rng() % 4 == 0)
            for (auto& c : cws) c = static_cast<int>(rng() % 929);
        (void)Decode(cws);
    }
}

TEST(PDF417BigIntegerTest, ParseAndArithmetic)
{
    BigInteger v;
    EXPECT_TRUE(BigInteger::TryParse("  -0042x", v));
    EXPECT_EQ(v.toString(), "-42");
    EXPECT_EQ(v.toInt(), -42);
    EXPECT_FALSE(BigInteger::TryParse("0", v));
    EXPECT_FALSE(BigInteger::TryParse("   ", v));
    EXPECT_FALSE(BigInteger::TryParse("-", v));
    EXPECT_TRUE(BigInteger::TryParse(std::wstring(L"\t+17"), v));
    EXPECT_EQ(v.toInt(), 17);

    BigInteger q, r;
    BigInteger::Divide(BigInteger(-7), BigInteger(2), q, r);
    EXPECT_EQ(q.toInt(), -4);
    EXPECT_EQ(r.toInt(), 1);
    BigInteger::Divide(BigInteger(7), BigInteger(0), q, r); // no error: q = 0, r = a
    EXPECT_TRUE(q.isZero());
    EXPECT_EQ(r.toInt(), 7);

    BigInteger a, b;
    BigInteger::TryParse("123456789012345678901234567890123456789012345", a);
    BigInteger::TryParse("987654321098765432109876543210", b);
    EXPECT_EQ((a * b).toString(), "121932631137021795226185032733744855963374484925817710639370522778615927450");
    EXPECT_EQ((a + b).toString(), "123456789012346666555555666655555566665555555");
    EXPECT_EQ((b - a).toString(), "-123456789012344691246913469124691346912469135");
    EXPECT_EQ((a - a).toString(), "0");
    BigInteger::Divide(a * b + BigInteger(5), b, q, r);
    EXPECT_EQ(q, a);
    EXPECT_EQ(r.toInt(), 5);
}
