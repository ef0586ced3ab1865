/*
 * Copyright 2026 Ormix developers
 */
// PDF417: the bit-stream decoder on arbitrary data codewords, the modulus-929 error correction (with and
// without erasures) followed by decoding on arbitrary codewords, and the detector, the scanning decoder and the
// pure-symbol reading through the reader on arbitrary small images.

#include "FuzzSupport.h"
#include "pdf417/PDFDecoder.h"
#include "pdf417/PDFErrorCorrection.h"

#include <algorithm>

using namespace Ormix;

namespace {

// Codewords of 0..928 from two bytes each; with `wild` also values outside (negative, 929 and above).
std::vector<int> ConsumeCodewords(Fuzz::Input& in, bool wild, std::size_t max)
{
    std::vector<int> res;
    while (in.remaining_bytes() > 0 && res.size() < max) {
        int v = in.ConsumeIntegral<std::uint16_t>();
        res.push_back(wild ? v - 64 : v % 929);
    }
    return res;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    Fuzz::Input in(data, size);
    switch (in.ConsumeIntegralInRange(0, 3)) {
    case 0: { // data codewords, the length descriptor first
        Fuzz::Touch(Pdf417::Decode(ConsumeCodewords(in, false, 928)));
        break;
    }
    case 1: { // a whole symbol's codewords with its EC level, clamped, corrected, decoded
        int ecCount = 2 << in.ConsumeIntegralInRange(0, 8);
        bool wild = in.ConsumeBool();
        auto codewords = ConsumeCodewords(in, wild, 928);
        Fuzz::Touch(Pdf417::DecodeCodewords(codewords, ecCount));
        break;
    }
    case 2: { // with erasures at distinct positions, as the scanning decoder passes them
        int ecCount = 2 << in.ConsumeIntegralInRange(0, 8);
        bool checked = in.ConsumeBool();
        int erasureCount = in.ConsumeIntegralInRange(0, 40);
        std::vector<int> erasures;
        for (int i = 0; i < erasureCount; ++i) erasures.push_back(in.ConsumeIntegralInRange(0, 927));
        auto codewords = ConsumeCodewords(in, false, 928);
        std::erase_if(erasures, [&](int e) { return e >= static_cast<int>(codewords.size()); });
        std::sort(erasures.begin(), erasures.end());
        erasures.erase(std::unique(erasures.begin(), erasures.end()), erasures.end());
        Fuzz::Touch(checked ? Pdf417::DecodeCodewordsWithErasures(codewords, ecCount, erasures)
                            : Pdf417::DecodeCodewords(codewords, ecCount, erasures));
        break;
    }
    case 3: { // the reader with arbitrary options (pure-symbol reading among them)
        auto opts = Fuzz::ConsumeOptions(in, BarcodeFormat::PDF417);
        int w = in.ConsumeIntegralInRange(1, 400), h = in.ConsumeIntegralInRange(1, 160);
        Fuzz::ReadWithFamily(ReaderFamily::PDF417, Fuzz::ConsumeBitMatrix(in, w, h), opts);
        break;
    }
    }
    return 0;
}
