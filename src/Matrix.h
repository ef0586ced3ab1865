/*
 * Copyright 2026 Ormix developers
 */
#pragma once

#include "Point.h"

#include <algorithm>
#include <cstdint>
#include <limits>
#include <stdexcept>
#include <vector>

namespace Ormix {

/// The number of cells of a width x height grid, computed in 64 bits. Throws std::invalid_argument
/// "Invalid size: width * height is too big" when a size is negative or the product does not fit in an int.
inline std::size_t CheckedCellCount(int width, int height)
{
    auto count = static_cast<std::int64_t>(width) * height;
    if (width < 0 || height < 0 || count > std::numeric_limits<int>::max())
        throw std::invalid_argument("Invalid size: width * height is too big");
    return static_cast<std::size_t>(count);
}

/// A row-major grid of values of a small type (grey levels, `Trit`s).
template <class T>
class Matrix
{
public:
    using value_t = T;

    Matrix() = default;
    Matrix(int width, int height, value_t val = {})
        : _width(width), _height(height), _data(CheckedCellCount(width, height), val)
    {
    }

    int height() const { return _height; }
    int width() const { return _width; }
    int size() const { return static_cast<int>(_data.size()); }

    value_t& operator()(int x, int y) { return _data.at(static_cast<std::size_t>(y) * _width + x); }
    const value_t& operator()(int x, int y) const { return _data.at(static_cast<std::size_t>(y) * _width + x); }

    const value_t& get(int x, int y) const { return operator()(x, y); }
    value_t& set(int x, int y, value_t value) { return operator()(x, y) = value; }
    const value_t& get(PointI p) const { return operator()(p.x, p.y); }
    value_t& set(PointI p, value_t value) { return operator()(p.x, p.y) = value; }

    const value_t* data() const { return _data.data(); }
    const value_t* begin() const { return _data.data(); }
    const value_t* end() const { return _data.data() + _data.size(); }
    value_t* begin() { return _data.data(); }
    value_t* end() { return _data.data() + _data.size(); }

    void clear(value_t value = {}) { std::fill(_data.begin(), _data.end(), value); }

private:
    int _width = 0;
    int _height = 0;
    std::vector<value_t> _data;
};

} // namespace Ormix
