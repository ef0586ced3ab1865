/*
 * Copyright 2026 Ormix developers
 */
#include "datamatrix/DMDecoder.h"
#include "datamatrix/DMBitLayout.h"
#include "datamatrix/DMDataBlock.h"
#include "datamatrix/DMVersion.h"

#include "DMTestSymbols.h"

#include "BitMatrix.h"
#include "GenericGF.h"
#include "ReedSolomonEncoder.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace Ormix;
using namespace Ormix::DataMatrix;

namespace {

DecoderResult Parse(ByteArray bytes, int height = 144, int width = 144)
{
    return DecodeBitStream(std::move(bytes), *VersionForDimensions(height, width));
}

std::string Bytes(const DecoderResult& r) { return std::string(r.content().bytes.asString()); }

} // namespace

// Codeword sequences and the bytes they decode to.
TEST(DMDecoderTest, Encodations)
{
    struct Case
    {
        const char* name;
        ByteArray codewords;
        std::string bytes;
    };
    const Case cases[] = {
        {"ASCII", {66, 67, 129}, "AB"},
        {"digit pairs", {130, 229, 142}, "009912"},
        {"upper shift", {235, 66}, "\xC1"},
        {"pad ends the data", {66, 129, 67}, "A"},
        {"C40 with unlatch", {230, 91, 11, 254, 66}, "AIMA"},
        {"C40 upper shift of space", {230, 10, 244}, "\xA0"}, // values 1, 30, 3
        {"C40 shift 1", {230, 0, 30}, std::string("\0P", 2)}, // values 0, 0, 29
        {"Text", {239, 91, 11, 254}, "aim"},
        {"Text shift 3", {239, 12, 191, 254}, "Ai"},  // values 2, 1, 22
        {"ANSI X12", {238, 6, 162, 254}, "*>D"},      // values 1, 2, 17
        {"EDIFACT", {240, 0x04, 0x20, 0xC4}, "ABCD"}, // 1, 2, 3, 4; ends with the data
        {"EDIFACT unlatch skips to a codeword boundary", {240, 0x7C, 66, 67}, "AB"},
        {"EDIFACT with fewer than 3 codewords left", {240, 66, 67}, "AB"},
        {"Base 256", {231, 47, 194, 89, 239}, "\x01\x02\x03"},
        {"Base 256 to the end", {231, 44, 2, 153}, "AB"},
        {"macro 05",
         {236, 66},
         "[)>\x1E"
         "05\x1D"
         "A\x1E\x04"},
        {"macro 06",
         {237, 66},
         "[)>\x1E"
         "06\x1D"
         "A\x1E\x04"},
        {"FNC1 later is GS",
         {66, 67, 232, 68},
         "AB\x1D"
         "C"},
        {"unlatch as the last codeword", {66, 254}, "A"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto r = Parse(c.codewords);
        EXPECT_FALSE(r.error()) << r.error().msg();
        EXPECT_EQ(Bytes(r), c.bytes);
    }
}

// Errors: recorded ones keep decoding, thrown ones end it; the content so far stays. Running out of codewords
// inside a header, an ECI designator or a Base 256 count, a C40/Text/X12 pair of zeros (no triple) and ECI values
// beyond 999999 are format errors, not reads past the data or table reads at -1.
TEST(DMDecoderTest, Errors)
{
    struct Case
    {
        const char* name;
        ByteArray codewords;
        std::string bytes;
        std::string msg;
    };
    const Case cases[] = {
        {"0 codeword", {66, 0, 67}, "AB", "invalid 0 code word"},
        {"unused codeword", {66, 250, 67}, "AB", "invalid code word"},
        {"unlatch before pad", {66, 254, 129}, "A", "invalid code word"},
        {"C40 value above 39", {66, 230, 250, 1}, "A", "invalid value in C40 or Text segment"},
        {"C40 pair of zeros", {66, 230, 0, 0}, "A", "invalid value in C40 or Text segment"},
        {"Text pair of zeros", {239, 0, 0}, "", "invalid value in C40 or Text segment"},
        {"X12 pair of zeros", {238, 0, 0}, "", "invalid value in AnsiX12 segment"},
        {"X12 value above 39", {238, 250, 1}, "", "invalid value in AnsiX12 segment"},
        {"Text shift 3 above 31", {239, 17, 252}, "", "invalid value in C40 or Text segment"}, // values 2, 35, 3
        {"structured append not first", {66, 233, 0x21, 1, 2}, "A", "structured append tag must be first code word"},
        {"structured append header cut off", {233, 0x21}, "", "structured append header runs past the end of the data"},
        {"ECI cut off", {66, 241}, "A", "ECI designator runs past the end of the data"},
        {"ECI two codewords cut off", {241, 130}, "", "ECI designator runs past the end of the data"},
        {"ECI codeword 0", {241, 0, 66}, "", "invalid ECI value"},
        {"ECI above 999999", {241, 255, 255, 255}, "", "invalid ECI value"},
        {"Base 256 count cut off", {231}, "", "Base 256 segment runs past the end of the data"},
        {"Base 256 count beyond the data", {231, 47, 194}, "", "Base 256 segment runs past the end of the data"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto r = Parse(c.codewords);
        EXPECT_EQ(r.error().type(), Error::Format);
        EXPECT_EQ(r.error().msg(), c.msg);
        EXPECT_EQ(Bytes(r), c.bytes);
    }
}

TEST(DMDecoderTest, SymbologyIdentifierAndFlags)
{
    struct Case
    {
        ByteArray codewords;
        int height, width;
        std::string id;
        std::string bytes;
    };
    const Case cases[] = {
        {{66}, 10, 10, "]d1", "A"},
        {{232, 49, 50}, 10, 10, "]d2", "01"}, // FNC1 first: GS1
        {{66, 232, 67}, 10, 10, "]d3", "AB"}, // FNC1 second: AIM
        {{232, 66}, 8, 48, "]d8", "A"},       // extension size
        {{66}, 8, 48, "]d7", "A"},
        {{233, 0x21, 1, 2, 232, 66}, 10, 10, "]d2", "A"}, // FNC1 right after the structured-append header
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.id);
        auto r = Parse(c.codewords, c.height, c.width);
        EXPECT_FALSE(r.error());
        EXPECT_EQ(r.content().symbology.toString(), c.id);
        EXPECT_EQ(r.content().symbology.aiFlag == ApplicationIndicator::GS1, c.id[2] == '2' || c.id[2] == '8');
        EXPECT_EQ(Bytes(r), c.bytes);
    }

    // structured append: index = high nibble, count = 17 - low nibble (0 when unknown or not above the index)
    struct SA
    {
        int s, index, count;
    };
    for (auto [s, index, count] : {SA{0x21, 2, 16}, {0x10, 1, 0}, {0xF2, 15, 0}, {0x0E, 0, 3}}) {
        auto r = Parse({233, static_cast<uint8_t>(s), 1, 2, 66});
        EXPECT_EQ(r.sequence().index, index);
        EXPECT_EQ(r.sequence().count, count);
        EXPECT_EQ(r.sequence().id, "258");
    }

    auto init = Parse({66, 234, 67});
    EXPECT_TRUE(init.readerInit());
    EXPECT_EQ(init.error().msg(), "reader programming tag must be first code word");
    EXPECT_EQ(Bytes(init), "AB");
    EXPECT_TRUE(Parse({234, 66}).readerInit());

    // ECI 26 (UTF-8) then the bytes of "é"
    auto eci = Parse({241, 27, 235, 68, 235, 42});
    EXPECT_FALSE(eci.error());
    EXPECT_TRUE(eci.content().hasECI);
    EXPECT_EQ(eci.content().text(TextMode::Plain), "\xC3\xA9");
    EXPECT_EQ(eci.content().symbology.toString(true), "]d4");
}

TEST(DMDecoderTest, DecodeTriple)
{
    ByteArray bytes{91, 11, 254, 0, 0, 7};
    BitSource bits(bytes);
    auto t = DecodedBitStreamParser::DecodeNextTriple(bits);
    ASSERT_TRUE(t);
    EXPECT_EQ(*t, (std::array<int, 3>{14, 22, 26}));
    EXPECT_FALSE(DecodedBitStreamParser::DecodeNextTriple(bits)); // unlatch
    t = DecodedBitStreamParser::DecodeNextTriple(bits);
    ASSERT_TRUE(t);
    EXPECT_EQ((*t)[0], -1);
    EXPECT_FALSE(DecodedBitStreamParser::DecodeNextTriple(bits)); // 8 bits left
}

// Whole symbols: error correction, mirrored grids, the 144x144 block order and the sizes the decoder refuses.
TEST(DMDecoderTest, Symbols)
{
    const ByteArray hello{73, 102, 109, 109, 112}; // "Hello"
    for (auto [h, w] : {std::pair{10, 10}, {8, 18}, {8, 32}, {52, 52}, {16, 48}, {26, 64}, {8, 144}}) {
        SCOPED_TRACE(std::to_string(h) + "x" + std::to_string(w));
        const Version& v = *VersionForDimensions(h, w);
        BitMatrix bits = MakeSymbol(ByteArray{73, 102, 109}, v);
        auto r = Decode(bits);
        EXPECT_TRUE(r.isValid());
        EXPECT_EQ(Bytes(r), "Hel");
        EXPECT_EQ(r.versionNumber(), v.number);
        EXPECT_FALSE(r.isMirrored());

        // a few modules flipped are corrected
        bits.flip(1, 1);
        bits.flip(3, h - 3);
        EXPECT_EQ(Bytes(Decode(bits)), "Hel");

        // the mirror image (transposed about the anti-diagonal, L kept in place) reads with the mirrored flag
        BitMatrix m(h, w);
        for (int y = 0; y < w; ++y)
            for (int x = 0; x < h; ++x) m.set(x, y, bits.get(w - 1 - y, h - 1 - x));
        auto rm = Decode(m);
        EXPECT_EQ(Bytes(rm), "Hel");
        EXPECT_TRUE(rm.isMirrored());
    }

    // a rectangular symbol beyond correction keeps its checksum error, not the mirrored size's
    BitMatrix bad = MakeSymbol(hello, *VersionForDimensions(8, 18));
    for (int x = 1; x < 17; ++x) bad.flip(x, 3);
    auto rb = Decode(bad);
    EXPECT_EQ(rb.error().type(), Error::Checksum);
    EXPECT_FALSE(rb.isMirrored());

    // 144x144 written with the error correction dealt from block 8 decodes through the retry
    const Version& v144 = *VersionForDimensions(144, 144);
    for (int shift : {0, 8}) {
        auto r = Decode(MakeSymbol(hello, v144, shift));
        EXPECT_EQ(Bytes(r), "Hello") << shift;
    }

    EXPECT_EQ(Decode(BitMatrix(11, 11)).error().msg(), "Invalid matrix dimension");
    EXPECT_EQ(Decode(BitMatrix()).error().msg(), "Invalid matrix dimension");
    BitMatrix black(12, 12);
    black.setRegion(0, 0, 12, 12);
    EXPECT_EQ(Decode(black).error().type(), Error::Checksum);
}
