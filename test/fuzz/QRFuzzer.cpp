/*
 * Copyright 2026 Ormix developers
 */
// QR Code family: the bit-stream decoder on arbitrary data codewords of every version and error-correction
// level, the codeword reader on arbitrary module grids of every symbol size, and the detectors, samplers and the
// reader on arbitrary small images.

#include "FuzzSupport.h"
#include "qrcode/QRDecoder.h"
#include "qrcode/QRDetector.h"
#include "qrcode/QRVersion.h"

using namespace Ormix;
using namespace Ormix::QRCode;

namespace {

const Version* ConsumeVersion(Fuzz::Input& in)
{
    auto type = static_cast<Type>(in.ConsumeIntegralInRange(0, 3));
    int number = in.ConsumeIntegralInRange(1, 40);
    return Version::FromNumber(number, type);
}

void Detect(const BitMatrix& image, bool tryHarder)
{
    auto decode = [](const DetectorResult& d) {
        if (d.isValid()) Fuzz::Touch(Decode(d.bits()));
    };
    decode(DetectPureQR(image));
    decode(DetectPureMQR(image));
    decode(DetectPureRMQR(image));
    auto fps = FindFinderPatterns(image, tryHarder);
    for (const auto& set : GenerateFinderPatternSets(fps)) decode(SampleQR(image, set));
    for (const auto& fp : fps) {
        decode(SampleMQR(image, fp));
        decode(SampleRMQR(image, fp));
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    Ormix::Fuzz::Input in(data, size);
    switch (in.ConsumeIntegralInRange(0, 3)) {
    case 0: { // bit stream of a version's data codewords
        const Version* version = ConsumeVersion(in);
        if (!version) return 0;
        auto ecLevel = static_cast<ErrorCorrectionLevel>(in.ConsumeIntegralInRange(0, 3));
        Fuzz::Touch(DecodeBitStream(ByteArray(in.ConsumeRemainingBytesAsString()), *version, ecLevel));
        break;
    }
    case 1: { // a sampled symbol: a module grid of a valid size
        const Version* version = ConsumeVersion(in);
        if (!version) return 0;
        auto size = Version::SymbolSize(version->versionNumber(), version->type());
        Fuzz::Touch(Decode(Fuzz::ConsumeBitMatrix(in, size.x, size.y)));
        break;
    }
    case 2: { // detectors and samplers on a small image
        int w = in.ConsumeIntegralInRange(1, 160), h = in.ConsumeIntegralInRange(1, 160);
        bool tryHarder = in.ConsumeBool();
        Detect(Fuzz::ConsumeBitMatrix(in, w, h), tryHarder);
        break;
    }
    case 3: { // the reader with arbitrary options
        auto opts =
            Fuzz::ConsumeOptions(in, BarcodeFormat::QRCode | BarcodeFormat::MicroQRCode | BarcodeFormat::rMQRCode);
        int w = in.ConsumeIntegralInRange(1, 160), h = in.ConsumeIntegralInRange(1, 160);
        Fuzz::ReadWithFamily(ReaderFamily::QRCode, Fuzz::ConsumeBitMatrix(in, w, h), opts);
        break;
    }
    }
    return 0;
}
