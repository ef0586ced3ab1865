/*
 * Copyright 2026 Ormix developers
 */
#pragma once

// Helpers shared by the fuzzing targets: turning fuzzer bytes into options, bit matrices and images, and touching
// every accessor of what the library returns so that the sanitizers see the whole result.

#include "Barcode.h"
#include "BitMatrix.h"
#include "DecoderResult.h"
#include "ReaderOptions.h"
#include "ReaderTable.h"
#include "ThresholdBinarizer.h"

#include "FuzzInput.h"

#include <cstdint>
#include <vector>

namespace Ormix::Fuzz {

/// Reader options of every field from the input; formats restricted to `formats` (all when None).
inline ReaderOptions ConsumeOptions(Input& in, BarcodeFormats formats = BarcodeFormat::None)
{
    ReaderOptions o;
    const auto f = in.ConsumeIntegral<std::uint32_t>();
    o.thoroughSearch(f & 1).scanRotated(f & 2).scanInverted(f & 4).useDownscaling(f & 8).pureSymbol(f & 16);
    o.code39FullAscii(f & 32).code39CheckDigit(f & 64).itfCheckDigit(f & 128).codabarStartStop(f & 256);
    o.reportErrors(f & 512);
    o.downscaleFactor(static_cast<std::uint8_t>(2 + (f >> 10) % 3));
    o.eanAddOn(static_cast<EanAddOnMode>((f >> 12) % 3));
    o.binarizer(static_cast<Binarizer>((f >> 14) % 4));
    o.textMode(static_cast<TextMode>((f >> 16) % 5));
    o.characterSet(static_cast<CharacterSet>((f >> 19) % static_cast<unsigned>(CharacterSet::CharsetCount)));
    o.minLineMatches(static_cast<std::uint8_t>((f >> 25) % 4));
    o.maxSymbols(static_cast<std::uint8_t>((f >> 27) % 5));
    o.downscaleLimit(static_cast<std::uint16_t>(in.ConsumeIntegralInRange(16, 600)));
    if (formats.empty())
        o.formats(BarcodeFormats(in.ConsumeIntegral<std::uint32_t>()) & BarcodeFormat::AllFormats);
    else
        o.formats(formats);
    return o;
}

/// A bit matrix of at most maxW x maxH cells (at least 1 x 1), one input bit per cell, missing bits white.
inline BitMatrix ConsumeBitMatrix(Input& in, int width, int height)
{
    BitMatrix bits(width, height);
    auto bytes = in.ConsumeBytes<std::uint8_t>((static_cast<std::size_t>(width) * height + 7) / 8);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            std::size_t i = static_cast<std::size_t>(y) * width + x;
            if (i / 8 < bytes.size() && (bytes[i / 8] >> (7 - i % 8) & 1)) bits.set(x, y);
        }
    return bits;
}

/// Reads every field of a result, rendering its text in every mode.
inline void Touch(const Result& r)
{
    volatile std::size_t sink = 0;
    for (int m = 0; m <= 4; ++m) sink = sink + r.text(static_cast<TextMode>(m)).size();
    sink = sink + r.bytes().size() + r.bytesECI().size() + r.ecLevel().size() + r.version().size();
    sink = sink + r.symbologyIdentifier().size() + r.error().msg().size() + ToString(r.format()).size();
    (void)sink;
}

inline void Touch(const DecoderResult& r)
{
    volatile std::size_t sink = 0;
    for (int m = 0; m <= 4; ++m) sink = sink + r.content().text(static_cast<TextMode>(m)).size();
    sink = sink + r.content().bytesECI().size() + r.error().msg().size();
    (void)sink;
}

/// The reader of `family` run on an image of bits (black 0, white 255), or nothing while the family has no reader.
inline void ReadWithFamily(ReaderFamily family, const BitMatrix& bits, const ReaderOptions& opts)
{
    auto reader = CreateReader(family, opts);
    if (!reader) return;
    std::vector<std::uint8_t> pixels(static_cast<std::size_t>(bits.width()) * bits.height());
    for (int y = 0; y < bits.height(); ++y)
        for (int x = 0; x < bits.width(); ++x)
            pixels[static_cast<std::size_t>(y) * bits.width() + x] = bits.get(x, y) ? 0 : 255;
    ThresholdBinarizer image(ImageView(pixels.data(), bits.width(), bits.height(), ImageFormat::Lum));
    if (opts.pureSymbol())
        Touch(reader->decode(image));
    else
        for (const auto& r : reader->decode(image, opts.maxSymbols())) Touch(r);
}

} // namespace Ormix::Fuzz
