/*
 * Copyright 2026 Ormix developers
 */
#include "DMDecoder.h"

#include "BitMatrix.h"
#include "DMBitLayout.h"
#include "DMDataBlock.h"
#include "DMVersion.h"
#include "ECI.h"
#include "Error.h"
#include "GenericGF.h"
#include "ReedSolomonDecoder.h"

#include <string>
#include <utility>
#include <vector>

namespace Ormix::DataMatrix {

namespace DecodedBitStreamParser {

namespace {

// ISO/IEC 16022 Tables C.1 to C.3 and the ANSI X12 set.
constexpr char C40_BASIC_SET_CHARS[] = {'*', '*', '*', ' ', '0', '1', '2', '3', '4', '5', '6', '7', '8', '9',
                                        'A', 'B', 'C', 'D', 'E', 'F', 'G', 'H', 'I', 'J', 'K', 'L', 'M', 'N',
                                        'O', 'P', 'Q', 'R', 'S', 'T', 'U', 'V', 'W', 'X', 'Y', 'Z'};
// Values 0 to 2 choose a shift in both basic sets, so DecodeC40OrText does not look up the three
// leading asterisks.
constexpr char TEXT_BASIC_SET_CHARS[] = {'*', '*', '*', ' ', '0', '1', '2', '3', '4', '5', '6', '7', '8', '9',
                                         'a', 'b', 'c', 'd', 'e', 'f', 'g', 'h', 'i', 'j', 'k', 'l', 'm', 'n',
                                         'o', 'p', 'q', 'r', 's', 't', 'u', 'v', 'w', 'x', 'y', 'z'};
// Shift 2 of C40 and Text; value 27 is FNC1, transmitted as GS.
constexpr char C40_SHIFT2_SET_CHARS[] = {'!', '"', '#', '$', '%', '&', '\'', '(', ')', '*',  '+', ',', '-', '.',
                                         '/', ':', ';', '<', '=', '>', '?',  '@', '[', '\\', ']', '^', '_', 29};
// Holds the capitals that the Text basic set lacks. C40 needs no such table, as its shift 3 is
// computed.
constexpr char TEXT_SHIFT3_SET_CHARS[] = {'`', 'A', 'B', 'C', 'D', 'E', 'F', 'G', 'H', 'I', 'J',
                                          'K', 'L', 'M', 'N', 'O', 'P', 'Q', 'R', 'S', 'T', 'U',
                                          'V', 'W', 'X', 'Y', 'Z', '{', '|', '}', '~', 127};

enum class Mode
{
    C40,
    Text
};

// What DecodeBitStream gathers while it runs over the codewords of one symbol.
struct State
{
    Content content;
    // Text owed to the end of the content, put there after the loop even when an error stopped it.
    std::string trailer;
    SequenceInfo sai;
    bool readerInit = false;
    bool firstCodeword = true;
    // The byte offset just after an FNC1 that marks GS1 data: 1 when it is the first codeword, 5
    // behind a structured append header.
    int fnc1Position = 1;
    // Applies to ASCII codewords only; DecodeC40OrText keeps a flag of its own.
    bool upperShift = false;
    Error error;

