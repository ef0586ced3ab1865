/*
 * Copyright 2026 Ormix developers
 */

// A strict reader of the symbols our encoder writes, for the encoder's own tests: it takes a module grid apart
// field by field (format and version information, zig-zag codeword order, block interleaving, Reed-Solomon
// check, bit stream, padding) and fails on anything that a generated symbol must not contain.

#pragma once

#include "BitMatrix.h"
#include "BitSource.h"
#include "ByteArray.h"
#include "ECI.h"
#include "GenericGF.h"
#include "ReedSolomonDecoder.h"
#include "TextDecoder.h"
#include "qrcode/QRCodecMode.h"
#include "qrcode/QRDataMask.h"
#include "qrcode/QRFormatInformation.h"
#include "qrcode/QRVersion.h"

#include <algorithm>
#include <stdexcept>
#include <string>
#include <vector>

namespace Ormix::QRCode::Test {

// Reads a generated symbol backwards, from finished modules to text, and throws at the first
// deviation. TakeApart first settles size, format and version, because the unmasking, the
// function-pattern map and the block layout depend on them. It then collects the codewords, undoes
// the interleaving, checks the blocks and parses the joined data bits segment by segment. Results
// gather in one TakenApart, which the caller gets only if every check passed.
struct TakenApart
{
    ErrorCorrectionLevel ecLevel = ErrorCorrectionLevel::Invalid;
    int maskPattern = -1;
    int versionNumber = 0;
    std::vector<CodecMode> modes; // in stream order, ECI and FNC1 included
    // Stays -1 if the stream has no ECI segment; with several, the last one wins.
    int eci = -1;
    bool gs1 = false;
    std::wstring text;
};

// Throws instead of using a test macro, so TakeApart can stop at any depth and still return a
// value. The message is built even when the condition holds.
inline void Require(bool condition, const std::string& what)
{
    if (!condition) throw std::runtime_error(what);
}

// Expects the bare symbol without a quiet zone, one matrix cell per module. The stages run in a
// fixed order, as each uses values that the one before it has checked.
inline TakenApart TakeApart(const BitMatrix& m)
{
    TakenApart res;
    const int d = m.width();
    Require(d == m.height() && d >= 21 && d <= 177 && d % 4 == 1, "symbol size");
    // Side lengths grow by 4 per version: 21 gives version 1 and 177 gives version 40.
    const int number = (d - 17) / 4;
    const Version* version = Version::Model2(number);
    res.versionNumber = number;

    std::uint32_t bits1 = 0, bits2 = 0;
    // Appends one module as the new lowest bit, so the order of the calls below fixes the bit
    // order: the first module read ends up highest.
    auto add = [&m](std::uint32_t& bits, int x, int y) { bits = bits << 1 | m.get(x, y); };
    for (int x = 0; x <= 5; ++x) add(bits1, x, 8);
    // Column 6 and row 6 belong to the timing patterns, so the walk around the finder jumps over
    // them.
    add(bits1, 7, 8), add(bits1, 8, 8), add(bits1, 8, 7);
    for (int y = 5; y >= 0; --y) add(bits1, 8, y);
    for (int y = d - 1; y >= d - 8; --y) add(bits2, 8, y);
    for (int x = d - 8; x <= d - 1; ++x) add(bits2, x, 8);
    const auto fi = FormatInformation::DecodeQR(bits1, bits2);
    // The strict reader accepts no repaired format word: zero bit errors, the Model 2 mask, and
    // the first copy as the source.
    Require(fi.bitErrors == 0 && fi.xorMask == FORMAT_INFO_MASK_MODEL2 && fi.sourceIndex == 0, "format information");
    // bits2 has 16 bits because its column run ends on the dark module, which lands at bit 8.
    // Taking that bit out closes the gap between the upper 7 and lower 8 bits and must give bits1.
    Require(((bits2 >> 9) << 8 | (bits2 & 0xFF)) == bits1 && (bits2 & 0x100), "second format copy, dark module");
    res.ecLevel = fi.ecLevel;
    res.maskPattern = fi.maskPattern;

    // Smaller versions carry no version information. The two 18-bit blocks are transposes of each
    // other, so swapping the coordinates reads both into the same bit order.
    if (number >= 7) {
        int info1 = 0, info2 = 0;
        for (int i = 0; i < 6; ++i)
            for (int j = 0; j < 3; ++j) {
                info1 |= m.get(d - 11 + j, i) << (i * 3 + j);
                info2 |= m.get(i, d - 11 + j) << (i * 3 + j);
            }
        Require(info1 == Version::VersionInformationBits(number) && info1 == info2, "version information");
    }

    // codewords in placement order
    const BitMatrix functionPattern = version->buildFunctionPattern();
    ByteArray raw;
    int current = 0, bitCount = 0;
    bool upward = true;
    for (int x = d - 1; x > 0; x -= 2) {
        // Column 6 is the vertical timing pattern and belongs to no column pair. Stepping over it
        // makes the remaining pairs 5/4, 3/2 and 1/0.
        if (x == 6) x = 5;
        for (int i = 0; i < d; ++i) {
            const int y = upward ? d - 1 - i : i;
            for (int col = 0; col < 2; ++col) {
                // Function modules hold no data; skipping them without counting keeps the bit
                // stream continuous around them.
                if (functionPattern.get(x - col, y)) continue;
                current = current << 1 | GetMaskedBit(m, x - col, y, fi.maskPattern);
                if (++bitCount % 8 == 0) raw.push_back(static_cast<std::uint8_t>(current & 0xFF));
            }
        }
        upward = !upward;
    }
    // Must hold before the blocks are filled, since they are read from raw by running index.
    Require(static_cast<int>(raw.size()) == version->codewordCount(), "codeword count");
    // the remainder bits are 0 before masking
    Require((current & ((1 << (bitCount % 8)) - 1)) == 0, "remainder bits");

    // de-interleave and check every block
    const ECBlocks& ecb = version->blocksForLevel(fi.ecLevel);
    std::vector<std::vector<int>> blocks;
    for (const auto& group : ecb.groups)
        for (int b = 0; b < group.blockCount; ++b) blocks.emplace_back(group.dataPerBlock);
    const int n = static_cast<int>(blocks.size());
    std::size_t pos = 0;
    // Codeword i of each block comes before codeword i + 1 of any block. Shorter blocks run out
    // first and are skipped, so the bound is the larger of the two group sizes.
    for (int i = 0; i < ecb.groups[1].dataPerBlock || i < ecb.groups[0].dataPerBlock; ++i)
        for (auto& block : blocks)
            if (i < static_cast<int>(block.size())) block[static_cast<std::size_t>(i)] = raw[pos++];
    // Recorded now because the next loop appends the check codewords and the block sizes then no
    // longer tell where the data ends.
    std::vector<int> dataSizes;
    for (auto& block : blocks) dataSizes.push_back(static_cast<int>(block.size()));
    for (int i = 0; i < ecb.ecCodewordsPerBlock; ++i)
        for (auto& block : blocks) block.push_back(raw[pos++]);
    Require(pos == raw.size(), "interleaving");
    ByteArray data;
    for (int b = 0; b < n; ++b) {
        auto corrected = blocks[static_cast<std::size_t>(b)];
        // Decoding alone would silently repair a wrong codeword, so the result must also equal the
        // input: a block passes only if nothing needed correcting.
        Require(ReedSolomonDecode(GenericGF::QRCodeField256(), corrected, ecb.ecCodewordsPerBlock) &&
                    corrected == blocks[static_cast<std::size_t>(b)],
                "Reed-Solomon check of block " + std::to_string(b));
        for (int i = 0; i < dataSizes[static_cast<std::size_t>(b)]; ++i)
            data.push_back(static_cast<std::uint8_t>(corrected[static_cast<std::size_t>(i)]));
    }

    // bit stream
    BitSource bits(data);
    // Applies to Byte segments until an ECI segment replaces it.
    CharacterSet charset = CharacterSet::ISO_8859_1;
    bool terminated = false;
    // With fewer than 4 bits left no mode indicator fits, so the loop may end without having seen
    // a terminator.
    while (bits.available() >= 4) {
        const int modeBits = bits.readBits(4);
        if (modeBits == 0) {
            terminated = true;
            break;
        }
        const CodecMode mode = CodecModeForBits(modeBits, Type::Model2);
        res.modes.push_back(mode);
        if (mode == CodecMode::FNC1FirstPosition) {
            res.gs1 = true;
            continue;
        }
        if (mode == CodecMode::ECI) {
            // The leading bits of the first byte give the designator's length: 0 for one byte, 10
            // for two, otherwise three. ECI 899 is 0x83 0x83: 0x03 << 8 | 0x83 = 899.
            const int first = bits.readBits(8);
            if (first < 0x80)
                res.eci = first;
            else if ((first & 0xC0) == 0x80)
                res.eci = (first & 0x3F) << 8 | bits.readBits(8);
            else
                res.eci = (first & 0x1F) << 16 | bits.readBits(16);
            charset = ToCharacterSet(static_cast<ECI>(res.eci));
            continue;
        }
        int count = bits.readBits(CharacterCountBits(mode, *version));
        std::string bytes;
        constexpr char ALNUM[] = "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ $%*+-./:";
        switch (mode) {
        case CodecMode::Numeric:
            for (; count > 0; count -= 3) {
                const int digits = std::min(count, 3);
                // Three digits take 10 bits, two take 7, one takes 4.
                const int value = bits.readBits(3 * digits + 1);
                std::string s = std::to_string(value);
                // Rejects values such as 1000 in a three-digit group, and keeps the subtraction
                // below from wrapping around.
                Require(static_cast<int>(s.size()) <= digits, "numeric value");
                // Restores leading zeros that the number lost: 7 read from a three-digit group
                // becomes 007.
                res.text += std::wstring(static_cast<std::size_t>(digits) - s.size(), L'0');
                for (char c : s) res.text += static_cast<wchar_t>(c);
            }
            break;
        case CodecMode::Alphanumeric:
            for (; count > 1; count -= 2) {
                const int value = bits.readBits(11);
                // 11 bits reach 2047 but pairs end at 2024. A valid 461 splits into 10 and 11,
                // which is AB.
                Require(value < 45 * 45, "alphanumeric pair");
                res.text += static_cast<wchar_t>(ALNUM[value / 45]);
                res.text += static_cast<wchar_t>(ALNUM[value % 45]);
            }
            if (count == 1) {
                const int value = bits.readBits(6);
                Require(value < 45, "alphanumeric character");
                res.text += static_cast<wchar_t>(ALNUM[value]);
            }
            break;
        case CodecMode::Byte:
            // The whole segment is collected before decoding, so that multi-byte characters are
            // not torn apart.
            for (int i = 0; i < count; ++i) bytes.push_back(static_cast<char>(bits.readBits(8)));
            TextDecoder::Append(res.text, reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size(), charset);
            break;
        case CodecMode::Kanji:
            for (int i = 0; i < count; ++i) {
                const int value = bits.readBits(13);
                // Undoes the packing of a double-byte Shift JIS code into 13 bits. 3642 is 18 *
                // 192 + 186, giving 0x12BA; adding 0x8140 gives 0x93FA. Results from 0x1F00 up
                // belong to the second range, which starts at 0xE040.
                int code = (value / 0xC0) << 8 | (value % 0xC0);
                code += code < 0x1F00 ? 0x8140 : 0xC140;
                bytes.push_back(static_cast<char>(code >> 8));
                bytes.push_back(static_cast<char>(code & 0xFF));
            }
            TextDecoder::Append(res.text, reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size(),
                                CharacterSet::SJIS);
            break;
        default:
            Require(false, "unexpected mode");
        }
    }
    // after the terminator (which may be cut short at the very end): zero bits to the byte boundary, then the
    // pad codewords 0xEC, 0x11, ...
    if (!terminated)
        Require(bits.available() == 0 || bits.peakBits(bits.available()) == 0, "short terminator");
    else {
        // The data ends on a byte boundary, so the remainder modulo 8 is the distance to the next
        // one. Eight digits in version 1-M use 45 of 128 bits with the terminator: 83 remain, 3 of
        // them padding, then 10 pad codewords.
        if (bits.available() % 8) Require(bits.readBits(bits.available() % 8) == 0, "bit padding");
        for (int i = 0; bits.available() >= 8; ++i) Require(bits.readBits(8) == (i % 2 ? 0x11 : 0xEC), "pad codeword");
    }
    return res;
}

} // namespace Ormix::QRCode::Test
