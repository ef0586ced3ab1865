/*
 * Copyright 2026 Ormix developers
 */

#include "GenericGF.h"
#include "ReedSolomonDecoder.h"
#include "datamatrix/DMECEncoder.h"
#include "datamatrix/DMHighLevelEncoder.h"
#include "datamatrix/DMSymbolInfo.h"
#include "datamatrix/DMVersion.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace Ormix;
using namespace Ormix::DataMatrix;

namespace {

// Checks the Data Matrix encoder stage by stage: the symbol size table and its lookup, the
// Reed-Solomon step, and the conversion of text to data codewords. Encode returns data codewords
// already padded to the capacity of the chosen symbol, and EncodeECC200 then appends the error
// correction, so it needs the same SymbolInfo that the padding was made for. The helpers here turn
// byte arrays into int vectors, so that expected codewords can be written and reported as plain
// numbers.
std::vector<int> Codewords(const ByteArray& bytes) { return {bytes.begin(), bytes.end()}; }

// The four -1 arguments leave the minimum and maximum size open, so that only the text and the
// shape decide the symbol. The result still contains the padding.
std::vector<int> Encoded(const std::wstring& text, SymbolShape shape = SymbolShape::None)
{
    return Codewords(Encode(text, CharacterSet::ISO_8859_1, shape, -1, -1, -1, -1));
}

// The codewords up to (not including) the first pad codeword 129.
std::vector<int> Unpadded(const std::wstring& text)
{
    // Cutting at 129 is valid only while no data codeword has that value. ASCII characters give at
    // most 128 and digit pairs start at 130, but packed C40 or Text codewords could contain it, so
    // check this when adding texts.
    std::vector<int> cw = Encoded(text);
    for (std::size_t i = 0; i < cw.size(); ++i)
        if (cw[i] == 129) return {cw.begin(), cw.begin() + i};
    // No pad codeword means that the message fills its symbol exactly, as "123456" does with three
    // codewords in the 10x10.
    return cw;
}

} // namespace

TEST(DMSymbolInfoTest, TableAgreesWithTheDecoderSizes)
{
    // every encoder size is one of the decoder's standard sizes with the same codewords and block structure,
    // and its mapping matrix has room for exactly its codewords
    int count = 0;
    for (const SymbolInfo* s = SymbolInfo::begin(); s != SymbolInfo::end(); ++s, ++count) {
        SCOPED_TRACE(std::to_string(s->symbolHeight()) + "x" + std::to_string(s->symbolWidth()));
        const Version* v = VersionForDimensions(s->symbolHeight(), s->symbolWidth());
        // Fatal on purpose, because the checks below dereference v.
        ASSERT_NE(v, nullptr);
        // Versions from 31 on are the extension sizes, which the encoder table does not offer.
        EXPECT_LE(v->number, 30);
        EXPECT_EQ(s->isRectangular, s->symbolWidth() != s->symbolHeight());
        EXPECT_EQ(v->regionWidth, s->regionWidth);
        EXPECT_EQ(v->regionHeight, s->regionHeight);
        EXPECT_EQ(v->ecBlocks.totalDataCodewords(), s->dataCodewords);
        EXPECT_EQ(v->totalCodewords(), s->dataCodewords + s->ecCodewords);
        EXPECT_EQ(v->ecBlocks.numBlocks(), s->interleavedBlockCount());
        EXPECT_EQ(v->ecBlocks.ecCodewordsPerBlock, s->errorLengthForInterleavedBlock());
        // The lengths are summed one by one because blocks can differ: in the 144x144 symbol eight
        // blocks of 156 and two of 155 make 1558.
        int data = 0;
        for (int i = 0; i < s->interleavedBlockCount(); ++i) data += s->dataLengthForInterleavedBlock(i);
        EXPECT_EQ(data, s->dataCodewords);
        // The integer division drops the spare modules of some sizes: 12x12 has a 10x10 matrix,
        // and 100 / 8 gives 12 codewords with four modules left over.
        EXPECT_EQ(s->matrixWidth() * s->matrixHeight() / 8, s->dataCodewords + s->ecCodewords);
        // Capacities must not decrease along the table. Equal neighbours are allowed, since 12x12
        // and 8x18 both hold 5. The first entry has no predecessor to compare with.
        if (s != SymbolInfo::begin()) { EXPECT_GE(s->dataCodewords, (s - 1)->dataCodewords); }
    }
    EXPECT_EQ(count, 30);
}

