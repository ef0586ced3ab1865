/*
 * Copyright 2026 Ormix developers
 */
// Reading a 1920 x 1080 picture that holds one PDF417 symbol (3 pixels per module, rows of 3 modules), with the
// PDF417 reader alone and with all formats; and the worst cases found for the PDF417 search on pictures without
// a symbol: random noise, and a sheet of start patterns without data (every one a detector candidate).
#include "ReadBarcode.h"

#include <benchmark/benchmark.h>

#include <cstdint>
#include <string>
#include <vector>

using namespace Ormix;

namespace {

constexpr int WIDTH = 1920, HEIGHT = 1080;

// The module rows of a PDF417 symbol (security level 4) as hex digits, leftmost module in the high bit, as printed
// by an independent encoder (zint --dump) for the text
// "Ormix bench: one PDF417 symbol in a 1920 x 1080 picture, read with the default options".
const char* const SYMBOL_ROWS[] = {"FF547D4FB4CE1E65CC42C646E3082DEA78FE8A4", "FF547AD83A321F4B0CF5F7058BC825EA20FE8A4",
                                   "FF54753F3F2C5074CB8235A0E3A1F5ADF8FE8A4", "FF5474B83B261824CDEE2690C31581F5FAFE8A4",
                                   "FF547AF7B2F19EF7AC17475C1B5F1DEB8EFE8A4", "FF547D79A7DA10C2EBF71543C3F5CDAFD0FE8A4",
                                   "FF54538E304B1D90C8811773331D91A73CFE8A4", "FF547D23382C5C4D0FA98782925F315F8EFE8A4",
                                   "FF54699FACDE1798CFCB15107BF2EDF4E2FE8A4", "FF5468EF217718518F7585C70A6FBD4770FE8A4",
                                   "FF5469EC3E22D7EB0BF5878A23E765E9CEFE8A4", "FF545107A1E451E50BF717C8EB9D79F472FE8A4",
                                   "FF54682C211058B9ECEC17708B61094140FE8A4", "FF54746420BC9BBE4EC72487926F85F44CFE8A4",
                                   "FF54504F23D99A9F0BB9E5F323B5F194F8FE8A4", "FF5465B839C458E62EFB974DE30D992820FE8A4",
                                   "FF547D0B3C94127EEE8E6741A3CE754784FE8A4"};

std::vector<std::uint8_t> Picture()
{
    constexpr int MODULE = 3, ROW_HEIGHT = 3 * MODULE;
    std::vector<std::uint8_t> pixels(WIDTH * HEIGHT, 230);
    int top = 300, left = 500;
    int r = 0;
    for (const char* row : SYMBOL_ROWS) {
        std::string hex(row);
        for (int bit = 0; bit < static_cast<int>(hex.size()) * 4; ++bit) {
            int nibble = std::stoi(hex.substr(bit / 4, 1), nullptr, 16);
            if (!((nibble >> (3 - bit % 4)) & 1)) continue;
            for (int y = 0; y < ROW_HEIGHT; ++y)
                for (int x = 0; x < MODULE; ++x)
                    pixels[(top + r * ROW_HEIGHT + y) * WIDTH + left + bit * MODULE + x] = 20;
        }
        ++r;
    }
    return pixels;
}

std::vector<std::uint8_t> Noise()
{
    std::vector<std::uint8_t> pixels(WIDTH * HEIGHT);
    std::uint32_t state = 12345;
    for (auto& p : pixels) {
        state = state * 1664525u + 1013904223u;
        p = (state >> 24) & 0x80 ? 255 : 0;
    }
    return pixels;
}

// Start patterns (8 1 1 1 1 1 1 3 modules of 3 pixels, 60 pixels tall), each followed by one codeword, on a
// 120 x 80 pixel grid: every one is a detector candidate that the scanning decoder then has to reject.
std::vector<std::uint8_t> StartPatternSheet()
{
    static const int START[] = {8, 1, 1, 1, 1, 1, 1, 3, 3, 1, 1, 1, 1, 1, 3, 6};
    std::vector<std::uint8_t> pixels(WIDTH * HEIGHT, 255);
    for (int top = 10; top + 70 < HEIGHT; top += 80)
        for (int left = 10; left + 110 < WIDTH; left += 120) {
            int x = left;
            for (int i = 0; i < 16; ++i) {
                for (int k = 0; k < 3 * START[i]; ++k, ++x)
                    if (i % 2 == 0)
                        for (int y = top; y < top + 60; ++y) pixels[y * WIDTH + x] = 0;
            }
        }
    return pixels;
}

void Read(benchmark::State& state, const std::vector<std::uint8_t>& pixels, BarcodeFormats formats, size_t expected)
{
    auto options = ReaderOptions().formats(formats);
    for (auto _ : state) {
        auto results = ReadBarcodes(ImageView(pixels.data(), WIDTH, HEIGHT, ImageFormat::Lum), options);
        if (results.size() != expected) state.SkipWithError("unexpected number of symbols");
        benchmark::DoNotOptimize(results);
    }
}

void BM_ReadPDF417Picture(benchmark::State& state) { Read(state, Picture(), BarcodeFormat::PDF417, 1); }
BENCHMARK(BM_ReadPDF417Picture)->Unit(benchmark::kMillisecond);

void BM_ReadPDF417PictureAllFormats(benchmark::State& state) { Read(state, Picture(), BarcodeFormats(), 1); }
BENCHMARK(BM_ReadPDF417PictureAllFormats)->Unit(benchmark::kMillisecond);

void BM_ReadPDF417Noise(benchmark::State& state) { Read(state, Noise(), BarcodeFormat::PDF417, 0); }
BENCHMARK(BM_ReadPDF417Noise)->Unit(benchmark::kMillisecond);

void BM_ReadPDF417StartPatternSheet(benchmark::State& state)
{
    Read(state, StartPatternSheet(), BarcodeFormat::PDF417, 0);
}
BENCHMARK(BM_ReadPDF417StartPatternSheet)->Unit(benchmark::kMillisecond);

} // namespace
