/*
 * Copyright 2026 Ormix developers
 */
// Runs a fuzzing target once on each file named on the command line (the regression runner: the same target
// sources without libFuzzer). A finding that is not fixed crashes, hangs or trips a sanitizer here as it did
// under the fuzzer.

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size);

int main(int argc, char** argv)
{
    for (int i = 1; i < argc; ++i) {
        std::ifstream file(argv[i], std::ios::binary);
        if (!file) {
            std::fprintf(stderr, "cannot read %s\n", argv[i]);
            return 2;
        }
        std::vector<std::uint8_t> data((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
        auto start = std::chrono::steady_clock::now();
        LLVMFuzzerTestOneInput(data.data(), data.size());
        auto ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
        std::printf("%s: %zu bytes, %.1f ms\n", argv[i], data.size(), ms);
        std::fflush(stdout);
    }
    std::printf("%d inputs replayed\n", argc - 1);
    return 0;
}
