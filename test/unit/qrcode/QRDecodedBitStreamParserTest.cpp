/*
 * Copyright 2026 Ormix developers
 */
#include "qrcode/QRDecoder.h"
#include "qrcode/QRVersion.h"

#include "BitArray.h"

#include <gtest/gtest.h>

#include <initializer_list>
#include <utility>

using namespace Ormix;
using namespace Ormix::QRCode;

namespace {

// Bits given as (value, width) pairs, padded with zeros to whole bytes plus `padBytes` zero bytes.
ByteArray Bits(std::initializer_list<std::pair<int, int>> fields, int padBytes = 1)
{
    // The field widths must match the symbol version given to Parse, since the parser derives the
    // size of mode and count fields from it.
    BitArray bits;
    for (auto [value, width] : fields) bits.appendBits(value, width);
    auto bytes = bits.toBytes();
    // The zero bytes leave room for a terminator. With padBytes 0 the stream ends with its data,
    // apart from the bits that fill the last byte.
    bytes.resize(bytes.size() + padBytes, 0);
    return bytes;
}

// Takes the bytes by rvalue, so a named array must be moved in and is not to be used afterwards.
// The version is dereferenced and must not be null.
DecoderResult Parse(ByteArray&& bytes, const Version* version = Version::Model2(1),
                    ErrorCorrectionLevel level = ErrorCorrectionLevel::Medium)
{
    return DecodeBitStream(std::move(bytes), *version, level);
}

// Also used on failed results, where it gives the text decoded before the error.
std::string Plain(const DecoderResult& r) { return r.content().text(TextMode::Plain); }

} // namespace

TEST(QRDecodedBitStreamParserTest, Modes)
{
    struct Case
    {
        const char* name;
        // Fields run mode, count, data. Eight digits split into 012, 345 and 67, in 10, 10 and 7
        // bits, so the leading zero must be restored from the value 12. Alphanumeric pairs are
        // first * 45 + second: "AC" is 10 * 45 + 12 = 462 and "-4" is 41 * 45 + 4 = 1849, with the
        // last "2" alone in 6 bits.
        ByteArray bytes;
        const Version* version;
        // Expected text in UTF-8. The first kanji is Shift JIS 0x935F: less 0x8140 that is 0x121F,
        // and 0x12 * 0xC0 + 0x1F = 0x0D9F, the 13-bit value in the stream.
        std::string text;
    } cases[] = {
        {"numeric", Bits({{1, 4}, {8, 10}, {12, 10}, {345, 10}, {67, 7}}), Version::Model2(1), "01234567"},
        {"numeric single digit", Bits({{1, 4}, {4, 10}, {123, 10}, {4, 4}}), Version::Model2(1), "1234"},
        {"alphanumeric AC-42", Bits({{2, 4}, {5, 9}, {462, 11}, {1849, 11}, {2, 6}}), Version::Model2(1), "AC-42"},
        {"byte", Bits({{4, 4}, {2, 8}, {'h', 8}, {'i', 8}}), Version::Model2(1), "hi"},
        {"byte, 16-bit count from version 10", Bits({{4, 4}, {1, 16}, {'x', 8}}), Version::Model2(10), "x"},
        {"kanji", Bits({{8, 4}, {2, 8}, {0x0D9F, 13}, {0x1AAA, 13}}), Version::Model2(1), "\xE7\x82\xB9\xE8\x8C\x97"},
        {"hanzi GB 2312", Bits({{13, 4}, {1, 4}, {1, 8}, {960, 13}}), Version::Model2(1), "\xE5\x95\x8A"},
        {"two segments", Bits({{1, 4}, {2, 10}, {42, 7}, {2, 4}, {1, 9}, {10, 6}}), Version::Model2(1), "42A"},
        {"micro M1 numeric without mode indicator", Bits({{3, 3}, {123, 10}}, 0), Version::Micro(1), "123"},
        {"micro M2 alphanumeric", Bits({{1, 1}, {1, 3}, {36, 6}}, 0), Version::Micro(2), " "},
        {"micro M4 byte", Bits({{2, 3}, {1, 5}, {'z', 8}}, 0), Version::Micro(4), "z"},
        {"rMQR byte", Bits({{3, 3}, {1, 3}, {'r', 8}}, 0), Version::rMQR(1), "r"},
        {"model 1 skips 4 bits", Bits({{0, 4}, {1, 4}, {1, 10}, {7, 4}}), Version::Model1(1), "7"},
    };
    // The reference is not const because the bytes are moved out of each entry, which can thus be
    // parsed only once.
    for (auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto r = Parse(std::move(c.bytes), c.version);
        EXPECT_FALSE(r.error()) << ToString(r.error());
        EXPECT_EQ(Plain(r), c.text);
    }
}

