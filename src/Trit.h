/*
 * Copyright 2026 Ormix developers
 */
#pragma once

#include <cstdint>

namespace Ormix {

/// A three-state cell value used by the encoders: false (0), true (1) or empty (2, not yet assigned).
/// As a truth value only `true` counts.
class Trit
{
public:
    enum value_t : std::uint8_t
    {
        false_v,
        true_v,
        empty_v
    } value = empty_v;

    constexpr Trit() = default;
    constexpr Trit(bool v) : value(static_cast<value_t>(v)) {}
    constexpr operator bool() const { return value == true_v; }
    constexpr bool isEmpty() const { return value == empty_v; }
};

} // namespace Ormix
