/*
 * Copyright 2026 Ormix developers
 */
#pragma once

#include <stdexcept>
#include <utility>

namespace Ormix {

/// An optional value; reading it when empty throws std::logic_error "Access empty value".
template <typename T>
class Nullable
{
    bool _hasValue = false;
    // Exists even while the object is empty, so T must be default-constructible.
    T _value{};

public:
    Nullable() = default;
    Nullable(const T& value) : _hasValue(true), _value(value) {}
    // A move constructor of T that throws ends the program here, because of noexcept.
    Nullable(T&& value) noexcept : _hasValue(true), _value(std::move(value)) {}
    Nullable(std::nullptr_t) {}

    Nullable& operator=(const T& value)
    {
        _hasValue = true;
        _value = value;
        return *this;
    }
    Nullable& operator=(T&& value) noexcept
    {
        _hasValue = true;
        _value = std::move(value);
        return *this;
    }
    Nullable& operator=(std::nullptr_t)
    {
        _hasValue = false;
        // Overwriting with a fresh T releases what the old value held at once; clearing the flag
        // alone would keep it alive.
        _value = T();
        return *this;
    }

    // Converts to the value, not to its presence: a Nullable<bool> used as a condition yields the
    // stored bool and throws when empty. Use hasValue to test for presence.
    operator const T&() const { return value(); }
    operator T&() { return value(); }

    bool hasValue() const noexcept { return _hasValue; }

    const T& value() const
    {
        if (!_hasValue) throw std::logic_error("Access empty value");
        return _value;
    }
    T& value()
    {
        if (!_hasValue) throw std::logic_error("Access empty value");
        return _value;
    }

    const T* operator->() const { return &value(); }
    T* operator->() { return &value(); }

    // Two empty objects are equal, and an empty one never equals one with a value, even a default
    // T.
    bool operator==(const Nullable& o) const { return _hasValue == o._hasValue && (!_hasValue || _value == o._value); }
    bool operator!=(const Nullable& o) const { return !(*this == o); }
    bool operator==(std::nullptr_t) const noexcept { return !_hasValue; }
    bool operator!=(std::nullptr_t) const noexcept { return _hasValue; }

    void reset() { *this = nullptr; }
};

} // namespace Ormix
