/*
 * Copyright 2026 Ormix developers
 */

#include "aztec/AZWriter.h"
#include "AZTestRead.h"
#include "MultiFormatWriter.h"
#include "Utf.h"
#include "aztec/AZEncoder.h"

#include "TestSupport.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

using namespace Ormix;
using namespace Ormix::Aztec;
using Ormix::Test::ExceptionMessage;

// Checks the Aztec writer from both ends: its matrices must equal those of the encoder called
// directly, and symbols it writes in several character sets must read back with the same text. Bad
// input has to throw with an exact message. The last test holds the multi-format writer to the
// same output as the Aztec writer, so a change to the defaults of either one shows up here.
TEST(AZWriterTest, DefaultsScalingAndOptions)
{
    // ISO-8859-1, 33 percent, automatic layers, no quiet zone
    EXPECT_EQ(Writer().encode(L"AZTEC", 0, 0), Encoder::Encode("AZTEC", 33, 0).matrix);
    EXPECT_EQ(Writer().encode(L"gr\u00FC\u00DF", 0, 0), Encoder::Encode("gr\xFC\xDF", 33, 0).matrix);
    EXPECT_EQ(Writer().setEccPercent(80).setLayers(-3).encode(L"AZTEC", 0, 0), Encoder::Encode("AZTEC", 80, -3).matrix);
    // 11 modules is the size of an Aztec rune; the smallest compact symbol has 15.
    EXPECT_EQ(Writer().setLayers(255).encode(L"A", 0, 0).width(), 11);

    // The symbol for "A" has 15 modules, and 2 more on each side make 19.
    const BitMatrix margin = Writer().setMargin(2).encode(L"A", 0, 0);
    EXPECT_EQ(margin.width(), 19);
    int left, top, width, height;
    // 100 / 15 rounds down to 6 pixels per module, so the symbol takes 90 pixels and (100 - 90) /
    // 2 = 5 remain on the left.
    ASSERT_TRUE(Writer().encode(L"A", 100, 100).findBoundingBox(left, top, width, height));
    EXPECT_EQ(width, 90); // 6 pixels per module, centred
    EXPECT_EQ(left, 5);
    // The narrow overload takes UTF-8, so both calls must lead to the same symbol.
    EXPECT_EQ(Writer().encode(std::string("caf\xC3\xA9"), 50, 50), Writer().encode(std::wstring(L"caf\u00E9"), 50, 50));
}

// A character set other than ISO-8859-1 is announced by its ECI, so the text reads back without guessing.
TEST(AZWriterTest, EncodingWithECI)
{
    struct
    {
        CharacterSet charset;
        std::wstring text;
        bool eci;
    } cases[] = {
        {CharacterSet::ISO_8859_1, L"gr\u00FC\u00DF", false},
        {CharacterSet::UTF_8, L"\u4E2D\u6587 \u00E9", true},
        {CharacterSet::SJIS, L"\u65E5\u672C", true},
        {CharacterSet::ISO_8859_7, L"\u03B1\u03B2\u03B3", true},
    };
    for (const auto& c : cases) {
        const Result r = Aztec::Test::ReadSymbol(Writer().setEncoding(c.charset).encode(c.text, 0, 0));
        ASSERT_TRUE(r.isValid()) << ToString(c.charset);
        EXPECT_EQ(r.hasECI(), c.eci) << ToString(c.charset);
        // The result text is UTF-8 and has to be widened before it can be compared.
        EXPECT_EQ(FromUtf8(r.text()), c.text) << ToString(c.charset);
    }
}

TEST(AZWriterTest, Errors)
{
    EXPECT_EQ(ExceptionMessage([] { Writer().encode(L"", 10, 10); }), "Found empty contents");
    EXPECT_EQ(ExceptionMessage([] { Writer().encode(std::string(), 10, 10); }), "Found empty contents");
    // Empty contents are refused for runes too.
    EXPECT_EQ(ExceptionMessage([] { Writer().setLayers(255).encode(L"", 0, 0); }), "Found empty contents");
    EXPECT_EQ(ExceptionMessage([] { Writer().encode(L"A", -1, 10); }), "Requested dimensions are invalid");
    // The default ISO-8859-1 has no code for this character.
    EXPECT_EQ(ExceptionMessage([] { Writer().encode(L"\u4E2D", 0, 0); }), "Unexpected charcode");
    EXPECT_EQ(ExceptionMessage([] { Writer().setEccPercent(101).encode(L"A", 0, 0); }),
              "Illegal value for eccPercent: 101");
    EXPECT_EQ(ExceptionMessage([] { Writer().setLayers(-5).encode(L"A", 0, 0); }), "Illegal value for layers: -5");
    // 100 lower-case letters need at least 500 bits, while a full symbol with one layer holds 128.
    EXPECT_EQ(ExceptionMessage([] { Writer().setLayers(1).encode(std::wstring(100, L'a'), 0, 0); }),
              "Data to large for user specified layer");
}

// The multi-format writer's 0..8 scale in eighths of 100 percent; values outside it keep the default 33.
TEST(AZWriterTest, MultiFormatWriterMapping)
{
    const std::wstring text(120, L'A');
    // Runs one step past both ends of the scale, so -1 and 9 exercise the fallback.
    for (int eccLevel = -1; eccLevel <= 9; ++eccLevel) {
        // Integer division rounds down: level 1 gives 12, level 3 gives 37 and level 8 gives 100.
        const int percent = eccLevel >= 0 && eccLevel <= 8 ? eccLevel * 100 / 8 : 33;
        EXPECT_EQ(MultiFormatWriter(BarcodeFormat::Aztec).setEccLevel(eccLevel).encode(text, 0, 0),
                  Writer().setEccPercent(percent).encode(text, 0, 0))
            << eccLevel;
    }
    // the levels matter: 0 and 8 give different symbols
    EXPECT_LT(MultiFormatWriter(BarcodeFormat::Aztec).setEccLevel(0).encode(text, 0, 0).width(),
              MultiFormatWriter(BarcodeFormat::Aztec).setEccLevel(8).encode(text, 0, 0).width());
    // A margin of -1 must act as if none had been set.
    EXPECT_EQ(MultiFormatWriter(BarcodeFormat::Aztec).setMargin(-1).encode(text, 0, 0), Writer().encode(text, 0, 0));
    EXPECT_EQ(MultiFormatWriter(BarcodeFormat::Aztec).setMargin(3).encode(text, 0, 0),
              Writer().setMargin(3).encode(text, 0, 0));
    EXPECT_EQ(MultiFormatWriter(BarcodeFormat::Aztec).setEncoding(CharacterSet::UTF_8).encode(L"\u00E9", 0, 0),
              Writer().setEncoding(CharacterSet::UTF_8).encode(L"\u00E9", 0, 0));
}
