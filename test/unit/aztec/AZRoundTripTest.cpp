/*
 * Copyright 2026 Ormix developers
 */

#include "AZTestRead.h"
#include "Utf.h"
#include "aztec/AZEncoder.h"
#include "aztec/AZWriter.h"

#include <gtest/gtest.h>

#include <random>
#include <stdexcept>
#include <string>

using namespace Ormix;
using namespace Ormix::Aztec;
using namespace Ormix::Aztec::Test;

namespace {

enum class Kind
{
    Ascii,
    Digits,
    Latin1,
    Utf8Eci,
    Binary
};

const char* NameOf(Kind kind)
{
    constexpr const char* names[] = {"ASCII", "digits", "Latin-1", "UTF-8 with ECI", "binary"};
    return names[static_cast<int>(kind)];
}

// Rough upper bound of the bits one character of the kind takes, to size texts for a symbol.
double BitsPerChar(Kind kind)
{
    constexpr double bits[] = {7.5, 4.5, 9.0, 26.0, 8.3};
    return bits[static_cast<int>(kind)];
}

// `n` random characters of the kind as UTF-8 (for Binary: bytes).
std::string RandomText(Kind kind, int n, std::mt19937& rng)
{
    std::string res;
    auto pick = [&](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng); };
    for (int i = 0; i < n; ++i) {
        switch (kind) {
        case Kind::Ascii: {
            const int r = pick(0, 40);
            res += r == 0   ? std::string("\r\n")
                   : r == 1 ? std::string(". ")
                            : std::string(1, static_cast<char>(pick(0x20, 0x7E)));
            break;
        }
        case Kind::Digits:
            res += pick(0, 20) == 0 ? ", " : std::string(1, static_cast<char>('0' + pick(0, 9)));
            break;
        case Kind::Latin1: {
            const int c = pick(0, 2) ? pick(0x20, 0x7E) : pick(0xA0, 0xFF);
            res += ToUtf8(std::wstring(1, static_cast<wchar_t>(c)));
            break;
        }
        case Kind::Utf8Eci: {
            const int ranges[][2] = {{0x20, 0x7E}, {0xA0, 0x24F}, {0x391, 0x3C9}, {0x4E00, 0x9FFF}, {0x1F600, 0x1F64F}};
            const auto& r = ranges[pick(0, 4)];
            res += ToUtf8(std::wstring(1, static_cast<wchar_t>(pick(r[0], r[1]))));
            break;
        }
        case Kind::Binary:
            res.push_back(static_cast<char>(pick(0, 255)));
            break;
        }
    }
    // A GS (0x1D) first, after a letter or after two digits is read as a GS1 or AIM application indicator.
    for (std::size_t i = 0; i < std::min<std::size_t>(res.size(), 3); ++i)
        if (res[i] == 0x1D) res[i] = 0x1C;
    return res;
}

// Writes `text` (ASCII, digits and binary straight through the encoder, Latin-1 and UTF-8 through the writer, the
// latter with its ECI) and reads it back.
struct Written
{
    BitMatrix matrix;
    std::string bytes; // what the symbol must hold
};

Written Write(Kind kind, const std::string& text, int ecc, int layers)
{
    switch (kind) {
    case Kind::Latin1: {
        const BitMatrix m = Writer().setEccPercent(ecc).setLayers(layers).encode(text, 0, 0);
        std::string latin1;
        for (wchar_t c : FromUtf8(text)) latin1.push_back(static_cast<char>(c));
        return {m, latin1};
    }
    case Kind::Utf8Eci:
        return {Writer().setEncoding(CharacterSet::UTF_8).setEccPercent(ecc).setLayers(layers).encode(text, 0, 0),
                text};
    default:
        return {Encoder::Encode(text, ecc, layers).matrix, text};
    }
}

