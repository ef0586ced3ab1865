/*
 * Checks bit strings that are appended, XORed, packed into bytes or integers and read back through
 * a cursor. Bits run from the most significant end throughout, so a value appended first lands in
 * the high bits of the first byte. The readers keep a position that each successful read advances,
 * so the order of calls within a test matters.
 */
#include "BitArray.h"
#include "BitSource.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

using namespace Ormix;

TEST(BitArrayTest, AppendAndBytes)
{
    BitArray bits;
    bits.appendBits(5, 3);
    ASSERT_EQ(bits.size(), 3);
    EXPECT_TRUE(bits.get(0));
    EXPECT_FALSE(bits.get(1));
    EXPECT_TRUE(bits.get(2));
    // 101 fills the top of the byte and zeros pad the rest: 1010 0000 is 0xA0.
    EXPECT_EQ(bits.toBytes(), ByteArray({0xA0}));

    bits.appendBits(0x3F, 0);
    EXPECT_EQ(bits.size(), 3);
    bits.appendBits(-1, 32);
    bits.appendBit(false);
    EXPECT_EQ(bits.size(), 36);
    // 3 + 32 + 1 = 36 bits: 101, 32 ones, then 0. The last four, 1110, are padded to 0xE0.
    EXPECT_EQ(bits.toBytes(), ByteArray({0xBF, 0xFF, 0xFF, 0xFF, 0xE0}));
    EXPECT_EQ(bits.toBytes(3, 4), ByteArray({0xFF, 0xFF, 0xFF, 0xFF}));
    EXPECT_EQ(bits.toBytes(4), ByteArray({0xFF, 0xFF, 0xFF, 0xFE}));
    EXPECT_THROW(bits.toBytes(8, 4), std::out_of_range); // an explicit count must not run past the end
    // Without a count, an offset beyond the 36 bits gives an empty result instead of an exception.
    EXPECT_EQ(bits.toBytes(40), ByteArray());
    EXPECT_THROW(bits.appendBits(1, 33), std::invalid_argument);
    EXPECT_THROW(bits.appendBits(1, -1), std::invalid_argument);
    EXPECT_THROW(bits.get(36), std::out_of_range);
}

TEST(BitArrayTest, Xor)
{
    BitArray a, b, c;
    a.appendBits(0b1100, 4);
    b.appendBits(0b1010, 4);
    a.bitwiseXOR(b);
    EXPECT_EQ(a.toBytes(), ByteArray({0x60}));
    c.appendBits(1, 3);
    try {
        a.bitwiseXOR(c);
        FAIL();
    } catch (const std::invalid_argument& e) {
        EXPECT_STREQ(e.what(), "BitArray::xor(): Sizes don't match");
    }
}

TEST(BitArrayTest, ToInts)
{
    BitArray bits;
    bits.appendBits(0b101, 3); // skipped by the offset
    for (int v : {5, 0, 7, 2}) bits.appendBits(v, 3);
    EXPECT_EQ(ToInts(bits, 3, 4, 3), (std::vector<int>{5, 0, 7, 2}));
    // Four 3-bit words follow the offset; the two further words asked for come back as zeros.
    EXPECT_EQ(ToInts(bits, 3, 6, 3), (std::vector<int>{5, 0, 7, 2, 0, 0}));
    // The 15 bits 101 101 000 111 010 regroup into fives across the append boundaries.
    EXPECT_EQ(ToInts(bits, 5, 3), (std::vector<int>{0b10110, 0b10001, 0b11010}));
}

TEST(BitArrayTest, View)
{
    BitArray bits;
    bits.appendBits(0xB5, 8);
    BitArrayView view(bits);
    EXPECT_EQ(view.peakBits(4), 0xB);
    EXPECT_EQ(view.readBits(4), 0xB);
    EXPECT_EQ(view.readBits(2), 1);
    // 0xB5 is 1011 0101; after 1011 and 01, skipping the 0 leaves a single 1.
    view.skipBits(1);
    EXPECT_EQ(view.size(), 1);
    try {
        view.peakBits(2);
        FAIL();
    } catch (const std::out_of_range& e) {
        EXPECT_STREQ(e.what(), "BitArrayView::peakBits() out of range.");
    }
    try {
        view.skipBits(2);
        FAIL();
    } catch (const std::out_of_range& e) {
        EXPECT_STREQ(e.what(), "BitArrayView::skipBits() out of range.");
    }
    // The failed peek and skip must not have moved the position, or this last bit would be gone.
    EXPECT_EQ(view.readBits(1), 1);
    EXPECT_EQ(view.readBits(0), 0);
}

TEST(BitArrayTest, BitSource)
{
    ByteArray bytes = {0xA5, 0x0F};
    BitSource src(bytes);
    EXPECT_EQ(src.readBits(4), 0xA);
    EXPECT_EQ(src.peakBits(8), 0x50);
    EXPECT_EQ(src.readBits(8), 0x50);
    EXPECT_EQ(src.available(), 4);
    EXPECT_EQ(src.byteOffset(), 1);
    EXPECT_EQ(src.bitOffset(), 4);
    // Four bits are left, so 5 is too many; 0 and 33 lie outside the accepted counts, whereas the
    // view above accepts 0.
    for (int n : {5, 0, 33}) {
        try {
            src.readBits(n);
            FAIL() << n;
        } catch (const std::out_of_range& e) {
            EXPECT_STREQ(e.what(), "BitSource::readBits: out of range");
        }
    }
    EXPECT_THROW(src.peakBits(5), std::out_of_range);
    EXPECT_EQ(src.readBits(4), 0xF);

    ByteArray four = {0xFF, 0xFF, 0xFF, 0xFE};
    EXPECT_EQ(BitSource(four).readBits(32), static_cast<int>(0xFFFFFFFEu));
    EXPECT_EQ(ByteArray(std::string_view("A\xff")), ByteArray({0x41, 0xFF}));
}
