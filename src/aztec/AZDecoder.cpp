/*
 * Copyright 2026 Ormix developers
 */
#include "AZDecoder.h"

#include "AZDetectorResult.h"
#include "BitArray.h"
#include "Content.h"
#include "DecoderResult.h"
#include "ECI.h"
#include "Error.h"
#include "ErrorMacros.h"
#include "GenericGF.h"
#include "ReedSolomonDecoder.h"
#include "StructuredAppend.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <exception>
#include <string>
#include <utility>
#include <vector>

namespace Ormix::Aztec {

namespace {

// ISO/IEC 24778 Table 3.
constexpr std::array<const char*, 32> UPPER_TABLE = {
    "CTRL_PS", " ", "A", "B", "C", "D", "E", "F", "G", "H", "I", "J", "K",       "L",       "M",       "N",
    "O",       "P", "Q", "R", "S", "T", "U", "V", "W", "X", "Y", "Z", "CTRL_LL", "CTRL_ML", "CTRL_DL", "CTRL_BS"};

// In entries starting with CTRL_, the letter after the underscore names the target table and the
// next one tells a latch (L) from a shift (S). DecodeBitStream reads just these two positions, so
// the entries must keep this form.
constexpr std::array<const char*, 32> LOWER_TABLE = {
    "CTRL_PS", " ", "a", "b", "c", "d", "e", "f", "g", "h", "i", "j", "k",       "l",       "m",       "n",
    "o",       "p", "q", "r", "s", "t", "u", "v", "w", "x", "y", "z", "CTRL_US", "CTRL_ML", "CTRL_DL", "CTRL_BS"};

constexpr std::array<const char*, 32> MIXED_TABLE = {
    "CTRL_PS", " ",    "\x01", "\x02", "\x03", "\x04", "\x05",    "\x06",    "\x07",    "\x08",   "\x09",
    "\x0A",    "\x0B", "\x0C", "\x0D", "\x1B", "\x1C", "\x1D",    "\x1E",    "\x1F",    "@",      "\\",
    "^",       "_",    "`",    "|",    "~",    "\x7F", "CTRL_LL", "CTRL_UL", "CTRL_PL", "CTRL_BS"};

// Codes 2 to 5 yield two characters each. FLGN has no CTRL_ prefix because a 3-bit argument
// follows it instead of a change of table.
constexpr std::array<const char*, 32> PUNCT_TABLE = {
    "FLGN", "\r", "\r\n", ". ", ", ", ": ", "!", "\"", "#", "$", "%", "&", "'", "(", ")", "*",
    "+",    ",",  "-",    ".",  "/",  ":",  ";", "<",  "=", ">", "?", "[", "]", "{", "}", "CTRL_UL"};

// Digit d sits at index d + 2, the same offset that ReadECI subtracts.
constexpr std::array<const char*, 16> DIGIT_TABLE = {"CTRL_PS", " ", "0", "1", "2", "3", "4",       "5",
                                                     "6",       "7", "8", "9", ",", ".", "CTRL_UL", "CTRL_US"};

// Takes the letter after the underscore of a CTRL_ entry; 'U' has no case of its own and reaches
// Upper through the default.
Table TargetTable(char t)
{
    switch (t) {
    case 'B':
        return Table::Binary;
    case 'D':
        return Table::Digit;
    case 'L':
        return Table::Lower;
    case 'M':
        return Table::Mixed;
    case 'P':
        return Table::Punct;
    default:
        return Table::Upper;
    }
}

// Removes n bytes at pos; ECI switches behind them move along, so that they keep applying to the same bytes.
void EraseBytes(Content& content, int pos, int n)
{
    content.erase(pos, n);
    // A switch inside the removed range lands on pos, not before it: with pos 0 and n 3, a switch
    // at 2 moves to 0 and one at 5 moves to 2.
    for (auto& e : content.encodings)
        if (e.pos > pos) e.pos = std::max(pos, e.pos - n);
}

bool IsUpper(std::uint8_t c) { return c >= 'A' && c <= 'Z'; }
bool IsDigit(std::uint8_t c) { return c >= '0' && c <= '9'; }

// FLG(n) with 1 <= n <= 6: n digits (codes 2..11 of the Digit table) of an ECI number.
ECI ReadECI(BitArrayView& bits, int n)
{
    // Digits arrive most significant first: codes 4 and 8 give 2, then 2 * 10 + 6 = 26. With at
    // most six digits the value cannot overflow an int.
    int eci = 0;
    for (int i = 0; i < n; ++i) {
        int code = bits.readBits(4);
        if (code < 2 || code > 11) throw FormatError("Invalid ECI digit");
        eci = eci * 10 + (code - 2);
    }
    if (eci > 999999) throw FormatError("Invalid ECI value");
    return static_cast<ECI>(eci);
}

} // namespace

// An out-of-range code and the Binary table, which has no entries, both give an empty view. The
// other views point at string literals, so they stay valid.
std::string_view TableEntry(Table table, int code)
{
    auto pick = [code](const auto& t) -> std::string_view {
        return code >= 0 && code < static_cast<int>(t.size()) ? t[static_cast<std::size_t>(code)] : "";
    };
    switch (table) {
    case Table::Upper:
        return pick(UPPER_TABLE);
    case Table::Lower:
        return pick(LOWER_TABLE);
    case Table::Mixed:
        return pick(MIXED_TABLE);
    case Table::Digit:
        return pick(DIGIT_TABLE);
    case Table::Punct:
        return pick(PUNCT_TABLE);
    case Table::Binary:
        break;
    }
    return "";
}

// A word whose first wordSize - 1 bits are all equal carries an opposite last bit as stuffing,
// which is removed here: with wordSize 6, 000001 yields 00000 and 111110 yields 11111. Stuffing
// rules out words of all zeros or all ones, so one of these makes the whole result empty, which
// DecodeBitStream reports as an error.
BitArray UnstuffCodewords(const std::vector<int>& codewords, int wordSize)
{
    BitArray res;
    const int allOnes = (1 << wordSize) - 1;
    for (int word : codewords) {
        if (word == 0 || word == allOnes) return {};
        if (word == 1)
            res.appendBits(0, wordSize - 1);
        else if (word == allOnes - 1)
            res.appendBits(allOnes >> 1, wordSize - 1);
        else
            res.appendBits(word, wordSize);
    }
    return res;
}

// Works in two stages: the code tables turn the bits into bytes and ECI switches, then markers at
// the front of the bytes are recognised and cut out. The structured append header has to go first,
// because the application indicator tests look at the start of the message behind it. An error
// while reading discards the content gathered so far.
DecoderResult DecodeBitStream(const BitArray& bits)
{
    Content res;
    res.symbology = {'z', '0', 3};

    try {
        BitArrayView in(bits);
        // shift is the table for the next code, latch the one to return to after a single entry or
        // binary run.
        Table latch = Table::Upper;
        Table shift = Table::Upper;
        while (in.size() >= CodeSize(shift)) {
            if (shift == Table::Binary) {
                if (in.size() < 7) break;
                int length = in.readBits(5);
                // A zero in the 5-bit field announces an 11-bit length counted from 31, so the
                // long form covers 31 to 2078 bytes.
                if (length == 0) length = in.readBits(11) + 31;
                res.reserve(length);
                for (int i = 0; i < length; ++i) res.push_back(static_cast<std::uint8_t>(in.readBits(8)));
                shift = latch;
                continue;
            }

            std::string_view entry = TableEntry(shift, in.readBits(CodeSize(shift)));
            if (entry.starts_with("CTRL_")) {
                // A shift remembers the table it was read in, while a latch overwrites both
                // variables. In Lower, CTRL_US sets latch to Lower and shift to Upper, so one
                // Upper entry is read before Lower resumes.
                latch = shift;
                shift = TargetTable(entry[5]);
                if (entry[6] == 'L') latch = shift;
                continue;
            }
            if (entry == "FLGN") {
                int n = in.readBits(3);
                if (n == 0)
                    res.push_back(0x1D); // FNC1
                else if (n <= 6)
                    res.switchEncoding(ReadECI(in, n));
                // n = 7 is reserved
            } else {
                res.append(std::string(entry));
            }
            shift = latch;
        }
    } catch (const Error& e) {
        return e;
    } catch (const std::exception&) {
        return FormatError();
    }

    // The accesses to the first byte below rely on this check.
    if (res.empty()) return FormatError("Empty symbol content");

    // Structured append (ISO/IEC 24778 8.2.1): M/L U/L, then an optional " id " and two letters (index, count).
    SequenceInfo sai;
    bool haveSai = false;
    // Code 29 is the latch to Mixed in the Upper table and the latch to Upper in the Mixed table,
    // so this matches symbols that go to Mixed and straight back before any character.
    if (bits.size() > 20 && BitArrayView(bits).peakBits(10) == (29 << 5 | 29)) {
        const auto& t = res.bytes;
        int p = 0;
        std::string id;
        bool ok = true;
        if (t[0] == ' ') {
            auto sp = std::find(t.begin() + 1, t.end(), ' ');
            if (sp == t.end())
                ok = false;
            else {
                id.assign(t.begin() + 1, sp);
                // Leaves p just behind the closing space: in " X1 BD" the id is "X1" and p becomes
                // 4, the position of 'B'.
                p = static_cast<int>(sp - t.begin()) + 1;
            }
        }
        if (ok && p + 1 < static_cast<int>(t.size()) && IsUpper(t[p]) && IsUpper(t[p + 1])) {
            sai.index = t[p] - 'A';
            sai.count = t[p + 1] - 'A' + 1;
            // The letters count from A, so "BD" is index 1 of 4. A total of 'A' or an index beyond
            // the total gives count 0: "DB" keeps index 3 but loses its count of 2.
            if (t[p + 1] == 'A' || sai.index >= sai.count) sai.count = 0;
            sai.id = std::move(id);
            haveSai = true;
            // Removes the id with both its spaces, if present, and the two letters.
            EraseBytes(res, 0, p + 2);
        }
    }

    // Application indicators (ISO/IEC 24778 8.2.3): FNC1 first (GS1), or after one letter or two digits (AIM).
    const auto& b = res.bytes;
    // Measured after the header is cut. The size tests below each demand at least one byte besides
    // the indicator and its FNC1.
    const std::size_t n = b.size();
    if (n > 1 && b[0] == 0x1D) {
        res.symbology.modifier = '1';
        res.symbology.aiFlag = ApplicationIndicator::GS1;
        EraseBytes(res, 0, 1);
    } else if (n > 2 && IsUpper(b[0]) && b[1] == 0x1D) {
        res.symbology.modifier = '2';
        res.symbology.aiFlag = ApplicationIndicator::AIM;
        // Only the FNC1 goes; the letter stays in the content, as the two digits do in the next
        // branch.
        EraseBytes(res, 1, 1);
    } else if (n > 3 && IsDigit(b[0]) && IsDigit(b[1]) && b[2] == 0x1D) {
        res.symbology.modifier = '2';
        res.symbology.aiFlag = ApplicationIndicator::AIM;
        EraseBytes(res, 2, 1);
    }
    // Turns '0', '1' and '2' into '6', '7' and '8', so the indicator found above is kept.
    if (haveSai) res.symbology.modifier = static_cast<char>(res.symbology.modifier + 6);

    return DecoderResult(std::move(res)).setSequence(std::move(sai));
}

// Runes always read as three digits, so code 7 becomes "007".
DecoderResult DecodeRune(const DetectorResult& detectorResult)
{
    const int code = detectorResult.runeCode();
    if (code < 0 || code > 255) return FormatError("Invalid rune code");
    char buf[8];
    std::snprintf(buf, sizeof(buf), "%03d", code);
    Content res;
    res.symbology = {'z', 'C', 0};
    res.append(buf);
    return DecoderResult(std::move(res));
}

namespace {

// The data bits of the layers, outermost first (ISO/IEC 24778 7.4), each layer read as its four sides of
// two-module-wide rows, counter-clockwise from the top left.
BitArray ExtractBits(const DetectorResult& ddata)
{
    const bool compact = ddata.isCompact();
    const int layers = ddata.layerCount();
    if (layers < 1 || layers > (compact ? 4 : 32)) throw FormatError("Invalid number of layers");

    // The side length without reference-grid lines; map translates such coordinates into real
    // ones.
    const int base = compact ? 11 + layers * 4 : 14 + layers * 4;
    std::vector<int> map(static_cast<std::size_t>(base));
    int matrixSize = base;
    if (compact) {
        for (int i = 0; i < base; ++i) map[i] = i;
    } else {
        // skip the reference-grid lines, one every 16 modules from the centre outward
        matrixSize = base + 1 + 2 * ((base / 2 - 1) / 15);
        const int origCenter = base / 2;
        const int center = matrixSize / 2;
        for (int i = 0; i < origCenter; ++i) {
            // Steps over one grid line after every 15 data modules: offset 14 stays 14, offset 15
            // becomes 16. The further 1 added below skips the centre line.
            const int newOffset = i + i / 15;
            map[origCenter - i - 1] = center - newOffset - 1;
            map[origCenter + i] = center + newOffset + 1;
        }
    }

    const BitMatrix& grid = ddata.bits();
    // The mapped coordinates are only valid for a grid of exactly this size.
    if (grid.width() != matrixSize || grid.height() != matrixSize) throw FormatError("Invalid symbol size");

    // The sum of rowSize * 8 over all layers; one compact layer gives 88 + 16 = 104 = 13 * 8.
    BitArray raw(layers * ((compact ? 88 : 112) + 16 * layers));
    for (int i = 0, rowOffset = 0; i < layers; ++i) {
        const int rowSize = (layers - i) * 4 + (compact ? 9 : 12);
        const int low = i * 2;
        const int high = base - 1 - low;
        for (int j = 0; j < rowSize; ++j) {
            const int columnOffset = j * 2;
            for (int k = 0; k < 2; ++k) {
                // j runs along a side and k across its two modules. Each side fills its own block
                // of 2 * rowSize bits.
                raw.set(rowOffset + columnOffset + k, grid.get(map[low + k], map[low + j]));
                raw.set(rowOffset + 2 * rowSize + columnOffset + k, grid.get(map[low + j], map[high - k]));
                raw.set(rowOffset + 4 * rowSize + columnOffset + k, grid.get(map[high - k], map[high - j]));
                raw.set(rowOffset + 6 * rowSize + columnOffset + k, grid.get(map[high - j], map[low + k]));
            }
        }
        rowOffset += rowSize * 8;
    }
    return raw;
}

} // namespace

// Extracts the bits, corrects the codewords, removes the stuffing and reads the text, in that
// order. A layer count of 0 marks a rune, which has no data layers and skips all of this.
DecoderResult Decode(const DetectorResult& detectorResult)
{
    if (detectorResult.layerCount() == 0) return DecodeRune(detectorResult);

    try {
        const BitArray raw = ExtractBits(detectorResult);
        const int layers = detectorResult.layerCount();
        const auto [wordSize, field] = layers <= 2    ? std::pair(6, &GenericGF::AztecData6())
                                       : layers <= 8  ? std::pair(8, &GenericGF::AztecData8())
                                       : layers <= 22 ? std::pair(10, &GenericGF::AztecData10())
                                                      : std::pair(12, &GenericGF::AztecData12());
        // Bits that fill no whole word are left over: 104 bits make 17 words of 6 with 2 to spare.
        const int numCodewords = raw.size() / wordSize;
        const int numData = detectorResult.dataCodewordCount();
        // Ensures at least one data word and a check word count that is not negative.
        if (numData < 1 || numCodewords < numData) return FormatError("Invalid number of code words");

        auto codewords = ToInts(raw, wordSize, numCodewords, raw.size() % wordSize);
        if (!ReedSolomonDecode(*field, codewords, numCodewords - numData)) return ChecksumError();
        // The data words come first, so this drops just the check words, which the correction
        // above still needed.
        codewords.resize(static_cast<std::size_t>(numData));

        return DecodeBitStream(UnstuffCodewords(codewords, wordSize));
    } catch (const Error& e) {
        return e;
    }
}

} // namespace Ormix::Aztec
