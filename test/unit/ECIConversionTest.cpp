// Behaviour of the four ECI conversion functions: return codes, flags, replacement characters, sizing, and a
// randomized check that sizing and conversion always agree.

#include "eci/zueci.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <random>
#include <string>
#include <vector>

namespace {

using Bytes = std::basic_string<unsigned char>;

// Stops at the first NUL, so data with a zero byte needs the overload that takes a length.
Bytes B(const char* s) { return Bytes(reinterpret_cast<const unsigned char*>(s)); }
Bytes B(const char* s, size_t n) { return Bytes(reinterpret_cast<const unsigned char*>(s), n); }

std::string Hex(const Bytes& b)
{
    std::string s;
    char buf[4];
    for (unsigned char c : b) {
        std::snprintf(buf, sizeof buf, "%02X ", c);
        s += buf;
    }
    return s;
}

constexpr unsigned kRep = 0xFFFD;
// The ECIs the random tests run through, with gaps at 14 and 19;
// RejectsUnsupportedECIsBeforeArguments tries numbers from the gaps and next to the ends. A newly
// supported ECI has to be added here, or the random tests will not reach it.
const int kAllEcis[] = {0,  1,  2,  3,  4,  5,  6,  7,  8,  9,  10, 11, 12, 13, 15, 16, 17,  18,
                        20, 21, 22, 23, 24, 25, 26, 27, 28, 29, 30, 31, 32, 33, 34, 35, 170, 899};

// One decoding with its expected result. A replacement of 0 means none, so invalid input ends in
// an error; with a replacement the same input gives a warning and converted text.
struct DecodeCase
{
    int eci;
    Bytes in;
    unsigned replacement;
    unsigned flags;
    int rc;
    Bytes out; // UTF-8, checked when rc < 5
};

// Decodes through the sizing function first, into a buffer of exactly that size (so that an overrun is caught by
// the sanitizers), with a sentinel after it to show that no terminating zero is written.
int DecodeExact(int eci, const Bytes& in, unsigned rep, unsigned flags, Bytes& out)
{
    int sized = -1;
    int rcSize = zueci_dest_len_utf8(eci, in.data(), static_cast<int>(in.size()), rep, flags, &sized);
    // A failed sizing gives no length, so the buffer falls back to three bytes per input byte. The
    // conversion must still run, to show that it fails with the same code.
    std::vector<unsigned char> buf(rcSize < ZUECI_ERROR ? sized + 1 : 3 * in.size() + 1, 0xAA);
    // -1 cannot be a real length, so it reveals whether the conversion wrote one.
    int len = -1;
    int rc = zueci_eci_to_utf8(eci, in.data(), static_cast<int>(in.size()), rep, flags, buf.data(), &len);
    EXPECT_EQ(rc, rcSize) << "sizing and conversion disagree";
    if (rc >= ZUECI_ERROR) {
        EXPECT_EQ(len, -1) << "length set on failure";
        return rc;
    }
    EXPECT_EQ(len, sized);
    EXPECT_EQ(buf[len], 0xAA) << "wrote past the converted text";
    out.assign(buf.data(), len);
    return rc;
}

// How much input one replacement stands for is part of the expected behaviour. In UTF-8, ED A0 80
// gives a single U+FFFD, not three. In UTF-16, the lone high surrogate D8 3D gives one and the A
// after it is kept. In Shift JIS, the invalid 80 takes the following 41 with it.
TEST(ECIConversionTest, Decodes)
{
    // Several cases sit on the limits of a range. In GB 18030, 84 31 A4 39 is U+FFFF and the next
    // code, 84 31 A5 30, is invalid, as is the one after E3 32 9A 35, which is U+10FFFF. The Shift
    // JIS user-defined rows start with F0 40 at U+E000. Trail byte 7F is not used, so F0 80 is
    // U+E000 + 63 = U+E03F, and ten lead bytes with 188 trail bytes each end with F9 FC at U+E757.
    const DecodeCase cases[] = {
        // ISO/IEC 8859-1: C1 bytes are invalid unless taken straight through
        {3, B("\x85"), 0, 0, ZUECI_ERROR_INVALID_DATA, {}},
        {3, B("\x85"), kRep, 0, ZUECI_WARN_INVALID_DATA, B("\xEF\xBF\xBD")},
        {3, B("\x85"), kRep, ZUECI_FLAG_SB_STRAIGHT_THRU, 0, B("\xC2\x85")},
        {1, B("A\xE9"), 0, 0, 0, B("A\xC3\xA9")},
        {899, B("\x80\xFF"), 0, 0, 0, B("\xC2\x80\xC3\xBF")},
        {27, B("\x80"), 0, 0, ZUECI_ERROR_INVALID_DATA, {}},
        {27, B("\x80"), 0, ZUECI_FLAG_SB_STRAIGHT_THRU, 0, B("\xC2\x80")},
        {170, B("a#"), kRep, 0, ZUECI_WARN_INVALID_DATA, B("a\xEF\xBF\xBD")},
        {170, B("a#"), 0, ZUECI_FLAG_SB_STRAIGHT_THRU, 0, B("a#")},
        {170, B("\x7F"), 0, 0, 0, B("\x7F")},
        // ISO/IEC 8859 parts: undefined positions only with the straight-through flag; Windows code pages never
        {4, B("\x80"), 0, 0, ZUECI_ERROR_INVALID_DATA, {}},
        {4, B("\x80"), 0, ZUECI_FLAG_SB_STRAIGHT_THRU, 0, B("\xC2\x80")},
        {5, B("\xA5"), 0, 0, ZUECI_ERROR_INVALID_DATA, {}},
        {5, B("\xA5"), 0, ZUECI_FLAG_SB_STRAIGHT_THRU, 0, B("\xC2\xA5")},
        {7, B("\xB0\xFD"), 0, 0, 0, B("\xD0\x90\xC2\xA7")},
        {23, B("\x80"), 0, 0, 0, B("\xE2\x82\xAC")},
        {23, B("\x81"), 0, ZUECI_FLAG_SB_STRAIGHT_THRU, ZUECI_ERROR_INVALID_DATA, {}},
        {0, B("\x80\xFF"), 0, 0, 0, B("\xC3\x87\xC2\xA0")},
        // Shift JIS
        {20, B("\x5C\x7E"), 0, 0, 0, B("\xC2\xA5\xE2\x80\xBE")},
        {20, B("\x5C\x7E"), 0, ZUECI_FLAG_SJIS_STRAIGHT_THRU, 0, B("\\~")},
        {20, B("\x81\x5F"), 0, 0, 0, B("\\")},
        {20, B("\xB1\x82\xA0"), 0, 0, 0, B("\xEF\xBD\xB1\xE3\x81\x82")},
        {20, B("\xF0\x40\xF9\xFC"), 0, 0, 0, B("\xEE\x80\x80\xEE\x9D\x97")},
        {20, B("\xF0\x80"), 0, 0, 0, B("\xEE\x80\xBF")},
        {20, B("\x81"), kRep, 0, ZUECI_WARN_INVALID_DATA, B("\xEF\xBF\xBD")},
        {20, B("\x81\x7F"), 0, 0, ZUECI_ERROR_INVALID_DATA, {}},
        {20, B("\x80\x41\x42"), kRep, 0, ZUECI_WARN_INVALID_DATA,
         B("\xEF\xBF\xBD"
           "B")}, // skips two bytes
        // Big5, GB 2312, KS X 1001, GBK
        {28, B("\xA4\x40"), 0, 0, 0, B("\xE4\xB8\x80")},
        {28, B("\xA2\xCC"), 0, 0, 0, B("\xE5\x8D\x81")},
        {28, B("\xC8\x40"), 0, 0, ZUECI_ERROR_INVALID_DATA, {}},
        {28, B("\x80"), 0, 0, ZUECI_ERROR_INVALID_DATA, {}},
        {29, B("\xA1\xA4\xB0\xA1"), 0, 0, 0, B("\xE3\x83\xBB\xE5\x95\x8A")},
        {29, B("\xAA\xA1"), 0, 0, ZUECI_ERROR_INVALID_DATA, {}},
        {30, B("\xB0\xA1"), 0, 0, 0, B("\xEA\xB0\x80")},
        {30, B("\xC9\xA1"), 0, 0, ZUECI_ERROR_INVALID_DATA, {}},
        {30, B("\x80"), 0, 0, ZUECI_ERROR_INVALID_DATA, {}},
        {31, B("\xA1\xA4\xA8\x44\x81\x40"), 0, 0, 0, B("\xC2\xB7\xE2\x80\x95\xE4\xB8\x82")},
        {31, B("\x80"), 0, 0, ZUECI_ERROR_INVALID_DATA, {}},
        {31, B("\xAA\xA1"), 0, 0, ZUECI_ERROR_INVALID_DATA, {}},
        // GB 18030
        {32, B("\x81\x30\x81\x30"), 0, 0, 0, B("\xC2\x80")},
        {32, B("\x81\x35\xF4\x37"), 0, 0, 0, B("\xEE\x9F\x87")},
        {32, B("\x84\x31\xA4\x39"), 0, 0, 0, B("\xEF\xBF\xBF")},
        {32, B("\x90\x30\x81\x30\xE3\x32\x9A\x35"), 0, 0, 0, B("\xF0\x90\x80\x80\xF4\x8F\xBF\xBF")},
        {32, B("\xE3\x32\x9A\x36"), 0, 0, ZUECI_ERROR_INVALID_DATA, {}},
        {32, B("\x84\x31\xA5\x30"), 0, 0, ZUECI_ERROR_INVALID_DATA, {}},
        {32, B("\x84\x31\xA5\x30\x41"), kRep, 0, ZUECI_WARN_INVALID_DATA,
         B("\xEF\xBF\xBD"
           "A")},
        {32, B("\xFE\x39\xFE\x39"), kRep, 0, ZUECI_WARN_INVALID_DATA, B("\xEF\xBF\xBD\xEF\xBF\xBD")},
        {32, B("\xA2\xE3\xAA\xA1\xA1\x40\xFE\x51\xA6\xD9"), 0, 0, 0,
         B("\xE2\x82\xAC\xEE\x80\x80\xEE\x93\x86\xEE\xA0\x96\xEF\xB8\x90")},
        {32, B("\x82\x35\x90\x37\x84\x31\x82\x36"), 0, 0, 0, B("\xEE\xA0\x9E\xEE\x9E\x8D")},
        {32, B("\x80"), kRep, 0, ZUECI_WARN_INVALID_DATA, B("\xEF\xBF\xBD")},
        // UTF-16 and UTF-32
        {25, B("\xD8\x3D\xDE\x00\x00\x41", 6), 0, 0, 0,
         B("\xF0\x9F\x98\x80"
           "A")},
        {33, B("\x3D\xD8\x00\xDE", 4), 0, 0, 0, B("\xF0\x9F\x98\x80")},
        {25, B("\xDE\x00", 2), 0, 0, ZUECI_ERROR_INVALID_DATA, {}},
        {25, B("\xD8\x3D\x00\x41", 4), kRep, 0, ZUECI_WARN_INVALID_DATA,
         B("\xEF\xBF\xBD"
           "A")},
        {25, B("\x00", 1), kRep, 0, ZUECI_WARN_INVALID_DATA, B("\xEF\xBF\xBD")},
        {34, B("\x00\x01\xF6\x00", 4), 0, 0, 0, B("\xF0\x9F\x98\x80")},
        {35, B("\x00\xF6\x01\x00", 4), 0, 0, 0, B("\xF0\x9F\x98\x80")},
        {34, B("\x00\x11\x00\x00", 4), 0, 0, ZUECI_ERROR_INVALID_DATA, {}},
        {34, B("\x00\x00\xD8\x00", 4), kRep, 0, ZUECI_WARN_INVALID_DATA, B("\xEF\xBF\xBD")},
        {34, B("\x00\x00\x41", 3), kRep, 0, ZUECI_WARN_INVALID_DATA, B("\xEF\xBF\xBD")},
        // UTF-8: without a replacement character ill-formed input is code 9
        {26, B("\xE2\x82\xAC"), 0, 0, 0, B("\xE2\x82\xAC")},
        {26, B("\xE2\x82"), 0, 0, ZUECI_ERROR_INVALID_UTF8, {}},
        {26, B("\xE2\x82"), kRep, 0, ZUECI_WARN_INVALID_DATA, B("\xEF\xBF\xBD")},
        {26,
         B("\xE2\x82"
           "A"),
         kRep, 0, ZUECI_WARN_INVALID_DATA,
         B("\xEF\xBF\xBD"
           "A")},
        {26, B("\xC3(\xC3\xA9"), kRep, 0, ZUECI_WARN_INVALID_DATA, B("\xEF\xBF\xBD(\xC3\xA9")},
        {26,
         B("\xFF\x80\x80"
           "A"),
         kRep, 0, ZUECI_WARN_INVALID_DATA,
         B("\xEF\xBF\xBD"
           "A")},
        {26,
         B("\xED\xA0\x80"
           "A"),
         kRep, 0, ZUECI_WARN_INVALID_DATA,
         B("\xEF\xBF\xBD"
           "A")},
        {26, B("\xC0\xAF"), '?', 0, ZUECI_WARN_INVALID_DATA, B("?")},
        {26, B("a\xF4\x90\x80\x80"), 0, 0, ZUECI_ERROR_INVALID_UTF8, {}},
        {26, B("\xF0\x9F\x98"), kRep, 0, ZUECI_WARN_INVALID_DATA, B("\xEF\xBF\xBD")},
        // a replacement character that is never needed changes nothing
        {20, B("\x82\xA0"), kRep, 0, 0, B("\xE3\x81\x82")},
        {25, Bytes(), kRep, 0, 0, Bytes()},
    };
    for (size_t i = 0; i < std::size(cases); ++i) {
        const auto& c = cases[i];
        SCOPED_TRACE(testing::Message() << "case " << i << ": ECI " << c.eci << " " << Hex(c.in));
        Bytes out;
        int rc = DecodeExact(c.eci, c.in, c.replacement, c.flags, out);
        EXPECT_EQ(rc, c.rc);
        if (rc < ZUECI_ERROR) { EXPECT_EQ(Hex(out), Hex(c.out)); }
    }
}

// Encoding takes neither flags nor a replacement character, so a character missing from the set is
// an error, distinct from the code for ill-formed UTF-8 input.
struct EncodeCase
{
    int eci;
    Bytes in; // UTF-8
    int rc;
    Bytes out;
};

TEST(ECIConversionTest, Encodes)
{
    // The same code can mean different characters in related sets, so their tables are not
    // interchangeable: A1 AA is U+2015 in GB 2312 but U+2014 in GBK, where U+2015 sits at A8 44,
    // and A1 A4 is U+30FB in the first and U+00B7 in the second. In Shift JIS 5C is the yen sign,
    // so a backslash becomes the two bytes 81 5F, and the bound has to allow for that growth.
    const EncodeCase cases[] = {
        {3, B("A\xC3\xA9"), 0, B("A\xE9")},
        {3, B("\xC2\x80"), ZUECI_ERROR_INVALID_DATA, {}},
        {4, B("\xC2\x85"), ZUECI_ERROR_INVALID_DATA, {}},
        {899, B("\xC3\xBF\xC2\x80"), 0, B("\xFF\x80")},
        {899, B("\xC4\x80"), ZUECI_ERROR_INVALID_DATA, {}},
        {27, B("\x7F"), 0, B("\x7F")},
        {27, B("\xC2\xA0"), ZUECI_ERROR_INVALID_DATA, {}},
        {170, B("#"), ZUECI_ERROR_INVALID_DATA, {}},
        {170, B("AZaz09!\"%&'()*+,-./:;<=>?_\x7F"), 0, B("AZaz09!\"%&'()*+,-./:;<=>?_\x7F")},
        {0, B("\xE2\x96\x91\xC3\x87"), 0, B("\xB0\x80")},
        {23, B("\xE2\x82\xAC"), 0, B("\x80")},
        {7, B("\xD0\x90"), 0, B("\xB0")},
        // Shift JIS
        {20, B("\\"), 0, B("\x81\x5F")},
        {20, B("~"), ZUECI_ERROR_INVALID_DATA, {}},
        {20, B("\xEF\xBC\xBC"), ZUECI_ERROR_INVALID_DATA, {}}, // U+FF3C
        {20, B("\xC2\xA5\xE2\x80\xBE"), 0, B("\x5C\x7E")},
        {20, B("\xEF\xBD\xB1\xE3\x81\x82"), 0, B("\xB1\x82\xA0")},
        {20, B("\xEE\x80\x80\xEE\x80\xBE\xEE\x80\xBF\xEE\x9D\x97"), 0, B("\xF0\x40\xF0\x7E\xF0\x80\xF9\xFC")},
        {20, B("\xEE\x9D\x98"), ZUECI_ERROR_INVALID_DATA, {}}, // U+E758
        // GB 2312, GBK, GB 18030
        {29, B("\xE3\x83\xBB\xE2\x80\x95"), 0, B("\xA1\xA4\xA1\xAA")},
        {29, B("\xC2\xB7"), ZUECI_ERROR_INVALID_DATA, {}},
        {31, B("\xE2\x80\x95\xC2\xB7\xE2\x80\x94"), 0, B("\xA8\x44\xA1\xA4\xA1\xAA")},
        {31, B("\xE3\x83\xBB"), ZUECI_ERROR_INVALID_DATA, {}},
        {31, B("\xE2\x82\xAC"), ZUECI_ERROR_INVALID_DATA, {}},
        {32, B("\xEE\x9F\x87"), 0, B("\x81\x35\xF4\x37")},
        {32, B("\xE2\x82\xAC\xE3\x83\xBB"), 0, B("\xA2\xE3\x81\x39\xA7\x39")},
        {32, B("\xEE\x80\x80\xEE\x93\x85\xEE\x93\x86\xEE\x97\xA5\xEE\x9D\xA5"), 0,
         B("\xAA\xA1\xFE\xFE\xA1\x40\xA3\xA0\xA7\xA0")},
        {32, B("\xEE\xA0\x96\xF0\xA0\x82\x87"), 0, B("\xFE\x51\x95\x32\x90\x31")},
        {32, B("\xEE\x9E\x8D\xEE\xA0\x9E"), 0, B("\x84\x31\x82\x36\x82\x35\x90\x37")},
        {32, B("\xF4\x8F\xBF\xBF\xEF\xBF\xBF"), 0, B("\xE3\x32\x9A\x35\x84\x31\xA4\x39")},
        // Big5, KS X 1001
        {28, B("\xE4\xB8\x80\xE5\x8D\x81"), 0, B("\xA4\x40\xA4\x51")},
        {30, B("\xEA\xB0\x80"), 0, B("\xB0\xA1")},
        {30, B("\xC2\x80"), ZUECI_ERROR_INVALID_DATA, {}},
        // UTF-16, UTF-32, UTF-8
        {25, B("A\xF0\x9F\x98\x80"), 0,
         B("\x00"
           "A\xD8\x3D\xDE\x00",
           6)},
        {33, B("A\xF0\x9F\x98\x80"), 0, B("A\x00\x3D\xD8\x00\xDE", 6)},
        {34, B("A"), 0,
         B("\x00\x00\x00"
           "A",
           4)},
        {35, B("\xF0\x9F\x98\x80"), 0, B("\x00\xF6\x01\x00", 4)},
        {26, B("\xF0\x9F\x98\x80"), 0, B("\xF0\x9F\x98\x80")},
        // ill-formed UTF-8 input
        {3, B("\xE2\x82"), ZUECI_ERROR_INVALID_UTF8, {}},
        {26, B("\xE2\x82"), ZUECI_ERROR_INVALID_UTF8, {}},
        {25, B("\xED\xA0\x80"), ZUECI_ERROR_INVALID_UTF8, {}},
        {32, B("\xC0\x80"), ZUECI_ERROR_INVALID_UTF8, {}},
        {899, B("\xF4\x90\x80\x80"), ZUECI_ERROR_INVALID_UTF8, {}},
        {20, Bytes(), 0, Bytes()},
    };
    for (size_t i = 0; i < std::size(cases); ++i) {
        const auto& c = cases[i];
        SCOPED_TRACE(testing::Message() << "case " << i << ": ECI " << c.eci << " " << Hex(c.in));
        int bound = -1;
        ASSERT_EQ(zueci_dest_len_eci(c.eci, c.in.data(), static_cast<int>(c.in.size()), &bound), 0);
        std::vector<unsigned char> buf(bound + 1, 0xAA);
        int len = -1;
        int rc = zueci_utf8_to_eci(c.eci, c.in.data(), static_cast<int>(c.in.size()), buf.data(), &len);
        EXPECT_EQ(rc, c.rc);
        if (rc >= ZUECI_ERROR) {
            EXPECT_EQ(len, -1);
            continue;
        }
        // Has to stop the test before the next check: a length above the bound would index past
        // the buffer, whose last valid index is bound.
        ASSERT_LE(len, bound);
        // The bound may exceed the real length, so the sentinel is expected right after the text,
        // not just at the end of the buffer.
        EXPECT_EQ(buf[len], 0xAA);
        EXPECT_EQ(Hex(Bytes(buf.data(), len)), Hex(c.out));
    }
}

// Runs of ASCII around one non-ASCII byte, at every length and position, for the sets that take ASCII in bulk.
TEST(ECIConversionTest, AsciiRunsOfEveryLength)
{
    for (int eci : {3, 899, 4, 29, 32})
        for (unsigned flags : {0u, 1u})
            for (size_t len = 0; len <= 40; ++len)
                for (size_t pos = 0; pos <= len; ++pos) {
                    SCOPED_TRACE(testing::Message() << "ECI " << eci << " flags " << flags << " " << len << "/" << pos);
                    Bytes in(len, 'a');
                    Bytes expected(len, 'a');
                    if (pos < len) {
                        in[pos] = 0xE9; // é in Latin-1
                        // One input byte turns into two, so the rest of the run must land one
                        // place later in the output.
                        expected.replace(pos, 1, B("\xC3\xA9"));
                    }
                    // For these sets the runs fall back to plain ASCII, so the position has no
                    // effect and the non-ASCII byte is tried with ECI 3 and 899.
                    if (eci == 4 || eci == 29 || eci == 32) { // no é at 0xE9 there: use ASCII only
                        in.assign(len, 'a');
                        expected.assign(len, 'a');
                    }
                    Bytes out;
                    // ASSERT ends the test at the first mismatch. There are 861 pairs of length
                    // and position, times five ECIs and two flag values, so 8610 combinations
                    // could otherwise fail one after another.
                    ASSERT_EQ(DecodeExact(eci, in, 0, flags, out), 0);
                    ASSERT_EQ(Hex(out), Hex(expected));
                }
}

TEST(ECIConversionTest, RejectsUnsupportedECIsBeforeArguments)
{
    const unsigned char src[] = "A";
    unsigned char dest[8];
    int len;
    // Apart from -1 and 999999, the numbers lie in the gaps (14, 19) or right beside accepted
    // ones: 36 after 35, 169 and 171 around 170, 898 and 900 around 899.
    for (int eci : {-1, 14, 19, 36, 169, 171, 898, 900, 999999}) {
        SCOPED_TRACE(eci);
        EXPECT_EQ(zueci_utf8_to_eci(eci, src, 1, dest, &len), ZUECI_ERROR_INVALID_ECI);
        EXPECT_EQ(zueci_dest_len_eci(eci, src, 1, &len), ZUECI_ERROR_INVALID_ECI);
        EXPECT_EQ(zueci_eci_to_utf8(eci, src, 1, 0, 0, dest, &len), ZUECI_ERROR_INVALID_ECI);
        EXPECT_EQ(zueci_dest_len_utf8(eci, src, 1, 0, 0, &len), ZUECI_ERROR_INVALID_ECI);
        // Null pointers and, in the next call, a surrogate as replacement would be argument errors
        // under a valid ECI. The ECI error has to win, so the ECI must be checked first.
        EXPECT_EQ(zueci_utf8_to_eci(eci, nullptr, 1, nullptr, nullptr), ZUECI_ERROR_INVALID_ECI);
        EXPECT_EQ(zueci_dest_len_utf8(eci, src, 1, 0xD800, 0, &len), ZUECI_ERROR_INVALID_ECI);
    }
}

TEST(ECIConversionTest, RejectsInvalidArguments)
{
    const unsigned char src[] = "A";
    unsigned char dest[8];
    // Stays -1 through the refused calls below, which shows that none of them writes a length.
    int len = -1;
    // Each of these calls spoils one argument and keeps the others valid, so the code cannot come
    // from a different check.
    EXPECT_EQ(zueci_utf8_to_eci(3, nullptr, 1, dest, &len), ZUECI_ERROR_INVALID_ARGS);
    EXPECT_EQ(zueci_utf8_to_eci(3, src, 1, nullptr, &len), ZUECI_ERROR_INVALID_ARGS);
    EXPECT_EQ(zueci_utf8_to_eci(3, src, 1, dest, nullptr), ZUECI_ERROR_INVALID_ARGS);
    EXPECT_EQ(zueci_utf8_to_eci(3, src, -1, dest, &len), ZUECI_ERROR_INVALID_ARGS);
    EXPECT_EQ(zueci_dest_len_eci(3, nullptr, 1, &len), ZUECI_ERROR_INVALID_ARGS);
    EXPECT_EQ(zueci_dest_len_eci(3, src, 1, nullptr), ZUECI_ERROR_INVALID_ARGS);
    EXPECT_EQ(zueci_dest_len_eci(3, src, -5, &len), ZUECI_ERROR_INVALID_ARGS);
    EXPECT_EQ(zueci_eci_to_utf8(3, nullptr, 1, 0, 0, dest, &len), ZUECI_ERROR_INVALID_ARGS);
    EXPECT_EQ(zueci_eci_to_utf8(3, src, 1, 0, 0, nullptr, &len), ZUECI_ERROR_INVALID_ARGS);
    EXPECT_EQ(zueci_eci_to_utf8(3, src, 1, 0, 0, dest, nullptr), ZUECI_ERROR_INVALID_ARGS);
    EXPECT_EQ(zueci_eci_to_utf8(3, src, -1, 0, 0, dest, &len), ZUECI_ERROR_INVALID_ARGS);
    EXPECT_EQ(zueci_dest_len_utf8(3, nullptr, 1, 0, 0, &len), ZUECI_ERROR_INVALID_ARGS);
    EXPECT_EQ(zueci_dest_len_utf8(3, src, 1, 0, 0, nullptr), ZUECI_ERROR_INVALID_ARGS);
    EXPECT_EQ(len, -1);
    // Replacement characters must be BMP non-surrogates, whether or not a replacement would be needed.
    for (unsigned rep : {0xD800u, 0xDFFFu, 0x10000u, 0x10FFFFu, 0xFFFFFFFFu}) {
        SCOPED_TRACE(rep);
        EXPECT_EQ(zueci_eci_to_utf8(3, src, 1, rep, 0, dest, &len), ZUECI_ERROR_INVALID_ARGS);
        EXPECT_EQ(zueci_dest_len_utf8(3, src, 1, rep, 0, &len), ZUECI_ERROR_INVALID_ARGS);
    }
    EXPECT_EQ(len, -1);
    // 0xFFFF is the largest replacement allowed and 0xD7FF the last value below the surrogates, so
    // both sit just inside the limits.
    EXPECT_EQ(zueci_eci_to_utf8(3, src, 1, 0xFFFF, 0, dest, &len), 0);
    EXPECT_EQ(zueci_eci_to_utf8(3, src, 1, 0xD7FF, 0, dest, &len), 0);
}

TEST(ECIConversionTest, EncodingBounds)
{
    struct Case
    {
        int eci;
        Bytes in;
        int bound;
    };
    // A bound is an upper limit and does not need valid input. For Shift JIS two backslashes count
    // 2 each and the a counts 1, giving 5. UTF-16 needs 2 bytes for each of the two characters, 4
    // in all, and UTF-32 needs 4 for each, giving 8. GB 18030 gets 6, although the a takes one
    // byte and the second character at most four. The ill-formed FF under ECI 26 still gets 1.
    const Case cases[] = {
        {20, B("\\\\a"), 5},     {3, B("abc"), 3},        {25, B("a\xC3\xA9"), 4}, {33, B("\xF0\x9F\x98\x80"), 4},
        {32, B("a\xC3\xA9"), 6}, {34, B("a\xC3\xA9"), 8}, {35, B("ab"), 8},        {26, B("\xFF"), 1},
        {899, Bytes(), 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "ECI " << c.eci << " " << Hex(c.in));
        int bound = -1;
        EXPECT_EQ(zueci_dest_len_eci(c.eci, c.in.data(), static_cast<int>(c.in.size()), &bound), 0);
        EXPECT_EQ(bound, c.bound);
    }
}

// Random strings: every byte string decodes without fault for every ECI with and without a replacement character
// and with every flag combination, the written length equals the sized length and the codes agree; every encoding
// stays within its bound. Buffers are exactly as large as sized, so the sanitizers catch any overrun.
class ECIRandomTest : public testing::Test
{
protected:
    // The seed is fixed and gtest builds a new fixture for each test, so a run replays the same
    // sequence and a failure can be repeated.
    std::mt19937 rng{20240611};

