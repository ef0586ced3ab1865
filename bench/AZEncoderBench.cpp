/*
 * Copyright 2026 Ormix developers
 */

// Encoding speed of the Aztec encoder: the high-level encoding alone and the whole symbol (stuffing, check words,
// drawing) at 23 percent, for 300 seeded texts of five kinds (digits, upper case, prose with punctuation, Latin-1,
// binary), mostly short and some up to about 1,500 bytes; and the largest inputs (a 32-layer symbol).

#include "aztec/AZEncoder.h"
#include "aztec/AZHighLevelEncoder.h"

#include <benchmark/benchmark.h>

#include <random>
#include <string>
#include <vector>

namespace {

const std::vector<std::string>& Samples()
{
    static const std::vector<std::string> samples = [] {
        std::mt19937 rng(24778);
        auto pick = [&rng](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng); };
        const std::string words[] = {"the", "quick", "Brown", "fox",  "jumps", "over",  "the", "lazy",
                                     "dog", ". ",    ", ",    "2026", "AZTEC", "code:", "(x)", "\r\n"};
        std::vector<std::string> res;
        for (int i = 0; i < 300; ++i) {
            const int length = i % 10 == 9 ? pick(300, 1500) : pick(1, 120);
            std::string text;
            while (static_cast<int>(text.size()) < length) switch (i % 5) {
                case 0:
                    text += static_cast<char>('0' + pick(0, 9));
                    break;
                case 1:
                    text += static_cast<char>(pick(0, 5) ? 'A' + pick(0, 25) : ' ');
                    break;
                case 2:
                    text += words[pick(0, 15)] + " ";
                    break;
                case 3:
                    text += static_cast<char>(pick(0, 3) ? pick(0x61, 0x7A) : pick(0xC0, 0xFF));
                    break;
                default:
                    text += static_cast<char>(pick(0, 255));
                    break;
                }
            res.push_back(text);
        }
        return res;
    }();
    return samples;
}

void BM_HighLevelEncode(benchmark::State& state)
{
    for (auto _ : state)
        for (const std::string& text : Samples())
            benchmark::DoNotOptimize(Ormix::Aztec::HighLevelEncoder::Encode(text));
    state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(Samples().size()));
}
BENCHMARK(BM_HighLevelEncode)->Unit(benchmark::kMillisecond);

void BM_EncodeSymbol(benchmark::State& state)
{
    for (auto _ : state)
        for (const std::string& text : Samples()) benchmark::DoNotOptimize(Ormix::Aztec::Encoder::Encode(text, 23, 0));
    state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(Samples().size()));
}
BENCHMARK(BM_EncodeSymbol)->Unit(benchmark::kMillisecond);

// Inputs that fill the largest symbol: 3,000 digits, 1,900 letters of mixed case, 1,900 binary bytes.
void BM_EncodeLargest(benchmark::State& state)
{
    std::mt19937 rng(1);
    std::string text;
    for (int i = 0; i < (state.range(0) == 0 ? 3000 : 1900); ++i)
        text += state.range(0) == 0   ? static_cast<char>('0' + rng() % 10)
                : state.range(0) == 1 ? static_cast<char>((rng() % 2 ? 'a' : 'A') + rng() % 26)
                                      : static_cast<char>(rng() % 256);
    for (auto _ : state) benchmark::DoNotOptimize(Ormix::Aztec::Encoder::Encode(text, 0, 0));
}
BENCHMARK(BM_EncodeLargest)->Arg(0)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond);

} // namespace
