/*
 * Copyright 2026 Ormix developers
 */
#pragma once

#include "Point.h"

#include <cmath>
#include <cstdint>

namespace Ormix {

/// A sub-pixel point as used by the white-rectangle, PDF417 and Data Matrix detectors.
class ResultPoint : public PointF
{
public:
    ResultPoint() = default;
    ResultPoint(float x, float y) : PointF(x, y) {}
    ResultPoint(int x, int y) : PointF(x, y) {}
    template <typename T>
    ResultPoint(PointT<T> p) : PointF(p)
    {
    }

    /// Euclidean distance, computed in single precision.
    static float Distance(int aX, int aY, int bX, int bY)
    {
        auto dx = static_cast<float>(std::int64_t{aX} - bX);
        auto dy = static_cast<float>(std::int64_t{aY} - bY);
        return std::sqrt(dx * dx + dy * dy);
    }
};

} // namespace Ormix
