/*
 * Copyright 2026 Ormix developers
 */
#pragma once

#include <cstdint>
#include <string>
#include <type_traits>
#include <vector>

namespace Ormix {

/// A small arbitrary-precision signed integer (sign and magnitude), enough for the base conversions of
/// PDF417 Numeric Compaction (numbers of up to 45 decimal digits).
class BigInteger
{
public:
    using Block = uint32_t;

    bool negative = false;
    std::vector<Block> mag; ///< magnitude words, least significant first; empty = zero

    BigInteger() = default;
    template <typename T, typename = std::enable_if_t<std::is_integral_v<T>>>
    BigInteger(T x) : negative(x < 0)
    {
        using U = std::make_unsigned_t<T>;
        // Negate in the unsigned type so that the smallest value of a signed type does not overflow.
        auto u = negative ? static_cast<uint64_t>(U(0) - static_cast<U>(x)) : static_cast<uint64_t>(x);
        for (; u != 0; u >>= 32) mag.push_back(static_cast<Block>(u & 0xFFFFFFFFu));
    }

    bool isZero() const noexcept { return mag.empty(); }

    /// Parses optional blanks, an optional sign and decimal digits up to the first non-digit; true when the
    /// value parsed is not zero.
    static bool TryParse(const std::string& str, BigInteger& out);
    static bool TryParse(const std::wstring& str, BigInteger& out);

    static void Add(const BigInteger& a, const BigInteger& b, BigInteger& c);
    static void Subtract(const BigInteger& a, const BigInteger& b, BigInteger& c);
    static void Multiply(const BigInteger& a, const BigInteger& b, BigInteger& c);
    /// Floored division; r takes the sign of b. A zero divisor (or a shorter dividend) gives q = 0, r = a.
    static void Divide(const BigInteger& a, const BigInteger& b, BigInteger& quotient, BigInteger& remainder);

    friend BigInteger operator+(const BigInteger& a, const BigInteger& b)
    {
        BigInteger c;
        Add(a, b, c);
        return c;
    }
    friend BigInteger operator-(const BigInteger& a, const BigInteger& b)
    {
        BigInteger c;
        Subtract(a, b, c);
        return c;
    }
    friend BigInteger operator*(const BigInteger& a, const BigInteger& b)
    {
        BigInteger c;
        Multiply(a, b, c);
        return c;
    }
    BigInteger& operator+=(const BigInteger& b)
    {
        BigInteger c;
        Add(*this, b, c);
        return *this = std::move(c);
    }
    bool operator==(const BigInteger& o) const { return negative == o.negative && mag == o.mag; }

    /// Decimal text, '-' first for a negative value; "0" for zero.
    std::string toString() const;
    /// The value when it fits one word (else its most significant word), with the sign applied.
    int toInt() const;
    /// The value as a 64-bit integer when it fits two words (else truncated to the two low words).
    int64_t toInt64() const;
};

} // namespace Ormix
