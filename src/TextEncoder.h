/*
 * Copyright 2026 Ormix developers
 */
#pragma once

#include "CharacterSet.h"

#include <string>

namespace Ormix {

/// Conversion of Unicode text to the bytes of a character set (used by the writers).
class TextEncoder
{
public:
    /// Replaces bytes with the encoding of the UTF-8 text str in charset (Unknown encodes as binary: code points
    /// U+0000..U+00FF as one byte each). Throws std::invalid_argument "Unexpected charcode" when the text has a
    /// character that charset cannot express (or is not valid UTF-8); bytes is then empty.
    static void GetBytes(const std::string& str, CharacterSet charset, std::string& bytes);
    /// The same for a wide string of code points.
    static void GetBytes(const std::wstring& str, CharacterSet charset, std::string& bytes);
    /// The encoding of the wide string str in charset as a new string; throws as GetBytes.
    static std::string FromUnicode(const std::wstring& str, CharacterSet charset);
};

} // namespace Ormix
