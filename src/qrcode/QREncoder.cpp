/*
 * Copyright 2026 Ormix developers
 */

#include "QREncoder.h"

#include "BitArray.h"
#include "ECI.h"
#include "GenericGF.h"
#include "QRDataMask.h"
#include "QRMaskUtil.h"
#include "QRMatrixUtil.h"
#include "QRVersion.h"
#include "ReedSolomonEncoder.h"
#include "TextEncoder.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <limits>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

namespace Ormix::QRCode {

namespace {

// Index in "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ $%*+-./:" (ISO/IEC 18004 Table 5), or -1.
int AlphanumericCode(wchar_t c)
{
    // Codes cover the ASCII range 0x00 to 0x5F; for example 'A' (0x41) gives 10 and ':' (0x3A)
    // gives 44. Lower-case letters lie beyond the table, so the bound check below gives them -1.
    constexpr signed char CODES[96] = {
        -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, // 0x00
        -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, // 0x10
        36, -1, -1, -1, 37, 38, -1, -1, -1, -1, 39, 40, -1, 41, 42, 43, // 0x20
        0,  1,  2,  3,  4,  5,  6,  7,  8,  9,  44, -1, -1, -1, -1, -1, // 0x30
        -1, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 20, 21, 22, 23, 24, // 0x40
        25, 26, 27, 28, 29, 30, 31, 32, 33, 34, 35, -1, -1, -1, -1, -1, // 0x50
    };
    // The lower bound matters where wchar_t is signed: a negative value would otherwise index
    // before the table.
    return c >= 0 && c < 96 ? CODES[c] : -1;
}

// Shift_JIS text whose every character lies in the double-byte ranges of Kanji mode (0x81..0x9F, 0xE0..0xEB lead).
bool IsOnlyDoubleByteKanji(const std::string& bytes)
{
    // An odd length means that at least one character took a single byte.
    if (bytes.size() % 2 != 0) return false;
    for (std::size_t i = 0; i < bytes.size(); i += 2) {
        const auto b = static_cast<unsigned char>(bytes[i]);
        // Only the lead byte of each pair is tested here; AppendKanjiBytes checks the whole
        // two-byte value and throws when it is out of range.
        if ((b < 0x81 || b > 0x9F) && (b < 0xE0 || b > 0xEB)) return false;
    }
    return true;
}

// Packs digits in threes into 10 bits, with a remainder of two in 7 bits or one in 4. "12345"
// becomes 123 in 10 bits and 45 in 7, 17 bits in all. The content must be digits only, which
// ChooseMode ensures, as nothing is checked here.
void AppendNumericBytes(const std::wstring& content, BitArray& bits)
{
    const std::size_t length = content.size();
    for (std::size_t i = 0; i < length;) {
        const int d1 = content[i] - L'0';
        if (i + 2 < length) {
            bits.appendBits(d1 * 100 + (content[i + 1] - L'0') * 10 + (content[i + 2] - L'0'), 10);
            i += 3;
        } else if (i + 1 < length) {
            bits.appendBits(d1 * 10 + (content[i + 1] - L'0'), 7);
            i += 2;
        } else {
            bits.appendBits(d1, 4);
            i += 1;
        }
    }
}

// Packs two characters into 11 bits as a base-45 number and a last odd one into 6 bits. "AC" gives
// 10 * 45 + 12 = 462; the largest pair, 44 * 45 + 44 = 2024, still fits below 2048.
void AppendAlphanumericBytes(const std::wstring& content, BitArray& bits)
{
    const std::size_t length = content.size();
    for (std::size_t i = 0; i < length; i += 2) {
        const int code1 = AlphanumericCode(content[i]);
        if (code1 == -1) throw std::invalid_argument("Unexpected contents");
        if (i + 1 < length) {
            const int code2 = AlphanumericCode(content[i + 1]);
            if (code2 == -1) throw std::invalid_argument("Unexpected contents");
            bits.appendBits(code1 * 45 + code2, 11);
        } else {
            bits.appendBits(code1, 6);
        }
    }
}

void AppendByteBytes(const std::string& bytes, BitArray& bits)
{
    // The loop variable is unsigned so that bytes from 0x80 up are appended as 128..255 and not as
    // negative numbers.
    for (unsigned char b : bytes) bits.appendBits(b, 8);
}

void AppendKanjiBytes(const std::string& bytes, BitArray& bits)
{
    if (bytes.size() % 2 != 0) throw std::invalid_argument("Kanji byte size not even");
    for (std::size_t i = 0; i < bytes.size(); i += 2) {
        // The casts keep a lead or trail byte of 0x80 or more from being sign-extended into the
        // combined value.
        const int code = (static_cast<unsigned char>(bytes[i]) << 8) | static_cast<unsigned char>(bytes[i + 1]);
        int subtracted = -1;
        // The two offsets close the gap between the ranges: the first ends at 0x9FFC - 0x8140 =
        // 0x1EBC and the second starts at 0xE040 - 0xC140 = 0x1F00.
        if (code >= 0x8140 && code <= 0x9FFC)
            subtracted = code - 0x8140;
        else if (code >= 0xE040 && code <= 0xEBBF)
            subtracted = code - 0xC140;
        if (subtracted == -1) throw std::invalid_argument("Invalid byte sequence");
        // The high byte is scaled by 0xC0 instead of 0x100 to save space. 0xE040 becomes 0x1F00
        // and then 31 * 192 + 0 = 5952; the top value 0xEBBF gives 42 * 192 + 127 = 8191, exactly
        // the largest 13-bit number.
        bits.appendBits((subtracted >> 8) * 0xC0 + (subtracted & 0xFF), 13);
    }
}

// The ECI designator of ISO/IEC 18004 section 7.4.2.2: 1, 2 or 3 bytes.
void AppendECI(int eci, BitArray& bits)
{
    bits.appendBits(static_cast<int>(CodecMode::ECI), 4);
    // The leading bits 0, 10 or 110 tell a reader how long the designator is. 26 is written as
    // 0x1A and 899 (0x383) as 0x8383. Encode passes only 0..999999, which fits the 21 value bits
    // of the longest form.
    if (eci <= 127)
        bits.appendBits(eci, 8);
    else if (eci <= 16383)
        bits.appendBits(0x8000 | eci, 16);
    else
        bits.appendBits(0xC00000 | eci, 24);
}

// Data codewords are what remains of the symbol's codewords once each block's error-correction
// codewords are taken off. Encode repeats this sum for the padding target, so the two must stay in
// step.
int DataCapacity(const Version& version, ErrorCorrectionLevel ecLevel)
{
    const ECBlocks& ecBlocks = version.blocksForLevel(ecLevel);
    return version.codewordCount() - ecBlocks.numBlocks() * ecBlocks.ecCodewordsPerBlock;
}

bool WillFit(int numInputBits, const Version& version, ErrorCorrectionLevel ecLevel)
{
    // Bits are rounded up to whole codewords: 17 bits need 3. The terminator is not counted,
    // because TerminateBits shortens it when the symbol is nearly full.
    return DataCapacity(version, ecLevel) >= (numInputBits + 7) / 8;
}

const Version& ChooseVersion(int numInputBits, ErrorCorrectionLevel ecLevel)
{
    // Going upwards makes the first fit the smallest version; the loop ends in an exception when
    // even version 40 is too small.
    for (int number = 1; number <= 40; ++number) {
        const Version* version = Version::Model2(number);
        if (WillFit(numInputBits, *version, ecLevel)) return *version;
    }
    throw std::invalid_argument("Data too big");
}

// The character count field's width depends on the version, which depends on the bit count: try the width of
// version 1, then the width of the version that this suggests.
const Version& RecommendVersion(ErrorCorrectionLevel ecLevel, CodecMode mode, const BitArray& headerBits,
                                const BitArray& dataBits)
{
    // Version 1 has the narrowest count field, so this first guess may be too small but not too
    // large. In Byte mode the field grows from 8 to 16 bits at version 10, so a provisional
    // version 10 needs 8 bits more than assumed, which can push the second choice to 11.
    const int provisionalBits = headerBits.size() + CharacterCountBits(mode, *Version::Model2(1)) + dataBits.size();
    const Version& provisionalVersion = ChooseVersion(provisionalBits, ecLevel);
    const int bitsNeeded = headerBits.size() + CharacterCountBits(mode, provisionalVersion) + dataBits.size();
    return ChooseVersion(bitsNeeded, ecLevel);
}

// Terminator, bit padding to the byte boundary and the pad codewords 0xEC 0x11 (ISO/IEC 18004 section 7.4.9).
void TerminateBits(int numDataBytes, BitArray& bits)
{
    const int capacity = numDataBytes * 8;
    if (bits.size() > capacity)
        throw std::invalid_argument("data bits cannot fit in the QR Code" + std::to_string(bits.size()) + " > " +
                                    std::to_string(capacity));
    // The terminator is up to four zero bits, cut short at capacity. With 4 data bytes and 17 bits
    // used, it brings the size to 21, the next loop pads to 24, and one 0xEC codeword completes
    // 32. Capacity is a multiple of 8, so the byte padding cannot overshoot it.
    for (int i = 0; i < 4 && bits.size() < capacity; ++i) bits.appendBit(false);
    while (bits.size() % 8 != 0) bits.appendBit(false);
    for (int i = 0; bits.size() < capacity; ++i) bits.appendBits(i % 2 == 0 ? 0xEC : 0x11, 8);
    if (bits.size() != capacity) throw std::invalid_argument("Bits size does not equal capacity");
}

// Splits the data codewords into the Reed-Solomon blocks of the version and level, adds each block's
// error-correction codewords and interleaves them (ISO/IEC 18004 section 7.6).
BitArray InterleaveWithECBytes(const BitArray& bits, int numTotalBytes, int numDataBytes, int numRSBlocks)
{
    if (bits.sizeInBytes() != numDataBytes) throw std::invalid_argument("Number of bits and data bytes does not match");

    // All blocks carry equally many error-correction codewords and group 2 blocks have one data
    // codeword more, so the remainder of the total is the number of group 2 blocks. With 134
    // codewords, 62 of them data, in 4 blocks: 134 % 4 = 2 long blocks, 33 - 15 = 18
    // error-correction codewords each, and data lengths of 15, 15, 16 and 16.
    const int numGroup2Blocks = numTotalBytes % numRSBlocks;
    const int numGroup1Blocks = numRSBlocks - numGroup2Blocks;
    const int numTotalBytesGroup1 = numTotalBytes / numRSBlocks;
    const int numDataBytesGroup1 = numDataBytes / numRSBlocks;
    const int numEcBytes = numTotalBytesGroup1 - numDataBytesGroup1;
    const int numDataBytesGroup2 = numDataBytesGroup1 + 1;
    // Confirms that the derived split adds up before any block is built; in the example above, 2 *
    // 33 + 2 * 34 = 134.
    if (numGroup1Blocks * (numDataBytesGroup1 + numEcBytes) + numGroup2Blocks * (numDataBytesGroup2 + numEcBytes) !=
        numTotalBytes)
        throw std::invalid_argument("Total bytes mismatch");

    const ByteArray dataBytes = bits.toBytes();
    std::vector<std::vector<int>> blocks(static_cast<std::size_t>(numRSBlocks));
    ReedSolomonEncoder rsEncoder(GenericGF::QRCodeField256());
    int dataOffset = 0;
    int maxDataCount = 0;
    for (int b = 0; b < numRSBlocks; ++b) {
        const int dataCount = b < numGroup1Blocks ? numDataBytesGroup1 : numDataBytesGroup2;
        if (dataOffset + dataCount > numDataBytes) throw std::invalid_argument("Data bytes does not match offset");
        auto& block = blocks[static_cast<std::size_t>(b)];
        // The block is sized for data plus error correction: the data is copied to the front, and
        // the last numEcBytes entries are where the interleaving below reads the error-correction
        // codewords.
        block.assign(static_cast<std::size_t>(dataCount + numEcBytes), 0);
        std::copy_n(dataBytes.begin() + dataOffset, dataCount, block.begin());
        rsEncoder.encode(block, numEcBytes);
        dataOffset += dataCount;
        maxDataCount = std::max(maxDataCount, dataCount);
    }
    if (dataOffset != numDataBytes) throw std::invalid_argument("Data bytes does not match offset");

    BitArray result;
    int appended = 0;
    // Takes the first codeword of each block, then the second, and so on. Short blocks come first
    // and are skipped in the last round: with lengths 15, 15, 16 and 16, round 15 takes codewords
    // from the last two blocks only.
    for (int i = 0; i < maxDataCount; ++i)
        for (int b = 0; b < numRSBlocks; ++b) {
            const int dataCount = b < numGroup1Blocks ? numDataBytesGroup1 : numDataBytesGroup2;
            if (i < dataCount) {
                result.appendBits(blocks[static_cast<std::size_t>(b)][static_cast<std::size_t>(i)], 8);
                ++appended;
            }
        }
    for (int i = 0; i < numEcBytes; ++i)
        for (int b = 0; b < numRSBlocks; ++b) {
            const auto& block = blocks[static_cast<std::size_t>(b)];
            // Indexed from the block's end because the error-correction part starts at a different
            // position in short and long blocks.
            result.appendBits(block[block.size() - static_cast<std::size_t>(numEcBytes) + i], 8);
            ++appended;
        }
    if (appended != numTotalBytes)
        throw std::invalid_argument("Interleaving error: " + std::to_string(numTotalBytes) + " and " +
                                    std::to_string(appended) + " differ.");
    return result;
}

using Word = std::uint64_t;

// The data masks packed like MaskUtil's rows: MaskWords()[mask][y mod 12][c] bit j tells whether the mask
// inverts module (64 c + j, y). Every mask repeats after 12 rows (the periods are 2, 3, 4 and 6), so 12 rows of
// 3 words cover every symbol up to 177 modules wide.
using MaskTable = std::array<std::array<std::array<Word, 3>, 12>, 8>;
const MaskTable& MaskWords()
{
    // Computed on the first call and shared afterwards; the language makes this initialization of
    // a local static thread-safe.
    static const MaskTable table = [] {
        MaskTable t{};
        for (int mask = 0; mask < 8; ++mask)
            for (int y = 0; y < 12; ++y)
                for (int x = 0; x < 3 * 64; ++x)
                    if (GetDataMaskBit(mask, x, y)) t[mask][y][x / 64] |= Word(1) << (x % 64);
        return t;
    }();
    return table;
}

// Builds the symbol once without a mask, then evaluates the eight masks on packed copies of it: the same
// matrices as building each masked symbol from scratch, at a fraction of the cost. Keeps the first mask with the
// strictly lowest penalty and returns its matrix.
BitMatrix BuildWithBestMask(const BitArray& dataBits, ErrorCorrectionLevel ecLevel, const Version& version,
                            int& bestMask)
{
    const int size = version.dimension();
    Matrix<Trit> unmasked(size, size, Trit());
    // The function patterns, format areas and version information must all be in place before the
    // empty cells are collected, since whatever is still empty then counts as a data module.
    EmbedBasicPatterns(version, unmasked);
    EmbedFormatInformation(ecLevel, 0, unmasked); // reserves the format areas; rewritten per mask below
    EmbedVersionInformation(version, unmasked);
    const int rowWords = MaskUtil::PackedRowWords(size);
    const std::size_t wordCount = static_cast<std::size_t>(rowWords) * size;
    std::vector<Word> isData(wordCount), base(wordCount), trial(wordCount), best(wordCount);
    // Maps a module to its word index and its bit in that word. With 2 words per row, module (70,
    // 2) lies in word 2 * 2 + 1 = 5 at bit 6.
    auto bit = [rowWords](int x, int y) {
        return std::pair{static_cast<std::size_t>(y) * rowWords + x / 64, Word(1) << (x % 64)};
    };
    // This must run before EmbedDataBits fills the empty cells; afterwards data modules could no
    // longer be told from the fixed ones.
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x)
            if (unmasked.get(x, y).isEmpty()) {
                auto [i, b] = bit(x, y);
                isData[i] |= b;
            }
    EmbedDataBits(dataBits, -1, unmasked);
    // Second pass over the now filled matrix: base records the dark modules, fixed patterns and
    // unmasked data alike.
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x)
            if (unmasked.get(x, y)) {
                auto [i, b] = bit(x, y);
                base[i] |= b;
            }

