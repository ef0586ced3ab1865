/*
 * Copyright 2026 Ormix developers
 */

#include "BitMatrix.h"
#include "ECI.h"
#include "ReadBarcode.h"
#include "TextEncoder.h"
#include "datamatrix/DMDecoder.h"
#include "datamatrix/DMECEncoder.h"
#include "datamatrix/DMHighLevelEncoder.h"
#include "datamatrix/DMSymbolInfo.h"
#include "datamatrix/DMVersion.h"
#include "datamatrix/DMWriter.h"

#include <gtest/gtest.h>

#include <random>
#include <string>

using namespace Ormix;
using namespace Ormix::DataMatrix;

namespace {

enum class Kind
{
    Ascii,
    Latin1,
    Utf8,
    Binary,
    Digits,
    C40,
    Text,
    X12,
    Edifact,
    Mixed,
    GS1,
};
constexpr Kind ALL_KINDS[] = {Kind::Ascii, Kind::Latin1, Kind::Utf8,    Kind::Binary, Kind::Digits, Kind::C40,
                              Kind::Text,  Kind::X12,    Kind::Edifact, Kind::Mixed,  Kind::GS1};

const char* Name(Kind k)
{
    constexpr const char* NAMES[] = {"ascii", "latin1", "utf8",    "binary", "digits", "c40",
                                     "text",  "x12",    "edifact", "mixed",  "gs1"};
    return NAMES[static_cast<int>(k)];
}

CharacterSet CharsetOf(Kind k) { return k == Kind::Utf8 ? CharacterSet::UTF_8 : CharacterSet::Unknown; }

std::wstring Pool(Kind k)
{
    std::wstring pool;
    auto range = [&pool](int from, int to) {
        for (int c = from; c <= to; ++c) pool.push_back(static_cast<wchar_t>(c));
    };
    switch (k) {
    case Kind::Ascii:
        range(1, 127);
        break;
    case Kind::Latin1:
        range(0xA0, 0xFF), range('a', 'z');
        break;
    case Kind::Binary:
        range(0, 255);
        break;
    case Kind::Digits:
        range('0', '9');
        break;
    case Kind::C40:
        // mostly the basic set, with a few characters of the shift sets (upper shift included)
        range('A', 'Z'), range('A', 'Z'), range('0', '9'), pool += L"  .{|}~\x7F`a\x1F\xC1\xE1";
        break;
    case Kind::Text:
        range('a', 'z'), range('a', 'z'), range('0', '9'), pool += L"  ,{|}~\x7F`A\x1F\xC1\xE1";
        break;
    case Kind::X12:
        range('A', 'Z'), range('0', '9'), pool += L"\r*> ";
        break;
    case Kind::Edifact:
        range(' ', '^');
        break;
    default:
        break;
    }
    return pool;
}

// A random GS1 element string: fixed-length and variable-length element strings, the latter ended by GS
// unless last.
std::wstring RandomGS1(std::mt19937& rng, int count)
{
    auto digits = [&rng](int n) {
        std::wstring s;
        for (int i = 0; i < n; ++i) s.push_back(static_cast<wchar_t>('0' + rng() % 10));
        return s;
    };
    auto alnum = [&rng](int n) {
        static const std::wstring CHARS = L"ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789-/abcxyz";
        std::wstring s;
        for (int i = 0; i < n; ++i) s.push_back(CHARS[rng() % CHARS.size()]);
        return s;
    };
    std::wstring text;
    while (static_cast<int>(text.size()) < count) {
        switch (rng() % 4) {
        case 0:
            text += L"01" + digits(14);
            break;
        case 1:
            text += L"17" + digits(6);
            break;
        case 2:
            text += L"10" + alnum(1 + rng() % 20) + L"\x1D";
            break;
        default:
            text += L"21" + alnum(1 + rng() % 20) + L"\x1D";
            break;
        }
    }
    if (text.back() == L'\x1D') text.pop_back();
    return text;
}

std::wstring RandomText(Kind kind, int count, std::mt19937& rng)
{
    if (kind == Kind::GS1) return RandomGS1(rng, count);
    std::wstring text;
    if (kind == Kind::Utf8) {
        constexpr int RANGES[][2] = {{0x20, 0x7E}, {0xA0, 0x17F}, {0x391, 0x3C9}, {0x4E00, 0x9FA5}, {0x1F600, 0x1F64F}};
        for (int i = 0; i < count; ++i) {
            const auto& r = RANGES[rng() % std::size(RANGES)];
            text.push_back(static_cast<wchar_t>(r[0] + rng() % (r[1] - r[0] + 1)));
        }
        return text;
    }
    if (kind == Kind::Mixed) {
        // runs of different schemes, so that the encoder switches back and forth
        constexpr Kind RUNS[] = {Kind::Ascii, Kind::Latin1, Kind::Digits, Kind::C40,
                                 Kind::Text,  Kind::X12,    Kind::Edifact};
        while (static_cast<int>(text.size()) < count) {
            const std::wstring pool = Pool(RUNS[rng() % std::size(RUNS)]);
            for (int n = 1 + rng() % 12; n > 0; --n) text.push_back(pool[rng() % pool.size()]);
        }
        text.resize(count);
        return text;
    }
    const std::wstring pool = Pool(kind);
    for (int i = 0; i < count; ++i) text.push_back(pool[rng() % pool.size()]);
    return text;
}

struct Written
{
    BitMatrix symbol; // no quiet zone
    const SymbolInfo* info = nullptr;
};

// The symbol of `text` in exactly the size `size`, or an empty matrix when it does not fit.
Written WriteInSize(const std::wstring& text, Kind kind, const SymbolInfo& size)
{
    const SymbolShape shape = size.isRectangular ? SymbolShape::Rectangle : SymbolShape::Square;
    const int w = size.symbolWidth(), h = size.symbolHeight();
    ByteArray codewords;
    try {
        codewords = Encode(text, CharsetOf(kind), shape, w, h, w, h, kind == Kind::GS1);
    } catch (const std::invalid_argument& e) {
        if (std::string_view(e.what()).starts_with("Can't find a symbol arrangement")) return {};
        throw;
    }
    const SymbolInfo* info = SymbolInfo::Lookup(static_cast<int>(codewords.size()), shape, w, h, w, h);
    EXPECT_EQ(info, &size);
    EncodeECC200(codewords, size);
    return {SymbolFromCodewords(codewords, size), info};
}

void ExpectDecoded(const DecoderResult& result, const std::wstring& text, Kind kind)
{
    ASSERT_TRUE(result.isValid()) << result.error().msg();
    const Content& content = result.content();
    const std::string expected = TextEncoder::FromUnicode(text, CharsetOf(kind));
    EXPECT_EQ(content.bytes.asString(), expected);
    EXPECT_EQ(content.hasECI, kind == Kind::Utf8);
    if (kind == Kind::Utf8) {
        ASSERT_EQ(content.encodings.size(), 1u);
        EXPECT_EQ(content.encodings[0].eci, ECI::UTF8);
        EXPECT_EQ(content.encodings[0].pos, 0);
    }
    EXPECT_EQ(content.symbology.toString(), kind == Kind::GS1 ? "]d2" : "]d1");
    EXPECT_EQ(content.symbology.aiFlag == ApplicationIndicator::GS1, kind == Kind::GS1);
}

} // namespace

