/*
 * Copyright 2026 Ormix developers
 */
#pragma once

#include <cstdint>
#include <string>

namespace Ormix {

/// How the data announces an application standard (ISO/IEC 15424): FNC1 in first position (GS1) or in second
/// position (AIM).
enum class ApplicationIndicator : uint8_t
{
    None = 0,
    GS1 = 1,
    AIM = 2,
};

/// AIM symbology identifier (ISO/IEC 15424) of decoded data, e.g. "]Q1" for QR Code.
struct SymbologyIdentifier
{
    char code = 0;                ///< symbology character ('Q', 'd', 'z', ...); 0 = none
    char modifier = 0;            ///< modifier character
    int8_t eciModifierOffset = 0; ///< added to the modifier when the data contains an ECI
    ApplicationIndicator aiFlag = ApplicationIndicator::None;

    /// "]" + code + modifier (plus eciModifierOffset when hasECI); "" when there is no code.
    std::string toString(bool hasECI = false) const
    {
        if (code == 0) return {};
        auto mod = hasECI ? static_cast<char>(static_cast<uint8_t>(modifier) + eciModifierOffset) : modifier;
        return std::string{']', code, mod};
    }
};

} // namespace Ormix
