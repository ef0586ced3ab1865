/*
 * Copyright 2026 Ormix developers
 */
#pragma once

#include "ImageView.h"

#include <cstdint>
#include <istream>
#include <string>
#include <vector>

namespace Ormix::Cli {

/// A decoded image: 8-bit luminance, RGB or RGBA pixels in rows without padding.
struct LoadedImage
{
    std::vector<std::uint8_t> pixels;
    int width = 0, height = 0;
    ImageFormat format = ImageFormat::None;

    ImageView view() const { return {pixels.data(), width, height, format}; }
};

/// Images of more pixels are refused before they are decoded, unless the caller raises the limit: 128 megapixels,
/// more than any camera gives, and about 2 s of reading.
inline constexpr std::uint64_t DefaultMaxPixels = std::uint64_t(1) << 27;
/// Decoded images above this many bytes are refused rather than risking exhaustion of memory.
inline constexpr std::uint64_t MaxImageBytes = std::uint64_t(1) << 31;

/// No image of at most 65535 x 65535 pixels needs a file larger than this.
inline constexpr std::uint64_t MaxFileBytes = MaxImageBytes * 2;

/// Reads `in` to its end into `data`; false (with `data` holding what was read so far) as soon as it holds more
/// than maxBytes, so that an endless stream (standard input, /dev/zero) cannot exhaust memory.
bool ReadStream(std::istream& in, std::vector<std::uint8_t>& data, std::uint64_t maxBytes);

/// Decodes a PNG, JPEG or PNM (P1 to P6) image held in memory; the type is taken from the content, not the name.
/// Transparent pixels are composited onto white, CMYK JPEG images converted to RGB. Images of more than maxPixels
/// pixels are refused before decoding. On failure returns false and sets `error` to a one-line reason ("not a PNG,
/// JPEG or PNM image", "truncated PNG", ...).
bool DecodeImage(const std::vector<std::uint8_t>& data, LoadedImage& image, std::string& error,
                 std::uint64_t maxPixels = DefaultMaxPixels);

/// Reads the file (or standard input for "-") and decodes it; false with `error` set when it cannot be read.
bool LoadImage(const std::string& path, LoadedImage& image, std::string& error,
               std::uint64_t maxPixels = DefaultMaxPixels);

} // namespace Ormix::Cli
