/*
 * Copyright 2026 Ormix developers
 */
#pragma once

#include "../Reader.h"

namespace Ormix {
class BitMatrix;
}

namespace Ormix::QRCode {

/// Reads QR Code, Micro QR Code and rMQR Code symbols (as far as the options' formats ask for them; an empty
/// format set asks for all). Pure images go through the pure-symbol detectors, all others through the
/// finder-pattern search, whose patterns are shared by the three formats.
class Reader : public Ormix::Reader
{
public:
    explicit Reader(const ReaderOptions& options) : Ormix::Reader(options, true) {}

    using Ormix::Reader::decode;
    /// Up to maxSymbols symbols (0: no limit), in the order found.
    Results decode(const BinaryBitmap& image, int maxSymbols) const override;

    /// The largest upscaled image (in pixels) searched when nothing was found at the image's own size.
    static constexpr long long MaxUpscaledPixels = 3600LL * 3600;

protected:
    /// The symbols of one binarized image; the width of the smallest finder pattern candidate (0: none) goes to
    /// smallestFinder if given.
    Results decode(const BitMatrix* binImg, int maxSymbols, int* smallestFinder = nullptr) const;

    /// The symbol of a pure image, through the pure-symbol detectors.
    Result decodePure(const BinaryBitmap& image) const override;
};

} // namespace Ormix::QRCode
