/*
 * Copyright 2026 Ormix developers
 */
#include "TextDecoder.h"

#include "ECI.h"
#include "Utf.h"
#include "eci/zueci.h"

#include <algorithm>
#include <stdexcept>

namespace Ormix {

namespace {

constexpr int BINARY_ECI = 899;
constexpr unsigned int REPLACEMENT_CHARACTER = 0xFFFD;
// Flag bits of the conversion engine: single-byte sets map undefined bytes to the code point of the same value,
// and Shift JIS reads 0x5C and 0x7E as ASCII.
constexpr unsigned int FLAG_SB_STRAIGHT_THRU = 1;
constexpr unsigned int FLAG_SJIS_STRAIGHT_THRU = 2;
// Engine return codes below this are warnings (e.g. a replaced character).
constexpr int ENGINE_ERROR = 5;

int EngineECI(CharacterSet charset)
{
    int eci = static_cast<int>(ToECI(charset));
    return eci == -1 ? BINARY_ECI : eci;
}

} // namespace

void TextDecoder::Append(std::string& str, const uint8_t* bytes, size_t length, CharacterSet charset, bool sjisASCII)
{
    if (length == 0) return; // an empty vector may have no data pointer, which the engine rejects
    const int eci = EngineECI(charset);
    const unsigned int flags = FLAG_SB_STRAIGHT_THRU | (sjisASCII ? FLAG_SJIS_STRAIGHT_THRU : 0);
    const int srcLen = static_cast<int>(length);

    int size = 0;
    if (zueci_dest_len_utf8(eci, bytes, srcLen, REPLACEMENT_CHARACTER, flags, &size) >= ENGINE_ERROR)
        throw std::runtime_error("zueci_dest_len_utf8 failed");

    const size_t oldSize = str.size();
    str.resize(oldSize + size);
    int written = 0;
    if (zueci_eci_to_utf8(eci, bytes, srcLen, REPLACEMENT_CHARACTER, flags,
                          reinterpret_cast<unsigned char*>(str.data() + oldSize), &written) >= ENGINE_ERROR) {
        str.resize(oldSize);
        throw std::runtime_error("zueci_eci_to_utf8 failed");
    }
}

void TextDecoder::Append(std::wstring& str, const uint8_t* bytes, size_t length, CharacterSet charset)
{
    std::string utf8;
    Append(utf8, bytes, length, charset, true);
    str += FromUtf8(utf8);
}

CharacterSet TextDecoder::GuessEncoding(const uint8_t* bytes, size_t length, CharacterSet fallback)
{
    // A single pass deciding between UTF-8, ISO-8859-1 and Shift JIS, after the heuristics of the QR Code
    // decoders that have to render unlabelled byte-mode data.
    bool canBeISO88591 = true, canBeShiftJIS = true, canBeUTF8 = true;
    int utf8BytesLeft = 0, utf8MultiByteChars = 0;
    int sjisBytesLeft = 0, sjisKatakanaChars = 0;
    int sjisCurKatakanaWordLength = 0, sjisCurDoubleBytesWordLength = 0;
    int sjisMaxKatakanaWordLength = 0, sjisMaxDoubleBytesWordLength = 0;
    size_t isoHighOther = 0;

    const bool utf8bom = length > 3 && bytes[0] == 0xEF && bytes[1] == 0xBB && bytes[2] == 0xBF;

    for (size_t i = 0; i < length && (canBeISO88591 || canBeShiftJIS || canBeUTF8); ++i) {
        const int value = bytes[i];

        if (canBeUTF8) {
            if (utf8BytesLeft > 0) {
                if ((value & 0x80) == 0)
                    canBeUTF8 = false;
                else
                    --utf8BytesLeft;
            } else if ((value & 0x80) != 0) {
                if ((value & 0x40) == 0) { // a continuation byte without lead byte
                    canBeUTF8 = false;
                } else {
                    ++utf8MultiByteChars;
                    if ((value & 0x20) == 0) {
                        utf8BytesLeft = 1;
                    } else if ((value & 0x10) == 0) {
                        utf8BytesLeft = 2;
                    } else {
                        utf8BytesLeft = 3;
                        if ((value & 0x08) != 0) canBeUTF8 = false;
                    }
                }
            }
        }

        if (canBeISO88591) {
            if (value >= 0x80 && value <= 0x9F)
                canBeISO88591 = false;
            else if ((value >= 0xA0 && value <= 0xBF) || value == 0xD7 || value == 0xF7)
                ++isoHighOther;
        }

        if (canBeShiftJIS) {
            if (sjisBytesLeft > 0) {
                if (value < 0x40 || value == 0x7F || value > 0xFC)
                    canBeShiftJIS = false;
                else
                    --sjisBytesLeft;
            } else if (value == 0x80 || value == 0xA0 || value >= 0xF0) {
                canBeShiftJIS = false;
            } else if (value < 0x20 && value != 0x0A && value != 0x0D) {
                canBeShiftJIS = false;
            } else if (value >= 0xA1 && value <= 0xDF) { // half-width katakana
                ++sjisKatakanaChars;
                sjisCurDoubleBytesWordLength = 0;
                sjisMaxKatakanaWordLength = std::max(sjisMaxKatakanaWordLength, ++sjisCurKatakanaWordLength);
            } else if (value > 0x7F) { // lead byte of a double-byte character
                ++sjisBytesLeft;
                sjisCurKatakanaWordLength = 0;
                sjisMaxDoubleBytesWordLength = std::max(sjisMaxDoubleBytesWordLength, ++sjisCurDoubleBytesWordLength);
            } else {
                sjisCurKatakanaWordLength = 0;
                sjisCurDoubleBytesWordLength = 0;
            }
        }
    }

    if (utf8BytesLeft > 0) canBeUTF8 = false;
    if (sjisBytesLeft > 0) canBeShiftJIS = false;

    if (canBeUTF8 && (utf8bom || utf8MultiByteChars > 0)) return CharacterSet::UTF_8;

    // The reserved value 26 counts as a Shift JIS preference too.
    const bool preferShiftJIS = fallback == CharacterSet::SJIS || static_cast<int>(fallback) == 26;
    if (canBeShiftJIS && (preferShiftJIS || sjisMaxKatakanaWordLength >= 3 || sjisMaxDoubleBytesWordLength >= 3))
        return CharacterSet::SJIS;

    // Both possible: a word of exactly two katakana is typical for Shift JIS, while ISO-8859-1 text rarely has many
    // of its less common upper-half characters.
    if (canBeISO88591 && canBeShiftJIS)
        return (sjisMaxKatakanaWordLength == 2 && sjisKatakanaChars == 2) || isoHighOther * 10 >= length
                   ? CharacterSet::SJIS
                   : CharacterSet::ISO_8859_1;

    if (canBeShiftJIS) return CharacterSet::SJIS;
    if (canBeISO88591) return CharacterSet::ISO_8859_1;
    if (canBeUTF8) return CharacterSet::UTF_8;
    return fallback;
}

} // namespace Ormix
