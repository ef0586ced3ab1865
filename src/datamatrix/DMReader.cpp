/*
 * Copyright 2026 Ormix developers
 */
#include "DMReader.h"

#include "BinaryBitmap.h"
#include "DMDecoder.h"
#include "DMDetector.h"
#include "DecoderResult.h"
#include "DetectorResult.h"

#include <utility>

namespace Ormix::DataMatrix {

Results Reader::decode(const BinaryBitmap& image, int maxSymbols) const
{
    const BitMatrix* binImg = image.getBitMatrix();
    if (!binImg) return {};

    // The detector retries grids that do not decode; the last decoding is kept so that it is not repeated.
    BitMatrix lastBits;
    DecoderResult lastResult;
    auto decode = [&](const BitMatrix& bits) -> DecoderResult {
        if (!lastBits.empty() && bits == lastBits) return std::move(lastResult);
        return Decode(bits);
    };
    auto check = [&](const BitMatrix& bits) {
        lastResult = Decode(bits);
        lastBits = bits.copy();
        return lastResult.isValid();
    };

    Results results;
    for (auto&& detRes : Detect(*binImg, _opts.thoroughSearch(), _opts.scanRotated(), _opts.pureSymbol(), check)) {
        auto decRes = decode(detRes.bits());
        lastBits = BitMatrix();
        if (!decRes.isValid(_opts.reportErrors())) continue;
        results.emplace_back(std::move(decRes), std::move(detRes), BarcodeFormat::DataMatrix);
        if (maxSymbols > 0 && static_cast<int>(results.size()) >= maxSymbols) break;
    }
    return results;
}

} // namespace Ormix::DataMatrix
