/*
 * Copyright 2026 Ormix developers
 */
#pragma once

#include <string>
#include <string_view>

namespace Ormix {

/// One entry of the GS1 application identifier table: an AI prefix of 2 to 4 digits and the length of its data
/// field (positive: fixed length; negative: variable length with that maximum).
struct AiInfo
{
    std::string_view aiPrefix;
    int fieldSize;

    /// Number of digits the AI really occupies: for the 31nn..36nn and 39nn families and for 703n and 723n the
    /// digit after the table prefix (a decimal point position or a sequence digit) belongs to the AI.
    int aiSize() const;

    bool isVariableLength() const { return fieldSize < 0; }
};

/// Human-readable interpretation of a GS1 element string (AIs and data, variable-length fields terminated by the
/// group separator byte 29): every AI is put in parentheses in front of its data, e.g. "0112345678901231" gives
/// "(01)12345678901231". Returns the empty string when the input is empty or cannot be parsed.
std::string HRIFromGS1(std::string_view gs1);

/// Human-readable interpretation of an ISO/IEC 15434 message: control characters and the space (bytes below 0x21)
/// are replaced by the UTF-8 encoding of their Unicode control pictures (U+2400 + byte); other bytes are copied.
std::string HRIFromISO15434(std::string_view str);

} // namespace Ormix
