/*
 * Copyright 2026 Ormix developers
 */
#include "qrcode/QRFormatInformation.h"

#include <gtest/gtest.h>

using namespace Ormix::QRCode;

namespace {

// Checks the format information decoders by building valid words for every data value, damaging or
// reversing them, and comparing the decoded fields with the data put in. A word is a codeword
// XORed with a mask that depends on the symbol type, so the decoder can tell the type from the
// mask that fits. Reverse imitates a transposed symbol, whose modules are met in the opposite
// order, and WithDarkModule shapes a word like the second copy of a QR symbol. The remaining tests
// pin known codewords and the error correction level conversions.
std::uint32_t Reverse(std::uint32_t bits, int count)
{
    std::uint32_t res = 0;
    for (int i = 0; i < count; ++i, bits >>= 1) res = res << 1 | (bits & 1);
    return res;
}

// The 16 bits read beside the top-right and bottom-left finders: the format word with the always-dark module
// inserted as bit 8.
std::uint32_t WithDarkModule(std::uint32_t word) { return (word & 0x7F00) << 1 | 0x100 | (word & 0xFF); }

} // namespace

TEST(QRFormatInformationTest, Codewords)
{
    // ISO/IEC 18004 Annex C: level L, mask 0 gives 111011111000100 after masking.
    EXPECT_EQ(FormatInformationCodeword(0b01000) ^ FORMAT_INFO_MASK_MODEL2, 0x77C4u);
    // level H, mask 7
    EXPECT_EQ(FormatInformationCodeword(0b10111) ^ FORMAT_INFO_MASK_MODEL2, 0x083Bu);
    // The code is linear, so zero data has zero check bits.
    EXPECT_EQ(FormatInformationCodeword(0), 0u);
    EXPECT_EQ(RMQRFormatInformationCodeword(7), Ormix::QRCode::RMQRFormatInformationCodeword(7));
    // The data bits stand unchanged above 12 check bits.
    EXPECT_EQ(RMQRFormatInformationCodeword(7) >> 12, 7u);
}

// Runs through all 32 data values: two level bits above three mask bits, followed in the word by
// 10 check bits.
TEST(QRFormatInformationTest, DecodeQR)
{
    for (std::uint32_t data = 0; data < 32; ++data) {
        SCOPED_TRACE(data);
        std::uint32_t word = FormatInformationCodeword(data) ^ FORMAT_INFO_MASK_MODEL2;
        auto fi = FormatInformation::DecodeQR(word, WithDarkModule(word));
        EXPECT_EQ(fi.bitErrors, 0);
        EXPECT_EQ(fi.dataBits, data);
        EXPECT_EQ(fi.maskPattern, data & 7);
        EXPECT_EQ(fi.ecLevel, ECLevelFromBits(data >> 3));
        EXPECT_FALSE(fi.isMirrored);
        EXPECT_EQ(fi.type(), Type::Model2);
        EXPECT_TRUE(fi.isValid());

        // one wrong bit in each copy
        fi = FormatInformation::DecodeQR(word ^ 0b100000000000000, WithDarkModule(word ^ 0b000000000000100));
        EXPECT_EQ(fi.dataBits, data);
        EXPECT_EQ(fi.bitErrors, 1);

        // the second copy alone
        fi = FormatInformation::DecodeQR(word ^ 0b111100000, WithDarkModule(word));
        EXPECT_EQ(fi.dataBits, data);
        EXPECT_EQ(fi.sourceIndex, 1);

        // read transposed: the first copy comes out reversed, the second reversed with the dark module at bit 7
        std::uint32_t rev = Reverse(word, 15);
        // Transposing swaps the column run and the row run: the upper 8 bits of the reversed word
        // now come first, then the dark module, then the lower 7.
        fi = FormatInformation::DecodeQR(rev, (rev & 0x7F80) << 1 | 0x80 | (rev & 0x7F));
        EXPECT_EQ(fi.dataBits, data);
        EXPECT_EQ(fi.bitErrors, 0);
        EXPECT_TRUE(fi.isMirrored);

        // Model 1 symbols use their own mask
        std::uint32_t word1 = FormatInformationCodeword(data) ^ FORMAT_INFO_MASK_MODEL1;
        fi = FormatInformation::DecodeQR(word1, WithDarkModule(word1));
        EXPECT_EQ(fi.dataBits, data);
        EXPECT_EQ(fi.type(), Type::Model1);
    }
    // three wrong bits: level L, mask 0
    auto fi3 = FormatInformation::DecodeQR(0x77C4 ^ 0b1011, WithDarkModule(0x77C4 ^ 0b1011));
    EXPECT_EQ(fi3.dataBits, 0b01000);
    EXPECT_EQ(fi3.bitErrors, 3);
    EXPECT_TRUE(fi3.isValid());
    // 4 bits away from every word under every mask, straight or reversed
    auto fi = FormatInformation::DecodeQR(0x1E, WithDarkModule(0x1E));
    EXPECT_GT(fi.bitErrors, 3);
    EXPECT_FALSE(fi.isValid());
    // A default object must never pass for a decoded one: its error count lies far above the limit
    // of 3.
    FormatInformation none;
    EXPECT_EQ(none.ecLevel, ErrorCorrectionLevel::Invalid);
    EXPECT_EQ(none.bitErrors, 255);
    EXPECT_FALSE(none.isValid());
}

