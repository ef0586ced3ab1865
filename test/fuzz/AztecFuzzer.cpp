/*
 * Copyright 2026 Ormix developers
 */
// Aztec: the bit-stream decoder and the unstuffing on arbitrary bits and codewords, the symbol decoder on
// arbitrary module grids with arbitrary mode-message facts, and the detector and the reader on arbitrary small
// images.

#include "BitArray.h"
#include "FuzzSupport.h"
#include "aztec/AZDecoder.h"
#include "aztec/AZDetector.h"
#include "aztec/AZDetectorResult.h"

using namespace Ormix;

namespace {

// Side of a symbol in modules: compact 11 + 4 layers; full 15 + 4 layers plus the reference grid lines.
int SymbolSide(bool compact, int layers)
{
    if (compact) return 11 + 4 * layers;
    int base = 14 + 4 * layers;
    return base + 1 + 2 * ((base / 2 - 1) / 15);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    Ormix::Fuzz::Input in(data, size);
    switch (in.ConsumeIntegralInRange(0, 4)) {
    case 0: { // an unstuffed bit stream
        BitArray bits;
        for (auto b : in.ConsumeRemainingBytes<std::uint8_t>()) bits.appendBits(b, 8);
        Fuzz::Touch(Aztec::DecodeBitStream(bits));
        break;
    }
    case 1: { // codewords of one of the word sizes, unstuffed and decoded
        static constexpr int WordSizes[] = {6, 8, 10, 12};
        int wordSize = WordSizes[in.ConsumeIntegralInRange(0, 3)];
        std::vector<int> codewords;
        while (in.remaining_bytes() > 0)
            codewords.push_back(in.ConsumeIntegral<std::uint16_t>() & ((1 << wordSize) - 1));
        auto bits = Aztec::UnstuffCodewords(codewords, wordSize);
        Fuzz::Touch(Aztec::DecodeBitStream(bits));
        break;
    }
    case 2: { // a sampled symbol with the facts of its mode message
        bool compact = in.ConsumeBool();
        int layers = in.ConsumeIntegralInRange(0, compact ? 4 : 32);
        int dataCodewords = in.ConsumeIntegralInRange(0, compact ? 64 : 2048);
        bool readerInit = in.ConsumeBool(), mirrored = in.ConsumeBool();
        int rune = layers == 0 ? in.ConsumeIntegralInRange(0, 255) : -1;
        int side = SymbolSide(compact || layers == 0, layers);
        auto bits = Fuzz::ConsumeBitMatrix(in, side, side);
        Aztec::DetectorResult d({std::move(bits), {}}, compact || layers == 0, dataCodewords, layers, readerInit,
                                mirrored, rune);
        Fuzz::Touch(layers == 0 ? Aztec::DecodeRune(d) : Aztec::Decode(d));
        break;
    }
    case 3: { // the detector, its grid refinement and the decoder on a small image
        bool pure = in.ConsumeBool(), thorough = in.ConsumeBool();
        int cellModules = in.ConsumeIntegralInRange(1, 8);
        int w = in.ConsumeIntegralInRange(1, 160), h = in.ConsumeIntegralInRange(1, 160);
        auto image = Fuzz::ConsumeBitMatrix(in, w, h);
        for (auto& d : Aztec::Detect(image, pure, thorough, 4)) {
            Fuzz::Touch(d.layerCount() == 0 ? Aztec::DecodeRune(d) : Aztec::Decode(d));
            auto refined = Aztec::RefineGrid(image, d, cellModules);
            if (refined.isValid())
                Fuzz::Touch(refined.layerCount() == 0 ? Aztec::DecodeRune(refined) : Aztec::Decode(refined));
        }
        break;
    }
    case 4: { // the reader with arbitrary options
        auto opts = Fuzz::ConsumeOptions(in, BarcodeFormat::Aztec);
        int w = in.ConsumeIntegralInRange(1, 160), h = in.ConsumeIntegralInRange(1, 160);
        Fuzz::ReadWithFamily(ReaderFamily::Aztec, Fuzz::ConsumeBitMatrix(in, w, h), opts);
        break;
    }
    }
    return 0;
}
