/*
 * Copyright 2026 Ormix developers
 */

#pragma once

#include "../CharacterSet.h"
#include "QRCodecMode.h"
#include "QREncodeResult.h"
#include "QRErrorCorrectionLevel.h"

#include <string>

namespace Ormix::QRCode {

/// Encodes `content` as a QR Code Model 2 symbol (ISO/IEC 18004) in one data mode for the whole text.
/// - ecLevel: Low, Medium, Quality or High.
/// - encoding: the character set of Byte-mode data, announced by an ECI designator unless `Unknown`
///   (`Unknown` encodes ISO-8859-1 without ECI); `SJIS` also enables Kanji mode.
/// - versionNumber: 1..40 forces that version; any other value chooses the smallest version that fits.
/// - gs1Format: writes the FNC1-in-first-position indicator (GS1 data).
/// - maskPattern: 0..7 forces that data mask; -1 chooses the one with the lowest penalty.
/// Throws std::invalid_argument: "Data too big" (no version holds the text at that level), "Data too big for
/// requested version", "Unexpected charcode" (a character that `encoding` cannot express), "Invalid byte
/// sequence" (a Shift_JIS character outside Kanji mode's range), "Invalid mask pattern", "Invalid error
/// correction level".
EncodedSymbol Encode(const std::wstring& content, ErrorCorrectionLevel ecLevel, CharacterSet encoding,
                     int versionNumber, bool gs1Format, int maskPattern);

/// The data mode for the whole of `content`: Kanji when `encoding` is `SJIS` and every character is a Shift_JIS
/// double-byte character; otherwise Alphanumeric when every character is a digit or in the alphanumeric table
/// (with at least one non-digit), Numeric when all are digits, else Byte (also for an empty text).
/// Throws std::invalid_argument "Unexpected charcode" when `encoding` is `SJIS` and cannot express the text.
CodecMode ChooseMode(const std::wstring& content, CharacterSet encoding);

} // namespace Ormix::QRCode
