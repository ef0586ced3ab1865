/*
 * Copyright 2026 Ormix developers
 */
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace Ormix {

/// Character sets in which decoded bytes may be interpreted and in which writers may encode text.
/// The numeric values are stored in a 6-bit field of the reader options; value 26 is reserved.
enum class CharacterSet : std::uint8_t
{
    Unknown = 0,
    ASCII,
    ISO_8859_1,
    ISO_8859_2,
    ISO_8859_3,
    ISO_8859_4,
    ISO_8859_5,
    ISO_8859_6,
    ISO_8859_7,
    ISO_8859_8,
    ISO_8859_9,
    ISO_8859_10,
    ISO_8859_11,
    ISO_8859_13,
    ISO_8859_14,
    ISO_8859_15,
    ISO_8859_16,
    Cp437,
    Cp1250,
    Cp1251,
    Cp1252,
    Cp1256,
    SJIS,
    Big5,
    GB2312,
    GB18030,
    Reserved26,
    EUC_KR,
    UTF_16BE,
    UTF_8,
    UTF_16LE,
    UTF_32BE,
    UTF_32LE,
    BINARY,

    CharsetCount
};

static_assert(static_cast<int>(CharacterSet::BINARY) == 33);

/// The character set named `name` ("UTF-8", "Shift_JIS", "windows-1252", ...). ASCII case, '_', '-', '[', ']'
/// and spaces are ignored ("utf8" and "Windows 1252" match). Unknown names give `Unknown`.
CharacterSet CharacterSetFromString(std::string_view name);

/// The canonical name of `cs` ("ISO-8859-1", "UTF-16BE", ...); the empty string for `Unknown` and unnamed values.
std::string ToString(CharacterSet cs);

} // namespace Ormix
