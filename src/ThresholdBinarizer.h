/*
 * Copyright 2026 Ormix developers
 */
#pragma once

#include "BinaryBitmap.h"

#include <cstdint>
#include <memory>

namespace Ormix {

/// Binarizes with one fixed threshold: a pixel is black when its value is at most the threshold. Colour views
/// are read on their green byte, so this binarizer needs no luminance conversion.
class ThresholdBinarizer : public BinaryBitmap
{
    const std::uint8_t _threshold = 0;

protected:
    std::shared_ptr<const BitMatrix> getBlackMatrix() const override;

public:
    /// A bitmap over `buffer` (which must outlive it) with black = value <= threshold.
    explicit ThresholdBinarizer(const ImageView& buffer, std::uint8_t threshold = 127)
        : BinaryBitmap(buffer), _threshold(threshold)
    {
    }

    std::uint8_t threshold() const noexcept { return _threshold; }

    /// The run-length row `row` of the view turned by `rotation` degrees; false only when `row` lies outside
    /// the turned view.
    bool getPatternRow(int row, int rotation, PatternRow& res) const override;
};

} // namespace Ormix
