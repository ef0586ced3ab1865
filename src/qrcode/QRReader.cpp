/*
 * Copyright 2026 Ormix developers
 */
#include "QRReader.h"

#include "LumImagePyramid.h"

#include "BinaryBitmap.h"
#include "ConcentricFinder.h"
#include "DecoderResult.h"
#include "DetectorResult.h"
#include "HybridBinarizer.h"
#include "ImageView.h"
#include "QRBitMatrixParser.h"
#include "QRDecoder.h"
#include "QRDetector.h"
#include "QRVersion.h"

#include <algorithm>
#include <cstdlib>
#include <utility>
#include <vector>

namespace Ormix::QRCode {

Result Reader::decodePure(const BinaryBitmap& image) const
{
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

namespace {

// Whether a symbol's modules measure under 4 pixels along its top edge.
bool HasSmallModules(const Result& r)
{
    int number = std::atoi(r.version().c_str());
    int modules = 0;
    if (r.format() == BarcodeFormat::QRCode)
        modules = 17 + 4 * number;
    else if (r.format() == BarcodeFormat::MicroQRCode)
        modules = 9 + 2 * number;
    else
        modules = Version::SymbolSize(number, Type::rMQR).x;
    const auto& q = r.position();
    return modules > 0 && distance(PointF(q[0]), PointF(q[1])) < 4.0 * modules;
}

} // namespace

Results Reader::decode(const BinaryBitmap& image, int maxSymbols) const
{
    int smallestAtOwnSize = 0;
    Results results = decode(image.getBitMatrix(), maxSymbols, &smallestAtOwnSize);
    // Modules under 2.5 pixels are too small for the finder search and the sampling: when nothing was found, or
    // only symbols with modules under 4 pixels (others like them may have been missed), the image is searched again at
    // twice, then three times its size, interpolated and binarized anew, for the symbols not found yet. Only
    // images of up to 400 x 400 pixels and those with at least one finder pattern candidate at their own size are
    // searched so (which spares most images without symbols, and the other polarity of a clean image, the cost).
    auto limitReached = [&] { return maxSymbols && static_cast<int>(results.size()) >= maxSymbols; };
    const bool small = static_cast<long long>(image.width()) * image.height() <= 400 * 400;
    if (!_opts.thoroughSearch() || image.width() < 21 || image.height() < 21 || (smallestAtOwnSize == 0 && !small))
        return results;
    const std::size_t atOwnSize = results.size();
    bool tryLarger = true;
    for (int factor = 2; factor <= 3 && tryLarger && results.size() == atOwnSize; ++factor) {
        if (limitReached() || !std::all_of(results.begin(), results.end(), HasSmallModules) ||
            static_cast<long long>(image.width()) * image.height() * factor * factor > MaxUpscaledPixels)
            break;
        const LumImage& up = image.upscaled(factor); // shared with the other polarity and readers
        if (up.width() == 0) break;
        HybridBinarizer upBitmap(up);
        const BitMatrix* upBits = upBitmap.getBitMatrix(); // before invert(), which flips only a computed matrix
        if (image.inverted()) upBitmap.invert();
        int smallestFinder = 0;
        auto more = decode(upBits, maxSymbols, &smallestFinder);
        // finder patterns of modules this small would have shown at twice the size already
        tryLarger = smallestFinder > 0;
        for (auto& r : more) {
            auto q = r.position();
            for (int i = 0; i < 4; ++i) q[i] = PointI(q[i].x / factor, q[i].y / factor);
            r.setPosition(q);
            if (std::any_of(results.begin(), results.end(), [&r](const Result& o) { return o == r; })) continue;
            results.push_back(std::move(r));
            if (limitReached()) break;
        }
    }
    return results;
}

Results Reader::decode(const BitMatrix* binImg, int maxSymbols, int* smallestFinder) const
{
    if (!binImg) return {};

    auto allFPs = FindFinderPatterns(*binImg, _opts.thoroughSearch());
    // smallest first, the order in which the single-finder symbols are tried
    std::sort(allFPs.begin(), allFPs.end(), [](const auto& a, const auto& b) { return a.size < b.size; });
    if (smallestFinder) *smallestFinder = allFPs.empty() ? 0 : allFPs.front().size;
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

    // Micro QR and rMQR symbols around single finder patterns.
    std::vector<ConcentricPattern> microFPs; // the finders of the Micro QR symbols read
    auto trySingleFinders = [&](BarcodeFormat format, auto sampleAndDecode) {
        if (!_opts.hasFormat(format) || limitReached()) return;
        for (const auto& fp : allFPs) {
            if (isUsed(fp)) continue;
            auto [detectorResult, decoderResult] = sampleAndDecode(fp);
            if (!detectorResult.isValid()) continue;
            if (format == BarcodeFormat::MicroQRCode && decoderResult.isValid()) microFPs.push_back(fp);
            if (decoderResult.isValid(_opts.reportErrors())) {
                results.emplace_back(std::move(decoderResult), std::move(detectorResult), format);
                if (limitReached()) return;
            }
        }
    };
    // At 1.5 to 2.5 pixels per module the finder ring, the only reference of these symbols, is measured a sizeable
    // fraction of a module off, which the extrapolation to the far side multiplies. When error correction fails,
    // retry with the ring taken up to 0.3 modules wider or higher, provided the format information was read
    // without error (which spares the finder-like patterns of cluttered images the retries). Not for M1, whose two
    // error detection codewords would let such retries pass wrong grids.
    auto sampleAndDecode = [binImg](auto sample, const ConcentricPattern& fp) {
        DetectorResult detectorResult = sample(*binImg, fp, PointF());
        auto decoderResult = detectorResult.isValid() ? Decode(detectorResult.bits()) : DecoderResult();
        const auto& bits = detectorResult.bits();
        bool isM1 = bits.width() == 11 && bits.height() == 11;
        if (decoderResult.error().type() != Error::Checksum || isM1 || ReadFormatInformation(bits).bitErrors > 0)
            return std::pair(std::move(detectorResult), std::move(decoderResult));
        for (int sy = -3; sy <= 3; ++sy)
            for (int sx = -3; sx <= 3; ++sx) {
                if (sx == 0 && sy == 0) continue;
                DetectorResult retry = sample(*binImg, fp, PointF(sx / 10.0, sy / 10.0));
                if (!retry.isValid()) continue;
                auto decoded = Decode(retry.bits());
                if (decoded.isValid()) return std::pair(std::move(retry), std::move(decoded));
            }
        return std::pair(std::move(detectorResult), std::move(decoderResult));
    };
    trySingleFinders(BarcodeFormat::MicroQRCode,
                     [&](const ConcentricPattern& fp) { return sampleAndDecode(SampleMQR, fp); });
    // rMQR symbols whose far end the finder's frame and the alignment patterns miss (perspective, bending): when
    // nothing decoded, sample once more (with the same retries) between the traced module centres of the top and
    // bottom edge rows. Not for the finders of the Micro QR symbols read (whose timing rows start like those of
    // rMQR), nor for modules under 2 pixels (finders under 14): those are traced in the upscaled layers, and a
    // symbol found at such a size (mostly a downscaled layer's copy of one already read) would only make the
    // upscaled search run on for its duplicates.
    constexpr int MIN_TRACED_FINDER = 14;
    trySingleFinders(BarcodeFormat::rMQRCode, [&](const ConcentricPattern& fp) {
        auto res = sampleAndDecode(SampleRMQR, fp);
        if (res.second.isValid() || fp.size < MIN_TRACED_FINDER ||
            std::any_of(microFPs.begin(), microFPs.end(), [&](const auto& m) { return m.x == fp.x && m.y == fp.y; }))
            return res;
        auto traced = sampleAndDecode(SampleRMQRByEdgeRows, fp);
        return traced.second.isValid() ? std::move(traced) : std::move(res);
    });

    return results;
}

} // namespace Ormix::QRCode
