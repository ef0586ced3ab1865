/*
 * Copyright 2026 Ormix developers
 */
#pragma once

#include "BitMatrix.h"
#include "Quadrilateral.h"

#include <utility>

namespace Ormix {

/// What a detector produces: the sampled module grid (may be empty) and the symbol's position in the image
/// (corners top-left, top-right, bottom-right, bottom-left of the symbol as read). Move-only.
class DetectorResult
{
    BitMatrix _bits;
    QuadrilateralI _position;

public:
    DetectorResult() = default;
    DetectorResult(BitMatrix&& bits, QuadrilateralI&& position) : _bits(std::move(bits)), _position(std::move(position))
    {
    }

    DetectorResult(const DetectorResult&) = delete;
    DetectorResult& operator=(const DetectorResult&) = delete;
    DetectorResult(DetectorResult&&) noexcept = default;
    DetectorResult& operator=(DetectorResult&&) noexcept = default;

    const BitMatrix& bits() const& { return _bits; }
    BitMatrix&& bits() && { return std::move(_bits); }
    const QuadrilateralI& position() const& { return _position; }
    QuadrilateralI&& position() && { return std::move(_position); }

    bool isValid() const { return !_bits.empty(); }
};

} // namespace Ormix
