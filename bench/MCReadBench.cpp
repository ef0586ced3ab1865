/*
 * Copyright 2026 Ormix developers
 */
// Reading speed of MaxiCode on drawn images (MaxiCode only, default options): an upright symbol that fills the
// image (the bounding-box reading), one turned by 37 degrees on a larger canvas (the bull's-eye search), one also
// seen at an angle (the projective fallback), and a textured image without a symbol (the cost of finding nothing).
#include "../test/unit/maxicode/MCTestSymbols.h"

#include "ReadBarcode.h"

#include <benchmark/benchmark.h>

#include <string>
#include <vector>

using namespace Ormix;
using namespace Ormix::MaxiCode::Test;

namespace {

BitMatrix Symbol()
{
    // "BENCH 2026" in code set A, mode 4
    std::vector<int> message = {2, 5, 14, 3, 8, 32, 50, 48, 50, 54};
    std::vector<int> primary = {4};
    primary.insert(primary.end(), message.begin(), message.begin() + 9);
    return GridFromCodewords(EncodeSymbol(primary, {message.begin() + 9, message.end()}));
}

void Read(benchmark::State& state, const LumImage& img)
{
    const auto opts = ReaderOptions().formats(BarcodeFormat::MaxiCode);
    for (auto _ : state) {
        auto res = ReadBarcodes(img, opts);
        if (res.empty()) state.SkipWithError("symbol not found");
        benchmark::DoNotOptimize(res);
    }
}

void BM_MaxiCodeUpright(benchmark::State& state)
{
    Read(state, DrawSymbol(Symbol(), 140, 130, {.moduleSize = 4, .cx = 70, .cy = 66}));
}
BENCHMARK(BM_MaxiCodeUpright)->Unit(benchmark::kMillisecond);

void BM_MaxiCodeTurned(benchmark::State& state)
{
    Read(state, DrawSymbol(Symbol(), 640, 480, {.moduleSize = 4, .degrees = 37, .cx = 400, .cy = 200}));
}
BENCHMARK(BM_MaxiCodeTurned)->Unit(benchmark::kMillisecond);

void BM_MaxiCodeAtAnAngle(benchmark::State& state)
{
    Read(state, DrawSymbol(Symbol(), 640, 480,
                           {.moduleSize = 4, .degrees = 10, .cx = 300, .cy = 250, .perspectiveX = 0.0012}));
}
BENCHMARK(BM_MaxiCodeAtAnAngle)->Unit(benchmark::kMillisecond);

void BM_MaxiCodeNothing(benchmark::State& state)
{
    LumImage img(800, 600);
    for (int y = 0; y < 600; ++y)
        for (int x = 0; x < 800; ++x) *img.data(x, y) = static_cast<std::uint8_t>((x * 7 + y * 3) % 256);
    const auto opts = ReaderOptions().formats(BarcodeFormat::MaxiCode);
    for (auto _ : state) benchmark::DoNotOptimize(ReadBarcodes(img, opts));
}
BENCHMARK(BM_MaxiCodeNothing)->Unit(benchmark::kMillisecond);

} // namespace
