/*
 * Copyright 2026 Ormix developers
 */
#include "PDFCodewordDecoder.h"

#include "PDFCodewordPatterns.h"

#include <algorithm>
#include <limits>
#include <utility>
#include <vector>

namespace Ormix::Pdf417 {

namespace {

using RatioTable = std::array<std::array<float, 8>, PATTERN_COUNT>;

// Builds the table on the first call and returns the same one afterwards. Entry i belongs to
// SYMBOL_TABLE[i], and its element 0 is the leftmost bar.
const RatioTable& Ratios()
{
    static const RatioTable table = [] {
        RatioTable t{};
        for (int i = 0; i < PATTERN_COUNT; ++i) {
            // The table omits the leading bar module. Without it back in bit 16 the last run read
            // here would come out one module short, or the loop would look for a bar that is not
            // there.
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

// Takes 17 samples at the module centres and counts how many fall in each run. With a total width
// of 34 the samples lie at 1, 3, 5 and so on, so a first run of 4 pixels gets two modules.
int SampleBitCounts(const std::array<int, 8>& moduleBitCount)
{
    float total = 0;
    for (int w : moduleBitCount) total += static_cast<float>(w);
    std::array<int, 8> counts{};
    int r = 0;
    float runEnd = static_cast<float>(moduleBitCount[0]);
    for (int i = 0; i < 17; ++i) {
        float pos = total / 34 + static_cast<float>(i) * total / 17;
        // A sample moves on by at most one run, so a run too thin to contain a sample point can
        // still receive a module.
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

// The patterns grouped by the widths of their first two elements (1..6 modules each), so that the search below
// visits the groups nearest first and stops where even the first two elements differ more than the best match.
struct PatternGroups
{
    static constexpr int MAX_WIDTH = 6;
    std::array<std::vector<int>, MAX_WIDTH * MAX_WIDTH> members; // pattern indices, ascending
};

const PatternGroups& Groups()
{
    static const PatternGroups groups = [] {
        PatternGroups g;
        const auto& table = Ratios();
        for (int j = 0; j < PATTERN_COUNT; ++j) {
            int w0 = static_cast<int>(table[j][0] * 17 + 0.5f), w1 = static_cast<int>(table[j][1] * 17 + 0.5f);
            // A pattern starting with widths 3 and 2 goes to group 2 * 6 + 1 = 13; the search
            // turns 13 back into 13 / 6 + 1 = 3 and 13 % 6 + 1 = 2.
            g.members[(w0 - 1) * PatternGroups::MAX_WIDTH + (w1 - 1)].push_back(j);
        }
        return g;
    }();
    return groups;
}

} // namespace

// The squared error only grows with each element added, so a group whose first two elements already exceed the
// best error holds no better pattern.
int CodewordDecoder::ClosestDecodedValue(const std::array<int, 8>& moduleBitCount)
{
    int sum = 0;
    for (int w : moduleBitCount) sum += w;
    std::array<float, 8> ratios{};
    // A sum of 0 or 1 leaves all ratios at zero, which also avoids dividing by zero.
    if (sum > 1)
        for (int i = 0; i < 8; ++i) ratios[i] = static_cast<float>(moduleBitCount[i]) / static_cast<float>(sum);

    const auto& table = Ratios();
    const auto& groups = Groups();
    constexpr int GROUPS = PatternGroups::MAX_WIDTH * PatternGroups::MAX_WIDTH;
    std::array<std::pair<float, int>, GROUPS> order;
    for (int g = 0; g < GROUPS; ++g) {
        float d0 = static_cast<float>(g / PatternGroups::MAX_WIDTH + 1) / 17.f - ratios[0];
        float d1 = static_cast<float>(g % PatternGroups::MAX_WIDTH + 1) / 17.f - ratios[1];
        float bound = 0;
        bound += d0 * d0;
        bound += d1 * d1;
        order[g] = {bound, g};
    }
    std::sort(order.begin(), order.end());

    float best = std::numeric_limits<float>::max();
    int bestIndex = -1;
    for (auto [bound, g] : order) {
        // Groups with a bound equal to the best error are still visited, as they may hold an
        // equally near pattern with a lower index.
        if (bound > best) break;
        for (int j : groups.members[g]) {
            float error = 0;
            // Leaving early means the error already exceeds the best one, so the partial sum
            // cannot be accepted below.
            for (int k = 0; k < 8 && error <= best; ++k) {
                float diff = table[j][k] - ratios[k];
                error += diff * diff;
            }
            if (error < best || (error == best && j < bestIndex)) {
                best = error;
                bestIndex = j;
            }
        }
    }
    return bestIndex < 0 ? 0 : SYMBOL_TABLE[bestIndex] + 0x10000;
}

int CodewordDecoder::GetDecodedValue(const std::array<int, 8>& moduleBitCount)
{
    int decoded = SampleBitCounts(moduleBitCount);
    if (GetCodeword(decoded) != -1) return decoded;
    return ClosestDecodedValue(moduleBitCount);
}

int CodewordDecoder::GetCodeword(int symbol)
{
    // The upper half must be exactly 1. Otherwise the cut to 16 bits below would let a value with
    // other high bits match a table entry.
    if ((static_cast<unsigned>(symbol) & 0xFFFF0000u) != 0x10000u) return -1;
    auto low = static_cast<uint16_t>(symbol & 0xFFFF);
    auto it = std::lower_bound(SYMBOL_TABLE.begin(), SYMBOL_TABLE.end(), low);
    if (it == SYMBOL_TABLE.end() || *it != low) return -1;
    // Entry 935 stands for cluster 3, codeword 5: (935 - 1) % 929 = 5. The modulo drops the
    // cluster.
    return (CODEWORD_TABLE[it - SYMBOL_TABLE.begin()] - 1) % CODEWORD_COUNT;
}

} // namespace Ormix::Pdf417
