/*
 * Copyright 2026 Ormix developers
 */
// The command-line image loaders (PNG, JPEG, PNM) on arbitrary bytes. Besides memory errors it checks the
// limits: a decoded image never holds more pixels than the limit and never far more than its file could encode.

#include "ImageLoader.h"

#include <cstdint>
#include <string>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    std::vector<std::uint8_t> bytes(data, data + size);
    Ormix::Cli::LoadedImage image;
    std::string error;
    // a limit of 4 megapixels keeps each run fast; the size checks are the same as with the default
    constexpr std::uint64_t MaxPixels = 1 << 22;
    const bool ok = Ormix::Cli::DecodeImage(bytes, image, error, MaxPixels);
    // pixel memory is bounded by the file size, whatever the header declares: for PNG deflate's 1032:1 times 32
    // (1-bit grey with transparency becomes RGBA), for JPEG at least a bit per block
    if (image.pixels.capacity() > (std::uint64_t(1) << 20) + 40000 * std::uint64_t(size)) __builtin_trap();
    if (ok) {
        const std::uint64_t pixels = static_cast<std::uint64_t>(image.width) * image.height;
        if (image.width <= 0 || image.height <= 0 || pixels > MaxPixels || image.pixels.size() < pixels)
            __builtin_trap();
        volatile std::uint8_t sink = 0;
        for (auto p : image.pixels) sink = sink ^ p;
    } else if (error.empty()) {
        __builtin_trap(); // every refusal says why
    }
    return 0;
}