    // holds nothing but the format information of the mask being tried: row 8 and column 8
    Matrix<Trit> formatProbe(size, size, Trit());
    const auto& masks = MaskWords();
    int minPenalty = std::numeric_limits<int>::max();
    for (int mask = 0; mask < 8; ++mask) {
        for (int y = 0; y < size; ++y)
            for (int c = 0; c < rowWords; ++c) {
                const std::size_t i = static_cast<std::size_t>(y) * rowWords + c;
                // The AND limits the inversion to data modules, so finder, timing and alignment
                // modules keep their colour. Every word of trial is rewritten here, so nothing
                // remains from the previous mask.
                trial[i] = base[i] ^ (masks[mask][y % 12][c] & isData[i]);
            }
        // rewrite the format information for this mask: it lies outside the data modules
        EmbedFormatInformation(ecLevel, mask, formatProbe);
        // Bits have to be cleared as well as set, because base still carries the format
        // information written for mask 0.
        for (int x = 0; x < size; ++x) // row 8: the horizontal parts of both copies
            if (!formatProbe.get(x, 8).isEmpty()) {
                auto [i, b] = bit(x, 8);
                trial[i] = formatProbe.get(x, 8) ? trial[i] | b : trial[i] & ~b;
            }
        // Module (8, 8) belongs to both lines and was already written by the row loop.
        for (int y = 0; y < size; ++y) // column 8: the vertical parts
            if (y != 8 && !formatProbe.get(8, y).isEmpty()) {
                auto [i, b] = bit(8, y);
                trial[i] = formatProbe.get(8, y) ? trial[i] | b : trial[i] & ~b;
            }
        // Scored only after the format bits are in place, since they differ between masks and
        // count towards the penalty too.
        const int penalty = MaskUtil::CalculateMaskPenalty(trial.data(), size, size);
        // The strict comparison keeps the lower mask number on a tie.
        if (penalty < minPenalty) {
            minPenalty = penalty;
            bestMask = mask;
            // Swapping saves a copy. trial receives the former best, which the next pass
            // overwrites completely.
            std::swap(best, trial);
        }
    }

