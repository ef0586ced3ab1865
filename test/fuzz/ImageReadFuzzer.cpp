/*
 * Copyright 2026 Ormix developers
 */
// The reading entry point: ReadBarcodes on arbitrary pixels (every image format, strides and a small size) with
// arbitrary options, every format at once or any subset.

#include "FuzzSupport.h"
#include "ReadBarcode.h"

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
    ImageView view(pixels.data(), static_cast<int>(pixels.size()), width, height, format, rowStride, pixStride);
    try {
        for (const auto& r : ReadBarcodes(view, opts)) Fuzz::Touch(r);
    } catch (const std::invalid_argument&) {
        // options the reading driver refuses by name
    }
    return 0;
}
