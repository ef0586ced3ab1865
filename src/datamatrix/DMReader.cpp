/*
 * Copyright 2026 Ormix developers
 */
#include "DMReader.h"

#include "LumImagePyramid.h"

#include "BinaryBitmap.h"
#include "DMDecoder.h"
#include "DMDetector.h"
#include "DMVersion.h"
#include "DecoderResult.h"
#include "DetectorResult.h"
#include "GlobalHistogramBinarizer.h"
#include "HybridBinarizer.h"
#include "ImageView.h"
#include "PerspectiveTransform.h"
#include "ThresholdBinarizer.h"

#include <algorithm>
#include <cstdlib>
#include <typeinfo>
#include <utility>
#include <vector>

namespace Ormix::DataMatrix {

namespace {

// Samples a module grid from the luminance itself, each module as the mean of five points around its centre, black
// below Otsu's threshold of all modules (above it for an inverted image). Binarizing each symbol on its own copes
// with the blots that the image-wide binarization makes of small, low-contrast or glaring marks. Empty when a module
// lies outside the view or the view has no single luminance byte per pixel to read.
BitMatrix SampleLuminance(const ImageView& view, int width, int height, const PerspectiveTransform& mod2Pix,
                          bool inverted)
{
    if (!mod2Pix.isValid() || !view.data() || view.width() < 1 || view.height() < 1) return {};
    const int channel = view.pixStride() == 1 ? 0 : greenIndex(view.format());
    std::vector<int> samples(static_cast<std::size_t>(width) * height);
    static constexpr double OFFSETS[5][2] = {{0.5, 0.5}, {0.3, 0.3}, {0.7, 0.3}, {0.3, 0.7}, {0.7, 0.7}};
    int histogram[256] = {};
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            int sum = 0;
            for (const auto& o : OFFSETS) {
                PointF p = mod2Pix(PointF(x + o[0], y + o[1]));
                if (!(p.x >= 0 && p.y >= 0 && p.x < view.width() && p.y < view.height())) return {};
                sum += view.data(static_cast<int>(p.x), static_cast<int>(p.y))[channel];
            }
            int v = sum / 5;
            samples[static_cast<std::size_t>(y) * width + x] = v;
            ++histogram[v];
        }

    // Otsu: the threshold that maximizes the variance between the two classes.
    const double total = static_cast<double>(samples.size());
    double sumAll = 0;
    for (int i = 0; i < 256; ++i) sumAll += i * static_cast<double>(histogram[i]);
    double sumBelow = 0, countBelow = 0, bestVar = -1;
    int threshold = 128;
    for (int t = 0; t < 256; ++t) {
        countBelow += histogram[t];
        sumBelow += t * static_cast<double>(histogram[t]);
        double countAbove = total - countBelow;
        if (countBelow == 0 || countAbove == 0) continue;
        double diff = sumBelow / countBelow - (sumAll - sumBelow) / countAbove;
        double var = countBelow * countAbove * diff * diff;
        if (var > bestVar) {
            bestVar = var;
            threshold = t;
        }
    }

    BitMatrix res(width, height);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            bool dark = samples[static_cast<std::size_t>(y) * width + x] <= threshold;
            res.set(x, y, dark != inverted);
        }
    return res;
}

