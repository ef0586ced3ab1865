/*
 * Copyright 2026 Ormix developers
 */
#pragma once

#include "../BitMatrix.h"

#include <stdexcept>

namespace Ormix::QRCode {

/// Whether the data mask `maskIndex` (ISO/IEC 18004 Table 10) inverts the module at (x, y). Micro QR masks 0..3
/// are the QR masks 1, 4, 6 and 7; rMQR always uses mask 4. Throws std::invalid_argument
/// "QRCode maskIndex out of range" for any other index.
inline bool GetDataMaskBit(int maskIndex, int x, int y, bool isMicro = false)
{
    if (isMicro) {
        if (maskIndex < 0 || maskIndex > 3) throw std::invalid_argument("QRCode maskIndex out of range");
        constexpr int MICRO_TO_QR[] = {1, 4, 6, 7};
        maskIndex = MICRO_TO_QR[maskIndex];
    }
    switch (maskIndex) {
    case 0:
        return (y + x) % 2 == 0;
    case 1:
        return y % 2 == 0;
    case 2:
        return x % 3 == 0;
    case 3:
        return (y + x) % 3 == 0;
    case 4:
        return ((y / 2) + (x / 3)) % 2 == 0;
    case 5:
        return (y * x) % 6 == 0;
    case 6:
        return (y * x) % 6 < 3;
    case 7:
        return (y + x + (y * x) % 3) % 2 == 0;
    }
    throw std::invalid_argument("QRCode maskIndex out of range");
}

/// The codeword bit of the module at (x, y): the module, read transposed when mirrored, XOR the data mask.
inline bool GetMaskedBit(const BitMatrix& bits, int x, int y, int maskIndex, bool isMicro = false,
                         bool mirrored = false)
{
    return GetDataMaskBit(maskIndex, x, y, isMicro) != (mirrored ? bits.get(y, x) : bits.get(x, y));
}

} // namespace Ormix::QRCode
