/*
 * Copyright 2026 Ormix developers
 */
// Data Matrix: the bit-stream decoder on arbitrary data codewords of every size, the symbol decoder on symbols
// made of arbitrary codewords (and on arbitrary module grids), the detector and the reader on arbitrary small
// images.

#include "FuzzSupport.h"
#include "datamatrix/DMBitLayout.h"
#include "datamatrix/DMDecoder.h"
#include "datamatrix/DMDetector.h"
#include "datamatrix/DMVersion.h"

using namespace Ormix;
using namespace Ormix::DataMatrix;

namespace {

const Version& ConsumeVersion(Fuzz::Input& in)
{
    auto versions = Versions();
    return versions[in.ConsumeIntegralInRange<std::size_t>(0, versions.size() - 1)];
}

// The symbol of `version` around a mapping matrix: each data region framed by its solid L and dotted borders.
BitMatrix WithBorders(const Version& v, const BitMatrix& mapping)
{
    BitMatrix symbol(v.symbolWidth, v.symbolHeight);
    const int rw = v.regionWidth, rh = v.regionHeight;
    for (int y = 0; y < v.symbolHeight; ++y)
        for (int x = 0; x < v.symbolWidth; ++x) {
            int rx = x % (rw + 2), ry = y % (rh + 2);
            bool black;
            if (rx == 0 || ry == rh + 1)
                black = true; // the L
            else if (ry == 0)
                black = x % 2 == 0; // dotted top
            else if (rx == rw + 1)
                black = y % 2 == 1; // dotted right
            else
                black = mapping.get(x / (rw + 2) * rw + rx - 1, y / (rh + 2) * rh + ry - 1);
            if (black) symbol.set(x, y);
        }
    return symbol;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    Fuzz::Input in(data, size);
    switch (in.ConsumeIntegralInRange(0, 4)) {
    case 0: { // data codewords
        const Version& version = ConsumeVersion(in);
        Fuzz::Touch(DecodeBitStream(ByteArray(in.ConsumeRemainingBytesAsString()), version));
        break;
    }
    case 1: { // a symbol of arbitrary codewords, data and error correction
        const Version& version = ConsumeVersion(in);
        auto bytes = in.ConsumeBytes<std::uint8_t>(static_cast<std::size_t>(version.totalCodewords()));
        ByteArray codewords(version.totalCodewords());
        std::copy(bytes.begin(), bytes.end(), codewords.begin());
        auto mapping = BitMatrixFromCodewords(codewords, version.dataWidth(), version.dataHeight());
        if (!mapping.empty()) Fuzz::Touch(Decode(WithBorders(version, mapping)));
        break;
    }
    case 2: { // an arbitrary module grid of any size
        int w = in.ConsumeIntegralInRange(1, 150), h = in.ConsumeIntegralInRange(1, 150);
        Fuzz::Touch(Decode(Fuzz::ConsumeBitMatrix(in, w, h)));
        break;
    }
    case 3: { // the detector on a small image, each grid decoded
        bool thorough = in.ConsumeBool(), rotated = in.ConsumeBool(), pure = in.ConsumeBool();
        int w = in.ConsumeIntegralInRange(1, 160), h = in.ConsumeIntegralInRange(1, 160);
        auto image = Fuzz::ConsumeBitMatrix(in, w, h);
        int n = 0;
        for (auto&& d : Detect(image, thorough, rotated, pure)) {
            Fuzz::Touch(Decode(d.bits()));
            if (++n == 8) break;
        }
        break;
    }
    case 4: { // the reader with arbitrary options
        auto opts = Fuzz::ConsumeOptions(in, BarcodeFormat::DataMatrix);
        int w = in.ConsumeIntegralInRange(1, 160), h = in.ConsumeIntegralInRange(1, 160);
        Fuzz::ReadWithFamily(ReaderFamily::DataMatrix, Fuzz::ConsumeBitMatrix(in, w, h), opts);
        break;
    }
    }
    return 0;
}
