/*
 * Copyright 2026 Ormix developers
 */
#pragma once

#include "BitMatrixCursor.h"

#include <algorithm>
#include <climits>
#include <cstddef>
#include <cstdint>
#include <cstdlib>

namespace Ormix {

/// Counts run lengths from a cursor's position along its direction by walking the raw cell bytes, with one
/// precomputed step budget instead of a bounds check per step (the finder cross-checks run it for every
/// candidate). Each call continues where the previous edge was found. The image must outlive the counter.
class FastEdgeToEdgeCounter
{
    const BitMatrix::data_t* _p = nullptr;
    std::ptrdiff_t _stepOffset = 0;
    int _stepsLeft = -1; // steps before leaving the image; negative once the border has been passed

    static int StepsTo(int pos, int step, int size)
    {
        if (step > 0) return (size - 1 - pos) / step;
        if (step < 0) return pos / -step;
        return INT_MAX;
    }

public:
    /// Starts at cur.p walking along cur.d. A start outside the image or a zero direction finds no edges.
    explicit FastEdgeToEdgeCounter(const BitMatrixCursor<PointI>& cur)
    {
        const BitMatrix& img = *cur.img;
        if (!img.isIn(cur.p) || cur.d == PointI{}) return;
        _p = img.row(cur.p.y) + cur.p.x;
        _stepOffset = cur.d.x + static_cast<std::ptrdiff_t>(cur.d.y) * img.width();
        _stepsLeft = std::min(StepsTo(cur.p.x, cur.d.x, img.width()), StepsTo(cur.p.y, cur.d.y, img.height()));
    }

    /// Steps to the next colour change within `range` steps and returns the number of steps taken, or 0 when
    /// there is none in range (nothing moves). Leaving the image counts as an edge, once: after that every call
    /// returns 0. A range of 0 or less finds nothing.
    int stepToNextEdge(int range)
    {
        if (_stepsLeft < 0 || range <= 0) return 0;
        const int reach = std::min(_stepsLeft, range);
        const bool start = _p[0] != 0;
        for (int s = 1; s <= reach; ++s)
            if ((_p[s * _stepOffset] != 0) != start) {
                _p += s * _stepOffset;
                _stepsLeft -= s;
                return s;
            }
        if (range < _stepsLeft) return 0;
        // The step off the image: the pointer stays on the last pixel, it is never read again.
        _stepsLeft -= reach + 1;
        return reach + 1;
    }
};

} // namespace Ormix
