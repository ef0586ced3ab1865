/*
 * Copyright 2026 Ormix developers
 */
#pragma once

#include <cstdint>
#include <memory>

namespace Ormix {

/// Pixel layouts. The value encodes the layout: bits 31-24 bytes per pixel, 23-16 the byte offset of red,
/// 15-8 of green, 7-0 of blue.
/// The largest width and height of an image the library reads: run lengths and row positions are 16-bit.
inline constexpr int MaxImageSide = 65535;

enum class ImageFormat : std::uint32_t
{
    None = 0,
    Lum = 0x01000000,
    LumA = 0x02000000,
    RGB = 0x03000102,
    BGR = 0x03020100,
    RGBA = 0x04000102,
    ARGB = 0x04010203,
    BGRA = 0x04020100,
    ABGR = 0x04030201,
    RGBX = RGBA,
    XRGB = ARGB,
    BGRX = BGRA,
    XBGR = ABGR,
};

constexpr int pixelStrideOf(ImageFormat format) noexcept { return (static_cast<std::uint32_t>(format) >> 24) & 0xFF; }
constexpr int redIndex(ImageFormat format) noexcept { return (static_cast<std::uint32_t>(format) >> 16) & 0xFF; }
constexpr int greenIndex(ImageFormat format) noexcept { return (static_cast<std::uint32_t>(format) >> 8) & 0xFF; }
constexpr int blueIndex(ImageFormat format) noexcept { return (static_cast<std::uint32_t>(format) >> 0) & 0xFF; }

/// The luminance of one pixel: (306 R + 601 G + 117 B + 512) / 1024, in integer arithmetic (0..255).
constexpr std::uint8_t RGBToLum(unsigned r, unsigned g, unsigned b) noexcept
{
    return static_cast<std::uint8_t>((306 * r + 601 * g + 117 * b + 0x200) >> 10);
}

namespace Detail {

/// `RGBToLum` in 16-bit arithmetic, for vectorized conversion loops: 306 = 256 + 50 and 601 = 512 + 89 split the
/// sum into 256 (R + 2 G) and 50 R + 89 G + 117 B <= 65280, and (256 A + L + 512) >> 10 = (A + (L >> 8) + 2) >> 2.
/// Equal to `RGBToLum` for all inputs.
constexpr std::uint8_t RGBToLum16(std::uint8_t r, std::uint8_t g, std::uint8_t b) noexcept
{
    const auto low = static_cast<std::uint16_t>(50 * r + 89 * g + 117 * b);
    return static_cast<std::uint8_t>(static_cast<std::uint16_t>(r + 2 * g + (low >> 8) + 2) >> 2);
}

} // namespace Detail

/// A non-owning view of pixels in caller memory, with pixel and row strides in bytes (negative strides
/// allowed). The pixel at (x, y) starts at data + y * rowStride + x * pixStride. The caller keeps the pixels
/// alive while the view is in use. Cheap to copy.
class ImageView
{
protected:
    const std::uint8_t* _data = nullptr;
    ImageFormat _format = ImageFormat::None;
    int _width = 0, _height = 0, _pixStride = 0, _rowStride = 0;

public:
    /// The empty view: no data, zero sizes and strides, format `None`.
    ImageView() = default;

    /// A view of `width` x `height` pixels of `format` at `data`. A zero pixStride means pixelStrideOf(format),
    /// a zero rowStride means width * pixStride.
    /// Throws std::invalid_argument "Can not construct an ImageView from a NULL pointer" for a null `data`
    /// (except that a null `data` with all sizes and strides zero gives the empty view and a deprecation
    /// warning on stderr), and "Neither width nor height of ImageView can be less or equal to 0" for a size below 1.
    ImageView(const std::uint8_t* data, int width, int height, ImageFormat format, int rowStride = 0,
              int pixStride = 0);

    /// As above, additionally checking that the pixels lie within a buffer of `size` bytes starting at `data`
    /// (std::invalid_argument "ImageView parameters are inconsistent (out of bounds)" otherwise).
    ImageView(const std::uint8_t* data, int size, int width, int height, ImageFormat format, int rowStride = 0,
              int pixStride = 0);

    int width() const noexcept { return _width; }
    int height() const noexcept { return _height; }
    int pixStride() const noexcept { return _pixStride; }
    int rowStride() const noexcept { return _rowStride; }
    ImageFormat format() const noexcept { return _format; }

    const std::uint8_t* data() const noexcept { return _data; }
    const std::uint8_t* data(int x, int y) const noexcept
    {
        return _data + static_cast<std::ptrdiff_t>(y) * _rowStride + static_cast<std::ptrdiff_t>(x) * _pixStride;
    }

    /// A view of the same bytes showing the image turned clockwise by 90, 180 or 270 degrees (other angles
    /// give an unchanged copy; -90 means 270).
    ImageView rotated(int degree) const;

    /// A view of the w x h rectangle at (left, top), clipped to the image.
    ImageView cropped(int left, int top, int width, int height) const;
};

/// An `ImageView` that owns its pixel buffer. Moving keeps the buffer's address, so views taken earlier stay
/// valid.
class Image : public ImageView
{
    std::unique_ptr<std::uint8_t[]> _memory;

public:
    Image() = default;
    /// width x height pixels of `format`, all bytes zero. Throws std::invalid_argument for sizes below 1 or a
    /// buffer that would not fit in memory.
    Image(int width, int height, ImageFormat format = ImageFormat::Lum);

    std::uint8_t* data() noexcept { return _memory.get(); }
    std::uint8_t* data(int x, int y) noexcept { return const_cast<std::uint8_t*>(ImageView::data(x, y)); }
    using ImageView::data;
};

/// An `Image` of 8-bit luminance.
class LumImage : public Image
{
public:
    LumImage() = default;
    LumImage(int width, int height) : Image(width, height, ImageFormat::Lum) {}
};

} // namespace Ormix
