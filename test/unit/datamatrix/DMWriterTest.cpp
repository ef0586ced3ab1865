/*
 * Copyright 2026 Ormix developers
 */

#include "datamatrix/DMWriter.h"
#include "MultiFormatWriter.h"
#include "datamatrix/DMSymbolInfo.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

using namespace Ormix;
using namespace Ormix::DataMatrix;

namespace {

// Checks symbols made by the Data Matrix writer module by module, by size and by error text. Most
// checks encode a very short message, so the options set on the writer, not the data, decide the
// symbol. Expected symbols are either computed from the chosen SymbolInfo or taken from a second,
// equivalent encode call. MultiFormatWriter is tested only by comparing its output with that of
// the plain writer. For the error checks a helper turns a thrown std::invalid_argument into its
// message, and a call that succeeds gives "no exception", which matches none of the expected
// texts.
std::string MessageOf(const Writer& writer, const std::wstring& text, int width = 0, int height = 0)
{
    try {
        writer.encode(text, width, height);
    } catch (const std::invalid_argument& e) {
        return e.what();
    }
    return "no exception";
}

} // namespace

TEST(DMWriterTest, FinderAndTimingBordersOfEveryRegion)
{
    // one size per region layout: 1, 2 (rectangle), 4, 16 and 36 regions
    for (int data : {3, 10, 62, 280, 1558}) {
        const SymbolInfo& info = *SymbolInfo::Lookup(data, data == 10 ? SymbolShape::Rectangle : SymbolShape::None);
        SCOPED_TRACE(data);
        // "A" alone would get the smallest symbol, so the minimum size forces the wanted region
        // layout. With margin 0 a pixel coordinate is also a module coordinate.
        const BitMatrix symbol = Writer()
                                     .setMargin(0)
                                     .setShapeHint(info.isRectangular ? SymbolShape::Rectangle : SymbolShape::Square)
                                     .setMinSize(info.symbolWidth(), info.symbolHeight())
                                     .encode(L"A", 0, 0);
        ASSERT_EQ(symbol.width(), info.symbolWidth());
        ASSERT_EQ(symbol.height(), info.symbolHeight());
        // Each region has one border module on every side, hence the 2 added to its data size.
        const int rw = info.regionWidth + 2, rh = info.regionHeight + 2;
        for (int y = 0; y < symbol.height(); ++y)
            for (int x = 0; x < symbol.width(); ++x) {
                // rx and ry are positions within one region. The solid L is tested first because
                // it owns the corners it shares with the timing patterns.
                const int rx = x % rw, ry = y % rh;
                bool expected;
                if (rx == 0 || ry == rh - 1)
                    expected = true; // solid L
                else if (ry == 0)
                    expected = x % 2 == 0; // top timing
                else if (rx == rw - 1)
                    expected = ry % 2 == 1; // right timing
                else
                    continue;
                // Interior modules were skipped above, since they depend on the data.
                ASSERT_EQ(symbol.get(x, y), expected) << x << "," << y;
            }
    }
}

