/*
 * Copyright 2026 Ormix developers
 */
#pragma once

#include "Barcode.h"
#include "BitMatrix.h"
#include "ReadBarcode.h"

#include <cstdint>
#include <vector>

namespace Ormix::Aztec::Test {

/// Reads an Aztec symbol (one cell per module) through the whole reading pipeline: drawn at 3 pixels per module
/// with a quiet zone of 4 modules, as a pure symbol or searched for like in a camera image. `charset` is the
/// character set assumed for bytes without ECI (`Unknown`: the reader's guess).
inline Result ReadSymbol(const BitMatrix& symbol, bool pure = true, CharacterSet charset = CharacterSet::Unknown)
{
    constexpr int scale = 3, quiet = 4;
    const int w = (symbol.width() + 2 * quiet) * scale, h = (symbol.height() + 2 * quiet) * scale;
    std::vector<std::uint8_t> pixels(static_cast<std::size_t>(w) * h, 255);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const int mx = x / scale - quiet, my = y / scale - quiet;
            if (mx >= 0 && my >= 0 && mx < symbol.width() && my < symbol.height() && symbol.get(mx, my))
                pixels[static_cast<std::size_t>(y) * w + x] = 0;
        }
    return ReadBarcode({pixels.data(), w, h, ImageFormat::Lum},
                       ReaderOptions().formats(BarcodeFormat::Aztec).pureSymbol(pure).characterSet(charset));
}

} // namespace Ormix::Aztec::Test
