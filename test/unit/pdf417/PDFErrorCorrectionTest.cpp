/*
 * Copyright 2026 Ormix developers
 */
#include "PDFTestUtil.h"

#include "DecoderResult.h"
#include "pdf417/PDFCodewordDecoder.h"
#include "pdf417/PDFCodewordPatterns.h"
#include "pdf417/PDFErrorCorrection.h"
#include "pdf417/PDFModulusGF.h"

#include <gtest/gtest.h>

#include <limits>
#include <memory>
#include <numeric>
#include <random>
#include <stdexcept>
#include <vector>

using namespace Ormix;
using namespace Ormix::Pdf417;
using Ormix::Pdf417::Test::WithEC;

// Exercises arithmetic in the field modulo 929, the repair of damaged PDF417 codewords built on
// it, and the matching of measured bar widths to codeword patterns. The correction tests append
// error-correction codewords with WithEC, damage a copy and compare it with the untouched
// original, because correction rewrites the vector in place. Random damage comes from fixed seeds,
// so a failure repeats with the same standard library. The pattern search is held against a plain
// scan of the symbol table written out in the test.
TEST(PDF417ModulusGFTest, FieldTablesAndMisuse)
{
    const auto& gf = ModulusGF::PDF417();
    EXPECT_EQ(gf.exp(1), 3);
    EXPECT_EQ(gf.exp(928), 1);
    // 3 * 310 = 930, which is 1 modulo 929.
    EXPECT_EQ(gf.inverse(3), 310);
    for (int a = 1; a < 929; ++a) ASSERT_EQ(gf.multiply(a, gf.inverse(a)), 1) << a;
    EXPECT_THROW(gf.log(0), std::invalid_argument);
    EXPECT_THROW(gf.inverse(0), std::invalid_argument);
    EXPECT_THROW(gf.buildMonomial(-1, 1), std::invalid_argument);
    ModulusPoly q, r;
    EXPECT_THROW(gf.one().divide(gf.zero(), q, r), std::invalid_argument);
    // Same modulus and generator as gf but a separate object: equal parameters are not enough for
    // polynomials to be combined.
    ModulusGF other(929, 3);
    EXPECT_THROW(gf.one().add(other.one()), std::invalid_argument);
    EXPECT_TRUE(gf.buildMonomial(3, 0).isZero());
    // Misuse throws instead of reading outside the tables.
    EXPECT_THROW(gf.multiply(1000, 2), std::out_of_range);
    // A default-constructed polynomial belongs to no field, so using it is a logic error, even as
    // the left operand of a valid one.
    EXPECT_THROW(ModulusPoly().evaluateAt(5), std::logic_error);
    EXPECT_THROW(ModulusPoly().add(gf.one()), std::logic_error);
}

TEST(PDF417ErrorCorrectionTest, CorrectsUpToHalfTheECCodewords)
{
    std::mt19937 rng(15);
    for (int ecLevel = 0; ecLevel <= 8; ++ecLevel) {
        int ecCount = 2 << ecLevel;
        // Data and error correction together stay within 928 codewords: at level 8, ecCount is 512
        // and the data is cut from 1536 to 416.
        int dataCount = std::max(4, std::min(928 - ecCount, 3 * ecCount));
        std::vector<int> data(dataCount);
        for (auto& d : data) d = static_cast<int>(rng() % 929);
        // The first codeword is the length descriptor, which counts the data codewords including
        // itself.
        data[0] = dataCount;
        const auto clean = WithEC(data, ecCount);
        std::vector<int> erasures;
        auto copy = clean;
        ASSERT_TRUE(CorrectErrors(copy, erasures, ecCount));
        for (int errors : {1, ecCount / 2}) {
            auto cws = clean;
            std::vector<int> positions(cws.size());
            std::iota(positions.begin(), positions.end(), 0);
            std::shuffle(positions.begin(), positions.end(), rng);
            // The offset is 1 to 928, never a multiple of 929, so the value always changes: 5 +
            // 928 = 933 becomes 4. The positions are distinct, so exactly `errors` codewords are
            // wrong.
            for (int e = 0; e < errors; ++e) cws[positions[e]] = (cws[positions[e]] + 1 + rng() % 928) % 929;
            EXPECT_TRUE(CorrectErrors(cws, erasures, ecCount)) << ecCount << " " << errors;
            EXPECT_EQ(cws, clean) << ecCount << " " << errors;
        }
    }
}

