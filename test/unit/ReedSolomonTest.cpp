/*
 * Copyright 2026 Ormix developers
 */
#include "GenericGF.h"
#include "GenericGFPoly.h"
#include "ReedSolomonDecoder.h"
#include "ReedSolomonEncoder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <numeric>
#include <random>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

using namespace Ormix;

namespace {

// Expected parameters of one field. The accessor is held as a function pointer, so building the
// table constructs no field and the test can call the accessor twice to compare the instances.
struct FieldCase
{
    const char* name;
    const GenericGF& (*field)();
    int size;
    int primitive;
    int rootBase;
};

// The primitive polynomial is written with its leading bit, which equals the field size: 0x13 is
// 16 + 3. SlowMultiply depends on this, because its XOR must clear the overflow bit.
const FieldCase kFields[] = {
    {"AztecData12", &GenericGF::AztecData12, 4096, 0x1069, 1},
    {"AztecData10", &GenericGF::AztecData10, 1024, 0x409, 1},
    {"AztecData8", &GenericGF::AztecData8, 256, 0x12D, 1},
    {"AztecData6", &GenericGF::AztecData6, 64, 0x43, 1},
    {"AztecParam", &GenericGF::AztecParam, 16, 0x13, 1},
    {"QRCodeField256", &GenericGF::QRCodeField256, 256, 0x11D, 0},
    {"DataMatrixField256", &GenericGF::DataMatrixField256, 256, 0x12D, 1},
    {"MaxiCodeField64", &GenericGF::MaxiCodeField64, 64, 0x43, 1},
};

// Carry-less multiplication reduced by the primitive polynomial: an oracle independent of the tables.
int SlowMultiply(int a, int b, int primitive, int size)
{
    // Shift-and-add with XOR as addition. For 8 * 2 in the 16-element field: the low bit of 2 is
    // clear, a becomes 16 and is reduced by 0x13 to 3, then the next bit of b adds that 3, giving
    // 3.
    int result = 0;
    for (; b != 0; b >>= 1) {
        if (b & 1) result ^= a;
        a <<= 1;
        // a was below size before the shift, so it is below 2 * size now and a single XOR brings
        // it back into the field.
        if (a & size) a ^= primitive;
    }
    return result;
}

// Counts the positions that differ (Hamming distance). b must be at least as long as a, since only
// the length of a bounds the loop.
int Distance(const std::vector<int>& a, const std::vector<int>& b)
{
    int d = 0;
    for (size_t i = 0; i < a.size(); ++i) d += a[i] != b[i];
    return d;
}

// Recomputes the last ecCount entries from the data in front of them; the block is a codeword
// exactly when nothing changes. This judges a decoder result without using the decoder.
bool IsCodeword(const GenericGF& field, std::vector<int> block, int ecCount)
{
    auto copy = block;
    ReedSolomonEncoder(field).encode(copy, ecCount);
    return copy == block;
}

// Draws random data, leaves the last ecCount entries at zero and lets the encoder fill them. The
// generator is taken by reference, so successive calls give different blocks while a fixed seed
// keeps the run repeatable.
std::vector<int> RandomCodeword(const GenericGF& field, int dataCount, int ecCount, std::mt19937& rng)
{
    std::uniform_int_distribution<int> value(0, field.size() - 1);
    std::vector<int> block(dataCount + ecCount);
    for (int i = 0; i < dataCount; ++i) block[i] = value(rng);
    ReedSolomonEncoder(field).encode(block, ecCount);
    return block;
}

// Flips `count` distinct codewords by random non-zero values; positions 0 and size - 1 are picked first in
// alternate calls so that both ends of the block are exercised.
void AddErrors(std::vector<int>& block, int count, int fieldSize, std::mt19937& rng, bool ends)
{
    // A shuffled list of all indexes: its first count entries are distinct, so exactly that many
    // positions get changed. count must not exceed the block size.
    std::vector<int> positions(block.size());
    std::iota(positions.begin(), positions.end(), 0);
    std::shuffle(positions.begin(), positions.end(), rng);
    // Two slots are needed to force both ends. Swapping inside the list keeps it a permutation,
    // and the second swap leaves slot 0 alone because index 0 is already there and is not the one
    // searched for.
    if (ends && count >= 2) {
        std::iter_swap(positions.begin(), std::find(positions.begin(), positions.end(), 0));
        std::iter_swap(positions.begin() + 1,
                       std::find(positions.begin(), positions.end(), static_cast<int>(block.size()) - 1));
    }
    // Starts at 1 because XOR with 0 would change nothing and the block would hold fewer errors
    // than asked for. The result stays in the field since its size is a power of two.
    std::uniform_int_distribution<int> value(1, fieldSize - 1);
    for (int i = 0; i < count; ++i) block[positions[i]] ^= value(rng);
}

} // namespace

