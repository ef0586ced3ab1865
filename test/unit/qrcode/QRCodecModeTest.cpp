/*
 * Copyright 2026 Ormix developers
 */
#include "qrcode/QRCodecMode.h"
#include "qrcode/QRDataMask.h"
#include "qrcode/QRVersion.h"

#include "Error.h"

#include <gtest/gtest.h>

using namespace Ormix;
using namespace Ormix::QRCode;

// Pins down the QR tables for codec modes, for the widths of count, mode and terminator fields,
// and for data mask bits. Modes and widths are compared with literal values, masks with a second
// set of formulas written out in the test. Bad mode bits must raise a Format error, and mask
// numbers out of range std::invalid_argument.
TEST(QRCodecModeTest, ModeForBits)
{
    EXPECT_EQ(CodecModeForBits(0x0D, Type::Model2), CodecMode::Hanzi);
    EXPECT_EQ(CodecModeForBits(0x07, Type::Model1), CodecMode::ECI);
    EXPECT_EQ(CodecModeForBits(3, Type::Micro), CodecMode::Kanji);
    EXPECT_EQ(CodecModeForBits(6, Type::rMQR), CodecMode::FNC1SecondPosition);
    EXPECT_EQ(CodecModeForBits(7, Type::rMQR), CodecMode::ECI);
    // The first entry spells out std::pair because the element type of the list is deduced from
    // it; the bare braces after it then convert.
    for (auto [bits, type] : {std::pair{6, Type::Model2},
                              {0x0A, Type::Model2},
                              {0x0F, Type::Model1},
                              {4, Type::Micro},
                              {8, Type::rMQR},
                              {-1, Type::Model2}}) {
        SCOPED_TRACE(bits);
        try {
            CodecModeForBits(bits, type);
            // Reached only if nothing was thrown. It records the failure without leaving the test,
            // so the remaining pairs are still tried.
            ADD_FAILURE() << "no error";
        } catch (const Error& e) {
            EXPECT_EQ(e.type(), Error::Format);
            EXPECT_EQ(e.msg(), "Invalid codec mode");
        }
    }
}

TEST(QRCodecModeTest, CharacterCountBits)
{
    // Count widths of full-size QR symbols change at versions 10 and 27, so 9 and 10 stand on
    // either side of the first step.
    EXPECT_EQ(CharacterCountBits(CodecMode::Numeric, *Version::Model2(9)), 10);
    EXPECT_EQ(CharacterCountBits(CodecMode::Numeric, *Version::Model2(10)), 12);
    EXPECT_EQ(CharacterCountBits(CodecMode::Byte, *Version::Model2(10)), 16);
    EXPECT_EQ(CharacterCountBits(CodecMode::Hanzi, *Version::Model2(27)), 12);
    EXPECT_EQ(CharacterCountBits(CodecMode::Alphanumeric, *Version::Model2(40)), 13);
    // Zero means there is no count field: ECI has none, and M1, M2 and rMQR lack the other modes
    // expected as 0 below.
    EXPECT_EQ(CharacterCountBits(CodecMode::ECI, *Version::Model2(40)), 0);
    EXPECT_EQ(CharacterCountBits(CodecMode::Byte, *Version::Micro(2)), 0);
    EXPECT_EQ(CharacterCountBits(CodecMode::Alphanumeric, *Version::Micro(1)), 0);
    EXPECT_EQ(CharacterCountBits(CodecMode::Numeric, *Version::Micro(1)), 3);
    EXPECT_EQ(CharacterCountBits(CodecMode::Kanji, *Version::Micro(4)), 4);
    EXPECT_EQ(CharacterCountBits(CodecMode::Numeric, *Version::rMQR(1)), 4);
    EXPECT_EQ(CharacterCountBits(CodecMode::Numeric, *Version::rMQR(32)), 9);
    EXPECT_EQ(CharacterCountBits(CodecMode::Byte, *Version::rMQR(11)), 3);
    EXPECT_EQ(CharacterCountBits(CodecMode::Kanji, *Version::rMQR(22)), 7);
    EXPECT_EQ(CharacterCountBits(CodecMode::Hanzi, *Version::rMQR(22)), 0);
    // M1 holds numeric data only and therefore spends no bits on a mode indicator.
    EXPECT_EQ(CodecModeBitsLength(*Version::Micro(1)), 0);
    EXPECT_EQ(CodecModeBitsLength(*Version::Micro(4)), 3);
    EXPECT_EQ(CodecModeBitsLength(*Version::rMQR(4)), 3);
    EXPECT_EQ(CodecModeBitsLength(*Version::Model1(4)), 4);
    // Micro QR terminators grow with the version as 2 * version + 1, so M3 has 7 bits.
    EXPECT_EQ(TerminatorBitsLength(*Version::Micro(3)), 7);
    EXPECT_EQ(TerminatorBitsLength(*Version::rMQR(3)), 3);
    EXPECT_EQ(TerminatorBitsLength(*Version::Model2(3)), 4);
}

TEST(QRDataMaskTest, MasksOfTheStandard)
{
    // ISO/IEC 18004 Table 10 with i the row and j the column.
    auto standard = [](int mask, int i, int j) {
        switch (mask) {
        case 0:
            return (i + j) % 2 == 0;
        case 1:
            return i % 2 == 0;
        case 2:
            return j % 3 == 0;
        case 3:
            return (i + j) % 3 == 0;
        case 4:
            // Integer division makes blocks of 2 rows by 3 columns: row 1, column 3 gives 0 + 1,
            // which is odd, so the bit is not set.
            return (i / 2 + j / 3) % 2 == 0;
        case 5:
            // True only when both remainders are 0, that is when i * j is a multiple of 6: row 2,
            // column 3 qualifies, row 1, column 3 does not.
            return (i * j) % 2 + (i * j) % 3 == 0;
        case 6:
            return ((i * j) % 2 + (i * j) % 3) % 2 == 0;
        default:
            return ((i + j) % 2 + (i * j) % 3) % 2 == 0;
        }
    };
    // GetDataMaskBit takes the column first and the reference formula the row, hence the swapped
    // arguments. Each pattern repeats within 12 modules, so a 30 by 30 grid covers full periods.
    for (int mask = 0; mask < 8; ++mask)
        for (int y = 0; y < 30; ++y)
            for (int x = 0; x < 30; ++x)
                ASSERT_EQ(GetDataMaskBit(mask, x, y), standard(mask, y, x)) << mask << " " << x << " " << y;
    // Micro QR masks 00..11 are the QR masks 1, 4, 6, 7
    const int micro[] = {1, 4, 6, 7};
    for (int mask = 0; mask < 4; ++mask)
        for (int y = 0; y < 17; ++y)
            for (int x = 0; x < 17; ++x) ASSERT_EQ(GetDataMaskBit(mask, x, y, true), standard(micro[mask], y, x));
    // Mask 4 is valid for full-size QR, as the first loop shows, but Micro QR has only 0 to 3.
    EXPECT_THROW(GetDataMaskBit(4, 0, 0, true), std::invalid_argument);
    EXPECT_THROW(GetDataMaskBit(8, 0, 0), std::invalid_argument);
    EXPECT_THROW(GetDataMaskBit(-1, 0, 0), std::invalid_argument);
}
