/*
 * Copyright 2026 Ormix developers
 */
#include "ImageView.h"

#include <algorithm>
#include <cstdio>
#include <limits>
#include <stdexcept>

namespace Ormix {

ImageView::ImageView(const std::uint8_t* data, int width, int height, ImageFormat format, int rowStride, int pixStride)
    : _data(data), _format(format), _width(width), _height(height),
      _pixStride(pixStride ? pixStride : pixelStrideOf(format)), _rowStride(rowStride)
{
    if (data == nullptr && width == 0 && height == 0 && rowStride == 0 && pixStride == 0) {
        std::fputs("ormix deprecation warning: ImageView(nullptr, ...) will throw in the future, use ImageView()\n",
                   stderr);
        *this = ImageView();
        return;
    }
    if (data == nullptr) throw std::invalid_argument("Can not construct an ImageView from a NULL pointer");
    if (width <= 0 || height <= 0)
        throw std::invalid_argument("Neither width nor height of ImageView can be less or equal to 0");
    // The default row stride width * pixStride must not overflow: compute it in 64 bits.
    if (!rowStride) {
        auto rs = static_cast<std::int64_t>(width) * _pixStride;
        if (rs > std::numeric_limits<int>::max() || rs < std::numeric_limits<int>::min())
            throw std::invalid_argument("ImageView parameters are inconsistent (out of bounds)");
        _rowStride = static_cast<int>(rs);
    }
}

ImageView::ImageView(const std::uint8_t* data, int size, int width, int height, ImageFormat format, int rowStride,
                     int pixStride)
    : ImageView(data, width, height, format, rowStride, pixStride)
{
    if (!_data) return;
    // The first and last byte touched, relative to data, for any sign of the strides.
    auto extent = [](std::int64_t stride, int n) { return stride * (n - 1); };
    std::int64_t ys = extent(_rowStride, _height), xs = extent(_pixStride, _width);
    std::int64_t lo = std::min<std::int64_t>(0, ys) + std::min<std::int64_t>(0, xs);
    std::int64_t hi = std::max<std::int64_t>(0, ys) + std::max<std::int64_t>(0, xs) + pixelStrideOf(_format);
    if (size < 0 || lo < 0 || hi > size)
        throw std::invalid_argument("ImageView parameters are inconsistent (out of bounds)");
}

ImageView ImageView::rotated(int degree) const
{
    // The turned views go through the checking constructor, so that turning the empty view by a quarter or half
    // turn warns like any other ImageView(nullptr, 0, 0, ...).
    // (degree + 360) % 360 with the sign of the dividend, computed without overflow for any int.
    switch (static_cast<int>((std::int64_t{degree} + 360) % 360)) {
    case 90:
        return {data(0, _height - 1), _height, _width, _format, _pixStride, -_rowStride};
    case 180:
        return {data(_width - 1, _height - 1), _width, _height, _format, -_rowStride, -_pixStride};
    case 270:
        return {data(_width - 1, 0), _height, _width, _format, -_pixStride, _rowStride};
    }
    return *this;
}

ImageView ImageView::cropped(int left, int top, int width, int height) const
{
    if (!_data) return *this;
    left = std::clamp(left, 0, _width - 1);
    top = std::clamp(top, 0, _height - 1);
    width = width <= 0 ? (_width - left) : std::min(_width - left, width);
    height = height <= 0 ? (_height - top) : std::min(_height - top, height);
    return {data(left, top), width, height, _format, _rowStride, _pixStride};
}

namespace {

std::size_t CheckedImageBytes(int width, int height, ImageFormat format)
{
    if (width <= 0 || height <= 0)
        throw std::invalid_argument("Neither width nor height of ImageView can be less or equal to 0");
    auto bytes = static_cast<std::int64_t>(width) * height * std::max(1, pixelStrideOf(format));
    // Row strides are ints, so a single row must fit in one as well.
    if (static_cast<std::int64_t>(width) * std::max(1, pixelStrideOf(format)) > std::numeric_limits<int>::max() ||
        bytes > std::numeric_limits<std::ptrdiff_t>::max() / 2)
        throw std::invalid_argument("Invalid size: width * height is too big");
    return static_cast<std::size_t>(bytes);
}

} // namespace

Image::Image(int width, int height, ImageFormat format)
    : _memory(new std::uint8_t[CheckedImageBytes(width, height, format)]())
{
    static_cast<ImageView&>(*this) = ImageView(_memory.get(), width, height, format);
}

} // namespace Ormix
