/*
 * Copyright 2026 Ormix developers
 */
#include "Utf.h"

#include "Utf8Automaton.h"

#include <array>
#include <cstdio>

namespace Ormix {

namespace {

// Converts between UTF-8 and wide strings and makes invisible characters readable. Decoding feeds
// single bytes through the automaton, while encoding measures the output first and then writes it.
// Escaping works on wide strings, so its UTF-8 overload decodes, escapes and encodes again.
constexpr uint32_t UTF8_ACCEPT = Utf8Automaton::Accept;

constexpr std::array<const char*, 32> ASCII_CONTROL_NAMES = {
    "NUL", "SOH", "STX", "ETX", "EOT", "ENQ", "ACK", "BEL", "BS",  "HT", "LF",  "VT",  "FF", "CR", "SO", "SI",
    "DLE", "DC1", "DC2", "DC3", "DC4", "NAK", "SYN", "ETB", "CAN", "EM", "SUB", "ESC", "FS", "GS", "RS", "US",
};

template <typename CharT>
std::wstring FromUtf8Impl(std::basic_string_view<CharT> utf8)
{
    std::wstring res;
    size_t leadBytes = 0;
    // Each byte that is not of the form 10xxxxxx can start a character, so this count is enough
    // room for the result: the bytes 61 C3 A9 hold two characters.
    for (auto c : utf8) leadBytes += (static_cast<uint8_t>(c) & 0xC0) != 0x80;
    res.reserve(leadBytes);

    uint32_t state = UTF8_ACCEPT, codePoint = 0;
    // The reject state has no way out, so nothing is appended after a malformed byte although the
    // loop runs on. A sequence cut off by the end of the input never reaches accept and is
    // dropped.
    for (auto c : utf8)
        if (Utf8Decode(static_cast<uint8_t>(c), state, codePoint) == UTF8_ACCEPT)
            res.push_back(static_cast<wchar_t>(codePoint));
    return res;
}

// Characters without a visible glyph that are not ASCII controls.
bool IsNonGraphical(uint32_t c)
{
    // The test on the low 16 bits catches the last two code points of every plane, such as
    // U+1FFFE.
    return (c >= 0x80 && c <= 0x9F) || c == 0xA0 || c == 0x2000 || c == 0x2007 || c == 0x2028 || c == 0x2029 ||
           (c >= 0xD800 && c <= 0xDFFF) || (c >= 0xFFF9 && c <= 0xFFFB) || c == 0xFFFD ||
           (c >= 0xFFFC && ((c & 0xFFFF) == 0xFFFE || (c & 0xFFFF) == 0xFFFF)) || c > 0x10FFFF;
}

} // namespace

uint32_t Utf8Decode(uint8_t byte, uint32_t& state, uint32_t& codePoint)
{
    return state = Utf8Automaton::Step(state, byte, codePoint);
}

std::wstring FromUtf8(std::string_view utf8) { return FromUtf8Impl(utf8); }

std::wstring FromUtf8(std::u8string_view utf8) { return FromUtf8Impl(utf8); }

std::string ToUtf8(std::wstring_view str)
{
    // These lengths must match the branches below, which write by index without a check. U+00E9
    // counts as 2 and becomes C3 A9, from 0xC0 | 3 and 0x80 | 0x29.
    size_t size = 0;
    for (wchar_t wc : str) {
        auto c = static_cast<uint32_t>(wc);
        size += c < 0x80 ? 1 : c < 0x800 ? 2 : c < 0x10000 ? 3 : 4;
    }

    std::string res(size, '\0');
    size_t i = 0;
    for (wchar_t wc : str) {
        auto c = static_cast<uint32_t>(wc);
        if (c < 0x80) {
            res[i++] = static_cast<char>(c);
        } else if (c < 0x800) {
            res[i++] = static_cast<char>(0xC0 | (c >> 6));
            res[i++] = static_cast<char>(0x80 | (c & 0x3F));
        } else if (c < 0x10000) {
            res[i++] = static_cast<char>(0xE0 | (c >> 12));
            res[i++] = static_cast<char>(0x80 | ((c >> 6) & 0x3F));
            res[i++] = static_cast<char>(0x80 | (c & 0x3F));
        } else {
            res[i++] = static_cast<char>(0xF0 | ((c >> 18) & 0x07));
            res[i++] = static_cast<char>(0x80 | ((c >> 12) & 0x3F));
            res[i++] = static_cast<char>(0x80 | ((c >> 6) & 0x3F));
            res[i++] = static_cast<char>(0x80 | (c & 0x3F));
        }
    }
    return res;
}

std::wstring EscapeNonGraphical(std::wstring_view str)
{
    std::wstring res;
    res.reserve(str.size());

    for (wchar_t wc : str) {
        auto c = static_cast<uint32_t>(wc);
        if (c < 32 || c == 127) {
            const char* name = c == 127 ? "DEL" : ASCII_CONTROL_NAMES[c];
            res += L'<';
            for (const char* p = name; *p; ++p) res += static_cast<wchar_t>(*p);
            res += L'>';
        } else if (c < 128 || !IsNonGraphical(c)) {
            res += wc;
        } else {
            // Even eight hex digits give only 12 characters and the terminator.
            char buf[16];
            std::snprintf(buf, sizeof(buf), c < 256 ? "<U+%02X>" : "<U+%04X>", static_cast<unsigned>(c));
            for (const char* p = buf; *p; ++p) res += static_cast<wchar_t>(*p);
        }
    }
    return res;
}

std::string EscapeNonGraphical(std::string_view utf8) { return ToUtf8(EscapeNonGraphical(FromUtf8(utf8))); }

namespace TextUtfEncoding {

std::string ToUtf8(std::wstring_view str, bool angleEscape)
{
    return angleEscape ? Ormix::ToUtf8(EscapeNonGraphical(str)) : Ormix::ToUtf8(str);
}

std::wstring FromUtf8(std::string_view utf8) { return Ormix::FromUtf8(utf8); }

} // namespace TextUtfEncoding

} // namespace Ormix