    void record(Error&& e)
    {
        // The first error wins, as later ones may merely follow from it.
        if (!error) error = std::move(e);
    }
};

// Throws when the data ends early; DecodeBitStream catches the error and keeps the content read so
// far.
int ReadCodeword(BitSource& bits, const char* what)
{
    if (bits.available() < 8) throw FormatError(std::string(what) + " runs past the end of the data");
    return bits.readBits(8);
}

// The shift and the upper shift live outside the triple loop, because a shift value may end one
// triple and its character begin the next.
void DecodeC40OrText(BitSource& bits, Content& result, Mode mode)
{
    int shift = 0;
    bool upperShift = false;
    const char* basic = mode == Mode::C40 ? C40_BASIC_SET_CHARS : TEXT_BASIC_SET_CHARS;

    while (auto triple = DecodeNextTriple(bits)) {
        if ((*triple)[0] < 0) throw FormatError("invalid value in C40 or Text segment");
        for (int v : *triple) {
            auto output = [&](int c) {
                result.push_back(static_cast<uint8_t>(upperShift ? c + 128 : c));
                upperShift = false;
                shift = 0;
            };
            switch (shift) {
            case 0:
                // Values 0, 1 and 2 select shift sets 1, 2 and 3 for the next value.
                if (v < 3)
                    shift = v + 1;
                else if (v < 40)
                    output(basic[v]);
                else
                    throw FormatError("invalid value in C40 or Text segment");
                break;
            case 1:
                output(v);
                break;
            case 2:
                if (v < 28)
                    output(C40_SHIFT2_SET_CHARS[v]);
                else if (v == 30) { // upper shift
                    // The flag outlasts the return to the basic set, so the next character may
                    // need a shift of its own. In C40 the values 1, 30, 14 give 'A' + 128 = 193.
                    upperShift = true;
                    shift = 0;
                } else
                    throw FormatError("invalid value in C40 or Text segment");
                break;
            case 3:
                // Value 1 gives 97, 'a'.
                if (mode == Mode::C40)
                    output(v + 96);
                else if (v < 32)
                    output(TEXT_SHIFT3_SET_CHARS[v]);
                else
                    throw FormatError("invalid value in C40 or Text segment");
                break;
            }
        }
    }
}

void DecodeAnsiX12(BitSource& bits, Content& result)
{
    while (auto triple = DecodeNextTriple(bits)) {
        if ((*triple)[0] < 0) throw FormatError("invalid value in AnsiX12 segment");
        for (int v : *triple) {
            // The first value of a triple can reach 40, as 65534 / 1600 shows.
            if (v > 39) throw FormatError("invalid value in AnsiX12 segment");
            static constexpr char SPECIAL[] = {'\r', '*', '>', ' '};
            // Value 4 gives 48 for '0', and value 14 gives 65 for 'A'.
            result.push_back(static_cast<uint8_t>(v < 4 ? SPECIAL[v] : v < 14 ? v + 44 : v + 51));
        }
    }
}

void DecodeEdifact(BitSource& bits, Content& result)
{
    // Four 6-bit values fill three codewords. With fewer than three left the segment ends, and
    // DecodeBitStream reads the remainder as ASCII.
    while (bits.available() >= 24) {
        for (int i = 0; i < 4; ++i) {
            int v = bits.readBits(6);
            if (v == 0x1F) { // unlatch
                // The rest of the current codeword is skipped so that reading resumes on a
                // codeword boundary. An unlatch as the first of four values leaves 2 bits to skip;
                // as the fourth it ends on the boundary and skips none.
                int bitsLeft = 8 - bits.bitOffset();
                if (bitsLeft != 8) bits.readBits(bitsLeft);
                return;
            }
            // Values below 32 get bit 6 set, so 1 becomes 65, 'A'; from 32 on the value is the
            // character code itself.
            result.push_back(static_cast<uint8_t>((v & 0x20) ? v : v | 0x40));
        }
    }
}

// ISO/IEC 16022 Annex B: the 255-state algorithm, for the codeword at 1-based position p.
int Unrandomize255State(int codeword, int p)
{
    // The subtrahend lies in 1..255, so adding 256 once is enough. At p = 2 it is 298 % 255 + 1 =
    // 44: codeword 47 gives 3, and codeword 10 gives -34, hence 222.
    int v = codeword - ((149 * p) % 255 + 1);
    return v >= 0 ? v : v + 256;
}

void DecodeBase256(BitSource& bits, Content& result)
{
    auto next = [&bits] {
        // The position must be taken before the read moves the offset on. It counts from the start
        // of all the data, not of this segment.
        int p = bits.byteOffset() + 1;
        return Unrandomize255State(ReadCodeword(bits, "Base 256 segment"), p);
    };
    int d1 = next();
    int count;
    // The length is randomized like the bytes. Zero means everything up to the end of the data;
    // from 250 on a second codeword joins in, so 251 and 10 make 250 * 2 + 10 = 510.
    if (d1 == 0)
        count = bits.available() / 8;
    else if (d1 < 250)
        count = d1;
    else
        count = 250 * (d1 - 249) + next();
    // Checked before any byte is stored, so a wrong length adds nothing to the content.
    if (count > bits.available() / 8) throw FormatError("Base 256 segment runs past the end of the data");

    result.reserve(count);
    for (int i = 0; i < count; ++i) result.push_back(static_cast<uint8_t>(next()));
}

// The first codeword decides the length of the designator. The ranges adjoin: 127 alone gives 126,
// the pair 128, 1 gives 127, the pair 191, 254 gives 16382 and the triple 192, 1, 1 gives 16383.
int ParseECIValue(BitSource& bits)
{
    int c1 = ReadCodeword(bits, "ECI designator");
    int value;
    if (c1 <= 127)
        value = c1 - 1;
    else if (c1 <= 191)
        value = (c1 - 128) * 254 + 127 + ReadCodeword(bits, "ECI designator") - 1;
    else {
        int c2 = ReadCodeword(bits, "ECI designator");
        int c3 = ReadCodeword(bits, "ECI designator");
        value = (c1 - 192) * 64516 + 16383 + (c2 - 1) * 254 + c3 - 1;
    }
    // A first codeword of 0 ends up here as -1.
    if (value < 0 || value > 999999) throw FormatError("invalid ECI value");
    return value;
}

void ParseStructuredAppend(BitSource& bits, SequenceInfo& sai)
{
    int s = ReadCodeword(bits, "structured append header");
    // The high half is the zero-based index, the low half 17 less the count: 0x1E is index 1 of 3
    // symbols.
    sai.index = s >> 4;
    sai.count = 17 - (s & 0x0F);
    if ((s & 0x0F) == 0 || sai.count <= sai.index) sai.count = 0; // unknown
    int f1 = ReadCodeword(bits, "structured append header");
    int f2 = ReadCodeword(bits, "structured append header");
    // Both codewords form one number, so 1 and 2 give "258".
    sai.id = std::to_string((f1 << 8) | f2);
}

} // namespace

// Unpacks two codewords that hold 1600 * a + 40 * b + c + 1: 89 and 191 make 22975, which gives
// 14, 14, 14, "AAA" in C40. An empty result ends the segment.
std::optional<std::array<int, 3>> DecodeNextTriple(BitSource& bits)
{
    // A single codeword left over is not consumed, so DecodeBitStream reads it as ASCII.
    if (bits.available() < 16) return {};
    int c1 = bits.readBits(8);
    if (c1 == 254) return {}; // unlatch
    int v = (c1 << 8) + bits.readBits(8) - 1;
    // Happens only for two zero codewords; callers recognize the negative first value as an error.
    if (v < 0) return std::array<int, 3>{-1, -1, -1};
    return std::array<int, 3>{v / 1600, v / 40 % 40, v % 40};
}

} // namespace DecodedBitStreamParser

// The loop itself reads ASCII codewords. A latch hands the bit source to a segment decoder, which
// returns here at its unlatch or when too little data is left. Recorded errors let the loop go on,
// thrown ones end it, and the content gathered so far is returned in either case.
DecoderResult DecodeBitStream(ByteArray&& bytes, const Version& version)
{
    using namespace DecodedBitStreamParser;
    BitSource bits(bytes);
    State st;
    st.content.symbology = {'d', '1', 3};
    st.content.reserve(static_cast<int>(bytes.size()));
    auto& result = st.content;

    try {
        bool done = false;
        while (!done && bits.available() >= 8) {
            int c = bits.readBits(8);
            switch (c) {
            case 0:
                st.record(FormatError("invalid 0 code word"));
                break;
            case 129:
                done = true;
                break; // pad
            case 230:
                DecodeC40OrText(bits, result, Mode::C40);
                break;
            case 231:
                DecodeBase256(bits, result);
                break;
            case 232: // FNC1
                // The offset is already past the FNC1 codeword, so 1 stands for the first place.
                if (bits.byteOffset() == st.fnc1Position)
                    result.symbology.modifier = '2'; // GS1
                else if (bits.byteOffset() == st.fnc1Position + 1)
                    result.symbology.modifier = '3'; // AIM
                else
                    result.push_back(29);
                break;
            case 233: // structured append
                if (!st.firstCodeword) st.record(FormatError("structured append tag must be first code word"));
                ParseStructuredAppend(bits, st.sai);
                // The tag and its three header codewords take the first four places.
                st.fnc1Position = 5;
                break;
            case 234: // reader programming
                if (!st.firstCodeword) st.record(FormatError("reader programming tag must be first code word"));
                st.readerInit = true;
                break;
            case 235:
                // Stays pending until the next single ASCII character: 235 followed by 66 gives 65
                // + 128 = 193.
                st.upperShift = true;
                break;
            case 236: // macro 05
                // The literal is split because a hex escape takes in every hex digit after it, and
                // the digits of "05" would join \x1E.
                result.append("[)>\x1E"
                              "05\x1D");
                st.trailer.insert(0, "\x1E\x04");
                break;
            case 237: // macro 06
                result.append("[)>\x1E"
                              "06\x1D");
                st.trailer.insert(0, "\x1E\x04");
                break;
            case 238:
                DecodeAnsiX12(bits, result);
                break;
            case 239:
                DecodeC40OrText(bits, result, Mode::Text);
                break;
            case 240:
                DecodeEdifact(bits, result);
                break;
            case 241:
                result.switchEncoding(static_cast<ECI>(ParseECIValue(bits)), true);
                break;
            default:
                if (c <= 128) { // ASCII data
                    result.push_back(static_cast<uint8_t>(st.upperShift ? c - 1 + 128 : c - 1));
                    st.upperShift = false;
                } else if (c <= 229) { // two digits
                    // 130 to 229 stand for "00" to "99"; 142 gives "12".
                    int v = c - 130;
                    result.push_back(static_cast<uint8_t>('0' + v / 10));
                    result.push_back(static_cast<uint8_t>('0' + v % 10));
                } else if (c == 254 && bits.available() == 0) {
                    // an unlatch as the very last codeword is harmless
                } else {
                    st.record(FormatError("invalid code word"));
                }
                break;
            }
            st.firstCodeword = false;
        }
    } catch (Error e) {
        st.record(std::move(e));
    }

    result.append(st.trailer);

    char modifier = result.symbology.modifier;
    // Uses the modifier as it was before the extension shift, which turns '2' into '8'.
    if (modifier == '2') result.symbology.aiFlag = ApplicationIndicator::GS1;
    if (version.isExtension()) result.symbology.modifier = static_cast<char>(modifier + 6);

    return DecoderResult(std::move(result))
        .setError(std::move(st.error))
        .setSequence(std::move(st.sai))
        .setReaderInit(st.readerInit)
        .setVersionNumber(version.number);
}

namespace {

// How far decoding one grid got: its size known, its codewords read, its blocks corrected.
enum class Stage
{
    // Decode compares stages with >, so the enumerators must stay in order of progress.
    NoSize,
    NoCodewords,
    NoCorrection,
    Corrected
};

// Each stage is set before the step that may fail, so an early return leaves the right one for
// Decode to compare.
DecoderResult DecodeGrid(const BitMatrix& bits, Stage& stage)
{
    stage = Stage::NoSize;
    const Version* version = VersionForDimensions(bits.height(), bits.width());
    if (!version) return FormatError("Invalid matrix dimension");

    stage = Stage::NoCodewords;
    ByteArray codewords = CodewordsFromBitMatrix(bits, *version);
    if (codewords.empty()) return FormatError("Invalid number of code words");

    std::vector<int> block;
    ByteArray data;
    for (bool shiftedEcOrder : {false, true}) {
        auto dataBlocks = GetDataBlocks(codewords, *version, shiftedEcOrder);
        if (dataBlocks.empty()) return FormatError("Invalid number of data blocks");

        int total = 0;
        for (const auto& b : dataBlocks) total += b.numDataCodewords;
        // Also wipes what a failed first order left behind.
        data.assign(total, 0);

        const int n = static_cast<int>(dataBlocks.size());
        bool corrected = true;
        for (int i = 0; i < n && corrected; ++i) {
            const auto& db = dataBlocks[i];
            // Correction works on an int copy, which is filled afresh for each block.
            block.assign(db.codewords.begin(), db.codewords.end());
            if (!ReedSolomonDecode(GenericGF::DataMatrixField256(), block,
                                   static_cast<int>(db.codewords.size()) - db.numDataCodewords)) {
                corrected = false;
                break;
            }
            // Data goes back to its interleaved order. In the 144x144 size the short blocks end at
            // 9 + 154 * 10 = 1549, and the last bytes of blocks 0 to 7 fill 1550 to 1557 without a
            // gap.
            for (int j = 0; j < db.numDataCodewords; ++j) data[i + j * n] = static_cast<uint8_t>(block[j]);
        }
        if (corrected) {
            stage = Stage::Corrected;
            return DecodeBitStream(std::move(data), *version);
        }
        if (version->number != 24) break; // only the 144x144 size has the alternative order
    }
    stage = Stage::NoCorrection;
    return ChecksumError();
}

} // namespace

DecoderResult Decode(const BitMatrix& bits)
{
    Stage stage1, stage2;
    DecoderResult r1 = DecodeGrid(bits, stage1);
    // A grid that was corrected but has invalid content is not valid either, so it is also tried
    // mirrored.
    if (r1.isValid()) return r1;

    // The mirror image about the anti-diagonal, which keeps the finder L in place.
    const int w = bits.width(), h = bits.height();
    // Width and height swap, so a rectangular symbol may have a known size in only one of the two
    // readings.
    BitMatrix mirrored(h, w);
    // The bottom-left module (0, h - 1) lands on (0, w - 1), again the bottom-left corner.
    for (int y = 0; y < w; ++y)
        for (int x = 0; x < h; ++x) mirrored.set(x, y, bits.get(w - 1 - y, h - 1 - x));
    DecoderResult r2 = DecodeGrid(mirrored, stage2);

    // The mirrored reading is the symbol's when it decodes, or when it got further than the first attempt (past the
    // size lookup or through error correction); otherwise the first attempt's error stands.
    if (r2.isValid() || stage2 > stage1) return std::move(r2).setIsMirrored(true);
    return r1;
}

} // namespace Ormix::DataMatrix
