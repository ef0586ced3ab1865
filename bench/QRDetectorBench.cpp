/*
 * Copyright 2026 Ormix developers
 */
// The worst cases of the QR Code family search on 1920 x 1080 images without symbols: random noise (in blocks of
// 1 to 6 pixels), and a sheet of 1200 finder-like patterns, which makes the finder pattern set generation face
// many candidates of agreeing size (bounded to 120; unbounded this took 8 s).
#include "BitMatrix.h"
#include "ReadBarcode.h"
#include "qrcode/QRDetector.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <vector>

using namespace Ormix;

namespace {

constexpr int WIDTH = 1920, HEIGHT = 1080;

std::vector<std::uint8_t> Noise(int block)
{
    std::vector<std::uint8_t> pixels(WIDTH * HEIGHT);
    std::uint32_t state = 12345;
    std::vector<std::uint8_t> blockRow(WIDTH / block + 1);
    for (int y = 0; y < HEIGHT; ++y) {
        if (y % block == 0)
            for (auto& v : blockRow) {
                state = state * 1664525u + 1013904223u;
                v = (state >> 24) & 0x80 ? 255 : 0;
            }
        for (int x = 0; x < WIDTH; ++x) pixels[y * WIDTH + x] = blockRow[x / block];
    }
    return pixels;
}

// Finder patterns (7 x 7 modules of 3 to 5 pixels) on a 40 pixel grid.
std::vector<std::uint8_t> FinderSheet()
{
    std::vector<std::uint8_t> pixels(WIDTH * HEIGHT, 255);
    int n = 0;
    for (int top = 2; top + 40 < HEIGHT; top += 40)
        for (int left = 2; left + 40 < WIDTH; left += 40, ++n) {
            int m = 3 + n % 3;
            for (int y = 0; y < 7 * m; ++y)
                for (int x = 0; x < 7 * m; ++x) {
                    int ring = std::max(std::abs(x / m - 3), std::abs(y / m - 3));
                    pixels[(top + y) * WIDTH + left + x] = ring == 2 ? 255 : 0;
                }
        }
    return pixels;
}

const auto QR_FORMATS = BarcodeFormat::QRCode | BarcodeFormat::MicroQRCode | BarcodeFormat::rMQRCode;

void BM_ReadNoise(benchmark::State& state)
{
    auto pixels = Noise(static_cast<int>(state.range(0)));
    auto options = ReaderOptions().formats(QR_FORMATS);
    for (auto _ : state)
        benchmark::DoNotOptimize(ReadBarcodes(ImageView(pixels.data(), WIDTH, HEIGHT, ImageFormat::Lum), options));
}
BENCHMARK(BM_ReadNoise)->Arg(1)->Arg(2)->Arg(3)->Arg(6)->Unit(benchmark::kMillisecond);

void BM_ReadFinderSheet(benchmark::State& state)
{
    auto pixels = FinderSheet();
    auto options = ReaderOptions().formats(QR_FORMATS);
    for (auto _ : state)
        benchmark::DoNotOptimize(ReadBarcodes(ImageView(pixels.data(), WIDTH, HEIGHT, ImageFormat::Lum), options));
}
BENCHMARK(BM_ReadFinderSheet)->Unit(benchmark::kMillisecond);

void BM_GenerateFinderPatternSets(benchmark::State& state)
{
    auto pixels = FinderSheet();
    BitMatrix image(WIDTH, HEIGHT);
    for (int y = 0; y < HEIGHT; ++y)
        for (int x = 0; x < WIDTH; ++x) image.set(x, y, pixels[y * WIDTH + x] == 0);
    auto patterns = QRCode::FindFinderPatterns(image, true);
    state.counters["candidates"] = static_cast<double>(patterns.size());
    for (auto _ : state) benchmark::DoNotOptimize(QRCode::GenerateFinderPatternSets(patterns));
}
BENCHMARK(BM_GenerateFinderPatternSets)->Unit(benchmark::kMillisecond);

} // namespace
