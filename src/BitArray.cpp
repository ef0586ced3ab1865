/*
 * Copyright 2026 Ormix developers
 */
#include "BitArray.h"

namespace Ormix {

// Cells hold only 0 or 1, so XOR keeps them so; XOR with itself clears it.
void BitArray::bitwiseXOR(const BitArray& other)
{
    if (size() != other.size()) throw std::invalid_argument("BitArray::xor(): Sizes don't match");
    for (std::size_t i = 0; i < _bits.size(); ++i) _bits[i] ^= other._bits[i];
}

} // namespace Ormix
