/*
 * Copyright 2026 Ormix developers
 */
// Data Matrix: the detector, sampler and decoder through the family's reader on arbitrary small images with
// arbitrary options.

#include "FuzzSupport.h"

using namespace Ormix;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    Fuzz::Input in(data, size);
    auto opts = Fuzz::ConsumeOptions(in, BarcodeFormat::DataMatrix);
    int w = in.ConsumeIntegralInRange(1, 160), h = in.ConsumeIntegralInRange(1, 160);
    Fuzz::ReadWithFamily(ReaderFamily::DataMatrix, Fuzz::ConsumeBitMatrix(in, w, h), opts);
    return 0;
}
