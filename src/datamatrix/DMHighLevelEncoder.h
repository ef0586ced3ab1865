/*
 * Copyright 2026 Ormix developers
 */

#pragma once

#include "../ByteArray.h"
#include "../CharacterSet.h"
#include "DMSymbolInfo.h"

#include <string>
#include <string_view>

namespace Ormix::DataMatrix {

/// The data codewords of `text` in ISO-8859-1, of any shape and size (see below).
ByteArray Encode(const std::wstring& text);

/// The data codewords (padded to the capacity of the chosen symbol) of `text` in the encodation schemes of
/// ISO/IEC 16022 (ASCII with digit pairs, C40, Text, ANSI X12, EDIFACT and Base 256), switching between them
/// with the look-ahead test of its Annex P.
/// - encoding: the character set of the text's bytes; `Unknown` (code points U+0000..U+00FF as one byte each, for
///   binary data) and `ISO_8859_1` (the symbology's default) are written without ECI, any other character set is
///   announced by an ECI designator at the start.
/// - shape, minWidth, minHeight, maxWidth, maxHeight: constraints on the symbol (a negative pair is ignored).
/// - gs1Format: FNC1 in first position (GS1 data); a GS (byte 29) in the text is then written as FNC1.
/// A text framed by the ISO/IEC 15434 header "[)>" RS "05" GS (or "06") and the trailer RS EOT is written
/// with the macro codeword 236 (or 237) instead of header and trailer.
/// Throws std::invalid_argument "Unexpected charcode" (a character outside `encoding`) and "Can't find a symbol
/// arrangement that matches the message. Data codewords: N" (too long for any symbol allowed).
ByteArray Encode(const std::wstring& text, CharacterSet encoding, SymbolShape shape, int minWidth, int minHeight,
                 int maxWidth, int maxHeight, bool gs1Format = false);

/// Encodation schemes, numbered as the encoder's modes.
enum EncodationMode : int
{
    ASCII_ENCODATION = 0,
    C40_ENCODATION = 1,
    TEXT_ENCODATION = 2,
    X12_ENCODATION = 3,
    EDIFACT_ENCODATION = 4,
    BASE256_ENCODATION = 5,
};

/// The look-ahead test of ISO/IEC 16022 Annex P: the scheme in which to continue encoding `msg` from `startPos`
/// when the encoder is in `currentMode`.
int LookAheadTest(std::string_view msg, int startPos, int currentMode);

} // namespace Ormix::DataMatrix
