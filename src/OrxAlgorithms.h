/*
 * Copyright 2026 Ormix developers
 */
#pragma once

#include "ErrorMacros.h"

#include <algorithm>
#include <cassert>
#include <cstdint>
#include <iterator>
#include <numeric>
#include <string>
#include <type_traits>
#include <utility>

// Small algorithms shared across the library: container searches and digit conversions.

namespace Ormix {

template <class Container, class Value>
auto Find(Container& c, const Value& v) -> decltype(std::begin(c))
{
    return std::find(std::begin(c), std::end(c), v);
}

template <class Container, class Predicate>
auto FindIf(Container& c, Predicate p) -> decltype(std::begin(c))
{
    return std::find_if(std::begin(c), std::end(c), p);
}

template <class Container, class Value>
bool Contains(const Container& c, const Value& v)
{
    return std::find(std::begin(c), std::end(c), v) != std::end(c);
}

template <class Container, class Value = typename Container::value_type>
Value Reduce(const Container& c, Value init = {})
{
    return std::accumulate(std::begin(c), std::end(c), init);
}

template <class Container, class Value>
auto IndexOf(const Container& c, const Value& v) -> int
{
    auto it = Find(c, v);
    return it == std::end(c) ? -1 : static_cast<int>(std::distance(std::begin(c), it));
}

inline constexpr bool IsDigit(int c) noexcept { return c >= '0' && c <= '9'; }
inline constexpr bool IsUpper(int c) noexcept { return c >= 'A' && c <= 'Z'; }

/// The digit '0'..'9' of value 0..9; throws `Error` (Format, "Invalid digit value") for any other value.
template <typename T>
constexpr char ToDigit(T i)
{
    if (i < 0 || i > 9) throw FormatError("Invalid digit value");
    return static_cast<char>('0' + i);
}

/// The value 0..9 of the digit character c; throws `Error` (Format, "Invalid digit") for any other character.
template <typename T = int>
constexpr T ToDigit(char c)
{
    if (!IsDigit(c)) throw FormatError("Invalid digit");
    return static_cast<T>(c - '0');
}

/// `val` in exactly `len` decimal digits with leading zeros. Throws `Error` (Format, "Invalid value") for a
/// negative value or one that needs more digits; `len` 0 gives "" for the value 0.
template <typename T, typename = std::enable_if_t<std::is_integral_v<T>>>
std::string ToString(T val, int len)
{
    if constexpr (std::is_signed_v<T>)
        if (val < 0) throw FormatError("Invalid value");
    if (len < 0) throw FormatError("Invalid value");
    std::string result(static_cast<std::size_t>(len), '0');
    for (int i = len - 1; i >= 0 && val != 0; --i, val /= 10) result[i] = static_cast<char>('0' + val % 10);
    if (val) throw FormatError("Invalid value");
    return result;
}

} // namespace Ormix