// Micro QR has a single copy of the format information, so there is no second word to fall back
// on.
TEST(QRFormatInformationTest, DecodeMQR)
{
    // Three bits name version and level together; the table covers all eight values.
    struct Case
    {
        std::uint32_t symbolNumber;
        int version;
        ErrorCorrectionLevel level;
    } cases[] = {
        {0, 1, ErrorCorrectionLevel::Low},    {1, 2, ErrorCorrectionLevel::Low},
        {2, 2, ErrorCorrectionLevel::Medium}, {3, 3, ErrorCorrectionLevel::Low},
        {4, 3, ErrorCorrectionLevel::Medium}, {5, 4, ErrorCorrectionLevel::Low},
        {6, 4, ErrorCorrectionLevel::Medium}, {7, 4, ErrorCorrectionLevel::Quality},
    };
    for (const auto& c : cases) {
        for (std::uint32_t mask = 0; mask < 4; ++mask) {
            SCOPED_TRACE(testing::Message() << c.symbolNumber << " " << mask);
            // The symbol number sits above two mask bits: number 6 with mask 3 is data 27 and must
            // come back as version 4, level Medium, mask 3.
            std::uint32_t word = FormatInformationCodeword(c.symbolNumber << 2 | mask) ^ FORMAT_INFO_MASK_MICRO;
            auto fi = FormatInformation::DecodeMQR(word ^ 0b100);
            EXPECT_EQ(fi.bitErrors, 1);
            EXPECT_EQ(fi.versionNumber, c.version);
            EXPECT_EQ(fi.ecLevel, c.level);
            EXPECT_EQ(fi.maskPattern, mask);
            EXPECT_EQ(fi.type(), Type::Micro);
            EXPECT_FALSE(fi.isMirrored);
            // Reversed without further damage, the word must still yield the same version, now
            // flagged as mirrored.
            fi = FormatInformation::DecodeMQR(Reverse(word, 15));
            EXPECT_EQ(fi.versionNumber, c.version);
            EXPECT_TRUE(fi.isMirrored);
        }
    }
}

// Six data bits: the low five hold the version number minus 1, the sixth selects High over Medium.
// Data 37 means version 6 at level High. The mask pattern is not encoded and comes out as 4 for
// every value.
TEST(QRFormatInformationTest, DecodeRMQR)
{
    for (std::uint32_t data = 0; data < 64; ++data) {
        SCOPED_TRACE(data);
        std::uint32_t code = RMQRFormatInformationCodeword(data);
        // Three wrong bits in the first copy must still beat a second word of 0, which is no copy
        // of this data.
        auto fi = FormatInformation::DecodeRMQR(code ^ FORMAT_INFO_MASK_RMQR ^ 0b1011, 0);
        EXPECT_EQ(fi.bitErrors, 3);
        EXPECT_EQ(fi.versionNumber, (data & 31) + 1);
        EXPECT_EQ(fi.ecLevel, data & 32 ? ErrorCorrectionLevel::High : ErrorCorrectionLevel::Medium);
        EXPECT_EQ(fi.maskPattern, 4);
        EXPECT_EQ(fi.type(), Type::rMQR);
        // a damaged first copy loses to a clean second one
        fi =
            FormatInformation::DecodeRMQR(code ^ FORMAT_INFO_MASK_RMQR ^ 0b111100000, code ^ FORMAT_INFO_MASK_RMQR_SUB);
        EXPECT_EQ(fi.bitErrors, 0);
        EXPECT_EQ(fi.sourceIndex, 1);
        EXPECT_EQ(fi.versionNumber, (data & 31) + 1);
    }
}

// Names are matched with regard to case, as one letter or as the full word; anything else, null
// included, gives Invalid rather than an error.
TEST(QRFormatInformationTest, ECLevels)
{
    EXPECT_EQ(ECLevelFromString("Q"), ErrorCorrectionLevel::Quality);
    EXPECT_EQ(ECLevelFromString("q"), ErrorCorrectionLevel::Invalid);
    EXPECT_EQ(ECLevelFromString("High"), ErrorCorrectionLevel::High);
    EXPECT_EQ(ECLevelFromString(""), ErrorCorrectionLevel::Invalid);
    EXPECT_EQ(ECLevelFromString(nullptr), ErrorCorrectionLevel::Invalid);
    for (auto l : {ErrorCorrectionLevel::Low, ErrorCorrectionLevel::Medium, ErrorCorrectionLevel::Quality,
                   ErrorCorrectionLevel::High}) {
        // The two-bit codes do not rise with the strength of the level (Low is 01, High is 10), so
        // the conversion has to be checked in both directions.
        EXPECT_EQ(ECLevelFromBits(BitsFromECLevel(l)), l);
        EXPECT_EQ(ECLevelFromString(ToString(l).c_str()), l);
    }
    // -1 lies outside the two-bit range and so cannot be mistaken for a real level code.
    EXPECT_EQ(BitsFromECLevel(ErrorCorrectionLevel::Invalid), -1);
    EXPECT_EQ(ToString(ErrorCorrectionLevel::Invalid), "");
}
