/*
 * Copyright 2026 Ormix developers
 */
#pragma once

#include "GlobalHistogramBinarizer.h"

#include <memory>

namespace Ormix {

/// Binarizes the matrix with local thresholds: each 8 x 8 block gets the mid-range of its luminance when it has
/// contrast, smoothed over its 5 x 5 neighbourhood of blocks; blocks without contrast take the next threshold.
/// This copes with shadows and gradients much better than one global threshold. Images smaller than 40 x 40
/// pixels, and pattern rows, use the `GlobalHistogramBinarizer` methods. The view should hold 8-bit luminance
/// (see `SetupLumImageView`); other views are first copied to dense luminance.
class HybridBinarizer : public GlobalHistogramBinarizer
{
protected:
    std::shared_ptr<const BitMatrix> getBlackMatrix() const override;

public:
    static constexpr int BLOCK_SIZE = 8;
    static constexpr int MINIMUM_DIMENSION = 5 * BLOCK_SIZE;
    static constexpr int MIN_DYNAMIC_RANGE = 24;

    /// A bitmap over `buffer`, which must outlive it.
    explicit HybridBinarizer(const ImageView& buffer) : GlobalHistogramBinarizer(buffer) {}
    ~HybridBinarizer() override;
};

} // namespace Ormix
