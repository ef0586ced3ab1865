/*
 * Copyright 2026 Ormix developers
 */

#pragma once

#include "AZToken.h"

#include <array>
#include <cstdint>
#include <vector>

namespace Ormix::Aztec {

/// The character modes of the high-level encoder (not the decoder's table numbering).
enum EncoderMode : int
{
    MODE_UPPER = 0,
    MODE_LOWER = 1,
    MODE_DIGIT = 2,
    MODE_MIXED = 3,
    MODE_PUNCT = 4,
};

/// The code of every byte in each mode (indexed by `EncoderMode`), 0 when the mode lacks it. The Punct pairs
/// CR LF, ". ", ", " and ": " (codes 2..5) are not in it.
extern const std::array<std::array<std::uint8_t, 256>, 5> CHAR_MAP;

/// The shift code from mode to mode, -1 when there is none (the last row and column stand for Binary Shift).
extern const std::array<std::array<std::int8_t, 6>, 6> SHIFT_TABLE;

/// A latch sequence from mode to mode: its bits, most significant first, and their number (0 on the diagonal).
struct Latch
{
    std::uint16_t bits;
    std::uint8_t length;
};
extern const std::array<std::array<Latch, 5>, 5> LATCH_TABLE;

/// The tokens of all states of one encoding run. States share their common beginning: each entry links to the
/// entry before it, so adding a token to a state costs one entry, not a copy of its stream.
class TokenStore
{
    std::vector<Token> _tokens;
    std::vector<int> _previous;

public:
    /// Appends `token` after the entry `previous` (-1: none) and returns the new entry.
    int add(int previous, Token token)
    {
        _tokens.push_back(token);
        _previous.push_back(previous);
        return static_cast<int>(_tokens.size()) - 1;
    }
    /// The tokens up to and including entry `last`, first to last.
    std::vector<Token> chain(int last) const;
};

/// One candidate bit stream of the high-level encoder: where it stands after a prefix of the input.
struct EncodingState
{
    int tokens = -1; ///< last entry in the `TokenStore`, -1 for none
    int mode = MODE_UPPER;
    int pendingBytes = 0; ///< bytes of the open binary shift
    int costBits = 0;     ///< length of the stream so far, including the open binary shift

    /// Latches to `newMode` (when it differs) and appends `value` in that mode's code size.
    EncodingState latchThenAdd(TokenStore& store, int newMode, int value) const;
    /// Shifts to `newMode` for the single code `value`, staying in the current mode.
    EncodingState shiftThenAdd(TokenStore& store, int newMode, int value) const;
    /// Adds the byte at `index` to the open binary shift, opening one if needed (from Upper when in Punct or
    /// Digit); a shift that reaches its longest length is closed.
    EncodingState addToByteRun(TokenStore& store, int index) const;
    /// Closes the open binary shift, which ends before `index`.
    EncodingState closeByteRun(TokenStore& store, int index) const;
    /// True when no continuation of `other` can be shorter than the same continuation of this state.
    bool dominates(const EncodingState& other) const;
};

/// Keeps of `states` only those that no other dominates (the first of equal ones).
std::vector<EncodingState> Simplify(const std::vector<EncodingState>& states);

} // namespace Ormix::Aztec
