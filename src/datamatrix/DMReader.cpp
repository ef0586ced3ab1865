/*
 * Copyright 2026 Ormix developers
 */
#include "DMReader.h"

#include "BinaryBitmap.h"
#include "DMDecoder.h"
#include "DMDetector.h"
#include "DecoderResult.h"
#include "DetectorResult.h"
#include "GlobalHistogramBinarizer.h"
#include "ThresholdBinarizer.h"

#include <algorithm>
#include <typeinfo>
#include <utility>

namespace Ormix::DataMatrix {

namespace {

// Reads the symbols of one black-and-white image into `results`; returns whether the limit was reached. Counts the
// grids sampled into `candidates`.
bool ReadMatrix(const BitMatrix& bits, const ReaderOptions& opts, int maxSymbols, Results& results, int& candidates)
{
    // The detector retries grids that do not decode; the last decoding is kept so that it is not repeated.
    BitMatrix lastBits;
    DecoderResult lastResult;
    auto check = [&](const BitMatrix& grid) {
        ++candidates;
        lastResult = Decode(grid);
        lastBits = grid.copy();
        return lastResult.isValid();
    };

    for (auto&& detRes : Detect(bits, opts.thoroughSearch(), opts.scanRotated(), opts.pureSymbol(), check)) {
        const bool checked = !lastBits.empty() && detRes.bits() == lastBits;
        if (!checked) ++candidates;
        DecoderResult decRes = checked ? std::move(lastResult) : Decode(detRes.bits());
        lastBits = BitMatrix();
        if (!decRes.isValid(opts.reportErrors())) continue;
        results.emplace_back(std::move(decRes), std::move(detRes), BarcodeFormat::DataMatrix);
        if (maxSymbols > 0 && static_cast<int>(results.size()) >= maxSymbols) return true;
    }
    return false;
}

} // namespace

Results Reader::decode(const BinaryBitmap& image, int maxSymbols) const
{
    const BitMatrix* binImg = image.getBitMatrix();
    Results results;
    int candidates = 0;
    if (binImg && ReadMatrix(*binImg, _opts, maxSymbols, results, candidates)) return results;

    // Low contrast, uneven light and clutter defeat any one binarization now and then: with a thorough search, an
    // image in which nothing was read is binarized again with a global threshold (histogram valley), then with a
    // fixed one. Large images only when symbol-like grids were sampled in them: searching every large picture
    // without symbols three times would triple its cost, while small ones (also the downscaled layers of large
    // ones) cost little.
    auto anyValid = [&results] {
        return std::any_of(results.begin(), results.end(), [](auto& r) { return r.isValid(); });
    };
    if (!_opts.thoroughSearch() || _opts.pureSymbol() || anyValid() ||
        (candidates == 0 && image.width() * image.height() > 640 * 480))
        return results;
    const bool isGlobal = typeid(image) == typeid(GlobalHistogramBinarizer);
    const bool isThreshold = typeid(image) == typeid(ThresholdBinarizer);
    auto tryWith = [&](const BinaryBitmap& alt) {
        const BitMatrix* m = alt.getBitMatrix();
        if (!m) return false;
        BitMatrix bits = m->copy();
        if (image.inverted()) bits.flipAll();
        Results more;
        int ignored = 0;
        ReadMatrix(bits, _opts, maxSymbols, more, ignored);
        if (std::none_of(more.begin(), more.end(), [](auto& r) { return r.isValid(); })) return false;
        results = std::move(more);
        return true;
    };
    if (!isGlobal && tryWith(GlobalHistogramBinarizer(image.view()))) return results;
    if (!isThreshold) tryWith(ThresholdBinarizer(image.view()));
    return results;
}

} // namespace Ormix::DataMatrix
