/*
 * Copyright 2026 Ormix developers
 */
#include "AZReader.h"

#include "AZDecoder.h"
#include "AZDetector.h"
#include "AZDetectorResult.h"
#include "BinaryBitmap.h"
#include "DecoderResult.h"

#include <utility>

namespace Ormix::Aztec {

namespace {

DecoderResult DecodeDetection(const DetectorResult& detection)
{
    return Decode(detection)
        .setReaderInit(detection.readerInit())
        .setIsMirrored(detection.isMirrored())
        .setVersionNumber(detection.layerCount());
}

// A grid that the bull's-eye placed well enough for the mode message but not for the data gets a second chance
// with a mapping fitted to the module edges.
void Retry(const BitMatrix& image, DetectorResult& detection, DecoderResult& decoded)
{
    if (decoded.error().type() != Error::Checksum) return;
    // a finer lattice follows stronger distortions, a coarser one averages over more edges of noisy images
    for (int cellModules : {5, 7}) {
        auto refined = RefineGrid(image, detection, cellModules);
        if (!refined.isValid()) continue;
        auto again = DecodeDetection(refined);
        if (!again.isValid()) continue;
        detection = std::move(refined);
        decoded = std::move(again);
        return;
    }
}

} // namespace

Result Reader::decode(const BinaryBitmap& image) const
{
    const BitMatrix* binImg = image.getBitMatrix();
    if (!binImg) return {};

    auto detection = Detect(*binImg, _opts.pureSymbol(), _opts.thoroughSearch());
    if (!detection.isValid()) return {};

    auto decoded = DecodeDetection(detection);
    Retry(*binImg, detection, decoded);
    return Result(std::move(decoded), std::move(detection), BarcodeFormat::Aztec);
}

Results Reader::decode(const BinaryBitmap& image, int maxSymbols) const
{
    const BitMatrix* binImg = image.getBitMatrix();
    if (!binImg) return {};

    Results res;
    for (auto& detection : Detect(*binImg, _opts.pureSymbol(), _opts.thoroughSearch(), maxSymbols)) {
        auto decoded = DecodeDetection(detection);
        Retry(*binImg, detection, decoded);
        if (!decoded.isValid(_opts.reportErrors())) continue;
        res.emplace_back(std::move(decoded), std::move(detection), BarcodeFormat::Aztec);
        if (maxSymbols && static_cast<int>(res.size()) >= maxSymbols) break;
    }
    return res;
}

} // namespace Ormix::Aztec
