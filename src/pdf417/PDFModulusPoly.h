/*
 * Copyright 2026 Ormix developers
 */
#pragma once

#include <vector>

namespace Ormix::Pdf417 {

class ModulusGF;

/// A polynomial over a ModulusGF, coefficients highest degree first (no leading zeros; zero is {0}).
class ModulusPoly
{
    const ModulusGF* _field = nullptr;
    std::vector<int> _coefficients;

public:
    ModulusPoly() = default;
    ModulusPoly(const ModulusGF& field, const std::vector<int>& coefficients);

    const std::vector<int>& coefficients() const noexcept { return _coefficients; }
    int degree() const { return static_cast<int>(_coefficients.size()) - 1; }
    /// Throws std::out_of_range for a default-constructed polynomial.
    bool isZero() const { return _coefficients.at(0) == 0; }
    /// The coefficient of x^degree.
    int coefficient(int degree) const { return _coefficients.at(_coefficients.size() - 1 - degree); }

    int evaluateAt(int a) const;
    ModulusPoly add(const ModulusPoly& other) const;
    ModulusPoly subtract(const ModulusPoly& other) const;
    ModulusPoly negative() const;
    ModulusPoly multiply(const ModulusPoly& other) const;
    ModulusPoly multiply(int scalar) const;
    ModulusPoly multiplyByMonomial(int degree, int coefficient) const;
    void divide(const ModulusPoly& other, ModulusPoly& quotient, ModulusPoly& remainder) const;

private:
    /// The field; a default-constructed polynomial has none and throws std::logic_error when used.
    const ModulusGF* f() const;
    void checkField(const ModulusPoly& other) const;
};

} // namespace Ormix::Pdf417
