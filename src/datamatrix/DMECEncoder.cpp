/*
 * Copyright 2026 Ormix developers
 */

#include "DMECEncoder.h"

#include "DMSymbolInfo.h"

#include <array>
#include <stdexcept>
#include <string>

namespace Ormix::DataMatrix {

namespace {

constexpr int EC_LENGTHS[] = {5, 7, 10, 11, 12, 14, 18, 20, 24, 28, 36, 42, 48, 56, 62, 68};
constexpr int NUM_LENGTHS = static_cast<int>(std::size(EC_LENGTHS));
constexpr int MAX_EC = 68;

// GF(256) with the primitive polynomial x^8 + x^5 + x^3 + x^2 + 1 (0x12D) and the generator polynomials
// (x - 2^1)(x - 2^2)...(x - 2^n) of ISO/IEC 16022 Annex E, built once at load.
struct Tables
{
    std::array<int, 256> log{};
    std::array<std::uint8_t, 512> alog{}; // doubled, so that log sums need no modulo
    std::array<std::array<std::uint8_t, MAX_EC>, NUM_LENGTHS> gen{};
    std::array<std::array<int, MAX_EC>, NUM_LENGTHS> genLog{}; // log of each coefficient, -1 for zero

    Tables()
    {
        int p = 1;
        for (int i = 0; i < 255; ++i) {
            alog[i] = alog[i + 255] = static_cast<std::uint8_t>(p);
            log[p] = i;
            p <<= 1;
            if (p >= 256) p ^= 0x12D;
        }
        log[0] = -1;
        for (int k = 0; k < NUM_LENGTHS; ++k) {
            const int n = EC_LENGTHS[k];
            // poly[0..n], poly[n] = 1 (monic), multiplied by (x + 2^i) for i = 1..n
            std::array<std::uint8_t, MAX_EC + 1> poly{};
            poly[0] = 1;
            for (int i = 1; i <= n; ++i) {
                // poly := poly * (x + a), a = 2^i; degree before is i - 1
                const int a = alog[i];
                for (int j = i; j >= 0; --j) {
                    const int shifted = j > 0 ? poly[j - 1] : 0;
                    poly[j] = static_cast<std::uint8_t>(shifted ^ mul(poly[j], a));
                }
            }
            for (int j = 0; j < n; ++j) {
                gen[k][j] = poly[j];
                genLog[k][j] = log[poly[j]];
            }
        }
    }

    int mul(int a, int b) const { return a == 0 || b == 0 ? 0 : alog[log[a] + log[b]]; }
};

const Tables TABLES;

int LengthIndex(int n)
{
    for (int k = 0; k < NUM_LENGTHS; ++k)
        if (EC_LENGTHS[k] == n) return k;
    return -1;
}

// The n error-correction codewords of the data codewords data[start], data[start + step], ... (count of them),
// written to out[outStart], out[outStart + step], ...
void EncodeBlock(ByteArray& out, int start, int step, int count, int n, int outStart)
{
    const int k = LengthIndex(n);
    if (k < 0)
        throw std::invalid_argument("Illegal number of error correction codewords specified: " + std::to_string(n));
    const auto& gLog = TABLES.genLog[k];
    std::array<std::uint8_t, MAX_EC> ecc{};
    for (int i = 0; i < count; ++i) {
        const int m = out[start + i * step] ^ ecc[n - 1];
        if (m == 0) {
            for (int j = n - 1; j > 0; --j) ecc[j] = ecc[j - 1];
            ecc[0] = 0;
            continue;
        }
        const int logM = TABLES.log[m];
        for (int j = n - 1; j > 0; --j)
            ecc[j] = static_cast<std::uint8_t>(ecc[j - 1] ^ (gLog[j] < 0 ? 0 : TABLES.alog[logM + gLog[j]]));
        ecc[0] = gLog[0] < 0 ? 0 : TABLES.alog[logM + gLog[0]];
    }
    for (int j = 0; j < n; ++j) out[outStart + j * step] = ecc[n - 1 - j];
}

} // namespace

std::span<const std::uint8_t> GeneratorCoefficients(int n)
{
    const int k = LengthIndex(n);
    if (k < 0) return {};
    return {TABLES.gen[k].data(), static_cast<std::size_t>(n)};
}

void EncodeECC200(ByteArray& codewords, const SymbolInfo& info)
{
    if (static_cast<int>(codewords.size()) != info.dataCodewords)
        throw std::invalid_argument("The number of codewords does not match the selected symbol");
    codewords.resize(info.dataCodewords + info.ecCodewords, 0);
    const int blocks = info.interleavedBlockCount();
    if (blocks == 1) {
        EncodeBlock(codewords, 0, 1, info.dataCodewords, info.ecCodewords, info.dataCodewords);
        return;
    }
    for (int i = 0; i < blocks; ++i)
        EncodeBlock(codewords, i, blocks, info.dataLengthForInterleavedBlock(i), info.errorLengthForInterleavedBlock(),
                    info.dataCodewords + i);
}

} // namespace Ormix::DataMatrix