TEST(QRDecodedBitStreamParserTest, SymbologyIdentifierAndFNC1)
{
    auto r = Parse(Bits({{1, 4}, {1, 10}, {7, 4}}));
    EXPECT_EQ(r.content().symbology.toString(), "]Q1");
    r = Parse(Bits({{0, 4}, {1, 4}, {1, 10}, {7, 4}}), Version::Model1(1));
    // The identifier tells Model 1 from Model 2 although both streams carry the same digit.
    EXPECT_EQ(r.content().symbology.toString(), "]Q0");
    EXPECT_EQ(Plain(r), "7");

    // FNC1 in first position: "%%" is "%", a single "%" is GS
    r = Parse(Bits({{5, 4}, {2, 4}, {5, 9}, {1, 11}, {38 * 45 + 38, 11}, {38, 6}}));
    EXPECT_FALSE(r.error());
    EXPECT_EQ(r.content().symbology.aiFlag, ApplicationIndicator::GS1);
    // Five characters: the pair 0 * 45 + 1 gives "01", the pair 38 * 45 + 38 gives "%%", which
    // shrinks to one "%", and the lone 38 becomes GS (0x1D).
    EXPECT_EQ(r.content().bytes.asString(), "01%\x1D");
    EXPECT_EQ(r.content().symbology.toString(), "]Q3");
    // without FNC1 "%" stays
    r = Parse(Bits({{2, 4}, {2, 9}, {38 * 45 + 38, 11}}));
    EXPECT_EQ(Plain(r), "%%");

    struct Case
    {
        // Values 0 to 99 stand for two digits, and letters are stored as their ASCII code plus
        // 100: 165 is "A" (65) and 222 is "z" (122). 100 and 191 would be codes 0 and 91, which
        // are not letters.
        int appIndicator;
        const char* bytes;
        const char* error;
    } cases[] = {{7, "07", ""},
                 {99, "99", ""},
                 {165, "A", ""},
                 {222, "z", ""},
                 {100, "", "Invalid AIM Application Indicator"},
                 {191, "", "Invalid AIM Application Indicator"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.appIndicator);
        r = Parse(Bits({{9, 4}, {c.appIndicator, 8}, {4, 4}, {1, 8}, {'x', 8}}));
        EXPECT_EQ(r.error().msg(), c.error);
        if (!*c.error) {
            // The indicator is put in front of the message data, so 7 and "x" give "07x".
            EXPECT_EQ(r.content().bytes.asString(), std::string(c.bytes) + "x");
            EXPECT_EQ(r.content().symbology.aiFlag, ApplicationIndicator::AIM);
            EXPECT_EQ(r.content().symbology.toString(), "]Q5");
        }
    }
    // FNC1 in second position after data
    r = Parse(Bits({{1, 4}, {1, 10}, {7, 4}, {9, 4}, {7, 8}}));
    EXPECT_EQ(r.error().msg(), "AIM Application Indicator (FNC1 in second position) at illegal position");
    // The digit read before the misplaced indicator is kept beside the error.
    EXPECT_EQ(Plain(r), "7");
}

TEST(QRDecodedBitStreamParserTest, StructuredAppend)
{
    auto r = Parse(Bits({{3, 4}, {2, 4}, {3, 4}, {255, 8}, {4, 4}, {1, 8}, {'x', 8}}));
    EXPECT_FALSE(r.error());
    EXPECT_EQ(r.sequence().index, 2);
    // The stream holds the symbol count less one, so the field 3 means 4 symbols. The index is
    // stored from zero and stays 2, and the parity byte 255 becomes the id as decimal text.
    EXPECT_EQ(r.sequence().count, 4);
    EXPECT_EQ(r.sequence().id, "255");
    EXPECT_EQ(Plain(r), "x");
    r = Parse(Bits({{4, 4}, {1, 8}, {'x', 8}}));
    // Without a structured append header both index and count are -1, which keeps such a symbol
    // apart from index 0, the first of a sequence.
    EXPECT_EQ(r.sequence().index, -1);
    EXPECT_EQ(r.sequence().count, -1);
}

