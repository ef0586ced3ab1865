/*
 * Copyright 2026 Ormix developers
 */
#include "qrcode/QRDecoder.h"
#include "qrcode/QRBitMatrixParser.h"
#include "qrcode/QRDataBlock.h"
#include "qrcode/QRDataMask.h"
#include "qrcode/QRVersion.h"

#include "QRTestSymbols.h"

#include "GenericGF.h"
#include "ReedSolomonDecoder.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <utility>
#include <vector>

using namespace Ormix;
using namespace Ormix::QRCode;
using namespace Ormix::QRCode::Test;

namespace {

// These tests run the QR decoder on module grids, first through Decode for whole symbols, then
// through the steps below it: format information, version, codeword placement and block splitting.
// Reference symbols come from Grid; other grids are built in place from mask bits, flipped modules
// or pseudo-random bits. Mask bits serve as a blank page: a grid equal to its own mask reads as
// zero codewords, so each flipped module shows up as a one bit. Transposed swaps x and y, and with
// them width and height, to imitate a symbol seen in a mirror.
BitMatrix Transposed(const BitMatrix& bm)
{
    BitMatrix res(bm.height(), bm.width());
    for (int y = 0; y < bm.height(); ++y)
        for (int x = 0; x < bm.width(); ++x) res.set(y, x, bm.get(x, y));
    return res;
}

} // namespace

TEST(QRDecoderTest, SymbolsOfIndependentEncoders)
{
    struct Case
    {
        const char* name;
        BitMatrix bits;
        const char* text;
        const char* ecLevel;
        int version;
    } cases[] = {
        {"M1", Grid(MicroM1), "23433", "L", 1},
        {"M3-L", Grid(MicroM3L), "1405615233172689", "L", 3},
        {"R7x43", Grid(RMQR7x43), "1785", "H", 1},
        {"version 7", Grid(Model2V7),
         "\xD8\xB9\xD8\xB1\xD8\xA8\xD9\x8A price width smile \xF0\x9F\x98\x80 ok hotel lima pixel "
         "\xE4\xB8\xAD\xE6\x96\x87\xE5\xAD\x97\xE7\xAC\xA6 price quebec module",
         "Q", 7},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto r = Decode(c.bits);
        EXPECT_FALSE(r.error()) << ToString(r.error());
        EXPECT_EQ(r.content().text(TextMode::Plain), c.text);
        EXPECT_EQ(r.ecLevel(), c.ecLevel);
        EXPECT_EQ(r.versionNumber(), c.version);
        EXPECT_FALSE(r.isMirrored());
        EXPECT_EQ(r.content().symbology.toString(), "]Q1");
    }
    // read transposed, the QR Code symbol and the Micro QR symbol are recognised as mirrored
    for (auto bits : {Grid(Model2V7), Grid(MicroM3L)}) {
        // Only square symbols are used here, since transposing them keeps their size. The expected
        // text is taken from decoding the upright grid.
        auto r = Decode(Transposed(bits));
        EXPECT_FALSE(r.error()) << ToString(r.error());
        EXPECT_TRUE(r.isMirrored());
        EXPECT_EQ(r.content().text(TextMode::Plain), Decode(bits).content().text(TextMode::Plain));
    }
}

TEST(QRDecoderTest, FourBitCodewordIsTheHighNibble)
{
    // The last data codeword of M1 and M3 holds 4 bits; read as the high nibble of a byte the blocks are
    // Reed-Solomon codewords as they stand.
    for (auto bits : {Grid(MicroM1), Grid(MicroM3L)}) {
        auto fi = ReadFormatInformation(bits);
        // Zero bit errors means the format was read exactly. The version lookup, the codeword
        // reading and the block split below all depend on it.
        ASSERT_EQ(fi.bitErrors, 0);
        auto version = ReadVersion(bits, fi.type());
        auto codewords = ReadCodewords(bits, *version, fi);
        ASSERT_EQ(static_cast<int>(codewords.size()), version->codewordCount());
        auto blocks = DataBlock::GetDataBlocks(codewords, *version, fi.ecLevel);
        ASSERT_EQ(blocks.size(), 1u);
        std::vector<int> block(blocks[0].blockBytes.begin(), blocks[0].blockBytes.end());
        // ReedSolomonDecode corrects the block in place, so a copy is taken first. Success alone
        // would also allow repaired bytes; equality with the copy proves that nothing had to be
        // corrected.
        auto original = block;
        ASSERT_TRUE(ReedSolomonDecode(GenericGF::QRCodeField256(), block,
                                      version->blocksForLevel(fi.ecLevel).ecCodewordsPerBlock));
        EXPECT_EQ(block, original);
        // dataCount - 1 is the index of the last data codeword, just before the error correction
        // codewords. Four bits 1011, for example, must be stored as 0xB0, not 0x0B.
        EXPECT_EQ(block[blocks[0].dataCount - 1] & 0x0F, 0);
    }
}

