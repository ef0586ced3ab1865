/*
 * Copyright 2026 Ormix developers
 */

#include "qrcode/QRWriter.h"
#include "QREncoderTestDecode.h"
#include "TestSupport.h"
#include "qrcode/QREncoder.h"

#include <gtest/gtest.h>

using namespace Ormix;
using Ormix::Test::ExceptionMessage;
using namespace Ormix::QRCode;

// Builds the symbol both through Writer and by calling Encode directly, then compares them pixel
// by pixel, so the writer may add margin and scale but change no module. HELLO gives 21 x 21
// modules, and 21 + 2 * 4 = 29.
TEST(QRWriterTest, ScalingAndMargin)
{
    Writer writer;
    // 0 x 0: one pixel per module and the default quiet zone of 4
    const BitMatrix natural = writer.encode(L"HELLO", 0, 0);
    EXPECT_EQ(natural.width(), 29);
    EXPECT_EQ(natural.height(), 29);
    const EncodedSymbol symbol = Encode(L"HELLO", ErrorCorrectionLevel::Low, CharacterSet::Unknown, 0, false, -1);
    for (int y = 0; y < 29; ++y)
        for (int x = 0; x < 29; ++x) {
            // The symbol covers pixels 4 to 24 in both directions. As && stops when inside is
            // false, margin pixels are expected to be light and never index the symbol below 0 or
            // above 20.
            const bool inside = x >= 4 && y >= 4 && x < 25 && y < 25;
            ASSERT_EQ(natural.get(x, y), inside && symbol.matrix.get(x - 4, y - 4)) << x << "," << y;
        }
    // 100 x 100: 4 pixels per module, centred
    const BitMatrix scaled = writer.encode(L"HELLO", 100, 100);
    EXPECT_EQ(scaled.width(), 100);
    int left, top, width, height;
    // The four numbers are uninitialised until a box is found, so a failure has to end the test
    // here. 100 / 21 gives 4 pixels per module, 21 * 4 = 84, and (100 - 84) / 2 leaves 8.
    ASSERT_TRUE(scaled.findBoundingBox(left, top, width, height));
    EXPECT_EQ(left, 8);
    EXPECT_EQ(top, 8);
    EXPECT_EQ(width, 84);
    // margin 0 and a symbol without quiet zone
    EXPECT_EQ(Writer().setMargin(0).encode(L"HELLO", 0, 0), symbol.matrix);
}

TEST(QRWriterTest, Options)
{
    // Crops the margin because TakeApart gets the bare symbol. This works at one pixel per module,
    // hence the 0 x 0 sizes below, and margin must equal the writer's: 2 where it is set,
    // otherwise the default 4.
    auto read = [](const BitMatrix& m, int margin) {
        BitMatrix symbol(m.width() - 2 * margin, m.height() - 2 * margin);
        for (int y = 0; y < symbol.height(); ++y)
            for (int x = 0; x < symbol.width(); ++x) symbol.set(x, y, m.get(x + margin, y + margin));
        return QRCode::Test::TakeApart(symbol);
    };
    const auto parts = read(Writer()
                                .setErrorCorrectionLevel(ErrorCorrectionLevel::Quality)
                                .setEncoding(CharacterSet::UTF_8)
                                .setVersionNumber(5)
                                .setMaskPattern(6)
                                .setMargin(2)
                                .encode(std::string("gr\xC3\xBC\xC3\x9F"), 0, 0),
                            2);
    EXPECT_EQ(parts.ecLevel, ErrorCorrectionLevel::Quality);
    EXPECT_EQ(parts.versionNumber, 5);
    EXPECT_EQ(parts.maskPattern, 6);
    EXPECT_EQ(parts.eci, 26);
    EXPECT_EQ(parts.text, L"gr\u00FC\u00DF");
    EXPECT_TRUE(read(Writer().setGs1Format(true).encode(L"0104912345123459", 0, 0), 4).gs1);
    // UTF-8 and wide input give the same symbol
    EXPECT_EQ(Writer().encode(std::string("caf\xC3\xA9"), 50, 50), Writer().encode(std::wstring(L"caf\u00E9"), 50, 50));
}

TEST(QRWriterTest, Errors)
{
    EXPECT_EQ(ExceptionMessage([] { Writer().encode(L"", 10, 10); }), "Found empty contents");
    EXPECT_EQ(ExceptionMessage([] { Writer().encode(std::string(), 10, 10); }), "Found empty contents");
    EXPECT_EQ(ExceptionMessage([] { Writer().encode(L"A", -1, 10); }), "Requested dimensions are invalid");
    EXPECT_EQ(ExceptionMessage([] { Writer().encode(L"A", 10, -1); }), "Requested dimensions are invalid");
    // Lower case letters are outside QR's alphanumeric set and take a byte each. The largest
    // symbol holds 1273 bytes at level High, so 1300 cannot fit.
    EXPECT_EQ(ExceptionMessage([] {
                  Writer().setErrorCorrectionLevel(ErrorCorrectionLevel::High).encode(std::wstring(1300, L'a'), 0, 0);
              }),
              "Data too big");
    EXPECT_EQ(ExceptionMessage([] { Writer().setEncoding(CharacterSet::ISO_8859_5).encode(L"\u65E5", 0, 0); }),
              "Unexpected charcode");
}