TEST(ReedSolomonTest, FieldTablesMatchTheirPrimitivePolynomials)
{
    for (const auto& c : kFields) {
        SCOPED_TRACE(c.name);
        const GenericGF& f = c.field();
        // Repeated calls must return the same object, not an equal one.
        EXPECT_EQ(&f, &c.field());
        EXPECT_EQ(f.size(), c.size);
        EXPECT_EQ(f.rootBase(), c.rootBase);
        // alpha = 2 generates the whole multiplicative group, and the power table repeats with period size - 1.
        std::vector<bool> seen(c.size, false);
        for (int i = 0; i < c.size - 1; ++i) {
            ASSERT_FALSE(seen[f.exp(i)]);
            seen[f.exp(i)] = true;
            EXPECT_EQ(f.log(f.exp(i)), i);
            EXPECT_EQ(f.exp(i + c.size - 1), f.exp(i));
            EXPECT_EQ(f.exp(i + 1), SlowMultiply(f.exp(i), 2, c.primitive, c.size));
        }
        // Together with the periodicity check at i = 0 this fixes exp(0) = 1, and from there the
        // doubling check determines the following powers.
        EXPECT_EQ(f.exp(c.size - 1), 1);
        // The loop above reaches index 2 * size - 3. This is the last index exp accepts: for size
        // 16, exp(31) equals exp(16), one period of 15 earlier.
        EXPECT_EQ(f.exp(2 * c.size - 1), f.exp(c.size));
        std::mt19937 rng(c.size);
        std::uniform_int_distribution<int> value(0, c.size - 1);
        for (int i = 0; i < 2000; ++i) {
            int a = value(rng), b = value(rng);
            // The operands may be 0, which has no logarithm, so multiply has to give 0 there
            // without going through the log table.
            ASSERT_EQ(f.multiply(a, b), SlowMultiply(a, b, c.primitive, c.size)) << a << " * " << b;
            if (a != 0) { ASSERT_EQ(f.multiply(a, f.inverse(a)), 1); }
        }
        EXPECT_THROW(f.exp(2 * c.size), std::out_of_range);
        EXPECT_THROW(f.exp(-1), std::out_of_range);
        EXPECT_THROW(f.log(c.size), std::out_of_range);
        // Written out instead of EXPECT_THROW so that the message is checked too. Zero is an
        // element of the field without a logarithm and raises invalid_argument, while a value
        // outside the field raises out_of_range.
        try {
            f.log(0);
            ADD_FAILURE() << "log(0) did not raise";
        } catch (const std::invalid_argument& e) {
            EXPECT_STREQ(e.what(), "a == 0");
        }
    }
}

TEST(ReedSolomonTest, FieldsWithEqualParametersAreDistinctInstances)
{
    const auto& az8 = GenericGF::AztecData8();
    const auto& dm = GenericGF::DataMatrixField256();
    const auto& az6 = GenericGF::AztecData6();
    const auto& mc = GenericGF::MaxiCodeField64();
    // Compared by address: size, primitive polynomial and root base agree, yet each accessor has
    // its own object.
    EXPECT_NE(&az8, &dm);
    EXPECT_NE(&az6, &mc);
    // Covers every exponent that exp accepts, 0 to 2 * size - 1.
    for (int i = 0; i < 2 * 256; ++i) ASSERT_EQ(az8.exp(i), dm.exp(i));
    for (int i = 0; i < 2 * 64; ++i) ASSERT_EQ(az6.exp(i), mc.exp(i));
}

