/*
 * Copyright 2026 Ormix developers
 */
#include "TextEncoder.h"

#include "ECI.h"
#include "Utf.h"
#include "eci/zueci.h"

#include <stdexcept>

namespace Ormix {

// Turns Unicode text into the bytes of a character set through the zueci library. The wide-string
// forms reduce to the UTF-8 one, which asks the library for an output bound, converts into a
// buffer of that size and trims it to the length actually written.
void TextEncoder::GetBytes(const std::string& str, CharacterSet charset, std::string& bytes)
{
    constexpr int ENGINE_ERROR = 5; // engine return codes below this are warnings
    int eci = static_cast<int>(ToECI(charset));
    if (eci == -1) eci = 899; // binary
    bytes.clear();

    const auto* src = reinterpret_cast<const unsigned char*>(str.data());
    const int srcLen = static_cast<int>(str.size());
    int size = 0;
    if (zueci_dest_len_eci(eci, src, srcLen, &size) >= ENGINE_ERROR)
        throw std::logic_error("Internal error `zueci_dest_len_eci()`");

    bytes.resize(size); // an upper bound
    int written = 0;
    if (zueci_utf8_to_eci(eci, src, srcLen, reinterpret_cast<unsigned char*>(bytes.data()), &written) >= ENGINE_ERROR) {
        // Drops the zero-filled or partly written buffer, so that a caller who catches the
        // exception finds no stray output.
        bytes.clear();
        throw std::invalid_argument("Unexpected charcode");
    }
    bytes.resize(written);
}

void TextEncoder::GetBytes(const std::wstring& str, CharacterSet charset, std::string& bytes)
{
    GetBytes(ToUtf8(str), charset, bytes);
}

std::string TextEncoder::FromUnicode(const std::wstring& str, CharacterSet charset)
{
    std::string bytes;
    GetBytes(str, charset, bytes);
    return bytes;
}

} // namespace Ormix
