/*
 * Copyright 2026 Ormix developers
 */
#pragma once

#include "QRType.h"

namespace Ormix::QRCode {

class Version;

/// The data mode indicators of the QR Code bit stream (ISO/IEC 18004 Table 2), by their Model 2 values.
enum class CodecMode
{
    Terminator = 0x00,
    Numeric = 0x01,
    Alphanumeric = 0x02,
    StructuredAppend = 0x03,
    Byte = 0x04,
    FNC1FirstPosition = 0x05,
    ECI = 0x07,
    Kanji = 0x08,
    FNC1SecondPosition = 0x09,
    Hanzi = 0x0D, // GB/T 18284
};

/// The mode of a mode indicator read from a symbol of `type`. Throws `Error` (Format, "Invalid codec mode") for
/// a value that names no mode of that type.
CodecMode CodecModeForBits(int bits, Type type);

/// The width of the character count field of `mode` in `version`; 0 when the mode has none or is not allowed
/// there.
int CharacterCountBits(CodecMode mode, const Version& version);

/// The width of the mode indicator: Micro QR versionNumber - 1 (0 for M1), rMQR 3, QR Code 4.
int CodecModeBitsLength(const Version& version);

/// The width of the terminator: Micro QR 3, 5, 7, 9; rMQR 3; QR Code 4.
int TerminatorBitsLength(const Version& version);

} // namespace Ormix::QRCode