TEST(QRDecoderTest, Failures)
{
    EXPECT_EQ(Decode(BitMatrix(19, 19)).error().msg(), "Invalid symbol size");
    {
        // both copies of the format information 4 bits away from any codeword
        BitMatrix bits(21, 21);
        // Ordered from the most significant format bit to the least. The list skips (6, 8) and (8,
        // 6), which belong to the timing patterns.
        const PointI copy1[] = {{0, 8}, {1, 8}, {2, 8}, {3, 8}, {4, 8}, {5, 8}, {7, 8}, {8, 8},
                                {8, 7}, {8, 5}, {8, 4}, {8, 3}, {8, 2}, {8, 1}, {8, 0}};
        // 0x1E has ones at bits 4 to 1, so i = 10 to 13 set the modules (8, 4) up to (8, 1).
        for (int i = 0; i < 15; ++i) bits.set(copy1[i], (0x1E >> (14 - i)) & 1);
        for (int i = 0; i < 7; ++i) bits.set(8, 20 - i, (0x1E >> (14 - i)) & 1);
        // The module that is dark in every QR Code symbol, directly above the seven format modules
        // in column 8.
        bits.set(8, 13);
        // The low eight bits of the second copy: i = 3 to 6 give ones at x = 16 to 19.
        for (int i = 0; i < 8; ++i) bits.set(13 + i, 8, (0x1E >> (7 - i)) & 1);
        EXPECT_EQ(Decode(bits).error().msg(), "Invalid format information");
    }
    auto bits = Grid(Model2V7);
    // damage a third of the data modules: correction fails, the error is a checksum error
    auto functionPattern = Version::Model2(7)->buildFunctionPattern();
    // Counts data modules only, because the short-circuit skips the increment on function modules.
    // Data modules 0, 3, 6 and so on are flipped while the function patterns stay intact, so the
    // version is still reported along with the error.
    int n = 0;
    for (int y = 0; y < bits.height(); ++y)
        for (int x = 0; x < bits.width(); ++x)
            if (!functionPattern.get(x, y) && n++ % 3 == 0) bits.flip(x, y);
    auto r = Decode(bits);
    EXPECT_EQ(r.error().type(), Error::Checksum);
    EXPECT_EQ(r.versionNumber(), 7);
}

TEST(QRDecoderTest, CodewordPlacementCoversEveryDataModuleOnce)
{
    struct Case
    {
        const Version* version;
        ErrorCorrectionLevel level;
        int bitsWithoutData; // modules of 4-bit codewords or nibbles the reader drops
    } cases[] = {
        {Version::Model2(1), ErrorCorrectionLevel::Medium, 0}, {Version::Model2(2), ErrorCorrectionLevel::Low, 0},
        {Version::Model2(7), ErrorCorrectionLevel::High, 0},   {Version::Micro(1), ErrorCorrectionLevel::Low, 4},
        {Version::Micro(2), ErrorCorrectionLevel::Low, 0},     {Version::Micro(3), ErrorCorrectionLevel::Medium, 4},
        {Version::Micro(4), ErrorCorrectionLevel::Quality, 0}, {Version::rMQR(1), ErrorCorrectionLevel::Medium, 0},
        {Version::rMQR(11), ErrorCorrectionLevel::High, 0},    {Version::rMQR(28), ErrorCorrectionLevel::Medium, 0},
        {Version::Model1(1), ErrorCorrectionLevel::Low, 4},    {Version::Model1(2), ErrorCorrectionLevel::Medium, 4},
        {Version::Model1(7), ErrorCorrectionLevel::Low, 4},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << static_cast<int>(c.version->type()) << " " << c.version->versionNumber());
        FormatInformation fi;
        // rMQR has one fixed mask, whose formula is QR Code mask 4. Mask 1 is valid for the other
        // types, including Micro QR with its four masks.
        fi.maskPattern = c.version->isRMQR() ? 4 : 1;
        fi.ecLevel = c.level;
        auto [w, h] = c.version->symbolSize();
        // the image whose codewords are all 0
        BitMatrix zero(w, h);
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) zero.set(x, y, GetDataMaskBit(fi.maskPattern, x, y, c.version->isMicro()));
        // Establishes the baseline for the probes: with all codewords zero, any one bit read later
        // must stem from the flipped module.
        ASSERT_EQ(ReadCodewords(zero, *c.version, fi), ByteArray(c.version->codewordCount()));

        auto functionPattern = c.version->buildFunctionPattern();
        // Holds (codeword index, bit number) pairs already reached by some module.
        std::set<std::pair<int, int>> bitsSeen;
        int dataModules = 0;
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) {
                // Each probe starts from a fresh copy, so it differs from the baseline in exactly
                // one module.
                auto probe = zero.copy();
                probe.flip(x, y);
                auto codewords = ReadCodewords(probe, *c.version, fi);
                std::vector<std::pair<int, int>> changed;
                for (int i = 0; i < static_cast<int>(codewords.size()); ++i)
                    for (int b = 0; b < 8; ++b)
                        if (codewords[i] >> b & 1) changed.emplace_back(i, b);
                ASSERT_LE(changed.size(), 1u) << x << "," << y;
                // Function modules, remainder modules and dropped nibbles change nothing. Version
                // 2, for example, has 359 modules outside its function patterns but 44 codewords,
                // which leaves 7 remainder modules.
                if (changed.empty()) continue;
                if (!c.version->isModel1()) { // Model 1 places by fixed blocks of its own
                    EXPECT_FALSE(functionPattern.get(x, y)) << x << "," << y;
                }
                // A failed insert means that two modules feed the same codeword bit.
                EXPECT_TRUE(bitsSeen.insert(changed[0]).second) << x << "," << y;
                ++dataModules;
            }
        // With no bit reached twice, the count shows that none is missed either. Version 1 must
        // give 8 * 26 = 208 modules, M1 8 * 5 - 4 = 36.
        EXPECT_EQ(dataModules, 8 * c.version->codewordCount() - c.bitsWithoutData);
    }
}

