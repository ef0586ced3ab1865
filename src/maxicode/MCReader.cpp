/*
 * Copyright 2026 Ormix developers
 */
#include "MCReader.h"

#include "BinaryBitmap.h"
#include "DecoderResult.h"
#include "DetectorResult.h"
#include "MCDecoder.h"
#include "MCDetector.h"

#include <cmath>
#include <utility>

namespace Ormix::MaxiCode {

namespace {

// The frame turned by `degrees` about its centre and scaled by `scale`.
SymbolFrame Adjusted(const SymbolFrame& f, double degrees, double scale)
{
    const double a = degrees * 3.14159265358979323846 / 180, ca = std::cos(a) * scale, sa = std::sin(a) * scale;
    return {f.center, ca * f.dx + sa * f.dy, ca * f.dy - sa * f.dx};
}

// Small turns and scalings tried around a fitted frame until the symbol decodes: the orientation modules fix the
// rotation to a few degrees only, and the binarizer shifts the ring edges a little.
constexpr double Turns[] = {0, -1, 1, -2, 2, -3, 3, -4, 4};
constexpr double Scales[] = {1, 0.985, 1.015, 0.97, 1.03};

} // namespace

Result Reader::decode(const BinaryBitmap& image) const { return FirstOrDefault(decode(image, 1)); }

Results Reader::decode(const BinaryBitmap& image, int maxSymbols) const
{
    const BitMatrix* binImg = image.getBitMatrix();
    if (!binImg) return {};

    if (auto detectorResult = DetectPure(*binImg); detectorResult.isValid()) {
        auto decoderResult = Decode(detectorResult.bits());
        if (decoderResult.isValid())
            return {Result(std::move(decoderResult), std::move(detectorResult), BarcodeFormat::MaxiCode)};
    }
    if (_opts.pureSymbol()) return {};

    Results results;
    for (const auto& bullsEye : FindBullsEyes(*binImg)) {
        auto frame = FitSymbolFrame(*binImg, bullsEye);
        if (!frame) continue;
        // the affine frame with small turns and scalings, then the symbol's sides for a symbol seen at an angle
        auto tryDecode = [&](DetectorResult&& detectorResult) {
            if (!detectorResult.isValid()) return false;
            auto decoderResult = Decode(detectorResult.bits());
            if (decoderResult.error().type() == Error::Checksum) return false;
            if (decoderResult.isValid())
                results.emplace_back(std::move(decoderResult), std::move(detectorResult), BarcodeFormat::MaxiCode);
            return true;
        };
        [&] {
            for (double scale : Scales)
                for (double turn : Turns)
                    if (tryDecode(SampleSymbol(*binImg, Adjusted(*frame, turn, scale)))) return;
            for (bool refine : {true, false})
                if (tryDecode(SampleSymbol(*binImg, FitPerspective(*binImg, *frame, refine)))) return;
        }();
        if (maxSymbols && static_cast<int>(results.size()) >= maxSymbols) break;
    }
    return results;
}

} // namespace Ormix::MaxiCode
