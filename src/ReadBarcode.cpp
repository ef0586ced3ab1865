/*
 * Copyright 2026 Ormix developers
 */
#include "ReadBarcode.h"

#include "GlobalHistogramBinarizer.h"
#include "HybridBinarizer.h"
#include "LumImagePyramid.h"
#include "ThresholdBinarizer.h"
#include "oned/ODReader.h"

#include <algorithm>
#include <cstdint>
#include <limits>
#include <stdexcept>

namespace Ormix {

std::unique_ptr<BinaryBitmap> CreateBitmap(Binarizer binarizer, const ImageView& iv)
{
    switch (binarizer) {
    case Binarizer::Hybrid:
        return std::make_unique<HybridBinarizer>(iv);
    case Binarizer::GlobalHistogram:
        return std::make_unique<GlobalHistogramBinarizer>(iv);
    case Binarizer::Threshold127:
        return std::make_unique<ThresholdBinarizer>(iv, 127);
    case Binarizer::ThresholdZero:
        return std::make_unique<ThresholdBinarizer>(iv, 0);
    }
    return {};
}

namespace {

void CheckImageView(const ImageView& iv)
{
    if (iv.width() > MaxImageSide || iv.height() > MaxImageSide)
        throw std::invalid_argument("Maximum image width/height is 65535");
    const auto pixels = static_cast<int64_t>(iv.width()) * iv.height();
    if (iv.data() == nullptr || pixels == 0) throw std::invalid_argument("ImageView is null/empty");
    // the bit matrices of a read hold one byte per pixel, indexed by int
    if (pixels > std::numeric_limits<int>::max())
        throw std::invalid_argument("Maximum image size is 2147483647 pixels");
}

// A linear symbol read again at the place of one already read: on another layer or along other scan lines (whose
// orientation differs) with the same text, or with another text over it on a smaller layer, where the earlier,
// larger read stands (linear symbols cannot overlap).
bool ConflictsWith(const Result& r, const Result& known)
{
    const BarcodeFormats linear = BarcodeFormat::LinearCodes;
    if (OneD::IsEANReadAgainOrMisread(r, known)) return true;
    if (!linear.intersects(r.format()) || r.format() != known.format()) return false;
    if (r.bytes() == known.bytes()) {
        if (HaveIntersectingBoundingBoxes(r.position(), known.position())) return true;
        // Lines along another direction across the same symbol (a scan of the image turned for tilted symbols)
        // may cover another part of it. Identical symbols side by side, as on a sheet of labels, are parallel.
        const int turn = std::abs(r.orientation() - known.orientation()) % 180;
        const auto length = [](const Position& p) { return maxAbsComponent(p.topRight() - p.topLeft()); };
        return std::min(turn, 180 - turn) > 10 && maxAbsComponent(Center(r.position()) - Center(known.position())) <
                                                      std::max(length(r.position()), length(known.position()));
    }
    return known.lineCount() > 1 && IsInside(Center(r.position()), known.position());
}

} // namespace

Results ReadBarcodes(const ImageView& iv, const ReaderOptions& opts)
{
    CheckImageView(iv); // before any work is done, the readers included
    MultiFormatReader reader(opts);
    return ReadBarcodes(iv, reader);
}

Results ReadBarcodes(const ImageView& _iv, const MultiFormatReader& reader)
{
    CheckImageView(_iv);
    const ReaderOptions& opts = reader.options();

    LumImage lum;
    ImageView iv = SetupLumImageView(_iv, lum, opts);

    if (opts.pureSymbol()) {
        auto bitmap = CreateBitmap(opts.binarizer(), iv);
        auto r = reader.read(*bitmap);
        r.setReaderOptions(opts);
        return {std::move(r)};
    }

    LumImagePyramid pyramid(iv, opts.useDownscaling() ? opts.downscaleLimit() : 0, opts.downscaleFactor());

    Results res;
    int remaining = opts.maxSymbols() ? opts.maxSymbols() : std::numeric_limits<int>::max();
    for (const auto& layer : pyramid.layers) {
        auto bitmap = CreateBitmap(opts.binarizer(), layer);
        for (int pass = 0; pass <= static_cast<int>(opts.scanInverted()); ++pass) {
            if (pass == 1) bitmap->invert();

            for (auto& r : reader.readMultiple(*bitmap, remaining)) {
                if (layer.width() != iv.width()) r.setPosition(Scale(r.position(), iv.width() / layer.width()));
                if (std::none_of(res.begin(), res.end(),
                                 [&r](const Result& known) { return known == r || ConflictsWith(r, known); })) {
                    r.setReaderOptions(opts);
                    r.setIsInverted(bitmap->inverted());
                    res.push_back(std::move(r));
                    --remaining;
                }
            }

            if (remaining <= 0) break;
        }
        if (remaining <= 0) break;
    }

    OneD::DropHalvesOfEAN13(res);
    return res;
}

Result ReadBarcode(const ImageView& iv, const ReaderOptions& opts)
{
    auto o = opts;
    o.maxSymbols(1);
    return FirstOrDefault(ReadBarcodes(iv, o));
}

} // namespace Ormix
