/*
 * Copyright 2026 Ormix developers
 */

// Symbols written by the encoder, read back codeword by codeword through the pattern table and decoded by the
// modulus-929 error correction and the bit-stream decoder, and written by the writer as images and read by
// ReadBarcodes.

#include "DecoderResult.h"
#include "ReadBarcode.h"
#include "TextEncoder.h"
#include "Utf.h"
#include "pdf417/PDFCodewordDecoder.h"
#include "pdf417/PDFEncoder.h"
#include "pdf417/PDFErrorCorrection.h"
#include "pdf417/PDFWriter.h"

#include <gtest/gtest.h>

#include <random>
#include <stdexcept>
#include <string>
#include <vector>

using namespace Ormix;
using namespace Ormix::Pdf417;

namespace {

// Checks that encoded PDF417 symbols can be read again in two ways: ReadBack splits the module
// matrix into codewords and decodes them directly, while ReadImage sends the writer's picture
// through ReadBarcodes. Both return a Decoded, so the results can be compared. The test builds its
// texts from a fixed seed, gives encoder and writer the same options for each, and checks the
// matrix before the image, so a failure shows which stage broke.
struct Decoded
{
    int symbols = 1;
    bool valid = false;
    std::string bytes;
    std::string text;
};

Decoded ReadBack(const BarcodeMatrix& m, int level, bool compact)
{
    // Start pattern, left and right row indicators take 17 modules each and the stop pattern 18,
    // 69 in all; a compact symbol has start, left indicator and a single stop module, 35. A full
    // symbol 137 modules wide gives (137 - 69) / 17 = 4 data columns.
    const int cols = (m.width() - (compact ? 35 : 69)) / 17;
    std::vector<int> codewords;
    for (int y = 0; y < m.height(); ++y)
        for (int c = 0; c < cols; ++c) {
            int pattern = 0;
            // Packs the 17 modules into one number, leftmost module as the highest bit. The offset
            // 34 skips the start pattern and the left row indicator.
            for (int i = 0; i < 17; ++i) pattern = 2 * pattern + m.get(34 + 17 * c + i, y);
            const int cw = CodewordDecoder::GetCodeword(pattern);
            // the codeword must be in the cluster of its row
            EXPECT_NE(cw, -1) << "row " << y << " column " << c;
            codewords.push_back(cw);
        }
    // Level n stands for 2^(n+1) error-correction codewords: 2 at level 0, 512 at level 8.
    const DecoderResult res = DecodeCodewords(codewords, 2 << level);
    Decoded d;
    d.valid = res.isValid();
    d.bytes.assign(res.content().bytes.begin(), res.content().bytes.end());
    d.text = res.content().text(TextMode::Plain);
    return d;
}

// The writer's image of the same symbol, read by the library's reader (general or pure path): exactly one symbol.
Decoded ReadImage(const BitMatrix& image, bool pure)
{
    // The ImageView below points into this matrix, so it must stay alive until ReadBarcodes
    // returns.
    const auto lum = ToMatrix<std::uint8_t>(image, 0, 255);
    const auto options = ReaderOptions().formats(BarcodeFormat::PDF417).pureSymbol(pure).textMode(TextMode::Plain);
    const auto results = ReadBarcodes(ImageView(lum.data(), lum.width(), lum.height(), ImageFormat::Lum), options);
    Decoded d;
    d.symbols = static_cast<int>(results.size());
    // With no symbol or several, valid stays false and the count goes back for the failure
    // message; front() below needs exactly this guard.
    if (results.size() != 1) return d;
    const Result& result = results.front();
    d.valid = result.isValid();
    d.bytes.assign(result.bytes().begin(), result.bytes().end());
    d.text = result.text(TextMode::Plain);
    return d;
}

// Draws each character independently and uniformly. The alphabet must not be empty, or size() - 1
// wraps round to a huge upper bound.
std::wstring RandomText(std::mt19937& rng, const std::wstring& alphabet, int length)
{
    std::wstring s(length, L' ');
    std::uniform_int_distribution<std::size_t> pick(0, alphabet.size() - 1);
    for (auto& c : s) c = alphabet[pick(rng)];
    return s;
}

// Runs of digits (some of 13 and more), text and other bytes one after another, so that Auto switches.
std::wstring MixedText(std::mt19937& rng, const std::wstring& text, const std::wstring& other, int segments)
{
    std::wstring s;
    for (int i = 0; i < segments; ++i) {
        const int len = std::uniform_int_distribution<int>(1, 20)(rng);
        switch (std::uniform_int_distribution<int>(0, 2)(rng)) {
        case 0:
            s += RandomText(rng, L"0123456789", len);
            break;
        case 1:
            s += RandomText(rng, text, len);
            break;
        default:
            // Keeps these runs to 3 characters at most, while digit and text runs may reach 20.
            s += RandomText(rng, other, std::min(len, 3));
            break;
        }
    }
    return s;
}

} // namespace

