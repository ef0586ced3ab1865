/*
 * Copyright 2026 Ormix developers
 */
// The reading entry point: ReadBarcodes on arbitrary pixels (every image format, strides and a small size) with
// arbitrary options, every format at once or any subset.

#include "FuzzSupport.h"
#include "ReadBarcode.h"

#include <cstdlib>
#include <stdexcept>

using namespace Ormix;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    Ormix::Fuzz::Input in(data, size);
    static constexpr ImageFormat Formats[] = {ImageFormat::Lum,  ImageFormat::LumA, ImageFormat::RGB,
                                              ImageFormat::BGR,  ImageFormat::RGBA, ImageFormat::ARGB,
                                              ImageFormat::BGRA, ImageFormat::ABGR};
    auto opts = Fuzz::ConsumeOptions(in);
    ImageFormat format = Formats[in.ConsumeIntegralInRange<std::size_t>(0, std::size(Formats) - 1)];
    int width = in.ConsumeIntegralInRange(1, 256), height = in.ConsumeIntegralInRange(1, 256);
    int pixStride = pixelStrideOf(format) + in.ConsumeIntegralInRange(0, 1);
    int rowStride = width * pixStride + in.ConsumeIntegralInRange(0, 3);
    // the pixels: the rest of the input, repeated to fill the image (so that small inputs make structured images)
    auto bytes = in.ConsumeRemainingBytes<std::uint8_t>();
    if (bytes.empty()) bytes.push_back(255);
    std::vector<std::uint8_t> pixels(static_cast<std::size_t>(rowStride) * height);
    for (std::size_t i = 0; i < pixels.size(); ++i) pixels[i] = bytes[i % bytes.size()];
    // For the time and memory limits (see time-full-hd.sh): the same image scaled up to 1920 x 1080.
    static const bool fullHd = std::getenv("ORMIX_FUZZ_FULL_HD") != nullptr;
    if (fullHd) {
        std::vector<std::uint8_t> big(std::size_t(1920) * 1080 * pixStride);
        for (int y = 0; y < 1080; ++y)
            for (int x = 0; x < 1920; ++x)
                for (int c = 0; c < pixStride; ++c)
                    big[(std::size_t(y) * 1920 + x) * pixStride + c] =
                        pixels[std::size_t(y * height / 1080) * rowStride + (x * width / 1920) * pixStride + c];
        pixels = std::move(big);
        width = 1920, height = 1080, rowStride = 1920 * pixStride;
    }
    ImageView view(pixels.data(), static_cast<int>(pixels.size()), width, height, format, rowStride, pixStride);
    try {
        for (const auto& r : ReadBarcodes(view, opts)) Fuzz::Touch(r);
    } catch (const std::invalid_argument&) {
        // options the reading driver refuses by name
    }
    return 0;
}