TEST(QRDecodedBitStreamParserTest, ECI)
{
    // ECI 26 (UTF-8) in the 3-byte form, then "é" in UTF-8
    auto r = Parse(Bits({{7, 4}, {0xC0001A, 24}, {4, 4}, {2, 8}, {0xC3, 8}, {0xA9, 8}}), Version::Model2(2));
    // The leading bits 110 of 0xC0001A mark the 3-byte form; the other 21 bits hold 0x1A = 26.
    EXPECT_FALSE(r.error());
    EXPECT_TRUE(r.content().hasECI);
    EXPECT_EQ(Plain(r), "\xC3\xA9");
    EXPECT_EQ(r.content().symbology.toString(true), "]Q2");
    // ECI 3 in the 1-byte form, ECI 20 (Shift JIS)... then ECI 1000 in the 2-byte form
    r = Parse(Bits({{7, 4}, {3, 8}, {4, 4}, {1, 8}, {0xE9, 8}}));
    // ECI 3 is ISO 8859-1, where the single byte 0xE9 is "é"; the text comes out as its two UTF-8
    // bytes.
    EXPECT_EQ(Plain(r), "\xC3\xA9");
    r = Parse(Bits({{7, 4}, {0x8000 | 1000, 16}, {4, 4}, {1, 8}, {0xE9, 8}}), Version::Model2(2));
    EXPECT_FALSE(r.error());
    // The leading bits 10 mark the 2-byte form with a 14-bit value. The number 1000 is kept as it
    // was read and raises no error.
    EXPECT_EQ(r.content().encodings.front().eci, static_cast<ECI>(1000));

    struct Case
    {
        const char* name;
        ByteArray bytes;
        const Version* version;
        // The 3-byte form has 21 bits and can hold up to 2097151 (0xDFFFFF), while ECI values end
        // at 999999, so the value itself needs a check. A first byte starting with 111 matches
        // none of the three forms.
        const char* error;
    } cases[] = {
        {"Model 1", Bits({{0, 4}, {7, 4}, {0xC0001A, 24}}), Version::Model1(2), "QRCode Model 1 does not support ECI"},
        {"first byte 111xxxxx", Bits({{7, 4}, {0xE0, 8}}), Version::Model2(1), "ParseECIValue: invalid value"},
        {"above 999999", Bits({{7, 4}, {0xC00000 | 1000000, 24}}), Version::Model2(2), "ParseECIValue: invalid value"},
        {"largest 3-byte value", Bits({{7, 4}, {0xDFFFFF, 24}}), Version::Model2(2), "ParseECIValue: invalid value"},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.name);
        r = Parse(std::move(c.bytes), c.version);
        EXPECT_EQ(r.error().type(), Error::Format);
        EXPECT_EQ(r.error().msg(), c.error);
    }
    // The largest permitted value, one below the rejected 1000000, must still parse.
    r = Parse(Bits({{7, 4}, {0xC00000 | 999999, 24}, {4, 4}, {1, 8}, {'x', 8}}), Version::Model2(2));
    EXPECT_FALSE(r.error());
}

TEST(QRDecodedBitStreamParserTest, Errors)
{
    struct Case
    {
        const char* name;
        ByteArray bytes;
        const Version* version;
        const char* error;
        // Text expected despite the error: whatever was decoded before the bad field, such as the
        // "a" of a byte segment that announces five characters.
        const char* partial;
    } cases[] = {
        {"numeric group 1000", Bits({{1, 4}, {3, 10}, {1000, 10}}), Version::Model2(1), "Invalid value", ""},
        {"numeric pair 100", Bits({{1, 4}, {2, 10}, {100, 7}}), Version::Model2(1), "Invalid value", ""},
        {"truncated count", ByteArray{0x10}, Version::Model2(1), "Truncated bit stream", ""},
        {"truncated data", Bits({{4, 4}, {5, 8}, {'a', 8}}, 0), Version::Model2(1), "Truncated bit stream", "a"},
        {"alphanumeric index 45", Bits({{1, 4}, {1, 10}, {7, 4}, {2, 4}, {1, 9}, {45, 6}}), Version::Model2(1),
         "Truncated bit stream", "7"},
        {"mode 6", Bits({{1, 4}, {1, 10}, {7, 4}, {6, 4}}), Version::Model2(1), "Invalid codec mode", "7"},
        {"hanzi subset 2", Bits({{13, 4}, {2, 4}, {1, 8}}), Version::Model2(1), "Unsupported HANZI subset", ""},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto r = Parse(std::move(c.bytes), c.version);
        EXPECT_EQ(r.error().type(), Error::Format);
        EXPECT_EQ(r.error().msg(), c.error);
        EXPECT_EQ(Plain(r), c.partial);
    }
}

TEST(QRDecodedBitStreamParserTest, EndOfStreamAndAlphanumericTable)
{
    ByteArray bytes{0x00, 0x10};
    BitSource bits(bytes);
    // The next four bits are 0000, the full-size QR terminator. The check has to leave the read
    // position alone, since the reads below count on whole bytes.
    EXPECT_TRUE(IsEndOfStream(bits, *Version::Model2(1)));
    bits.readBits(8);
    // The second byte is 0001 0000: its first four bits are not all zero, but its first three are,
    // so the same position ends an rMQR stream.
    EXPECT_FALSE(IsEndOfStream(bits, *Version::Model2(1)));
    EXPECT_TRUE(IsEndOfStream(bits, *Version::rMQR(1))); // 3-bit terminator
    bits.readBits(8);
    // Nothing is left to read, which also counts as the end.
    EXPECT_TRUE(IsEndOfStream(bits, *Version::Model2(1)));
    EXPECT_EQ(ToAlphaNumericChar(0), '0');
    EXPECT_EQ(ToAlphaNumericChar(36), ' ');
    EXPECT_EQ(ToAlphaNumericChar(44), ':');
    // The table has 45 characters, index 0 to 44, but a 6-bit field can hold up to 63, so the
    // range has to be checked.
    EXPECT_THROW(ToAlphaNumericChar(45), std::out_of_range);
}
