/*
 * Copyright 2026 Ormix developers
 */
#include "BigInteger.h"

#include <algorithm>
#include <cwctype>

namespace Ormix {

namespace {

using Mag = std::vector<BigInteger::Block>;

// Removes zero words from the top, so that each value has one representation and zero is the empty
// vector. isZero(), Compare() and operator== depend on this form, hence the call at the end of the
// magnitude helpers.
void Trim(Mag& m)
{
    while (!m.empty() && m.back() == 0) m.pop_back();
}

// Both magnitudes must be trimmed, because the one with more words is taken as larger without
// looking at its contents. Equal lengths are decided by the highest differing word.
int Compare(const Mag& a, const Mag& b)
{
    if (a.size() != b.size()) return a.size() < b.size() ? -1 : 1;
    for (size_t i = a.size(); i-- > 0;)
        if (a[i] != b[i]) return a[i] < b[i] ? -1 : 1;
    return 0;
}

Mag AddMag(const Mag& a, const Mag& b)
{
    const Mag& l = a.size() >= b.size() ? a : b;
    const Mag& s = a.size() >= b.size() ? b : a;
    // One extra word takes the final carry: {0xFFFFFFFF} + {1} gives {0, 1}. Trim drops it when
    // unused.
    Mag r(l.size() + 1);
    uint64_t carry = 0;
    for (size_t i = 0; i < l.size(); ++i) {
        carry += uint64_t{l[i]} + (i < s.size() ? s[i] : 0);
        r[i] = static_cast<BigInteger::Block>(carry);
        carry >>= 32;
    }
    r[l.size()] = static_cast<BigInteger::Block>(carry);
    Trim(r);
    return r;
}

// a - b for a >= b.
Mag SubMag(const Mag& a, const Mag& b)
{
    Mag r(a.size());
    int64_t borrow = 0;
    for (size_t i = 0; i < a.size(); ++i) {
        int64_t d = int64_t{a[i]} - (i < b.size() ? b[i] : 0) - borrow;
        // A negative difference borrows 2^32 from the next word. For {0, 1} - {1}, the low word is
        // -1 + 2^32 = 0xFFFFFFFF and the high word is 1 - 0 - 1 = 0, which Trim removes.
        borrow = d < 0;
        r[i] = static_cast<BigInteger::Block>(d + (borrow << 32));
    }
    Trim(r);
    return r;
}

Mag MulMag(const Mag& a, const Mag& b)
{
    if (a.empty() || b.empty()) return {};
    Mag r(a.size() + b.size());
    for (size_t i = 0; i < a.size(); ++i) {
        uint64_t carry = 0;
        for (size_t j = 0; j < b.size(); ++j) {
            // This cannot overflow: (2^32 - 1)^2 plus two more values of at most 2^32 - 1 is at
            // most 2^64 - 1.
            carry += uint64_t{a[i]} * b[j] + r[i + j];
            r[i + j] = static_cast<BigInteger::Block>(carry);
            carry >>= 32;
        }
        // Earlier rows reached only index i + b.size() - 1, so r[k] is still zero here and the
        // carry settles in one word.
        for (size_t k = i + b.size(); carry != 0; ++k) {
            carry += r[k];
            r[k] = static_cast<BigInteger::Block>(carry);
            carry >>= 32;
        }
    }
    Trim(r);
    return r;
}

// Divides by a single word in place, returning the remainder.
BigInteger::Block DivWord(Mag& a, BigInteger::Block d)
{
    uint64_t rem = 0;
    for (size_t i = a.size(); i-- > 0;) {
        // rem is below d, so the quotient of this two-word value fits in one word. d must not be
        // zero.
        uint64_t cur = (rem << 32) | a[i];
        a[i] = static_cast<BigInteger::Block>(cur / d);
        rem = cur % d;
    }
    Trim(a);
    return static_cast<BigInteger::Block>(rem);
}

// Unsigned long division, bit by bit (the numbers here are short).
void DivMag(const Mag& a, const Mag& b, Mag& q, Mag& r)
{
    if (b.size() == 1) {
        q = a;
        // DivWord turns q into the quotient in place. A remainder of zero would leave the vector
        // {0}, so it is trimmed to the empty form.
        r = {DivWord(q, b[0])};
        Trim(r);
        return;
    }
    q.assign(a.size(), 0);
    r.clear();
    for (size_t i = a.size() * 32; i-- > 0;) {
        // r = r * 2 + bit i of a
        uint32_t carry = (a[i / 32] >> (i % 32)) & 1;
        for (auto& w : r) {
            uint32_t next = w >> 31;
            w = (w << 1) | carry;
            carry = next;
        }
        if (carry) r.push_back(carry);
        // r was below b before the shift, so it is now at most 2b - 1 and a single subtraction
        // brings it below b again.
        if (Compare(r, b) >= 0) {
            r = SubMag(r, b);
            q[i / 32] |= 1u << (i % 32);
        }
    }
    Trim(q);
}

// Leaves out untouched when str is empty or all blanks; otherwise out is reset first. "-12x"
// stores -12 and returns true, while "0" or a lone sign stores zero and returns false.
template <typename CHAR>
bool ParseImpl(const std::basic_string<CHAR>& str, BigInteger& out)
{
    auto it = str.begin(), end = str.end();
    while (it != end && (*it == ' ' || (*it >= 9 && *it <= 13))) ++it;
    if (it == end) return false;
    out = BigInteger();
    bool negative = false;
    if (*it == '-' || *it == '+') negative = *it++ == '-';
    if (it == end) return false;
    const BigInteger ten(10);
    for (; it != end && *it >= '0' && *it <= '9'; ++it) out = out * ten + BigInteger(static_cast<int>(*it - '0'));
    // "-0" must not keep its sign, or it would compare unequal to zero.
    out.negative = negative && !out.isZero();
    return !out.isZero();
}

} // namespace

bool BigInteger::TryParse(const std::string& str, BigInteger& out) { return ParseImpl(str, out); }

bool BigInteger::TryParse(const std::wstring& str, BigInteger& out) { return ParseImpl(str, out); }

// The sum is built in a local, so c may be the same object as a or b. With different signs the
// smaller magnitude is subtracted from the larger, whose sign wins: 5 + -7 gives -(7 - 5) = -2.
// Equal magnitudes leave the default, unsigned zero.
void BigInteger::Add(const BigInteger& a, const BigInteger& b, BigInteger& c)
{
    if (a.isZero()) {
        c = b;
        return;
    }
    if (b.isZero()) {
        c = a;
        return;
    }
    BigInteger r;
    if (a.negative == b.negative) {
        r.mag = AddMag(a.mag, b.mag);
        r.negative = a.negative;
    } else {
        int cmp = Compare(a.mag, b.mag);
        if (cmp != 0) {
            r.mag = cmp > 0 ? SubMag(a.mag, b.mag) : SubMag(b.mag, a.mag);
            r.negative = cmp > 0 ? a.negative : b.negative;
        }
    }
    c = std::move(r);
}

void BigInteger::Subtract(const BigInteger& a, const BigInteger& b, BigInteger& c)
{
    BigInteger nb = b;
    nb.negative = !b.negative && !b.isZero();
    Add(a, nb, c);
}

void BigInteger::Multiply(const BigInteger& a, const BigInteger& b, BigInteger& c)
{
    BigInteger r;
    r.mag = MulMag(a.mag, b.mag);
    // The sign is set after the magnitude is known, so that a zero product is never negative.
    r.negative = !r.mag.empty() && a.negative != b.negative;
    c = std::move(r);
}

void BigInteger::Divide(const BigInteger& a, const BigInteger& b, BigInteger& quotient, BigInteger& remainder)
{
    if (b.isZero() || a.mag.size() < b.mag.size()) {
        // a is copied before either output is written, since quotient or remainder may be the same
        // object as a.
        BigInteger r = a;
        quotient = BigInteger();
        remainder = std::move(r);
        return;
    }
    BigInteger q, r;
    if (a.negative == b.negative) {
        DivMag(a.mag, b.mag, q.mag, r.mag);
    } else {
        // Floored division: q = -((|a| - 1) / |b| + 1), r = |b| - ((|a| - 1) mod |b|) - 1
        Mag am1 = SubMag(a.mag, Mag{1});
        // For -7 / 2 this divides 6 by 2, giving 3 and 0; the steps below make that q = -4 and r =
        // 2 - 0 - 1 = 1, and -4 * 2 + 1 = -7. a is not zero here, because zero has fewer words
        // than any divisor and returned above.
        DivMag(am1, b.mag, q.mag, r.mag);
        q.mag = AddMag(q.mag, Mag{1});
        q.negative = true;
        // The remainder is less than |b|, so neither subtraction goes below zero.
        r.mag = SubMag(SubMag(b.mag, r.mag), Mag{1});
    }
    r.negative = b.negative && !r.mag.empty();
    quotient = std::move(q);
    remainder = std::move(r);
}

std::string BigInteger::toString() const
{
    if (isZero()) return "0";
    std::string res;
    Mag m = mag;
    while (!m.empty()) {
        // Nine digits at a time.
        auto chunk = DivWord(m, 1000000000u);
        // Lower chunks are padded to nine digits; only the top one, reached when m is empty, stops
        // early. 1000000005 yields chunk 5, written as "500000000", then chunk 1, and the final
        // reversal restores the order.
        for (int i = 0; i < 9 && (!m.empty() || chunk != 0); ++i) {
            res.push_back(static_cast<char>('0' + chunk % 10));
            chunk /= 10;
        }
    }
    if (negative) res.push_back('-');
    std::reverse(res.begin(), res.end());
    return res;
}

int BigInteger::toInt() const
{
    if (isZero()) return 0;
    auto v = static_cast<int>(mag.back());
    return negative ? -v : v;
}

int64_t BigInteger::toInt64() const
{
    if (isZero()) return 0;
    // A one-word magnitude has no mag[1], hence the size test.
    uint64_t v = mag[0] | (mag.size() > 1 ? uint64_t{mag[1]} << 32 : 0);
    auto s = static_cast<int64_t>(v);
    return negative ? -s : s;
}

} // namespace Ormix
