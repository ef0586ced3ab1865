/*
 * Copyright 2026 Ormix developers
 */
#include "QRErrorCorrectionLevel.h"

namespace Ormix::QRCode {

std::string ToString(ErrorCorrectionLevel l)
{
    switch (l) {
    case ErrorCorrectionLevel::Low:
        return "L";
    case ErrorCorrectionLevel::Medium:
        return "M";
    case ErrorCorrectionLevel::Quality:
        return "Q";
    case ErrorCorrectionLevel::High:
        return "H";
    default:
        return {};
    }
}

ErrorCorrectionLevel ECLevelFromString(const char* str)
{
    // A null pointer is mapped to the same character as an empty string, so both reach the default
    // case. Only the first character is read.
    switch (str ? str[0] : '\0') {
    case 'L':
        return ErrorCorrectionLevel::Low;
    case 'M':
        return ErrorCorrectionLevel::Medium;
    case 'Q':
        return ErrorCorrectionLevel::Quality;
    case 'H':
        return ErrorCorrectionLevel::High;
    default:
        return ErrorCorrectionLevel::Invalid;
    }
}

ErrorCorrectionLevel ECLevelFromBits(int bits, bool isMicro)
{
    using enum ErrorCorrectionLevel;
    if (isMicro) {
        // ISO/IEC 18004 Table 13: symbol numbers 0..7 are M1, M2-L, M2-M, M3-L, M3-M, M4-L, M4-M, M4-Q.
        constexpr ErrorCorrectionLevel LEVEL_FOR_SYMBOL[] = {Low, Low, Medium, Low, Medium, Low, Medium, Quality};
        // Masking to three bits keeps the index inside the eight entries. Symbol number 5 (M4-L)
        // gives Low.
        return LEVEL_FOR_SYMBOL[bits & 0x07];
    }
    // Indexed by the format bits, which are not the enumerator values: bits 2 mean High, whose
    // enumerator is 3. Must stay the inverse of BitsFromECLevel.
    constexpr ErrorCorrectionLevel LEVEL_FOR_BITS[] = {Medium, Low, High, Quality};
    return LEVEL_FOR_BITS[bits & 0x03];
}

int BitsFromECLevel(ErrorCorrectionLevel l)
{
    // A cast of the enumerator would give wrong bits. EmbedFormatInformation relies on the
    // negative result to reject an invalid level.
    switch (l) {
    case ErrorCorrectionLevel::Low:
        return 1;
    case ErrorCorrectionLevel::Medium:
        return 0;
    case ErrorCorrectionLevel::Quality:
        return 3;
    case ErrorCorrectionLevel::High:
        return 2;
    default:
        return -1;
    }
}

} // namespace Ormix::QRCode
