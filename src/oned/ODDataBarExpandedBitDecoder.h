/*
 * Copyright 2026 Ormix developers
 */
#pragma once

#include <string>

namespace Ormix {
class BitArray;
}

namespace Ormix::OneD::DataBar {

/// The GS1 element string (AIs without parentheses, FNC1 as byte 29) of the binary data of a DataBar Expanded
/// symbol (its symbol characters after the check character, 12 bits each); "" when the data is not valid.
std::string DecodeExpandedBits(const BitArray& bits);

} // namespace Ormix::OneD::DataBar