    // Mostly-valid text for eci: random code points that the engine encodes, mixed with raw random bytes.
    Bytes randomInput(int eci, bool encodable)
    {
        Bytes s;
        // n counts attempts; surrogates and characters the set lacks are skipped, so the result
        // may hold fewer characters or be empty.
        int n = std::uniform_int_distribution<int>(0, 40)(rng);
        for (int k = 0; k < n; ++k) {
            uint32_t pick = rng();
            if (!encodable && pick % 4 == 0) {
                s += static_cast<unsigned char>(rng());
                continue;
            }
            uint32_t cp;
            // The classes cover UTF-8 lengths of one to four bytes: 0x80 plus 0 to 0x77F, for
            // example, spans U+0080 to U+07FF. The extra class from U+4E00 to U+9FFF raises the
            // share of Chinese characters, which the East Asian sets would otherwise see less
            // often.
            switch (pick % 5) {
            case 0:
                cp = pick >> 8 & 0x7F;
                break;
            case 1:
                cp = 0x80 + (pick >> 8) % 0x780;
                break;
            case 2:
                cp = 0x800 + (pick >> 8) % 0xF800;
                break;
            case 3:
                cp = 0x4E00 + (pick >> 8) % 0x5200;
                break;
            default:
                cp = 0x10000 + (pick >> 8) % 0x100000;
                break;
            }
            // Case 2 spans the surrogate range, which has no well-formed UTF-8.
            if (cp >= 0xD800 && cp <= 0xDFFF) continue;
            Bytes utf8 = Utf8(cp);
            if (!encodable) {
                s += utf8;
                continue;
            }
            unsigned char buf[16];
            int len;
            // A character that the set cannot represent is dropped, so the string consists of
            // encoder output and must decode without error.
            if (zueci_utf8_to_eci(eci, utf8.data(), static_cast<int>(utf8.size()), buf, &len) == 0) s.append(buf, len);
        }
        return s;
    }

