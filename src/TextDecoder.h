/*
 * Copyright 2026 Ormix developers
 */
#pragma once

#include "CharacterSet.h"

#include <cstddef>
#include <cstdint>
#include <string>

namespace Ormix {

/// Conversion of bytes in a character set to Unicode text, and guessing the character set of unlabelled bytes.
class TextDecoder
{
public:
    /// Appends the UTF-8 form of length bytes in charset to str. Bytes that the character set does not define are
    /// replaced by U+FFFD (single-byte sets pass undefined bytes straight through); charset Unknown reads the bytes
    /// as binary (one code point per byte). With sjisASCII, Shift JIS bytes 0x5C and 0x7E read as '\' and '~'
    /// instead of yen sign and overline. Throws std::runtime_error when the conversion engine fails.
    static void Append(std::string& str, const uint8_t* bytes, size_t length, CharacterSet charset,
                       bool sjisASCII = true);

    /// Appends the text as code points to a wide string (Shift JIS 0x5C and 0x7E read as ASCII).
    static void Append(std::wstring& str, const uint8_t* bytes, size_t length, CharacterSet charset);

    /// Guesses which of UTF-8, ISO-8859-1 and Shift JIS the bytes are in; fallback decides when none fits, and a
    /// fallback of SJIS favours Shift JIS.
    static CharacterSet GuessEncoding(const uint8_t* bytes, size_t length,
                                      CharacterSet fallback = CharacterSet::ISO_8859_1);

    /// The character set assumed for unlabelled bytes when nothing else is known: ISO_8859_1.
    static CharacterSet DefaultEncoding() { return CharacterSet::ISO_8859_1; }
};

} // namespace Ormix
