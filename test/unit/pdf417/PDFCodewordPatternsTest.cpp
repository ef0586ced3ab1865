/*
 * Copyright 2026 Ormix developers
 */
#include "pdf417/PDFCodewordPatterns.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <vector>

using namespace Ormix::Pdf417;

namespace {

// Run widths of a 17-module pattern, leftmost first; empty when it is not 4 bars and 4 spaces starting with a bar.
std::vector<int> Widths(uint32_t pattern)
{
    std::vector<int> w;
    // -1 equals neither bit value, so the first module opens a new run and w.back() is never
    // called on an empty vector.
    int last = -1;
    for (int i = 16; i >= 0; --i) {
        int bit = (pattern >> i) & 1;
        if (bit == last)
            ++w.back();
        else
            w.push_back(1);
        last = bit;
    }
    // Runs alternate, so eight of them with the top bit set can only be four bars and four spaces.
    if (w.size() != 8 || !((pattern >> 16) & 1)) return {};
    return w;
}

} // namespace

TEST(PDF417CodewordPatternsTest, EveryClusterHasDistinctWellFormedPatterns)
{
    std::set<uint32_t> all;
    for (int c = 0; c < 3; ++c) {
        std::set<uint32_t> cluster;
        for (int cw = 0; cw < CODEWORD_COUNT; ++cw) {
            uint32_t p = CODEWORD_PATTERNS[c][cw];
            // The range means that bit 16 is set and nothing lies above it: 17 modules starting
            // with a bar.
            ASSERT_GE(p, 0x10000u);
            ASSERT_LT(p, 0x20000u);
            auto w = Widths(p);
            ASSERT_EQ(w.size(), 8u) << c << " " << cw;
            EXPECT_TRUE(std::all_of(w.begin(), w.end(), [](int x) { return x >= 1 && x <= 6; }));
            // The three table rows hold the clusters numbered 0, 3 and 6.
            EXPECT_EQ(ClusterOf(w), 3 * c) << cw;
            cluster.insert(p);
            all.insert(p);
        }
        EXPECT_EQ(cluster.size(), 929u);
    }
    // 2787 is 3 * 929, so no pattern occurs in two clusters either.
    EXPECT_EQ(all.size(), 2787u);
    EXPECT_EQ(all.count(0x1FEA8), 0u); // the start pattern is no codeword
    // Spot values of ISO/IEC 15438 Annex A.
    EXPECT_EQ(CODEWORD_PATTERNS[0][0], 0x1D5C0u);
    EXPECT_EQ(CODEWORD_PATTERNS[0][1], 0x1EAF0u);
}

TEST(PDF417CodewordPatternsTest, DecodeTableIsSortedAndInvertsThePatterns)
{
    EXPECT_TRUE(std::is_sorted(SYMBOL_TABLE.begin(), SYMBOL_TABLE.end()));
    // Neighbours in a sorted table differ only if there are no duplicates at all, which the lookup
    // needs for a unique answer.
    EXPECT_EQ(std::adjacent_find(SYMBOL_TABLE.begin(), SYMBOL_TABLE.end()), SYMBOL_TABLE.end());
    for (int c = 0; c < 3; ++c)
        for (int cw = 0; cw < CODEWORD_COUNT; ++cw) {
            // Bit 16 is set in every pattern, so 16 bits are enough to tell them apart.
            auto low = static_cast<uint16_t>(CODEWORD_PATTERNS[c][cw] & 0xFFFF);
            auto it = std::lower_bound(SYMBOL_TABLE.begin(), SYMBOL_TABLE.end(), low);
            ASSERT_TRUE(it != SYMBOL_TABLE.end() && *it == low);
            // Entries count from 1 across the clusters: codeword 0 of the second cluster is 930.
            EXPECT_EQ(CODEWORD_TABLE[it - SYMBOL_TABLE.begin()], c * 929 + cw + 1);
        }
}
