/*
 * Copyright 2026 Ormix developers
 */
#include "PDFModulusGF.h"

#include <stdexcept>

namespace Ormix::Pdf417 {

// Builds the exponent and logarithm tables of a prime field, which turn multiplication and
// inversion into index arithmetic. The generator must produce every non-zero element, or some
// logarithms would stay unset.
ModulusGF::ModulusGF(int modulus, int generator) : _modulus(modulus), _expTable(2 * modulus, 0), _logTable(modulus, 0)
{
    int x = 1;
    for (int i = 0; i < modulus; ++i) {
        _expTable[i] = static_cast<int16_t>(x);
        x = (x * generator) % modulus;
    }
    // exp(i) for i >= modulus - 1 repeats with period modulus - 1.
    for (int i = modulus; i < 2 * modulus; ++i) _expTable[i] = _expTable[i - (modulus - 1)];
    // Stops before modulus - 1, where the powers return to 1, so that log(1) is 0.
    for (int i = 0; i < modulus - 1; ++i) _logTable[_expTable[i]] = static_cast<int16_t>(i);
    _zero = ModulusPoly(*this, {0});
    _one = ModulusPoly(*this, {1});
}

const ModulusGF& ModulusGF::PDF417()
{
    static const ModulusGF field(929, 3);
    return field;
}

int ModulusGF::log(int a) const
{
    if (a == 0) throw std::invalid_argument("a == 0");
    return _logTable.at(a);
}

int ModulusGF::inverse(int a) const
{
    if (a == 0) throw std::invalid_argument("a == 0");
    // Uses a^-1 = g^(modulus - 1 - log a): for 3 in GF(929) this is exp(927) = 310, and 3 * 310 =
    // 930 = 1.
    return _expTable[_modulus - 1 - _logTable.at(a)];
}

ModulusPoly ModulusGF::buildMonomial(int degree, int coefficient) const
{
    if (degree < 0) throw std::invalid_argument("degree < 0");
    if (coefficient == 0) return _zero;
    std::vector<int> coefficients(degree + 1, 0);
    // Coefficients run from the highest degree down.
    coefficients[0] = coefficient;
    return ModulusPoly(*this, coefficients);
}

} // namespace Ormix::Pdf417