// Every kind of text in every one of the 30 sizes: the longest prefix of a random text that fits the size and a
// random shorter one, written in exactly that size and decoded by the library's decoder with the same bytes,
// ECI and symbology identifier.
TEST(DMRoundTripTest, EveryKindInEverySize)
{
    std::mt19937 rng(20261222);
    int cases = 0;
    for (Kind kind : ALL_KINDS) {
        const std::wstring longText = RandomText(kind, 3200, rng);
        for (const SymbolInfo* size = SymbolInfo::begin(); size != SymbolInfo::end(); ++size) {
            SCOPED_TRACE(testing::Message()
                         << Name(kind) << " in " << size->symbolHeight() << "x" << size->symbolWidth());
            // the longest prefix that fits (fitting is monotone in the prefix length for all practical purposes)
            int lo = 0, hi = static_cast<int>(longText.size());
            while (lo < hi) {
                const int mid = (lo + hi + 1) / 2;
                if (!WriteInSize(longText.substr(0, mid), kind, *size).symbol.empty())
                    lo = mid;
                else
                    hi = mid - 1;
            }
            if (lo == 0) {
                // GS1's shortest element string, or one UTF-8 character with its ECI, may not fit the smallest
                ASSERT_TRUE((kind == Kind::GS1 || kind == Kind::Utf8) && size->dataCodewords <= 8);
                continue;
            }
            ASSERT_LT(lo, static_cast<int>(longText.size()));
            for (int n : {lo, 1 + static_cast<int>(rng() % lo)}) {
                const std::wstring text = longText.substr(0, n);
                if (kind == Kind::GS1 && text.back() == L'\x1D') continue;
                const Written written = WriteInSize(text, kind, *size);
                ASSERT_FALSE(written.symbol.empty()) << n << " characters";
                ASSERT_EQ(written.symbol.width(), size->symbolWidth());
                ASSERT_EQ(written.symbol.height(), size->symbolHeight());
                const DecoderResult result = Decode(written.symbol);
                ExpectDecoded(result, text, kind);
                EXPECT_EQ(result.versionNumber(),
                          VersionForDimensions(size->symbolHeight(), size->symbolWidth())->number);
                ++cases;
            }
        }
    }
    EXPECT_GE(cases, 640);
}

