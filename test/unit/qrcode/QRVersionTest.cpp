/*
 * Copyright 2026 Ormix developers
 */
#include "qrcode/QRVersion.h"

#include <gtest/gtest.h>

#include <vector>

using namespace Ormix;
using namespace Ormix::QRCode;

namespace {

// In a function pattern the set modules are those reserved for finders, timing, alignment and
// format, so the unset ones are left for data. Version 1 has 21 x 21 = 441 modules, of which 208
// stay unset, exactly 26 codewords.
int CountUnset(const BitMatrix& bm)
{
    // Negating get() gives a bool that adds 1 for an unset module and 0 for a set one.
    int n = 0;
    for (int y = 0; y < bm.height(); ++y)
        for (int x = 0; x < bm.width(); ++x) n += !bm.get(x, y);
    return n;
}

// ISO/IEC 18004 Annex E: n = version / 7 + 2 centres from 6 to 4 v + 10, equally spaced by an even step from the
// far end (version 32 has the one irregular step of 26).
std::vector<int> AlignmentFormula(int v)
{
    // Version 1 has no alignment patterns. Without this exit the formula would yield centres 6 and
    // 14.
    if (v == 1) return {};
    int n = v / 7 + 2;
    int last = 4 * v + 10;
    // The integer division must come before the final * 2, which keeps the step even. For version
    // 7, n is 3 and the step is 35 / 4 * 2 = 16. Version 32 would come out as 28 without the
    // special case.
    int step = v == 32 ? 26 : (4 * v + 2 * n + 1) / (2 * n - 2) * 2;
    std::vector<int> res(n);
    res[0] = 6;
    // Filling runs from the far end and stops before index 0, so an uneven gap falls between the
    // first two centres. Version 40 steps by 28 from 170 down to 30, which leaves 24 to the fixed
    // 6.
    for (int i = n - 1; i > 0; --i) res[i] = last - (n - 1 - i) * step;
    return res;
}

} // namespace

TEST(QRVersionTest, Model2TablesAreConsistent)
{
    // ISO/IEC 18004 Table 1, codewords per version
    const int capacity[40] = {26,   44,   70,   100,  134,  172,  196,  242,  292,  346,  404,  466,  532,  581,
                              655,  733,  815,  901,  991,  1085, 1156, 1258, 1364, 1474, 1588, 1706, 1828, 1921,
                              2051, 2185, 2323, 2465, 2611, 2761, 2876, 3034, 3196, 3362, 3532, 3706};
    for (int v = 1; v <= 40; ++v) {
        SCOPED_TRACE(v);
        auto version = Version::Model2(v);
        // The ASSERT ends the test here, because the checks below dereference the pointer.
        ASSERT_NE(version, nullptr);
        EXPECT_EQ(version->versionNumber(), v);
        EXPECT_TRUE(version->isModel2());
        EXPECT_EQ(version->dimension(), 17 + 4 * v);
        EXPECT_EQ(version->codewordCount(), capacity[v - 1]);
        // The level only shifts codewords between data and error correction, so all four must add
        // up to the same total. Version 14 at Low has 3 x 115 + 116 = 461 data codewords plus 4 x
        // 30 for correction, which makes 581.
        for (int l = 0; l < 4; ++l) {
            const auto& ecb = version->blocksForLevel(static_cast<ErrorCorrectionLevel>(l));
            EXPECT_EQ(ecb.totalCodewords(), capacity[v - 1]);
            EXPECT_GE(ecb.groups[0].blockCount, 1);
            // A second group holds blocks one data codeword longer than the first. When it has no
            // blocks, its length must be 0 too.
            if (ecb.groups[1].blockCount)
                EXPECT_EQ(ecb.groups[1].dataPerBlock, ecb.groups[0].dataPerBlock + 1);
            else
                EXPECT_EQ(ecb.groups[1].dataPerBlock, 0);
        }
        EXPECT_EQ(version->alignmentCenters(), AlignmentFormula(v));
        // The data modules hold exactly the codewords plus 0, 3, 4 or 7 remainder bits.
        int dataModules = CountUnset(version->buildFunctionPattern());
        // Version 2 leaves 359 modules: 44 whole codewords and 7 remainder bits.
        EXPECT_EQ(dataModules / 8, capacity[v - 1]);
        int remainder = dataModules % 8;
        EXPECT_TRUE(remainder == 0 || remainder == 3 || remainder == 4 || remainder == 7) << remainder;
    }
    EXPECT_EQ(Version::Model2(0), nullptr);
    EXPECT_EQ(Version::Model2(41), nullptr);
    // 19 x 118 + 6 x 119 = 2956, the largest data capacity at Low.
    EXPECT_EQ(Version::Model2(40)->blocksForLevel(ErrorCorrectionLevel::Low).totalDataCodewords(), 2956);
}

