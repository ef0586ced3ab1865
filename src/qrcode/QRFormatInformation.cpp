/*
 * Copyright 2026 Ormix developers
 */
#include "QRFormatInformation.h"

#include <array>
#include <bit>
#include <initializer_list>

namespace Ormix::QRCode {

namespace {

// Appends the remainder of a binary polynomial division to the data. For data 1 with 10 check bits
// and generator 0x537, value starts as 0x400, one XOR leaves 0x137, and the result is 0x537.
constexpr std::uint32_t BCHCode(std::uint32_t data, int checkBits, std::uint32_t generator)
{
    std::uint32_t value = data << checkBits;
    int generatorBits = static_cast<int>(std::bit_width(generator));
    // Each pass aligns the generator with the highest set bit and clears it, so the loop ends once
    // the remainder is shorter than the generator and fits in the check bits.
    while (static_cast<int>(std::bit_width(value)) >= generatorBits)
        value ^= generator << (std::bit_width(value) - generatorBits);
    return data << checkBits | value;
}

constexpr std::uint32_t Reverse(std::uint32_t bits, int count)
{
    std::uint32_t res = 0;
    // The lowest bit of the input is pushed into the result first and so ends up highest: 0011
    // with count 4 becomes 1100. Input bits at or above count are dropped.
    for (int i = 0; i < count; ++i, bits >>= 1) res = res << 1 | (bits & 1);
    return res;
}

// The valid (unmasked) codewords of the 5-bit format data of QR Code and Micro QR.
constexpr auto FORMAT_CODEWORDS = [] {
    std::array<std::uint32_t, 32> res = {};
    for (std::uint32_t i = 0; i < 32; ++i) res[i] = BCHCode(i, 10, 0x537);
    return res;
}();

// The valid (unmasked) codewords of the 6-bit rMQR format data.
constexpr auto RMQR_FORMAT_CODEWORDS = [] {
    std::array<std::uint32_t, 64> res = {};
    for (std::uint32_t i = 0; i < 64; ++i) res[i] = BCHCode(i, 12, 0x1F25);
    return res;
}();

// Finds the codeword nearest to any of the sequences, each XORed with any of the masks. Earlier masks,
// sequences and codewords win ties.
template <std::size_t N>
FormatInformation FindBestFormatInfo(std::initializer_list<std::uint32_t> masks,
                                     std::initializer_list<std::uint32_t> sequences,
                                     const std::array<std::uint32_t, N>& codewords, int dataShift)
{
    // The initial bitErrors of 255 exceeds any possible distance, so the first candidate is always
    // taken and the result always names some codeword. Whether it is close enough is left to
    // isValid().
    FormatInformation fi;
    for (auto mask : masks) {
        int index = 0;
        for (auto bits : sequences) {
            for (const auto& codeword : codewords) {
                // Undoing the mask and XORing with the codeword leaves a one for each bit that
                // differs, so the population count is the Hamming distance.
                int errors = std::popcount(bits ^ mask ^ codeword);
                if (errors < fi.bitErrors) {
                    fi.xorMask = mask;
                    // The data comes from the matched codeword, not from the read bits, so read
                    // errors are already corrected here.
                    fi.dataBits = static_cast<std::uint8_t>(codeword >> dataShift);
                    fi.bitErrors = static_cast<std::uint8_t>(errors);
                    fi.sourceIndex = static_cast<std::uint8_t>(index);
                }
            }
            ++index;
        }
    }
    return fi;
}

} // namespace

std::uint32_t FormatInformationCodeword(std::uint32_t data5) { return FORMAT_CODEWORDS[data5 & 31]; }

std::uint32_t RMQRFormatInformationCodeword(std::uint32_t data6) { return RMQR_FORMAT_CODEWORDS[data6 & 63]; }

FormatInformation FormatInformation::DecodeQR(std::uint32_t bits1, std::uint32_t bits2)
{
    // bits2 holds the always-dark module in bit 8 when read straight and in bit 7 when read mirrored.
    std::uint32_t bits2Straight = ((bits2 >> 1) & 0b111111100000000) | (bits2 & 0b11111111);
    // Both variants squeeze the dark module out of the 16 bits to leave 15: the straight one keeps
    // bits 0 to 7 and moves 9 to 15 down, this one keeps bits 0 to 6 and moves 8 to 15 down.
    std::uint32_t bits2Mirrored = ((bits2 >> 1) & 0b111111110000000) | (bits2 & 0b1111111);
    auto fi = FindBestFormatInfo({FORMAT_INFO_MASK_MODEL2, 0, FORMAT_INFO_MASK_MODEL1},
                                 {bits1 & 0x7FFF, bits2Straight, Reverse(bits1, 15), Reverse(bits2Mirrored, 15)},
                                 FORMAT_CODEWORDS, 10);
    // The upper two data bits are the level and the lower three the mask. Data 01101 gives level
    // bits 1 (Low) and mask 5.
    fi.ecLevel = ECLevelFromBits((fi.dataBits >> 3) & 0x03);
    fi.maskPattern = fi.dataBits & 0x07;
    // Depends on the order of the sequence list above: indices 0 and 1 are the straight readings,
    // 2 and 3 the reversed ones.
    fi.isMirrored = fi.sourceIndex > 1;
    return fi;
}

FormatInformation FormatInformation::DecodeMQR(std::uint32_t bits)
{
    auto fi = FindBestFormatInfo({FORMAT_INFO_MASK_MICRO}, {bits & 0x7FFF, Reverse(bits, 15)}, FORMAT_CODEWORDS, 10);
    constexpr std::uint8_t VERSION_FOR_SYMBOL[] = {1, 2, 2, 3, 3, 4, 4, 4};
    // The upper three bits are the symbol number and the lower two the mask. Data 10110 gives
    // symbol 5, hence version 4, level Low and mask 2.
    int symbolNumber = (fi.dataBits >> 2) & 0x07;
    fi.ecLevel = ECLevelFromBits(symbolNumber, true);
    fi.versionNumber = VERSION_FOR_SYMBOL[symbolNumber];
    fi.maskPattern = fi.dataBits & 0x03;
    fi.isMirrored = fi.sourceIndex == 1;
    return fi;
}

FormatInformation FormatInformation::DecodeRMQR(std::uint32_t bits1, std::uint32_t bits2)
{
    FormatInformation fi;
    // Pairs each copy with its own mask, while FindBestFormatInfo tries every mask on every
    // sequence. The bits are not trimmed to 18, so any set bit above them counts as an error.
    auto consider = [&](std::uint32_t bits, std::uint32_t mask, int index) {
        for (const auto& codeword : RMQR_FORMAT_CODEWORDS) {
            int errors = std::popcount(bits ^ mask ^ codeword);
            if (errors < fi.bitErrors) {
                fi.xorMask = mask;
                fi.dataBits = static_cast<std::uint8_t>(codeword >> 12);
                fi.bitErrors = static_cast<std::uint8_t>(errors);
                fi.sourceIndex = static_cast<std::uint8_t>(index);
            }
        }
    };
    consider(bits1, FORMAT_INFO_MASK_RMQR, 0);
    // The second copy replaces the first only when it has strictly fewer errors.
    if (bits2) consider(bits2, FORMAT_INFO_MASK_RMQR_SUB, 1);
    fi.ecLevel = (fi.dataBits & 0x20) ? ErrorCorrectionLevel::High : ErrorCorrectionLevel::Medium;
    // The low five bits hold the version less one: data 0x25 has bit 0x20 set, so it gives High
    // and version 6.
    fi.versionNumber = static_cast<std::uint8_t>((fi.dataBits & 0x1F) + 1);
    fi.maskPattern = 4; // rMQR has one fixed data mask
    fi.isMirrored = false;
    return fi;
}

Type FormatInformation::type() const noexcept
{
    // A mask of 0, which DecodeQR also tries, falls to the default and counts as Model 2.
    switch (xorMask) {
    case FORMAT_INFO_MASK_MODEL1:
        return Type::Model1;
    case FORMAT_INFO_MASK_MICRO:
        return Type::Micro;
    case FORMAT_INFO_MASK_RMQR:
    case FORMAT_INFO_MASK_RMQR_SUB:
        return Type::rMQR;
    default:
        return Type::Model2;
    }
}

} // namespace Ormix::QRCode