TEST(DMSymbolInfoTest, Lookup)
{
    // The limits are given width first but the expected size height first, so the row with minimum
    // 20, 12 expects height 12 and width 26.
    struct Case
    {
        int data;
        SymbolShape shape;
        int minW, minH, maxW, maxH;
        int height, width; // 0: none
    };
    // The rows sit on capacity limits: 49 is the most a rectangle holds and 1558 the most of all
    // sizes, so 50 and 1559 find nothing. With a minimum width of 20 and height of 12, 8x32 is
    // wide enough but too low, which leaves 12x26.
    const Case cases[] = {
        {1, SymbolShape::None, -1, -1, -1, -1, 10, 10},
        {5, SymbolShape::None, -1, -1, -1, -1, 12, 12}, // the square before the rectangle of equal capacity
        {5, SymbolShape::Rectangle, -1, -1, -1, -1, 8, 18},
        {6, SymbolShape::None, -1, -1, -1, -1, 14, 14},
        {10, SymbolShape::None, -1, -1, -1, -1, 8, 32},
        {10, SymbolShape::Square, -1, -1, -1, -1, 16, 16},
        {49, SymbolShape::Rectangle, -1, -1, -1, -1, 16, 48},
        {50, SymbolShape::Rectangle, -1, -1, -1, -1, 0, 0},
        {1558, SymbolShape::None, -1, -1, -1, -1, 144, 144},
        {1559, SymbolShape::None, -1, -1, -1, -1, 0, 0},
        {1, SymbolShape::None, 20, 20, -1, -1, 20, 20},
        {1, SymbolShape::None, -1, 20, -1, -1, 10, 10}, // half a pair switches the pair off
        {1, SymbolShape::None, 20, 12, -1, -1, 12, 26},
        {23, SymbolShape::None, -1, -1, 22, 22, 22, 22},
        {31, SymbolShape::None, -1, -1, 22, 22, 0, 0},
        {31, SymbolShape::None, -1, -1, 36, 16, 16, 36},
    };
    for (const Case& c : cases) {
        const SymbolInfo* s = SymbolInfo::Lookup(c.data, c.shape, c.minW, c.minH, c.maxW, c.maxH);
        SCOPED_TRACE(c.data);
        if (c.height == 0) {
            EXPECT_EQ(s, nullptr);
        } else {
            ASSERT_NE(s, nullptr);
            EXPECT_EQ(s->symbolHeight(), c.height);
            EXPECT_EQ(s->symbolWidth(), c.width);
        }
    }
    // Comparing pointers is enough here, as equal pointers mean the same table entry. The bool
    // overload with false excludes rectangles.
    EXPECT_EQ(SymbolInfo::Lookup(5), SymbolInfo::Lookup(5, SymbolShape::None));
    EXPECT_EQ(SymbolInfo::Lookup(10, false), SymbolInfo::Lookup(10, SymbolShape::Square));

    // A hand-made entry outside the table whose numbers allow no arrangement of data regions; both
    // getters have to throw instead of returning a count.
    const SymbolInfo bad{false, 3, 5, 8, 8, 3, 3, 5};
    EXPECT_THROW(bad.horizontalDataRegions(), std::out_of_range);
    EXPECT_THROW(bad.verticalDataRegions(), std::out_of_range);
}

TEST(DMECEncoderTest, GeneratorPolynomials)
{
    // ISO/IEC 16022 Annex E, factors for 5 and 7 error-correction codewords
    const auto g5 = GeneratorCoefficients(5);
    // The constant term comes first and the leading coefficient 1 is left out, so a polynomial of
    // degree 5 has five entries.
    EXPECT_EQ(std::vector<int>(g5.begin(), g5.end()), (std::vector<int>{228, 48, 15, 111, 62}));
    const auto g7 = GeneratorCoefficients(7);
    EXPECT_EQ(std::vector<int>(g7.begin(), g7.end()), (std::vector<int>{23, 68, 144, 134, 240, 92, 254}));
    // No symbol size uses 6 error-correction codewords per block; the answer is an empty range,
    // not an exception.
    EXPECT_TRUE(GeneratorCoefficients(6).empty());
}

TEST(DMECEncoderTest, ExampleOfTheStandard)
{
    // ISO/IEC 16022 Annex O: "123456" in the 10x10 symbol
    ByteArray cw{142, 164, 186};
    // Works in place: the three data codewords stay in front and five error-correction codewords
    // are appended. The data are digit pairs plus 130, so 12 becomes 142.
    EncodeECC200(cw, *SymbolInfo::Lookup(3));
    EXPECT_EQ(Codewords(cw), (std::vector<int>{142, 164, 186, 114, 25, 5, 88, 102}));

    // The 10x10 symbol takes exactly three data codewords, so unpadded input is refused.
    ByteArray wrong{1, 2};
    EXPECT_THROW(EncodeECC200(wrong, *SymbolInfo::Lookup(3)), std::invalid_argument);
}