TEST(PDF417ErrorCorrectionTest, ErasuresCountHalf)
{
    // t errors and e erasures with 2t + e = ecCount, for several splits; erased cells hold 0.
    std::mt19937 rng(929);
    for (int ecCount : {2, 8, 32, 128}) {
        std::vector<int> data(std::max(4, 2 * ecCount));
        for (auto& d : data) d = static_cast<int>(rng() % 929);
        data[0] = static_cast<int>(data.size());
        const auto clean = WithEC(data, ecCount);
        for (int e : {ecCount, ecCount / 2, 2, 1}) {
            // The rest after the erasures must be even, as each error costs two codewords. For
            // ecCount 8 this leaves e = 8, 4, 2 with t = 0, 2, 3; e = 1 would leave 7.
            if (e > ecCount || (ecCount - e) % 2) continue;
            int t = (ecCount - e) / 2;
            auto cws = clean;
            std::vector<int> positions(cws.size());
            std::iota(positions.begin(), positions.end(), 0);
            std::shuffle(positions.begin(), positions.end(), rng);
            // The first e shuffled positions become erasures and the next t become errors, so the
            // two sets never overlap.
            std::vector<int> erasures(positions.begin(), positions.begin() + e);
            for (int p : erasures) cws[p] = 0;
            for (int k = e; k < e + t; ++k) cws[positions[k]] = (cws[positions[k]] + 1 + rng() % 928) % 929;
            int errors = -1;
            EXPECT_TRUE(CorrectErrorsAndErasures(cws, erasures, ecCount, errors)) << ecCount << " e " << e;
            EXPECT_EQ(cws, clean) << ecCount << " e " << e;
            // Erased cells must not be counted as errors: when e equals ecCount, t is 0 and so is
            // the limit.
            EXPECT_LE(errors, t);
        }
    }
    // More erasures than error-correction codewords cannot be corrected.
    auto cws = WithEC({5, 1, 2, 3, 4}, 4);
    int errors;
    EXPECT_FALSE(CorrectErrorsAndErasures(cws, {0, 1, 2, 3, 4}, 4, errors));
}

TEST(PDF417ErrorCorrectionTest, RefusesWhatItCannotCorrect)
{
    auto cws = WithEC({5, 1, 2, 3, 4}, 8);
    std::vector<int> none;
    // The highest level has 2 << 8 = 512 error-correction codewords, so 513 is out of range.
    EXPECT_FALSE(CorrectErrors(cws, none, 513));
    EXPECT_FALSE(CorrectErrors(cws, std::vector<int>(8, 0), 8)); // more erasures than 8 / 2 + 3
    auto bad = cws;
    bad[2] = 929; // not a codeword value
    EXPECT_FALSE(CorrectErrors(bad, none, 8));
    EXPECT_EQ(DecodeCodewords(cws, 513).error().type(), Error::Checksum);
}

TEST(PDF417ErrorCorrectionTest, LengthDescriptor)
{
    // 10 codewords, 2 of them for error correction: a wrong descriptor is repaired unless it exceeds the count.
    auto decode = [](int descriptor) {
        // The error correction is computed over the wrong descriptor, so the codewords are
        // consistent and the repair has to come from the length check, not from error correction.
        auto cws = WithEC({descriptor, 1, 2, 3, 4, 5, 6, 7}, 2);
        auto res = DecodeCodewords(cws, 2);
        // Read after decoding, so cws[0] shows the descriptor as repaired in place: 10 - 2 = 8.
        return std::make_pair(cws[0], std::move(res));
    };
    auto [fixed, res] = decode(5);
    EXPECT_EQ(fixed, 8);
    EXPECT_TRUE(res.isValid());
    EXPECT_EQ(res.ecLevel(), "20%");
    EXPECT_EQ(decode(11).second.error().type(), Error::Format);

    std::vector<int> empty;
    EXPECT_EQ(DecodeCodewords(empty, 2).error().type(), Error::Format);
    // The public form clamps out-of-range values before correcting.
    auto cws = WithEC({4, 1, 2, 3}, 4);
    auto damaged = cws;
    // Two wrong codewords are the most that four error-correction codewords can repair.
    damaged[2] = 1000;
    damaged[3] = -5;
    EXPECT_TRUE(DecodeCodewords(damaged, 4).isValid());
    EXPECT_EQ(damaged, cws);
}

