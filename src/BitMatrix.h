/*
 * Copyright 2026 Ormix developers
 */
#pragma once

#include "Matrix.h"
#include "Point.h"
#include "Trit.h"

#include <cstdint>
#include <memory>
#include <new>
#include <stdexcept>
#include <utility>
#include <vector>

namespace Ormix {

namespace Detail {

/// An allocator that leaves value-less elements default-initialized (for bytes: uninitialized), so that a
/// container can be sized without first being zeroed when every element is about to be written anyway.
template <typename T>
struct DefaultInitAllocator : std::allocator<T>
{
    template <typename U>
    struct rebind
    {
        using other = DefaultInitAllocator<U>;
    };
    DefaultInitAllocator() = default;
    template <typename U>
    DefaultInitAllocator(const DefaultInitAllocator<U>&) noexcept
    {
    }
    template <typename U>
    void construct(U* p) noexcept(std::is_nothrow_default_constructible_v<U>)
    {
        ::new (static_cast<void*>(p)) U;
    }
    template <typename U, typename... Args>
    void construct(U* p, Args&&... args)
    {
        ::new (static_cast<void*>(p)) U(std::forward<Args>(args)...);
    }
};

} // namespace Detail

/// A two-dimensional grid of black (set) and white (unset) cells: a binarized image or a module grid.
/// Each cell is one byte (0 = unset, 0xFF = set; any non-zero byte counts as set), stored row-major, so per-cell
/// access is a load and a compare. Cell (x, y) has the linear index y * width + x.
class BitMatrix
{
public:
    using data_t = std::uint8_t;
    static constexpr data_t SET_V = 0xff;
    static constexpr data_t UNSET_V = 0;

    BitMatrix() = default;
    /// An all-unset matrix. Throws std::invalid_argument "Invalid size: width * height is too big" when the
    /// cell count does not fit.
    BitMatrix(int width, int height) : _width(width), _height(height), _bits(CheckedCellCount(width, height), UNSET_V)
    {
    }
    explicit BitMatrix(int dimension) : BitMatrix(dimension, dimension) {}

    /// Tag for a matrix whose cells are left uninitialized, for producers that write every cell (binarizers).
    struct Uninitialized
    {
    };
    /// A matrix of undefined cells; the same size check as above.
    BitMatrix(int width, int height, Uninitialized)
        : _width(width), _height(height), _bits(CheckedCellCount(width, height))
    {
    }

    BitMatrix copy() const { return *this; }

    int width() const noexcept { return _width; }
    int height() const noexcept { return _height; }
    bool empty() const noexcept { return _bits.empty(); }

// GCC 12 reports out-of-bounds accesses on paths that checkedIndex has already cut off (a known false positive
// with inlined constant indices under some sanitizers); the index is always checked here.
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Warray-bounds"
#endif
    /// The cell at (x, y). Throws std::out_of_range when the linear index lies outside the cells.
    bool get(int x, int y) const { return _bits[checkedIndex(x, y)] != 0; }
    /// The cell at the point truncated toward zero (same range rule; a coordinate beyond the int range or NaN
    /// is out of range too).
    bool get(PointF p) const
    {
        constexpr double lo = -2147483648.0, hi = 2147483648.0;
        if (!(p.x > lo - 1 && p.x < hi && p.y > lo - 1 && p.y < hi))
            throw std::out_of_range("BitMatrix::get(): point out of range");
        return get(static_cast<int>(p.x), static_cast<int>(p.y));
    }
    bool get(PointI p) const { return get(p.x, p.y); }
    void set(int x, int y, bool value = true) { _bits[checkedIndex(x, y)] = value ? SET_V : UNSET_V; }
    void set(PointI p, bool value = true) { set(p.x, p.y, value); }
    void flip(int x, int y)
    {
        auto& v = _bits[checkedIndex(x, y)];
        v = v ? UNSET_V : SET_V;
    }
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic pop
#endif
    void flipAll()
    {
        for (auto& v : _bits) v = v ? UNSET_V : SET_V;
    }

    /// Whether p lies inside the matrix.
    template <typename T>
    bool isIn(PointT<T> p, int b = 0) const noexcept
    {
        return b <= p.x && p.x < _width - b && b <= p.y && p.y < _height - b;
    }