TEST(DMWriterTest, ShapeSizeAndScaling)
{
    EXPECT_EQ(Writer().setMargin(0).encode(L"A", 0, 0).width(), 10);
    EXPECT_EQ(Writer().setMargin(0).setShapeHint(SymbolShape::Square).encode(L"A", 0, 0).width(), 10);
    const BitMatrix rect = Writer().setMargin(0).setShapeHint(SymbolShape::Rectangle).encode(L"A", 0, 0);
    EXPECT_EQ(rect.width(), 18);
    EXPECT_EQ(rect.height(), 8);
    // minimum and maximum sizes
    EXPECT_EQ(Writer().setMargin(0).setMinSize(20, 20).encode(L"A", 0, 0).width(), 20);
    // At most 12 rows rule out every square above 12 x 12, so 20 letters can only go into a
    // rectangle, here one 26 wide.
    EXPECT_EQ(Writer().setMargin(0).setMaxSize(26, 12).encode(std::wstring(20, L'a'), 0, 0).width(), 26);
    // default quiet zone of one module; scaling by whole modules, centred
    const BitMatrix natural = Writer().encode(L"A", 0, 0);
    // 10 modules plus a quiet zone of 1 on both sides.
    EXPECT_EQ(natural.width(), 12);
    EXPECT_FALSE(natural.get(0, 1));
    // The first module inside the margin is the top end of the solid L, so it is dark.
    EXPECT_TRUE(natural.get(1, 1));
    const BitMatrix scaled = Writer().encode(L"A", 50, 50);
    EXPECT_EQ(scaled.width(), 50);
    int left, top, width, height;
    ASSERT_TRUE(scaled.findBoundingBox(left, top, width, height));
    EXPECT_EQ(width, 40); // 4 pixels per module: 12 x 4 = 48 <= 50
    // The 2 pixels left over (50 - 48) are split into 1 on each side, and the quiet zone adds 4: 1
    // + 4 = 5.
    EXPECT_EQ(left, 5);
    // UTF-8 and wide text give the same symbol
    EXPECT_EQ(Writer().encode(std::string("\xc3\xa9t\xc3\xa9"), 0, 0), Writer().encode(L"\u00e9t\u00e9", 0, 0));
}

TEST(DMWriterTest, Errors)
{
    EXPECT_EQ(MessageOf(Writer(), L""), "Found empty contents");
    EXPECT_EQ(MessageOf(Writer(), L"A", -1, 0), "Requested dimensions are invalid");
    EXPECT_EQ(MessageOf(Writer(), L"A", 0, -1), "Requested dimensions are invalid");
    // Digits are packed in pairs: 7 digits give 3 pairs and a single one, 4 codewords, while 10 x
    // 10 holds 3.
    EXPECT_EQ(MessageOf(Writer().setMaxSize(10, 10), L"1234567"),
              "Can't find a symbol arrangement that matches the message. Data codewords: 4");
    // 99 digits give 49 pairs and a single one, 50 codewords, one more than the largest rectangle
    // holds.
    EXPECT_EQ(MessageOf(Writer().setShapeHint(SymbolShape::Rectangle), std::wstring(99, L'1')),
              "Can't find a symbol arrangement that matches the message. Data codewords: 50");
    EXPECT_EQ(MessageOf(Writer(), L"\u65e5"), "Unexpected charcode");
    // The default encoding accepts this letter, so the error here comes from the ASCII setting
    // alone.
    EXPECT_EQ(MessageOf(Writer().setEncoding(CharacterSet::ASCII), L"\u00e9"), "Unexpected charcode");
}

TEST(DMWriterTest, MultiFormatWriterOptions)
{
    // The accented letter is what makes the symbol depend on the character set.
    const std::wstring text = L"MULTI FORMAT WRITER \u00e9";
    const MultiFormatWriter writer(BarcodeFormat::DataMatrix);
    EXPECT_EQ(writer.encode(text, 0, 0), Writer().encode(text, 0, 0));
    // margin: negative keeps the default of 1; the error-correction level has no meaning here
    EXPECT_EQ(MultiFormatWriter(BarcodeFormat::DataMatrix).setMargin(-1).encode(text, 0, 0),
              Writer().encode(text, 0, 0));
    EXPECT_EQ(MultiFormatWriter(BarcodeFormat::DataMatrix).setMargin(3).encode(text, 0, 0),
              Writer().setMargin(3).encode(text, 0, 0));
    EXPECT_EQ(MultiFormatWriter(BarcodeFormat::DataMatrix).setEccLevel(8).encode(text, 0, 0),
              Writer().encode(text, 0, 0));
    EXPECT_EQ(MultiFormatWriter(BarcodeFormat::DataMatrix).setEncoding(CharacterSet::UTF_8).encode(text, 0, 0),
              Writer().setEncoding(CharacterSet::UTF_8).encode(text, 0, 0));
    // Without this the check before it would also pass if both writers ignored the encoding.
    EXPECT_NE(Writer().setEncoding(CharacterSet::UTF_8).encode(text, 0, 0), Writer().encode(text, 0, 0));
    EXPECT_EQ(writer.encode(std::string("\xc3\xa9"), 100, 100).width(), 100);
}
