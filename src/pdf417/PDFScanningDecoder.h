/*
 * Copyright 2026 Ormix developers
 */
#pragma once

#include "../Nullable.h"
#include "../ResultPoint.h"

namespace Ormix {

class BitMatrix;
class DecoderResult;

namespace Pdf417 {

/// Reads the codewords of one PDF417 symbol on every image row between the inner corners of its start and stop
/// patterns, votes on each cell, corrects and decodes them.
class ScanningDecoder
{
public:
    /// An empty DecoderResult when the symbol's geometry cannot be established; a checksum error when the
    /// codewords cannot be corrected.
    static DecoderResult Decode(const BitMatrix& image, const Nullable<ResultPoint>& imageTopLeft,
                                const Nullable<ResultPoint>& imageBottomLeft,
                                const Nullable<ResultPoint>& imageTopRight,
                                const Nullable<ResultPoint>& imageBottomRight, int minCodewordWidth,
                                int maxCodewordWidth);
};

} // namespace Pdf417
} // namespace Ormix