TEST(ReedSolomonTest, PolynomialArithmetic)
{
    const auto& f = GenericGF::QRCodeField256();
    // A list of zeros collapses to the zero polynomial, whose degree is reported as 0 like that of
    // any constant. Only isZero() tells the two apart.
    GenericGFPoly zero(f, std::vector<int>{0, 0, 0});
    EXPECT_TRUE(zero.isZero());
    EXPECT_EQ(zero.degree(), 0);
    EXPECT_EQ(zero.evaluateAt(0), 0);

    // Coefficients are given from the highest power down, so this is 3x^2 + 7x + 1. Asking for a
    // power above the degree yields 0.
    GenericGFPoly p(f, std::vector<int>{0, 0, 3, 7, 1}); // leading zeros drop out
    EXPECT_EQ(p.degree(), 2);
    EXPECT_EQ(p.coefficient(2), 3);
    EXPECT_EQ(p.coefficient(0), 1);
    EXPECT_EQ(p.coefficient(5), 0);
    EXPECT_EQ(p.evaluateAt(0), 1);
    EXPECT_EQ(p.evaluateAt(1), 3 ^ 7 ^ 1);
    // Horner's scheme by hand: 3 * 2 = 6, 6 ^ 7 = 1, 1 * 2 = 2, 2 ^ 1 = 3.
    EXPECT_EQ(p.evaluateAt(2), f.multiply(f.multiply(3, 2) ^ 7, 2) ^ 1);

    GenericGFPoly same = p;
    // Addition is XOR, so a polynomial plus itself vanishes. The sum is formed in place, hence the
    // copy: p is still needed for the division below.
    GenericGFPoly copy = p;
    EXPECT_TRUE(copy.addOrSubtract(same).isZero());

    try {
        GenericGFPoly q;
        p.divide(zero, q);
        ADD_FAILURE() << "division by zero did not raise";
    } catch (const std::invalid_argument& e) {
        EXPECT_STREQ(e.what(), "Divide by 0");
    }

    // Division property: dividend = quotient * divisor + remainder with deg(remainder) < deg(divisor).
    std::mt19937 rng(7);
    std::uniform_int_distribution<int> value(0, 255);
    for (int trial = 0; trial < 200; ++trial) {
        // The lengths run through 1 to 30 and 1 to 7 independently, which includes dividends
        // shorter than the divisor: trial 30 divides a constant by three coefficients.
        std::vector<int> a(1 + trial % 30), b(1 + trial % 7);
        for (int& c : a) c = value(rng);
        for (int& c : b) c = value(rng);
        // Forces a non-zero leading coefficient, so the divisor is never zero and keeps its full
        // degree.
        b[0] |= 1;
        GenericGFPoly dividend(f, a), divisor(f, b), quotient;
        // divide turns its own object into the remainder and writes the quotient to the second
        // argument, so it works on a copy and the dividend stays available for the comparison.
        GenericGFPoly remainder = dividend;
        remainder.divide(divisor, quotient);
        // The isZero() test is needed for constant divisors: the zero remainder has degree 0,
        // which is not below the divisor's degree 0.
        EXPECT_TRUE(remainder.isZero() || remainder.degree() < divisor.degree());
        quotient.multiply(divisor).addOrSubtract(remainder);
        ASSERT_EQ(quotient.coefficients(), dividend.coefficients()) << "trial " << trial;
    }
}

// ISO/IEC 18004 Annex A: generator polynomial for 7 EC codewords, as exponents of alpha.
TEST(ReedSolomonTest, QRGeneratorOfDegree7)
{
    const auto& f = GenericGF::QRCodeField256();
    ReedSolomonEncoder encoder(f);
    const auto& g = encoder.buildGenerator(7);
    // Highest power first, like coefficients(). The leading 0 stands for alpha^0 = 1, meaning the
    // generator is monic.
    const int exponents[] = {0, 87, 229, 146, 149, 238, 102, 21};
    ASSERT_EQ(g.degree(), 7);
    for (int i = 0; i <= 7; ++i) EXPECT_EQ(f.log(g.coefficients()[i]), exponents[i]) << i;
    // References to cached generators stay valid while the cache grows.
    const auto* before = &encoder.buildGenerator(3);
    encoder.buildGenerator(60);
    EXPECT_EQ(before, &encoder.buildGenerator(3));
}

// Published examples: ISO/IEC 18004 Annex I ("01234567", version 1-M) and ISO/IEC 16022 ("123456", 10x10).
TEST(ReedSolomonTest, EncodesPublishedExamples)
{
    struct Case
    {
        const char* name;
        const GenericGF& field;
        std::vector<int> block;
        int ecCount;
    };
    // Each block is the complete codeword, with the last ecCount entries as the expected parity:
    // the second has data 142, 164, 186 followed by five parity values.
    const Case cases[] = {
        {"QR 1-M",
         GenericGF::QRCodeField256(),
         {0x10, 0x20, 0x0C, 0x56, 0x61, 0x80, 0xEC, 0x11, 0xEC, 0x11, 0xEC, 0x11, 0xEC,
          0x11, 0xEC, 0x11, 0xA5, 0x24, 0xD4, 0xC1, 0xED, 0x36, 0xC7, 0x87, 0x2C, 0x55},
         10},
        {"Data Matrix 10x10", GenericGF::DataMatrixField256(), {142, 164, 186, 114, 25, 5, 88, 102}, 5},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto block = c.block;
        // Clears the expected parity, so the comparison passes only if encode really computes it.
        std::fill(block.end() - c.ecCount, block.end(), 0);
        ReedSolomonEncoder(c.field).encode(block, c.ecCount);
        EXPECT_EQ(block, c.block);
        EXPECT_TRUE(ReedSolomonDecode(c.field, block, c.ecCount));
        EXPECT_EQ(block, c.block);
    }
}

