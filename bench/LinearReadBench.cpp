/*
 * Copyright 2026 Ormix developers
 */
// Reading speed of the linear codes on synthetic images: one symbol drawn from the Code 128 table, and a blank
// image (the cost of finding nothing), with default options and with the quick scan.
#include "ImageView.h"
#include "ReadBarcode.h"
#include "oned/ODCode128Patterns.h"

#include <benchmark/benchmark.h>

#include <vector>

using namespace Ormix;

namespace {

// A 3 px per module Code 128 symbol "Hello, world 123" (code set B) with quiet zones, on a grey background.
LumImage Code128Image(int height)
{
    std::vector<int> codes = {104};
    for (char c : std::string("Hello, world 123")) codes.push_back(c - 32);
    int sum = codes[0];
    for (std::size_t i = 1; i < codes.size(); ++i) sum += static_cast<int>(i) * codes[i];
    codes.push_back(sum % 103);
    codes.push_back(106);

    std::vector<int> modules(20, 0);
    for (int c : codes)
        for (int i = 0; i < 6; ++i) modules.insert(modules.end(), OneD::Code128::CODE_PATTERNS[c][i], i % 2 == 0);
    modules.insert(modules.end(), {1, 1});
    modules.insert(modules.end(), 20, 0);

    const int scale = 3;
    LumImage img(static_cast<int>(modules.size()) * scale, height);
    for (int y = 0; y < height; ++y)
        for (std::size_t x = 0; x < modules.size() * scale; ++x)
            *img.data(static_cast<int>(x), y) = (y > height / 4 && y < height * 3 / 4 && modules[x / scale]) ? 30 : 220;
    return img;
}

void BM_ReadCode128(benchmark::State& state)
{
    auto img = Code128Image(200);
    ReaderOptions opts;
    opts.thoroughSearch(state.range(0) != 0);
    for (auto _ : state) {
        auto res = ReadBarcodes(img, opts);
        if (res.empty()) state.SkipWithError("symbol not found");
        benchmark::DoNotOptimize(res);
    }
}
BENCHMARK(BM_ReadCode128)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond);

void BM_ReadBlank(benchmark::State& state)
{
    LumImage img(800, 600);
    for (int y = 0; y < 600; ++y)
        for (int x = 0; x < 800; ++x)
            *img.data(x, y) = static_cast<std::uint8_t>((x * 7 + y * 3) % 256); // texture, no symbol
    ReaderOptions opts;
    opts.formats(BarcodeFormat::LinearCodes);
    for (auto _ : state) benchmark::DoNotOptimize(ReadBarcodes(img, opts));
}
BENCHMARK(BM_ReadBlank)->Unit(benchmark::kMillisecond);

} // namespace
