/*
 * Copyright 2026 Ormix developers
 */
#include "ODCodabarReader.h"
#include "ODCodabarTables.h"

#include <string>

namespace Ormix::OneD {

namespace {

constexpr const auto& ALPHABET = CODABAR_ALPHABET;
constexpr const auto& CHARACTER_ENCODINGS = CODABAR_ENCODINGS;

constexpr int CHAR_LEN = 7;

bool IsStartOrStop(char c) { return c >= 'A' && c <= 'D'; }

} // namespace

bool IsLeftGuard(const PatternView& view, int spaceInPixels)
{
    return spaceInPixels > view.sum() * 0.5 &&
           IsStartOrStop(
               RowReader::LookupBitPattern(RowReader::NarrowWideBitPattern(view), CHARACTER_ENCODINGS, ALPHABET));
}

Result CodabarReader::decodePattern(int rowNumber, PatternView& next, std::unique_ptr<DecodingState>&) const
{
    // start, 2 data, stop: a single data character is too easily found in noise
    constexpr int minCharCount = 4;

    next = FindLeftGuard<CHAR_LEN>(next, minCharCount * CHAR_LEN, IsLeftGuard);
    if (!next.isValid()) return {};

    int xStart = next.pixelsBefore();
    int maxInterCharacterSpace = next.sum() / 2; // at most half a character

    std::string txt;
    txt.reserve(20);
    txt += LookupBitPattern(NarrowWideBitPattern(next), CHARACTER_ENCODINGS, ALPHABET);

    do {
        // check the inter-character space and skip it
        if (!next.advanceWindow() || next[0] > maxInterCharacterSpace || !(next.shift(1), next.fitsInRow())) return {};

        txt += LookupBitPattern(NarrowWideBitPattern(next), CHARACTER_ENCODINGS, ALPHABET);
        if (txt.back() == 0) return {};
    } while (!IsStartOrStop(txt.back()));

    if (std::ssize(txt) < minCharCount) return {};

    // the quiet zone behind the stop character is at least half its width
    if (!next.endsAtLastBar() && 2 * next[CHAR_LEN] < next.sum()) return {};

    if (!_opts.codabarStartStop()) txt = txt.substr(1, txt.size() - 2);

    int xStop = next.lastPixel();
    return Result(txt, rowNumber, xStart, xStop, BarcodeFormat::Codabar, {'F', '0'}, {});
}

} // namespace Ormix::OneD
