/*
 * Copyright 2026 Ormix developers
 */
#pragma once

#include "../Nullable.h"
#include "../ResultPoint.h"

#include <array>
#include <list>
#include <memory>
#include <vector>

namespace Ormix {

class BitMatrix;
class BinaryBitmap;

namespace Pdf417 {

/// Finds PDF417 symbols by their start and stop patterns.
class Detector
{
public:
    /// Corners of one symbol: 0/1 start pattern top/bottom outer edge, 2/3 stop pattern top/bottom outer edge,
    /// 4/5 start pattern top/bottom inner edge, 6/7 stop pattern top/bottom inner edge.
    using Vertices = std::array<Nullable<ResultPoint>, 8>;

    struct Result
    {
        std::shared_ptr<const BitMatrix> bits; ///< the matrix the points refer to (possibly a rotated copy)
        std::list<Vertices> points;
        int rotation = 0; ///< 0, 90, 180 or 270: the turn applied to the caller's matrix to obtain bits
    };

    /// Searches the image as given and, with scanRotated, turned by a quarter; an upside-down symbol is found on a
    /// half-turned copy. Without multiple, stops at the first symbol.
    static Result Detect(const BinaryBitmap& image, bool multiple, bool scanRotated);

    /// Searches a bit matrix directly.
    static Result Detect(const BitMatrix& bits, bool multiple, bool scanRotated);

    /// Every symbol in every orientation (0 and 180 degrees, and with scanRotated 90 and 270): one result per
    /// orientation that holds symbols, so that symbols printed in different directions are all found.
    static std::vector<Result> DetectAll(const BinaryBitmap& image, bool scanRotated);
};

using DetectorOutput = Detector::Result;

/// Whether a row (or, with rotate90, a column) sampled every 8 pixels shows a start pattern, or a stop pattern
/// read backwards.
bool HasStartPattern(const BitMatrix& bits, bool rotate90);

} // namespace Pdf417
} // namespace Ormix
