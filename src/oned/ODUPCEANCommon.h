/*
 * Copyright 2026 Ormix developers
 */
#pragma once

#include "../Pattern.h"

#include <array>
#include <cstddef>
#include <string>

namespace Ormix {

class Result;

namespace GTIN {

/// The add-on text (2 or 5 digits) of an EAN/UPC result: the text after the first space of the bytes of an
/// EAN-8, EAN-13, UPC-A or UPC-E result; "" otherwise.
std::string EanAddOn(const Result& result);

} // namespace GTIN

namespace OneD::UPCEANCommon {

/// Start and end guard of EAN-13, UPC-A and EAN-8; start guard of UPC-E.
inline constexpr FixedPattern<3, 3> START_END_PATTERN = {1, 1, 1};
/// Centre guard of EAN-13, UPC-A and EAN-8.
inline constexpr FixedPattern<5, 5> MIDDLE_PATTERN = {1, 1, 1, 1, 1};
/// End guard of UPC-E.
inline constexpr FixedPattern<6, 6> UPCE_END_PATTERN = {1, 1, 1, 1, 1, 1};

/// Odd-parity (L) digit widths, space first (EAN standard, ISO/IEC 15420); read on a window starting at a bar
/// they also decode the right-hand (R) digits.
inline constexpr std::array<std::array<int, 4>, 10> L_PATTERNS = {{
    {3, 2, 1, 1}, // 0
    {2, 2, 2, 1}, // 1
    {2, 1, 2, 2}, // 2
    {1, 4, 1, 1}, // 3
    {1, 1, 3, 2}, // 4
    {1, 2, 3, 1}, // 5
    {1, 1, 1, 4}, // 6
    {1, 3, 1, 2}, // 7
    {1, 2, 1, 3}, // 8
    {3, 1, 1, 2}, // 9
}};

/// The L rows followed by the even-parity (G) rows, which are the L widths reversed.
inline constexpr std::array<std::array<int, 4>, 20> L_AND_G_PATTERNS = [] {
    std::array<std::array<int, 4>, 20> res{};
    for (int i = 0; i < 10; ++i) {
        res[i] = L_PATTERNS[i];
        for (int j = 0; j < 4; ++j) res[i + 10][j] = L_PATTERNS[i][3 - j];
    }
    return res;
}();

/// EAN-13 parity patterns of digits 2 to 7 (1 = G, digit 2 in bit 5) by the first digit, which they encode.
inline constexpr std::array<int, 10> FIRST_DIGIT_ENCODINGS = {0x00, 0x0B, 0x0D, 0x0E, 0x13,
                                                              0x19, 0x1C, 0x15, 0x16, 0x1A};

/// UPC-E parity patterns of the six digits (1 = G, first digit in bit 5) by number system * 10 + check digit.
inline constexpr std::array<int, 20> NUMSYS_AND_CHECK_DIGIT_PATTERNS = {
    0x38, 0x34, 0x32, 0x31, 0x2C, 0x26, 0x23, 0x2A, 0x29, 0x25,
    0x07, 0x0B, 0x0D, 0x0E, 0x13, 0x19, 0x1C, 0x15, 0x16, 0x1A,
};

/// The UPC-A text of a UPC-E text (number system, six digits, optional check digit); shorter texts unchanged.
std::string ConvertUPCEtoUPCA(const std::string& upce);

/// The digits of an EAN/UPC text of N - 1 digits (the check digit is appended) or N digits (the last must be the
/// check digit). The check digit is that of the first N - 1 digits, or of `checkDigitSource` when given (the UPC-A
/// form of a UPC-E text). Throws std::invalid_argument "Invalid
/// input string length", "Contents must contain only digits: 0-9" and "Checksum error".
template <std::size_t N>
std::array<int, N> DigitString2IntArray(const std::wstring& text, const std::wstring& checkDigitSource = {});

} // namespace OneD::UPCEANCommon

} // namespace Ormix
