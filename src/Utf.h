/*
 * Copyright 2026 Ormix developers
 */
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace Ormix {

/// One step of the table-driven UTF-8 decoding automaton: feeds byte into state (0 = accept, 12 = reject; start
/// with 0) and the code point being built. Returns the new state; codePoint is complete whenever it returns 0.
/// The reject state is final.
uint32_t Utf8Decode(uint8_t byte, uint32_t& state, uint32_t& codePoint);

/// Decodes UTF-8 into a wide string of code points. Decoding stops at the first malformed sequence; what was
/// decoded before it is kept.
std::wstring FromUtf8(std::string_view utf8);
std::wstring FromUtf8(std::u8string_view utf8);

/// Encodes a wide string of code points as UTF-8 (no validation: surrogate values become three bytes).
std::string ToUtf8(std::wstring_view str);

/// Escapes characters that have no visible glyph: ASCII controls and DEL as their names in angle brackets
/// ("<NUL>", "<HT>", "<DEL>"), C1 controls, some spaces, separators, surrogates, specials and non-characters as
/// "<U+XX>" / "<U+XXXX>". Everything else is copied.
std::wstring EscapeNonGraphical(std::wstring_view str);
/// The same for UTF-8 text (decoded with FromUtf8, escaped, encoded back).
std::string EscapeNonGraphical(std::string_view utf8);

namespace TextUtfEncoding {

/// ToUtf8, with angleEscape first applying EscapeNonGraphical.
std::string ToUtf8(std::wstring_view str, bool angleEscape = false);
/// Same as Ormix::FromUtf8.
std::wstring FromUtf8(std::string_view utf8);

} // namespace TextUtfEncoding

} // namespace Ormix