TEST(ReedSolomonTest, EncoderRejectsBadArguments)
{
    ReedSolomonEncoder encoder(GenericGF::DataMatrixField256());
    // Valid counts leave at least one data entry: with six entries, 6 leaves no data and 7 exceeds
    // the block.
    for (int ecCount : {0, -1, -5, 6, 7}) {
        SCOPED_TRACE(ecCount);
        std::vector<int> message(6, 1);
        try {
            encoder.encode(message, ecCount);
            ADD_FAILURE() << "no exception";
        } catch (const std::invalid_argument& e) {
            EXPECT_STREQ(e.what(), "Invalid number of error correction code words");
        }
        // A rejected call must leave the message untouched.
        EXPECT_EQ(message, std::vector<int>(6, 1));
    }
    // 256 is the first value beyond this field, whose elements are 0 to 255.
    std::vector<int> outOfField = {1, 256, 0, 0};
    EXPECT_THROW(encoder.encode(outOfField, 2), std::invalid_argument);
    std::vector<int> negative = {-1, 2, 0, 0};
    EXPECT_THROW(encoder.encode(negative, 2), std::invalid_argument);

    // The code is linear, so zero data has zero parity. The 9s show that old contents of the
    // parity area are overwritten and do not enter the computation.
    std::vector<int> zeros = {0, 0, 0, 0, 9, 9, 9};
    encoder.encode(zeros, 3);
    EXPECT_EQ(zeros, std::vector<int>(7, 0));
}

TEST(ReedSolomonTest, DecoderEdgeCases)
{
    const auto& f = GenericGF::QRCodeField256();
    std::mt19937 rng(3);
    const auto good = RandomCodeword(f, 10, 8, rng);

    auto block = good;
    EXPECT_TRUE(ReedSolomonDecode(f, block, 8));
    EXPECT_EQ(block, good);

    // Without error-correction codewords nothing can be checked: accepted as is.
    auto garbage = std::vector<int>{1, 2, 3};
    EXPECT_TRUE(ReedSolomonDecode(f, garbage, 0));
    EXPECT_EQ(garbage, (std::vector<int>{1, 2, 3}));
    std::vector<int> empty;
    EXPECT_TRUE(ReedSolomonDecode(f, empty, 0));

    block = good;
    // The decoder answers bad arguments with false, where the encoder throws.
    EXPECT_FALSE(ReedSolomonDecode(f, block, -1));
    block = good;
    block[3] = 256;
    EXPECT_FALSE(ReedSolomonDecode(f, block, 8));
    block[3] = -1;
    EXPECT_FALSE(ReedSolomonDecode(f, block, 8));

    // One error-correction codeword detects an error but cannot correct it (the Aztec mode message may leave
    // just one): refused, not thrown.
    for (const GenericGF* field : {&f, &GenericGF::AztecData6(), &GenericGF::AztecData12()}) {
        auto one = RandomCodeword(*field, 9, 1, rng);
        one[2] ^= 1;
        EXPECT_FALSE(ReedSolomonDecode(*field, one, 1));
    }

    // Longer than the field's code length (255): a valid block passes, but an error cannot be located uniquely.
    auto tooLong = RandomCodeword(f, 292, 8, rng);
    block = tooLong;
    EXPECT_TRUE(ReedSolomonDecode(f, block, 8));
    block[0] ^= 1;
    EXPECT_FALSE(ReedSolomonDecode(f, block, 8));
}

