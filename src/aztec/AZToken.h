/*
 * Copyright 2026 Ormix developers
 */

#pragma once

#include <cstdint>
#include <string>

namespace Ormix {
class BitArray;
}

namespace Ormix::Aztec {

/// One piece of an Aztec bit stream: either a run of bits (a code or a latch sequence) or a binary shift over a
/// range of input bytes, whose B/S codes and lengths are written when the token is appended.
class Token
{
    std::uint16_t _value; // the bits, or the index of the first byte of a binary shift
    std::int16_t _count;  // -(bit count) for a simple token, else the number of bytes of the binary shift

    constexpr Token(int value, int count)
        : _value(static_cast<std::uint16_t>(value)), _count(static_cast<std::int16_t>(count))
    {
    }

public:
    /// `value` (0..65535) in `bitCount` bits (1..16).
    static constexpr Token CreateSimple(int value, int bitCount) { return {value, -bitCount}; }
    /// `byteCount` (0..2078) input bytes from index `start` (0..65535) on, in Binary Shift.
    static constexpr Token CreateBinaryShift(int start, int byteCount) { return {start, byteCount}; }

    constexpr bool isSimple() const noexcept { return _count < 0; }
    constexpr int value() const noexcept { return _value; }
    /// Bits of a simple token, bytes of a binary shift.
    constexpr int count() const noexcept { return _count < 0 ? -_count : _count; }

    /// Appends the token's bits. A binary shift writes B/S and its length before the first byte and, for 32 to
    /// 62 bytes, a second B/S with the rest's length before byte 31; longer runs use the 11-bit length form.
    /// `data` is the input the high-level encoder was given; a range beyond it raises std::out_of_range.
    void appendTo(BitArray& bits, const std::string& data) const;
};

static_assert(sizeof(Token) == 4);

} // namespace Ormix::Aztec
