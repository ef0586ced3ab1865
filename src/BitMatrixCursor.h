/*
 * Copyright 2026 Ormix developers
 */
#pragma once

#include "BitMatrix.h"
#include "Point.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <type_traits>

namespace Ormix {

/// The two sides of a walking direction; the numeric value is used as a sign.
enum class Direction
{
    Left = -1,
    Right = 1
};

/// The other side.
inline Direction opposite(Direction dir) noexcept
{
    return dir == Direction::Left ? Direction::Right : Direction::Left;
}

/// A position with a walking direction on a BitMatrix, for following rays, outlines and run patterns.
/// POINT is PointI or PointF. Image orientation: y grows downward, so the right-hand side of (dx, dy) is
/// (-dy, dx). A PointF cursor keeps its direction in Bresenham form (one component is exactly +1 or -1).
/// The cursor is a small value and does not own the image, which must outlive it.
template <typename POINT>
class BitMatrixCursor
{
public:
    const BitMatrix* img;
    POINT p; ///< current position
    POINT d; ///< current step vector

    /// The colour of one pixel: invalid (outside the image), white or black.
    class Value
    {
        enum : std::int8_t
        {
            INVALID = -1,
            WHITE = 0,
            BLACK = 1
        };
        std::int8_t _v = INVALID;

    public:
        constexpr Value() = default;
        constexpr explicit Value(bool isBlack) : _v(isBlack ? BLACK : WHITE) {}
        constexpr bool isValid() const noexcept { return _v != INVALID; }
        constexpr bool isWhite() const noexcept { return _v == WHITE; }
        constexpr bool isBlack() const noexcept { return _v == BLACK; }
        constexpr explicit operator bool() const noexcept { return isValid(); }
        constexpr bool operator==(Value o) const noexcept { return _v == o._v; }
        constexpr bool operator!=(Value o) const noexcept { return _v != o._v; }
    };

    /// A cursor on `image` at `p` walking along `d`.
    BitMatrixCursor(const BitMatrix& image, POINT p, POINT d) : img(&image), p(p) { setDirection(d); }

    /// The pixel at q; invalid when q is outside the image (a NaN coordinate is outside).
    Value testAt(POINT q) const
    {
        if (!img->isIn(q)) return {};
        return Value(img->row(static_cast<int>(q.y))[static_cast<int>(q.x)] != 0);
    }

    /// Whether q lies inside the image.
    bool inImage(POINT q) const noexcept { return img->isIn(q); }
    bool isIn() const noexcept { return img->isIn(p); }
    bool isWhite() const { return testAt(p).isWhite(); }
    bool isBlack() const { return testAt(p).isBlack(); }

    POINT ahead() const noexcept { return d; }
    POINT behind() const noexcept { return -d; }
    POINT leftSide() const noexcept { return {d.y, -d.x}; }
    POINT rightSide() const noexcept { return {-d.y, d.x}; }
    /// The side named by dir.
    POINT side(Direction dir) const noexcept { return static_cast<int>(dir) * rightSide(); }

    void reverse() noexcept { d = -d; }
    void rotateLeft() noexcept { d = leftSide(); }
    void rotateRight() noexcept { d = rightSide(); }
    void rotate(Direction dir) noexcept { d = side(dir); }

    /// Sets the step vector (a PointF cursor converts it to Bresenham form).
    void setDirection(POINT dir)
    {
        if constexpr (std::is_same_v<typename POINT::value_t, double>)
            d = bresenhamDirection(dir);
        else
            d = dir;
    }

    /// The value at p when it differs from the value at p + v (an edge, including the image border, lies
    /// between them and p is inside), else invalid.
    Value edgeAt(POINT v) const
    {
        Value v0 = testAt(p);
        return testAt(p + v) != v0 ? v0 : Value();
    }
    Value edgeAtFront() const { return edgeAt(ahead()); }
    Value edgeAtBack() const { return edgeAt(behind()); }
    Value edgeAtLeft() const { return edgeAt(leftSide()); }
    Value edgeAtRight() const { return edgeAt(rightSide()); }
    Value edgeAt(Direction dir) const { return edgeAt(side(dir)); }

    /// p += s * d; returns whether p is inside the image.
    bool step(typename POINT::value_t s = 1)
    {
        p += s * d;
        return isIn();
    }

    /// Walks until the nth colour change (leaving the image counts as one), at most `range` steps (0: no
    /// limit). With `backup` the cursor stops one step short, on the last pixel before the edge. The cursor is
    /// moved also when no edge is found. Returns the number of steps to the nth edge (minus one with backup),
    /// or 0 when it was not reached (or the direction is zero).
    int stepToEdge(int nth = 1, int range = 0, bool backup = false)
    {
        if (d == POINT{}) return 0;
        int steps = 0;
        Value last = testAt(p);
        while (nth > 0 && (range == 0 || steps < range) && last.isValid()) {
            ++steps;
            Value v = testAt(p + steps * d);
            if (v != last) {
                --nth;
                last = v;
            }
        }
        if (backup) --steps;
        p += steps * d;
        return nth == 0 ? steps : 0;
    }

    /// One step along the outline of a region, keeping the edge on side `dir`; turns around corners and, with
    /// `cutCorner`, takes a convex corner in one go. Returns false when the walk is blocked or leaves the image.
    bool stepAlongEdge(Direction dir, bool cutCorner = false)
    {
        if (!edgeAt(dir)) {
            rotate(dir);
        } else if (edgeAtFront()) {
            rotate(opposite(dir));
            if (edgeAtFront()) {
                rotate(opposite(dir));
                if (edgeAtFront()) return false;
            }
        }
        bool ok = step();
        if (ok && cutCorner && !edgeAt(dir)) {
            rotate(dir);
            ok = step();
        }
        return ok;
    }

    /// Reads consecutive run lengths starting with the run of the current pixel, each found within what is left
    /// of `range` (0: no limit). When a run is missing, or a limited range is used up, the remaining entries
    /// stay 0. ARRAY is a fixed-size array of 16-bit run lengths.
    template <typename ARRAY>
    ARRAY readPattern(int range = 0)
    {
        ARRAY res{};
        for (auto& e : res) {
            int v = stepToEdge(1, range);
            e = static_cast<typename ARRAY::value_type>(std::min(v, 0xFFFF));
            if (v == 0) return res;
            // An exhausted range must not turn into "no limit" for the next run.
            if (range != 0) {
                range -= v;
                if (range <= 0) return res;
            }
        }
        return res;
    }

    /// readPattern() starting at the next black run: when `whiteLead` is not 0 and the current pixel is white, the
    /// cursor first steps to the next edge within whiteLead steps; all zeros when there is none.
    template <typename ARRAY>
    ARRAY readPatternFromBlack(int whiteLead, int range = 0)
    {
        if (whiteLead && isWhite() && !stepToEdge(1, whiteLead)) return {};
        return readPattern<ARRAY>(range);
    }
};

using BitMatrixCursorI = BitMatrixCursor<PointI>;
using BitMatrixCursorF = BitMatrixCursor<PointF>;

} // namespace Ormix
