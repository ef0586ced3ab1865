/*
 * Copyright 2026 Ormix developers
 */
#include "ODCode39Reader.h"

#include "ODCode39And93Tables.h"
#include "OrxAlgorithms.h"

#include <algorithm>
#include <array>

namespace Ormix::OneD {

namespace {

// The narrow elements of the start/stop character '*' (bar, space, bar, ... = n w n n w n w n n): a guard test
// that does not depend on how wide the wide elements are.
constexpr FixedPattern<9, 6, true> START_PATTERN = {0, 2, 3, 5, 7, 8};

constexpr std::array<char, 26> FULL_ASCII_PERCENT = {27, 28, 29,  30,  31,  59,  60,  61, 62, 63, 91,  92,  93,
                                                     94, 95, 123, 124, 125, 126, 127, 0,  64, 96, 127, 127, 127};

} // namespace

std::string DecodeCode39AndCode93FullASCII(std::string encoded, const char ctrl[4])
{
    auto out = encoded.begin();
    for (auto in = encoded.cbegin(); in != encoded.cend(); ++in) {
        char c = *in;
        if (Contains(std::string_view(ctrl, 4), c)) {
            if (++in == encoded.cend()) return {};
            char next = *in;
            if (next < 'A' || next > 'Z') return {};
            if (c == ctrl[0])
                c = static_cast<char>(next - 64); // $A..$Z: SOH..SUB
            else if (c == ctrl[1])
                c = FULL_ASCII_PERCENT[next - 'A'];
            else if (c == ctrl[2])
                c = static_cast<char>(next - 32); // /A../Z: ! .. :
            else
                c = static_cast<char>(next | 0x20); // +A..+Z: a..z
        }
        *out++ = c;
    }
    encoded.erase(out, encoded.end());
    return encoded;
}

Result Code39Reader::decodePattern(int rowNumber, PatternView& next, std::unique_ptr<DecodingState>&) const
{
    // with a check character at least 4 characters (start, data, check, stop), else 3
    const int minCharCount = _opts.code39CheckDigit() ? 4 : 3;
    const int charSize = 9;

    auto isStartOrStopSymbol = [](char c) { return c == '*'; };

    next = FindLeftGuard(next, minCharCount * charSize, START_PATTERN, 6.0);
    if (!next.isValid()) return {};

    if (!isStartOrStopSymbol(LookupBitPattern(NarrowWideBitPattern(next), CODE39_ENCODINGS, CODE39_ALPHABET)))
        return {};

    int xStart = next.pixelsBefore();
    int maxInterCharacterSpace = next.sum() / 2; // the gap between characters: at most half a character

    std::string txt;
    txt.reserve(20);

    do {
        // check the inter-character space and skip it
        if (!next.advanceWindow() || next[0] > maxInterCharacterSpace || !(next.shift(1), next.fitsInRow())) return {};

        txt += LookupBitPattern(NarrowWideBitPattern(next), CODE39_ENCODINGS, CODE39_ALPHABET);
        if (txt.back() == 0) return {};
    } while (!isStartOrStopSymbol(txt.back()));

    txt.pop_back(); // remove the asterisk

    if (std::ssize(txt) < minCharCount - 2) return {};

    // the quiet zone behind the stop character is at least half its width
    if (!next.endsAtLastBar() && 2 * next[charSize] < next.sum()) return {};

    // the last character is a check character when it is the mod 43 sum of the others
    char lastChar = txt.back();
    txt.pop_back();
    int checksum = 0;
    for (char c : txt) checksum += IndexOf(std::string_view(CODE39_ALPHABET), c);
    bool hasValidCheckSum = lastChar == CODE39_ALPHABET[checksum % 43];
    if (!hasValidCheckSum) txt.push_back(lastChar);

    const char shiftChars[] = "$%/+";
    bool hasFullASCII = false;
    if (_opts.code39FullAscii() && txt.find_first_of(shiftChars) != std::string::npos) {
        auto expanded = DecodeCode39AndCode93FullASCII(txt, shiftChars);
        if (!expanded.empty()) {
            txt = std::move(expanded);
            hasFullASCII = true;
        }
    }

    if (hasValidCheckSum) txt.push_back(lastChar);

    Error error = _opts.code39CheckDigit() && !hasValidCheckSum ? ChecksumError() : Error();

    // AIM modifiers: '0' plain, '1' check verified, '4' full ASCII, '5' both
    constexpr char symbologyModifiers[4] = {'0', '1', '4', '5'};
    SymbologyIdentifier symbologyIdentifier = {'A', symbologyModifiers[(hasFullASCII ? 2 : 0) + hasValidCheckSum]};

    int xStop = next.lastPixel();
    return Result(txt, rowNumber, xStart, xStop, BarcodeFormat::Code39, symbologyIdentifier, error);
}

} // namespace Ormix::OneD
