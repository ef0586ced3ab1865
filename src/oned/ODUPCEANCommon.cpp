/*
 * Copyright 2026 Ormix developers
 */
#include "ODUPCEANCommon.h"

#include "Barcode.h"

namespace Ormix {

std::string GTIN::EanAddOn(const Result& result)
{
    if (!(BarcodeFormat::EAN13 | BarcodeFormat::UPCA | BarcodeFormat::UPCE | BarcodeFormat::EAN8)
             .intersects(result.format()))
        return {};
    const auto& bytes = result.bytes();
    std::string txt(bytes.begin(), bytes.end());
    auto pos = txt.find(' ');
    return pos != std::string::npos ? txt.substr(pos + 1) : std::string();
}

std::string OneD::UPCEANCommon::ConvertUPCEtoUPCA(const std::string& upce)
{
    if (upce.size() < 7) return upce;

    std::string upceChars = upce.substr(1, 6);
    std::string result;
    result.reserve(12);
    result += upce[0];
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
