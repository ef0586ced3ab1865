/*
 * Copyright 2026 Ormix developers
 */

#include "BitMatrix.h"
#include "QREncoderTestDecode.h"
#include "QRTestTexts.h"
#include "ReadBarcode.h"
#include "Utf.h"
#include "qrcode/QREncoder.h"

#include <gtest/gtest.h>

#include <random>

using namespace Ormix;
using namespace Ormix::QRCode;
using namespace Ormix::QRCode::Test;

namespace {

constexpr ErrorCorrectionLevel LEVELS[] = {ErrorCorrectionLevel::Low, ErrorCorrectionLevel::Medium,
                                           ErrorCorrectionLevel::Quality, ErrorCorrectionLevel::High};

// Encodes `text`, takes the symbol apart and compares every field with what was asked for.
void ExpectRoundTrip(const std::wstring& text, TextKind kind, ErrorCorrectionLevel level, int expectedVersion,
                     int requestedVersion = 0, int mask = -1)
{
    const EncodedSymbol symbol = Encode(text, level, CharsetOf(kind), requestedVersion, false, mask);
    ASSERT_EQ(symbol.version->versionNumber(), expectedVersion);
    ASSERT_EQ(symbol.mode, ModeOf(kind));
    TakenApart read;
    ASSERT_NO_THROW(read = TakeApart(symbol.matrix));
    EXPECT_EQ(read.ecLevel, level);
    EXPECT_EQ(read.versionNumber, expectedVersion);
    EXPECT_EQ(read.maskPattern, symbol.maskPattern);
    if (mask != -1) { EXPECT_EQ(read.maskPattern, mask); }
    const bool withECI = CharsetOf(kind) != CharacterSet::Unknown && kind != TextKind::Kanji;
    EXPECT_EQ(read.eci, withECI ? ToInt(ToECI(CharsetOf(kind))) : -1);
    ASSERT_EQ(read.modes.back(), ModeOf(kind));
    EXPECT_TRUE(read.text == text) << "length " << text.size() << " read " << read.text.size();
}

} // namespace

// For every version and level, two of the text kinds in turn (every kind meets every level and most versions; the
// ReadBarcodes round trip below covers all combinations): a text that fills the version to the last bit, a
// random text that needs exactly this version, chosen automatically, and that text in a requested larger
// version with a forced mask. The symbols are taken apart field by field.
TEST(QRRoundTripTest, EveryVersionLevelAndMode)
{
    std::mt19937 rng(20261222);
    int cases = 0;
    for (int v = 1; v <= 40; ++v)
        for (auto level : LEVELS)
            for (int k : {0, 3}) {
                const auto kind = ALL_KINDS[(v + static_cast<int>(level) + k) % std::size(ALL_KINDS)];
                SCOPED_TRACE(testing::Message()
                             << "version " << v << " level " << ToString(level) << " kind " << static_cast<int>(kind));
                const Version& version = *Version::Model2(v);
                const int free = FreeBits(kind, version, level);
                const std::wstring full = RandomText(kind, free, rng);
                ExpectRoundTrip(full, kind, level, v);
                ++cases;
                // one character more than a full symbol of the version below, up to a full symbol of this one
                // (UTF-8 characters vary in length, so a count of them says little about the version)
                if (kind == TextKind::Utf8) continue;
                const int below = v == 1 ? -1 : FreeBits(kind, *Version::Model2(v - 1), level);
                const int minChars = static_cast<int>(RandomText(kind, below, rng).size()) + 1;
                ASSERT_LE(minChars, static_cast<int>(full.size()));
                const int chars = std::uniform_int_distribution<int>(minChars, static_cast<int>(full.size()))(rng);
                // (at least one character: a symbol without content reads as nothing)
                const std::wstring part = RandomText(kind, free, rng, chars);
                ExpectRoundTrip(part, kind, level, v);
                ++cases;
                // the same text in a larger, requested version with a forced mask
                if (v < 40) {
                    ExpectRoundTrip(part, kind, level, v + 1, v + 1, (v + static_cast<int>(kind)) % 8);
                    ++cases;
                }
                if (HasFatalFailure()) return;
            }
    EXPECT_GT(cases, 800);
}

