/*
 * Copyright 2026 Ormix developers
 */
#pragma once

#include "ByteArray.h"

#include <algorithm>
#include <cstdint>
#include <stdexcept>
#include <vector>

namespace Ormix {

/// A growable sequence of bits, stored one per byte (0 or 1), for encoders and bit-stream decoders.
class BitArray
{
    std::vector<std::uint8_t> _bits;

public:
    BitArray() = default;
    explicit BitArray(int size) : _bits(static_cast<std::size_t>(size), 0) {}

    int size() const noexcept { return static_cast<int>(_bits.size()); }
    int sizeInBytes() const noexcept { return (size() + 7) / 8; }
    bool get(int i) const { return _bits.at(static_cast<std::size_t>(i)) != 0; }
    void set(int i, bool val) { _bits.at(static_cast<std::size_t>(i)) = val; }

    auto begin() const noexcept { return _bits.cbegin(); }
    auto end() const noexcept { return _bits.cend(); }

    void appendBit(bool bit) { _bits.push_back(bit); }

    /// Appends the low `numBits` (0..32) bits of `value`, most significant first (0 bits append nothing).
    /// Throws std::invalid_argument "BitArray::appendBits(): Invalid number of bits" for other counts.
    void appendBits(int value, int numBits)
    {
        if (numBits < 0 || numBits > 32) throw std::invalid_argument("BitArray::appendBits(): Invalid number of bits");
        const auto v = static_cast<std::uint32_t>(value);
        for (; numBits > 0; --numBits) _bits.push_back((v >> (numBits - 1)) & 1);
    }

    void appendBitArray(const BitArray& other) { _bits.insert(_bits.end(), other.begin(), other.end()); }

    /// Bit-by-bit XOR. Throws std::invalid_argument "BitArray::xor(): Sizes don't match".
    void bitwiseXOR(const BitArray& other);

    /// `numBytes` bytes (most significant bit first) of the bits from `bitOffset` on. The default -1 takes every
    /// remaining bit and pads the last byte with 0 bits; an explicit count must not run past the end
    /// (std::out_of_range).
    ByteArray toBytes(int bitOffset = 0, int numBytes = -1) const
    {
        if (numBytes < -1 || bitOffset < 0) throw std::out_of_range("BitArray::toBytes(): out of range");
        ByteArray res(numBytes == -1 ? std::max(0, (size() - bitOffset + 7) / 8) : numBytes);
        for (int i = 0; i < Size(res); i++)
            for (int j = 0; j < 8; j++) {
                auto pos = bitOffset + i * 8 + j;
                bool bit = numBytes == -1 ? pos < size() && _bits[static_cast<std::size_t>(pos)] : get(pos);
                res[i] = static_cast<std::uint8_t>((res[i] << 1) | bit);
            }
        return res;
    }

private:
    static int Size(const ByteArray& b) { return static_cast<int>(b.size()); }
};

/// `count` words of `wordSize` bits each, read most significant bit first from `offset` on.
template <typename T = int>
std::vector<T> ToInts(const BitArray& bits, int wordSize, int count, int offset = 0)
{
    std::vector<T> res(static_cast<std::size_t>(count), 0);
    for (int i = offset; i < bits.size(); i += wordSize) {
        T word = 0;
        for (int j = 0; j < wordSize; ++j)
            word = static_cast<T>((word << 1) | (i + j < bits.size() && bits.get(i + j)));
        res.at(static_cast<std::size_t>((i - offset) / wordSize)) = word;
    }
    return res;
}

/// A reading position in a `BitArray`.
class BitArrayView
{
    const BitArray& _bits;
    int _pos = 0;

public:
    explicit BitArrayView(const BitArray& bits) : _bits(bits) {}

    int size() const noexcept { return _bits.size() - _pos; }

    /// The next n bits, most significant first, without moving. Throws std::out_of_range
    /// "BitArrayView::peakBits() out of range." when fewer are left.
    int peakBits(int n) const
    {
        if (n < 0 || n > size()) throw std::out_of_range("BitArrayView::peakBits() out of range.");
        std::uint32_t res = 0;
        for (int i = 0; i < n; ++i) res = (res << 1) | _bits.get(_pos + i);
        return static_cast<int>(res);
    }

    /// Moves n bits on. Throws std::out_of_range "BitArrayView::skipBits() out of range.".
    BitArrayView& skipBits(int n)
    {
        if (n < 0 || n > size()) throw std::out_of_range("BitArrayView::skipBits() out of range.");
        _pos += n;
        return *this;
    }

    int readBits(int n)
    {
        int res = peakBits(n);
        _pos += n;
        return res;
    }
};

} // namespace Ormix
