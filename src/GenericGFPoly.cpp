/*
 * Copyright 2026 Ormix developers
 */
#include "GenericGFPoly.h"

#include <stdexcept>

namespace Ormix {

// Implements in-place polynomial arithmetic over a GenericGF, where adding and subtracting are
// both XOR. Operations swap coefficient storage between operands, quotient and scratch buffer
// instead of allocating, so an argument passed by non-const reference may come back with other
// contents. Most results pass through normalize(), on which isZero() and degree() rely because
// they look only at the first coefficient and the length. The field is held by pointer and must
// outlive the polynomial.
GenericGFPoly::GenericGFPoly(const GenericGF& field, const std::vector<int>& coefficients) : _field(&field)
{
    assign(coefficients);
    normalize();
}

GenericGFPoly::GenericGFPoly(const GenericGF& field, Coefficients&& coefficients)
    : _field(&field), _coefficients(std::move(coefficients))
{
    normalize();
}

void GenericGFPoly::assign(const std::vector<int>& coefficients)
{
    _coefficients.resize(coefficients.size());
    std::copy(coefficients.begin(), coefficients.end(), _coefficients.begin());
}

int GenericGFPoly::evaluateAt(int a) const
{
    if (_coefficients.empty()) return 0;
    if (a == 0) return _coefficients.back();
    // Each power of 1 is 1, so the value is the XOR of the coefficients and needs no table
    // lookups.
    if (a == 1) {
        int result = 0;
        for (int c : _coefficients) result ^= c;
        return result;
    }
    // Horner's scheme: the running value is multiplied by a before the next lower coefficient is
    // added.
    int result = _coefficients[0];
    for (size_t i = 1; i < _coefficients.size(); ++i) result = _field->multiply(a, result) ^ _coefficients[i];
    return result;
}

GenericGFPoly& GenericGFPoly::addOrSubtract(GenericGFPoly& other)
{
    if (isZero()) {
        swap(*this, other);
        return *this;
    }
    if (other.isZero()) return *this;

    // Addition commutes, so the longer operand can become the target; other is left with the
    // shorter one. The offset then lines up the constant terms at the end.
    if (_coefficients.size() < other._coefficients.size()) std::swap(_coefficients, other._coefficients);
    size_t offset = _coefficients.size() - other._coefficients.size();
    for (size_t i = 0; i < other._coefficients.size(); ++i) _coefficients[offset + i] ^= other._coefficients[i];
    // Leading terms of equal degree may cancel, which shortens the result.
    return normalize();
}

GenericGFPoly& GenericGFPoly::multiply(const GenericGFPoly& other)
{
    if (isZero() || other.isZero()) return setMonomial(_field, 0, 0);

    const auto& a = _coefficients;
    const auto& b = other._coefficients;
    _scratch.resize(a.size() + b.size() - 1);
    std::fill(_scratch.begin(), _scratch.end(), 0);
    for (size_t i = 0; i < a.size(); ++i)
        for (size_t j = 0; j < b.size(); ++j) _scratch[i + j] ^= _field->multiply(a[i], b[j]);
    // Swapping only after the loops keeps a and b readable throughout, even when other is this
    // polynomial, and leaves the old storage for the next product.
    std::swap(_scratch, _coefficients);
    return normalize();
}

GenericGFPoly& GenericGFPoly::multiplyByMonomial(int coefficient, int degree)
{
    if (degree < 0) throw std::invalid_argument("GenericGFPoly::multiplyByMonomial: negative degree");
    if (coefficient == 0) return setMonomial(_field, 0, 0);
    if (coefficient != 1)
        for (int& c : _coefficients) c = _field->multiply(c, coefficient);
    // Zeros appended at the constant end raise the degree of each existing term by degree.
    _coefficients.resize(_coefficients.size() + degree, 0);
    return normalize();
}

GenericGFPoly& GenericGFPoly::divide(const GenericGFPoly& divisor, GenericGFPoly& quotient)
{
    if (divisor.isZero()) throw std::invalid_argument("Divide by 0");

    if (_coefficients.size() < divisor._coefficients.size()) {
        quotient.setMonomial(_field, 0, 0);
        return *this;
    }

    // The dividend becomes the working array inside the quotient; the quotient's old storage takes the
    // remainder.
    quotient._field = _field;
    // The quotient must not be the same object as the divisor, whose coefficients would be swapped
    // away here before d is read.
    std::swap(_coefficients, quotient._coefficients);
    auto& w = quotient._coefficients;
    const auto& d = divisor._coefficients;
    const size_t n = w.size();
    const size_t m = d.size();

    // The inverse of the divisor's leading coefficient; for 1 the log is 0 and exp(size - 1) gives
    // 1 again.
    const int inv = _field->exp(_field->size() - 1 - _field->log(d[0]));
    // Long division in place: w[i] turns into a quotient coefficient while the entries after it
    // are reduced. Dividing {1, 0, 1} by {1, 1} leaves {1, 1, 0}, that is quotient {1, 1} and
    // remainder 0.
    for (size_t i = 0; i <= n - m; ++i) {
        if (w[i] == 0) continue;
        w[i] = _field->multiply(w[i], inv);
        for (size_t j = 1; j < m; ++j) w[i + j] ^= _field->multiply(d[j], w[i]);
    }

    // The last m - 1 entries hold the remainder; its leading zeros are skipped here because
    // normalize() is not called.
    size_t first = n - m + 1;
    while (first < n && w[first] == 0) ++first;
    if (first == n) {
        _coefficients.resize(1);
        _coefficients[0] = 0;
    } else {
        _coefficients.resize(n - first);
        std::copy(w.begin() + first, w.end(), _coefficients.begin());
    }
    // Cuts the remainder off the quotient, so it has to follow the copy above.
    w.resize(n - m + 1);
    return *this;
}

GenericGFPoly& GenericGFPoly::normalize()
{
    auto firstNonZero = std::find_if(_coefficients.begin(), _coefficients.end(), [](int c) { return c != 0; });
    if (firstNonZero == _coefficients.end()) {
        // An empty polynomial stays empty instead of becoming the single coefficient 0.
        if (!_coefficients.empty()) _coefficients.resize(1);
    } else {
        _coefficients.erase(_coefficients.begin(), firstNonZero);
    }
    return *this;
}

GenericGFPoly& GenericGFPoly::setMonomial(const GenericGF* field, int coefficient, int degree)
{
    _field = field;
    // A coefficient of 0 with a higher degree is still reduced to the single 0 by normalize().
    _coefficients.resize(degree + 1);
    std::fill(_coefficients.begin(), _coefficients.end(), 0);
    _coefficients[0] = coefficient;
    return normalize();
}

} // namespace Ormix
