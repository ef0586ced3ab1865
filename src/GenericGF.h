/*
 * Copyright 2026 Ormix developers
 */
#pragma once

#include <cstdint>
#include <stdexcept>
#include <vector>

namespace Ormix {

/// A binary extension field GF(2^m) with its generator base, as used by the Reed-Solomon codes of the
/// matrix symbologies. Multiplication is done through a doubled power table and a log table, so it needs no
/// modulo. The eight named fields are shared immutable instances, built on first use (thread-safe).
class GenericGF
{
    int _size;
    int _rootBase;
    std::vector<uint16_t> _powerTable; // 2 * size entries, periodic with period size - 1
    std::vector<uint16_t> _logTable;   // size entries; entry 0 is never consulted

public:
    /// Builds the field of `size` elements (a power of two, 4 <= size <= 65536) from its primitive polynomial
    /// (bit i = coefficient of x^i); `rootBase` is the exponent of the first root of the code's generator.
    GenericGF(int primitive, int size, int rootBase);

    /// Aztec 12-bit data codewords: GF(4096), x^12 + x^6 + x^5 + x^3 + 1, base 1.
    static const GenericGF& AztecData12();
    /// Aztec 10-bit data codewords: GF(1024), x^10 + x^3 + 1, base 1.
    static const GenericGF& AztecData10();
    /// Aztec 8-bit data codewords: GF(256), x^8 + x^5 + x^3 + x^2 + 1, base 1.
    static const GenericGF& AztecData8();
    /// Aztec 6-bit data codewords: GF(64), x^6 + x + 1, base 1.
    static const GenericGF& AztecData6();
    /// Aztec mode message: GF(16), x^4 + x + 1, base 1.
    static const GenericGF& AztecParam();
    /// QR Code, Micro QR Code and rMQR Code: GF(256), x^8 + x^4 + x^3 + x^2 + 1, base 0.
    static const GenericGF& QRCodeField256();
    /// Data Matrix ECC 200: GF(256), x^8 + x^5 + x^3 + x^2 + 1, base 1.
    static const GenericGF& DataMatrixField256();
    /// MaxiCode: GF(64), x^6 + x + 1, base 1.
    static const GenericGF& MaxiCodeField64();

    /// alpha^a for 0 <= a < 2 * size; raises std::out_of_range otherwise.
    int exp(int a) const { return _powerTable.at(a); }

    /// The exponent e with alpha^e = a, for 1 <= a < size. Raises std::invalid_argument "a == 0" for 0 and
    /// std::out_of_range for a at or above size (or negative).
    int log(int a) const
    {
        if (a == 0) throw std::invalid_argument("a == 0");
        return _logTable.at(a);
    }

    /// The multiplicative inverse of a (same errors as log()).
    int inverse(int a) const { return _powerTable[_size - 1 - log(a)]; }

    /// The product of two field elements (both in [0, size); not range checked).
    int multiply(int a, int b) const
    {
        if (a == 0 || b == 0) return 0;
        return _powerTable[_logTable[a] + _logTable[b]];
    }

    /// Number of field elements.
    int size() const { return _size; }
    /// Exponent of the first root of the code's generator polynomial (0 or 1).
    int rootBase() const { return _rootBase; }
};

} // namespace Ormix
