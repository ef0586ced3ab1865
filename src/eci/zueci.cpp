/*
 * Converts text between UTF-8 and the character sets chosen by an ECI number, and computes output
 * lengths for both directions. Decoding goes from EciToUtf8 through DecodeEci, which picks a
 * decoder for the ECI and runs it in DecodeWith or a special loop; the Write template argument
 * decides whether bytes are stored or just counted. Encoding feeds the source to the UTF-8
 * automaton and hands each finished code point to EncodeCodePoint. The capacity of the destination
 * is never passed in, so callers must size it first: zueci_dest_len_utf8 gives the exact length
 * for decoding, zueci_dest_len_eci an upper bound for encoding.
 */
#include "eci/zueci.h"

#include "Utf8Automaton.h"

#include "eci/zueci_big5.h"
#include "eci/zueci_gb18030.h"
#include "eci/zueci_gb2312.h"
#include "eci/zueci_gbk.h"
#include "eci/zueci_ksx1001.h"
#include "eci/zueci_sb.h"
#include "eci/zueci_sjis.h"

#include <algorithm>
#include <bit>
#include <climits>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <iterator>

namespace Ormix::Zueci {
namespace {

// ---------------------------------------------------------------------------------------------------------------
// UTF-8

constexpr uint32_t kUtf8Accept = Utf8Automaton::Accept;
constexpr uint32_t kUtf8Reject = Utf8Automaton::Reject;
// ASCII bytes bypass the automaton only while no sequence is open; inside a sequence they must
// reach Step, which has to see that the sequence is broken. Empty input is valid.
bool IsValidUtf8(const uint8_t* s, size_t n)
{
    uint32_t state = kUtf8Accept, cp = 0;
    for (size_t i = 0; i < n; ++i) {
        if (state == kUtf8Accept && s[i] < 0x80) continue;
        state = Utf8Automaton::Step(state, s[i], cp);
        if (state == kUtf8Reject) return false;
    }
    // Input that stops in the middle of a sequence leaves another state here and is invalid.
    return state == kUtf8Accept;
}

// Written as a sum of comparisons so that mixed-script text does not mispredict.
inline int Utf8Length(uint32_t cp) { return 1 + (cp >= 0x80) + (cp >= 0x800) + (cp >= 0x10000); }

// Returns the position after the last byte written, so callers get the length by subtraction; up
// to four bytes of room are needed. U+20AC takes the third branch and gives E2 82 AC. Surrogates
// are not checked here.
inline uint8_t* PutUtf8(uint8_t* d, uint32_t cp)
{
    if (cp < 0x80) {
        *d++ = static_cast<uint8_t>(cp);
    } else if (cp < 0x800) {
        *d++ = static_cast<uint8_t>(0xC0 | (cp >> 6));
        *d++ = static_cast<uint8_t>(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
        *d++ = static_cast<uint8_t>(0xE0 | (cp >> 12));
        *d++ = static_cast<uint8_t>(0x80 | ((cp >> 6) & 0x3F));
        *d++ = static_cast<uint8_t>(0x80 | (cp & 0x3F));
    } else {
        *d++ = static_cast<uint8_t>(0xF0 | (cp >> 18));
        *d++ = static_cast<uint8_t>(0x80 | ((cp >> 12) & 0x3F));
        *d++ = static_cast<uint8_t>(0x80 | ((cp >> 6) & 0x3F));
        *d++ = static_cast<uint8_t>(0x80 | (cp & 0x3F));
    }
    return d;
}

// ---------------------------------------------------------------------------------------------------------------
// ECI numbers

bool IsSupportedEci(int eci) { return (eci >= 0 && eci <= 35 && eci != 14 && eci != 19) || eci == 170 || eci == 899; }

// The range test has to come first, since it keeps larger numbers such as 170 and 899 from
// indexing the array. A null entry sends the ECI on to the switch of the caller.
bool IsSingleByteTableEci(int eci) { return eci >= 0 && eci <= 24 && kSingleByteTables[eci] != nullptr; }

// Limits which table-based sets obey ZUECI_FLAG_SB_STRAIGHT_THRU; the others still treat an
// unmapped byte as invalid when the flag is set.
bool IsIso8859PartEci(int eci) { return (eci >= 4 && eci <= 13) || (eci >= 15 && eci <= 18); }

// ISO/IEC 646 variant characters: # $ @ [ \ ] ^ ` { | } ~
constexpr bool IsIso646Variant(uint32_t c)
{
    return c == 0x23 || c == 0x24 || c == 0x40 || (c >= 0x5B && c <= 0x5E) || c == 0x60 || (c >= 0x7B && c <= 0x7E);
}

// ---------------------------------------------------------------------------------------------------------------
// Table look-ups

inline int FindU16(const uint16_t* values, int count, uint32_t key)
{
    // Without this test the cast below would cut 0x10041 down to 0x0041 and report a false match.
    // The values must be in ascending order for the binary search.
    if (key > 0xFFFF) return -1;
    const uint16_t* end = values + count;
    const uint16_t* p = std::lower_bound(values, end, static_cast<uint16_t>(key));
    return p != end && *p == key ? static_cast<int>(p - values) : -1;
}

// Two-byte code of cp, 0 when the set has none.
inline uint32_t EncodeDoubleByte(const DoubleByteEncoder& e, uint32_t cp)
{
    // Ideographs are found by rank in a bitmap instead of a search. Each word covers 16 code
    // points, and cjkIndex holds the position of its first code. For U+4E05 the offset is 5, so
    // word 0, bit 5; if bits 0 and 1 are the only lower ones set, the code is cjkCodes[cjkIndex[0]
    // + 2].
    if (cp >= 0x4E00 && cp <= 0x9FFF) {
        uint32_t offset = cp - 0x4E00;
        uint32_t word = offset >> 4;
        // The bitmap may end before U+9FFF; code points past its last word have no code.
        if (word >= static_cast<uint32_t>(e.cjkWords)) return 0;
        uint32_t bits = e.cjkBits[word];
        uint32_t bit = offset & 15;
        if (!((bits >> bit) & 1)) return 0;
        return e.cjkCodes[e.cjkIndex[word] + std::popcount(bits & ((1u << bit) - 1))];
    }
    // Everything outside the ideograph block is searched in a sorted list, with otherCodes running
    // parallel to otherCodePoints.
    int i = FindU16(e.otherCodePoints, e.otherCount, cp);
    return i < 0 ? 0 : e.otherCodes[i];
}

// GB 18030 four-byte codes as linear numbers: 0 is 0x81308130; the supplementary planes start at 0x90308130.
constexpr uint32_t kGb18030BmpFourCount = 39420;
// One lead byte spans 10 * 126 * 10 = 12600 codes and 0x90 is 15 leads after 0x81, hence 15 *
// 12600 = 189000.
constexpr uint32_t kGb18030SupplementaryBase = 189000;
constexpr int kGb18030RangeCount = static_cast<int>(std::size(kGb18030RangeLinear));
constexpr int kGb18030ExtraCount = static_cast<int>(std::size(kGb18030ExtraCodePoints));

// ---------------------------------------------------------------------------------------------------------------
// Decoders: operator() reads one character from s (n >= 1 bytes left) into cp and returns the bytes used, or 0 for
// an invalid sequence; skip() tells how many bytes an invalid sequence at s occupies (clamped to n by the caller).
// kAsciiIdentity: bytes below 0x80 are their own code points, so DecodeWith copies ASCII runs itself.
// kTwoByteFast: the set has a direct two-byte table (TwoByteTable) that DecodeWith consults before the decoder.

struct Latin1Decoder
{
    static constexpr bool kTwoByteFast = false;
    static constexpr bool kAsciiIdentity = true;
    int operator()(const uint8_t* s, size_t, uint32_t& cp) const
    {
        cp = s[0];
        // The comparison doubles as the byte count: true means one byte used, false is the 0 that
        // marks 0x80..0x9F as invalid.
        return cp < 0x80 || cp >= 0xA0;
    }
    static size_t skip(const uint8_t*, size_t) { return 1; }
};

struct AsciiDecoder
{
    static constexpr bool kTwoByteFast = false;
    static constexpr bool kAsciiIdentity = true;
    int operator()(const uint8_t* s, size_t, uint32_t& cp) const
    {
        cp = s[0];
        return cp < 0x80;
    }
    static size_t skip(const uint8_t*, size_t) { return 1; }
};

struct InvariantDecoder
{
    static constexpr bool kTwoByteFast = false;
    // Must stay false although the set lies within ASCII: DecodeWith would otherwise copy ASCII
    // runs unseen, and the variant characters would get past the test below.
    static constexpr bool kAsciiIdentity = false;
    int operator()(const uint8_t* s, size_t, uint32_t& cp) const
    {
        cp = s[0];
        return cp < 0x80 && !IsIso646Variant(cp);
    }
    static size_t skip(const uint8_t*, size_t) { return 1; }
};

struct SingleByteDecoder
{
    static constexpr bool kTwoByteFast = false;
    static constexpr bool kAsciiIdentity = true;
    // Must not be null; DecodeEci builds this decoder only after IsSingleByteTableEci has found a
    // table.
    const SingleByteTable* table;
    bool straightThrough; // ISO/IEC 8859 part with ZUECI_FLAG_SB_STRAIGHT_THRU

    int operator()(const uint8_t* s, size_t, uint32_t& cp) const
    {
        uint32_t b = s[0];
        // sameAsLatin1 has one bit for each byte from 0xA0 to 0xFF, in 32-bit words. Byte 0xC5 is
        // offset 37, so word 1, bit 5. A set bit means that the byte equals its code point and
        // needs no table entry.
        if (b < 0x80 || (b >= 0xA0 && ((table->sameAsLatin1[(b - 0xA0) >> 5] >> ((b - 0xA0) & 31)) & 1))) {
            cp = b;
            return 1;
        }
        // The index covers 0x80..0xFF, and 0xFF in it means that the byte has no mapping.
        uint32_t i = table->index[b - 0x80];
        if (i != 0xFF) {
            cp = table->codePoints[i];
            return 1;
        }
        // cp is set in either case, but it counts only when straightThrough makes the result 1;
        // otherwise the result 0 marks the byte as invalid.
        cp = b;
        return straightThrough;
    }
    static size_t skip(const uint8_t*, size_t) { return 1; }
};

// Two-byte look-up for the direct decoding tables: row[lead] is the table index of the lead byte's first cell
// (kNoRow when the lead has no row), column[trail] the trail byte's column (kNoColumn when it is no trail byte).
// Built at compile time from the byte ranges of each set.
constexpr uint16_t kNoRow = 0xFFFF;
// Neither marker can collide with a real entry: the widest table has 190 columns, and its highest
// row offset is 125 * 190 = 23750.
constexpr uint8_t kNoColumn = 0xFF;

struct TwoByteIndex
{
    uint16_t row[256];
    uint8_t column[256];
};

// rowOf and columnOf map a byte to a dense row or column number, negative for none. Rows are
// stored already multiplied by the column count, so a look-up is one addition: lead 0xE0 of Shift
// JIS is row 31 and is stored as 31 * 188 = 5828.
template <typename RowOf, typename ColumnOf>
constexpr TwoByteIndex MakeTwoByteIndex(RowOf rowOf, ColumnOf columnOf, int columns)
{
    TwoByteIndex x{};
    for (int b = 0; b < 256; ++b) {
        int r = rowOf(b);
        int c = columnOf(b);
        x.row[b] = r < 0 ? kNoRow : static_cast<uint16_t>(r * columns);
        x.column[b] = c < 0 ? kNoColumn : static_cast<uint8_t>(c);
    }
    return x;
}

// The code point of lead, trail in table, 0 when the pair is outside the table or unmapped.
inline uint32_t TwoByteLookup(const TwoByteIndex& index, const uint16_t* table, uint32_t lead, uint32_t trail)
{
    // Both arguments must be below 256. The markers are tested before the sum is used, as either
    // of them could lead past the end of the table.
    uint32_t row = index.row[lead];
    uint32_t column = index.column[trail];
    if (row == kNoRow || column == kNoColumn) return 0;
    return table[row + column];
}

// 0x7F is not a trail byte, so the columns after it move down by one: 0x7E is column 62, 0x80 is
// column 63 and 0xFE is column 189. Gb18030Decoder also uses these columns to tell two-byte codes
// from four-byte ones, whose second byte is a digit 0x30..0x39.
constexpr int GbkColumn(int t) { return t >= 0x40 && t <= 0xFE && t != 0x7F ? t - 0x40 - (t > 0x7F) : -1; }

// Leads 0x81..0x9F fill rows 0 to 30 and 0xE0 continues at row 31. Half-width bytes and the
// user-defined leads 0xF0..0xF9 get no row, so they miss the fast look-up and reach SjisDecoder.
constexpr TwoByteIndex kSjisIndex = MakeTwoByteIndex(
    [](int b) { return b >= 0x81 && b <= 0x9F   ? b - 0x81
                       : b >= 0xE0 && b <= 0xEA ? b - 0xE0 + 31
                                                : -1; },
    [](int t) { return t >= 0x40 && t <= 0xFC && t != 0x7F ? t - 0x40 - (t > 0x7F) : -1; }, 188);
// Lead 0xC8 has no row, and the leads after it close the gap: 0xC7 is row 38, 0xC9 is row 39. The
// two trail ranges give 63 + 94 = 157 columns.
constexpr TwoByteIndex kBig5Index = MakeTwoByteIndex(
    [](int b) { return b >= 0xA1 && b <= 0xF9 && b != 0xC8 ? b - 0xA1 - (b > 0xC8) : -1; },
    [](int t) { return t >= 0x40 && t <= 0x7E   ? t - 0x40
                       : t >= 0xA1 && t <= 0xFE ? t - 0xA1 + 63
                                                : -1; }, 157);
// The unused leads 0xAA..0xAF take no space in the table: 0xA9 is row 8 and 0xB0 is row 9.
constexpr TwoByteIndex kGb2312Index = MakeTwoByteIndex(
    [](int b) { return b >= 0xA1 && b <= 0xA9   ? b - 0xA1
                       : b >= 0xB0 && b <= 0xF7 ? b - 0xB0 + 9
                                                : -1; },
    [](int t) { return t >= 0xA1 && t <= 0xFE ? t - 0xA1 : -1; }, 94);
// Leads 0xAD..0xAF and 0xC9 have no row, so the three ranges start at rows 0, 12 and 37.
constexpr TwoByteIndex kKsx1001Index = MakeTwoByteIndex(
    [](int b) {
        return b >= 0xA1 && b <= 0xAC   ? b - 0xA1
               : b >= 0xB0 && b <= 0xC8 ? b - 0xB0 + 12
               : b >= 0xCA && b <= 0xFD ? b - 0xCA + 37
                                        : -1;
    },
    [](int t) { return t >= 0xA1 && t <= 0xFE ? t - 0xA1 : -1; }, 94);
constexpr TwoByteIndex kGbkIndex =
    MakeTwoByteIndex([](int b) { return b >= 0x81 && b <= 0xFE ? b - 0x81 : -1; }, GbkColumn, 190);

// Rows grow with the lead byte, so the highest lead with the last column is the largest index a
// look-up can form; for Shift JIS it is 41 * 188 + 187 = 7895. A table that is too short stops the
// build instead of being read past its end.
static_assert(kSjisIndex.row[0xEA] + 187 < std::size(kSjisDecode));
static_assert(kBig5Index.row[0xF9] + 156 < std::size(kBig5Decode));
static_assert(kGb2312Index.row[0xF7] + 93 < std::size(kGb2312Decode));
static_assert(kKsx1001Index.row[0xFD] + 93 < std::size(kKsx1001Decode));
static_assert(kGbkIndex.row[0xFE] + 189 < std::size(kGbkDecode));

// A set whose two-byte characters all come from one direct table; DecodeWith looks them up without calling the
// decoder, which handles everything else (single bytes, formula areas, invalid input).
template <const TwoByteIndex& Index, const uint16_t* Table>
struct TwoByteTable
{
    static constexpr bool kTwoByteFast = true;
    // Since 0 means a miss, a table cannot map a pair to U+0000; the NUL byte is handled by the
    // decoders as a single byte.
    static uint32_t lookup(uint32_t lead, uint32_t trail) { return TwoByteLookup(Index, Table, lead, trail); }
};

struct SjisDecoder : TwoByteTable<kSjisIndex, kSjisDecode>
{
    // False because bytes 0x5C and 0x7E may stand for U+00A5 and U+203E, so ASCII runs cannot be
    // copied as they are.
    static constexpr bool kAsciiIdentity = false;
    bool asciiBackslashTilde;

    int operator()(const uint8_t* s, size_t n, uint32_t& cp) const
    {
        uint32_t b = s[0];
        if (b < 0x80) {
            cp = asciiBackslashTilde ? b : b == 0x5C ? 0xA5 : b == 0x7E ? 0x203E : b;
            return 1;
        }
        // Half-width characters are a single byte with a fixed distance: 0xB1 becomes U+FF71.
        if (b >= 0xA1 && b <= 0xDF) {
            cp = 0xFF61 + (b - 0xA1);
            return 1;
        }
        if (n < 2) return 0;
        uint32_t t = s[1];
        if (b >= 0xF0 && b <= 0xF9) { // user-defined area
            uint32_t column = kSjisIndex.column[t];
            if (column == kNoColumn) return 0;
            // Each lead holds 188 characters, so F1 40 is U+E0BC and the last pair, F9 FC, is
            // U+E757. PutSjis reverses exactly this range.
            cp = 0xE000 + 188 * (b - 0xF0) + column;
            return 2;
        }
        cp = lookup(b, t);
        return cp ? 2 : 0;
    }
    // An invalid character takes the byte after it along, even when that byte is ASCII. For a lone
    // last byte DecodeWith reduces the 2 to 1.
    static size_t skip(const uint8_t*, size_t) { return 2; }
};

// Big5, GB 2312, KS X 1001 and GBK: ASCII and the two-byte table.
template <const TwoByteIndex& Index, const uint16_t* Table>
struct DoubleByteDecoder : TwoByteTable<Index, Table>
{
    static constexpr bool kAsciiIdentity = true;
    int operator()(const uint8_t* s, size_t n, uint32_t& cp) const
    {
        if (s[0] < 0x80) {
            cp = s[0];
            return 1;
        }
        // A lead byte at the very end of the input has no partner and is invalid.
        if (n < 2) return 0;
        cp = TwoByteLookup(Index, Table, s[0], s[1]);
        return cp ? 2 : 0;
    }
    static size_t skip(const uint8_t*, size_t) { return 2; }
};

using Big5Decoder = DoubleByteDecoder<kBig5Index, kBig5Decode>;
using Gb2312Decoder = DoubleByteDecoder<kGb2312Index, kGb2312Decode>;
using Ksx1001Decoder = DoubleByteDecoder<kKsx1001Index, kKsx1001Decode>;
using GbkDecoder = DoubleByteDecoder<kGbkIndex, kGbkDecode>;

// The GB 18030 two-byte user-defined areas, in private-use order: 0xAAA1..0xAFFE, 0xF8A1..0xFEFE, 0xA140..0xA7A0.
inline uint32_t Gb18030UserDefined(uint32_t lead, uint32_t trail)
{
    // The areas follow one another without gaps: 6 leads of 94 are 564 = 0x234 code points, so the
    // second starts at U+E234, and 7 more leads bring the third to 1222 = 0x4C6, or U+E4C6. The
    // caller must have ruled out lead 0xFF and trails without a GBK column, because neither is
    // tested here.
    if (trail >= 0xA1) {
        if (lead >= 0xAA && lead <= 0xAF) return 0xE000 + (lead - 0xAA) * 94 + (trail - 0xA1);
        if (lead >= 0xF8) return 0xE234 + (lead - 0xF8) * 94 + (trail - 0xA1);
    }
    // Trails 0x40..0xA0 without 0x7F make 96 columns, and the subtraction closes that gap.
    if (lead >= 0xA1 && lead <= 0xA7 && trail <= 0xA0)
        return 0xE4C6 + (lead - 0xA1) * 96 + (trail - 0x40 - (trail > 0x7F));
    return 0;
}

struct Gb18030Decoder : TwoByteTable<kGbkIndex, kGbkDecode>
{
    static constexpr bool kAsciiIdentity = true;
    int operator()(const uint8_t* s, size_t n, uint32_t& cp) const
    {
        uint32_t b = s[0];
        if (b < 0x80) {
            cp = b;
            return 1;
        }
        // 0x80 and 0xFF start no character. Excluding them also keeps b - 0x81 from wrapping
        // below.
        if (n < 2 || b == 0x80 || b == 0xFF) return 0;
        uint32_t t = s[1];
        // The second byte decides the length. Among two-byte codes the table goes first, then the
        // user-defined formula, and the sorted additions only when both have nothing.
        if (kGbkIndex.column[t] != kNoColumn) { // two bytes: GBK, the user-defined areas, the additions
            cp = lookup(b, t);
            if (cp) return 2;
            cp = Gb18030UserDefined(b, t);
            if (cp) return 2;
            int i = FindU16(kGb18030ExtraByCode, kGb18030ExtraCount, (b << 8) | t);
            if (i < 0) return 0;
            cp = kGb18030ExtraByCodeCodePoints[i];
            return 2;
        }
        if (t >= 0x30 && t <= 0x39) {
            if (n < 4 || s[2] < 0x81 || s[2] > 0xFE || s[3] < 0x30 || s[3] > 0x39) return 0;
            // The four bytes are digits of a number with 10, 126 and 10 values in the last three
            // places. 84 31 A4 39 gives ((3 * 10 + 1) * 126 + 35) * 10 + 9 = 39419, the last
            // number below kGb18030BmpFourCount.
            uint32_t linear = (((b - 0x81) * 10 + (t - 0x30)) * 126 + (s[2] - 0x81)) * 10 + (s[3] - 0x30);
            if (linear < kGb18030BmpFourCount) {
                const uint16_t* end = kGb18030RangeLinear + kGb18030RangeCount;
                // Finds the last run that starts at or before linear. The first run has to start
                // at 0, or r could become -1.
                int r = static_cast<int>(std::upper_bound(kGb18030RangeLinear, end, linear) - kGb18030RangeLinear) - 1;
                // A number behind the end of its run lies in a gap between runs and has no code
                // point.
                if (linear - kGb18030RangeLinear[r] >= kGb18030RangeLength[r]) return 0;
                cp = kGb18030RangeCodePoint[r] + (linear - kGb18030RangeLinear[r]);
                return 4;
            }
            // The numbers from 39420 to 188999 are unassigned, and the upper limit ends the range
            // at U+10FFFF.
            if (linear < kGb18030SupplementaryBase || linear - kGb18030SupplementaryBase > 0xFFFFF) return 0;
            cp = 0x10000 + (linear - kGb18030SupplementaryBase);
            return 4;
        }
        return 0;
    }
    static size_t skip(const uint8_t* s, size_t n)
    {
        // What looks like the start of a four-byte code is skipped whole, so that its digits do
        // not show up as text. 0xE3 is the highest lead in use: U+10FFFF has the number 1237575,
        // and 1237575 / 12600 is 98 = 0xE3 - 0x81.
        return n >= 4 && s[0] >= 0x81 && s[0] <= 0xE3 && s[1] >= 0x30 && s[1] <= 0x39 ? 4 : 2;
    }
};

template <bool BigEndian>
struct Utf16Decoder
{
    static constexpr bool kTwoByteFast = false;
    static constexpr bool kAsciiIdentity = false;
    static uint32_t unit(const uint8_t* s) { return BigEndian ? (s[0] << 8) | s[1] : (s[1] << 8) | s[0]; }
    int operator()(const uint8_t* s, size_t n, uint32_t& cp) const
    {
        if (n < 2) return 0;
        uint32_t u = unit(s);
        if (u < 0xD800 || u > 0xDFFF) {
            cp = u;
            return 2;
        }
        // A low surrogate cannot come first, and a high one needs two more bytes after it.
        if (u >= 0xDC00 || n < 4) return 0;
        uint32_t low = unit(s + 2);
        if (low < 0xDC00 || low > 0xDFFF) return 0;
        // Each surrogate carries ten bits: D83D DE00 gives 0x10000 + 0xF400 + 0x200 = U+1F600.
        cp = 0x10000 + ((u - 0xD800) << 10) + (low - 0xDC00);
        return 4;
    }
    // Only the bad unit is skipped, so a valid unit after a lone high surrogate is still decoded.
    static size_t skip(const uint8_t*, size_t) { return 2; }
};

template <bool BigEndian>
struct Utf32Decoder
{
    static constexpr bool kTwoByteFast = false;
    static constexpr bool kAsciiIdentity = false;
    int operator()(const uint8_t* s, size_t n, uint32_t& cp) const
    {
        if (n < 4) return 0;
        cp = BigEndian ? (uint32_t(s[0]) << 24) | (s[1] << 16) | (s[2] << 8) | s[3]
                       : (uint32_t(s[3]) << 24) | (s[2] << 16) | (s[1] << 8) | s[0];
        // Surrogates and values above U+10FFFF are invalid, which keeps them away from PutUtf8,
        // where they are not checked.
        return cp <= 0x10FFFF && (cp < 0xD800 || cp > 0xDFFF) ? 4 : 0;
    }
    static size_t skip(const uint8_t*, size_t) { return 4; }
};

// ---------------------------------------------------------------------------------------------------------------
// Decoding loops. Write = false only counts, so that sizing and conversion share one code path and agree exactly.

struct Replacement
{
    // Three bytes are enough because PrepareReplacement refuses characters above U+FFFF.
    uint8_t utf8[3];
    int length; // 0: no replacement character
};

// The top bit of each of eight bytes. A zero result of the mask means that all eight are ASCII,
// whatever the byte order of the machine.
constexpr uint64_t kHighBits = 0x8080808080808080u;

inline uint64_t LoadWord(const uint8_t* p)
{
    // The copy allows any alignment of p; eight bytes must be readable there.
    uint64_t w;
    std::memcpy(&w, p, 8);
    return w;
}

// Write = true: bytes go to dest (the length is the distance from start); false: they are only counted.
struct Output
{
    uint8_t* start = nullptr;
    uint8_t* dest = nullptr;
    // 64 bits wide, because the UTF-8 text can be longer than INT_MAX even though the source is
    // not; EciToUtf8 checks this at the end.
    uint64_t counted = 0;

    template <bool Write>
    uint64_t length() const
    {
        return Write ? static_cast<uint64_t>(dest - start) : counted;
    }
};

template <bool Write>
inline void EmitAscii(Output& out, const uint8_t* s, size_t n)
{
    if constexpr (Write) {
        std::memcpy(out.dest, s, n);
        out.dest += n;
    } else {
        out.counted += n;
    }
}

// The two branches have to agree: if Utf8Length and PutUtf8 differed for some cp, a buffer sized
// by the counting pass would not fit the conversion.
template <bool Write>
inline void Emit(Output& out, uint32_t cp)
{
    if constexpr (Write)
        out.dest = PutUtf8(out.dest, cp);
    else
        out.counted += Utf8Length(cp);
}

template <bool Write>
inline void EmitReplacement(Output& out, const Replacement& r)
{
    if constexpr (Write) {
        std::memcpy(out.dest, r.utf8, r.length);
        out.dest += r.length;
    } else {
        out.counted += r.length;
    }
}

// Tries the cheap paths first: ASCII runs, then the two-byte table, then the decoder itself. Each
// pass moves i forward by at least one byte, so the loop ends. Empty input succeeds with no
// output.
template <bool Write, typename Decoder>
int DecodeWith(const Decoder& decoder, const uint8_t* src, size_t n, const Replacement& r, Output& out)
{
    bool replaced = false;
    size_t i = 0;
    while (i < n) {
        if constexpr (Decoder::kAsciiIdentity) {
            if (src[i] < 0x80) { // a run of ASCII, eight bytes at a time where possible
                size_t j = i + 1;
                while (j + 8 <= n && !(LoadWord(src + j) & kHighBits)) j += 8;
                while (j < n && src[j] < 0x80) ++j;
                EmitAscii<Write>(out, src + i, j - i);
                i = j;
                continue;
            }
        }
        uint32_t cp;
        if constexpr (Decoder::kTwoByteFast) {
            // The test for a second byte comes first so that src[i + 1] stays inside the input. cp
            // == 0 is only a miss, not an error; the decoder then has the last word.
            if (i + 1 < n && (cp = Decoder::lookup(src[i], src[i + 1])) != 0) {
                Emit<Write>(out, cp);
                i += 2;
                continue;
            }
        }
        int used = decoder(src + i, n - i, cp);
        if (used > 0) {
            Emit<Write>(out, cp);
            i += used;
            continue;
        }
        // Without a replacement character the first invalid sequence ends the conversion. Output
        // written up to there stays in the buffer, but the caller gets no length for it.
        if (!r.length) return ZUECI_ERROR_INVALID_DATA;
        EmitReplacement<Write>(out, r);
        replaced = true;
        // One replacement covers the whole skipped stretch. The clamp keeps i from passing n when
        // the sequence is cut off by the end of the input.
        i += std::min(Decoder::skip(src + i, n - i), n - i);
    }
    return replaced ? ZUECI_WARN_INVALID_DATA : ZUECI_SUCCESS;
}

// Bytes as code points U+0000..U+00FF, for ECI 899, the straight-through flag and ISO/IEC 8859-1. The loop has no
// data-dependent branch (apart from the stop) so that mixed ASCII and Latin-1 text does not pay for mispredictions:
// every byte but the last writes two bytes and advances by one or two, which never passes the end of the output
// because every later byte still produces at least one byte.
// Returns the index of the first byte in 0x80..0x9F when stopAtC1 is set, else n.
template <bool Write>
size_t DecodeLatin1Run(const uint8_t* src, size_t n, Output& out, bool stopAtC1)
{
    size_t i = 0;
    if constexpr (Write) {
        uint8_t* d = out.dest;
        // Stops one byte early since the body stores two bytes for any input byte; the last byte
        // is handled after the loop.
        for (; i + 1 < n; ++i) {
            // Eight ASCII bytes at a time, as long as one more byte follows them for the loop body.
            while (i + 9 < n && !(LoadWord(src + i) & kHighBits)) {
                std::memcpy(d, src + i, 8);
                d += 8;
                i += 8;
            }
            uint32_t b = src[i];
            // The unsigned subtraction wraps for bytes below 0x80, so the single comparison is
            // true just for 0x80..0x9F.
            if (stopAtC1 && b - 0x80 < 0x20) break;
            uint32_t high = b >> 7;
            uint32_t mask = 0u - high; // selects arithmetically, so that no branch is emitted
            // For 0xE9 the mask is all ones and the bytes are C3 A9, with d moving by two. For
            // 0x41 the mask is 0: d[0] is 0x41, d[1] gets a scratch value, and d moves by one so
            // that the next byte overwrites it.
            d[0] = static_cast<uint8_t>((b & ~mask) | ((0xC0 | (b >> 6)) & mask));
            d[1] = static_cast<uint8_t>(0x80 | (b & 0x3F));
            d += 1 + high;
        }
        // The last byte goes through PutUtf8, which writes no more than the character needs. When
        // the loop stopped early at a C1 byte, i + 1 is still below n and nothing is added.
        if (i + 1 == n && !(stopAtC1 && src[i] - 0x80u < 0x20)) {
            d = PutUtf8(d, src[i]);
            ++i;
        }
        out.dest = d;
    } else {
        uint64_t count = 0;
        while (i + 8 <= n && !(LoadWord(src + i) & kHighBits)) i += 8;
        for (; i < n; ++i) {
            uint32_t b = src[i];
            if (stopAtC1 && b - 0x80 < 0x20) break;
            count += b >> 7;
        }
        // Each of the i bytes read gives one output byte, and those from 0x80 up give one more,
        // which count has summed.
        out.counted += i + count;
    }
    return i;
}

template <bool Write>
int DecodeStraight(const uint8_t* src, size_t n, Output& out)
{
    // Without the stop the run covers all n bytes, so its result needs no check.
    DecodeLatin1Run<Write>(src, n, out, false);
    return ZUECI_SUCCESS;
}

// ECI 26 with a replacement character.
template <bool Write>
int DecodeUtf8Replacing(const uint8_t* src, size_t n, const Replacement& r, Output& out)
{
    bool replaced = false;
    size_t i = 0;
    while (i < n) {
        uint32_t state = kUtf8Accept, cp = 0;
        for (;;) {
            // i is below n here: the outer loop tests it at the start of a character, and the
            // inner loop leaves as soon as ++i reaches n.
            uint8_t b = src[i];
            state = Utf8Automaton::Step(state, b, cp);
            if (state == kUtf8Accept) {
                Emit<Write>(out, cp);
                ++i;
                break;
            }
            if (state == kUtf8Reject) {
                // An ASCII byte ends the broken sequence and starts the next character; any other rejected byte is
                // dropped together with the continuation bytes that follow it.
                if (b >= 0x80) {
                    // In E2 82 41 the byte 0x41 breaks the sequence; i stays on it, one
                    // replacement is emitted, and the next round decodes it as A. This cannot loop
                    // forever, as an ASCII byte is rejected only after an earlier byte has moved i
                    // on.
                    ++i;
                    while (i < n && src[i] >= 0x80 && src[i] <= 0xBF) ++i;
                }
                EmitReplacement<Write>(out, r);
                replaced = true;
                break;
            }
            if (++i == n) { // cut off by the end of the input
                EmitReplacement<Write>(out, r);
                replaced = true;
                break;
            }
        }
    }
    return replaced ? ZUECI_WARN_INVALID_DATA : ZUECI_SUCCESS;
}

template <bool Write>
int DecodeEci(int eci, const uint8_t* src, size_t n, const Replacement& r, unsigned flags, Output& out)
{
    bool sbStraight = flags & ZUECI_FLAG_SB_STRAIGHT_THRU;
    // Has to come before the table and the switch, which would apply the strict rules of these
    // sets.
    if (eci == 899 || (sbStraight && (eci == 1 || eci == 3 || eci == 27 || eci == 170)))
        return DecodeStraight<Write>(src, n, out);
    if (IsSingleByteTableEci(eci))
        return DecodeWith<Write>(SingleByteDecoder{kSingleByteTables[eci], sbStraight && IsIso8859PartEci(eci)}, src, n,
                                 r, out);
    switch (eci) {
    case 1:
    case 3: {
        // The fast run goes as far as the first byte in 0x80..0x9F. DecodeWith takes over there
        // and reports or replaces it; with no such byte it gets zero bytes and returns success.
        size_t done = DecodeLatin1Run<Write>(src, n, out, true);
        return DecodeWith<Write>(Latin1Decoder{}, src + done, n - done, r, out);
    }
    case 20:
        // The empty braces initialise the TwoByteTable base, and the flag fills the member after
        // it.
        return DecodeWith<Write>(SjisDecoder{{}, (flags & ZUECI_FLAG_SJIS_STRAIGHT_THRU) != 0}, src, n, r, out);
    case 25:
        return DecodeWith<Write>(Utf16Decoder<true>{}, src, n, r, out);
    case 26:
        if (r.length) return DecodeUtf8Replacing<Write>(src, n, r, out);
        // The whole input is validated before the copy, so an error leaves the destination
        // untouched.
        if (!IsValidUtf8(src, n)) return ZUECI_ERROR_INVALID_UTF8;
        if constexpr (Write) {
            if (n) std::memcpy(out.dest, src, n);
            out.dest += n;
        } else {
            out.counted = n;
        }
        return ZUECI_SUCCESS;
    case 27:
        return DecodeWith<Write>(AsciiDecoder{}, src, n, r, out);
    case 28:
        return DecodeWith<Write>(Big5Decoder{}, src, n, r, out);
    case 29:
        return DecodeWith<Write>(Gb2312Decoder{}, src, n, r, out);
    case 30:
        return DecodeWith<Write>(Ksx1001Decoder{}, src, n, r, out);
    case 31:
        return DecodeWith<Write>(GbkDecoder{}, src, n, r, out);
    case 32:
        return DecodeWith<Write>(Gb18030Decoder{}, src, n, r, out);
    case 33:
        return DecodeWith<Write>(Utf16Decoder<false>{}, src, n, r, out);
    case 34:
        return DecodeWith<Write>(Utf32Decoder<true>{}, src, n, r, out);
    case 35:
        return DecodeWith<Write>(Utf32Decoder<false>{}, src, n, r, out);
    case 170:
        return DecodeWith<Write>(InvariantDecoder{}, src, n, r, out);
    }
    return ZUECI_ERROR_INVALID_ECI; // not reached: the ECI was checked
}

int PrepareReplacement(unsigned int replacementChar, Replacement& r)
{
    r.length = 0;
    // 0 means no replacement, so U+0000 itself cannot be chosen as one.
    if (!replacementChar) return ZUECI_SUCCESS;
    // The limit keeps PutUtf8 within the three bytes of Replacement, and surrogates have no valid
    // UTF-8 form.
    if (replacementChar > 0xFFFF || (replacementChar >= 0xD800 && replacementChar <= 0xDFFF))
        return ZUECI_ERROR_INVALID_ARGS;
    r.length = static_cast<int>(PutUtf8(r.utf8, replacementChar) - r.utf8);
    return ZUECI_SUCCESS;
}

// ---------------------------------------------------------------------------------------------------------------
// Encoders: write the bytes of cp to d and return their count, or 0 when the encoding cannot represent cp.

inline int PutSingleByte(const SingleByteTable& t, uint32_t cp, uint8_t* d)
{
    // The mirror image of SingleByteDecoder: the same bitmap tells which characters keep their
    // Latin-1 value and are not in the table.
    if (cp < 0x80 || (cp >= 0xA0 && cp <= 0xFF && ((t.sameAsLatin1[(cp - 0xA0) >> 5] >> ((cp - 0xA0) & 31)) & 1))) {
        *d = static_cast<uint8_t>(cp);
        return 1;
    }
    // codePoints must be sorted for this search, with bytes in the same order.
    int i = FindU16(t.codePoints, t.count, cp);
    if (i < 0) return 0;
    *d = t.bytes[i];
    return 1;
}

inline int PutCode(uint32_t code, uint8_t* d)
{
    // Passes on the 0 of EncodeDoubleByte, so that a look-up can be nested directly in this call.
    // The high byte is written first.
    if (!code) return 0;
    d[0] = static_cast<uint8_t>(code >> 8);
    d[1] = static_cast<uint8_t>(code);
    return 2;
}

// Does not check the range; callers make sure that cp fits in a byte.
inline int PutOne(uint32_t cp, uint8_t* d)
{
    *d = static_cast<uint8_t>(cp);
    return 1;
}

int PutSjis(uint32_t cp, uint8_t* d)
{
    // U+005C and U+007E are left to the table look-up at the end, because the bytes 0x5C and 0x7E
    // stand for U+00A5 and U+203E.
    if (cp < 0x80 && cp != 0x5C && cp != 0x7E) return PutOne(cp, d);
    if (cp == 0xA5) return PutOne(0x5C, d);
    if (cp == 0x203E) return PutOne(0x7E, d);
    if (cp >= 0xFF61 && cp <= 0xFF9F) return PutOne(cp - 0xFF61 + 0xA1, d);
    if (cp >= 0xE000 && cp <= 0xE757) { // user-defined area
        uint32_t n = cp - 0xE000;
        uint32_t trail = 0x40 + n % 188;
        // The added comparison steps over 0x7F: n = 63 gives trail 0x80, not 0x7F. With n = 188
        // the code is F1 40.
        return PutCode(((0xF0 + n / 188) << 8) | (trail + (trail >= 0x7F)), d);
    }
    return PutCode(EncodeDoubleByte(kSjisEncoder, cp), d); // U+005C is 0x815F here
}

int PutGb18030(uint32_t cp, uint8_t* d)
{
    if (cp < 0x80) return PutOne(cp, d);
    // The order matters: a character that has a two-byte code in either table must get it before
    // the formulas below are tried.
    if (uint32_t code = EncodeDoubleByte(kGbkEncoder, cp)) return PutCode(code, d);
    int i = FindU16(kGb18030ExtraCodePoints, kGb18030ExtraCount, cp);
    if (i >= 0) return PutCode(kGb18030ExtraCodes[i], d);
    uint32_t linear;
    if (cp >= 0xE000 && cp <= 0xE765) { // two-byte user-defined areas
        uint32_t n = cp - 0xE000;
        // 564 and 1222 are the sizes of the first area and of the first two together, as in
        // Gb18030UserDefined: U+E234 has n = 564 and becomes F8 A1, U+E4C6 has n = 1222 and
        // becomes A1 40.
        if (n < 564) return PutCode(((0xAA + n / 94) << 8) | (0xA1 + n % 94), d);
        if (n < 1222) return PutCode(((0xF8 + (n - 564) / 94) << 8) | (0xA1 + (n - 564) % 94), d);
        uint32_t trail = 0x40 + (n - 1222) % 96;
        return PutCode(((0xA1 + (n - 1222) / 96) << 8) | (trail + (trail >= 0x7F)), d);
    }
    if (cp >= 0x10000) {
        linear = kGb18030SupplementaryBase + (cp - 0x10000);
    } else {
        // Binary search of the runs ordered by code point.
        int lo = 0, hi = kGb18030RangeCount;
        while (lo < hi) {
            int mid = (lo + hi) / 2;
            // The runs are stored by linear number for decoding, so this search goes through a
            // second index that lists them by code point. It ends with lo just past the last run
            // that starts at or before cp.
            if (kGb18030RangeCodePoint[kGb18030RangeByCodePoint[mid]] <= cp)
                lo = mid + 1;
            else
                hi = mid;
        }
        // No run starts at or before cp, so lo - 1 would be no valid index.
        if (lo == 0) return 0;
        int r = kGb18030RangeByCodePoint[lo - 1];
        // cp lies behind the end of that run and has no four-byte code.
        if (cp - kGb18030RangeCodePoint[r] >= kGb18030RangeLength[r]) return 0;
        linear = kGb18030RangeLinear[r] + (cp - kGb18030RangeCodePoint[r]);
    }
    // Splits the number into its digits from the last byte to the first. 189000 leaves the
    // remainders 0, 0 and 0 and then 15, which gives 90 30 81 30.
    d[3] = static_cast<uint8_t>(0x30 + linear % 10);
    linear /= 10;
    d[2] = static_cast<uint8_t>(0x81 + linear % 126);
    linear /= 126;
    d[1] = static_cast<uint8_t>(0x30 + linear % 10);
    d[0] = static_cast<uint8_t>(0x81 + linear / 10);
    return 4;
}

template <bool BigEndian>
int PutUtf16(uint32_t cp, uint8_t* d)
{
    // Stores one 16-bit unit; the template argument only swaps the two positions.
    auto unit = [](uint32_t u, uint8_t* p) {
        p[BigEndian ? 0 : 1] = static_cast<uint8_t>(u >> 8);
        p[BigEndian ? 1 : 0] = static_cast<uint8_t>(u);
    };
    if (cp < 0x10000) {
        unit(cp, d);
        return 2;
    }
    // The offset above U+10000 has 20 bits, the upper ten for the high surrogate and the lower ten
    // for the low one: U+1F600 becomes D83D DE00.
    unit(0xD800 + ((cp - 0x10000) >> 10), d);
    unit(0xDC00 + ((cp - 0x10000) & 0x3FF), d + 2);
    return 4;
}

template <bool BigEndian>
int PutUtf32(uint32_t cp, uint8_t* d)
{
    // k counts from the least significant byte, which goes last in big-endian order and first in
    // little-endian order.
    for (int k = 0; k < 4; ++k) d[BigEndian ? 3 - k : k] = static_cast<uint8_t>(cp >> (8 * k));
    return 4;
}

// d needs room for up to four bytes. ECI 26 has no case because zueci_utf8_to_eci copies UTF-8
// without coming here. U+0000 is no special case: the result is a byte count, so 0 always means
// that cp cannot be represented.
int EncodeCodePoint(int eci, uint32_t cp, uint8_t* d)
{
    if (IsSingleByteTableEci(eci)) return PutSingleByte(*kSingleByteTables[eci], cp, d);
    switch (eci) {
    case 1:
    case 3:
        return cp < 0x80 || (cp >= 0xA0 && cp <= 0xFF) ? PutOne(cp, d) : 0;
    case 20:
        return PutSjis(cp, d);
    case 25:
        return PutUtf16<true>(cp, d);
    case 27:
        return cp < 0x80 ? PutOne(cp, d) : 0;
    case 28:
        return cp < 0x80 ? PutOne(cp, d) : PutCode(EncodeDoubleByte(kBig5Encoder, cp), d);
    case 29:
        return cp < 0x80 ? PutOne(cp, d) : PutCode(EncodeDoubleByte(kGb2312Encoder, cp), d);
    case 30:
        return cp < 0x80 ? PutOne(cp, d) : PutCode(EncodeDoubleByte(kKsx1001Encoder, cp), d);
    // GBK's own table already agrees with "GB 2312 first": it maps U+2015 to 0xA844 and has no U+30FB.
    case 31:
        return cp < 0x80 ? PutOne(cp, d) : PutCode(EncodeDoubleByte(kGbkEncoder, cp), d);
    case 32:
        return PutGb18030(cp, d);
    case 33:
        return PutUtf16<false>(cp, d);
    case 34:
        return PutUtf32<true>(cp, d);
    case 35:
        return PutUtf32<false>(cp, d);
    case 170:
        return cp < 0x80 && !IsIso646Variant(cp) ? PutOne(cp, d) : 0;
    case 899:
        return cp <= 0xFF ? PutOne(cp, d) : 0;
    }
    return 0;
}

// The ECI is tested first, so an unsupported number is reported even if the pointers are bad too.
// src must not be null even when srcLen is 0.
int CheckArguments(int eci, const void* src, int srcLen, const void* dest, const int* pDestLen)
{
    if (!IsSupportedEci(eci)) return ZUECI_ERROR_INVALID_ECI;
    if (!src || srcLen < 0 || !dest || !pDestLen) return ZUECI_ERROR_INVALID_ARGS;
    return ZUECI_SUCCESS;
}

template <bool Write>
int EciToUtf8(int eci, const unsigned char* src, int srcLen, unsigned int replacementChar, unsigned int flags,
              unsigned char* dest, int* pDestLen)
{
    // Counting has no destination, so src is passed in its place to satisfy the null test.
    if (int rc = CheckArguments(eci, src, srcLen, Write ? static_cast<const void*>(dest) : src, pDestLen)) return rc;
    Replacement r;
    if (int rc = PrepareReplacement(replacementChar, r)) return rc;
    Output out{dest, dest};
    int rc = DecodeEci<Write>(eci, src, static_cast<size_t>(srcLen), r, flags, out);
    // An error returns before *pDestLen is set. A warning passes on, so a conversion with
    // replacements still reports its length.
    if (rc >= ZUECI_ERROR) return rc;
    // One source byte can become three bytes of UTF-8, so the result may not fit an int although
    // srcLen does.
    if (out.length<Write>() > INT_MAX) return ZUECI_ERROR_INVALID_ARGS;
    *pDestLen = static_cast<int>(out.length<Write>());
    return rc;
}

} // namespace
} // namespace Ormix::Zueci

using namespace Ormix::Zueci;

// There is no replacement character in this direction: the first character that the set lacks ends
// the call with ZUECI_ERROR_INVALID_DATA. Earlier output then remains in dest while *p_dest_len is
// left alone.
extern "C" int zueci_utf8_to_eci(int eci, const unsigned char* src, int src_len, unsigned char* dest, int* p_dest_len)
{
    if (int rc = CheckArguments(eci, src, src_len, dest, p_dest_len)) return rc;
    size_t n = static_cast<size_t>(src_len);
    if (eci == 26) {
        if (!IsValidUtf8(src, n)) return ZUECI_ERROR_INVALID_UTF8;
        if (n) std::memcpy(dest, src, n);
        *p_dest_len = src_len;
        return ZUECI_SUCCESS;
    }
    uint8_t* d = dest;
    uint32_t state = kUtf8Accept, cp = 0;
    for (size_t i = 0; i < n; ++i) {
        state = Ormix::Utf8Automaton::Step(state, src[i], cp);
        if (state == kUtf8Reject) return ZUECI_ERROR_INVALID_UTF8;
        // cp is complete only when the automaton is back in the accept state; until then more
        // bytes of the character follow.
        if (state != kUtf8Accept) continue;
        int written = EncodeCodePoint(eci, cp, d);
        if (!written) return ZUECI_ERROR_INVALID_DATA;
        d += written;
    }
    // The source ended in the middle of a character.
    if (state != kUtf8Accept) return ZUECI_ERROR_INVALID_UTF8;
    if (d - dest > INT_MAX) return ZUECI_ERROR_INVALID_ARGS;
    *p_dest_len = static_cast<int>(d - dest);
    return ZUECI_SUCCESS;
}

// Gives an upper bound from byte counts alone, without decoding or validating the source. Sets
// without a case below never need more bytes than UTF-8: their ASCII characters take one byte, and
// the two-byte codes belong to characters with at least two bytes in UTF-8.
extern "C" int zueci_dest_len_eci(int eci, const unsigned char* src, int src_len, int* p_dest_len)
{
    if (int rc = CheckArguments(eci, src, src_len, src, p_dest_len)) return rc;
    int64_t ascii = 0;
    int64_t backslashes = 0;
    if (eci == 20 || eci == 25 || eci == 33 || eci == 34 || eci == 35) {
        for (int i = 0; i < src_len; ++i) {
            ascii += src[i] < 0x80;
            backslashes += src[i] == 0x5C;
        }
    }
    // Kept in 64 bits so that doubling cannot overflow before the INT_MAX test.
    int64_t len = src_len;
    switch (eci) {
    case 20:
        len += backslashes;
        break; // U+005C takes two bytes in Shift JIS
    case 25:
    case 33:
        // In UTF-16 only ASCII grows, from one byte to two; sequences of two or three bytes need
        // two, and those of four need four.
        len += ascii;
        break;
    case 32:
        // A character with two bytes in UTF-8 may need a four-byte code, so the worst case is
        // double.
        len *= 2;
        break;
    case 34:
    case 35:
        // Each character takes four bytes. An ASCII byte counts as 2 * (1 + 1) = 4 and a two-byte
        // sequence as 2 * 2 = 4, so the bound is exact for these; longer sequences are
        // overestimated.
        len = 2 * (len + ascii);
        break;
    }
    if (len > INT_MAX) return ZUECI_ERROR_INVALID_ARGS;
    *p_dest_len = static_cast<int>(len);
    return ZUECI_SUCCESS;
}

// dest must hold the length that zueci_dest_len_utf8 gives for the same source, replacement
// character and flags, as a different replacement or flag can change the length.
extern "C" int zueci_eci_to_utf8(int eci, const unsigned char* src, int src_len, unsigned int replacement_char,
                                 unsigned int flags, unsigned char* dest, int* p_dest_len)
{
    return EciToUtf8<true>(eci, src, src_len, replacement_char, flags, dest, p_dest_len);
}

// Runs the full decoding without storing anything, so invalid data shows up here with the same
// warning or error as in the conversion, at a similar cost in time.
extern "C" int zueci_dest_len_utf8(int eci, const unsigned char* src, int src_len, unsigned int replacement_char,
                                   unsigned int flags, int* p_dest_len)
{
    return EciToUtf8<false>(eci, src, src_len, replacement_char, flags, nullptr, p_dest_len);
}
