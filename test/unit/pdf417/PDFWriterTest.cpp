/*
 * Copyright 2026 Ormix developers
 */

#include "pdf417/PDFWriter.h"
#include "Utf.h"
#include "pdf417/PDFEncoder.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <type_traits>

using namespace Ormix;
using namespace Ormix::Pdf417;

static_assert(std::is_nothrow_move_constructible_v<Writer> && !std::is_copy_constructible_v<Writer>);

namespace {

// The pixel of symbol module (x, y) in a writer's output, for a given margin and scale, turned or not.
bool ModuleAt(const BitMatrix& out, const BarcodeMatrix& symbol, int x, int y, int margin, int scale, bool turned)
{
    const int px = turned ? margin + 4 * scale * (symbol.height() - 1 - y) : margin + x * scale;
    const int py = turned ? margin + x * scale : margin + 4 * scale * y;
    const int w = turned ? 4 * scale : scale, h = turned ? scale : 4 * scale;
    const bool v = out.get(px, py);
    for (int dy = 0; dy < h; ++dy)
        for (int dx = 0; dx < w; ++dx)
            if (out.get(px + dx, py + dy) != v) ADD_FAILURE() << "module " << x << "," << y << " not uniform";
    return v;
}

} // namespace

TEST(PDF417WriterTest, ScalingTurningAndMargin)
{
    const std::wstring text = L"PDF417 writer";
    Encoder encoder;
    const BarcodeMatrix symbol = encoder.generateBarcodeLogic(text, 2);
    const int w = symbol.width(), h = 4 * symbol.height();
    ASSERT_GT(w, h);

    struct Case
    {
        int width, height, margin;
        int outWidth, outHeight, scale;
        bool turned;
    };
    const Case cases[] = {
        {0, 0, -1, w + 60, h + 60, 1, false},                  // natural size, default margin 30
        {w, h, 0, w, h, 1, false},                             // exact fit, no margin
        {2 * w + 5, 3 * h, 2, 2 * w + 4, 2 * h + 4, 2, false}, // the smaller factor wins, not centred
        {3 * w, 2 * h - 1, 0, w, h, 1, false},                 // a factor below 2 leaves the symbol unscaled
        {0, 1, 0, h, w, 1, true},                              // taller than wide: a quarter turn
        {2 * h, 2 * w, 1, 2 * h + 2, 2 * w + 2, 2, true},
    };
    for (const auto& c : cases) {
        const BitMatrix out = Writer().setMargin(c.margin).encode(text, c.width, c.height);
        ASSERT_EQ(out.width(), c.outWidth) << c.width << "x" << c.height;
        ASSERT_EQ(out.height(), c.outHeight) << c.width << "x" << c.height;
        const int margin = c.margin < 0 ? 30 : c.margin;
        for (int y = 0; y < symbol.height(); ++y)
            for (int x = 0; x < symbol.width(); ++x)
                ASSERT_EQ(ModuleAt(out, symbol, x, y, margin, c.scale, c.turned), symbol.get(x, y)) << x << "," << y;
        // the quiet zone is white
        int left, top, bw, bh;
        ASSERT_TRUE(out.findBoundingBox(left, top, bw, bh));
        EXPECT_EQ(left, margin);
        EXPECT_EQ(top, margin);
    }
}

TEST(PDF417WriterTest, Options)
{
    // the writer's defaults are the encoder's at level 2
    const std::wstring text = L"Options 0123456789012345 \u00E9";
    auto strip = [](const BitMatrix& m) {
        int left, top, width, height;
        m.findBoundingBox(left, top, width, height);
        return std::pair(width, height);
    };
    Encoder encoder;
    const BarcodeMatrix level2 = encoder.generateBarcodeLogic(text, 2);
    EXPECT_EQ(strip(Writer().encode(text, 0, 0)), std::pair(level2.width(), 4 * level2.height()));

    encoder.setDimensions(3, 3, 3, 90);
    encoder.compact = true;
    encoder.encoding = CharacterSet::UTF_8;
    encoder.compaction = Compaction::Byte;
    const BarcodeMatrix custom = encoder.generateBarcodeLogic(text, 5);
    const BitMatrix out = Writer()
                              .setDimensions(3, 3, 3, 90)
                              .setCompact(true)
                              .setEncoding(CharacterSet::UTF_8)
                              .setCompaction(Compaction::Byte)
                              .setErrorCorrectionLevel(5)
                              .setMargin(0)
                              .encode(ToUtf8(text), 0, 1000);
    // a symbol taller than wide for a request taller than wide: no turn
    ASSERT_GT(4 * custom.height(), custom.width());
    ASSERT_EQ(out.width(), custom.width());
    ASSERT_EQ(out.height(), 4 * custom.height());
    for (int y = 0; y < custom.height(); ++y)
        for (int x = 0; x < custom.width(); ++x) ASSERT_EQ(out.get(x, 4 * y + 3), custom.get(x, y));
}

TEST(PDF417WriterTest, Errors)
{
    EXPECT_THROW(Writer().encode(L"", 0, 0), std::invalid_argument);
    try {
        Writer().encode(std::string(), 100, 100);
        FAIL();
    } catch (const std::invalid_argument& e) {
        EXPECT_STREQ(e.what(), "Found empty contents");
    }
    EXPECT_THROW(Writer().setErrorCorrectionLevel(9).encode(L"A", 0, 0), std::invalid_argument);
    EXPECT_THROW(Writer().setDimensions(1, 30, 2, 30), std::invalid_argument);
    // sizes that do not fit the int range: an exception, not an overflow
    EXPECT_THROW(Writer().setMargin(0x7FFFFFF0).encode(L"A", 0, 0), std::invalid_argument);
    EXPECT_THROW(Writer().encode(L"A", 0x7FFFFFFF, 0x7FFFFFFF), std::invalid_argument);
    // negative sizes give the natural size
    EXPECT_EQ(Writer().encode(L"ABCDE", -5, -5), Writer().encode(L"ABCDE", 0, 0));
}