TEST(PDF417CodewordDecoderTest, Patterns)
{
    EXPECT_EQ(CodewordDecoder::GetCodeword(0x1D5C0), 0);
    EXPECT_EQ(CodewordDecoder::GetCodeword(0xD5C0), -1);  // no bit 16
    EXPECT_EQ(CodewordDecoder::GetCodeword(0x3D5C0), -1); // bit 17 set
    EXPECT_EQ(CodewordDecoder::GetCodeword(0x1FEA8), -1); // the start pattern

    // Codeword 0 of cluster 0 is 3 1 1 1 1 1 3 6 modules; at 5 pixels per module it samples exactly.
    EXPECT_EQ(CodewordDecoder::GetDecodedValue({15, 5, 5, 5, 5, 5, 15, 30}), 0x1D5C0);
    // Ink spread of one pixel per bar still samples to it; a badly damaged one finds its nearest pattern.
    EXPECT_EQ(CodewordDecoder::GetDecodedValue({16, 4, 6, 4, 6, 4, 16, 29}), 0x1D5C0);
    // The total is still 85, 5 pixels per module, but the last bar now covers only two module
    // centres (42.5 and 47.5). Sampling there gives 3 1 1 1 1 1 2 7, and a space of 7 modules
    // occurs in no codeword, so the nearest pattern has to be found.
    int closest = CodewordDecoder::GetDecodedValue({15, 5, 5, 5, 5, 5, 12, 33});
    EXPECT_NE(CodewordDecoder::GetCodeword(closest), -1);
    // Garbage never gives an invalid pattern.
    EXPECT_NE(CodewordDecoder::GetCodeword(CodewordDecoder::GetDecodedValue({1, 0, 0, 0, 0, 0, 0, 0})), -1);
    // The widths add up to zero, so there is no module size to derive; a valid pattern must still
    // come back.
    EXPECT_NE(CodewordDecoder::GetCodeword(CodewordDecoder::GetDecodedValue({0, 0, 0, 0, 0, 0, 0, 0})), -1);
}

// The nearest-pattern search prunes by groups; it must pick what a scan of the whole table picks, ties included.
TEST(PDF417CodewordDecoderTest, NearestPatternEqualsWholeTableScan)
{
    auto ratiosOf = [](int bits) {
        std::array<float, 8> r{};
        // Runs are peeled off from the lowest bit, so the last space is found first and the array
        // is filled from index 7 down. 0x1D5C0 gives 3 1 1 1 1 1 3 6, each divided by 17.
        int prev = bits & 1;
        for (int j = 7; j >= 0; --j) {
            float size = 0;
            while ((bits & 1) == prev) {
                size += 1;
                bits >>= 1;
            }
            prev = bits & 1;
            r[j] = size / 17.f;
        }
        return r;
    };
    std::vector<std::array<float, 8>> table(PATTERN_COUNT);
    // The table omits bit 16, the start of the first bar. Without it a one-module first bar would
    // vanish and the loop in ratiosOf would shift zeros forever.
    for (int j = 0; j < PATTERN_COUNT; ++j) table[j] = ratiosOf(SYMBOL_TABLE[j] | 0x10000);
    auto wholeTable = [&](const std::array<int, 8>& widths) {
        int sum = std::accumulate(widths.begin(), widths.end(), 0);
        std::array<float, 8> ratios{};
        if (sum > 1)
            for (int i = 0; i < 8; ++i) ratios[i] = static_cast<float>(widths[i]) / static_cast<float>(sum);
        float best = std::numeric_limits<float>::max();
        int bestIndex = -1;
        for (int j = 0; j < PATTERN_COUNT; ++j) {
            const auto& t = table[j];
            float error = 0;
            for (int k = 0; k < 8; ++k) error += (t[k] - ratios[k]) * (t[k] - ratios[k]);
            // Strictly less, so the earliest of equally near patterns is kept.
            if (error < best) {
                best = error;
                bestIndex = j;
            }
        }
        return SYMBOL_TABLE[bestIndex] + 0x10000;
    };
    std::mt19937 rng(929);
    for (int n = 0; n < 5000; ++n) {
        std::array<int, 8> widths;
        int scale = 1 + static_cast<int>(rng() % 8);
        // A codeword element is at most 6 modules wide. Scale 1 draws widths 0 to 8, scale 8 draws
        // 0 to 50.
        for (int& w : widths) w = static_cast<int>(rng() % (6 * scale + 3)); // zeros and over-wide elements too
        ASSERT_EQ(CodewordDecoder::ClosestDecodedValue(widths), wholeTable(widths)) << ::testing::PrintToString(widths);
    }
    // equally near patterns: the first in table order
    EXPECT_EQ(CodewordDecoder::ClosestDecodedValue({0, 0, 0, 0, 0, 0, 0, 0}), wholeTable({0, 0, 0, 0, 0, 0, 0, 0}));
}
