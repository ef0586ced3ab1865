/*
 * Copyright 2026 Ormix developers
 */
#pragma once

#include <bit>
#include <cstdint>
#include <type_traits>

namespace Ormix {

/// A set of values of a bit-flag enumeration `Enum`, stored as one mask of the enumeration's underlying type.
/// Iteration visits the members as single-bit values in ascending bit order.
template <typename Enum>
class Flags
{
    static_assert(std::is_enum_v<Enum>, "Flags is only usable with enumeration types.");

public:
    using Int = std::make_unsigned_t<std::underlying_type_t<Enum>>;

    constexpr Flags() noexcept = default;
    constexpr Flags(Enum e) noexcept : _mask(static_cast<Int>(e)) {}
    constexpr explicit Flags(Int mask) noexcept : _mask(mask) {}

    class iterator
    {
        Int _rest = 0;

    public:
        using value_type = Enum;
        using difference_type = std::ptrdiff_t;
        constexpr iterator() noexcept = default;
        constexpr explicit iterator(Int rest) noexcept : _rest(rest) {}
        constexpr Enum operator*() const noexcept { return static_cast<Enum>(_rest & (~_rest + 1)); }
        constexpr iterator& operator++() noexcept
        {
            _rest &= _rest - 1; // clear the lowest set bit
            return *this;
        }
        constexpr iterator operator++(int) noexcept
        {
            auto old = *this;
            ++*this;
            return old;
        }
        constexpr bool operator==(const iterator&) const noexcept = default;
    };

    constexpr iterator begin() const noexcept { return iterator(_mask); }
    constexpr iterator end() const noexcept { return iterator(0); }

    constexpr bool empty() const noexcept { return _mask == 0; }
    constexpr Int bits() const noexcept { return _mask; }
    constexpr int count() const noexcept { return std::popcount(_mask); }

    /// Every bit of `other` is in this set.
    constexpr bool contains(Flags other) const noexcept { return (_mask & other._mask) == other._mask; }
    /// At least one bit in common with `other`.
    constexpr bool intersects(Flags other) const noexcept { return (_mask & other._mask) != 0; }

    constexpr Flags& operator|=(Flags other) noexcept { return _mask |= other._mask, *this; }
    constexpr Flags& operator&=(Flags other) noexcept { return _mask &= other._mask, *this; }
    friend constexpr Flags operator|(Flags a, Flags b) noexcept { return Flags(Int(a._mask | b._mask)); }
    friend constexpr Flags operator&(Flags a, Flags b) noexcept { return Flags(Int(a._mask & b._mask)); }
    friend constexpr bool operator==(Flags a, Flags b) noexcept = default;

private:
    Int _mask = 0;
};

} // namespace Ormix
