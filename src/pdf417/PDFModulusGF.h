/*
 * Copyright 2026 Ormix developers
 */
#pragma once

#include "PDFModulusPoly.h"

#include <cstdint>
#include <vector>

namespace Ormix::Pdf417 {

/// The prime field GF(modulus) of the PDF417 error correction, with exponent and logarithm tables of a generator.
class ModulusGF
{
    int _modulus;
    std::vector<int16_t> _expTable; ///< 2 x modulus entries: a sum of two logarithms needs no reduction
    std::vector<int16_t> _logTable;
    ModulusPoly _zero;
    ModulusPoly _one;

public:
    ModulusGF(int modulus, int generator);
    ModulusGF(const ModulusGF&) = delete;
    ModulusGF& operator=(const ModulusGF&) = delete;

    /// GF(929) with generator 3, built once.
    static const ModulusGF& PDF417();

    int size() const noexcept { return _modulus; }
    const ModulusPoly& zero() const noexcept { return _zero; }
    const ModulusPoly& one() const noexcept { return _one; }

    int add(int a, int b) const noexcept { return (a + b) % _modulus; }
    int subtract(int a, int b) const noexcept { return (_modulus + a - b) % _modulus; }
    int exp(int a) const { return _expTable.at(a); }
    int log(int a) const;
    int inverse(int a) const;
    int multiply(int a, int b) const
    {
        if (a == 0 || b == 0) return 0;
        return _expTable[_logTable.at(a) + _logTable.at(b)]; // values outside the field throw std::out_of_range
    }

    ModulusPoly buildMonomial(int degree, int coefficient) const;
};

} // namespace Ormix::Pdf417
