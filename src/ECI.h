/*
 * Copyright 2026 Ormix developers
 */
#pragma once

#include "CharacterSet.h"

#include <string>

namespace Ormix {

/// An Extended Channel Interpretation assignment number (AIM ECI). The enumerator values are the numbers
/// themselves; only `Unknown` (-1, "no ECI") is named. 899 stands for binary data; 900 and above carry no
/// character set.
enum class ECI : int
{
    Unknown = -1,
    Cp437 = 2,
    ISO8859_1 = 3,
    Shift_JIS = 20,
    UTF16BE = 25,
    UTF8 = 26,
    ASCII = 27,
    Binary = 899
};

inline constexpr int ToInt(ECI eci) noexcept { return static_cast<int>(eci); }

/// The character set of ECI `eci`, or `CharacterSet::Unknown` when the number has none (including -1).
CharacterSet ToCharacterSet(ECI eci);

/// The preferred ECI number of `cs` (3 for ISO-8859-1, 2 for Cp437, else the smallest one), or `ECI::Unknown`.
ECI ToECI(CharacterSet cs);

/// The ECI escape used in rendered text: a backslash and the number in six decimal digits ("\000026").
/// Throws `Error` (Format, "Invalid value") for numbers outside 0..999999.
std::string ToString(ECI eci);

} // namespace Ormix
