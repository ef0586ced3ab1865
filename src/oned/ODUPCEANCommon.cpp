/*
 * Copyright 2026 Ormix developers
 */
#include "ODUPCEANCommon.h"

#include "Barcode.h"
#include "GTIN.h"

#include <stdexcept>

namespace Ormix {

std::string GTIN::EanAddOn(const Result& result)
{
    if (!(BarcodeFormat::EAN13 | BarcodeFormat::UPCA | BarcodeFormat::UPCE | BarcodeFormat::EAN8)
             .intersects(result.format()))
        return {};
    const auto& bytes = result.bytes();
    std::string txt(bytes.begin(), bytes.end());
    // Only the first space splits the text, so "96385074 12" gives "12"; a result without a space
    // has no add-on and gives an empty string.
    auto pos = txt.find(' ');
    return pos != std::string::npos ? txt.substr(pos + 1) : std::string();
}

std::string OneD::UPCEANCommon::ConvertUPCEtoUPCA(const std::string& upce)
{
    // The substr and the index 5 below need the number system and all six digits to be present.
    if (upce.size() < 7) return upce;

    std::string upceChars = upce.substr(1, 6);
    std::string result;
    result.reserve(12);
    result += upce[0];
    // The sixth digit tells where the suppressed zeros go back. Each case adds ten digits after
    // the number system: "0123456" takes the default case and becomes "01234500006", while
    // "0123450" becomes "01200000345".
    char lastChar = upceChars[5];
    switch (lastChar) {
    case '0':
    case '1':
    case '2':
        result += upceChars.substr(0, 2);
        result += lastChar;
        result += "0000";
        result += upceChars.substr(2, 3);
        break;
    case '3':
        result += upceChars.substr(0, 3);
        result += "00000";
        result += upceChars.substr(3, 2);
        break;
    case '4':
        result += upceChars.substr(0, 4);
        result += "00000";
        result += upceChars[4];
        break;
    default:
        result += upceChars.substr(0, 5);
        result += "0000";
        result += lastChar;
        break;
    }
    // the check digit, when present
    if (upce.size() >= 8) result += upce[7];
    return result;
}

} // namespace Ormix

namespace Ormix::OneD::UPCEANCommon {

template <std::size_t N>
std::array<int, N> DigitString2IntArray(const std::wstring& text, const std::wstring& checkDigitSource)
{
    if (text.size() != N && text.size() != N - 1) throw std::invalid_argument("Invalid input string length");
    // Checked before any arithmetic, so every returned element is 0 to 9 and can index the digit
    // tables.
    for (wchar_t c : text)
        if (c < '0' || c > '9') throw std::invalid_argument("Contents must contain only digits: 0-9");

    // over the N - 1 data digits, or over their UPC-A form for UPC-E
    const wchar_t check = GTIN::ComputeCheckDigit(checkDigitSource.empty() ? text.substr(0, N - 1) : checkDigitSource);
    if (text.size() == N && text.back() != check) throw std::invalid_argument("Checksum error");

    std::array<int, N> digits{};
    for (std::size_t i = 0; i < N - 1; ++i) digits[i] = text[i] - '0';
    // Taken from the computed digit, so both accepted lengths return the same array: for N = 8,
    // "9638507" and "96385074" both end in 4.
    digits[N - 1] = check - '0';
    return digits;
}

// The template body is visible only in this source file, so a length other than 8 or 13 needs its
// own instantiation here to link.
template std::array<int, 8> DigitString2IntArray<8>(const std::wstring&, const std::wstring&);
template std::array<int, 13> DigitString2IntArray<13>(const std::wstring&, const std::wstring&);

} // namespace Ormix::OneD::UPCEANCommon
