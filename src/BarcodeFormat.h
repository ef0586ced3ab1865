/*
 * Copyright 2026 Ormix developers
 */
#pragma once

#include "Flags.h"

#include <cstdint>
#include <string>
#include <string_view>

namespace Ormix {

/// The symbologies the library reads and writes, one bit each, so that a set of them is a plain mask.
/// The bit values are part of the interface (they are stored in the reader options).
enum class BarcodeFormat : std::uint32_t
{
    None = 0,
    Aztec = 1 << 0,
    Codabar = 1 << 1,
    Code39 = 1 << 2,
    Code93 = 1 << 3,
    Code128 = 1 << 4,
    DataBar = 1 << 5,
    DataBarExpanded = 1 << 6,
    DataMatrix = 1 << 7,
    EAN8 = 1 << 8,
    EAN13 = 1 << 9,
    ITF = 1 << 10,
    MaxiCode = 1 << 11,
    PDF417 = 1 << 12,
    QRCode = 1 << 13,
    UPCA = 1 << 14,
    UPCE = 1 << 15,
    MicroQRCode = 1 << 16,
    rMQRCode = 1 << 17,
    DXFilmEdge = 1 << 18,
    DataBarLimited = 1 << 19,

    LinearCodes = Codabar | Code39 | Code93 | Code128 | EAN8 | EAN13 | ITF | DataBar | DataBarExpanded |
                  DataBarLimited | DXFilmEdge | UPCA | UPCE,
    MatrixCodes = Aztec | DataMatrix | MaxiCode | PDF417 | QRCode | MicroQRCode | rMQRCode,
    AllFormats = LinearCodes | MatrixCodes,
};

static_assert(static_cast<std::uint32_t>(BarcodeFormat::LinearCodes) == 0xCC77E);
static_assert(static_cast<std::uint32_t>(BarcodeFormat::MatrixCodes) == 0x33881);
static_assert(static_cast<std::uint32_t>(BarcodeFormat::AllFormats) == 0xFFFFF);

using BarcodeFormats = Flags<BarcodeFormat>;

constexpr BarcodeFormats operator|(BarcodeFormat a, BarcodeFormat b) noexcept
{
    return BarcodeFormats(a) | BarcodeFormats(b);
}

/// The display name of `format` ("EAN-13", "QRCode", "Linear-Codes", ...); "None" for `None`; the empty string
/// for a value that is neither a single named format nor one of the two groups.
std::string ToString(BarcodeFormat format);

/// The names of the members of `formats` in ascending bit order, separated by '|'; "None" for the empty set.
std::string ToString(BarcodeFormats formats);

/// The format whose display name matches `str` after normalization (ASCII case folded; '_', '-', '[' and ']'
/// removed; spaces kept), or `None` when nothing matches. Never throws.
BarcodeFormat BarcodeFormatFromString(std::string_view str);

/// Parses a list of format names separated by spaces, commas or '|' into a set (group names add all their
/// members). An empty list gives the empty set.
/// Throws std::invalid_argument "This is not a valid barcode format: <name>" for an unknown name or "none".
BarcodeFormats BarcodeFormatsFromString(std::string_view str);

} // namespace Ormix