TEST(PDF417WriterRoundTripTest, SeededTexts)
{
    std::wstring printable = L"\t\r\n";
    for (wchar_t c = 32; c < 127; ++c) printable += c;
    std::wstring latin1;
    for (wchar_t c = 0; c < 256; ++c) latin1 += c;
    const std::wstring unicode = L"\u00E9\u00DF\u0416\u03A9\u05D0\u3042\u4E2D\uAC00\U0001F600 aZ09;";
    const std::wstring high = L"\u00E9\u00FC\u00A9\u0080\u00FF\u0000";

    struct Case
    {
        std::wstring text;
        Compaction compaction;
        CharacterSet encoding;
    };
    // One generator feeds the texts here and the size limits drawn later, so adding or removing a
    // draw changes every random value after it.
    std::mt19937 rng(15438);
    std::vector<Case> cases;
    // Numeric compaction works in groups of up to 44 digits, so lengths 1 to 100 cross the group
    // borders at 44/45 and 88/89.
    for (int n = 1; n <= 100; ++n) {
        const std::wstring digits = RandomText(rng, L"0123456789", n);
        cases.push_back({digits, Compaction::Auto, CharacterSet::Unknown});
        cases.push_back({digits, Compaction::Numeric, CharacterSet::Unknown});
    }
    for (int i = 0; i < 60; ++i) {
        const int len = std::uniform_int_distribution<int>(1, 250)(rng);
        const std::wstring text = RandomText(rng, printable, len);
        cases.push_back({text, Compaction::Auto, CharacterSet::Unknown});
        cases.push_back({text, Compaction::Text, CharacterSet::Unknown});
        cases.push_back({text, Compaction::Byte, CharacterSet::Unknown});
        cases.push_back({RandomText(rng, latin1, len), Compaction::Auto, CharacterSet::Unknown});
        cases.push_back({RandomText(rng, latin1, len), Compaction::Byte, CharacterSet::Unknown});
        cases.push_back({RandomText(rng, latin1, len), Compaction::Text, CharacterSet::Unknown});
        // With len from 1 to 250 this gives 1 to 84 characters, many of which need several bytes
        // in UTF-8.
        cases.push_back({RandomText(rng, unicode, len / 3 + 1), Compaction::Auto, CharacterSet::UTF_8});
        cases.push_back({RandomText(rng, unicode, len / 3 + 1), Compaction::Text, CharacterSet::UTF_8});
        cases.push_back({MixedText(rng, printable, high, len / 8 + 1), Compaction::Auto, CharacterSet::Unknown});
        cases.push_back({MixedText(rng, printable, unicode, len / 8 + 1), Compaction::Auto, CharacterSet::UTF_8});
    }

    int checked = 0;
    for (std::size_t i = 0; i < cases.size(); ++i) {
        const auto& c = cases[i];
        Encoder encoder;
        encoder.compaction = c.compaction;
        encoder.encoding = c.encoding;
        encoder.compact = i % 5 == 0;
        // Levels 0 to 8 take turns. The options hang on remainders of the case index, so inserting
        // a case shifts the settings of all later ones.
        const int level = static_cast<int>(i % 9);
        Writer writer;
        writer.setCompaction(c.compaction).setEncoding(c.encoding).setCompact(encoder.compact);
        writer.setErrorCorrectionLevel(level).setMargin(2 + static_cast<int>(i % 4) * 5);
        if (i % 3 == 0) {
            // Each maximum is drawn from its minimum upwards, so the ranges are never reversed.
            // Two thirds of the cases skip this and keep the default dimensions.
            const int minCols = std::uniform_int_distribution<int>(1, 30)(rng);
            const int minRows = std::uniform_int_distribution<int>(3, 90)(rng);
            const int maxCols = std::uniform_int_distribution<int>(minCols, 30)(rng);
            const int maxRows = std::uniform_int_distribution<int>(minRows, 90)(rng);
            // Encoder and writer must get the same limits, or the image could hold a different
            // symbol layout from the matrix checked here.
            encoder.setDimensions(minCols, maxCols, minRows, maxRows);
            writer.setDimensions(minCols, maxCols, minRows, maxRows);
        }
        BarcodeMatrix m;
        try {
            m = encoder.generateBarcodeLogic(c.text, level);
        } catch (const std::invalid_argument& e) {
            // only size limits may refuse these texts
            const std::string what = e.what();
            ASSERT_TRUE(what == "Unable to fit message in columns" || what.rfind("Encoded message", 0) == 0)
                << what << " " << i;
            // A refused text is skipped without being counted, which is why the total is checked
            // after the loop.
            continue;
        }
        ASSERT_GE(m.height(), 3);
        const Decoded d = ReadBack(m, level, encoder.compact);
        ASSERT_TRUE(d.valid) << "case " << i << " " << testing::PrintToString(c.text);
        // Raw bytes carry no character set of their own, so without a declared one the bytes are
        // compared; with UTF-8 declared the decoded text is.
        if (c.encoding == CharacterSet::Unknown)
            EXPECT_EQ(d.bytes, TextEncoder::FromUnicode(c.text, CharacterSet::Unknown)) << "case " << i;
        else
            EXPECT_EQ(d.text, ToUtf8(c.text)) << "case " << i;

        // the image, at 1 to 3 pixels per module, turned for every other case
        const int scale = static_cast<int>(i % 3) + 1;
        // A symbol row is drawn 4 modules high, hence the factor 4 on the height only. At scale 2
        // a matrix of 100 by 10 asks for 200 by 80 pixels; the margin comes on top.
        const int w = scale * m.width(), h = scale * 4 * m.height();
        // Odd cases ask for the upright size and even ones for width and height swapped. Pure
        // reading is used for i % 4 == 1, which is always odd, so it meets only the upright
        // request.
        const Decoded img = ReadImage(i % 2 ? writer.encode(c.text, w, h) : writer.encode(c.text, h, w), i % 4 == 1);
        ASSERT_TRUE(img.valid) << "image, case " << i << ", " << img.symbols << " symbols found"
                               << " " << testing::PrintToString(c.text);
        // The direct reading was checked against the source text above, so agreeing with it is
        // enough for the image.
        EXPECT_EQ(img.bytes, d.bytes) << "image, case " << i;
        ++checked;
    }
    // most cases fit: the size limits are not what this test is about
    EXPECT_GT(checked, static_cast<int>(cases.size()) * 8 / 10);
}
