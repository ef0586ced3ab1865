/*
 * Copyright 2026 Ormix developers
 */
#include "MCDecoder.h"

#include "ByteArray.h"
#include "Content.h"
#include "Error.h"
#include "GenericGF.h"
#include "MCBitMatrixParser.h"
#include "OrxAlgorithms.h"
#include "ReedSolomonDecoder.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace Ormix::MaxiCode {

namespace {

// Code set entries: byte values 0..255, function codes from 256 on.
enum : short
{
    SHIFTA = 256,
    SHIFTB,
    SHIFTC,
    SHIFTD,
    SHIFTE,
    TWOSHIFTA,
    THREESHIFTA,
    LATCHA,
    LATCHB,
    LOCKIN,
    ECI_,
    NS,
    PAD,
};

using CodeSet = std::array<short, 64>;

// ISO/IEC 16023 code sets A to E, by codeword value.
constexpr std::array<CodeSet, 5> CodeSets = {{
    // A
    {0x0D, 0x41, 0x42, 0x43, 0x44, 0x45, 0x46, 0x47, 0x48, 0x49, 0x4A, 0x4B,   0x4C,   0x4D,   0x4E,   0x4F,
     0x50, 0x51, 0x52, 0x53, 0x54, 0x55, 0x56, 0x57, 0x58, 0x59, 0x5A, ECI_,   0x1C,   0x1D,   0x1E,   NS,
     0x20, PAD,  0x22, 0x23, 0x24, 0x25, 0x26, 0x27, 0x28, 0x29, 0x2A, 0x2B,   0x2C,   0x2D,   0x2E,   0x2F,
     0x30, 0x31, 0x32, 0x33, 0x34, 0x35, 0x36, 0x37, 0x38, 0x39, 0x3A, SHIFTB, SHIFTC, SHIFTD, SHIFTE, LATCHB},
    // B
    {0x60, 0x61, 0x62, 0x63, 0x64,      0x65,        0x66, 0x67,   0x68,   0x69,   0x6A,   0x6B,  0x6C,
     0x6D, 0x6E, 0x6F, 0x70, 0x71,      0x72,        0x73, 0x74,   0x75,   0x76,   0x77,   0x78,  0x79,
     0x7A, ECI_, 0x1C, 0x1D, 0x1E,      NS,          0x7B, PAD,    0x7D,   0x7E,   0x7F,   0x3B,  0x3C,
     0x3D, 0x3E, 0x3F, 0x5B, 0x5C,      0x5D,        0x5E, 0x5F,   0x20,   0x2C,   0x2E,   0x2F,  0x3A,
     0x40, 0x21, 0x7C, PAD,  TWOSHIFTA, THREESHIFTA, PAD,  SHIFTA, SHIFTC, SHIFTD, SHIFTE, LATCHA},
    // C
    {0xC0, 0xC1, 0xC2, 0xC3, 0xC4, 0xC5, 0xC6, 0xC7, 0xC8, 0xC9, 0xCA,   0xCB, 0xCC,   0xCD,   0xCE,   0xCF,
     0xD0, 0xD1, 0xD2, 0xD3, 0xD4, 0xD5, 0xD6, 0xD7, 0xD8, 0xD9, 0xDA,   ECI_, 0x1C,   0x1D,   0x1E,   NS,
     0xDB, 0xDC, 0xDD, 0xDE, 0xDF, 0xAA, 0xAC, 0xB1, 0xB2, 0xB3, 0xB5,   0xB9, 0xBA,   0xBC,   0xBD,   0xBE,
     0x80, 0x81, 0x82, 0x83, 0x84, 0x85, 0x86, 0x87, 0x88, 0x89, LATCHA, 0x20, LOCKIN, SHIFTD, SHIFTE, LATCHB},
    // D
    {0xE0, 0xE1, 0xE2, 0xE3, 0xE4, 0xE5, 0xE6, 0xE7, 0xE8, 0xE9, 0xEA,   0xEB, 0xEC,   0xED,   0xEE,   0xEF,
     0xF0, 0xF1, 0xF2, 0xF3, 0xF4, 0xF5, 0xF6, 0xF7, 0xF8, 0xF9, 0xFA,   ECI_, 0x1C,   0x1D,   0x1E,   NS,
     0xFB, 0xFC, 0xFD, 0xFE, 0xFF, 0xA1, 0xA8, 0xAB, 0xAF, 0xB0, 0xB4,   0xB7, 0xB8,   0xBB,   0xBF,   0x8A,
     0x8B, 0x8C, 0x8D, 0x8E, 0x8F, 0x90, 0x91, 0x92, 0x93, 0x94, LATCHA, 0x20, SHIFTC, LOCKIN, SHIFTE, LATCHB},
    // E
    {0x00, 0x01, 0x02, 0x03, 0x04, 0x05, 0x06, 0x07, 0x08, 0x09, 0x0A,   0x0B, 0x0C,   0x0D,   0x0E,   0x0F,
     0x10, 0x11, 0x12, 0x13, 0x14, 0x15, 0x16, 0x17, 0x18, 0x19, 0x1A,   ECI_, PAD,    PAD,    0x1B,   NS,
     0x1C, 0x1D, 0x1E, 0x1F, 0x9F, 0xA0, 0xA2, 0xA3, 0xA4, 0xA5, 0xA6,   0xA7, 0xA9,   0xAD,   0xAE,   0xB6,
     0x95, 0x96, 0x97, 0x98, 0x99, 0x9A, 0x9B, 0x9C, 0x9D, 0x9E, LATCHA, 0x20, SHIFTC, SHIFTD, LOCKIN, LATCHB},
}};

enum class Interleave
{
    All,
    Even,
    Odd
};

// Corrects the block of `dataCount` data and `ecCount` error-correction codewords from `start` (all of them, or
// only the even or odd positions counted from start) and writes the corrected data back.
bool CorrectErrors(ByteArray& codewords, int start, int dataCount, int ecCount, Interleave mode)
{
    const int total = dataCount + ecCount;
    const int divisor = mode == Interleave::All ? 1 : 2;
    const int offset = mode == Interleave::Odd ? 1 : 0;

    std::vector<int> block;
    block.reserve(total / divisor);
    for (int i = offset; i < total; i += divisor) block.push_back(codewords[start + i]);

    if (!ReedSolomonDecode(GenericGF::MaxiCodeField64(), block, ecCount / divisor)) return false;

    for (int i = 0; i < dataCount / divisor; ++i)
        codewords[start + offset + i * divisor] = static_cast<uint8_t>(block[i]);
    return true;
}

// Value of the bits listed by their 1-based numbers (bit k is bit 5 - (k - 1) % 6 of codeword (k - 1) / 6), the
// first listed bit being the most significant.
template <std::size_t N>
int GetBits(const ByteArray& bytes, const std::array<uint8_t, N>& bitNumbers)
{
    int value = 0;
    for (int k : bitNumbers) {
        const int bit = (bytes[(k - 1) / 6] >> (5 - (k - 1) % 6)) & 1;
        value = (value << 1) | bit;
    }
    return value;
}

constexpr std::array<uint8_t, 30> PostCode2Bits = {33, 34, 35, 36, 25, 26, 27, 28, 29, 30, 19, 20, 21, 22, 23,
                                                   24, 13, 14, 15, 16, 17, 18, 7,  8,  9,  10, 11, 12, 1,  2};
constexpr std::array<uint8_t, 6> PostCode2LengthBits = {39, 40, 41, 42, 31, 32};
constexpr std::array<std::array<uint8_t, 6>, 6> PostCode3Bits = {{{39, 40, 41, 42, 31, 32},
                                                                  {33, 34, 35, 36, 25, 26},
                                                                  {27, 28, 29, 30, 19, 20},
                                                                  {21, 22, 23, 24, 13, 14},
                                                                  {15, 16, 17, 18, 7, 8},
                                                                  {9, 10, 11, 12, 1, 2}}};
constexpr std::array<uint8_t, 10> CountryBits = {53, 54, 43, 44, 45, 46, 47, 48, 37, 38};
constexpr std::array<uint8_t, 10> ServiceClassBits = {55, 56, 57, 58, 59, 60, 49, 50, 51, 52};

std::string PostCode2(const ByteArray& bytes)
{
    const int length = std::min(GetBits(bytes, PostCode2LengthBits), 9);
    if (length == 0) return {};
    std::string digits = std::to_string(GetBits(bytes, PostCode2Bits));
    if (static_cast<int>(digits.size()) < length) digits.insert(0, length - digits.size(), '0');
    return digits.substr(0, length);
}

std::string PostCode3(const ByteArray& bytes)
{
    std::string res;
    for (const auto& bits : PostCode3Bits) {
        const int c = CodeSets[0][GetBits(bytes, bits)];
        if (c < 256) res.push_back(static_cast<char>(c));
    }
    return res;
}

std::string ThreeDigits(int value) { return ToString(std::min(value, 999), 3); }

// Decodes the message in codewords start .. start + count - 1 into `content`; throws Error on a broken message.
void DecodeMessage(const ByteArray& bytes, int start, int count, Content& content, SequenceInfo& sequence)
{
    const int end = start + count;
    int set = 0, savedSet = 0, shift = -1; // shift: characters left until savedSet returns; -1 = none

    auto next = [&](int& i) -> int {
        if (++i >= end) throw FormatError("Message ends inside a code");
        return bytes[i];
    };
    auto shiftTo = [&](int newSet, int length) {
        if (shift < 0) savedSet = set;
        set = newSet;
        shift = length;
    };

    for (int i = start; i < end; ++i) {
        const int c = CodeSets[set][bytes[i]];
        bool isCharacter = true;
        switch (c) {
        case SHIFTA:
        case SHIFTB:
        case SHIFTC:
        case SHIFTD:
        case SHIFTE:
            shiftTo(c - SHIFTA, 1);
            isCharacter = false;
            break;
        case TWOSHIFTA:
            shiftTo(0, 2);
            isCharacter = false;
            break;
        case THREESHIFTA:
            shiftTo(0, 3);
            isCharacter = false;
            break;
        case LATCHA:
        case LATCHB:
            set = c == LATCHA ? 0 : 1;
            shift = -1;
            isCharacter = false;
            break;
        case LOCKIN:
            shift = -1;
            isCharacter = false;
            break;
        case PAD:
            if (i == start) {
                const int sa = next(i);
                const int position = (sa >> 3) & 7;
                const int total = (sa & 7) + 1;
                sequence.index = position;
                sequence.count = (sa & 7) != 0 && total > position ? total : 0;
            }
            shift = -1;
            isCharacter = false;
            break;
        case ECI_: {
            const int m = next(i);
            int eci;
            if (!(m & 0x20))
                eci = m;
            else if (!(m & 0x10))
                eci = ((m & 0x0F) << 6) | next(i);
            else if (!(m & 0x08))
                eci = ((m & 0x07) << 12) | (next(i) << 6) | next(i);
            else
                eci = ((m & 0x03) << 18) | (next(i) << 12) | (next(i) << 6) | next(i);
            if (eci > 999999) throw FormatError("Invalid ECI value");
            content.switchEncoding(static_cast<ECI>(eci));
            break;
        }
        case NS: {
            int value = 0;
            for (int k = 0; k < 5; ++k) value = (value << 6) | next(i);
            if (value > 999999999) throw FormatError("Invalid numeric shift value");
            content.append(ToString(value, 9));
            break;
        }
        default:
            content.push_back(static_cast<uint8_t>(c));
        }
        if (isCharacter && shift > 0 && --shift == 0) {
            set = savedSet;
            shift = -1;
        }
    }
}

DecoderResult DecodeCodewords(ByteArray&& bytes, int mode)
{
    Content content;
    content.symbology = {'U', (mode == 2 || mode == 3) ? '1' : '0', 2};
    content.defaultCharset = CharacterSet::ISO_8859_1;
    SequenceInfo sequence;

    try {
        if (mode == 2 || mode == 3) {
            const std::string postCode = mode == 2 ? PostCode2(bytes) : PostCode3(bytes);
            const std::string gs(1, '\x1D');
            const std::string primary = postCode + gs + ThreeDigits(GetBits(bytes, CountryBits)) + gs +
                                        ThreeDigits(GetBits(bytes, ServiceClassBits)) + gs;
            DecodeMessage(bytes, 10, 84, content, sequence);
            // The primary fields follow the "[)>" RS "01" GS "yy" header of a structured carrier message.
            static constexpr std::string_view header = "[)>\x1E"
                                                       "01\x1D";
            const int pos =
                content.bytes.asString().starts_with(header) ? std::min(9, static_cast<int>(content.bytes.size())) : 0;
            content.insert(pos, primary);
            for (auto& e : content.encodings)
                if (e.pos > pos) e.pos += static_cast<int>(primary.size());
        } else {
            DecodeMessage(bytes, 1, mode == 5 ? 77 : 93, content, sequence);
        }
    } catch (Error e) {
        return DecoderResult(std::move(content)).setError(std::move(e)).setEcLevel(std::to_string(mode));
    }

    return DecoderResult(std::move(content))
        .setEcLevel(std::to_string(mode))
        .setSequence(std::move(sequence))
        .setReaderInit(mode == 6);
}

} // namespace

DecoderResult Decode(const BitMatrix& bits)
{
    ByteArray codewords = BitMatrixParser::ReadCodewords(bits);

    if (!CorrectErrors(codewords, 0, 10, 10, Interleave::All)) return ChecksumError();

    const int mode = codewords[0] & 0x0F;
    int dataCount;
    switch (mode) {
    case 2:
    case 3:
    case 4:
    case 6:
        dataCount = 84;
        break;
    case 5:
        dataCount = 68;
        break;
    default:
        return FormatError("Invalid mode");
    }
    const int ecCount = 124 - dataCount;
    if (!CorrectErrors(codewords, 20, dataCount, ecCount, Interleave::Even) ||
        !CorrectErrors(codewords, 20, dataCount, ecCount, Interleave::Odd))
        return ChecksumError();

    // codewords 0..9, then the secondary data
    ByteArray data;
    data.reserve(10 + dataCount);
    data.insert(data.end(), codewords.begin(), codewords.begin() + 10);
    data.insert(data.end(), codewords.begin() + 20, codewords.begin() + 20 + dataCount);
    return DecodeCodewords(std::move(data), mode);
}

} // namespace Ormix::MaxiCode
