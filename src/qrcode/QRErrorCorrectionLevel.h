/*
 * Copyright 2026 Ormix developers
 */
#pragma once

#include <string>

namespace Ormix::QRCode {

/// The four error-correction levels of ISO/IEC 18004, recovering about 7, 15, 25 and 30 % of the codewords.
enum class ErrorCorrectionLevel
{
    Low = 0,
    Medium = 1,
    Quality = 2,
    High = 3,
    Invalid = 4,
};

/// "L", "M", "Q" or "H"; the empty string for `Invalid`.
std::string ToString(ErrorCorrectionLevel l);

/// The level named by the first character of `str` ('L', 'M', 'Q', 'H', case-sensitive); `Invalid` for anything
/// else, including a null or empty string.
ErrorCorrectionLevel ECLevelFromString(const char* str);

/// The level of the two format-information bits (QR Code: 0 M, 1 L, 2 H, 3 Q) or, when isMicro, of the 3-bit
/// Micro QR symbol number.
ErrorCorrectionLevel ECLevelFromBits(int bits, bool isMicro = false);

/// The two format-information bits of a QR Code level (L 1, M 0, Q 3, H 2); -1 for `Invalid`.
int BitsFromECLevel(ErrorCorrectionLevel l);

} // namespace Ormix::QRCode
