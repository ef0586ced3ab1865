/*
 * Copyright 2026 Ormix developers
 */
#pragma once

#include <cstdint>

// Bjoern Hoehrmann's UTF-8 automaton ("Flexible and Economical UTF-8 Decoder"): the first 256 entries give the
// class of each byte, the rest the transitions indexed by 256 + state + class (states are multiples of 12).
// State 0 accepts, 12 rejects; only well-formed UTF-8 (no overlong forms, surrogates or code points above
// U+10FFFF) reaches state 0 again.

namespace Ormix::Utf8Automaton {

inline constexpr std::uint32_t Accept = 0;
inline constexpr std::uint32_t Reject = 12;

inline constexpr std::uint8_t Dfa[364] = {
    // byte classes
    0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0,   // 00..1F
    0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0,   // 20..3F
    0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0,   // 40..5F
    0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0,   // 60..7F
    1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 9, 9, 9, 9, 9, 9, 9, 9, 9, 9, 9, 9, 9, 9, 9, 9,   // 80..9F
    7, 7, 7, 7, 7, 7, 7, 7, 7, 7, 7, 7, 7, 7, 7, 7, 7, 7, 7, 7, 7, 7, 7, 7, 7, 7, 7, 7, 7, 7, 7, 7,   // A0..BF
    8, 8, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2,   // C0..DF
    10, 3, 3, 3, 3, 3, 3, 3, 3, 3, 3, 3, 3, 4, 3, 3, 11, 6, 6, 6, 5, 8, 8, 8, 8, 8, 8, 8, 8, 8, 8, 8, // E0..FF
    // transitions: one row of 12 classes per state
    0, 12, 24, 36, 60, 96, 84, 12, 12, 12, 48, 72,  // 0: start
    12, 12, 12, 12, 12, 12, 12, 12, 12, 12, 12, 12, // 12: reject
    12, 0, 12, 12, 12, 12, 12, 0, 12, 0, 12, 12,    // 24: one continuation byte to go
    12, 24, 12, 12, 12, 12, 12, 24, 12, 24, 12, 12, // 36: two to go
    12, 12, 12, 12, 12, 12, 12, 24, 12, 12, 12, 12, // 48: after E0, A0..BF
    12, 24, 12, 12, 12, 12, 12, 12, 12, 24, 12, 12, // 60: after ED, 80..9F
    12, 12, 12, 12, 12, 12, 12, 36, 12, 36, 12, 12, // 72: after F0, 90..BF
    12, 36, 12, 12, 12, 12, 12, 36, 12, 36, 12, 12, // 84: after F1..F3, three to go
    12, 36, 12, 12, 12, 12, 12, 12, 12, 12, 12, 12, // 96: after F4, 80..8F
};

/// Feeds one byte: returns the new state and accumulates the code point in cp (complete when the state is Accept).
inline std::uint32_t Step(std::uint32_t state, std::uint8_t byte, std::uint32_t& cp)
{
    std::uint32_t type = Dfa[byte];
    cp = state != Accept ? (byte & 0x3Fu) | (cp << 6) : (0xFFu >> type) & byte;
    return Dfa[256 + state + type];
}

} // namespace Ormix::Utf8Automaton
