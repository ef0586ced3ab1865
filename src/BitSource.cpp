/*
 * Copyright 2026 Ormix developers
 */
#include "BitSource.h"

#include <cstdint>
#include <stdexcept>

namespace Ormix {

// Assembles an integer from successive bit groups, taking from each byte as much as is left or
// needed, and checks the count before moving the position, so a throwing call consumes nothing.
int BitSource::readBits(int numBits)
{
    if (numBits < 1 || numBits > 32 || numBits > available())
        throw std::out_of_range("BitSource::readBits: out of range");

    std::uint32_t result = 0;
    while (numBits > 0) {
        int bitsLeft = 8 - _bitOffset;
        int toRead = numBits < bitsLeft ? numBits : bitsLeft;
        int bitsToNotRead = bitsLeft - toRead;
        // With bit offset 3 and 2 bits to read, 3 bits stay unread and the mask is 0x03 << 3 =
        // 0x18.
        std::uint32_t mask = (0xFFu >> (8 - toRead)) << bitsToNotRead;
        result = (result << toRead) | ((_bytes[_byteOffset] & mask) >> bitsToNotRead);
        numBits -= toRead;
        _bitOffset += toRead;
        if (_bitOffset == 8) {
            _bitOffset = 0;
            _byteOffset++;
        }
    }
    return static_cast<int>(result);
}

// The copy advances its own offsets over the same bytes.
int BitSource::peakBits(int numBits) const { return BitSource(*this).readBits(numBits); }

} // namespace Ormix
