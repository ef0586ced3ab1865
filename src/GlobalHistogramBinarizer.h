/*
 * Copyright 2026 Ormix developers
 */
#pragma once

#include "BinaryBitmap.h"

#include <array>
#include <memory>

namespace Ormix {

/// Binarizes with one threshold taken from a luminance histogram of 32 buckets: the valley between its two
/// peaks. Rows are binarized on their own histogram, after a light sharpening. Suited to low-end cameras
/// without auto focus; the view should hold 8-bit luminance (see `SetupLumImageView`).
class GlobalHistogramBinarizer : public BinaryBitmap
{
protected:
    /// The matrix binarized at the black point of a histogram of four rows; null when there is too little
    /// contrast.
    std::shared_ptr<const BitMatrix> getBlackMatrix() const override;

public:
    static constexpr int LUMINANCE_BITS = 5;
    static constexpr int LUMINANCE_SHIFT = 8 - LUMINANCE_BITS;
    static constexpr int LUMINANCE_BUCKETS = 1 << LUMINANCE_BITS;
    using Histogram = std::array<int, LUMINANCE_BUCKETS>;

    /// A bitmap over `buffer`, which must outlive it.
    explicit GlobalHistogramBinarizer(const ImageView& buffer) : BinaryBitmap(buffer) {}
    ~GlobalHistogramBinarizer() override;

    /// The run-length row `row` of the view turned by `rotation` degrees, binarized on the row's own histogram
    /// after sharpening. False when the turned view is narrower than 3 pixels, `row` lies outside it, or the
    /// row has too little contrast.
    bool getPatternRow(int row, int rotation, PatternRow& res) const override;

    /// The black point (a luminance; pixels below or at it are black) of a 32-bucket histogram (bucket =
    /// luminance >> 3), or -1 when its two peaks are too close (too little contrast).
    static int EstimateBlackPoint(const Histogram& buckets) noexcept;
};

} // namespace Ormix
