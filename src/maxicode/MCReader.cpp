/*
 * Copyright 2026 Ormix developers
 */
#include "MCReader.h"

#include "BinaryBitmap.h"
#include "DecoderResult.h"
#include "DetectorResult.h"
#include "MCDecoder.h"
#include "MCDetector.h"

#include <utility>

namespace Ormix::MaxiCode {

Result Reader::decode(const BinaryBitmap& image) const
{
    const BitMatrix* binImg = image.getBitMatrix();
    if (!binImg) return {};

    if (auto detectorResult = DetectPure(*binImg); detectorResult.isValid()) {
        auto decoderResult = Decode(detectorResult.bits());
        if (decoderResult.isValid())
            return Result(std::move(decoderResult), std::move(detectorResult), BarcodeFormat::MaxiCode);
    }
    return {};
}

} // namespace Ormix::MaxiCode