    BitMatrix result(size, size);
    for (int y = 0; y < size; ++y) {
        auto* row = result.row(y);
        const Word* words = best.data() + static_cast<std::size_t>(y) * rowWords;
        for (int x = 0; x < size; ++x) row[x] = (words[x / 64] >> (x % 64)) & 1 ? BitMatrix::SET_V : BitMatrix::UNSET_V;
    }
    return result;
}

} // namespace

// Picks one mode for the whole text: "123" is Numeric, "A123" Alphanumeric, and "a123" Byte,
// because a single character without an alphanumeric code decides it. Kanji is considered only
// when the caller asks for Shift_JIS.
CodecMode ChooseMode(const std::wstring& content, CharacterSet encoding)
{
    if (encoding == CharacterSet::SJIS && IsOnlyDoubleByteKanji(TextEncoder::FromUnicode(content, encoding)))
        return CodecMode::Kanji;
    bool hasNumeric = false;
    bool hasAlphanumeric = false;
    for (wchar_t c : content) {
        if (c >= L'0' && c <= L'9')
            hasNumeric = true;
        else if (AlphanumericCode(c) != -1)
            hasAlphanumeric = true;
        else
            return CodecMode::Byte;
    }
    // Tested before hasNumeric because mixed text sets both flags, and Alphanumeric can hold
    // digits while Numeric cannot hold letters.
    if (hasAlphanumeric) return CodecMode::Alphanumeric;
    if (hasNumeric) return CodecMode::Numeric;
    return CodecMode::Byte;
}