TEST(DMECEncoderTest, EveryBlockOfEverySizeIsAReedSolomonCodeword)
{
    for (const SymbolInfo* s = SymbolInfo::begin(); s != SymbolInfo::end(); ++s) {
        SCOPED_TRACE(s->dataCodewords);
        ByteArray cw(s->dataCodewords);
        // Since 37 is odd, the low eight bits repeat only after 256 codewords, so exchanged
        // neighbours always differ.
        for (int i = 0; i < s->dataCodewords; ++i) cw[i] = static_cast<std::uint8_t>(i * 37 + 11);
        EncodeECC200(cw, *s);
        ASSERT_EQ(static_cast<int>(cw.size()), s->dataCodewords + s->ecCodewords);
        const int blocks = s->interleavedBlockCount();
        for (int b = 0; b < blocks; ++b) {
            std::vector<int> block;
            // Undoes the interleaving: codeword i of block b lies at b + i * blocks, and the error
            // correction is dealt the same way after all the data.
            for (int i = 0; i < s->dataLengthForInterleavedBlock(b); ++i) block.push_back(cw[b + i * blocks]);
            for (int i = 0; i < s->blockEcCodewords; ++i) block.push_back(cw[s->dataCodewords + b + i * blocks]);
            // The decoder may repair the block and still report success. Only an unchanged block
            // shows that there was nothing to correct.
            const std::vector<int> sent = block;
            ASSERT_TRUE(ReedSolomonDecode(GenericGF::DataMatrixField256(), block, s->blockEcCodewords));
            EXPECT_EQ(block, sent) << "block " << b;
        }
    }
}

TEST(DMHighLevelEncoderTest, Codewords)
{
    struct Case
    {
        std::wstring text;
        std::vector<int> codewords; // before padding
    };
    // C40 packs three values into two codewords: A, B, C are 14, 15, 16, and 14 * 1600 + 15 * 40 +
    // 16 + 1 = 23017 = 89 * 256 + 233. The twelve-letter texts need 9 codewords with the latch, so
    // they land in a symbol of 10 and the unlatch 254 takes the last place.
    const Case cases[] = {
        {L"123456", {142, 164, 186}},                                       // fills the 10x10 symbol
        {L"1", {50}},                                                       // a single digit
        {L"12345", {142, 164, 54}},                                         // odd digit run
        {L"ABC", {66, 67, 68}},                                             // short upper case stays in ASCII
        {L"ABCDE", {66, 67, 68, 69, 70}},                                   //
        {L"ABCDEF", {230, 89, 233, 109, 36}},                               // C40 fills the 12x12 symbol: no unlatch
        {L"ABCDEFGHIJKL", {230, 89, 233, 109, 36, 128, 95, 147, 154, 254}}, // C40 and X12 tie: C40
        {L"abcdefghijkl", {239, 89, 233, 109, 36, 128, 95, 147, 154, 254}}, // Text
        {L"\xE9", {235, 106}},                                              // upper shift
        {L"\x7F", {128}},                                                   //
    };
    for (const Case& c : cases) EXPECT_EQ(Unpadded(c.text), c.codewords) << std::string(c.text.begin(), c.text.end());
}

TEST(DMHighLevelEncoderTest, Padding)
{
    // "A" in the 10x10 symbol: the first pad is 129, the others follow the 253-state randomisation
    EXPECT_EQ(Encoded(L"A"), (std::vector<int>{66, 129, 70}));
    EXPECT_EQ(Encoded(L"A", SymbolShape::Square).size(), 3u);
    EXPECT_EQ(Encoded(L"A", SymbolShape::Rectangle).size(), 5u); // 8x18
    // position 4: 129 + (149 * 4 mod 253) + 1 = 220
    const std::vector<int> r = Encoded(L"A", SymbolShape::Rectangle);
    // Positions count from 1, and sums above 254 are reduced by 254. Position 5: 149 * 5 mod 253 =
    // 239, then 129 + 239 + 1 = 369, which becomes 115.
    EXPECT_EQ(r, (std::vector<int>{66, 129, 70, 220, 115}));
}

