/*
 * Copyright 2026 Ormix developers
 */

// Encoding speed of the PDF417 writer: the symbol rows (compaction, size choice, error correction, patterns)
// and the whole writer (with scaling to about 4 pixels per module) for 200 varied texts: digits, prose,
// Latin-1 bytes and mixtures, 1 to about 600 characters, at the recommended error-correction level.

#include "pdf417/PDFEncoder.h"
#include "pdf417/PDFWriter.h"

#include <benchmark/benchmark.h>

#include <random>
#include <string>
#include <vector>

namespace {

// Times PDF417 encoding over one shared list of 200 generated texts. The list is built on first
// use and then reused, so both benchmarks work on the same texts and levels. One benchmark times
// the encoder's symbol logic alone, the other the whole writer call. Each iteration covers the
// full list.
struct Sample
{
    std::wstring text;
    int level;
};

const std::vector<Sample>& Samples()
{
    static const std::vector<Sample> samples = [] {
        // The fixed seed repeats the same texts on each run with one standard library; adding or
        // reordering pick calls changes every later text.
        std::mt19937 rng(417);
        auto pick = [&rng](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng); };
        const std::wstring words[] = {L"the",        L"quick",   L"brown",        L"fox",    L"Jumps",
                                      L"over",       L"lazy",    L"dog,",         L"PDF417", L"symbol",
                                      L"2026-12-22", L"order #", L"4006381333931"};
        std::vector<Sample> res;
        for (int i = 0; i < 200; ++i) {
            // Every tenth text is long. As such i are odd, only the two word-based cases below get
            // long texts.
            const int length = i % 10 == 9 ? pick(200, 600) : pick(1, 120);
            std::wstring text;
            // Whole words may overshoot the target: length 1 can yield the 13 digits plus a space.
            while (static_cast<int>(text.size()) < length) {
                switch (i % 4) {
                case 0:
                    text += static_cast<wchar_t>(L'0' + pick(0, 9));
                    break;
                case 1:
                    text += words[pick(0, 12)] + L" ";
                    break;
                case 2:
                    text += static_cast<wchar_t>(pick(0, 2) ? pick(0x20, 0x7E) : pick(0xA0, 0xFF));
                    break;
                default:
                    text += pick(0, 5) ? words[pick(0, 12)] : std::wstring(1, static_cast<wchar_t>(0xE9));
                    break;
                }
            }
            // The level follows the target length, not the final size: 120 gives 61 as the
            // argument.
            res.push_back({text, Ormix::Pdf417::Encoder::GetRecommendedMinimumErrorCorrectionLevel(length / 2 + 1)});
        }
        return res;
    }();
    return samples;
}

void BM_PDF417Encoder(benchmark::State& state)
{
    const Ormix::Pdf417::Encoder encoder;
    for (auto _ : state)
        for (const auto& s : Samples()) benchmark::DoNotOptimize(encoder.generateBarcodeLogic(s.text, s.level));
    // Counts texts, not passes, so the rate is per text.
    state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(Samples().size()));
}
BENCHMARK(BM_PDF417Encoder)->Unit(benchmark::kMillisecond);

void BM_PDF417Writer(benchmark::State& state)
{
    // A new writer is set up for each text, inside the timing.
    for (auto _ : state)
        for (const auto& s : Samples())
            benchmark::DoNotOptimize(Ormix::Pdf417::Writer().setErrorCorrectionLevel(s.level).encode(s.text, 800, 400));
    state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(Samples().size()));
}
BENCHMARK(BM_PDF417Writer)->Unit(benchmark::kMillisecond);

} // namespace
