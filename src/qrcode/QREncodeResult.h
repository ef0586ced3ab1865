/*
 * Copyright 2026 Ormix developers
 */

#pragma once

#include "../BitMatrix.h"
#include "QRCodecMode.h"
#include "QRErrorCorrectionLevel.h"
#include "QRVersion.h"

namespace Ormix::QRCode {

/// A generated QR Code Model 2 symbol.
struct EncodedSymbol
{
    ErrorCorrectionLevel ecLevel = ErrorCorrectionLevel::Invalid;
    CodecMode mode = CodecMode::Terminator; ///< the data mode used for the whole text
    const Version* version = nullptr;       ///< points into the shared version table
    int maskPattern = -1;                   ///< data mask 0..7
    BitMatrix matrix;                       ///< one cell per module, set = dark, no quiet zone
};

} // namespace Ormix::QRCode
