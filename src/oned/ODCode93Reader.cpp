/*
 * Copyright 2026 Ormix developers
 */
#include "ODCode93Reader.h"

#include "ODCode39And93Tables.h"
#include "ODCode39Reader.h"
#include "OrxAlgorithms.h"

#include <string>
#include <string_view>

namespace Ormix::OneD {

namespace {

constexpr int ASTERISK_ENCODING = 0x15E;

// The check character at position checkPosition: weighted sum of the characters before it (weights 1, 2, ...,
// weightMax from the right, then 1 again), mod 47.
bool CheckOneChecksum(const std::string& result, int checkPosition, int weightMax)
{
    int weight = 1;
    int checkSum = 0;
    for (int i = checkPosition - 1; i >= 0; i--) {
        checkSum += weight * IndexOf(std::string_view(CODE93_ALPHABET), result[i]);
        if (++weight > weightMax) weight = 1;
    }
    return result[checkPosition] == CODE93_ALPHABET[checkSum % 47];
}

bool CheckChecksums(const std::string& result)
{
    int length = static_cast<int>(result.size());
    return CheckOneChecksum(result, length - 2, 20) && CheckOneChecksum(result, length - 1, 15);
}

// The start character 1 1 1 1 4 1 behind a quiet zone: four narrow elements, then a wide bar.
bool IsStartGuard(const PatternView& window, int spaceInPixels)
{
    constexpr FixedPattern<4, 4> START_PREFIX = {1, 1, 1, 1};
    return IsPattern(window, START_PREFIX, spaceInPixels, 6.0) && window[4] > 3 * window[5] - 2 &&
           RowReader::OneToFourBitPattern<6, 9>(window) == ASTERISK_ENCODING;
}

} // namespace

Result Code93Reader::decodePattern(int rowNumber, PatternView& next, std::unique_ptr<DecodingState>&) const
{
    constexpr int minCharCount = 5; // start, 1 data, 2 check, stop
    constexpr int charSize = 6;

    next = FindLeftGuard<charSize>(next, minCharCount * charSize, IsStartGuard);
    if (!next.isValid()) return {};

    int xStart = next.pixelsBefore();

    std::string txt;
    txt.reserve(20);

    do {
        if (!next.advanceWindow()) return {};

        txt += LookupBitPattern(OneToFourBitPattern<charSize, 9>(next), CODE93_ENCODINGS, CODE93_ALPHABET);
        if (txt.back() == 0) return {};
    } while (txt.back() != '*');

    txt.pop_back(); // remove the asterisk

    if (std::ssize(txt) < minCharCount - 2) return {};

    // the stop character is followed by a 1-module termination bar and the quiet zone
    next = next.subView(0, charSize + 1);
    if (!next.fitsInRow() || next[charSize] > next.sum(charSize) / 4 ||
        (!next.endsAtLastBar() && 2 * next[charSize + 1] < next.sum(charSize + 1)))
        return {};

    Error error;
    if (!CheckChecksums(txt)) error = ChecksumError();

    // remove the check characters
    txt.resize(txt.size() - 2);

    if (!error) {
        auto expanded = DecodeCode39AndCode93FullASCII(txt, "abcd");
        if (expanded.empty()) // the raw text stays, for a caller that asks for symbols with errors
            error = FormatError("ASCII decoding of Code93 failed");
        else
            txt = std::move(expanded);
    }

    int xStop = next.lastPixel();
    return Result(txt, rowNumber, xStart, xStop, BarcodeFormat::Code93, {'G', '0'}, error);
}

} // namespace Ormix::OneD
