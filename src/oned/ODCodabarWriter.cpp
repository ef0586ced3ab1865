/*
 * Copyright 2026 Ormix developers
 */
#include "ODCodabarWriter.h"

#include "ODCodabarTables.h"

#include <bit>
#include <stdexcept>
#include <string_view>
#include <vector>

namespace Ormix::OneD {

namespace {

bool IsStartStop(wchar_t c) { return c >= 'A' && c <= 'D'; }
// the alternative start/stop characters T, N, *, E stand for A, B, C, D
constexpr std::wstring_view ALT_START_STOP = L"TN*E";

} // namespace

// Normalises the text to one framed by guards A to D, looks up a width pattern per character, then
// draws the patterns into one row of modules for rendering. Bad input throws
// std::invalid_argument.
BitMatrix CodabarWriter::encode(const std::wstring& contents, int width, int height) const
{
    if (contents.empty()) throw std::invalid_argument("Found empty contents");

    std::wstring text = contents;
    // A single character can't hold both guards, so it is always wrapped; a lone "B" becomes "ABA"
    // and is then rejected below as inner data.
    if (text.size() < 2) {
        text = L"A" + text + L"A";
    } else {
        wchar_t first = text.front(), last = text.back();
        auto alt = [](wchar_t c) { return ALT_START_STOP.find(c); };
        if (IsStartStop(first)) {
            if (!IsStartStop(last)) throw std::invalid_argument("Invalid start/end guards");
        } else if (alt(first) != std::wstring_view::npos) {
            if (alt(last) == std::wstring_view::npos) throw std::invalid_argument("Invalid start/end guards");
            // The index in ALT_START_STOP is the offset from 'A', so "T12N" becomes "A12B". Mixing
            // both guard sets, as in "A12N", throws.
            text.front() = static_cast<wchar_t>('A' + alt(first));
            text.back() = static_cast<wchar_t>('A' + alt(last));
        } else {
            // A guard at the end only is an error; with none at either end, A is added to both.
            if (IsStartStop(last) || alt(last) != std::wstring_view::npos)
                throw std::invalid_argument("Invalid start/end guards");
            text = L"A" + text + L"A";
        }
    }

    constexpr std::string_view alphabet = CODABAR_ALPHABET;
    constexpr std::string_view inner = "0123456789-$:/.+";
    std::vector<int> encodings;
    for (std::size_t i = 0; i < text.size(); ++i) {
        wchar_t c = text[i];
        bool isGuard = i == 0 || i == text.size() - 1;
        if (!isGuard && (c > 127 || inner.find(static_cast<char>(c)) == std::string_view::npos))
            throw std::invalid_argument("Cannot encode : '" + ToUtf8(std::wstring(1, c)) + "'");
        // The lookup can't fail: guards are A to D by now, and inner characters were checked
        // above.
        encodings.push_back(CODABAR_ENCODINGS[alphabet.find(static_cast<char>(c))]);
    }

    // each character 7 elements of 1 (narrow) or 2 (wide) modules, bar first, then a 1-module gap
    int length = static_cast<int>(encodings.size()) - 1;
    // For "A0A" this gives 2 gaps + 10 + 9 + 10 = 31 modules.
    for (int e : encodings) length += 7 + std::popcount(static_cast<unsigned>(e));
    std::vector<bool> row(length);
    int pos = 0;
    for (std::size_t k = 0; k < encodings.size(); ++k) {
        for (int i = 0; i < 7; ++i) {
            int w = (encodings[k] >> (6 - i)) & 1 ? 2 : 1;
            for (int j = 0; j < w; ++j) row[pos++] = i % 2 == 0;
        }
        // The row starts out all false, so skipping a module leaves a space.
        if (k + 1 < encodings.size()) ++pos; // gap
    }
    return WriterHelper::RenderResult(row, width, height, sidesMargin());
}

} // namespace Ormix::OneD
