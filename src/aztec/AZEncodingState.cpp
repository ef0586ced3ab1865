/*
 * Copyright 2026 Ormix developers
 */

#include "AZEncodingState.h"

#include <algorithm>

namespace Ormix::Aztec {

// Holds the code tables and the cost model by which candidate bit streams are compared. A step on
// an EncodingState returns a changed copy that points to its newest entry in the shared
// TokenStore, and chain later follows those links back to the start. Bytes of a binary shift are
// only counted at first and become one token in closeByteRun, which must run before latchThenAdd
// or shiftThenAdd, as these clear the count. Simplify then drops the candidates that another one
// dominates.
static std::array<std::array<std::uint8_t, 256>, 5> BuildCharMap()
{
    std::array<std::array<std::uint8_t, 256>, 5> map = {};
    map[MODE_UPPER][' '] = 1;
    map[MODE_LOWER][' '] = 1;
    map[MODE_DIGIT][' '] = 1;
    for (int c = 'A'; c <= 'Z'; ++c) map[MODE_UPPER][c] = static_cast<std::uint8_t>(c - 'A' + 2);
    for (int c = 'a'; c <= 'z'; ++c) map[MODE_LOWER][c] = static_cast<std::uint8_t>(c - 'a' + 2);
    for (int c = '0'; c <= '9'; ++c) map[MODE_DIGIT][c] = static_cast<std::uint8_t>(c - '0' + 2);
    map[MODE_DIGIT][','] = 12;
    map[MODE_DIGIT]['.'] = 13;
    const int mixed[] = {'\0', ' ',  0x01, 0x02, 0x03, 0x04, 0x05, 0x06, 0x07, 0x08, 0x09, 0x0A, 0x0B, 0x0C,
                         0x0D, 0x1B, 0x1C, 0x1D, 0x1E, 0x1F, '@',  '\\', '^',  '_',  '`',  '|',  '~',  0x7F};
    // Starts at 1 because code 0 means that the mode lacks the byte. The zero byte therefore has
    // no code in any mode and needs Binary Shift.
    for (int i = 1; i < 28; ++i) map[MODE_MIXED][mixed[i]] = static_cast<std::uint8_t>(i);
    const int punct[] = {'\0', '\r', '\0', '\0', '\0', '\0', '!', '"', '#', '$', '%', '&', '\'', '(', ')', '*',
                         '+',  ',',  '-',  '.',  '/',  ':',  ';', '<', '=', '>', '?', '[', ']',  '{', '}'};
    // The zero entries at 2..5 are the codes of the two-byte pairs and are skipped.
    for (int i = 1; i < 31; ++i)
        if (punct[i] > 0) map[MODE_PUNCT][punct[i]] = static_cast<std::uint8_t>(i);
    return map;
}

const std::array<std::array<std::uint8_t, 256>, 5> CHAR_MAP = BuildCharMap();

// clang-format off
const std::array<std::array<std::int8_t, 6>, 6> SHIFT_TABLE = {{
    // to: Upper Lower Digit Mixed Punct Binary
    {{-1, -1, -1, -1,  0, -1}}, // from Upper
    {{28, -1, -1, -1,  0, -1}}, // from Lower
    {{15, -1, -1, -1,  0, -1}}, // from Digit
    {{-1, -1, -1, -1,  0, -1}}, // from Mixed
    {{-1, -1, -1, -1, -1, -1}}, // from Punct
    {{-1, -1, -1, -1, -1, -1}}, // from Binary
}};

// Indexed [from][to]. Each code has the width of the mode it is read in: Lower to Upper is 30 in 5
// bits, then 14 in 4 bits, 9 in all.
const std::array<std::array<Latch, 5>, 5> LATCH_TABLE = {{
    // to: Upper, Lower, Digit, Mixed, Punct
    {{{0, 0}, {28, 5}, {30, 5}, {29, 5}, {29 << 5 | 30, 10}}},                                 // from Upper: L/L, D/L, M/L, M/L P/L
    {{{30 << 4 | 14, 9}, {0, 0}, {30, 5}, {29, 5}, {29 << 5 | 30, 10}}},                       // from Lower: D/L U/L, ...
    {{{14, 4}, {14 << 5 | 28, 9}, {0, 0}, {14 << 5 | 29, 9}, {14 << 10 | 29 << 5 | 30, 14}}}, // from Digit: U/L first
    {{{29, 5}, {28, 5}, {29 << 5 | 30, 10}, {0, 0}, {30, 5}}},                                 // from Mixed
    {{{31, 5}, {31 << 5 | 28, 10}, {31 << 5 | 30, 10}, {31 << 5 | 29, 10}, {0, 0}}},           // from Punct: U/L first
}};
// clang-format on

std::vector<Token> TokenStore::chain(int last) const
{
    std::vector<Token> res;
    for (int i = last; i >= 0; i = _previous[static_cast<std::size_t>(i)])
        res.push_back(_tokens[static_cast<std::size_t>(i)]);
    std::reverse(res.begin(), res.end());
    return res;
}

static int CodeSize(int mode) { return mode == MODE_DIGIT ? 4 : 5; }

// The latch comes first, then the value in the width of newMode: from Upper, '7' costs 5 + 4 = 9
// bits.
EncodingState EncodingState::latchThenAdd(TokenStore& store, int newMode, int value) const
{
    EncodingState res = *this;
    if (newMode != mode) {
        const Latch latch = LATCH_TABLE[mode][newMode];
        res.tokens = store.add(res.tokens, Token::CreateSimple(latch.bits, latch.length));
        res.costBits += latch.length;
    }
    const int size = CodeSize(newMode);
    res.tokens = store.add(res.tokens, Token::CreateSimple(value, size));
    res.costBits += size;
    res.mode = newMode;
    res.pendingBytes = 0;
    return res;
}

// The shift code has the width of the current mode; the value takes 5 bits, as the shift targets
// in the table, Upper and Punct, are 5-bit modes. The table entry must not be -1.
EncodingState EncodingState::shiftThenAdd(TokenStore& store, int newMode, int value) const
{
    EncodingState res = *this;
    const int size = CodeSize(mode);
    res.tokens = store.add(res.tokens, Token::CreateSimple(SHIFT_TABLE[mode][newMode], size));
    res.tokens = store.add(res.tokens, Token::CreateSimple(value, 5));
    res.costBits += size + 5;
    res.pendingBytes = 0;
    return res;
}

EncodingState EncodingState::addToByteRun(TokenStore& store, int index) const
{
    EncodingState res = *this;
    if (mode == MODE_PUNCT || mode == MODE_DIGIT) {
        const Latch latch = LATCH_TABLE[mode][MODE_UPPER];
        res.tokens = store.add(res.tokens, Token::CreateSimple(latch.bits, latch.length));
        res.costBits += latch.length;
        res.mode = MODE_UPPER;
    }
    // B/S and a 5-bit length open the run and again at byte 31; at byte 62 the two short headers become one
    // long header, one bit longer.
    res.costBits += (pendingBytes == 0 || pendingBytes == 31) ? 18 : pendingBytes == 62 ? 9 : 8;
    res.pendingBytes = pendingBytes + 1;
    // The byte at index belongs to the run, which therefore ends before index + 1.
    if (res.pendingBytes == 2047 + 31) res = res.closeByteRun(store, index + 1);
    return res;
}

// costBits stays as it is, because addToByteRun has already counted these bits. With index 10 and
// 4 pending bytes the token starts at byte 6.
EncodingState EncodingState::closeByteRun(TokenStore& store, int index) const
{
    if (pendingBytes == 0) return *this;
    EncodingState res = *this;
    res.tokens = store.add(res.tokens, Token::CreateBinaryShift(index - pendingBytes, pendingBytes));
    res.pendingBytes = 0;
    return res;
}

static int ByteRunHeaderBits(int count) { return count > 62 ? 21 : count > 31 ? 20 : count > 0 ? 10 : 0; }

// Charges this state for the latch to the other's mode and for header bits it may still have to
// pay. Without pending bytes, an Upper state at 25 bits dominates a Lower one at 30, since 25 + 5
// <= 30.
bool EncodingState::dominates(const EncodingState& other) const
{
    int cost = costBits + LATCH_TABLE[mode][other.mode].length;
    if (pendingBytes < other.pendingBytes)
        cost += ByteRunHeaderBits(other.pendingBytes) - ByteRunHeaderBits(pendingBytes);
    else if (pendingBytes > other.pendingBytes && other.pendingBytes > 0)
        cost += 10;
    return cost <= other.costBits;
}

std::vector<EncodingState> Simplify(const std::vector<EncodingState>& states)
{
    std::vector<EncodingState> res;
    res.reserve(states.size());
    for (const EncodingState& state : states) {
        bool add = true;
        for (auto it = res.begin(); it != res.end();) {
            // Kept states are asked first and equal cost counts as dominating, so of two equal
            // states the earlier stays.
            if (it->dominates(state)) {
                add = false;
                break;
            }
            if (state.dominates(*it))
                it = res.erase(it);
            else
                ++it;
        }
        if (add) res.push_back(state);
    }
    return res;
}

} // namespace Ormix::Aztec