// Encodes the text into header and data bits, picks a version, pads, adds error correction and
// draws the matrix. A versionNumber outside 1..40 selects the smallest version that fits, and
// maskPattern -1 selects the mask by penalty. Input that cannot be encoded as asked ends in
// std::invalid_argument.
EncodedSymbol Encode(const std::wstring& content, ErrorCorrectionLevel ecLevel, CharacterSet encoding,
                     int versionNumber, bool gs1Format, int maskPattern)
{
    // A level without blocks would divide by zero below.
    if (BitsFromECLevel(ecLevel) < 0) throw std::invalid_argument("Invalid error correction level");
    if (maskPattern < -1 || maskPattern > 7) throw std::invalid_argument("Invalid mask pattern");

    const CodecMode mode = ChooseMode(content, encoding);

    BitArray headerBits;
    // An ECI header is written only for Byte mode with a named encoding. With Unknown, the text is
    // encoded as ISO 8859-1 below and no header announces it.
    if (mode == CodecMode::Byte && encoding != CharacterSet::Unknown) {
        const int eci = ToInt(ToECI(encoding));
        if (eci >= 0 && eci <= 999999) AppendECI(eci, headerBits);
    }
    // The order is fixed: ECI first, then the FNC1 marker, then the mode indicator, which the
    // character count and data must follow directly.
    if (gs1Format) headerBits.appendBits(static_cast<int>(CodecMode::FNC1FirstPosition), 4);
    headerBits.appendBits(static_cast<int>(mode), 4);

    BitArray dataBits;
    // The count field holds characters, except in Byte mode, where it is replaced by the number of
    // encoded bytes: "é" in UTF-8 is one character but counts as 2.
    int count = static_cast<int>(content.size());
    switch (mode) {
    case CodecMode::Numeric:
        AppendNumericBytes(content, dataBits);
        break;
    case CodecMode::Alphanumeric:
        AppendAlphanumericBytes(content, dataBits);
        break;
    case CodecMode::Kanji:
        AppendKanjiBytes(TextEncoder::FromUnicode(content, CharacterSet::SJIS), dataBits);
        break;
    default: {
        const std::string bytes =
            TextEncoder::FromUnicode(content, encoding == CharacterSet::Unknown ? CharacterSet::ISO_8859_1 : encoding);
        AppendByteBytes(bytes, dataBits);
        count = static_cast<int>(bytes.size());
    }
    }

    const Version* version = nullptr;
    if (versionNumber >= 1 && versionNumber <= 40) {
        version = Version::Model2(versionNumber);
        // The count field is measured at the requested version's own width, so no provisional
        // guess is needed here.
        const int bitsNeeded = headerBits.size() + CharacterCountBits(mode, *version) + dataBits.size();
        if (!WillFit(bitsNeeded, *version, ecLevel)) throw std::invalid_argument("Data too big for requested version");
    } else {
        version = &RecommendVersion(ecLevel, mode, headerBits, dataBits);
    }

    const int countBits = CharacterCountBits(mode, *version);
    // The count must fit its field: 8 bits hold at most 255.
    if (count >= (1 << countBits))
        throw std::invalid_argument(std::to_string(count) + " is bigger than " + std::to_string((1 << countBits) - 1));

    // headerBits is moved from here and must not be read afterwards; the version choice above has
    // already used its size.
    BitArray headerAndDataBits = std::move(headerBits);
    headerAndDataBits.appendBits(count, countBits);
    headerAndDataBits.appendBitArray(dataBits);

    const ECBlocks& ecBlocks = version->blocksForLevel(ecLevel);
    const int numDataBytes = version->codewordCount() - ecBlocks.numBlocks() * ecBlocks.ecCodewordsPerBlock;
    // Padding has to come before interleaving, which rejects a bit stream that does not fill
    // exactly numDataBytes.
    TerminateBits(numDataBytes, headerAndDataBits);

    const BitArray finalBits =
        InterleaveWithECBytes(headerAndDataBits, version->codewordCount(), numDataBytes, ecBlocks.numBlocks());

    EncodedSymbol result;
    result.ecLevel = ecLevel;
    result.mode = mode;
    result.version = version;
    // BuildWithBestMask writes the mask it chose back into maskPattern, so the result's
    // maskPattern may be set only after this branch.
    if (maskPattern == -1) {
        result.matrix = BuildWithBestMask(finalBits, ecLevel, *version, maskPattern);
    } else {
        Matrix<Trit> matrix;
        BuildMatrix(finalBits, ecLevel, *version, maskPattern, matrix);
        result.matrix = ToBitMatrix(matrix);
    }
    result.maskPattern = maskPattern;
    return result;
}

} // namespace Ormix::QRCode
