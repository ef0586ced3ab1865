/*
 * Copyright 2026 Ormix developers
 */

#include "AZToken.h"

#include "BitArray.h"

#include <algorithm>
#include <stdexcept>

namespace Ormix::Aztec {

// Writes one token to the bit stream: a simple token as its stored bits, a binary shift as bytes
// fetched from the input, with the headers emitted from inside the byte loop.
void Token::appendTo(BitArray& bits, const std::string& data) const
{
    if (isSimple()) {
        bits.appendBits(_value, -_count);
        return;
    }
    const int n = _count;
    if (static_cast<std::size_t>(_value) + n > data.size()) throw std::out_of_range("Token::appendTo(): out of range");
    for (int i = 0; i < n; ++i) {
        // With 40 bytes the two headers carry 31 and then 9; with 100 bytes a single header
        // carries 69.
        if (i == 0 || (i == 31 && n <= 62)) {
            bits.appendBits(31, 5); // B/S
            if (n > 62)
                bits.appendBits(n - 31, 16); // a zero 5-bit length, then the 11-bit one
            else if (i == 0)
                bits.appendBits(std::min(n, 31), 5);
            else
                bits.appendBits(n - 31, 5);
        }
        bits.appendBits(static_cast<unsigned char>(data[_value + i]), 8);
    }
}

} // namespace Ormix::Aztec
