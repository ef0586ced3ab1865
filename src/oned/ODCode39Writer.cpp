/*
 * Copyright 2026 Ormix developers
 */
#include "ODCode39Writer.h"

#include "ODCode39And93Tables.h"

#include <array>
#include <cstdio>
#include <stdexcept>
#include <string_view>
#include <vector>

namespace Ormix::OneD {

namespace {

// The characters sent as they are. '*' is the start/stop character: inside the data it goes in full ASCII form.
constexpr std::string_view DIRECT = "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ-. $/+%";

// The full ASCII form of the text (ISO/IEC 16388 Annex A): every character as one or two Code 39 characters.
std::wstring ToFullAscii(const std::wstring& contents)
{
    // Each result is one direct character or a shift character with a letter A to Z, matching the
    // table that DecodeCode39AndCode93FullASCII reads back.
    std::wstring res;
    for (wchar_t c : contents) {
        if (c == 0) {
            res += L"%U";
        } else if (c == '@') {
            res += L"%V";
        } else if (c == '`') {
            res += L"%W";
        } else if (c >= 1 && c <= 26) {
            res += L'$', res += static_cast<wchar_t>('A' + c - 1);
        } else if (c >= 27 && c <= 31) {
            // The '%' letters run on over separate ranges: A to E here, F to J from ';', K to O
            // from '[' and P to T from '{'.
            res += L'%', res += static_cast<wchar_t>('A' + c - 27);
        } else if ((c >= '!' && c <= ',') || c == ':' || c == '/') {
            // This range includes '$', '%', '*' and '+', so in full ASCII form the shift
            // characters themselves become pairs ('$' turns into "/D") and cannot be mistaken for
            // the start of another pair.
            res += L'/', res += static_cast<wchar_t>(c + 32);
        } else if ((c >= '0' && c <= '9') || c == ' ' || c == '-' || c == '.' || (c >= 'A' && c <= 'Z')) {
            res += c;
        } else if (c >= ';' && c <= '?') {
            res += L'%', res += static_cast<wchar_t>('F' + c - ';');
        } else if (c >= '[' && c <= '_') {
            res += L'%', res += static_cast<wchar_t>('K' + c - '[');
        } else if (c >= 'a' && c <= 'z') {
            res += L'+', res += static_cast<wchar_t>(c - 'a' + 'A');
        } else if (c >= '{' && c <= 127) {
            res += L'%', res += static_cast<wchar_t>('P' + c - '{');
        } else {
            char hex[8];
            std::snprintf(hex, sizeof(hex), "0x%02x", static_cast<unsigned>(c) & 0xFF);
            throw std::invalid_argument(std::string("Requested content contains a non-encodable character: '") + hex +
                                        "'");
        }
    }
    return res;
}

} // namespace

BitMatrix Code39Writer::encode(const std::wstring& contents, int width, int height) const
{
    if (contents.empty()) throw std::invalid_argument("Found empty contents");
    if (contents.size() > 80) throw std::invalid_argument("Requested contents should be less than 80 digits long");

    std::wstring text = contents;
    // The form is chosen for the whole text: one character outside DIRECT converts all of it, so
    // "a$1" becomes "+A/D1". The test against 127 comes before the cast, which could otherwise
    // turn a wide character into a valid one.
    for (wchar_t c : contents)
        if (c > 127 || DIRECT.find(static_cast<char>(c)) == std::string_view::npos) {
            text = ToFullAscii(contents);
            // Pairs can double the length, so the limit is tested again: 41 lower case letters
            // pass the first test but give 82 characters.
            if (text.size() > 80)
                throw std::invalid_argument("Requested contents should be less than 80 digits long, but got " +
                                            std::to_string(text.size()) + " (extended full ASCII mode)");
            break;
        }

    constexpr std::string_view alphabet = CODE39_ALPHABET;
    // The highest of the nine bits is the first bar; a set bit makes an element 2 modules wide, a
    // clear one 1.
    auto widths = [](int encoding) {
        std::array<int, 9> res{};
        for (int i = 0; i < 9; ++i) res[i] = (encoding >> (8 - i)) & 1 ? 2 : 1;
        return res;
    };
    const auto startStop = widths(CODE39_ENCODINGS[alphabet.find('*')]);
    constexpr std::array<int, 1> gap = {1};

    // Three wide and six narrow elements make 12 modules, 13 with the gap. Start, its gap and stop
    // add 25, so a single character needs 38.
    std::vector<bool> row(text.size() * 13 + 25);
    int pos = WriterHelper::AppendPattern(row, 0, startStop, true);
    pos += WriterHelper::AppendPattern(row, pos, gap, false);
    for (wchar_t c : text) {
        // The position in the alphabet selects the encoding, so both tables must keep the same
        // order and contain each character of DIRECT; a failed find would index far outside the
        // table.
        pos +=
            WriterHelper::AppendPattern(row, pos, widths(CODE39_ENCODINGS[alphabet.find(static_cast<char>(c))]), true);
        pos += WriterHelper::AppendPattern(row, pos, gap, false);
    }
    WriterHelper::AppendPattern(row, pos, startStop, true);
    return WriterHelper::RenderResult(row, width, height, sidesMargin());
}

} // namespace Ormix::OneD
