/*
 * Copyright 2026 Ormix developers
 */
// Reading Data Matrix symbols in a 1920 x 1080 picture: six symbols of different sizes and shapes, turned by
// different angles, with 3 to 7 pixels per module, on a background with a brightness gradient, a few dark bars
// and noise. Also the same picture without symbols, the cost of searching an image in vain.
#include "BitMatrix.h"
#include "GenericGF.h"
#include "ReadBarcode.h"
#include "ReedSolomonEncoder.h"
#include "datamatrix/DMBitLayout.h"
#include "datamatrix/DMVersion.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

using namespace Ormix;

namespace {

// Draws Data Matrix symbols into a synthetic grey picture and times the reader on it, with and
// without the symbols. MakeSymbol builds a module grid from text, Draw paints it rotated and
// scaled over the pixels from Background, and Picture does this for six symbols. Both benchmarks
// prepare their pixels before the timed loop and hand the reader a view of them. All pixel
// indexing relies on these two dimensions, with rows stored one after another without gaps.
constexpr int WIDTH = 1920, HEIGHT = 1080;

// A symbol of the given size holding the ASCII text (padded with 129), as a module grid with its borders.
BitMatrix MakeSymbol(const std::string& text, int height, int width)
{
    // The lookup result is dereferenced at once, so height and width must form an existing Data
    // Matrix size.
    const auto& v = *DataMatrix::VersionForDimensions(height, width);
    const int n = v.ecBlocks.numBlocks(), ec = v.ecBlocks.ecCodewordsPerBlock;
    const int dataTotal = v.ecBlocks.totalDataCodewords();
    std::vector<int> data;
    // ASCII encodation stores a character as its code plus one, so 'A' (65) becomes 66. Digits are
    // not packed in pairs, so each character takes one codeword.
    for (char c : text) data.push_back(static_cast<std::uint8_t>(c) + 1);
    // Brings the data to the exact capacity of the symbol: a shorter text is padded, a longer one
    // is cut.
    data.resize(dataTotal, 129);
    std::vector<std::vector<int>> blocks(n);
    // Codewords are dealt to the blocks in turn: with two blocks, 0, 2, 4 go to the first and 1,
    // 3, 5 to the second.
    for (int i = 0; i < dataTotal; ++i) blocks[i % n].push_back(data[i]);
    ReedSolomonEncoder enc(GenericGF::DataMatrixField256());
    for (auto& b : blocks) {
        // Makes room for the check words, which the encoder writes into the last ec places.
        b.resize(b.size() + ec);
        enc.encode(b, ec);
    }
    ByteArray raw;
    // Undoes the dealing, so the data codewords come out in their original order. The check words
    // follow, one from each block in turn, counted from the block's end because data lengths may
    // differ.
    for (int i = 0; i < dataTotal; ++i) raw.push_back(static_cast<std::uint8_t>(blocks[i % n][i / n]));
    for (int j = 0; j < ec; ++j)
        for (int k = 0; k < n; ++k) raw.push_back(static_cast<std::uint8_t>(blocks[k][blocks[k].size() - ec + j]));
    BitMatrix mapping = DataMatrix::BitMatrixFromCodewords(raw, v.dataWidth(), v.dataHeight());
    BitMatrix res(width, height);
    const int rw = v.regionWidth, rh = v.regionHeight;
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            // Each data region has a border one module wide on all sides, hence the step of rw +
            // 2. With 14-module regions, x = 17 gives rx = 1 in the second region, which reads
            // mapping column 14.
            int rx = x % (rw + 2), ry = y % (rh + 2);
            // The left and bottom borders are solid, the top and right ones alternate.
            bool black = rx == 0 || ry == rh + 1 || (ry == 0 && x % 2 == 0) || (rx == rw + 1 && y % 2 == 1);
            if (rx > 0 && rx <= rw && ry > 0 && ry <= rh)
                black = mapping.get(x / (rw + 2) * rw + rx - 1, y / (rh + 2) * rh + ry - 1);
            res.set(x, y, black);
        }
    return res;
}

std::vector<std::uint8_t> Background()
{
    std::vector<std::uint8_t> pixels(WIDTH * HEIGHT);
    std::uint32_t state = 4711;
    for (int y = 0; y < HEIGHT; ++y)
        for (int x = 0; x < WIDTH; ++x) {
            state = state * 1664525u + 1013904223u;
            // The gradient and noise stay between 142 and 226, so the value fits a byte without
            // clamping.
            int v = 150 + 70 * x / WIDTH + static_cast<int>(state >> 28) - 8;
            // Bars are 40 pixels wide and start at x = 120, 560, 1000, 1440 and 1880, broken by
            // gaps of 100 rows.
            if ((x / 40) % 11 == 3 && y % 300 < 200) v = 60; // dark bars
            pixels[y * WIDTH + x] = static_cast<std::uint8_t>(v);
        }
    return pixels;
}

