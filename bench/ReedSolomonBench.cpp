/*
 * Copyright 2026 Ormix developers
 */
#include "GenericGF.h"
#include "ReedSolomonDecoder.h"
#include "ReedSolomonEncoder.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <numeric>
#include <random>
#include <stdexcept>
#include <vector>

using namespace Ormix;

namespace {

// Decodes one block with `errors` corrupted codewords. Every iteration restores the received block first
// (a copy of at most a few hundred ints, included in the timing).
void DecodeBlock(benchmark::State& state, const GenericGF& field, int dataCount, int ecCount)
{
    const int errors = static_cast<int>(state.range(0));
    std::mt19937 rng(42);
    std::uniform_int_distribution<int> value(0, field.size() - 1);
    std::vector<int> good(dataCount + ecCount);
    for (int i = 0; i < dataCount; ++i) good[i] = value(rng);
    ReedSolomonEncoder(field).encode(good, ecCount);

    std::vector<int> received = good;
    std::vector<int> positions(good.size());
    std::iota(positions.begin(), positions.end(), 0);
    std::shuffle(positions.begin(), positions.end(), rng);
    for (int i = 0; i < errors; ++i) received[positions[i]] ^= 1 + value(rng) % (field.size() - 1);

    std::vector<int> block(received.size());
    for (auto _ : state) {
        std::copy(received.begin(), received.end(), block.begin());
        bool ok = ReedSolomonDecode(field, block, ecCount);
        benchmark::DoNotOptimize(ok);
        benchmark::DoNotOptimize(block.data());
    }
    std::vector<int> check = received;
    if (!ReedSolomonDecode(field, check, ecCount) || check != good) state.SkipWithError("block was not corrected");
}

// QR Code version 40-H: 20 blocks of 15 + 30 and 61 blocks of 16 + 30 codewords (ISO/IEC 18004, Table 9).
void BM_DecodeQR40H(benchmark::State& state) { DecodeBlock(state, GenericGF::QRCodeField256(), 15, 30); }

// Data Matrix 144x144: 10 interleaved blocks, 8 of 156 + 62 and 2 of 155 + 62 codewords (ISO/IEC 16022).
void BM_DecodeDataMatrix144(benchmark::State& state) { DecodeBlock(state, GenericGF::DataMatrixField256(), 156, 62); }

void BM_EncodeDataMatrix144(benchmark::State& state)
{
    ReedSolomonEncoder encoder(GenericGF::DataMatrixField256());
    std::vector<int> message(156 + 62);
    std::iota(message.begin(), message.begin() + 156, 0);
    for (auto _ : state) {
        encoder.encode(message, 62);
        benchmark::DoNotOptimize(message.data());
    }
}

} // namespace

BENCHMARK(BM_DecodeQR40H)->Arg(0)->Arg(1)->Arg(8)->Arg(15);
BENCHMARK(BM_DecodeDataMatrix144)->Arg(0)->Arg(1)->Arg(16)->Arg(31);
BENCHMARK(BM_EncodeDataMatrix144);
