/*
 * Copyright 2026 Ormix developers
 */
#pragma once

namespace Ormix::OneD {

/// The Codabar characters: digits, six symbols and the start/stop characters A to D.
inline constexpr char CODABAR_ALPHABET[] = "0123456789-$:/.+ABCD";

/// One bit per element (bar, space, ..., first element in bit 6), 1 = wide: the Codabar characters in the order of
/// CODABAR_ALPHABET.
inline constexpr int CODABAR_ENCODINGS[] = {
    0x03, 0x06, 0x09, 0x60, 0x12, 0x42, 0x21, 0x24, 0x30, 0x48, // 0-9
    0x0C, 0x18, 0x45, 0x51, 0x54, 0x15, 0x1A, 0x29, 0x0B, 0x0E, // -$:/.+ABCD
};

} // namespace Ormix::OneD
