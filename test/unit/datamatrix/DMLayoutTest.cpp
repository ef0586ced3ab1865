/*
 * Copyright 2026 Ormix developers
 */
#include "datamatrix/DMBitLayout.h"
#include "datamatrix/DMDataBlock.h"
#include "datamatrix/DMVersion.h"

#include <gtest/gtest.h>

#include <random>

using namespace Ormix;
using namespace Ormix::DataMatrix;

namespace {

// A whole symbol around a mapping matrix: every data region framed by its solid L and dotted timing sides.
BitMatrix SymbolFromMapping(const BitMatrix& mapping, const Version& v)
{
    BitMatrix res(v.symbolWidth, v.symbolHeight);
    const int rw = v.regionWidth, rh = v.regionHeight;
    for (int y = 0; y < v.symbolHeight; ++y)
        for (int x = 0; x < v.symbolWidth; ++x) {
            // Position within a region including its one-module border: 0 is the left or top side,
            // rw + 1 and rh + 1 are the right and bottom. The solid sides are tested first, so
            // they win at the corners they share with timing sides. For data modules the borders
            // are taken out again: with 14-wide regions, x = 17 gives rx = 1 and mapping column 1
            // * 14 + 1 - 1 = 14, the first of the second region.
            int rx = x % (rw + 2), ry = y % (rh + 2);
            bool black;
            if (rx == 0 || ry == rh + 1)
                black = true;
            else if (ry == 0)
                black = x % 2 == 0;
            else if (rx == rw + 1)
                black = y % 2 == 1;
            else
                black = mapping.get(x / (rw + 2) * rw + rx - 1, y / (rh + 2) * rh + ry - 1);
            res.set(x, y, black);
        }
    return res;
}

} // namespace

TEST(DMVersionTest, Lookup)
{
    struct Case
    {
        int h, w, number;
    };
    // Height comes first, and 0 stands for "no such size". 18x8 is among those: a rectangle is
    // found only with its height as the shorter side.
    for (auto [h, w, number] : {Case{144, 144, 24},
                                {10, 10, 1},
                                {8, 18, 25},
                                {16, 48, 30},
                                {8, 48, 31},
                                {26, 64, 48},
                                {18, 8, 0},
                                {146, 146, 0},
                                {10, 11, 0},
                                {9, 9, 0},
                                {6, 6, 0},
                                {10, 12, 0}}) {
        SCOPED_TRACE(std::to_string(h) + "x" + std::to_string(w));
        const Version* v = VersionForDimensions(h, w);
        // A null result is mapped to 0 to compare with the table; isExtension can be asked only
        // when a version was found.
        EXPECT_EQ(v ? v->number : 0, number);
        if (v) { EXPECT_EQ(v->isExtension(), number >= 31); }
    }
}

TEST(DMVersionTest, TableIsConsistent)
{
    const auto versions = Versions();
    const int count = static_cast<int>(versions.size());
    ASSERT_EQ(count, 48);
    for (int i = 0; i < count; ++i) {
        const auto& v = versions[i];
        SCOPED_TRACE(v.number);
        // Numbers follow the table order without gaps, so version n is at index n - 1.
        EXPECT_EQ(v.number, i + 1);
        EXPECT_EQ(v.symbolWidth % (v.regionWidth + 2), 0);
        EXPECT_EQ(v.symbolHeight % (v.regionHeight + 2), 0);
        EXPECT_EQ(v.dataWidth(), v.symbolWidth / (v.regionWidth + 2) * v.regionWidth);
        EXPECT_EQ(v.dataHeight(), v.symbolHeight / (v.regionHeight + 2) * v.regionHeight);
        // Rounded down, because four sizes have four modules more than their codewords need.
        EXPECT_EQ(v.totalCodewords(), v.dataWidth() * v.dataHeight() / 8);
        // Versions 1 to 24 are the squares, and all later ones are rectangles.
        EXPECT_EQ(v.symbolWidth == v.symbolHeight, v.number <= 24);
    }
}

// Every size: codewords placed into the mapping matrix and read back from the framed symbol come out unchanged,
// every codeword place is distinct (flipping one codeword's bits changes exactly eight modules), and only the
// sizes with four spare modules get the fixed bottom-right pattern.
TEST(DMLayoutTest, PlacementRoundTripsEverySize)
{
    // The fixed seed makes a failure repeatable.
    std::mt19937 rng(7);
    for (const auto& v : Versions()) {
        SCOPED_TRACE(v.number);
        ByteArray cws(v.totalCodewords());
        for (auto& c : cws) c = static_cast<std::uint8_t>(rng());
        BitMatrix mapping = BitMatrixFromCodewords(cws, v.dataWidth(), v.dataHeight());
        ASSERT_FALSE(mapping.empty());
        EXPECT_EQ(CodewordsFromBitMatrix(SymbolFromMapping(mapping, v), v), cws);

        // With all codewords zero, every module still set belongs to the fixed pattern and not to
        // data.
        ByteArray zeros(v.totalCodewords());
        BitMatrix blank = BitMatrixFromCodewords(zeros, v.dataWidth(), v.dataHeight());
        int setCount = 0;
        for (int y = 0; y < blank.height(); ++y)
            for (int x = 0; x < blank.width(); ++x) setCount += blank.get(x, y);
        // Version 2 has a 10x10 matrix: 100 % 8 = 4 modules remain. Two of these four are black,
        // on the diagonal that ends in the bottom-right corner.
        bool spare = v.dataWidth() * v.dataHeight() % 8 != 0;
        EXPECT_EQ(spare, v.number == 2 || v.number == 4 || v.number == 6 || v.number == 8);
        EXPECT_EQ(setCount, spare ? 2 : 0);
        if (spare) {
            EXPECT_TRUE(blank.get(v.dataWidth() - 1, v.dataHeight() - 1));
            EXPECT_TRUE(blank.get(v.dataWidth() - 2, v.dataHeight() - 2));
        }
        // Only the last codeword is set. If two of its bits shared a module, or one fell on a
        // black module of the fixed pattern, fewer than eight would be added.
        zeros.back() = 0xFF;
        BitMatrix one = BitMatrixFromCodewords(zeros, v.dataWidth(), v.dataHeight());
        int oneCount = 0;
        for (int y = 0; y < one.height(); ++y)
            for (int x = 0; x < one.width(); ++x) oneCount += one.get(x, y);
        EXPECT_EQ(oneCount, setCount + 8);
    }
}