TEST(QRVersionTest, TellingRows)
{
    struct Case
    {
        const Version* version;
        ErrorCorrectionLevel level;
        // The initialisers give the correction codewords per block, then two groups of block count
        // and data codewords per block. An empty {} is all zeros and stands for a level the
        // version does not offer.
        ECBlocks expected;
    } cases[] = {
        {Version::Model2(1), ErrorCorrectionLevel::Low, {7, {{{1, 19}, {0, 0}}}}},
        {Version::Model2(1), ErrorCorrectionLevel::Medium, {10, {{{1, 16}, {0, 0}}}}},
        {Version::Model2(1), ErrorCorrectionLevel::Quality, {13, {{{1, 13}, {0, 0}}}}},
        {Version::Model2(1), ErrorCorrectionLevel::High, {17, {{{1, 9}, {0, 0}}}}},
        {Version::Model2(2), ErrorCorrectionLevel::Low, {10, {{{1, 34}, {0, 0}}}}},
        {Version::Model2(2), ErrorCorrectionLevel::High, {28, {{{1, 16}, {0, 0}}}}},
        {Version::Model2(14), ErrorCorrectionLevel::Low, {30, {{{3, 115}, {1, 116}}}}},
        {Version::Model2(14), ErrorCorrectionLevel::Medium, {24, {{{4, 40}, {5, 41}}}}},
        {Version::Model2(14), ErrorCorrectionLevel::Quality, {20, {{{11, 16}, {5, 17}}}}},
        {Version::Model2(14), ErrorCorrectionLevel::High, {24, {{{11, 12}, {5, 13}}}}},
        {Version::Model2(40), ErrorCorrectionLevel::Low, {30, {{{19, 118}, {6, 119}}}}},
        {Version::Model2(40), ErrorCorrectionLevel::Medium, {28, {{{18, 47}, {31, 48}}}}},
        {Version::Model2(40), ErrorCorrectionLevel::Quality, {30, {{{34, 24}, {34, 25}}}}},
        {Version::Model2(40), ErrorCorrectionLevel::High, {30, {{{20, 15}, {61, 16}}}}},
        {Version::rMQR(1), ErrorCorrectionLevel::Medium, {7, {{{1, 6}, {0, 0}}}}},
        {Version::rMQR(1), ErrorCorrectionLevel::High, {10, {{{1, 3}, {0, 0}}}}},
        {Version::rMQR(1), ErrorCorrectionLevel::Low, {}},
        {Version::Model1(5), ErrorCorrectionLevel::High, {44, {{{2, 23}, {0, 0}}}}},
        {Version::Model1(14), ErrorCorrectionLevel::Quality, {60, {{{5, 62}, {0, 0}}}}},
        {Version::Micro(1), ErrorCorrectionLevel::Low, {2, {{{1, 3}, {0, 0}}}}},
        {Version::Micro(1), ErrorCorrectionLevel::Medium, {}},
        {Version::Micro(4), ErrorCorrectionLevel::Quality, {14, {{{1, 10}, {0, 0}}}}},
        {Version::Micro(4), ErrorCorrectionLevel::High, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.version->versionNumber() << " " << ToString(c.level));
        const auto& ecb = c.version->blocksForLevel(c.level);
        EXPECT_EQ(ecb.ecCodewordsPerBlock, c.expected.ecCodewordsPerBlock);
        for (int g = 0; g < 2; ++g) {
            EXPECT_EQ(ecb.groups[g].blockCount, c.expected.groups[g].blockCount);
            EXPECT_EQ(ecb.groups[g].dataPerBlock, c.expected.groups[g].dataPerBlock);
        }
    }
    // These lists are written out by hand, so they check the tables independently of
    // AlignmentFormula.
    EXPECT_EQ(Version::Model2(2)->alignmentCenters(), (std::vector<int>{6, 18}));
    EXPECT_EQ(Version::Model2(40)->alignmentCenters(), (std::vector<int>{6, 30, 58, 86, 114, 142, 170}));
}

TEST(QRVersionTest, RMQRTablesAreConsistent)
{
    // ISO/IEC 23941 codewords per version
    const int capacity[32] = {13, 21, 32, 44, 68,  21,  33, 49, 66,  99,  15,  31, 47, 67,  89,  132,
                              21, 41, 60, 85, 113, 166, 51, 74, 103, 136, 199, 61, 88, 122, 160, 232};
    // Expected alignment columns, in the same order as the widths below. Width 27 has none.
    const std::vector<int> columns[] = {{}, {21}, {19, 39}, {25, 51}, {23, 49, 75}, {27, 55, 83, 111}};
    const int widths[] = {27, 43, 59, 77, 99, 139};
    for (int v = 1; v <= 32; ++v) {
        SCOPED_TRACE(v);
        auto version = Version::rMQR(v);
        ASSERT_NE(version, nullptr);
        EXPECT_TRUE(version->isRMQR());
        EXPECT_EQ(version->codewordCount(), capacity[v - 1]);
        // High is used because Low has an all-zero row in rMQR, as version 1 shows in TellingRows.
        EXPECT_EQ(version->blocksForLevel(ErrorCorrectionLevel::High).totalCodewords(), capacity[v - 1]);
        auto size = version->symbolSize();
        EXPECT_TRUE(Version::IsValidSize(size, Type::rMQR));
        // Number() must invert symbolSize(), so no two rMQR versions may share a size.
        EXPECT_EQ(Version::Number(size), v);
        for (int i = 0; i < 6; ++i) {
            if (widths[i] == size.x) { EXPECT_EQ(version->alignmentCenters(), columns[i]); }
        }
        // The division drops remainder bits, so only whole codewords are compared.
        EXPECT_EQ(CountUnset(version->buildFunctionPattern()) / 8, capacity[v - 1]);
    }
    EXPECT_EQ(Version::rMQR(33), nullptr);
}

