// Builds synthetic run-length rows for the linear row decoder tests.
#pragma once

#include "Barcode.h"
#include "Pattern.h"
#include "ReaderOptions.h"
#include "oned/ODCode128Patterns.h"
#include "oned/ODCode39And93Tables.h"
#include "oned/ODRowReader.h"
#include "oned/ODUPCEANCommon.h"

#include <memory>
#include <string>
#include <vector>

namespace Ormix::OneD::Test {

// Accumulates bar/space widths in modules, starting with a white run; `row(scale)` gives the run-length row.
struct RowBuilder
{
    std::vector<int> mods{0}; // element 0: leading white run
    bool nextIsBar = true;

    RowBuilder& space(int m)
    {
        if (nextIsBar)
            mods.back() += m;
        else
            mods.push_back(m), nextIsBar = true;
        return *this;
    }
    RowBuilder& bar(int m)
    {
        if (!nextIsBar)
            mods.back() += m;
        else
            mods.push_back(m), nextIsBar = false;
        return *this;
    }
    // widths alternating, starting with a bar (startWithBar) or a space
    template <typename C>
    RowBuilder& widths(const C& ws, bool startWithBar = true)
    {
        bool isBar = startWithBar;
        for (int w : ws) {
            isBar ? bar(w) : space(w);
            isBar = !isBar;
        }
        return *this;
    }
    PatternRow row(int scale = 2) const
    {
        PatternRow res;
        for (int m : mods) res.push_back(static_cast<PatternType>(m * scale));
        if (!nextIsBar) res.push_back(0);
        return res;
    }
};

// Code 128 from code values (start code first); adds the check character and the stop character.
inline PatternRow Code128Row(std::vector<int> codes, int quiet = 10, int scale = 2, int checkOffset = 0)
{
    int sum = codes[0];
    for (std::size_t i = 1; i < codes.size(); ++i) sum += static_cast<int>(i) * codes[i];
    codes.push_back((sum + checkOffset) % 103);
    codes.push_back(106);
    RowBuilder b;
    b.space(quiet);
    for (int c : codes) b.widths(Code128::CODE_PATTERNS[c]);
    b.bar(2).space(quiet);
    return b.row(scale);
}

// EAN-13 (13 digits) or UPC-A (12 digits, leading 0 implied), optionally with an add-on whose L/G parity pattern
// may be forced (addOnParity >= 0) to one that does not match its digits
inline PatternRow EAN13Row(std::string digits, const std::string& addOn = {}, int scale = 2, int addOnGap = 9,
                           int addOnParity = -1)
{
    using namespace UPCEANCommon;
    if (digits.size() == 12) digits = "0" + digits;
    static constexpr int firstDigit[] = {0x00, 0x0B, 0x0D, 0x0E, 0x13, 0x19, 0x1C, 0x15, 0x16, 0x1A};
    int parity = firstDigit[digits[0] - '0'];
    RowBuilder r;
    r.space(11).widths(std::array{1, 1, 1});
    for (int i = 1; i <= 6; ++i) {
        int d = digits[i] - '0';
        bool g = (parity >> (6 - i)) & 1;
        r.widths(L_AND_G_PATTERNS[d + (g ? 10 : 0)], false);
    }
    r.widths(std::array{1, 1, 1, 1, 1}, false);
    for (int i = 7; i <= 12; ++i) r.widths(L_PATTERNS[digits[i] - '0'], true);
    r.widths(std::array{1, 1, 1}, true);
    if (!addOn.empty()) {
        r.space(addOnGap).widths(std::array{1, 1, 2});
        int n = static_cast<int>(addOn.size());
        int parityBits = 0;
        if (n == 2) {
            parityBits = std::stoi(addOn) % 4;
        } else {
            static constexpr int ean5[] = {0x18, 0x14, 0x12, 0x11, 0x0C, 0x06, 0x03, 0x0A, 0x09, 0x05};
            int sum = 0;
            for (int i = 0; i < 5; ++i) sum += (addOn[i] - '0') * (i % 2 == 0 ? 3 : 9);
            parityBits = ean5[sum % 10];
        }
        if (addOnParity >= 0) parityBits = addOnParity;
        for (int i = 0; i < n; ++i) {
            bool g = (parityBits >> (n - 1 - i)) & 1;
            r.widths(L_AND_G_PATTERNS[addOn[i] - '0' + (g ? 10 : 0)], false);
            if (i < n - 1) r.space(1).bar(1);
        }
    }
    r.space(11);
    return r.row(scale);
}

// Code 39 with narrow 1 and wide `wide` modules, intercharacter gap 1 module; text without the asterisks
inline PatternRow Code39Row(const std::string& text, int wide = 3, int quiet = 12, int scale = 2)
{
    RowBuilder b;
    b.space(quiet);
    std::string full = "*" + text + "*";
    for (std::size_t k = 0; k < full.size(); ++k) {
        int idx = static_cast<int>(std::string_view(CODE39_ALPHABET).find(full[k]));
        int bits = CODE39_ENCODINGS[idx];
        for (int i = 0; i < 9; ++i) {
            int w = (bits >> (8 - i)) & 1 ? wide : 1;
            i % 2 == 0 ? b.bar(w) : b.space(w);
        }
        if (k + 1 < full.size()) b.space(1);
    }
    b.space(quiet);
    return b.row(scale);
}

// Code 93 from symbol characters (without start/stop); `withChecks` appends correct C and K
inline PatternRow Code93Row(std::string text, bool withChecks = true, int scale = 2)
{
    std::string_view alphabet(CODE93_ALPHABET);
    auto addCheck = [&](int weightMax) {
        int weight = 1, sum = 0;
        for (int i = static_cast<int>(text.size()) - 1; i >= 0; --i) {
            sum += weight * static_cast<int>(alphabet.find(text[i]));
            if (++weight > weightMax) weight = 1;
        }
        text += alphabet[sum % 47];
    };
    if (withChecks) {
        addCheck(20);
        addCheck(15);
    }
    RowBuilder b;
    b.space(12);
    std::string full = "*" + text + "*";
    for (char c : full) {
        int bits = CODE93_ENCODINGS[alphabet.find(c)];
        for (int i = 8; i >= 0; --i) (bits >> i) & 1 ? b.bar(1) : b.space(1);
    }
    b.bar(1).space(12);
    return b.row(scale);
}

// EAN-8 from 8 digits
inline PatternRow EAN8Row(const std::string& digits, int scale = 2)
{
    using namespace UPCEANCommon;
    RowBuilder r;
    r.space(9).widths(std::array{1, 1, 1});
    for (int i = 0; i < 4; ++i) r.widths(L_PATTERNS[digits[i] - '0'], false);
    r.widths(std::array{1, 1, 1, 1, 1}, false);
    for (int i = 4; i < 8; ++i) r.widths(L_PATTERNS[digits[i] - '0'], true);
    r.widths(std::array{1, 1, 1}, true).space(9);
    return r.row(scale);
}

// UPC-E from 8 characters: number system, six digits, check digit (parity encodes both)
inline PatternRow UPCERow(const std::string& digits, int scale = 2)
{
    using namespace UPCEANCommon;
    int parity = NUMSYS_AND_CHECK_DIGIT_PATTERNS[(digits[0] - '0') * 10 + (digits[7] - '0')];
    RowBuilder r;
    r.space(9).widths(std::array{1, 1, 1});
    for (int i = 1; i <= 6; ++i) {
        bool g = (parity >> (6 - i)) & 1;
        r.widths(L_AND_G_PATTERNS[digits[i] - '0' + (g ? 10 : 0)], false);
    }
    r.widths(std::array{1, 1, 1, 1, 1, 1}, false).space(9);
    return r.row(scale);
}

// Codabar with narrow 1, wide 3 modules; text including start and stop characters
inline PatternRow CodabarRow(const std::string& text, int scale = 2)
{
    static constexpr char alphabet[] = "0123456789-$:/.+ABCD";
    static constexpr int enc[] = {0x03, 0x06, 0x09, 0x60, 0x12, 0x42, 0x21, 0x24, 0x30, 0x48,
                                  0x0C, 0x18, 0x45, 0x51, 0x54, 0x15, 0x1A, 0x29, 0x0B, 0x0E};
    RowBuilder b;
    b.space(10);
    for (std::size_t k = 0; k < text.size(); ++k) {
        int bits = enc[std::string_view(alphabet).find(text[k])];
        for (int i = 0; i < 7; ++i) {
            int w = (bits >> (6 - i)) & 1 ? 3 : 1;
            i % 2 == 0 ? b.bar(w) : b.space(w);
        }
        if (k + 1 < text.size()) b.space(1);
    }
    b.space(10);
    return b.row(scale);
}

// ITF from an even number of digits, narrow 1 and wide 3 modules
inline PatternRow ITFRow(const std::string& digits, int quiet = 10, int scale = 2)
{
    // wide elements of digits 0..9 over the five positions (N = narrow, W = wide)
    static constexpr const char* enc[] = {"NNWWN", "WNNNW", "NWNNW", "WWNNN", "NNWNW",
                                          "WNWNN", "NWWNN", "NNNWW", "WNNWN", "NWNWN"};
    RowBuilder b;
    b.space(quiet).widths(std::array{1, 1, 1, 1});
    for (std::size_t k = 0; k + 1 < digits.size(); k += 2) {
        const char* bars = enc[digits[k] - '0'];
        const char* spaces = enc[digits[k + 1] - '0'];
        for (int i = 0; i < 5; ++i) b.bar(bars[i] == 'W' ? 3 : 1).space(spaces[i] == 'W' ? 3 : 1);
    }
    b.bar(3).space(1).bar(1).space(quiet);
    return b.row(scale);
}

/// Runs one row decoder of type R over a whole run-length row, from its first element.
template <typename R>
Result DecodeRow(const PatternRow& row, const ReaderOptions& opts = {})
{
    R reader(opts);
    PatternView next(row);
    std::unique_ptr<RowReader::DecodingState> state;
    return reader.decodePattern(0, next, state);
}

} // namespace Ormix::OneD::Test