    static Bytes Utf8(uint32_t cp)
    {
        unsigned char buf[4];
        int n = cp < 0x80 ? 1 : cp < 0x800 ? 2 : cp < 0x10000 ? 3 : 4;
        if (n == 1)
            buf[0] = static_cast<unsigned char>(cp);
        else {
            // Works from the last byte, six bits at a time, until the bits of the lead byte are
            // left in cp. For U+20AC the bytes come out as AC, then 82, and 2 remains.
            for (int k = n - 1; k > 0; --k, cp >>= 6) buf[k] = static_cast<unsigned char>(0x80 | (cp & 0x3F));
            // The shift puts the length mark into the low byte and the cast drops the rest: 0xF00
            // >> 3 is 0x1E0, so E0 | 2 gives E2. A single byte is handled apart because n = 1
            // would set its top bit.
            buf[0] = static_cast<unsigned char>((0xF00 >> n) | cp);
        }
        return Bytes(buf, n);
    }
};

TEST_F(ECIRandomTest, DecodingSizesAreExact)
{
    for (int eci : kAllEcis) {
        SCOPED_TRACE(eci);
        for (int round = 0; round < 300; ++round) {
            Bytes in = randomInput(eci, round % 2 == 0);
            // Out of six rounds, 0 and 3 end as pure random bytes of the same length, 2 and 4 keep
            // encodable text, and 1 and 5 keep the mixture.
            if (round % 3 == 0) // plain random bytes as well
                for (auto& c : in) c = static_cast<unsigned char>(rng());
            // U+FFFD takes three bytes in UTF-8 and ? takes one, so sizing is tried with
            // replacements of different width as well as without one.
            for (unsigned rep : {0u, kRep, unsigned('?')})
                for (unsigned flags = 0; flags < 4; ++flags) {
                    Bytes out;
                    int rc = DecodeExact(eci, in, rep, flags, out);
                    ASSERT_TRUE(rc == 0 || rc == 1 || rc == 6 || rc == 9) << rc << " for " << Hex(in);
                    if (rep) { ASSERT_LT(rc, ZUECI_ERROR) << Hex(in); }
                    if (rc == ZUECI_WARN_INVALID_DATA) { ASSERT_NE(rep, 0u); }
                    // DecodeExact returns a value and so reports through EXPECT, which does not
                    // stop the test. Without this exit one fault could be reported again and again
                    // over 129600 calls (36 ECIs, 300 rounds, 12 settings).
                    if (testing::Test::HasFailure()) return;
                }
        }
    }
}

TEST_F(ECIRandomTest, EncodingStaysWithinBoundAndRoundTrips)
{
    for (int eci : kAllEcis) {
        SCOPED_TRACE(eci);
        for (int round = 0; round < 300; ++round) {
            // Arbitrary text, well-formed or not: the bound holds whatever the outcome.
            Bytes in = randomInput(26, round % 2 == 0);
            int bound = -1;
            ASSERT_EQ(zueci_dest_len_eci(eci, in.data(), static_cast<int>(in.size()), &bound), 0);
            // At least one byte, because an empty vector may return a null data pointer, which the
            // conversion refuses as an invalid argument.
            std::vector<unsigned char> buf(std::max(bound, 1));
            int len = -1;
            int rc = zueci_utf8_to_eci(eci, in.data(), static_cast<int>(in.size()), buf.data(), &len);
            ASSERT_TRUE(rc == 0 || rc == 6 || rc == 9) << rc;
            if (rc == 0) { ASSERT_LE(len, bound) << Hex(in); }

            // Text made of characters of the set: decoding and encoding again gives the same bytes.
            Bytes bytes = randomInput(eci, true);
            Bytes utf8;
            // Flags stay 0 because straight-through decoding is not reversible: Shift JIS 5C would
            // turn into a backslash, which encodes as 81 5F.
            ASSERT_EQ(DecodeExact(eci, bytes, 0, 0, utf8), 0) << Hex(bytes);
            ASSERT_EQ(zueci_dest_len_eci(eci, utf8.data(), static_cast<int>(utf8.size()), &bound), 0);
            buf.assign(std::max(bound, 1), 0);
            ASSERT_EQ(zueci_utf8_to_eci(eci, utf8.data(), static_cast<int>(utf8.size()), buf.data(), &len), 0);
            ASSERT_LE(len, bound);
            // Holds because the bytes came from the encoder. Other valid bytes may change on the
            // way: Big5 A2 CC decodes to U+5341, which encodes as A4 51.
            ASSERT_EQ(Hex(Bytes(buf.data(), len)), Hex(bytes));
        }
    }
}

} // namespace
