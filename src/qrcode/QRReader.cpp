/*
 * Copyright 2026 Ormix developers
 */
#include "QRReader.h"

#include "BinaryBitmap.h"
#include "ConcentricFinder.h"
#include "DecoderResult.h"
#include "DetectorResult.h"
#include "QRDecoder.h"
#include "QRDetector.h"

#include <utility>

namespace Ormix::QRCode {

Result Reader::decode(const BinaryBitmap& image) const
{
    if (!_opts.pureSymbol()) return FirstOrDefault(decode(image, 1));

    const BitMatrix* binImg = image.getBitMatrix();
    if (!binImg) return {};

    DetectorResult detectorResult;
    if (_opts.hasFormat(BarcodeFormat::QRCode)) detectorResult = DetectPureQR(*binImg);
    if (_opts.hasFormat(BarcodeFormat::MicroQRCode) && !detectorResult.isValid())
        detectorResult = DetectPureMQR(*binImg);
    if (_opts.hasFormat(BarcodeFormat::rMQRCode) && !detectorResult.isValid()) detectorResult = DetectPureRMQR(*binImg);
    if (!detectorResult.isValid()) return {};

    auto decoderResult = Decode(detectorResult.bits());
    const auto& bits = detectorResult.bits();
    auto format = bits.width() != bits.height() ? BarcodeFormat::rMQRCode
                  : bits.width() < 21           ? BarcodeFormat::MicroQRCode
                                                : BarcodeFormat::QRCode;
    return Result(std::move(decoderResult), std::move(detectorResult), format);
}

Results Reader::decode(const BinaryBitmap& image, int maxSymbols) const
{
    const BitMatrix* binImg = image.getBitMatrix();
    if (!binImg) return {};

    auto allFPs = FindFinderPatterns(*binImg, _opts.thoroughSearch());
    std::vector<ConcentricPattern> usedFPs;
    Results results;
    auto isUsed = [&usedFPs](const ConcentricPattern& p) {
        for (const auto& u : usedFPs)
            if (u.x == p.x && u.y == p.y) return true;
        return false;
    };
    auto limitReached = [&] { return maxSymbols && static_cast<int>(results.size()) >= maxSymbols; };

    if (_opts.hasFormat(BarcodeFormat::QRCode)) {
        auto allFPSets = GenerateFinderPatternSets(allFPs);
        for (const auto& fpSet : allFPSets) {
            if (isUsed(fpSet.bottomLeft) || isUsed(fpSet.topLeft) || isUsed(fpSet.topRight)) continue;
            auto detectorResult = SampleQR(*binImg, fpSet);
            if (!detectorResult.isValid()) continue;
            auto decoderResult = Decode(detectorResult.bits());
            if (decoderResult.isValid()) {
                usedFPs.push_back(fpSet.bottomLeft);
                usedFPs.push_back(fpSet.topLeft);
                usedFPs.push_back(fpSet.topRight);
            }
            if (decoderResult.isValid(_opts.reportErrors())) {
                results.emplace_back(std::move(decoderResult), std::move(detectorResult), BarcodeFormat::QRCode);
                if (limitReached()) return results;
            }
        }
    }

    auto trySingleFinders = [&](BarcodeFormat format,
                                DetectorResult (*sample)(const BitMatrix&, const ConcentricPattern&)) {
        if (!_opts.hasFormat(format) || limitReached()) return;
        for (const auto& fp : allFPs) {
            if (isUsed(fp)) continue;
            auto detectorResult = sample(*binImg, fp);
            if (!detectorResult.isValid()) continue;
            auto decoderResult = Decode(detectorResult.bits());
            if (decoderResult.isValid(_opts.reportErrors())) {
                results.emplace_back(std::move(decoderResult), std::move(detectorResult), format);
                if (limitReached()) return;
            }
        }
    };
    trySingleFinders(BarcodeFormat::MicroQRCode, SampleMQR);
    trySingleFinders(BarcodeFormat::rMQRCode, SampleRMQR);

    return results;
}

} // namespace Ormix::QRCode