TEST(DMLayoutTest, CountMismatch)
{
    // This size has an 8x8 mapping matrix and therefore exactly 8 codewords. One too few, one too
    // many, or a matrix of another size must give an empty result. Zero codewords for a 0x0 matrix
    // agree in count and still give an empty one.
    const Version& v10 = *VersionForDimensions(10, 10);
    EXPECT_TRUE(BitMatrixFromCodewords(ByteArray(7), 8, 8).empty());
    EXPECT_TRUE(BitMatrixFromCodewords(ByteArray(9), 8, 8).empty());
    EXPECT_TRUE(BitMatrixFromCodewords(ByteArray(0), 0, 0).empty());
    EXPECT_FALSE(BitMatrixFromCodewords(ByteArray(8), 8, 8).empty());
    EXPECT_TRUE(CodewordsFromBitMatrix(BitMatrix(12, 12), v10).empty());
    EXPECT_TRUE(CodewordsFromBitMatrix(BitMatrix(), v10).empty());
    EXPECT_TRUE(GetDataBlocks(ByteArray(7), v10, false).empty());
    EXPECT_TRUE(GetDataBlocks(ByteArray(9), v10, false).empty());
}

TEST(DMDataBlockTest, Interleaving)
{
    // 52x52: two blocks of 102 + 42, codewords dealt alternately.
    const Version& v52 = *VersionForDimensions(52, 52);
    ByteArray raw(v52.totalCodewords());
    // There are 288 codewords, so the values wrap after 255; the comparison below applies the same
    // cast.
    for (int i = 0; i < static_cast<int>(raw.size()); ++i) raw[i] = static_cast<std::uint8_t>(i);
    auto blocks = GetDataBlocks(raw, v52, false);
    ASSERT_EQ(blocks.size(), 2u);
    for (int b = 0; b < 2; ++b) {
        EXPECT_EQ(blocks[b].numDataCodewords, 102);
        ASSERT_EQ(blocks[b].codewords.size(), 144u);
        // One formula covers data and error correction, because both blocks have equal length: the
        // first error-correction codeword of block 0 is j = 102, raw position 204.
        for (int j = 0; j < 144; ++j) EXPECT_EQ(blocks[b].codewords[j], static_cast<std::uint8_t>(2 * j + b));
    }
}

TEST(DMDataBlockTest, Size144)
{
    const Version& v = *VersionForDimensions(144, 144);
    ByteArray raw(v.totalCodewords());
    // Raw positions less than 251 apart always hold different values, so a codeword taken from a
    // neighbouring block or round is noticed.
    for (int i = 0; i < static_cast<int>(raw.size()); ++i) raw[i] = static_cast<std::uint8_t>(i % 251);
    for (bool shifted : {false, true}) {
        SCOPED_TRACE(shifted);
        auto blocks = GetDataBlocks(raw, v, shifted);
        ASSERT_EQ(blocks.size(), 10u);
        for (int b = 0; b < 10; ++b) {
            // Ten blocks share 1558 data codewords: 8 * 156 + 2 * 155.
            int data = b < 8 ? 156 : 155;
            EXPECT_EQ(blocks[b].numDataCodewords, data);
            ASSERT_EQ(static_cast<int>(blocks[b].codewords.size()), data + 62);
            // data codeword j of block b is raw codeword j * 10 + b
            EXPECT_EQ(blocks[b].codewords[0], raw[b]);
            // Index 154 is the last data codeword that all ten blocks have. The next round, raw
            // 1550 to 1557, reaches only blocks 0 to 7.
            EXPECT_EQ(blocks[b].codewords[154], raw[1540 + b]);
            if (b < 8) { EXPECT_EQ(blocks[b].codewords[155], raw[1550 + b]); }
        }
        // the first error-correction round starts at raw codeword 1558 and goes to block 0, or to block 8
        int first = shifted ? 8 : 0;
        EXPECT_EQ(blocks[first].codewords[blocks[first].numDataCodewords], raw[1558]);
        // In the last of the 62 rounds block 9 comes tenth, at raw 2177, or second when the round
        // starts at block 8, at raw 2169.
        EXPECT_EQ(blocks[9].codewords.back(), raw[shifted ? 1558 + 61 * 10 + 1 : 1558 + 61 * 10 + 9]);
    }
}
