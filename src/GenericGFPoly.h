/*
 * Copyright 2026 Ormix developers
 */
#pragma once

#include "GenericGF.h"

#include <algorithm>
#include <utility>
#include <vector>

namespace Ormix {

/// A polynomial over a GenericGF, coefficients stored from the highest degree down to the constant term.
/// Every operation leaves it normalized: the first coefficient is non-zero, except for the zero polynomial,
/// which is the single coefficient 0.
class GenericGFPoly
{
public:
    /// A vector of coefficients that grows in steps of at least 32 entries, so that the Euclidean loop of the
    /// decoder rarely reallocates.
    class Coefficients : public std::vector<int>
    {
    public:
        using std::vector<int>::vector;

        void resize(size_t n)
        {
            reserveAtLeast(n);
            std::vector<int>::resize(n);
        }

        void resize(size_t n, int value)
        {
            reserveAtLeast(n);
            std::vector<int>::resize(n, value);
        }

        void reserveAtLeast(size_t n)
        {
            if (capacity() < n) reserve(std::max<size_t>(n, 32));
        }
    };

    /// An empty polynomial without a field; only to be assigned to.
    GenericGFPoly() = default;

    /// The polynomial with the given coefficients (highest degree first, values in [0, field.size())).
    GenericGFPoly(const GenericGF& field, const std::vector<int>& coefficients);
    GenericGFPoly(const GenericGF& field, Coefficients&& coefficients);

    GenericGFPoly(const GenericGFPoly& other) : _field(other._field) { assign(other); }
    GenericGFPoly(GenericGFPoly&& other) noexcept = default;

    GenericGFPoly& operator=(const GenericGFPoly& other)
    {
        if (this != &other) {
            _field = other._field;
            assign(other);
        }
        return *this;
    }
    GenericGFPoly& operator=(GenericGFPoly&& other) noexcept = default;

    /// The field of the coefficients (null for a default-constructed polynomial).
    const GenericGF* field() const { return _field; }

    /// Read access to the coefficients, highest degree first.
    const Coefficients& coefficients() const { return _coefficients; }

    /// The degree: number of coefficients minus 1 (-1 for an empty polynomial).
    int degree() const { return static_cast<int>(_coefficients.size()) - 1; }

    /// True for the zero polynomial (and an empty one).
    bool isZero() const { return _coefficients.empty() || _coefficients[0] == 0; }

    /// The coefficient of x^d; 0 for d outside [0, degree()].
    int coefficient(int d) const { return d < 0 || d > degree() ? 0 : _coefficients[_coefficients.size() - 1 - d]; }

    /// The value of the polynomial at a.
    int evaluateAt(int a) const;

    /// this = this + other (= this - other). `other` may be consumed.
    GenericGFPoly& addOrSubtract(GenericGFPoly& other);

    /// this = this * other.
    GenericGFPoly& multiply(const GenericGFPoly& other);

    /// this = this * coefficient * x^degree; degree 0 multiplies by a scalar. Raises std::invalid_argument for a
    /// negative degree.
    GenericGFPoly& multiplyByMonomial(int coefficient, int degree = 0);

    /// this = this mod divisor; `quotient` receives this / divisor. Raises std::invalid_argument "Divide by 0"
    /// for the zero divisor. Returns the remainder (this).
    GenericGFPoly& divide(const GenericGFPoly& divisor, GenericGFPoly& quotient);

    /// Removes leading zero coefficients; all zeros become the single coefficient 0.
    GenericGFPoly& normalize();

    /// Exchanges field and coefficients, not the scratch storage.
    friend void swap(GenericGFPoly& a, GenericGFPoly& b) noexcept
    {
        std::swap(a._field, b._field);
        std::swap(a._coefficients, b._coefficients);
    }

private:
    friend bool ReedSolomonDecode(const GenericGF& field, std::vector<int>& codewords, int ecCount);

    void assign(const GenericGFPoly& other) { assign(other._coefficients); }
    void assign(const std::vector<int>& coefficients);

    // Makes this the polynomial coefficient * x^degree over field, reusing the storage.
    GenericGFPoly& setMonomial(const GenericGF* field, int coefficient, int degree);

    const GenericGF* _field = nullptr;
    Coefficients _coefficients;
    Coefficients _scratch; // product buffer of multiply(), never part of the value
};

} // namespace Ormix
