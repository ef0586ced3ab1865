/*
 * Copyright 2026 Ormix developers
 */
#pragma once

#include <string_view>
#include <vector>

namespace Ormix {

class BitArray;
class DecoderResult;

namespace Aztec {

class DetectorResult;

/// The character tables of the Aztec bit stream (ISO/IEC 24778 7.3.1), in this numbering.
enum class Table
{
    Upper = 0,
    Lower = 1,
    Mixed = 2,
    Digit = 3,
    Punct = 4,
    Binary = 5,
};

/// The entry for `code` in `table`: the text it stands for, "CTRL_" and two letters for a mode change (the target
/// table's initial, then L for a latch or S for a shift), or "FLGN" for the FLG(n) escape. Upper, Lower, Mixed and
/// Punct have 32 entries (5-bit codes), Digit 16 (4-bit codes); Binary and codes out of range give "".
std::string_view TableEntry(Table table, int code);

/// Number of bits of a code in `table`: 4 for Digit, 5 otherwise.
inline int CodeSize(Table table) { return table == Table::Digit ? 4 : 5; }

/// Removes the bit stuffing of ISO/IEC 24778 7.3.1.2 from the corrected data codewords of `wordSize` bits: a word
/// 1 stands for wordSize - 1 zero bits, a word 2^wordSize - 2 for as many one bits. A word of all zeros or all ones
/// is invalid and gives an empty result.
BitArray UnstuffCodewords(const std::vector<int>& codewords, int wordSize);

/// Interprets an unstuffed Aztec bit stream: the character tables with their shifts and latches, binary shift,
/// FLG(n) (FNC1 and ECI), the structured-append header and the GS1/AIM application indicators.
DecoderResult DecodeBitStream(const BitArray& bits);

/// Decodes a sampled Aztec symbol (a rune when its layer count is 0).
DecoderResult Decode(const DetectorResult& detectorResult);

/// The content of a rune: its 8-bit value as three decimal digits.
DecoderResult DecodeRune(const DetectorResult& detectorResult);

} // namespace Aztec
} // namespace Ormix
