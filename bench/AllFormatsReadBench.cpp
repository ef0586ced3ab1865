/*
 * Copyright 2026 Ormix developers
 */
// Reading with every format on (the default) a photo-sized image that holds one linear symbol among noise, and
// one that holds none: every reader searches each of them. Also the grey image upscaling shared by the
// small-module searches.
#include "ImageView.h"
#include "LumImagePyramid.h"
#include "ReadBarcode.h"
#include "oned/ODCode128Patterns.h"

#include <benchmark/benchmark.h>

#include <string>
#include <vector>

using namespace Ormix;

namespace {

// 640 x 480 grey with a mild noise; with `symbol`, a Code 128 symbol of 2 px modules, 300 px tall, in the middle.
LumImage PhotoLike(bool symbol)
{
    std::vector<int> modules;
    if (symbol) {
        std::vector<int> codes = {104};
        for (char c : std::string("Ormix 0123456789")) codes.push_back(c - 32);
        int sum = codes[0];
        for (std::size_t i = 1; i < codes.size(); ++i) sum += static_cast<int>(i) * codes[i];
        codes.push_back(sum % 103);
        codes.push_back(106);
        for (int c : codes)
            for (int i = 0; i < 6; ++i) modules.insert(modules.end(), OneD::Code128::CODE_PATTERNS[c][i], i % 2 == 0);
        modules.insert(modules.end(), {1, 1});
    }
    const int w = 640, h = 480, scale = 2, x0 = (w - static_cast<int>(modules.size()) * scale) / 2;
    LumImage img(w, h);
    unsigned seed = 1;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            seed = seed * 1103515245 + 12345;
            int v = 170 + static_cast<int>((seed >> 16) % 40) + (x + y) / 32;
            int m = (x - x0) / scale;
            if (x >= x0 && m < static_cast<int>(modules.size()) && y > 90 && y < 390 && modules[m]) v = 40 + v / 8;
            *img.data(x, y) = static_cast<std::uint8_t>(std::min(v, 255));
        }
    return img;
}

void BM_ReadAllFormats(benchmark::State& state)
{
    const LumImage img = PhotoLike(state.range(0) != 0);
    for (auto _ : state) benchmark::DoNotOptimize(ReadBarcodes(img, ReaderOptions()));
}
BENCHMARK(BM_ReadAllFormats)->Arg(1)->Arg(0)->ArgNames({"symbol"})->Unit(benchmark::kMillisecond);

void BM_Upscaled(benchmark::State& state)
{
    const LumImage img = PhotoLike(false);
    for (auto _ : state) benchmark::DoNotOptimize(Upscaled(img, static_cast<int>(state.range(0))));
}
BENCHMARK(BM_Upscaled)->Arg(2)->Arg(3)->ArgNames({"factor"})->Unit(benchmark::kMillisecond);

} // namespace
