/*
 * Copyright 2026 Ormix developers
 */
#include "PDFDecoder.h"

#include "BigInteger.h"
#include "DecoderResult.h"
#include "PDFDecoderResultExtra.h"
#include "TextDecoder.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <exception>
#include <memory>
#include <mutex>
#include <string>

namespace Ormix::Pdf417 {

namespace {

enum : int
{
    TEXT_COMPACTION_MODE_LATCH = 900,
    BYTE_COMPACTION_MODE_LATCH = 901,
    NUMERIC_COMPACTION_MODE_LATCH = 902,
    MODE_SHIFT_TO_BYTE_COMPACTION_MODE = 913,
    LINKAGE_OTHER = 918,
    LINKAGE_EANUCC = 920,
    READER_INIT = 921,
    MACRO_PDF417_TERMINATOR = 922,
    BEGIN_MACRO_PDF417_OPTIONAL_FIELD = 923,
    BYTE_COMPACTION_MODE_LATCH_6 = 924,
    ECI_USER_DEFINED = 925,
    ECI_GENERAL_PURPOSE = 926,
    ECI_CHARSET = 927,
    BEGIN_MACRO_PDF417_CONTROL_BLOCK = 928,
};

// Fifteen base-900 digits reach about 2.06e44, enough for a leading 1 followed by 44 decimal
// digits.
constexpr int MAX_NUMERIC_CODEWORDS = 15;

const char MIXED_CHARS[] = "0123456789&\r\t,:#-.$/+%*=^";
const char PUNCT_CHARS[] = ";<>@[\\]_`~!\r\t,:\n-.$/\"|*()?{}'";
// The sizes include the terminating zero, so the valid indices are 0..24 and 0..28, the limits
// tested in the sub-mode switch.
static_assert(sizeof(MIXED_CHARS) == 26 && sizeof(PUNCT_CHARS) == 30);

// A codeword range [begin, end) of the data codewords.
struct Data
{
    // Held by reference, so the codeword vector must outlive this object.
    const std::vector<int>& cw;
    int end; ///< the symbol length descriptor, bounded by the vector's size
    // Does no bounds check; callers compare the index with end first.
    int operator[](int i) const { return cw[i]; }
};

bool IsECI(int code) { return code >= ECI_USER_DEFINED && code <= ECI_CHARSET; }

int ECIArgumentCount(int code) { return code == ECI_GENERAL_PURPOSE ? 2 : 1; }

// Tells the compaction loops which commands hand control back to the caller. Other commands that a
// loop does not handle itself, such as 913 within Byte or Numeric Compaction, are format errors
// there.
bool TerminatesCompaction(int code)
{
    switch (code) {
    case TEXT_COMPACTION_MODE_LATCH:
    case BYTE_COMPACTION_MODE_LATCH:
    case NUMERIC_COMPACTION_MODE_LATCH:
    case BYTE_COMPACTION_MODE_LATCH_6:
    case BEGIN_MACRO_PDF417_CONTROL_BLOCK:
    case BEGIN_MACRO_PDF417_OPTIONAL_FIELD:
    case MACRO_PDF417_TERMINATOR:
        return true;
    default:
        return false;
    }
}

// Processes the ECI command `code` whose first argument is at i; returns the index after its arguments.
int ProcessECI(const Data& d, int i, int code, Content& result)
{
    // A command that is the last codeword has no argument and is ignored.
    if (i >= d.end) return i;
    if (code == ECI_CHARSET) {
        result.switchEncoding(static_cast<ECI>(d[i]), true);
        return i + 1;
    }
    return i + ECIArgumentCount(code); // user-defined and general-purpose ECIs do not change the bytes' meaning
}

// Text Compaction (ISO/IEC 15438 5.4.2) from codeword i; returns the index of the codeword that ends it.
int TextCompaction(const Data& d, int i, Content& result)
{
    // Sub-mode values, with the commands 913 and 925..927 and their argument codewords in between.
    std::vector<int> buf;
    buf.reserve(2 * (d.end - i));
    while (i < d.end) {
        int code = d[i];
        // A negative value would otherwise pass the test below as data and yield negative sub-mode
        // values.
        if (code < 0) throw FormatError();
        if (code < TEXT_COMPACTION_MODE_LATCH) {
            // Each data codeword packs two values in base 30: 63 gives 2 and 3, which is "CD" in
            // Alpha, and 841 gives 28 and 1, which latches to Mixed and writes '1'.
            buf.push_back(code / 30);
            buf.push_back(code % 30);
            ++i;
        } else if (IsECI(code)) {
            int n = ECIArgumentCount(code);
            buf.push_back(code);
            for (int k = 1; k <= n && i + k < d.end; ++k) buf.push_back(d[i + k]);
            // With the arguments cut off, this can step past the end; the index is clamped after
            // the loop.
            i += n + 1;
        } else if (code == MODE_SHIFT_TO_BYTE_COMPACTION_MODE) {
            buf.push_back(code);
            ++i;
            // The byte follows, possibly after ECIs.
            while (i < d.end && IsECI(d[i])) {
                int n = ECIArgumentCount(d[i]);
                buf.push_back(d[i]);
                for (int k = 1; k <= n && i + k < d.end; ++k) buf.push_back(d[i + k]);
                i += n + 1;
            }
            if (i < d.end) buf.push_back(d[i++]);
        } else if (TerminatesCompaction(code)) {
            // The terminating codeword is not consumed, so the caller finds it at the returned
            // index.
            break;
        } else {
            throw FormatError();
        }
    }
    i = std::min(i, d.end);

    enum class Mode
    {
        Alpha,
        Lower,
        Mixed,
        Punct,
        AlphaShift,
        PunctShift
    };
    // The sub-mode is local, so each run of Text Compaction starts in Alpha whatever the previous
    // one ended in. The prior mode is what a one-value shift returns to.
    Mode mode = Mode::Alpha, prior = Mode::Alpha;
    const int len = static_cast<int>(buf.size());
    auto processECI = [&](int& k) {
        // buf[k] is the ECI command; its arguments follow.
        int code = buf[k];
        int n = ECIArgumentCount(code);
        if (code == ECI_CHARSET && k + 1 < len) result.switchEncoding(static_cast<ECI>(buf[k + 1]), true);
        // Stops on the last argument, because the caller's own increment moves past it.
        k += n;
    };
    for (int k = 0; k < len; ++k) {
        int v = buf[k];
        // Sub-mode values are at most 29, so a value from 900 up is a command copied by the first
        // pass. Its arguments are consumed here together with it and never read as text. The
        // sub-mode stays as it was.
        if (v >= 900) {
            if (IsECI(v)) {
                processECI(k);
            } else { // 913: one byte, after any ECIs
                ++k;
                while (k < len && IsECI(buf[k])) {
                    processECI(k);
                    ++k;
                }
                if (k < len) result.push_back(static_cast<uint8_t>(buf[k]));
            }
            continue;
        }
        // A codeword always yields two values, so a 29 right before 913 can be mere padding.
        // Taking it as a punctuation shift would leave the shift pending after the byte and
        // misread the next text value.
        bool nextIsByteShift = k + 1 < len && buf[k + 1] == MODE_SHIFT_TO_BYTE_COMPACTION_MODE;
        switch (mode) {
        case Mode::Alpha:
        case Mode::Lower:
            // Value 27 differs between the two modes: in Alpha it latches to Lower, in Lower it
            // shifts to upper case for a single value. In Lower, 27, 0, 0 therefore writes "Aa".
            if (v < 26)
                result.push_back(static_cast<uint8_t>((mode == Mode::Alpha ? 'A' : 'a') + v));
            else if (v == 26)
                result.push_back(' ');
            else if (v == 27)
                mode == Mode::Alpha ? (mode = Mode::Lower) : (prior = mode, mode = Mode::AlphaShift);
            else if (v == 28)
                mode = Mode::Mixed;
            else if (!nextIsByteShift)
                prior = mode, mode = Mode::PunctShift;
            break;
        case Mode::Mixed:
            if (v < 25)
                result.push_back(static_cast<uint8_t>(MIXED_CHARS[v]));
            else if (v == 25)
                mode = Mode::Punct;
            else if (v == 26)
                result.push_back(' ');
            else if (v == 27)
                mode = Mode::Lower;
            else if (v == 28)
                mode = Mode::Alpha;
            else if (k + 1 < len && !nextIsByteShift)
                prior = mode, mode = Mode::PunctShift;
            break;
        case Mode::Punct:
            if (v < 29)
                result.push_back(static_cast<uint8_t>(PUNCT_CHARS[v]));
            else
                mode = Mode::Alpha;
            break;
        case Mode::AlphaShift:
            // The shift ends after one value, even one that writes nothing.
            mode = prior;
            if (v < 26)
                result.push_back(static_cast<uint8_t>('A' + v));
            else if (v == 26)
                result.push_back(' ');
            break;
        case Mode::PunctShift:
            if (v < 29) {
                mode = prior;
                result.push_back(static_cast<uint8_t>(PUNCT_CHARS[v]));
            } else {
                // Value 29 latches to Alpha regardless of the mode the shift came from.
                mode = Mode::Alpha;
            }
            break;
        }
    }
    return i;
}

// Byte Compaction (ISO/IEC 15438 5.4.3) from codeword i with latch `mode` (901 or 924).
int ByteCompaction(const Data& d, int mode, int i, Content& result)
{
    // The first pass finds the end of the segment and counts its data codewords without ECI
    // commands and arguments. The split into groups depends on this total, so nothing can be
    // written before it is known.
    int n = 0;
    int end = i;
    while (end < d.end) {
        int code = d[end];
        if (code < TEXT_COMPACTION_MODE_LATCH) {
            ++n;
            ++end;
        } else if (IsECI(code)) {
            // With latch 924 an ECI may stand only between complete groups of five codewords.
            if (mode == BYTE_COMPACTION_MODE_LATCH_6 && n % 5 != 0) throw FormatError();
            end += ECIArgumentCount(code) + 1;
            // Rejecting cut-off arguments here lets the second pass read up to the end without
            // further checks.
            if (end > d.end) throw FormatError();
        } else if (TerminatesCompaction(code)) {
            break;
        } else {
            throw FormatError();
        }
    }

    int k = i;
    // Applies the ECIs at the read position, so that an encoding switch takes effect exactly
    // between the bytes around it.
    auto processECIs = [&] {
        while (k < end && IsECI(d[k])) k = ProcessECI(d, k + 1, d[k], result);
    };
    auto nextData = [&] {
        processECIs();
        return d[k++];
    };

    // Without this exit, latch 901 would take zero as a multiple of five and read five single
    // bytes that do not exist.
    if (n == 0) {
        processECIs();
        return end;
    }
    int singles;
    if (mode == BYTE_COMPACTION_MODE_LATCH) {
        // Latch 901 keeps the last one to five codewords as single bytes, even when the count is a
        // multiple of five. Ten codewords give one group and five singles, 6 + 5 = 11 bytes;
        // twelve give two groups and two singles, 14 bytes.
        singles = n % 5 == 0 ? 5 : n % 5;
    } else {
        // Latch 924 has complete groups only: ten codewords give 12 bytes.
        if (n % 5 != 0) throw FormatError();
        singles = 0;
    }
    int groups = (n - singles) / 5;
    processECIs();
    for (int g = 0; g < groups; ++g) {
        uint64_t value = 0;
        // Five base-900 digits stay below 5.91e14, so the sum cannot overflow 64 bits.
        for (int j = 0; j < 5; ++j) value = value * 900 + static_cast<uint64_t>(nextData());
        // Writes the low 48 bits as six bytes, most significant first.
        for (int j = 5; j >= 0; --j) result.push_back(static_cast<uint8_t>(value >> (8 * j)));
        processECIs();
    }
    for (int s = 0; s < singles; ++s) {
        result.push_back(static_cast<uint8_t>(nextData()));
        processECIs();
    }
    return end;
}

// Entry i is 900 to the power i, computed once on first use. The largest group of 15 codewords
// needs the powers 0 to 14.
const std::array<BigInteger, 16>& Exp900()
{
    static const std::array<BigInteger, 16> table = [] {
        std::array<BigInteger, 16> t;
        t[0] = BigInteger(1);
        BigInteger nineHundred(900);
        for (size_t i = 1; i < t.size(); ++i) t[i] = t[i - 1] * nineHundred;
        return t;
    }();
    return table;
}

// The base-900 number of the codewords [begin, begin + count) in decimal, without its leading 1.
std::string DecodeBase900toBase10(const int* codewords, int count)
{
    const auto& exp900 = Exp900();
    BigInteger value;
    for (int k = 0; k < count; ++k) value += exp900[count - 1 - k] * BigInteger(codewords[k]);
    std::string str = value.toString();
    // The leading 1 protects zeros at the start of the digits. Codewords 111 and 101 give 111 *
    // 900 + 101 = 100001, hence "00001"; a number starting with another digit is malformed.
    if (str.empty() || str.front() != '1') throw FormatError();
    return str.substr(1);
}

// Numeric Compaction (ISO/IEC 15438 5.4.4) from codeword i.
int NumericCompaction(const Data& d, int i, Content& result)
{
    std::array<int, MAX_NUMERIC_CODEWORDS> group{};
    int count = 0;
    auto flush = [&] {
        if (count > 0) result.append(DecodeBase900toBase10(group.data(), count));
        count = 0;
    };
    while (i < d.end) {
        int code = d[i];
        if (code < TEXT_COMPACTION_MODE_LATCH) {
            group[count++] = code;
            ++i;
            // Flushing at 15 codewords also keeps the index within the fixed-size group.
            if (count == MAX_NUMERIC_CODEWORDS) flush();
        } else if (IsECI(code)) {
            // Digits collected so far must be written before the encoding changes, so an ECI also
            // ends the current group.
            flush();
            i = ProcessECI(d, i + 1, code, result);
        } else if (TerminatesCompaction(code)) {
            break;
        } else {
            throw FormatError();
        }
    }
    // The last group may be shorter than 15; an empty one writes nothing.
    flush();
    return i;
}

// Decodes into its own Content, which keeps the field out of the message, and moves i to the
// codeword that ended the field. The bytes are read as Cp437 even if the field contains an ECI.
std::string DecodeTextField(const Data& d, int& i)
{
    Content c;
    i = TextCompaction(d, i, c);
    std::string res;
    TextDecoder::Append(res, c.bytes.data(), c.bytes.size(), CharacterSet::Cp437);
    return res;
}

// A field without digits or beyond 64 bits makes std::stoll throw, which Decode turns into a
// format error.
int64_t DecodeNumericField(const Data& d, int& i)
{
    Content c;
    i = NumericCompaction(d, i, c);
    return std::stoll(std::string(c.bytes.begin(), c.bytes.end()));
}

// The Macro PDF417 control block (ISO/IEC 15438 Annex H) from codeword i; returns the index after it.
int DecodeMacroBlock(const Data& d, int i, DecoderResultExtra& extra)
{
    if (i + 2 > d.end) throw FormatError();
    // The segment index takes two codewords in the numeric coding: 111 and 103 give "00003", hence
    // 3.
    extra.segmentIndex = std::stoi(DecodeBase900toBase10(&d.cw[i], 2));
    i += 2;

    std::string fileId;
    for (; i < d.end && d[i] != MACRO_PDF417_TERMINATOR && d[i] != BEGIN_MACRO_PDF417_OPTIONAL_FIELD; ++i) {
        // Each codeword contributes exactly three digits, padded with zeros: 17 becomes "017".
        int v = d[i] % 1000;
        fileId +=
            {static_cast<char>('0' + v / 100), static_cast<char>('0' + v / 10 % 10), static_cast<char>('0' + v % 10)};
    }
    extra.fileId = fileId;

    int optionalStart = i < d.end && d[i] == BEGIN_MACRO_PDF417_OPTIONAL_FIELD ? i + 1 : -1;
    // Only optional fields and the terminator are accepted from here to the end of the data, so
    // message data cannot follow the control block.
    while (i < d.end) {
        switch (d[i]) {
        case MACRO_PDF417_TERMINATOR:
            extra.isLastSegment = true;
            ++i;
            break;
        case BEGIN_MACRO_PDF417_OPTIONAL_FIELD: {
            if (i + 1 >= d.end) throw FormatError();
            int field = d[i + 1];
            i += 2;
            switch (field) {
            case 0:
                // The field decoders advance i to the command that ended the field, where the loop
                // goes on.
                extra.fileName = DecodeTextField(d, i);
                break;
            case 1:
                extra.segmentCount = static_cast<int>(DecodeNumericField(d, i));
                break;
            case 2:
                extra.timeStamp = DecodeNumericField(d, i);
                break;
            case 3:
                extra.sender = DecodeTextField(d, i);
                break;
            case 4:
                extra.addressee = DecodeTextField(d, i);
                break;
            case 5:
                extra.fileSize = DecodeNumericField(d, i);
                break;
            case 6:
                extra.checksum = static_cast<int>(DecodeNumericField(d, i));
                break;
            default:
                throw FormatError();
            }
            break;
        }
        default:
            throw FormatError();
        }
    }
    // Keeps the raw codewords from the first field designator on, without a final terminator. For
    // 923, 1, 111, 103, 922 the segment count is 3 and optionalData is {1, 111, 103}.
    if (optionalStart >= 0) {
        int optionalEnd = i;
        if (extra.isLastSegment && optionalEnd > optionalStart && d[optionalEnd - 1] == MACRO_PDF417_TERMINATOR)
            --optionalEnd;
        extra.optionalData.assign(d.cw.begin() + optionalStart, d.cw.begin() + optionalEnd);
    }
    return i;
}

} // namespace

// Each handler gets the position of its codewords and returns the index where the loop goes on.
// Errors thrown by the handlers are caught here and returned as the result.
DecoderResult Decode(const std::vector<int>& codewords)
{
    Content result;
    result.symbology = {'L', '2', -1};
    auto extra = std::make_shared<DecoderResultExtra>();
    bool readerInit = false;

    if (codewords.empty()) return FormatError();
    // A descriptor of 50 with only 30 codewords ends at 30. A descriptor of 0 or 1 leaves no data,
    // which the check after the loop rejects.
    const Data d{codewords, std::clamp(codewords[0], 0, static_cast<int>(codewords.size()))};

    try {
        int codeIndex = 1;
        while (codeIndex < d.end) {
            int code = d[codeIndex];
            if (code < 0 || code > BEGIN_MACRO_PDF417_CONTROL_BLOCK) return FormatError();
            switch (code) {
            case TEXT_COMPACTION_MODE_LATCH:
                codeIndex = TextCompaction(d, codeIndex + 1, result);
                break;
            case BYTE_COMPACTION_MODE_LATCH:
            case BYTE_COMPACTION_MODE_LATCH_6:
                codeIndex = ByteCompaction(d, code, codeIndex + 1, result);
                break;
            case NUMERIC_COMPACTION_MODE_LATCH:
                codeIndex = NumericCompaction(d, codeIndex + 1, result);
                break;
            case ECI_USER_DEFINED:
            case ECI_GENERAL_PURPOSE:
            case ECI_CHARSET:
                codeIndex = ProcessECI(d, codeIndex + 1, code, result);
                break;
            case BEGIN_MACRO_PDF417_CONTROL_BLOCK:
                codeIndex = DecodeMacroBlock(d, codeIndex + 1, *extra);
                break;
            case BEGIN_MACRO_PDF417_OPTIONAL_FIELD:
            case MACRO_PDF417_TERMINATOR:
                // These two commands are valid only inside a control block, where DecodeMacroBlock
                // consumes them.
                return FormatError();
            case READER_INIT:
                if (codeIndex != 1) return FormatError();
                readerInit = true;
                ++codeIndex;
                break;
            case LINKAGE_EANUCC:
                // Accepted only directly after the length descriptor, and then skipped.
                if (codeIndex != 1) return FormatError();
                ++codeIndex;
                break;
            case MODE_SHIFT_TO_BYTE_COMPACTION_MODE:
                // The index is passed without + 1, because TextCompaction has to see the 913
                // itself to treat the next codeword as a byte.
                codeIndex = TextCompaction(d, codeIndex, result);
                break;
            case LINKAGE_OTHER:
                return UnsupportedError("LINKAGE_OTHER, see ISO/IEC 15438:2015 5.4.1.5");
            default:
                if (code >= TEXT_COMPACTION_MODE_LATCH)
                    return UnsupportedError("Reserved codeword, see ISO/IEC 15438:2015 5.4.6.1");
                // Text Compaction is the default mode; 913 and data codewords start it.
                codeIndex = TextCompaction(d, codeIndex, result);
                break;
            }
        }
    } catch (Error e) {
        return e;
    } catch (const std::exception& e) {
        // Covers library exceptions such as those of std::stoi and std::stoll on bad macro fields.
        return FormatError(e.what());
    }

    // A symbol without message data is accepted if it has a macro block.
    if (result.empty() && extra->segmentIndex == -1) return FormatError();

    SequenceInfo sai;
    if (extra->segmentIndex >= 0) {
        sai.index = extra->segmentIndex;
        // Without an explicit count, the last segment reveals it: index 4 means 5 segments.
        // Otherwise the count is 0.
        sai.count = extra->segmentCount != -1 ? extra->segmentCount
                    : extra->isLastSegment    ? extra->segmentIndex + 1
                                              : 0;
        sai.id = extra->fileId;
    }

    return DecoderResult(std::move(result)).setSequence(std::move(sai)).setReaderInit(readerInit).setExtra(extra);
}

} // namespace Ormix::Pdf417
