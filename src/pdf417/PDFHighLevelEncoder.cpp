/*
 * Copyright 2026 Ormix developers
 */

#include "PDFHighLevelEncoder.h"

#include "ECI.h"
#include "TextEncoder.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <stdexcept>
#include <string_view>

namespace Ormix::Pdf417 {

namespace {

// Turns a wide string into PDF417 data codewords by appending to one output vector.
// EncodeHighLevel writes an optional ECI designator, then either encodes the whole message in the
// requested compaction or, for Auto, walks it from left to right. At each position DigitCount,
// TextCount and BinaryCount measure the run ahead, and EncodeNumeric, EncodeText or EncodeBinary
// encodes it. Auto carries the current mode and Text sub-mode from run to run, and both must match
// what a decoder would hold at that point, or later codewords would be read with the wrong table.
constexpr int TEXT_COMPACTION_LATCH = 900;
constexpr int BYTE_COMPACTION_LATCH = 901;
constexpr int NUMERIC_COMPACTION_LATCH = 902;
constexpr int BYTE_SHIFT = 913;
constexpr int BYTE_COMPACTION_LATCH_6 = 924;
constexpr int ECI_USER_DEFINED = 925;
constexpr int ECI_GENERAL_PURPOSE = 926;
constexpr int ECI_CHARSET = 927;

// Text Compaction sub-mode values (ISO/IEC 15438 Table 2)
constexpr int LATCH_TO_LOWER = 27;
// The same number means different things in different sub-modes: 27 latches to lower from alpha or
// mixed but shifts to alpha from lower, and 28 goes to mixed or back to alpha. A value is only
// meaningful together with the sub-mode it is sent in.
constexpr int LATCH_TO_MIXED = 28;
constexpr int SHIFT_TO_PUNCTUATION = 29;
constexpr int SHIFT_TO_ALPHA = 27; // in lower
constexpr int MIXED_LATCH_TO_LOWER = 27;
constexpr int MIXED_LATCH_TO_ALPHA = 28;
constexpr int LATCH_TO_PUNCTUATION = 25; // in mixed
constexpr int PUNCTUATION_LATCH_TO_ALPHA = 29;
constexpr int SPACE = 26; // in alpha, lower and mixed

// The position in the string is the value sent, so the order must not change. The 25 characters
// take 0 to 24, which leaves 25 to 29 for the latches, the space and the shift.
constexpr std::string_view MIXED_CHARS = "0123456789&\r\t,:#-.$/+%*=^";
// The 29 characters take 0 to 28, leaving 29 for the latch to alpha. Space is absent, so a space
// ends the punctuation sub-mode.
constexpr std::string_view PUNCTUATION_CHARS = ";<>@[\\]_`~!\r\t,:\n-.$/\"|*()?{}'";

// Value of every ASCII character in a sub-mode table, -1 when absent.
constexpr std::array<int8_t, 128> InverseTable(std::string_view chars)
{
    std::array<int8_t, 128> res{};
    // Absent characters need -1 because 0 is a real value: '0' in the mixed table and ';' in the
    // punctuation table.
    for (auto& v : res) v = -1;
    for (std::size_t i = 0; i < chars.size(); ++i) res[static_cast<unsigned char>(chars[i])] = static_cast<int8_t>(i);
    return res;
}

constexpr auto MIXED = InverseTable(MIXED_CHARS);
constexpr auto PUNCTUATION = InverseTable(PUNCTUATION_CHARS);

enum class SubMode
{
    Alpha,
    Lower,
    Mixed,
    Punctuation
};

enum class Mode
{
    Text,
    Byte,
    Numeric
};

bool IsDigit(wchar_t c) { return c >= L'0' && c <= L'9'; }
bool IsAlphaUpper(wchar_t c) { return c == L' ' || (c >= L'A' && c <= L'Z'); }
bool IsAlphaLower(wchar_t c) { return c == L' ' || (c >= L'a' && c <= L'z'); }
// The range check must come before the lookup, as the table has only 128 entries. Space is not in
// this table, so callers handle it separately.
bool IsMixed(wchar_t c) { return c >= 0 && c < 128 && MIXED[c] != -1; }
bool IsPunctuation(wchar_t c) { return c >= 0 && c < 128 && PUNCTUATION[c] != -1; }
// Every character accepted here is a space, a letter or in at least one of the two tables.
// EncodeText relies on this when it reads PUNCTUATION[ch] without testing for -1.
bool IsText(wchar_t c) { return c == L'\t' || c == L'\n' || c == L'\r' || (c >= 32 && c <= 126); }

// Text Compaction of msg[start, start + count) continuing in `subMode`; returns the sub-mode a decoder is in
// afterwards. Characters outside the Text Compaction set are sent as byte shifts.
SubMode EncodeText(std::wstring_view msg, SubMode subMode, CharacterSet encoding, std::vector<int>& out)
{
    std::vector<int> values;
    values.reserve(2 * msg.size() + 2);

    // Pairs the pending values into codewords. An odd count is completed with 29, which a decoder ignores
    // before a byte shift and at the end of the data except in the punctuation sub-mode, where it latches to
    // alpha.
    auto flush = [&]() {
        if (values.size() % 2 != 0) {
            values.push_back(SHIFT_TO_PUNCTUATION);
            if (subMode == SubMode::Punctuation) subMode = SubMode::Alpha;
        }
        // Values are at most 29, so a pair gives at most 30 * 29 + 29 = 899 and cannot collide
        // with the latches from 900 up. "Ab1" gives the values 0, 27, 1, 28, 1 and the filler 29,
        // hence the codewords 27, 58, 59.
        for (std::size_t i = 0; i < values.size(); i += 2) out.push_back(30 * values[i] + values[i + 1]);
        values.clear();
    };

    std::size_t idx = 0;
    while (idx < msg.size()) {
        const wchar_t ch = msg[idx];
        if (!IsText(ch)) {
            // Pending values must go out first to keep the message order, and a byte shift can
            // only stand between whole codewords.
            flush();
            // One character may yield several bytes in a multi-byte encoding; each gets its own
            // shift, since a shift covers a single byte.
            for (unsigned char b : TextEncoder::FromUnicode(std::wstring(1, ch), encoding)) {
                out.push_back(BYTE_SHIFT);
                out.push_back(b);
            }
            ++idx;
            continue;
        }
        switch (subMode) {
        case SubMode::Alpha:
            if (IsAlphaUpper(ch)) {
                values.push_back(ch == L' ' ? SPACE : ch - L'A');
            } else if (IsAlphaLower(ch)) {
                subMode = SubMode::Lower;
                values.push_back(LATCH_TO_LOWER);
                // Leaves idx unchanged, as do the other latches, so the same character is encoded
                // on the next pass in the new sub-mode.
                continue;
            } else if (IsMixed(ch)) {
                subMode = SubMode::Mixed;
                values.push_back(LATCH_TO_MIXED);
                continue;
            } else {
                values.push_back(SHIFT_TO_PUNCTUATION);
                values.push_back(PUNCTUATION[ch]);
            }
            break;
        case SubMode::Lower:
            if (IsAlphaLower(ch)) {
                values.push_back(ch == L' ' ? SPACE : ch - L'a');
            } else if (ch >= L'A' && ch <= L'Z') {
                // A shift holds for one value only, so the sub-mode stays Lower and every capital
                // in a row costs two values.
                values.push_back(SHIFT_TO_ALPHA);
                values.push_back(ch - L'A');
            } else if (IsMixed(ch)) {
                subMode = SubMode::Mixed;
                values.push_back(LATCH_TO_MIXED);
                continue;
            } else {
                values.push_back(SHIFT_TO_PUNCTUATION);
                values.push_back(PUNCTUATION[ch]);
            }
            break;
        case SubMode::Mixed:
            if (ch == L' ') {
                values.push_back(SPACE);
            } else if (IsMixed(ch)) {
                values.push_back(MIXED[ch]);
            } else if (ch >= L'A' && ch <= L'Z') {
                subMode = SubMode::Alpha;
                values.push_back(MIXED_LATCH_TO_ALPHA);
                continue;
            } else if (ch >= L'a' && ch <= L'z') {
                subMode = SubMode::Lower;
                values.push_back(MIXED_LATCH_TO_LOWER);
                // Only characters found solely in the punctuation table get past this point. A
                // latch pays off when the next one is punctuation too: ";;" costs 25, 0, 0 instead
                // of 29, 0, 29, 0.
                continue;
            } else if (idx + 1 < msg.size() && IsPunctuation(msg[idx + 1])) {
                subMode = SubMode::Punctuation;
                values.push_back(LATCH_TO_PUNCTUATION);
                continue;
            } else {
                values.push_back(SHIFT_TO_PUNCTUATION);
                values.push_back(PUNCTUATION[ch]);
            }
            break;
        case SubMode::Punctuation:
            if (IsPunctuation(ch)) {
                values.push_back(PUNCTUATION[ch]);
            } else {
                // Alpha is the only way out, so a lowercase letter after punctuation takes two
                // latches, 29 and then 27, before its own value.
                subMode = SubMode::Alpha;
                values.push_back(PUNCTUATION_LATCH_TO_ALPHA);
                continue;
            }
            break;
        }
        ++idx;
    }
    // Must run before the return, because the filler can change subMode from Punctuation to Alpha.
    flush();
    return subMode;
}

// Byte Compaction of `bytes`. A single byte inside Text Compaction goes as a byte shift, otherwise a latch
// (924 when the count is a multiple of 6) precedes groups of six bytes as five base-900 codewords and the
// remaining bytes one codeword each.
void EncodeBinary(std::string_view bytes, Mode startMode, std::vector<int>& out)
{
    if (bytes.size() == 1 && startMode == Mode::Text)
        out.push_back(BYTE_SHIFT);
    else
        out.push_back(bytes.size() % 6 == 0 ? BYTE_COMPACTION_LATCH_6 : BYTE_COMPACTION_LATCH);

    std::size_t idx = 0;
    for (; bytes.size() - idx >= 6; idx += 6) {
        uint64_t value = 0;
        // Six bytes form one big-endian 48-bit number. 256^6 is below 900^5, so five base-900
        // digits always suffice: the bytes 1 to 6 become 1, 620, 89, 74, 846.
        for (std::size_t i = 0; i < 6; ++i) value = (value << 8) | static_cast<unsigned char>(bytes[idx + i]);
        int chars[5];
        for (int i = 4; i >= 0; --i) {
            chars[i] = static_cast<int>(value % 900);
            value /= 900;
        }
        out.insert(out.end(), chars, chars + 5);
    }
    for (; idx < bytes.size(); ++idx) out.push_back(static_cast<unsigned char>(bytes[idx]));
}

// Numeric Compaction: every chunk of up to 44 digits, prefixed with 1, as a base-900 number, most significant
// codeword first.
void EncodeNumeric(std::wstring_view digits, std::vector<int>& out)
{
    // Holds the leading 1 plus 44 digits. The value stays below 2 * 10^44, just under 900^15, so
    // 15 base-900 digits are enough.
    std::array<uint8_t, 45> dec;
    std::array<int, 15> base900;
    for (std::size_t idx = 0; idx < digits.size(); idx += 44) {
        const std::size_t len = std::min<std::size_t>(44, digits.size() - idx);
        std::size_t n = 0;
        // The leading 1 preserves leading zeros: "0123" becomes 10123 = 11 * 900 + 223, sent as
        // 11, 223.
        dec[n++] = 1;
        for (std::size_t i = 0; i < len; ++i) {
            const wchar_t c = digits[idx + i];
            // Matters for Compaction::Numeric, which passes the message unchecked; Auto hands over
            // digit runs only.
            if (!IsDigit(c)) throw std::invalid_argument("Non-numeric character for Numeric Compaction");
            dec[n++] = static_cast<uint8_t>(c - L'0');
        }
        // repeated long division of the decimal digits by 900
        int count = 0;
        std::size_t first = 0;
        while (first < n) {
            int rem = 0;
            for (std::size_t i = first; i < n; ++i) {
                const int cur = rem * 10 + dec[i];
                // rem is at most 899, so cur is at most 8999 and the quotient is again a single
                // decimal digit. The division can therefore work in place.
                dec[i] = static_cast<uint8_t>(cur / 900);
                rem = cur % 900;
            }
            base900[count++] = rem;
            while (first < n && dec[first] == 0) ++first;
        }
        // The remainders were collected least significant first, so they are written in reverse.
        for (int i = count - 1; i >= 0; --i) out.push_back(base900[i]);
    }
}

std::size_t DigitCount(std::wstring_view msg, std::size_t p)
{
    std::size_t n = p;
    while (n < msg.size() && IsDigit(msg[n])) ++n;
    return n - p;
}

// Consecutive text characters from p, up to the first run of 13 or more digits.
std::size_t TextCount(std::wstring_view msg, std::size_t p)
{
    std::size_t idx = p;
    while (idx < msg.size()) {
        const std::size_t digits = DigitCount(msg, idx);
        if (digits >= 13) break;
        if (digits > 0) {
            // Shorter digit runs count as text, so they don't interrupt a text run.
            idx += digits;
            continue;
        }
        if (!IsText(msg[idx])) break;
        ++idx;
    }
    return idx - p;
}

// Characters from p up to the first run of 13 or more digits, at least 1.
std::size_t BinaryCount(std::wstring_view msg, std::size_t p)
{
    std::size_t idx = p;
    while (idx < msg.size()) {
        const std::size_t digits = DigitCount(msg, idx);
        if (digits >= 13) break;
        // Takes a short digit run whole and any other character singly, text characters included.
        idx += std::max<std::size_t>(digits, 1);
    }
    // The minimum of 1 guarantees that the caller's loop advances.
    return std::max<std::size_t>(idx - p, 1);
}

void EncodeECI(int eci, std::vector<int>& out)
{
    if (eci >= 0 && eci <= 899) {
        out.insert(out.end(), {ECI_CHARSET, eci});
    } else if (eci >= 900 && eci < 810900) {
        // Both parts stay within 0 to 899: 1000 gives 0, 100 and 810899 gives 899, 899.
        out.insert(out.end(), {ECI_GENERAL_PURPOSE, eci / 900 - 1, eci % 900});
    } else if (eci >= 810900 && eci < 811800) {
        out.insert(out.end(), {ECI_USER_DEFINED, eci - 810900});
    } else {
        throw std::invalid_argument("ECI number not in valid range from 0..811799");
    }
}

} // namespace

std::vector<int> HighLevelEncoder::EncodeHighLevel(const std::wstring& msg, Compaction compaction,
                                                   CharacterSet encoding)
{
    if (msg.empty()) throw std::invalid_argument("Found empty contents");

    std::vector<int> out;
    out.reserve(msg.size() + 4);
    // Unknown is ISO-8859-1 without ECI that also passes the C1 controls (every code point below 256 as its byte)
    if (encoding != CharacterSet::ISO_8859_1 && encoding != CharacterSet::Unknown)
        EncodeECI(ToInt(ToECI(encoding)), out);

    const std::wstring_view text(msg);
    switch (compaction) {
    case Compaction::Text:
        EncodeText(text, SubMode::Alpha, encoding, out);
        return out;
    case Compaction::Byte:
        // Mode::Byte forces a latch even for a single byte, because no text precedes it that a
        // shift could return to.
        EncodeBinary(TextEncoder::FromUnicode(msg, encoding), Mode::Byte, out);
        return out;
    case Compaction::Numeric:
        out.push_back(NUMERIC_COMPACTION_LATCH);
        EncodeNumeric(text, out);
        return out;
    case Compaction::Auto:
        break;
    }

    // A symbol starts in Text Compaction, alpha sub-mode, so leading text needs no latch.
    Mode mode = Mode::Text;
    SubMode subMode = SubMode::Alpha;
    std::size_t p = 0;
    while (p < text.size()) {
        const std::size_t n = DigitCount(text, p);
        if (n >= 13) {
            out.push_back(NUMERIC_COMPACTION_LATCH);
            mode = Mode::Numeric;
            // Returning to text takes a latch, which starts in alpha again; the previous sub-mode
            // is lost.
            subMode = SubMode::Alpha;
            EncodeNumeric(text.substr(p, n), out);
            p += n;
            continue;
        }
        const std::size_t t = TextCount(text, p);
        // The second condition can hold only at p = 0, for a message made entirely of digits. It
        // keeps a short one such as "123" in text instead of bytes.
        if (t >= 5 || n == text.size()) {
            if (mode != Mode::Text) {
                out.push_back(TEXT_COMPACTION_LATCH);
                subMode = SubMode::Alpha;
            }
            mode = Mode::Text;
            subMode = EncodeText(text.substr(p, t), subMode, encoding, out);
            p += t;
            continue;
        }
        const std::size_t b = BinaryCount(text, p);
        const std::string bytes = TextEncoder::FromUnicode(msg.substr(p, b), encoding);
        // The test counts encoded bytes, not characters: one character that encodes to two bytes
        // needs a latch. After a shift, mode and subMode stay as they were, since the decoder
        // resumes the text.
        if (mode == Mode::Text && bytes.size() == 1) {
            EncodeBinary(bytes, Mode::Text, out);
        } else {
            EncodeBinary(bytes, mode, out);
            mode = Mode::Byte;
            subMode = SubMode::Alpha;
        }
        // Advances by characters, which may differ from the number of bytes written.
        p += b;
    }
    return out;
}

} // namespace Ormix::Pdf417
