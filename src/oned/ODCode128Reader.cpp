/*
 * Copyright 2026 Ormix developers
 */
#include "ODCode128Reader.h"

#include "ODCode128Patterns.h"
#include "OrxAlgorithms.h"

#include <algorithm>
#include <array>

namespace Ormix::OneD {

namespace {

using namespace Code128;

// The common prefix 2 1 1 of the three start characters.
constexpr FixedPattern<3, 4> START_PATTERN_PREFIX = {2, 1, 1};

// Edge-to-edge codes (bar + space, space + bar, ... as module counts, packed as module runs) of every code
// value: they do not change when ink spread makes bars thicker. Built once; the 107 entries are distinct.
const std::array<int, 107> E2E_PATTERNS = [] {
    std::array<int, 107> res{};
    for (std::size_t v = 0; v < res.size(); ++v) {
        const auto& w = Code128::CODE_PATTERNS[v];
        std::array<int, 4> e2e = {w[0] + w[1], w[1] + w[2], w[2] + w[3], w[3] + w[4]};
        res[v] = ToInt(e2e);
    }
    return res;
}();

} // namespace

Raw2TxtDecoder::Raw2TxtDecoder(int startCode) : codeSet(204 - startCode) { txt.reserve(20); }

void Raw2TxtDecoder::fnc1(bool isCodeSetC)
{
    if (txt.empty()) {
        // FNC1 in first position: GS1-128
        _symbologyIdentifier.modifier = '1';
        _symbologyIdentifier.aiFlag = ApplicationIndicator::GS1;
    } else if ((isCodeSetC && txt.size() == 2 && IsDigit(txt[0]) && IsDigit(txt[1])) ||
               (!isCodeSetC && txt.size() == 1 &&
                ((txt[0] >= 'A' && txt[0] <= 'Z') || (txt[0] >= 'a' && txt[0] <= 'z')))) {
        // FNC1 in second position, after an application indicator of two digits or one letter
        _symbologyIdentifier.modifier = '2';
        _symbologyIdentifier.aiFlag = ApplicationIndicator::AIM;
    } else {
        // any later FNC1 is a field separator
        txt.push_back(static_cast<char>(29));
    }
}

bool Raw2TxtDecoder::decode(int code)
{
    lastTxtSize = txt.size();

    if (codeSet == CODE_CODE_C) {
        if (code < 100) {
            txt.push_back(ToDigit(code / 10));
            txt.push_back(ToDigit(code % 10));
        } else if (code == CODE_FNC_1) {
            fnc1(true);
        } else {
            codeSet = code; // CODE A or CODE B
        }
    } else { // code set A or B
        bool unshift = shift;

        switch (code) {
        case CODE_FNC_1:
            fnc1(false);
            break;
        case CODE_FNC_2:
            break; // message append: nothing to output
        case CODE_FNC_3:
            _readerInit = true;
            break;
        case CODE_SHIFT:
            if (shift) return false; // two shifts in a row make no sense
            shift = true;
            codeSet = codeSet == CODE_CODE_A ? CODE_CODE_B : CODE_CODE_A;
            return true;
        case CODE_CODE_A:
        case CODE_CODE_B:
            if (codeSet == code) {
                // FNC4: one extends the next data character, two in a row latch/unlatch the extended mode
                if (fncNextCharExtended) {
                    fncInExtendedMode = !fncInExtendedMode;
                    fncNextCharExtended = false;
                } else {
                    fncNextCharExtended = true;
                }
            } else {
                codeSet = code;
            }
            break;
        case CODE_CODE_C:
            codeSet = CODE_CODE_C;
            break;
        default: {
            if (code >= 96) break; // start and stop characters cannot appear here: the reader never passes them
            // data character
            int offset = (codeSet == CODE_CODE_A && code >= 64) ? -64 : ' ';
            int c = code + offset + ((fncInExtendedMode != fncNextCharExtended) ? 128 : 0);
            txt.push_back(static_cast<char>(c));
            fncNextCharExtended = false;
            break;
        }
        }

        // A shift applies to exactly one character.
        if (unshift) {
            codeSet = codeSet == CODE_CODE_A ? CODE_CODE_B : CODE_CODE_A;
            shift = false;
        }
    }

    return true;
}

Result Code128Reader::decodePattern(int rowNumber, PatternView& next, std::unique_ptr<DecodingState>&) const
{
    const int minCharCount = 4; // start + 1 data + check + stop
    const int charSize = 6;
    next = FindLeftGuard(next, minCharCount * charSize, START_PATTERN_PREFIX, 5.0);
    if (!next.isValid()) return {};

    next = next.subView(0, charSize);
    int startCode = IndexOf(E2E_PATTERNS, ToInt(NormalizedE2EPattern<charSize>(next, 11)));
    if (startCode < CODE_START_A || startCode > CODE_START_C) return {};

    int xStart = next.pixelsBefore();
    std::vector<int> rawCodes;
    rawCodes.reserve(20);
    rawCodes.push_back(startCode);

    Raw2TxtDecoder raw2txt(startCode);

    while (true) {
        if (!next.advanceWindow()) return {};

        int code = IndexOf(E2E_PATTERNS, ToInt(NormalizedE2EPattern<charSize>(next, 11)));
        if (code == -1) // fall back to a width match when edge-to-edge measures do not fit
            code = DecodeDigit(next, Code128::CODE_PATTERNS, 0.25f, 0.7f, true);
        if (code == CODE_STOP) break;
        if (code == -1 || code > CODE_FNC_1 || !raw2txt.decode(code)) return {};

        rawCodes.push_back(code);
    }

    if (rawCodes.size() < 3) return {};

    // the stop character is followed by its 2-module termination bar
    next = next.subView(0, charSize + 1);
    if (!next.fitsInRow() || next[charSize] > next.sum(charSize) / 4) return {};
    if (!next.endsAtLastBar() && next[charSize + 1] < next.sum(charSize + 1) * 0.3846154) // 5 of 13 modules
        return {};

    int checksum = rawCodes.front();
    for (std::size_t i = 1; i < rawCodes.size() - 1; ++i) checksum += static_cast<int>(i) * rawCodes[i];
    Error error = checksum % 103 != rawCodes.back() ? ChecksumError() : Error();

    int xStop = next.lastPixel();
    return Result(raw2txt.text(), rowNumber, xStart, xStop, BarcodeFormat::Code128, raw2txt.symbologyIdentifier(),
                  error, raw2txt.readerInit());
}

} // namespace Ormix::OneD
