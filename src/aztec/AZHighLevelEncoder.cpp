/*
 * Copyright 2026 Ormix developers
 */

#include "AZHighLevelEncoder.h"

#include "AZEncodingState.h"

#include <algorithm>
#include <stdexcept>
#include <vector>

namespace Ormix::Aztec {

// The two bytes at `index` as a Punct pair code (CR LF 2, ". " 3, ", " 4, ": " 5), or 0.
static int PairCode(const std::string& data, std::size_t index)
{
    // The last byte has no partner, so it cannot start a pair.
    if (index + 1 >= data.size()) return 0;
    const char next = data[index + 1];
    switch (data[index]) {
    case '\r':
        return next == '\n' ? 2 : 0;
    case '.':
        return next == ' ' ? 3 : 0;
    case ',':
        return next == ' ' ? 4 : 0;
    case ':':
        return next == ' ' ? 5 : 0;
    default:
        return 0;
    }
}

// Takes both bytes in one step: as one 5-bit Punct code by latch or shift, as two Digit codes, or
// as two more bytes of an open binary shift. For Digit, pair code 3 gives 16 - 3 = 13, the '.',
// and 4 gives 12, the ','; the space is 1.
static void AddPair(TokenStore& store, const EncodingState& state, int index, int pairCode,
                    std::vector<EncodingState>& out)
{
    const EncodingState closed = state.closeByteRun(store, index);
    out.push_back(closed.latchThenAdd(store, MODE_PUNCT, pairCode));
    if (state.mode != MODE_PUNCT) out.push_back(closed.shiftThenAdd(store, MODE_PUNCT, pairCode));
    if (pairCode == 3 || pairCode == 4) // '.' or ',' and a space, both in Digit
        out.push_back(closed.latchThenAdd(store, MODE_DIGIT, 16 - pairCode).latchThenAdd(store, MODE_DIGIT, 1));
    if (state.pendingBytes > 0) out.push_back(state.addToByteRun(store, index).addToByteRun(store, index + 1));
}

// Each state yields at least one candidate: the code of its own mode if there is one, otherwise a
// byte run. Zero and the bytes from 128 up have no code in any mode, so only the run is left for
// them.
static void AddChar(TokenStore& store, const EncodingState& state, int index, unsigned char c,
                    std::vector<EncodingState>& out)
{
    const bool inCurrentMode = CHAR_MAP[state.mode][c] > 0;
    EncodingState closed;
    bool isClosed = false;
    for (int mode = MODE_UPPER; mode <= MODE_PUNCT; ++mode) {
        const int code = CHAR_MAP[mode][c];
        if (code == 0) continue;
        if (!isClosed) {
            // Done once, and only when some mode has the byte, so the store gets no needless
            // token.
            closed = state.closeByteRun(store, index);
            isClosed = true;
        }
        // Latching to another mode for a character of the current one only pays for Digit (a later run of
        // digits); shifting only pays for characters outside the current mode.
        if (!inCurrentMode || mode == state.mode || mode == MODE_DIGIT)
            out.push_back(closed.latchThenAdd(store, mode, code));
        if (!inCurrentMode && SHIFT_TABLE[state.mode][mode] >= 0) out.push_back(closed.shiftThenAdd(store, mode, code));
    }
    if (state.pendingBytes > 0 || !inCurrentMode) out.push_back(state.addToByteRun(store, index));
}

// Advances all candidates together by one byte or pair, so those that Simplify compares stand at
// the same input position. The list never becomes empty, so there is a best state to read at the
// end; for empty data it is start itself.
static BitArray EncodeFrom(const std::string& data, TokenStore& store, EncodingState start)
{
    if (data.size() > 65535) throw std::invalid_argument("Data too large for an Aztec code");
    const int size = static_cast<int>(data.size());

    std::vector<EncodingState> states = {start};
    std::vector<EncodingState> next;
    for (int index = 0; index < size; ++index) {
        next.clear();
        const int pairCode = PairCode(data, index);
        if (pairCode > 0) {
            for (const EncodingState& state : states) AddPair(store, state, index, pairCode, next);
            ++index; // the pair's second byte
        } else {
            for (const EncodingState& state : states)
                AddChar(store, state, index, static_cast<unsigned char>(data[index]), next);
        }
        states = next.size() > 1 ? Simplify(next) : next;
    }

    const auto best =
        std::min_element(states.begin(), states.end(),
                         [](const EncodingState& a, const EncodingState& b) { return a.costBits < b.costBits; });
    // A run still open has no token yet, though its cost is counted; without this step its bytes
    // would be missing from the stream.
    const EncodingState final = best->closeByteRun(store, size);

    BitArray bits;
    // Only the entries linked from the winner are written; those of dropped candidates stay in the
    // store unread.
    for (const Token& token : store.chain(final.tokens)) token.appendTo(bits, data);
    return bits;
}

BitArray HighLevelEncoder::Encode(const std::string& data) { return Encode(data, ECI::Unknown); }

BitArray HighLevelEncoder::Encode(const std::string& data, ECI eci)
{
    TokenStore store;
    EncodingState start;
    if (eci != ECI::Unknown) {
        const int value = ToInt(eci);
        if (value < 0 || value > 999999) throw std::invalid_argument("Illegal value for ECI: " + std::to_string(value));
        const std::string digits = std::to_string(value);
        // P/S, FLG(n) with n the number of digits, then each digit as its Digit-mode code; back in Upper after it.
        start.tokens = store.add(start.tokens, Token::CreateSimple(0, 5));
        start.tokens = store.add(start.tokens, Token::CreateSimple(0, 5));
        // The value has at most six digits, so the count fits 3 bits.
        start.tokens = store.add(start.tokens, Token::CreateSimple(static_cast<int>(digits.size()), 3));
        for (char d : digits) start.tokens = store.add(start.tokens, Token::CreateSimple(d - '0' + 2, 4));
        // ECI 26 gives 00000 00000 010 0100 1000, which is 13 + 4 * 2 = 21 bits.
        start.costBits = 13 + 4 * static_cast<int>(digits.size());
    }
    return EncodeFrom(data, store, start);
}

} // namespace Ormix::Aztec