TEST(QRVersionTest, MicroAndModel1Capacities)
{
    // M1 and M3 end their data in a 4-bit codeword.
    const int bitsMissing[] = {4, 0, 4, 0};
    for (int v = 1; v <= 4; ++v) {
        SCOPED_TRACE(v);
        auto version = Version::Micro(v);
        EXPECT_EQ(version->dimension(), 9 + 2 * v);
        // M1 has 5 codewords but only 5 x 8 - 4 = 36 data modules.
        EXPECT_EQ(CountUnset(version->buildFunctionPattern()), 8 * version->codewordCount() - bitsMissing[v - 1]);
        EXPECT_EQ(version->dataMaskCount(), 4);
    }
    EXPECT_EQ(Version::Micro(5), nullptr);
    for (int v = 1; v <= 14; ++v) {
        auto version = Version::Model1(v);
        EXPECT_EQ(version->dimension(), 17 + 4 * v);
        EXPECT_EQ(version->codewordCount(), version->blocksForLevel(ErrorCorrectionLevel::Low).totalCodewords());
    }
    EXPECT_EQ(Version::Model1(15), nullptr);
}

TEST(QRVersionTest, SizesAndNumbers)
{
    EXPECT_EQ(Version::Number(PointI(21, 21)), 1);
    // 17 x 17 is M4, since 9 + 2 x 4 = 17. Model 2 starts at 21.
    EXPECT_EQ(Version::Number(PointI(17, 17)), 4);
    EXPECT_EQ(Version::Number(PointI(43, 7)), 1);
    EXPECT_EQ(Version::Number(PointI(139, 17)), 32);
    EXPECT_EQ(Version::Number(PointI(23, 23)), 0);
    // Width comes first, so the turned 43 x 7 symbol has no number.
    EXPECT_EQ(Version::Number(PointI(7, 43)), 0);
    EXPECT_FALSE(Version::IsValidSize({25, 25}, Type::Micro));
    // Model 1 sizes are valid up to version 32 (17 + 4 x 32 = 145), although Version::Model1 has
    // rows only up to 14.
    EXPECT_TRUE(Version::IsValidSize({145, 145}, Type::Model1));
    EXPECT_FALSE(Version::IsValidSize({149, 149}, Type::Model1));
    EXPECT_TRUE(Version::IsValidSize({177, 177}, Type::Model2));
    EXPECT_FALSE(Version::IsValidSize({29, 7}, Type::rMQR));
    EXPECT_TRUE(Version::HasValidSize(BitMatrix(27, 11)));
    EXPECT_FALSE(Version::HasValidSize(BitMatrix(19, 19)));
    EXPECT_EQ(Version::SymbolSize(32, Type::Model1), PointI(145, 145));
    EXPECT_EQ(Version::SymbolSize(41, Type::Model2), PointI(0, 0));
    EXPECT_EQ(Version::SymbolSize(11, Type::rMQR), PointI(27, 11));
    // Comparing pointers requires ReadVersion to return the very table entry that Version::Micro
    // returns.
    EXPECT_EQ(ReadVersion(BitMatrix(15, 15), Type::Micro), Version::Micro(3));
    EXPECT_EQ(ReadVersion(BitMatrix(177, 177), Type::Model1), nullptr);
}

TEST(QRVersionTest, VersionInformation)
{
    // ISO/IEC 18004 Annex D, Table D.1
    EXPECT_EQ(Version::VersionInformationBits(7), 0x07C94);
    EXPECT_EQ(Version::VersionInformationBits(21), 0x15683);
    EXPECT_EQ(Version::VersionInformationBits(40), 0x28C69);
    // Symbols carry version information only from version 7 on. The top 6 of its 18 bits are the
    // version number: 0x07C94 >> 12 is 7.
    for (int v = 7; v <= 40; ++v) {
        SCOPED_TRACE(v);
        int bits = Version::VersionInformationBits(v);
        EXPECT_EQ(Version::DecodeVersionInformation(bits, 0), Version::Model2(v));
        // One readable copy is enough, even with three wrong bits. For version 7 the flips give
        // 0x27C85, whose top bits alone would say 39.
        EXPECT_EQ(Version::DecodeVersionInformation(-1, bits ^ 0b100000000000010001), Version::Model2(v));
        // Four wrong bits in both copies are beyond correction, so the result must be null and not
        // a guessed version.
        EXPECT_EQ(Version::DecodeVersionInformation(bits ^ 0b1111, bits ^ 0b11110000), nullptr);
    }
}