TEST(DMHighLevelEncoderTest, MacroHeaders)
{
    const std::wstring inner = L"ABC";
    // The literal is split because a hex escape takes every hex digit that follows: unsplit,
    // "\x1E05" would be a single character.
    const std::vector<int> m05 = Unpadded(std::wstring(L"[)>\x1E"
                                                       L"05\x1D") +
                                          inner + L"\x1E\x04");
    // The single codeword 236 stands for the seven header characters and the two of the trailer,
    // so only the inner text remains.
    EXPECT_EQ(m05, (std::vector<int>{236, 66, 67, 68}));
    const std::vector<int> m06 = Unpadded(std::wstring(L"[)>\x1E"
                                                       L"06\x1D") +
                                          inner + L"\x1E\x04");
    EXPECT_EQ(m06, (std::vector<int>{237, 66, 67, 68}));
    // without the trailer the header is ordinary data
    EXPECT_NE(Unpadded(std::wstring(L"[)>\x1E"
                                    L"05\x1D") +
                       inner)
                  .front(),
              236);
}

TEST(DMHighLevelEncoderTest, GS1AndECI)
{
    // The leading 232 is FNC1, which marks GS1 data; 131 is the digit pair 01 plus 130, and 129
    // pads to three codewords.
    EXPECT_EQ(Codewords(Encode(L"01", CharacterSet::ISO_8859_1, SymbolShape::None, -1, -1, -1, -1, true)),
              (std::vector<int>{232, 131, 129}));
    // GS in GS1 data is FNC1
    EXPECT_EQ(Codewords(Encode(L"1\x1D", CharacterSet::ISO_8859_1, SymbolShape::None, -1, -1, -1, -1, true)),
              (std::vector<int>{232, 50, 232}));
    // UTF-8 is announced as ECI 26; ISO-8859-1 (the default) and Unknown are not announced
    EXPECT_EQ(Codewords(Encode(L"\xE9", CharacterSet::UTF_8, SymbolShape::None, -1, -1, -1, -1)),
              (std::vector<int>{241, 27, 235, 68, 235, 42, 129, 56})); // C3 A9, padded to 14x14
    // An announced character set would put 241 in front; 66 is already the letter A.
    EXPECT_EQ(Codewords(Encode(L"A", CharacterSet::Unknown, SymbolShape::None, -1, -1, -1, -1)).front(), 66);
    EXPECT_EQ(Codewords(Encode(L"A", CharacterSet::ISO_8859_1, SymbolShape::None, -1, -1, -1, -1)).front(), 66);
    // ECI 899 (binary) takes two codewords: (899 - 127) / 254 + 128, (899 - 127) % 254 + 1
    EXPECT_EQ(Codewords(Encode(L"A", CharacterSet::BINARY, SymbolShape::None, -1, -1, -1, -1)),
              (std::vector<int>{241, 131, 11, 66, 129}));
}

TEST(DMHighLevelEncoderTest, Errors)
{
    // Caught by hand because the message is checked too. The count is 1 + 1 + 1559 = 1561, above
    // the capacity of 1558.
    try {
        Encode(std::wstring(1559, L'\xE9'));
        FAIL();
    } catch (const std::invalid_argument& e) {
        EXPECT_STREQ(
            e.what(),
            "Can't find a symbol arrangement that matches the message. Data codewords: 1561"); // latch, length, bytes
    }
    // 1558 digit pairs and a single digit make 1559 codewords, one too many; the 3116 digits
    // further down make exactly 1558 and fit.
    EXPECT_THROW(Encode(std::wstring(3117, L'1')), std::invalid_argument);
    // far beyond any symbol: refused at once, with a lower bound of the codewords
    try {
        // The expected number equals the densest conceivable packing: one macro codeword for nine
        // characters and digit pairs for the other 999991, 1 + 499996 = 499997.
        Encode(std::wstring(1000000, L'a'));
        FAIL();
    } catch (const std::invalid_argument& e) {
        EXPECT_STREQ(e.what(), "Can't find a symbol arrangement that matches the message. Data codewords: 499997");
    }
    EXPECT_NO_THROW(Encode(std::wstring(3116, L'1')));
    EXPECT_THROW(Encode(L"\x3A9"), std::invalid_argument); // not in ISO-8859-1
    // The text needs five codewords, but the maximum size of 10x10 holds three.
    EXPECT_THROW(Encode(L"ABCDEF", CharacterSet::ISO_8859_1, SymbolShape::None, -1, -1, 10, 10), std::invalid_argument);
}
