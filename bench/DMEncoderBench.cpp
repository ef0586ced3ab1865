/*
 * Copyright 2026 Ormix developers
 */

// Encoding speed of the Data Matrix writer over the 1,000 texts of DMTexts.h: text to scaled bit matrix (one pixel
// per module and the default quiet zone), and the data codewords alone. bench/compare-dmtxwrite.sh compares the
// whole command, `ormix write`, with libdmtx's dmtxwrite on the same texts.

#include "DMTexts.h"
#include "datamatrix/DMHighLevelEncoder.h"
#include "datamatrix/DMWriter.h"

#include <benchmark/benchmark.h>

namespace {

const std::vector<std::wstring>& Texts()
{
    static const std::vector<std::wstring> texts = Ormix::Bench::DataMatrixBenchTexts();
    return texts;
}

void BM_DataMatrixWrite1000(benchmark::State& state)
{
    const Ormix::DataMatrix::Writer writer;
    for (auto _ : state)
        for (const std::wstring& text : Texts()) benchmark::DoNotOptimize(writer.encode(text, 0, 0));
    state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(Texts().size()));
}
BENCHMARK(BM_DataMatrixWrite1000)->Unit(benchmark::kMillisecond);

void BM_DataMatrixHighLevelEncode1000(benchmark::State& state)
{
    for (auto _ : state)
        for (const std::wstring& text : Texts()) benchmark::DoNotOptimize(Ormix::DataMatrix::Encode(text));
    state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(Texts().size()));
}
BENCHMARK(BM_DataMatrixHighLevelEncode1000)->Unit(benchmark::kMillisecond);

} // namespace