    /// Sets every cell of the rectangle. Throws std::invalid_argument when left/top are negative, a size is
    /// below 1, or the rectangle does not fit.
    void setRegion(int left, int top, int width, int height);

    /// Quarter turn: cell (x, y) moves to (y, W - 1 - x).
    void rotate90();
    /// Half turn: reverses the order of all cells.
    void rotate180();
    /// Mirror on the main diagonal: exchanges (x, y) and (y, x) (for square matrices).
    void mirror();

    /// The first set cell in row-major order; false when there is none.
    bool getTopLeftOnBit(int& left, int& top) const;
    /// The last set cell in row-major order; false when there is none.
    bool getBottomRightOnBit(int& right, int& bottom) const;
    /// The bounding box of the set cells; false when there are none, or the box is smaller than minSize in
    /// either direction (the outputs are written in that case too once a set cell was found).
    bool findBoundingBox(int& left, int& top, int& width, int& height, int minSize = 1) const;

    /// Raw row-major cell bytes, for the hot loops of detectors and binarizers.
    const data_t* row(int y) const { return _bits.data() + static_cast<std::size_t>(y) * _width; }
    data_t* row(int y) { return _bits.data() + static_cast<std::size_t>(y) * _width; }
    const data_t* data() const { return _bits.data(); }
    data_t* data() { return _bits.data(); }
    std::size_t cellCount() const { return _bits.size(); }

    bool operator==(const BitMatrix& other) const
    {
        return _width == other._width && _height == other._height && _bits == other._bits;
    }

private:
    [[noreturn]] static void ThrowOutOfRange();

    std::size_t checkedIndex(int x, int y) const
    {
        auto i = index(x, y);
        if (i >= _bits.size()) [[unlikely]]
            ThrowOutOfRange();
        return i;
    }

    std::size_t index(int x, int y) const noexcept
    {
        return static_cast<std::size_t>(static_cast<std::int64_t>(y) * _width + x);
    }

    int _width = 0;
    int _height = 0;
    std::vector<data_t, Detail::DefaultInitAllocator<data_t>> _bits;
};

/// Scales a module grid up by the largest integer factor that fits outWidth x outHeight less a quiet zone of
/// `quietZone` cells on every side, centred (an odd remainder goes right and bottom). The output is at least
/// the input plus the quiet zone. An input that already has the output size is returned as it is; an empty
/// input gives an all-unset matrix of the output size.
BitMatrix Inflate(BitMatrix&& input, int outWidth, int outHeight, int quietZone);

/// Samples a pure symbol image down to a width x height module grid: cell (x, y) is the input cell at
/// (left + x * subSampling, top + y * subSampling), computed in single precision.
BitMatrix Deflate(const BitMatrix& input, int width, int height, float top, float left, float subSampling);

/// A byte matrix holding `black` for set and `white` for unset cells.
template <typename T>
Matrix<T> ToMatrix(const BitMatrix& in, T black = 0, T white = ~0)
{
    Matrix<T> res(in.width(), in.height());
    for (int y = 0; y < in.height(); ++y) {
        const auto* src = in.row(y);
        for (int x = 0; x < in.width(); ++x) res.set(x, y, src[x] ? black : white);
    }
    return res;
}

/// A matrix of the same size in which a cell is set when the truth value of the source cell equals that of
/// `reference` (only `true` counts as true): with `true`, exactly the true cells are set; with `false` or
/// empty, every cell that is not true.
BitMatrix ToBitMatrix(const Matrix<Trit>& in, Trit reference = true);

/// Whether p lies in the matrix on a set cell.
inline bool IsBlackAt(const BitMatrix& image, PointF p) { return image.isIn(p) && image.get(p); }

/// Whether the centre of the last module of a width x height grid of moduleSize-pixel modules whose top-left corner
/// is (left, top) lies inside the matrix.
inline bool LastModuleInside(const BitMatrix& image, int left, int top, int width, int height, float moduleSize)
{
    return left + moduleSize / 2 + (width - 1) * moduleSize < image.width() &&
           top + moduleSize / 2 + (height - 1) * moduleSize < image.height();
}

} // namespace Ormix
