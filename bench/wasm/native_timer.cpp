/*
 * Copyright 2026 Ormix developers
 */
// The native half of bench/wasm/speed.mjs: reads the luminance images that the script wrote (per image: width and
// height as little-endian 32-bit numbers, then the pixels) and prints, per image, the best time of `reps` calls of
// ReadBarcodes with the default options in milliseconds and the number of symbols, one line each.
#include "ReadBarcode.h"

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

int main(int argc, char** argv)
{
    if (argc != 3) {
        std::fprintf(stderr, "usage: %s IMAGES REPS\n", argv[0]);
        return 2;
    }
    std::ifstream in(argv[1], std::ios::binary);
    std::vector<std::uint8_t> all((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    const int reps = std::max(1, std::stoi(argv[2]));
    auto u32 = [&](std::size_t at) {
        return static_cast<int>(all[at] | all[at + 1] << 8 | all[at + 2] << 16 |
                                static_cast<unsigned>(all[at + 3]) << 24);
    };
    for (std::size_t pos = 0; pos + 8 <= all.size();) {
        const int w = u32(pos), h = u32(pos + 4);
        pos += 8;
        Ormix::ImageView view(all.data() + pos, w, h, Ormix::ImageFormat::Lum);
        pos += static_cast<std::size_t>(w) * h;
        double best = 1e30;
        std::size_t symbols = 0;
        for (int r = 0; r < reps; ++r) {
            auto t0 = std::chrono::steady_clock::now();
            auto results = Ormix::ReadBarcodes(view);
            auto t1 = std::chrono::steady_clock::now();
            best = std::min(best, std::chrono::duration<double, std::milli>(t1 - t0).count());
            symbols = results.size();
        }
        std::printf("%.4f %zu\n", best, symbols);
    }
    return 0;
}
