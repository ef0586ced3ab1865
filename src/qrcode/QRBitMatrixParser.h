/*
 * Copyright 2026 Ormix developers
 */
#pragma once

#include "../BitMatrix.h"
#include "../ByteArray.h"
#include "QRFormatInformation.h"

namespace Ormix::QRCode {

class Version;

/// The format information of a sampled symbol (one module per cell). The matrix size selects Micro QR, rMQR or
/// QR Code reading positions.
FormatInformation ReadFormatInformation(const BitMatrix& bitMatrix);

/// The raw codewords of a sampled symbol in placement order, unmasked; empty when the matrix does not fit the
/// version or fewer codewords than the version holds were read.
ByteArray ReadCodewords(const BitMatrix& bitMatrix, const Version& version, const FormatInformation& formatInfo);

} // namespace Ormix::QRCode