// Draws the symbol with its centre at (cx, cy), turned by `degrees`, modules of `module` pixels, with a white
// quiet zone of two modules.
void Draw(std::vector<std::uint8_t>& pixels, const BitMatrix& symbol, double cx, double cy, double module,
          double degrees)
{
    const double a = degrees * 3.14159265358979 / 180, c = std::cos(a), s = std::sin(a);
    const double hw = symbol.width() / 2.0 + 2, hh = symbol.height() / 2.0 + 2;
    // The half diagonal is never longer than hw + hh, so this square covers the symbol at any
    // angle.
    const int r = static_cast<int>((hw + hh) * module) + 2;
    for (int y = static_cast<int>(cy) - r; y <= cy + r; ++y)
        for (int x = static_cast<int>(cx) - r; x <= cx + r; ++x) {
            if (x < 0 || y < 0 || x >= WIDTH || y >= HEIGHT) continue;
            // Works backwards from the pixel centre to a position in the symbol, in modules, so
            // that rotation leaves no holes. Since y grows downwards, positive degrees turn
            // clockwise.
            double dx = (x + 0.5 - cx) / module, dy = (y + 0.5 - cy) / module;
            double u = c * dx + s * dy + symbol.width() / 2.0, w = -s * dx + c * dy + symbol.height() / 2.0;
            if (u < -2 || w < -2 || u >= symbol.width() + 2 || w >= symbol.height() + 2) continue;
            // The sign tests must precede the casts, which round towards zero: u = -0.5 in the
            // quiet zone would otherwise read column 0.
            bool black = u >= 0 && w >= 0 && u < symbol.width() && w < symbol.height() &&
                         symbol.get(static_cast<int>(u), static_cast<int>(w));
            pixels[y * WIDTH + x] = black ? 40 : 235;
        }
}

std::vector<std::uint8_t> Picture()
{
    auto pixels = Background();
    struct Sym
    {
        const char* text;
        // Height comes before width, in the order MakeSymbol expects, so 16, 48 is a wide symbol.
        int h, w;
        double cx, cy, module, degrees;
    };
    const Sym syms[] = {
        {"DF150E0101", 14, 14, 250, 250, 5, 12},
        {"Ormix 0123456789 ABCDEF", 22, 22, 750, 300, 6, -35},
        {"serial 1234567890 lot 42 expiry", 32, 32, 1300, 280, 4, 80},
        {"DF075C1005", 16, 16, 1700, 250, 7, 170},
        {"rectangle 8x32?", 16, 48, 400, 800, 5, 200},
        {"The quick brown fox jumps over the lazy dog, 0123456789", 44, 44, 1200, 800, 3, -100},
    };
    for (const auto& s : syms) Draw(pixels, MakeSymbol(s.text, s.h, s.w), s.cx, s.cy, s.module, s.degrees);
    return pixels;
}

void BM_ReadSeveralSymbols(benchmark::State& state)
{
    auto pixels = Picture();
    auto options = ReaderOptions().formats(BarcodeFormat::DataMatrix);
    size_t found = 0;
    for (auto _ : state) {
        auto res = ReadBarcodes(ImageView(pixels.data(), WIDTH, HEIGHT, ImageFormat::Lum), options);
        found = res.size();
        benchmark::DoNotOptimize(res);
    }
    // Shows how many symbols the last round found, since a shorter time means little if fewer were
    // read.
    state.counters["symbols"] = static_cast<double>(found);
}
BENCHMARK(BM_ReadSeveralSymbols)->Unit(benchmark::kMillisecond);

void BM_ReadNoSymbol(benchmark::State& state)
{
    // The generator in Background restarts from the same seed, so these pixels equal those of
    // Picture wherever no symbol was drawn.
    auto pixels = Background();
    auto options = ReaderOptions().formats(BarcodeFormat::DataMatrix);
    for (auto _ : state)
        benchmark::DoNotOptimize(ReadBarcodes(ImageView(pixels.data(), WIDTH, HEIGHT, ImageFormat::Lum), options));
}
BENCHMARK(BM_ReadNoSymbol)->Unit(benchmark::kMillisecond);

} // namespace
