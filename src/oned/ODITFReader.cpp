/*
 * Copyright 2026 Ormix developers
 */
#include "ODITFReader.h"

#include "GTIN.h"
#include "OrxAlgorithms.h"

#include <algorithm>
#include <string>

namespace Ormix::OneD {

namespace {

constexpr FixedPattern<4, 4> START_PATTERN = {1, 1, 1, 1};
// Weights of the five elements of one digit; two of them are wide, a sum of 11 means 0.
constexpr int WEIGHTS[] = {1, 2, 4, 7, 0};

} // namespace

Result ITFReader::decodePattern(int rowNumber, PatternView& next, std::unique_ptr<DecodingState>&) const
{
    // a 4-digit ITF is accepted only when nothing else is searched for: too many false positives otherwise
    const int minCharCount = _opts.formats().count() == 1 ? 4 : 6;
    constexpr int minQuietZone = 6; // modules; ISO/IEC 16390 asks for 10, printed labels often have less

    next = FindLeftGuard(next, 7 + minCharCount / 2, START_PATTERN, minQuietZone);
    if (!next.isValid()) return {};

    // get threshold of first character pair; the guard search leaves fewer than 10 elements behind the guard
    // near the row end, and those must not be read beyond it
    auto firstPair = next.subView(4, 10);
    if (!firstPair.fitsInRow()) return {};
    auto threshold = NarrowWideThreshold(firstPair);
    if (!threshold.first || !threshold.second) return {};

    // check that each bar/space in the start pattern is only half as wide as the threshold
    for (int i = 0; i < 4; ++i)
        if (next[i] > (i % 2 == 0 ? threshold.first : threshold.second)) return {};

    int xStart = next.pixelsBefore();
    const auto guard = next;

    std::string txt;
    txt.reserve(20);

    next = next.subView(4, 10);

    while (next.isValid() && next.fitsInRow()) {
        // look for quiet zone: the space of the stop pattern 1 1 3... is not wider than 3 thresholds
        if (next[3] > threshold.second * 3) break;

        int digits[2] = {};
        int numWide[2] = {};
        bool bad = false;
        for (int i = 0; i < 10; ++i) {
            int kind = i % 2;
            int t = kind == 0 ? threshold.first : threshold.second;
            bad |= next[i] > t * 3 || next[i] < t / 3;
            bool isWide = next[i] > t;
            numWide[kind] += isWide;
            digits[kind] += WEIGHTS[i / 2] * isWide;
        }

        if (bad || numWide[0] != 2 || numWide[1] != 2) break;

        for (int i = 0; i < 2; ++i) txt.push_back(ToDigit(digits[i] == 11 ? 0 : digits[i]));

        // use the current character pair to determine the threshold of the next one
        threshold = NarrowWideThreshold(next);

        next.advanceWindow();
    }

    next = next.subView(0, 3);

    // the stop pattern is wide bar, narrow space, narrow bar
    if (!next.fitsInRow() || !threshold.first || !threshold.second || next[0] < threshold.first ||
        next[1] > threshold.second || next[2] > threshold.first)
        return {};

    // Quiet zone: a wide space behind the stop pattern, or a symbol cropped to the row whose two margins are alike
    // (then half the digits suffice: the margins confirm the symbol's extent).
    if (next[3] <= 2 * (threshold.first + threshold.second)) {
        if (!guard.startsAtFirstBar() || !next.endsAtLastBar()) return {};
        int leading = guard[-1], trailing = next[3];
        if (std::max(leading, trailing) >= 2 * (std::min(leading, trailing) + 1)) return {};
        if (std::ssize(txt) < minCharCount / 2) return {};
    } else if (std::ssize(txt) < minCharCount) {
        return {};
    }

    Error error = _opts.itfCheckDigit() && !GTIN::IsCheckDigitValid(txt) ? ChecksumError() : Error();

    // AIM modifier '1': the last digit is a valid check digit of the others
    SymbologyIdentifier symbologyIdentifier = {'I', GTIN::IsCheckDigitValid(txt) ? '1' : '0'};

    int xStop = next.lastPixel();
    return Result(txt, rowNumber, xStart, xStop, BarcodeFormat::ITF, symbologyIdentifier, error);
}

} // namespace Ormix::OneD
