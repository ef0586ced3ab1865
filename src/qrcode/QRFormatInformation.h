/*
 * Copyright 2026 Ormix developers
 */
#pragma once

#include "QRErrorCorrectionLevel.h"
#include "QRType.h"

#include <cstdint>

namespace Ormix::QRCode {

/// The decoded format information of a QR-family symbol: error-correction level, data mask and (Micro QR, rMQR)
/// version, together with how well the read bits matched the nearest valid codeword.
class FormatInformation
{
public:
    std::uint32_t xorMask = 0;      ///< the XOR mask whose codeword matched best
    std::uint8_t dataBits = 255;    ///< the decoded data bits
    std::uint8_t bitErrors = 255;   ///< Hamming distance to the nearest valid codeword
    std::uint8_t sourceIndex = 255; ///< which of the read bit sequences matched
    bool isMirrored = false;        ///< the symbol was read transposed
    std::uint8_t maskPattern = 0;   ///< data mask index
    std::uint8_t versionNumber = 0; ///< Micro QR and rMQR only
    ErrorCorrectionLevel ecLevel = ErrorCorrectionLevel::Invalid;

    /// QR Code Model 1 and 2. bits1: the 15 bits beside the top-left finder; bits2: the 16 bits beside the other
    /// two finders, including the always-dark module. Mirrored symbols are recognised.
    static FormatInformation DecodeQR(std::uint32_t bits1, std::uint32_t bits2);
    /// Micro QR Code: the 15 format bits.
    static FormatInformation DecodeMQR(std::uint32_t bits);
    /// rMQR Code: the 18 bits beside the finder and the 18 beside the sub-finder (0 when not read).
    static FormatInformation DecodeRMQR(std::uint32_t bits1, std::uint32_t bits2);

    /// The symbol type that the matching mask implies.
    Type type() const noexcept;

    /// Decodable: at most 3 bits were wrong.
    bool isValid() const noexcept { return bitErrors <= 3; }
};

/// The XOR masks of the format information codewords.
inline constexpr std::uint32_t FORMAT_INFO_MASK_MODEL2 = 0x5412;
inline constexpr std::uint32_t FORMAT_INFO_MASK_MODEL1 = 0x2825;
inline constexpr std::uint32_t FORMAT_INFO_MASK_MICRO = 0x4445;
inline constexpr std::uint32_t FORMAT_INFO_MASK_RMQR = 0x1FAB2;
inline constexpr std::uint32_t FORMAT_INFO_MASK_RMQR_SUB = 0x20A7B;

/// The unmasked 15-bit BCH(15,5) format codeword of 5 data bits (generator 0x537).
std::uint32_t FormatInformationCodeword(std::uint32_t data5);
/// The unmasked 18-bit BCH(18,6) rMQR format codeword of 6 data bits (generator 0x1F25).
std::uint32_t RMQRFormatInformationCodeword(std::uint32_t data6);

} // namespace Ormix::QRCode