// Texts of every kind and random length with automatic version choice at every level.
TEST(QRRoundTripTest, RandomLengths)
{
    std::mt19937 rng(7);
    for (int i = 0; i < 400; ++i) {
        const auto kind = ALL_KINDS[i % std::size(ALL_KINDS)];
        const auto level = LEVELS[(i / std::size(ALL_KINDS)) % 4];
        const int bits = std::uniform_int_distribution<int>(8, 2000)(rng);
        const std::wstring text = RandomText(kind, bits, rng);
        const EncodedSymbol symbol = Encode(text, level, CharsetOf(kind), 0, false, -1);
        SCOPED_TRACE(testing::Message() << "case " << i);
        ExpectRoundTrip(text, kind, level, symbol.version->versionNumber());
        // the smallest version: the text does not fit the one below
        if (symbol.version->versionNumber() > 1) {
            EXPECT_THROW(Encode(text, level, CharsetOf(kind), symbol.version->versionNumber() - 1, false, -1),
                         std::invalid_argument);
        }
    }
}

namespace {

// Reads `symbol` as an image (a pixel per module, a quiet zone of 2 modules) with the library's reader.
void ExpectReadBack(const EncodedSymbol& symbol, const std::wstring& text, TextKind kind, int pixelsPerModule = 1)
{
    const int side = (symbol.matrix.width() + 4) * pixelsPerModule;
    const auto lum = ToMatrix<std::uint8_t>(Inflate(BitMatrix(symbol.matrix), side, side, 2 * pixelsPerModule), 0, 255);
    auto options = ReaderOptions()
                       .formats(BarcodeFormat::QRCode)
                       .pureSymbol(true)
                       .binarizer(Binarizer::Threshold127)
                       .textMode(TextMode::Plain);
    if (kind == TextKind::Latin1) options.characterSet(CharacterSet::ISO_8859_1); // bytes without ECI
    const auto results = ReadBarcodes(ImageView(lum.data(), lum.width(), lum.height(), ImageFormat::Lum), options);
    ASSERT_EQ(results.size(), 1u);
    const auto& result = results.front();
    ASSERT_TRUE(result.isValid()) << "error '" << result.error().msg() << "'";
    EXPECT_EQ(result.format(), BarcodeFormat::QRCode);
    EXPECT_EQ(result.ecLevel(), ToString(symbol.ecLevel));
    EXPECT_EQ(result.version(), std::to_string(symbol.version->versionNumber()));
    const std::wstring read = FromUtf8(result.text());
    if (read != text) {
        std::size_t i = 0;
        while (i < read.size() && i < text.size() && read[i] == text[i]) ++i;
        ADD_FAILURE() << "read " << read.size() << " characters for " << text.size() << ", first difference at " << i
                      << ": U+" << std::hex << (i < read.size() ? static_cast<int>(read[i]) : -1) << " for U+"
                      << (i < text.size() ? static_cast<int>(text[i]) : -1);
    }
}

} // namespace

// Every version, level and kind of text, written and read back by ReadBarcodes with the same text: a full
// symbol and a random shorter text in each.
TEST(QRRoundTripTest, ReadBarcodesReadsEveryVersionLevelAndMode)
{
    std::mt19937 rng(4711);
    int cases = 0;
    for (int v = 1; v <= 40; ++v)
        for (auto level : LEVELS)
            for (auto kind : ALL_KINDS) {
                SCOPED_TRACE(testing::Message()
                             << "version " << v << " level " << ToString(level) << " kind " << static_cast<int>(kind));
                const int free = FreeBits(kind, *Version::Model2(v), level);
                const std::wstring full = RandomText(kind, free, rng);
                // (at least one character: a symbol without content reads as nothing)
                const std::wstring part = RandomText(kind, std::uniform_int_distribution<int>(16, free)(rng), rng);
                for (const auto& text : {full, part}) {
                    const int mask = std::uniform_int_distribution<int>(-1, 7)(rng);
                    ExpectReadBack(Encode(text, level, CharsetOf(kind), v, false, mask), text, kind);
                    ++cases;
                }
                if (HasFatalFailure()) return;
            }
    EXPECT_EQ(cases, 40 * 4 * 7 * 2);
}
