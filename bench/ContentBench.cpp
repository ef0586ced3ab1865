/*
 * Copyright 2026 Ormix developers
 */
#include "Content.h"
#include "TextDecoder.h"

#include <benchmark/benchmark.h>

#include <string>

using namespace Ormix;

namespace {

// A typical byte-mode payload of a large QR Code symbol: 1000 bytes of Latin-1 text.
std::string SampleText()
{
    std::string s;
    while (s.size() < 1000) s += "Grüße aus Köln, 12 345,67 € ";
    s.resize(1000);
    return s;
}

void BM_GuessEncoding(benchmark::State& state)
{
    auto s = SampleText();
    for (auto _ : state)
        benchmark::DoNotOptimize(
            TextDecoder::GuessEncoding(reinterpret_cast<const uint8_t*>(s.data()), s.size(), CharacterSet::ISO_8859_1));
    state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(s.size()));
}
BENCHMARK(BM_GuessEncoding);

void BM_ContentText(benchmark::State& state)
{
    Content c;
    c.symbology = {'Q', '1', 1};
    c.append(SampleText());
    if (state.range(0)) c.switchEncoding(ECI::UTF8);
    const auto mode = static_cast<TextMode>(state.range(1));
    for (auto _ : state) benchmark::DoNotOptimize(c.text(mode));
    state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(c.bytes.size()));
}
// without / with ECI, in the modes Plain, WithECI, HumanReadable and Escaped
BENCHMARK(BM_ContentText)->ArgsProduct({{0, 1}, {0, 1, 2, 4}});

} // namespace
