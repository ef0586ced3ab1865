/*
 * Copyright 2026 Ormix developers
 */

#pragma once

#include "../BitArray.h"
#include "../ECI.h"

#include <string>

namespace Ormix::Aztec {

/// Finds the shortest Aztec bit stream (ISO/IEC 24778) for a byte string over the Upper, Lower, Mixed, Digit and
/// Punct character modes, their shifts and latches, and Binary Shift.
class HighLevelEncoder
{
public:
    /// The bit stream of `data`, unpadded and unstuffed. Throws std::invalid_argument "Data too large for an
    /// Aztec code" for more than 65535 bytes.
    static BitArray Encode(const std::string& data);

    /// The same, announced by the ECI designator FLG(n) for `eci` unless it is `ECI::Unknown`. Throws
    /// std::invalid_argument "Illegal value for ECI: " and the number outside 0..999999.
    static BitArray Encode(const std::string& data, ECI eci);
};

} // namespace Ormix::Aztec