void ExpectReadBack(Kind kind, const std::string& text, const Written& w, bool pure, const std::string& where)
{
    // random Latin-1 bytes without ECI may well be guessed as another character set: tell the reader
    const Result r =
        ReadSymbol(w.matrix, pure, kind == Kind::Latin1 ? CharacterSet::ISO_8859_1 : CharacterSet::Unknown);
    ASSERT_TRUE(r.isValid()) << where;
    EXPECT_EQ(std::string(r.bytes().begin(), r.bytes().end()), w.bytes) << where;
    if (kind == Kind::Utf8Eci) { EXPECT_TRUE(r.hasECI()) << where; }
    if (kind != Kind::Binary) { EXPECT_EQ(r.text(), text) << where; }
}

} // namespace

// Seeded random texts of every kind, at several error-correction percentages, in every layer count forced
// (compact 1..4, full 1..32) and chosen automatically; every symbol is read back through the whole reader, one in
// five as a camera image rather than a pure symbol.
TEST(AZRoundTripTest, RandomTextsAtEveryLayerCount)
{
    std::mt19937 rng(24778);
    int reads = 0;
    for (Kind kind : {Kind::Ascii, Kind::Digits, Kind::Latin1, Kind::Utf8Eci, Kind::Binary})
        for (int ecc : {0, 23, 50, 100})
            for (int layers = -4; layers <= 32; ++layers) {
                if (layers == 0) continue;
                const bool compact = layers < 0;
                const int l = compact ? -layers : layers;
                const int wordSize = l <= 2 ? 6 : l <= 8 ? 8 : l <= 22 ? 10 : 12;
                int capacity = ((compact ? 88 : 112) + 16 * l) * l;
                if (compact) capacity = std::min(capacity, 64 * wordSize + 100 * wordSize / (100 + ecc));
                const int budget = static_cast<int>((capacity - 11 - 2 * wordSize) * 100 / (100 + ecc) * 0.9);
                int n = std::max(1, static_cast<int>(budget / BitsPerChar(kind)));
                n = std::uniform_int_distribution<int>(std::max(1, n / 2), n)(rng);
                std::string text;
                Written w;
                for (;; n = n * 4 / 5) { // the estimate may be too large for a text that encodes poorly
                    text = RandomText(kind, std::max(1, n), rng);
                    try {
                        w = Write(kind, text, ecc, layers);
                        break;
                    } catch (const std::invalid_argument& e) {
                        ASSERT_GT(n, 1) << e.what();
                    }
                }
                const std::string where = std::string(NameOf(kind)) + ", " + std::to_string(text.size()) +
                                          " bytes, ecc " + std::to_string(ecc) + ", layers " + std::to_string(layers);
                ASSERT_EQ(w.matrix.width(), compact ? 11 + 4 * l : 15 + 4 * l + 2 * ((2 * l + 6) / 15)) << where;
                ExpectReadBack(kind, text, w, reads % 5 != 4, where);
                ++reads;
                // the same text in the symbol chosen for it, which is never larger
                const Written chosen = Write(kind, text, ecc, 0);
                EXPECT_LE(chosen.matrix.width(), w.matrix.width()) << where;
                ExpectReadBack(kind, text, chosen, true, where + " (chosen)");
                ++reads;
            }
    EXPECT_EQ(reads, 5 * 4 * 36 * 2);
}

// Every rune value, written from the first byte and read as its three decimal digits.
TEST(AZRoundTripTest, Runes)
{
    for (int v = 0; v < 256; ++v) {
        const EncodedSymbol s =
            Encoder::Encode(std::string(1, static_cast<char>(v)) + "ignored", 0, Encoder::RUNE_LAYERS);
        ASSERT_EQ(s.size, 11);
        const Result r = ReadSymbol(s.matrix, v % 16 != 0);
        ASSERT_TRUE(r.isValid()) << v;
        const std::string digits = std::to_string(v);
        EXPECT_EQ(r.text(), std::string(3 - digits.size(), '0') + digits);
    }
}