TEST(QRDecoderTest, PlacementStartsInTheBottomRightCorner)
{
    // ISO/IEC 18004 Figure 13: the first codeword fills the bottom right 2 x 4 modules, most significant bit in the
    // corner, then right before left, bottom to top.
    for (const auto* version : {Version::Model2(3), Version::Micro(4)}) {
        int d = version->dimension();
        FormatInformation fi;
        fi.maskPattern = 0;
        fi.ecLevel = ErrorCorrectionLevel::Low;
        BitMatrix bits(d, d);
        // The same mask number selects a different formula in Micro QR, hence the isMicro
        // argument.
        for (int y = 0; y < d; ++y)
            for (int x = 0; x < d; ++x) bits.set(x, y, GetDataMaskBit(0, x, y, version->isMicro()));
        // codeword 0 = 0b10110010: modules (d-1,d-1) (d-2,d-1) (d-1,d-2) (d-2,d-2) (d-1,d-3) ...
        for (int j : {0, 2, 3, 6}) bits.flip(d - 1 - j % 2, d - 1 - j / 2);
        auto codewords = ReadCodewords(bits, *version, fi);
        ASSERT_FALSE(codewords.empty());
        EXPECT_EQ(codewords[0], 0b10110010);
    }
}

TEST(QRDecoderTest, ArbitraryGridsGiveErrorsNotExceptions)
{
    std::uint32_t state = 1;
    // A linear congruential generator modulo 2^32 with a fixed start, so every run sees the same
    // grids. The top bit is used because the low bits of such a generator repeat after short
    // periods.
    auto random = [&] { return (state = state * 1664525u + 1013904223u) >> 31; };
    std::vector<PointI> sizes;
    for (int v = 1; v <= 40; ++v) sizes.push_back(Version::SymbolSize(v, Type::Model2));
    for (int v = 1; v <= 4; ++v) sizes.push_back(Version::SymbolSize(v, Type::Micro));
    for (int v = 1; v <= 32; ++v) sizes.push_back(Version::SymbolSize(v, Type::rMQR));
    for (auto size : sizes) {
        for (int round = 0; round < 2; ++round) {
            BitMatrix bits(size.x, size.y);
            for (int y = 0; y < size.y; ++y)
                for (int x = 0; x < size.x; ++x) bits.set(x, y, random());
            // keep the format information of a valid symbol now and then, so that decoding gets past it
            if (round == 1 && size.x == size.y && size.x >= 21) {
                // Square sizes from 21 up are the Model 2 ones, as Micro QR ends at 17. Row 8 and
                // column 8 up to the corner hold the first format copy, at the same place in every
                // version, so the version 7 grid serves all sizes.
                auto grid = Grid(Model2V7);
                for (int i = 0; i < 9; ++i) {
                    bits.set(i, 8, grid.get(i, 8));
                    bits.set(8, i, grid.get(8, i));
                }
            }
            // The result is ignored on purpose: an error is a fine outcome for noise, and only a
            // thrown exception fails the test.
            EXPECT_NO_THROW(Decode(bits)) << size.x << "x" << size.y;
        }
    }
}
