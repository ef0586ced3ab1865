/*
 * Copyright 2026 Ormix developers
 */
// MaxiCode: the decoder (error correction and message) on arbitrary 30 x 33 module grids, the detector's
// bull's-eye search, frame fitting and sampling on arbitrary small images, and the reader with arbitrary options.

#include "FuzzSupport.h"
#include "maxicode/MCDecoder.h"
#include "maxicode/MCDetector.h"

using namespace Ormix;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    Fuzz::Input in(data, size);
    switch (in.ConsumeIntegralInRange(0, 2)) {
    case 0: { // a sampled symbol
        Fuzz::Touch(MaxiCode::Decode(Fuzz::ConsumeBitMatrix(in, 30, 33)));
        break;
    }
    case 1: { // the detector's steps on a small image
        int w = in.ConsumeIntegralInRange(1, 200), h = in.ConsumeIntegralInRange(1, 200);
        bool refine = in.ConsumeBool();
        auto image = Fuzz::ConsumeBitMatrix(in, w, h);
        if (auto pure = MaxiCode::DetectPure(image); pure.isValid()) Fuzz::Touch(MaxiCode::Decode(pure.bits()));
        for (const auto& eye : MaxiCode::FindBullsEyes(image)) {
            auto frame = MaxiCode::FitSymbolFrame(image, eye);
            if (!frame) continue;
            if (auto d = MaxiCode::SampleSymbol(image, *frame); d.isValid()) Fuzz::Touch(MaxiCode::Decode(d.bits()));
            auto toImage = MaxiCode::FitPerspective(image, *frame, refine);
            if (!toImage.isValid()) continue;
            if (auto d = MaxiCode::SampleSymbol(image, toImage); d.isValid()) Fuzz::Touch(MaxiCode::Decode(d.bits()));
        }
        break;
    }
    case 2: { // the reader with arbitrary options
        auto opts = Fuzz::ConsumeOptions(in, BarcodeFormat::MaxiCode);
        int w = in.ConsumeIntegralInRange(1, 200), h = in.ConsumeIntegralInRange(1, 200);
        Fuzz::ReadWithFamily(ReaderFamily::MaxiCode, Fuzz::ConsumeBitMatrix(in, w, h), opts);
        break;
    }
    }
    return 0;
}
