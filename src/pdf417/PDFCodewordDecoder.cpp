/*
 * Copyright 2026 Ormix developers
 */
#include "PDFCodewordDecoder.h"

#include "PDFCodewordPatterns.h"

#include <algorithm>
#include <limits>

namespace Ormix::Pdf417 {

namespace {

using RatioTable = std::array<std::array<float, 8>, PATTERN_COUNT>;

const RatioTable& Ratios()
{
    static const RatioTable table = [] {
        RatioTable t{};
        for (int i = 0; i < PATTERN_COUNT; ++i) {
            int bits = SYMBOL_TABLE[i] | 0x10000;
            int prev = bits & 1;
            // Runs from the right end: the last run is a space.
            for (int j = 7; j >= 0; --j) {
                float size = 0;
                while ((bits & 1) == prev) {
                    size += 1;
                    bits >>= 1;
                }
                prev = bits & 1;
                t[i][j] = size / 17.f;
            }
        }
        return t;
    }();
    return table;
}

int SampleBitCounts(const std::array<int, 8>& moduleBitCount)
{
    float total = 0;
    for (int w : moduleBitCount) total += static_cast<float>(w);
    std::array<int, 8> counts{};
    int r = 0;
    float runEnd = static_cast<float>(moduleBitCount[0]);
    for (int i = 0; i < 17; ++i) {
        float pos = total / 34 + static_cast<float>(i) * total / 17;
        if (pos >= runEnd) {
            if (r == 7) break;
            ++r;
            runEnd += static_cast<float>(moduleBitCount[r]);
        }
        ++counts[r];
    }
    int result = 0;
    for (int run = 0; run < 8; ++run)
        for (int k = 0; k < counts[run]; ++k) result = (result << 1) | (run % 2 == 0 ? 1 : 0);
    return result;
}

int ClosestDecodedValue(const std::array<int, 8>& moduleBitCount)
{
    int sum = 0;
    for (int w : moduleBitCount) sum += w;
    std::array<float, 8> ratios{};
    if (sum > 1)
        for (int i = 0; i < 8; ++i) ratios[i] = static_cast<float>(moduleBitCount[i]) / static_cast<float>(sum);
    float best = std::numeric_limits<float>::max();
    int bestIndex = -1;
    const auto& table = Ratios();
    for (int j = 0; j < PATTERN_COUNT; ++j) {
        float error = 0;
        for (int k = 0; k < 8; ++k) {
            float diff = table[j][k] - ratios[k];
            error += diff * diff;
            if (error >= best) break;
        }
        if (error < best) {
            best = error;
            bestIndex = j;
        }
    }
    return bestIndex < 0 ? 0 : SYMBOL_TABLE[bestIndex] + 0x10000;
}

} // namespace

int CodewordDecoder::GetDecodedValue(const std::array<int, 8>& moduleBitCount)
{
    int decoded = SampleBitCounts(moduleBitCount);
    if (GetCodeword(decoded) != -1) return decoded;
    return ClosestDecodedValue(moduleBitCount);
}

int CodewordDecoder::GetCodeword(int symbol)
{
    if ((static_cast<unsigned>(symbol) & 0xFFFF0000u) != 0x10000u) return -1;
    auto low = static_cast<uint16_t>(symbol & 0xFFFF);
    auto it = std::lower_bound(SYMBOL_TABLE.begin(), SYMBOL_TABLE.end(), low);
    if (it == SYMBOL_TABLE.end() || *it != low) return -1;
    return (CODEWORD_TABLE[it - SYMBOL_TABLE.begin()] - 1) % CODEWORD_COUNT;
}

} // namespace Ormix::Pdf417
