/*
 * Copyright 2026 Ormix developers
 */
#include "QRCodecMode.h"

#include "ErrorMacros.h"
#include "QRVersion.h"

#include <array>

namespace Ormix::QRCode {

// Maps mode indicator bits to modes and gives the bit widths a stream reader needs for the fields
// around them. The reader first looks for a terminator of TerminatorBitsLength bits, then reads
// CodecModeBitsLength bits, converts them here and uses the resulting mode to size the character
// count. The widths depend on the version, and Micro QR and rMQR number their modes in their own
// order, so the symbol type must accompany the bits.
CodecMode CodecModeForBits(int bits, Type type)
{
    using enum CodecMode;
    if (type == Type::Micro) {
        constexpr CodecMode BITS_TO_MODE[] = {Numeric, Alphanumeric, Byte, Kanji};
        if (bits >= 0 && bits < 4) return BITS_TO_MODE[bits];
    } else if (type == Type::rMQR) {
        constexpr CodecMode BITS_TO_MODE[] = {Terminator, Numeric,           Alphanumeric,       Byte,
                                              Kanji,      FNC1FirstPosition, FNC1SecondPosition, ECI};
        if (bits >= 0 && bits < 8) return BITS_TO_MODE[bits];
    } else {
        // The enum values are the QR Code indicators themselves, so a cast is enough once the
        // unassigned values 6, 10 to 12, 14 and 15 are excluded.
        if ((bits >= 0x00 && bits <= 0x05) || (bits >= 0x07 && bits <= 0x09) || bits == 0x0D)
            return static_cast<CodecMode>(bits);
    }
    throw FormatError("Invalid codec mode");
}

int CharacterCountBits(CodecMode mode, const Version& version)
{
    int number = version.versionNumber();
    if (version.isMicro()) {
        switch (mode) {
        case CodecMode::Numeric:
            // Micro versions run from 1 to 4. A 0 in these tables marks a mode the version lacks,
            // such as Alphanumeric in M1.
            return std::array{3, 4, 5, 6}[number - 1];
        case CodecMode::Alphanumeric:
            return std::array{0, 3, 4, 5}[number - 1];
        case CodecMode::Byte:
            return std::array{0, 0, 4, 5}[number - 1];
        case CodecMode::Kanji:
            [[fallthrough]];
        case CodecMode::Hanzi:
            return std::array{0, 0, 3, 4}[number - 1];
        default:
            return 0;
        }
    }
    if (version.isRMQR()) {
        // ISO/IEC 23941 Table 3, by version R7x43 .. R17x139
        constexpr std::array<int, 32> numeric = {4, 5, 6, 7, 7, 5, 6, 7, 7, 8, 4, 6, 7, 7, 8, 8,
                                                 5, 6, 7, 7, 8, 8, 7, 7, 8, 8, 9, 7, 8, 8, 8, 9};
        constexpr std::array<int, 32> alphanum = {3, 5, 5, 6, 6, 5, 5, 6, 6, 7, 4, 5, 6, 6, 7, 7,
                                                  5, 6, 6, 7, 7, 8, 6, 7, 7, 7, 8, 6, 7, 7, 8, 8};
        constexpr std::array<int, 32> byte = {3, 4, 5, 5, 6, 4, 5, 5, 6, 6, 3, 5, 5, 6, 6, 7,
                                              4, 5, 6, 6, 7, 7, 6, 6, 7, 7, 7, 6, 6, 7, 7, 8};
        constexpr std::array<int, 32> kanji = {2, 3, 4, 5, 5, 3, 4, 5, 5, 6, 2, 4, 5, 5, 6, 6,
                                               3, 5, 5, 6, 6, 7, 5, 5, 6, 6, 7, 5, 6, 6, 6, 7};
        switch (mode) {
        case CodecMode::Numeric:
            // The version number is 1 to 32 in table order: version 1 has a 4-bit numeric count,
            // version 32 a 9-bit one.
            return numeric[number - 1];
        case CodecMode::Alphanumeric:
            return alphanum[number - 1];
        case CodecMode::Byte:
            return byte[number - 1];
        case CodecMode::Kanji:
            return kanji[number - 1];
        default:
            return 0;
        }
    }

    // Count widths change at versions 10 and 27, so a Byte count grows from 8 bits in version 9 to
    // 16 in version 10.
    int i = number <= 9 ? 0 : number <= 26 ? 1 : 2;
    switch (mode) {
    case CodecMode::Numeric:
        return std::array{10, 12, 14}[i];
    case CodecMode::Alphanumeric:
        return std::array{9, 11, 13}[i];
    case CodecMode::Byte:
        return std::array{8, 16, 16}[i];
    case CodecMode::Kanji:
        [[fallthrough]];
    case CodecMode::Hanzi:
        return std::array{8, 10, 12}[i];
    default:
        return 0;
    }
}

int CodecModeBitsLength(const Version& version)
{
    return version.isMicro() ? version.versionNumber() - 1 : version.isRMQR() ? 3 : 4;
}

int TerminatorBitsLength(const Version& version)
{
    // In Micro QR the Numeric indicator is all zeros, so the terminator has to span that indicator
    // plus a zero count to be distinct: M4 needs 3 + 6 = 9 bits.
    return version.isMicro() ? version.versionNumber() * 2 + 1 : version.isRMQR() ? 3 : 4;
}

} // namespace Ormix::QRCode
