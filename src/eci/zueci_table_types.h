// Layout of the generated character-set tables (tools/gen_eci_tables.py writes the zueci_*.h data files).
#pragma once

#include <cstdint>

namespace Ormix::Zueci {

// A single-byte character set with ASCII in 0x00..0x7F.
struct SingleByteTable
{
    uint32_t sameAsLatin1[3];   // bit i set: byte 0xA0 + i is code point U+00A0 + i
    const uint16_t* codePoints; // the other mapped code points of bytes 0x80..0xFF, ascending
    const uint8_t* bytes;       // their bytes, parallel to codePoints
    int count;                  // entries of codePoints
    uint8_t index[128];         // byte 0x80 + i -> index into codePoints, 0xFF when not listed there
};

// Code point -> two-byte code of a double-byte character set.
struct DoubleByteEncoder
{
    // CJK Unified Ideographs from U+4E00: 16 code points per bitmap word; cjkIndex[w] counts the set bits of
    // the words before w, so the code of a set bit is cjkCodes[cjkIndex[w] + popcount(lower bits of the word)].
    const uint16_t* cjkBits;
    const uint16_t* cjkIndex;
    const uint16_t* cjkCodes;
    int cjkWords;
    // Every other code point, ascending, with the parallel codes.
    const uint16_t* otherCodePoints;
    const uint16_t* otherCodes;
    int otherCount;
};

} // namespace Ormix::Zueci
