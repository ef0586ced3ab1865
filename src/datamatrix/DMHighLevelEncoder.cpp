/*
 * Copyright 2026 Ormix developers
 */

#include "DMHighLevelEncoder.h"

#include "ECI.h"
#include "TextEncoder.h"

#include <array>
#include <stdexcept>
#include <string>

namespace Ormix::DataMatrix {

namespace {

constexpr std::uint8_t PAD = 129;
constexpr std::uint8_t LATCH_TO_C40 = 230;
constexpr std::uint8_t LATCH_TO_BASE256 = 231;
constexpr std::uint8_t FNC1 = 232;
constexpr std::uint8_t UPPER_SHIFT = 235;
constexpr std::uint8_t MACRO_05 = 236;
constexpr std::uint8_t MACRO_06 = 237;
constexpr std::uint8_t LATCH_TO_ANSIX12 = 238;
constexpr std::uint8_t LATCH_TO_TEXT = 239;
constexpr std::uint8_t LATCH_TO_EDIFACT = 240;
constexpr std::uint8_t ECI_CODEWORD = 241;
constexpr std::uint8_t C40_UNLATCH = 254;
constexpr int EDIFACT_UNLATCH = 31;
constexpr int GS = 29;

constexpr std::string_view MACRO_05_HEADER("[)>\x1E"
                                           "05\x1D",
                                           7);
constexpr std::string_view MACRO_06_HEADER("[)>\x1E"
                                           "06\x1D",
                                           7);
constexpr std::string_view MACRO_TRAILER("\x1E\x04", 2);

bool IsDigit(int c) { return c >= '0' && c <= '9'; }
bool IsExtendedASCII(int c) { return c >= 128 && c <= 255; }
bool IsNativeC40(int c) { return c == ' ' || IsDigit(c) || (c >= 'A' && c <= 'Z'); }
bool IsNativeText(int c) { return c == ' ' || IsDigit(c) || (c >= 'a' && c <= 'z'); }
bool IsX12TermSep(int c) { return c == '\r' || c == '*' || c == '>'; }
bool IsNativeX12(int c) { return IsX12TermSep(c) || IsNativeC40(c); }
bool IsNativeEDIFACT(int c) { return c >= ' ' && c <= '^'; }

// The state of one encoding run.
class EncoderContext
{
public:
    std::string msg;
    SymbolShape shape = SymbolShape::None;
    int minWidth = -1, minHeight = -1, maxWidth = -1, maxHeight = -1;
    ByteArray codewords;
    int pos = 0;
    int newEncoding = -1;
    const SymbolInfo* symbolInfo = nullptr;
    int skipAtEnd = 0;
    bool gs1 = false;

    EncoderContext(std::string message, SymbolShape shp, int minW, int minH, int maxW, int maxH, bool gs1Format)
        : msg(std::move(message)), shape(shp), minWidth(minW), minHeight(minH), maxWidth(maxW), maxHeight(maxH),
          gs1(gs1Format)
    {
        codewords.reserve(msg.size() + 8);
    }

    int charAt(int i) const { return static_cast<std::uint8_t>(msg[i]); }
    int currentChar() const { return charAt(pos); }
    int totalMessageCharCount() const { return static_cast<int>(msg.size()) - skipAtEnd; }
    bool hasMoreCharacters() const { return pos < totalMessageCharCount(); }
    int remainingCharacters() const { return totalMessageCharCount() - pos; }
    int codewordCount() const { return static_cast<int>(codewords.size()); }