// Reads the symbols of one black-and-white image into `results`; returns whether the limit was reached. Counts the
// grids sampled into `candidates`. Grids that do not decode are sampled again from the luminance of `view` (when it
// has the matrix's size).
bool ReadMatrix(const BitMatrix& bits, const ImageView& view, bool inverted, const ReaderOptions& opts, int maxSymbols,
                Results& results, int& candidates, int downscale = 1)
{
    const bool haveLuminance = view.width() == bits.width() && view.height() == bits.height();
    // The detector retries grids that do not decode; the last decoding is kept so that it is not repeated.
    BitMatrix lastBits;
    DecoderResult lastResult;
    auto check = [&](const BitMatrix& grid, const PerspectiveTransform& mod2Pix) {
        ++candidates;
        lastBits = grid.copy();
        lastResult = Decode(grid);
        if (lastResult.isValid() || !haveLuminance) return lastResult.isValid();
        BitMatrix lum = SampleLuminance(view, grid.width(), grid.height(), mod2Pix, inverted);
        if (lum.empty() || lum == grid) return false;
        auto res = Decode(lum);
        if (!res.isValid()) return false;
        lastResult = std::move(res);
        return true;
    };

    for (auto&& detRes : Detect(bits, opts.thoroughSearch(), opts.scanRotated(), opts.pureSymbol(), check)) {
        const bool checked = !lastBits.empty() && detRes.bits() == lastBits;
        if (!checked) ++candidates;
        DecoderResult decRes = checked ? std::move(lastResult) : Decode(detRes.bits());
        lastBits = BitMatrix();
        if (!decRes.isValid(opts.reportErrors())) continue;
        if (downscale > 1) { // positions in the caller's image
            auto pos = detRes.position();
            for (auto& p : pos) p = p / downscale;
            detRes = DetectorResult(std::move(detRes).bits(), std::move(pos));
        }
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
    if (binImg && ReadMatrix(*binImg, image.view(), image.inverted(), _opts, maxSymbols, results, candidates))
        return results;

    // Low contrast, uneven light and clutter defeat any one binarization now and then: with a thorough search, an
    // image in which nothing was read is binarized again with a global threshold (histogram valley), then with a
    // fixed one. Large images and inverted bitmaps only when symbol-like grids were sampled in them: each pass over
    // a picture without symbols costs as much as the first, while small ones (also the downscaled layers of large
    // ones) cost little.
    if (!_opts.thoroughSearch() || _opts.pureSymbol()) return results;
    auto anyValid = [](const Results& rs) {
        return std::any_of(rs.begin(), rs.end(), [](auto& r) { return r.isValid(); });
    };
    auto read = [&](const BinaryBitmap& alt, int downscale = 1) {
        Results more;
        if (const BitMatrix* m = alt.getBitMatrix()) {
            BitMatrix bits = m->copy();
            if (image.inverted()) bits.flipAll();
            int ignored = 0;
            ReadMatrix(bits, alt.view(), image.inverted(), _opts, maxSymbols, more, ignored, downscale);
        }
        return more;
    };
    const int pixels = image.width() * image.height();
    if (!anyValid(results) && (candidates > 0 || (!image.inverted() && pixels <= 320 * 240))) {
        for (int pass = 0; pass < 2 && !anyValid(results); ++pass) {
            if (pass == 0 && typeid(image) == typeid(GlobalHistogramBinarizer)) continue;
            if (pass == 1 && typeid(image) == typeid(ThresholdBinarizer)) continue;
            Results more =
                pass == 0 ? read(GlobalHistogramBinarizer(image.view())) : read(ThresholdBinarizer(image.view()));
            if (anyValid(more)) results = std::move(more);
        }
    }

    // Modules of 1.5 to 2.5 pixels are too small for the edge tracing: images of up to 320 x 240 pixels, and those of
    // up to 640 x 480 whose symbols read so far have modules below 3.5 pixels, are also searched at twice their size
    // (interpolated), binarized anew, for the symbols not read yet (inverted ones only when nothing was read).
    auto smallModules = [&results] {
        int small = 0;
        const auto versions = Versions();
        const int count = static_cast<int>(versions.size());
        for (const auto& r : results) {
            int number = std::atoi(r.version().c_str());
            if (!r.isValid() || number < 1 || number > count) continue;
            const auto& v = versions[number - 1];
            const auto& q = r.position();
            double side = (distance(PointF(q[0]), PointF(q[1])) + distance(PointF(q[3]), PointF(q[2]))) / 2;
            int modules = std::max(v.symbolWidth, v.symbolHeight);
            if (side < 3.5 * modules) ++small;
        }
        return small > 0;
    };
    const bool upscale = pixels <= 320 * 240 || (pixels <= 640 * 480 && smallModules());
    if (upscale && (maxSymbols <= 0 || static_cast<int>(results.size()) < maxSymbols) &&
        (!anyValid(results) || !image.inverted())) {
        const LumImage& up = image.upscaled(2); // shared with the other polarity and readers
        if (up.width() == 0) return results;
        Results more = read(HybridBinarizer(up), 2);
        if (!anyValid(results) && anyValid(more)) results.clear();
        for (auto& r : more) {
            if (!r.isValid()) continue;
            if (std::any_of(results.begin(), results.end(), [&r](const Result& o) { return o == r; })) continue;
            results.push_back(std::move(r));
            if (maxSymbols > 0 && static_cast<int>(results.size()) >= maxSymbols) break;
        }
    }
    return results;
}

} // namespace Ormix::DataMatrix
