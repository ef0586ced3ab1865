/*
 * Copyright 2026 Ormix developers
 */
#pragma once

#include "../CharacterSet.h"

#include <string>
#include <vector>

namespace Ormix::Pdf417 {

/// The data compaction of a PDF417 symbol (ISO/IEC 15438).
enum class Compaction
{
    Auto = 0,
    Text = 1,
    Byte = 2,
    Numeric = 3
};

/// Turns a text into PDF417 data codewords (without the symbol length descriptor).
class HighLevelEncoder
{
public:
    /// The data codewords of `msg`:
    /// - an ECI designator first unless `encoding` is ISO-8859-1 or `Unknown` (ISO-8859-1 without ECI, with
    ///   every code point below 256 as its byte, C1 controls included);
    /// - `Text`: Text Compaction of the whole message; characters outside the Text Compaction set go as
    ///   byte shifts (913), one per byte in `encoding`;
    /// - `Byte`: Byte Compaction of the whole message converted to `encoding`;
    /// - `Numeric`: Numeric Compaction; every character must be a digit;
    /// - `Auto`: runs of 13 or more digits in Numeric, runs of 5 or more text characters in Text, the rest in
    ///   Byte Compaction (a single byte inside text as a byte shift).
    /// Throws std::invalid_argument "Found empty contents", "ECI number not in valid range from 0..811799" (a
    /// character set without ECI number), "Non-numeric character for Numeric Compaction", and "Unexpected
    /// charcode" when `encoding` cannot express a character.
    static std::vector<int> EncodeHighLevel(const std::wstring& msg, Compaction compaction, CharacterSet encoding);
};

} // namespace Ormix::Pdf417
