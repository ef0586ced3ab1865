/*
 * Copyright 2026 Ormix developers
 */

// Random texts for the encoder tests: one generator per data mode, each able to fill a given number of data
// bits exactly as the encoder counts them.

#pragma once

#include "CharacterSet.h"
#include "TextDecoder.h"
#include "TextEncoder.h"
#include "qrcode/QRCodecMode.h"
#include "qrcode/QRVersion.h"

#include <random>
#include <string>
#include <vector>

namespace Ormix::QRCode::Test {

enum class TextKind
{
    Numeric,
    Alphanumeric,
    Latin1,   // Byte mode, no ECI
    Kanji,    // Kanji mode (character set SJIS)
    Utf8,     // Byte mode with ECI 26
    Cyrillic, // Byte mode with ECI 7 (ISO-8859-5)
    Binary,   // Byte mode with ECI 899 (two-byte designator)
};

inline constexpr TextKind ALL_KINDS[] = {TextKind::Numeric, TextKind::Alphanumeric, TextKind::Latin1, TextKind::Kanji,
                                         TextKind::Utf8,    TextKind::Cyrillic,     TextKind::Binary};

inline CharacterSet CharsetOf(TextKind kind)
{
    switch (kind) {
    case TextKind::Kanji:
        return CharacterSet::SJIS;
    case TextKind::Utf8:
        return CharacterSet::UTF_8;
    case TextKind::Cyrillic:
        return CharacterSet::ISO_8859_5;
    case TextKind::Binary:
        return CharacterSet::BINARY;
    default:
        return CharacterSet::Unknown;
    }
}

inline CodecMode ModeOf(TextKind kind)
{
    switch (kind) {
    case TextKind::Numeric:
        return CodecMode::Numeric;
    case TextKind::Alphanumeric:
        return CodecMode::Alphanumeric;
    case TextKind::Kanji:
        return CodecMode::Kanji;
    default:
        return CodecMode::Byte;
    }
}

// Every character of Shift_JIS that Kanji mode can carry (JIS X 0208 double-byte characters).
inline const std::wstring& KanjiPool()
{
    static const std::wstring pool = [] {
        std::wstring res;
        for (int lead = 0x81; lead <= 0xEA; ++lead) {
            if (lead > 0x9F && lead < 0xE0) continue;
            for (int trail = 0x40; trail <= 0xFC; ++trail) {
                if (trail == 0x7F) continue;
                const std::uint8_t bytes[2] = {static_cast<std::uint8_t>(lead), static_cast<std::uint8_t>(trail)};
                std::wstring c;
                TextDecoder::Append(c, bytes, 2, CharacterSet::SJIS);
                if (c.size() != 1 || c[0] == 0xFFFD) continue;
                try {
                    if (TextEncoder::FromUnicode(c, CharacterSet::SJIS) == std::string(bytes, bytes + 2)) res += c;
                } catch (const std::invalid_argument&) {
                }
            }
        }
        return res;
    }();
    return pool;
}

// Code points from several scripts and planes, all of which UTF-8 can carry.
inline wchar_t RandomUnicode(std::mt19937& rng)
{
    constexpr std::pair<int, int> RANGES[] = {{0x20, 0x7E},     {0xA0, 0x24F},    {0x391, 0x3C9},
                                              {0x410, 0x44F},   {0x5D0, 0x5EA},   {0x3041, 0x3096},
                                              {0x4E00, 0x9FA5}, {0xAC00, 0xD7A3}, {0x1F600, 0x1F64F}};
    const auto& r = RANGES[std::uniform_int_distribution<std::size_t>(0, std::size(RANGES) - 1)(rng)];
    return static_cast<wchar_t>(std::uniform_int_distribution<int>(r.first, r.second)(rng));
}

inline int Utf8Length(wchar_t c) { return c < 0x80 ? 1 : c < 0x800 ? 2 : c < 0x10000 ? 3 : 4; }

// The header bits the encoder writes before the character count for this kind.
inline int HeaderBits(TextKind kind)
{
    switch (kind) {
    case TextKind::Utf8:
    case TextKind::Cyrillic:
        return 4 + 8 + 4;
    case TextKind::Binary:
        return 4 + 16 + 4;
    default:
        return 4;
    }
}

// A random text of this kind whose encoding takes as many characters as fit `dataBits` bits (after header and
// character count) but no more than `maxChars`.
inline std::wstring RandomText(TextKind kind, int dataBits, std::mt19937& rng, int maxChars = 1 << 30)
{
    std::wstring res;
    constexpr wchar_t ALNUM[] = L"0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ $%*+-./:";
    auto pick = [&rng](int n) { return std::uniform_int_distribution<int>(0, n - 1)(rng); };
    int used = 0;
    while (static_cast<int>(res.size()) < maxChars) {
        const int n = static_cast<int>(res.size()) + 1;
        switch (kind) {
        case TextKind::Numeric:
            used = 10 * (n / 3) + (n % 3 == 0 ? 0 : n % 3 == 1 ? 4 : 7);
            if (used > dataBits) return res;
            res += static_cast<wchar_t>(L'0' + pick(10));
            break;
        case TextKind::Alphanumeric:
            used = 11 * (n / 2) + 6 * (n % 2);
            if (used > dataBits) return res;
            // keep at least one non-digit so that the mode is Alphanumeric
            res += res.empty() ? ALNUM[10 + pick(35)] : ALNUM[pick(45)];
            break;
        case TextKind::Latin1:
        case TextKind::Binary:
            if (8 * n > dataBits) return res;
            res += static_cast<wchar_t>(pick(256));
            if (kind == TextKind::Latin1 && res.back() >= 0x80 && res.back() < 0xA0) // C1 controls: not in ISO-8859-1
                res.back() = static_cast<wchar_t>(res.back() + 0x40);
            if (res.size() == 1 && res[0] < 0x80)
                res[0] = static_cast<wchar_t>(0xC0 + pick(64)); // not all alphanumeric
            break;
        case TextKind::Kanji:
            if (13 * n > dataBits) return res;
            res += KanjiPool()[static_cast<std::size_t>(pick(static_cast<int>(KanjiPool().size())))];
            break;
        case TextKind::Utf8: {
            wchar_t c = res.empty() ? L'\u00E9' : RandomUnicode(rng);
            if (used + 8 * Utf8Length(c) > dataBits) c = L'a';
            if (used + 8 * Utf8Length(c) > dataBits) return res;
            used += 8 * Utf8Length(c);
            res += c;
            break;
        }
        case TextKind::Cyrillic:
            if (8 * n > dataBits) return res;
            res += static_cast<wchar_t>(pick(4) == 0 ? L'a' + pick(26) : 0x410 + pick(64));
            break;
        }
    }
    return res;
}

// Data bits left for the characters of a text of this kind in this version and level.
inline int FreeBits(TextKind kind, const Version& version, ErrorCorrectionLevel level)
{
    return 8 * version.blocksForLevel(level).totalDataCodewords() - HeaderBits(kind) -
           CharacterCountBits(ModeOf(kind), version);
}

} // namespace Ormix::QRCode::Test