// Through the whole reader: every size, both shapes chosen by the shape hint, as a scaled image.
TEST(DMRoundTripTest, ReadBarcodeReadsTheWrittenImages)
{
    std::mt19937 rng(7);
    for (const SymbolInfo* size = SymbolInfo::begin(); size != SymbolInfo::end(); ++size) {
        const Kind kind = ALL_KINDS[(size - SymbolInfo::begin()) % std::size(ALL_KINDS)];
        SCOPED_TRACE(testing::Message() << Name(kind) << " in " << size->symbolHeight() << "x" << size->symbolWidth());
        // a prefix of a random text that fits this size (with its ECI, no non-ASCII character fits the
        // smallest sizes: "a" stands in there)
        const std::wstring random = RandomText(kind, 3200, rng);
        Writer writer;
        writer.setShapeHint(size->isRectangular ? SymbolShape::Rectangle : SymbolShape::Square)
            .setEncoding(CharsetOf(kind))
            .setGs1Format(kind == Kind::GS1)
            .setMinSize(size->symbolWidth(), size->symbolHeight())
            .setMaxSize(size->symbolWidth(), size->symbolHeight());
        std::wstring text;
        BitMatrix image;
        for (int n = std::max(1, size->dataCodewords / 3); n > 0 && image.empty(); n = n * 3 / 4) {
            text = random.substr(0, n);
            if (kind == Kind::GS1 && text.back() == L'\x1D') text.pop_back();
            if (kind == Kind::Utf8 && n == 1) text = L"a";
            try {
                image = writer.encode(text, 0, 0);
            } catch (const std::invalid_argument& e) {
                ASSERT_TRUE(std::string_view(e.what()).starts_with("Can't find a symbol arrangement")) << e.what();
            }
        }
        ASSERT_EQ(image.width(), size->symbolWidth() + 2);
        const int scale = 3;
        const auto lum =
            ToMatrix<std::uint8_t>(Writer(writer).setMargin(2).encode(text, (size->symbolWidth() + 4) * scale,
                                                                      (size->symbolHeight() + 4) * scale),
                                   0, 255);
        const auto results =
            ReadBarcodes(ImageView(lum.data(), lum.width(), lum.height(), ImageFormat::Lum),
                         ReaderOptions().formats(BarcodeFormat::DataMatrix).binarizer(Binarizer::Threshold127));
        ASSERT_EQ(results.size(), 1u);
        const Result& result = results.front();
        ASSERT_TRUE(result.isValid()) << result.error().msg();
        EXPECT_EQ(result.format(), BarcodeFormat::DataMatrix);
        const std::string expected = TextEncoder::FromUnicode(text, CharsetOf(kind));
        EXPECT_EQ(result.bytes().asString(), expected);
        EXPECT_EQ(result.hasECI(), kind == Kind::Utf8);
        EXPECT_EQ(result.symbologyIdentifier(), kind == Kind::GS1 ? "]d2" : "]d1");
    }
}

// Texts where the look-ahead's choice meets the end of a segment awkwardly, each decoded back exactly.
TEST(DMRoundTripTest, SegmentEndsAfterTheLookAhead)
{
    struct Case
    {
        const wchar_t* text;
        SymbolShape shape;
        bool gs1;
    };
    const Case cases[] = {
        // X12 chosen for the characters after a ']' (not in the X12 set) within the next triple
        {L" *>\r00B>2*]C7HUYSWUTC", SymbolShape::None, false},
        {L">\r3 \rC1 I=O>NY0BB*C1 \x80.\x7F", SymbolShape::None, false},
        // EDIFACT ends before characters that need more ASCII codewords than characters: the unlatch stays
        {L".@G*D+(6\xE9", SymbolShape::None, false},
        {L"8OE#@A,IQ:8*\xFF*", SymbolShape::Square, false},
        // GS1 data starting with GS: a second FNC1 right after the first would mean FNC1 in second position
        {L"\x1D"
         L"01",
         SymbolShape::None, true},
    };
    for (const Case& c : cases) {
        const std::wstring text = c.text;
        SCOPED_TRACE(std::string(text.begin(), text.end()));
        ByteArray codewords;
        ASSERT_NO_THROW(codewords = Encode(text, CharacterSet::Unknown, c.shape, -1, -1, -1, -1, c.gs1));
        const SymbolInfo& info = *SymbolInfo::Lookup(static_cast<int>(codewords.size()), c.shape);
        EncodeECC200(codewords, info);
        const DecoderResult result = Decode(SymbolFromCodewords(codewords, info));
        ExpectDecoded(result, text, c.gs1 ? Kind::GS1 : Kind::Ascii);
    }
}