// For every field: up to ecCount / 2 errors anywhere are corrected; one more is reported as failure, or, as
// any Reed-Solomon decoder may, mapped to another codeword within ecCount / 2 of the received block.
TEST(ReedSolomonTest, CorrectsUpToHalfTheErrorCodewords)
{
    struct Case
    {
        const char* name;
        const GenericGF& (*field)();
        int dataCount;
        int ecCount;
    };
    const Case cases[] = {
        {"AztecData12", &GenericGF::AztecData12, 300, 61},
        {"AztecData10", &GenericGF::AztecData10, 120, 40},
        {"AztecData8", &GenericGF::AztecData8, 60, 25},
        {"AztecData6", &GenericGF::AztecData6, 30, 14},
        {"AztecParam", &GenericGF::AztecParam, 4, 6},
        {"AztecParam compact", &GenericGF::AztecParam, 2, 5},
        {"QR 40-H", &GenericGF::QRCodeField256, 15, 30},
        {"QR 1-L", &GenericGF::QRCodeField256, 19, 7},
        {"DM 144", &GenericGF::DataMatrixField256, 156, 62},
        {"DM 10", &GenericGF::DataMatrixField256, 3, 5},
        {"MaxiCode primary", &GenericGF::MaxiCodeField64, 10, 10},
        {"MaxiCode secondary (one of two interleaved halves)", &GenericGF::MaxiCodeField64, 34, 28},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const GenericGF& f = c.field();
        // Rounded down: 7 parity entries correct 3 errors, and the seventh only helps detection.
        const int t = c.ecCount / 2;
        // The seed depends on the row alone, so adding or reordering rows does not change the
        // random blocks of the others.
        std::mt19937 rng(c.dataCount * 1000 + c.ecCount);
        int reported = 0, trials = 0;
        for (int trial = 0; trial < 12; ++trial) {
            const auto good = RandomCodeword(f, c.dataCount, c.ecCount, rng);
            for (int errors : {0, 1, t / 2, t}) {
                auto block = good;
                // Errors are forced to both ends in even trials here and in odd trials for the t +
                // 1 case below. With fewer than two errors the flag has no effect.
                AddErrors(block, errors, f.size(), rng, trial % 2 == 0);
                ASSERT_TRUE(ReedSolomonDecode(f, block, c.ecCount)) << errors << " errors, trial " << trial;
                ASSERT_EQ(block, good) << errors << " errors, trial " << trial;
            }
            // Kept unchanged, because the distance below is measured from what the decoder was
            // given, not from the original codeword.
            auto received = good;
            AddErrors(received, t + 1, f.size(), rng, trial % 2 == 1);
            auto block = received;
            ++trials;
            if (!ReedSolomonDecode(f, block, c.ecCount)) {
                ++reported;
                continue;
            }
            // Decoding succeeded although the original lies t + 1 errors away. That is acceptable
            // only if the result is a true codeword within t changes of the input.
            EXPECT_TRUE(IsCodeword(f, block, c.ecCount)) << "trial " << trial;
            EXPECT_LE(Distance(block, received), t) << "trial " << trial;
        }
        // Miscorrection of t + 1 errors is rare except for the tiny GF(16) codes.
        EXPECT_GE(reported, f.size() > 16 ? trials : trials * 2 / 3);
    }
}

TEST(ReedSolomonTest, ConcurrentDecodeOnSeveralThreads)
{
    // Each thread has its own generator, blocks and result flag, so only the field object and
    // whatever the decoder shares internally are used concurrently. The loop ends at the first
    // failure, which keeps a later success from overwriting it.
    auto work = [](const GenericGF& f, int dataCount, int ecCount, unsigned seed, bool* ok) {
        std::mt19937 rng(seed);
        for (int i = 0; i < 50 && *ok; ++i) {
            const auto good = RandomCodeword(f, dataCount, ecCount, rng);
            auto block = good;
            AddErrors(block, ecCount / 2, f.size(), rng, false);
            *ok = ReedSolomonDecode(f, block, ecCount) && block == good;
        }
    };
    bool ok[4] = {true, true, true, true};
    // std::thread copies its arguments; std::cref makes the threads work on the shared field
    // instance itself.
    std::thread threads[] = {
        std::thread(work, std::cref(GenericGF::QRCodeField256()), 15, 30, 1, &ok[0]),
        std::thread(work, std::cref(GenericGF::DataMatrixField256()), 156, 62, 2, &ok[1]),
        std::thread(work, std::cref(GenericGF::AztecData10()), 40, 20, 3, &ok[2]),
        std::thread(work, std::cref(GenericGF::MaxiCodeField64()), 10, 10, 4, &ok[3]),
    };
    // All threads must be joined before their flags are read, and destroying a thread that is
    // still joinable would end the program.
    for (auto& t : threads) t.join();
    for (bool b : ok) EXPECT_TRUE(b);
}
