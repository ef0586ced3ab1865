/*
 * Copyright 2026 Ormix developers
 */
#include "PDFModulusPoly.h"

#include "PDFModulusGF.h"

#include <algorithm>
#include <stdexcept>

namespace Ormix::Pdf417 {

// Leading zeros are dropped because degree() is taken from the vector's length: {0, 0, 5, 1} is
// kept as {5, 1}, degree 1. An empty or all-zero input becomes {0}. Only the field's address is
// stored, so the field must outlive the polynomial.
ModulusPoly::ModulusPoly(const ModulusGF& field, const std::vector<int>& coefficients) : _field(&field)
{
    auto first = std::find_if(coefficients.begin(), coefficients.end(), [](int c) { return c != 0; });
    if (first == coefficients.end())
        _coefficients = {0};
    else
        _coefficients.assign(first, coefficients.end());
}

const ModulusGF* ModulusPoly::f() const
{
    if (!_field) throw std::logic_error("ModulusPoly without field");
    return _field;
}

void ModulusPoly::checkField(const ModulusPoly& other) const
{
    // Called for its exception: two default-constructed polynomials both hold a null field and
    // would pass the comparison below.
    f();
    // Fields are compared by address, so two separate field objects of the same size do not match.
    if (_field != other._field) throw std::invalid_argument("ModulusPolys do not have same ModulusGF field");
}

namespace {

// Horner's rule in plain modular arithmetic. The error correction evaluates long polynomials at many points
// (syndromes, the Chien search), making this the decoder's hot loop; a constant modulus turns the division into
// a multiplication.
template <int M>
int Horner(const std::vector<int>& coefficients, int a, int m)
{
    // M = 0 selects the modulus given at run time.
    const int mod = M ? M : m;
    int result = 0;
    for (int c : coefficients) {
        // Together with the range of a checked by the caller, this keeps the intermediate value
        // non-negative and within the bound given below.
        if (c < 0 || c >= mod) throw std::out_of_range("ModulusPoly coefficient outside its field");
        result = (result * a + c) % mod; // < mod * mod + mod, which fits an int for every field up to 46340
    }
    return result;
}

} // namespace

int ModulusPoly::evaluateAt(int a) const
{
    const int m = f()->size();
    if (a < 0 || a >= m) throw std::out_of_range("ModulusPoly evaluated outside its field");
    // With {2, 3, 1} and a = 4 the running result is 2, 11, 45.
    return m == 929 ? Horner<929>(_coefficients, a, m) : Horner<0>(_coefficients, a, m);
}

ModulusPoly ModulusPoly::add(const ModulusPoly& other) const
{
    checkField(other);
    if (isZero()) return other;
    if (other.isZero()) return *this;
    const auto& longer = _coefficients.size() >= other._coefficients.size() ? _coefficients : other._coefficients;
    const auto& shorter = _coefficients.size() >= other._coefficients.size() ? other._coefficients : _coefficients;
    std::vector<int> sum = longer;
    // The constant terms are at the back, so the shorter vector is aligned to the end: for sizes 3
    // and 2, diff is 1 and the longer one's first coefficient stays as copied.
    size_t diff = longer.size() - shorter.size();
    for (size_t i = 0; i < shorter.size(); ++i) sum[diff + i] = f()->add(shorter[i], longer[diff + i]);
    // Leading terms may have cancelled; the constructor strips them.
    return ModulusPoly(*f(), sum);
}

ModulusPoly ModulusPoly::subtract(const ModulusPoly& other) const
{
    checkField(other);
    if (other.isZero()) return *this;
    return add(other.negative());
}

ModulusPoly ModulusPoly::negative() const
{
    std::vector<int> c(_coefficients.size());
    for (size_t i = 0; i < c.size(); ++i) c[i] = f()->subtract(0, _coefficients[i]);
    return ModulusPoly(*f(), c);
}

ModulusPoly ModulusPoly::multiply(const ModulusPoly& other) const
{
    checkField(other);
    if (isZero() || other.isZero()) return f()->zero();
    const auto& a = _coefficients;
    const auto& b = other._coefficients;
    // Degrees add up, so the sizes add up less one.
    std::vector<int> product(a.size() + b.size() - 1, 0);
    for (size_t i = 0; i < a.size(); ++i)
        for (size_t j = 0; j < b.size(); ++j) product[i + j] = f()->add(product[i + j], f()->multiply(a[i], b[j]));
    return ModulusPoly(*f(), product);
}

ModulusPoly ModulusPoly::multiply(int scalar) const
{
    if (scalar == 0) return f()->zero();
    if (scalar == 1) return *this;
    std::vector<int> c(_coefficients.size());
    for (size_t i = 0; i < c.size(); ++i) c[i] = f()->multiply(_coefficients[i], scalar);
    return ModulusPoly(*f(), c);
}

ModulusPoly ModulusPoly::multiplyByMonomial(int degree, int coefficient) const
{
    if (degree < 0) throw std::invalid_argument("degree < 0");
    if (coefficient == 0) return f()->zero();
    // The zeros left at the end raise the degree: {2, 1} times 3x^2 gives {6, 3, 0, 0}.
    std::vector<int> c(_coefficients.size() + degree, 0);
    for (size_t i = 0; i < _coefficients.size(); ++i) c[i] = f()->multiply(_coefficients[i], coefficient);
    return ModulusPoly(*f(), c);
}

// Long division. The outputs are written while the inputs are still needed: quotient must be
// neither this polynomial nor other, and remainder must not be other.
void ModulusPoly::divide(const ModulusPoly& other, ModulusPoly& quotient, ModulusPoly& remainder) const
{
    checkField(other);
    if (other.isZero()) throw std::invalid_argument("Divide by 0");
    quotient = f()->zero();
    remainder = *this;
    int inverseLead = f()->inverse(other.coefficient(other.degree()));
    // Zero has degree 0, so without the isZero() test a division by a constant would never end.
    while (remainder.degree() >= other.degree() && !remainder.isZero()) {
        int degreeDiff = remainder.degree() - other.degree();
        int scale = f()->multiply(remainder.coefficient(remainder.degree()), inverseLead);
        quotient = quotient.add(f()->buildMonomial(degreeDiff, scale));
        // This cancels the leading term, so the degree falls each round until the loop ends. For
        // x^2 + 3x + 2 by x + 1 the remainder becomes 2x + 2, then 0, with quotient x + 2.
        remainder = remainder.subtract(other.multiplyByMonomial(degreeDiff, scale));
    }
}

} // namespace Ormix::Pdf417