    void addCodeword(int c) { codewords.push_back(static_cast<std::uint8_t>(c)); }
    void signalEncoderChange(int mode) { newEncoding = mode; }
    void resetSymbolInfo() { symbolInfo = nullptr; }
    void updateSymbolInfo() { updateSymbolInfo(codewordCount()); }
    void updateSymbolInfo(int len)
    {
        if (symbolInfo == nullptr || len > symbolInfo->dataCodewords) {
            symbolInfo = SymbolInfo::Lookup(len, shape, minWidth, minHeight, maxWidth, maxHeight);
            if (symbolInfo == nullptr)
                throw std::invalid_argument(
                    "Can't find a symbol arrangement that matches the message. Data codewords: " + std::to_string(len));
        }
    }
    int capacity() const { return symbolInfo->dataCodewords; }
};

// ---- look-ahead (counts in twelfths of a codeword, so that the thirds and quarters are exact) ----

constexpr int Ceil12(int v) { return (v + 11) / 12 * 12; }

struct Minimums
{
    std::array<int, 6> counts; // rounded up, in whole codewords
    std::array<bool, 6> isMin;
    int min;
    int minCount;
};

Minimums FindMinimums(const std::array<int, 6>& charCounts)
{
    Minimums m{};
    for (int i = 0; i < 6; ++i) {
        m.counts[i] = Ceil12(charCounts[i]) / 12;
        if (i == 0 || m.counts[i] < m.min) m.min = m.counts[i];
    }
    for (int i = 0; i < 6; ++i) {
        m.isMin[i] = m.counts[i] == m.min;
        m.minCount += m.isMin[i];
    }
    return m;
}

} // namespace

int LookAheadTest(std::string_view msg, int startPos, int currentMode)
{
    const int len = static_cast<int>(msg.size());
    if (startPos >= len) return currentMode;

    std::array<int, 6> charCounts;
    if (currentMode == ASCII_ENCODATION)
        charCounts = {0, 12, 12, 12, 12, 15};
    else
        charCounts = {12, 24, 24, 24, 24, 27};
    charCounts[currentMode] = 0;

    for (int charsProcessed = 0;;) {
        if (startPos + charsProcessed == len) {
            const Minimums m = FindMinimums(charCounts);
            if (m.counts[ASCII_ENCODATION] == m.min) return ASCII_ENCODATION;
            if (m.minCount == 1) {
                if (m.isMin[BASE256_ENCODATION]) return BASE256_ENCODATION;
                if (m.isMin[EDIFACT_ENCODATION]) return EDIFACT_ENCODATION;
                if (m.isMin[TEXT_ENCODATION]) return TEXT_ENCODATION;
                if (m.isMin[X12_ENCODATION]) return X12_ENCODATION;
            }
            return C40_ENCODATION;
        }

        const int c = static_cast<std::uint8_t>(msg[startPos + charsProcessed]);
        ++charsProcessed;

        // ASCII
        if (IsDigit(c))
            charCounts[ASCII_ENCODATION] += 6;
        else if (IsExtendedASCII(c))
            charCounts[ASCII_ENCODATION] = Ceil12(charCounts[ASCII_ENCODATION]) + 24;
        else
            charCounts[ASCII_ENCODATION] = Ceil12(charCounts[ASCII_ENCODATION]) + 12;

        // C40
        charCounts[C40_ENCODATION] += IsNativeC40(c) ? 8 : IsExtendedASCII(c) ? 32 : 16;
        // Text
        charCounts[TEXT_ENCODATION] += IsNativeText(c) ? 8 : IsExtendedASCII(c) ? 32 : 16;
        // ANSI X12
        charCounts[X12_ENCODATION] += IsNativeX12(c) ? 8 : IsExtendedASCII(c) ? 52 : 40;
        // EDIFACT
        charCounts[EDIFACT_ENCODATION] += IsNativeEDIFACT(c) ? 9 : IsExtendedASCII(c) ? 51 : 39;
        // Base 256
        charCounts[BASE256_ENCODATION] += 12;

        if (charsProcessed < 4) continue;

        const Minimums m = FindMinimums(charCounts);
        const auto& n = m.counts;
        if (n[ASCII_ENCODATION] < n[BASE256_ENCODATION] && n[ASCII_ENCODATION] < n[C40_ENCODATION] &&
            n[ASCII_ENCODATION] < n[TEXT_ENCODATION] && n[ASCII_ENCODATION] < n[X12_ENCODATION] &&
            n[ASCII_ENCODATION] < n[EDIFACT_ENCODATION])
            return ASCII_ENCODATION;
        if (n[BASE256_ENCODATION] < n[ASCII_ENCODATION] || !(m.isMin[C40_ENCODATION] || m.isMin[TEXT_ENCODATION] ||
                                                             m.isMin[X12_ENCODATION] || m.isMin[EDIFACT_ENCODATION]))
            return BASE256_ENCODATION;
        if (m.minCount == 1) {
            if (m.isMin[EDIFACT_ENCODATION]) return EDIFACT_ENCODATION;
            if (m.isMin[TEXT_ENCODATION]) return TEXT_ENCODATION;
            if (m.isMin[X12_ENCODATION]) return X12_ENCODATION;
        }
        const int c40 = n[C40_ENCODATION] + 1;
        if (c40 < n[ASCII_ENCODATION] && c40 < n[BASE256_ENCODATION] && c40 < n[EDIFACT_ENCODATION] &&
            c40 < n[TEXT_ENCODATION]) {
            if (n[C40_ENCODATION] < n[X12_ENCODATION]) return C40_ENCODATION;
            if (n[C40_ENCODATION] == n[X12_ENCODATION]) {
                for (int p = startPos + charsProcessed + 1; p < len; ++p) {
                    const int tc = static_cast<std::uint8_t>(msg[p]);
                    if (IsX12TermSep(tc)) return X12_ENCODATION;
                    if (!IsNativeC40(tc)) break;
                }
                return C40_ENCODATION;
            }
        }
    }
}

namespace {

// ---- ASCII ----

void EncodeASCII(EncoderContext& context)
{
    const int len = static_cast<int>(context.msg.size());
    const int c = context.currentChar();
    if (IsDigit(c) && context.pos + 1 < len && IsDigit(context.charAt(context.pos + 1))) {
        context.addCodeword(130 + (c - '0') * 10 + (context.charAt(context.pos + 1) - '0'));
        context.pos += 2;
        return;
    }
    int newMode = LookAheadTest(context.msg, context.pos, ASCII_ENCODATION);
    // The look-ahead may prefer X12 or EDIFACT for the characters after the next few even when one of those is
    // outside the scheme's set. A latch is only made when the scheme can take a whole first triple (X12) or at
    // least this character (EDIFACT, which can end within its group of four); otherwise the segment would end
    // at once, give its characters back, and the next look-ahead would latch again.
    if (newMode == X12_ENCODATION) {
        const int end = context.pos + 3;
        if (end > context.totalMessageCharCount()) newMode = ASCII_ENCODATION;
        for (int i = context.pos; i < end && newMode == X12_ENCODATION; ++i)
            if (!IsNativeX12(context.charAt(i))) newMode = ASCII_ENCODATION;
    } else if (newMode == EDIFACT_ENCODATION && !IsNativeEDIFACT(c)) {
        newMode = ASCII_ENCODATION;
    }
    if (newMode != ASCII_ENCODATION) {
        static constexpr std::uint8_t LATCHES[] = {
            0, LATCH_TO_C40, LATCH_TO_TEXT, LATCH_TO_ANSIX12, LATCH_TO_EDIFACT, LATCH_TO_BASE256};
        context.addCodeword(LATCHES[newMode]);
        context.signalEncoderChange(newMode);
        return;
    }
    if (context.gs1 && c == GS && context.codewordCount() > 1) {
        // (right after the leading FNC1 a second one would mean FNC1 in second position: GS stays a character)
        context.addCodeword(FNC1);
    } else if (IsExtendedASCII(c)) {
        context.addCodeword(UPPER_SHIFT);
        context.addCodeword(c - 128 + 1);
    } else {
        context.addCodeword(c + 1);
    }
    context.pos++;
}

// ---- C40 and Text ----

// Appends the C40 (or, with `text`, the Text) values of c to buf and returns their number.
int EncodeC40Char(int c, bool text, bool gs1, std::string& buf)
{
    auto put = [&buf](int v) { buf.push_back(static_cast<char>(v)); };
    if (c == ' ') return put(3), 1;
    if (IsDigit(c)) return put(c - '0' + 4), 1;
    if (!text && c >= 'A' && c <= 'Z') return put(c - 'A' + 14), 1;
    if (text && c >= 'a' && c <= 'z') return put(c - 'a' + 14), 1;
    if (gs1 && c == GS) return put(1), put(27), 2; // FNC1 in the shift 2 set
    if (c < ' ') return put(0), put(c), 2;
    if (c <= '/') return put(1), put(c - 33), 2;
    if (c >= ':' && c <= '@') return put(1), put(c - 58 + 15), 2;
    if (c >= '[' && c <= '_') return put(1), put(c - 91 + 22), 2;
    if (c >= 'A' && c <= 'Z') return put(2), put(c - 'A' + 1), 2; // Text only: C40 has them natively
    if (c == '`') return put(2), put(0), 2;
    if (c >= 'a' && c <= 'z') return put(2), put(c - 'a' + 1), 2; // C40 only
    if (c <= 127) return put(2), put(c - 123 + 27), 2;            // { | } ~ DEL
    put(1);
    put(30); // upper shift
    return 2 + EncodeC40Char(c - 128, text, false, buf);
}

void WriteNextTriplet(EncoderContext& context, std::string& buffer, std::size_t& start)
{
    const int v = 1600 * static_cast<std::uint8_t>(buffer[start]) + 40 * static_cast<std::uint8_t>(buffer[start + 1]) +
                  static_cast<std::uint8_t>(buffer[start + 2]) + 1;
    context.addCodeword(v >> 8);
    context.addCodeword(v & 0xFF);
    start += 3;
}

void WriteTriplets(EncoderContext& context, std::string& buffer)
{
    std::size_t start = 0;
    while (buffer.size() - start >= 3) WriteNextTriplet(context, buffer, start);
    buffer.erase(0, start);
}

void HandleEODC40(EncoderContext& context, std::string& buffer)
{
    const int unwritten = static_cast<int>(buffer.size() / 3) * 2;
    const int rest = static_cast<int>(buffer.size() % 3);
    const int curCodewordCount = context.codewordCount() + unwritten;
    context.updateSymbolInfo(curCodewordCount);
    const int available = context.capacity() - curCodewordCount;

    if (rest == 2) {
        buffer.push_back(0); // shift 1 as padding
        WriteTriplets(context, buffer);
        if (context.hasMoreCharacters()) context.addCodeword(C40_UNLATCH);
    } else if (available == 1 && rest == 1) {
        WriteTriplets(context, buffer);
        if (context.hasMoreCharacters()) context.addCodeword(C40_UNLATCH);
        // the last character fills the last codeword in ASCII, without unlatch
        context.pos--;
    } else if (rest == 0) {
        WriteTriplets(context, buffer);
        if (available > 0 || context.hasMoreCharacters()) context.addCodeword(C40_UNLATCH);
    } else {
        throw std::logic_error("Unexpected case. Please report!");
    }
    context.signalEncoderChange(ASCII_ENCODATION);
}

void EncodeC40OrText(EncoderContext& context, bool text)
{
    const int mode = text ? TEXT_ENCODATION : C40_ENCODATION;
    std::string buffer;
    // The number of values of every character of this segment that are still in the buffer, so that the end
    // handling can give characters back to ASCII one at a time.
    std::string sizes;
    while (context.hasMoreCharacters()) {
        const int c = context.currentChar();
        context.pos++;
        const int lastCharSize = EncodeC40Char(c, text, context.gs1, buffer);
        sizes.push_back(static_cast<char>(lastCharSize));

        const int unwritten = static_cast<int>(buffer.size() / 3) * 2;
        int curCodewordCount = context.codewordCount() + unwritten;
        context.updateSymbolInfo(curCodewordCount);
        int available = context.capacity() - curCodewordCount;

        if (!context.hasMoreCharacters()) {
            // Give back the last character while it would leave the end of the segment unencodable: two
            // pending values need exactly two free codewords (or a padding value), one pending value needs
            // one free codeword and must be a whole character, which then goes to ASCII.
            auto backtrack = [&] {
                buffer.resize(buffer.size() - sizes.back());
                sizes.pop_back();
                context.pos--;
                context.resetSymbolInfo(); // a shorter segment may fit a smaller symbol
                curCodewordCount = context.codewordCount() + static_cast<int>(buffer.size() / 3) * 2;
                context.updateSymbolInfo(curCodewordCount);
                available = context.capacity() - curCodewordCount;
            };
            if (buffer.size() % 3 == 2 && available != 2) backtrack();
            while (buffer.size() % 3 == 1 && (sizes.back() != 1 || available != 1)) backtrack();
            break;
        }
        if (buffer.size() % 3 == 0) {
            if (LookAheadTest(context.msg, context.pos, mode) != mode) {
                context.signalEncoderChange(ASCII_ENCODATION);
                break;
            }
        }
    }
    HandleEODC40(context, buffer);
}

// ---- ANSI X12 ----

void EncodeX12(EncoderContext& context)
{
    std::string buffer;
    while (context.hasMoreCharacters()) {
        const int c = context.currentChar();
        // The look-ahead weighs a character outside the X12 set against the ones after it and may stay in X12
        // just before one: the segment ends there.
        if (!IsNativeX12(c)) {
            context.signalEncoderChange(ASCII_ENCODATION);
            break;
        }
        context.pos++;
        int v;
        if (c == '\r')
            v = 0;
        else if (c == '*')
            v = 1;
        else if (c == '>')
            v = 2;
        else if (c == ' ')
            v = 3;
        else if (IsDigit(c))
            v = c - '0' + 4;
        else
            v = c - 'A' + 14;
        buffer.push_back(static_cast<char>(v));

        if (buffer.size() % 3 == 0) {
            WriteTriplets(context, buffer);
            if (LookAheadTest(context.msg, context.pos, X12_ENCODATION) != X12_ENCODATION) {
                context.signalEncoderChange(ASCII_ENCODATION);
                break;
            }
        }
    }
    // end of segment: the pending characters go back to ASCII
    context.updateSymbolInfo();
    const int available = context.capacity() - context.codewordCount();
    context.pos -= static_cast<int>(buffer.size());
    const int remaining = context.remainingCharacters();
    if (remaining > 1 || available > 1 || remaining != available) context.addCodeword(C40_UNLATCH);
    if (context.newEncoding < 0) context.signalEncoderChange(ASCII_ENCODATION);
}

// ---- EDIFACT ----

// The codewords of the first 1 to 4 six-bit values of buf: 1 value gives 1 codeword, 2 give 2, 3 or 4 give 3.
int EncodeToCodewords(const std::string& buf, std::uint8_t out[3])
{
    const std::size_t len = buf.size();
    if (len == 0) throw std::invalid_argument("buffer must not be empty");
    auto at = [&buf, len](std::size_t i) { return i < len ? static_cast<std::uint8_t>(buf[i]) : 0; };
    const int v = (at(0) << 18) | (at(1) << 12) | (at(2) << 6) | at(3);
    out[0] = static_cast<std::uint8_t>(v >> 16);
    out[1] = static_cast<std::uint8_t>(v >> 8);
    out[2] = static_cast<std::uint8_t>(v);
    return len >= 3 ? 3 : static_cast<int>(len);
}

// The number of ASCII codewords of the message from `pos` to its end.
int ASCIICodewordCount(const EncoderContext& context, int pos)
{
    int count = 0;
    const int end = context.totalMessageCharCount();
    while (pos < end) {
        const int c = context.charAt(pos);
        if (IsDigit(c) && pos + 1 < end && IsDigit(context.charAt(pos + 1))) {
            pos += 2;
            count += 1;
        } else {
            pos += 1;
            count += IsExtendedASCII(c) ? 2 : 1;
        }
    }
    return count;
}

void HandleEODEdifact(EncoderContext& context, const std::string& buffer)
{
    const int count = static_cast<int>(buffer.size());
    if (count == 0) return;
    if (count == 1) {
        // Only the unlatch is pending. It may be left out when the rest of the message fits, in ASCII, into the
        // last one or two codewords of the symbol (a reader takes fewer than three codewords left after
        // EDIFACT as ASCII). The rest is counted in ASCII codewords, not characters, so that the symbol does
        // not grow afterwards and leave the reader in EDIFACT.
        context.updateSymbolInfo();
        int available = context.capacity() - context.codewordCount();
        const int remaining = ASCIICodewordCount(context, context.pos);
        if (remaining > available) {
            context.updateSymbolInfo(context.codewordCount() + 1);
            available = context.capacity() - context.codewordCount();
        }
        if (remaining <= available && available <= 2) return; // the rest fits in ASCII without unlatch
    }
    if (count > 4) throw std::invalid_argument("Count must not exceed 4");
    const int restChars = count - 1;
    std::uint8_t encoded[3];
    const int encodedLen = EncodeToCodewords(buffer, encoded);
    bool restInAscii = !context.hasMoreCharacters() && restChars <= 2;
    if (restChars <= 2) {
        context.updateSymbolInfo(context.codewordCount() + restChars);
        if (context.capacity() - context.codewordCount() >= 3) {
            restInAscii = false;
            context.updateSymbolInfo(context.codewordCount() + encodedLen);
        }
    }
    if (restInAscii) {
        context.resetSymbolInfo();
        context.pos -= restChars;
    } else {
        for (int i = 0; i < encodedLen; ++i) context.addCodeword(encoded[i]);
    }
}

void EncodeEdifact(EncoderContext& context)
{
    std::string buffer;
    while (context.hasMoreCharacters()) {
        const int c = context.currentChar();
        if (!IsNativeEDIFACT(c)) { // as in X12, the segment ends before a character outside the set
            context.signalEncoderChange(ASCII_ENCODATION);
            break;
        }
        buffer.push_back(static_cast<char>(c <= '?' ? c : c - 64));
        context.pos++;

        if (buffer.size() >= 4) {
            std::uint8_t encoded[3];
            const int n = EncodeToCodewords(buffer, encoded);
            for (int i = 0; i < n; ++i) context.addCodeword(encoded[i]);
            buffer.erase(0, 4);
            if (LookAheadTest(context.msg, context.pos, EDIFACT_ENCODATION) != EDIFACT_ENCODATION) {
                context.signalEncoderChange(ASCII_ENCODATION);
                break;
            }
        }
    }
    buffer.push_back(static_cast<char>(EDIFACT_UNLATCH));
    HandleEODEdifact(context, buffer);
    context.signalEncoderChange(ASCII_ENCODATION);
}

// ---- Base 256 ----

std::uint8_t Randomize255State(int ch, int codewordPosition)
{
    const int pseudoRandom = ((149 * codewordPosition) % 255) + 1;
    return static_cast<std::uint8_t>((ch + pseudoRandom) % 256);
}

void EncodeBase256(EncoderContext& context)
{
    std::string buffer(1, '\0'); // length placeholder
    while (context.hasMoreCharacters()) {
        buffer.push_back(static_cast<char>(context.currentChar()));
        context.pos++;
        if (LookAheadTest(context.msg, context.pos, BASE256_ENCODATION) != BASE256_ENCODATION) {
            context.signalEncoderChange(ASCII_ENCODATION);
            break;
        }
    }
    const int dataCount = static_cast<int>(buffer.size()) - 1;
    const int currentSize = context.codewordCount() + dataCount + 1;
    context.updateSymbolInfo(currentSize);
    const bool mustPad = context.capacity() - currentSize > 0;
    if (context.hasMoreCharacters() || mustPad) {
        if (dataCount <= 249) {
            buffer[0] = static_cast<char>(dataCount);
        } else if (dataCount <= 1555) {
            buffer[0] = static_cast<char>(dataCount / 250 + 249);
            buffer.insert(1, 1, static_cast<char>(dataCount % 250));
        } else {
            throw std::invalid_argument("Message length not in valid ranges: " + std::to_string(dataCount));
        }
    }
    for (char b : buffer)
        context.addCodeword(Randomize255State(static_cast<std::uint8_t>(b), context.codewordCount() + 1));
}

// ---- ECI ----

void AppendECI(EncoderContext& context, int eci)
{
    context.addCodeword(ECI_CODEWORD);
    if (eci <= 126) {
        context.addCodeword(eci + 1);
    } else if (eci <= 16382) {
        context.addCodeword((eci - 127) / 254 + 128);
        context.addCodeword((eci - 127) % 254 + 1);
    } else {
        context.addCodeword((eci - 16383) / 64516 + 192);
        context.addCodeword((eci - 16383) / 254 % 254 + 1);
        context.addCodeword((eci - 16383) % 254 + 1);
    }
}

bool StartsWith(std::string_view s, std::string_view prefix)
{
    return s.size() >= prefix.size() && s.substr(0, prefix.size()) == prefix;
}

bool EndsWith(std::string_view s, std::string_view suffix)
{
    return s.size() >= suffix.size() && s.substr(s.size() - suffix.size()) == suffix;
}

} // namespace

ByteArray Encode(const std::wstring& text)
{
    return Encode(text, CharacterSet::ISO_8859_1, SymbolShape::None, -1, -1, -1, -1);
}

ByteArray Encode(const std::wstring& text, CharacterSet encoding, SymbolShape shape, int minWidth, int minHeight,
                 int maxWidth, int maxHeight, bool gs1Format)
{
    // Unknown takes the code points U+0000..U+00FF as bytes, so that binary data (C1 controls included) can be
    // written in the symbology's default interpretation, ISO-8859-1.
    EncoderContext context(TextEncoder::FromUnicode(text, encoding), shape, minWidth, minHeight, maxWidth, maxHeight,
                           gs1Format);

    if (gs1Format) context.addCodeword(FNC1);
    if (encoding != CharacterSet::Unknown && encoding != CharacterSet::ISO_8859_1) {
        const int eci = ToInt(ToECI(encoding));
        if (eci >= 0 && eci <= 999999) AppendECI(context, eci);
    }

    const std::string_view msg = context.msg;
    // No scheme packs more than two characters into a codeword (ASCII digit pairs), and the macro header and
    // trailer take one codeword for nine: a longer message fits no symbol. Refusing it here keeps the look-ahead,
    // which may scan to the end of the message for every character, from running on huge inputs.
    constexpr std::size_t MAX_CHARACTERS = 2 * 1558 + 9;
    if (msg.size() > MAX_CHARACTERS)
        throw std::invalid_argument("Can't find a symbol arrangement that matches the message. Data codewords: " +
                                    std::to_string((msg.size() - 9 + 1) / 2 + 1));
    if (msg.size() > 7 && EndsWith(msg, MACRO_TRAILER)) {
        if (StartsWith(msg, MACRO_05_HEADER) || StartsWith(msg, MACRO_06_HEADER)) {
            context.addCodeword(msg[5] == '5' ? MACRO_05 : MACRO_06);
            context.pos = 7;
            context.skipAtEnd = 2;
        }
    }

    int encodingMode = ASCII_ENCODATION;
    while (context.hasMoreCharacters()) {
        switch (encodingMode) {
        case ASCII_ENCODATION:
            EncodeASCII(context);
            break;
        case C40_ENCODATION:
            EncodeC40OrText(context, false);
            break;
        case TEXT_ENCODATION:
            EncodeC40OrText(context, true);
            break;
        case X12_ENCODATION:
            EncodeX12(context);
            break;
        case EDIFACT_ENCODATION:
            EncodeEdifact(context);
            break;
        case BASE256_ENCODATION:
            EncodeBase256(context);
            break;
        }
        if (context.newEncoding >= 0) {
            encodingMode = context.newEncoding;
            context.newEncoding = -1;
        }
    }

    context.updateSymbolInfo();
    const int capacity = context.capacity();
    if (context.codewordCount() < capacity && encodingMode != ASCII_ENCODATION && encodingMode != BASE256_ENCODATION &&
        encodingMode != EDIFACT_ENCODATION)
        context.addCodeword(C40_UNLATCH);
    if (context.codewordCount() < capacity) context.addCodeword(PAD);
    while (context.codewordCount() < capacity) {
        // 253-state randomisation of the pad codewords
        const int position = context.codewordCount() + 1;
        int v = PAD + ((149 * position) % 253) + 1;
        if (v > 254) v -= 254;
        context.addCodeword(v);
    }
    return std::move(context.codewords);
}

} // namespace Ormix::DataMatrix
