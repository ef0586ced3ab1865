/*
 * Copyright 2026 Ormix developers
 */
#pragma once

#include "ByteArray.h"

namespace Ormix {

/// Reads bits, most significant first, from a byte sequence.
class BitSource
{
    const ByteArray& _bytes;
    int _byteOffset = 0;
    int _bitOffset = 0;

public:
    explicit BitSource(const ByteArray& bytes) : _bytes(bytes) {}

    int bitOffset() const noexcept { return _bitOffset; }
    int byteOffset() const noexcept { return _byteOffset; }

    /// Bits left to read.
    int available() const noexcept { return 8 * (static_cast<int>(_bytes.size()) - _byteOffset) - _bitOffset; }

    /// The next numBits (1..32) bits as an int, and advances. Throws std::out_of_range
    /// "BitSource::readBits: out of range" for a bad count or when fewer bits are available.
    int readBits(int numBits);

    /// The same as readBits without advancing.
    int peakBits(int numBits) const;
};

} // namespace Ormix
