/*
 * Copyright 2026 Ormix developers
 */
#pragma once

// The fuzzing targets take their parameters from the front of the input and their payload from the rest. This
// reader is the project's own (not libFuzzer's), so that a finding replays byte for byte in the regression
// runner, which builds the same targets with any compiler and without libFuzzer.

#include <cstddef>
#include <cstdint>
#include <limits>
#include <string>
#include <type_traits>
#include <vector>

namespace Ormix::Fuzz {

class Input
{
    const std::uint8_t* _data;
    std::size_t _size;

public:
    Input(const std::uint8_t* data, std::size_t size) : _data(data), _size(size) {}

    std::size_t remaining_bytes() const { return _size; }

    /// An integer of T's width from the next bytes (little-endian); missing bytes are 0.
    template <typename T>
    T ConsumeIntegral()
    {
        static_assert(std::is_integral_v<T>);
        using U = std::make_unsigned_t<T>;
        U v = 0;
        for (std::size_t i = 0; i < sizeof(T) && _size > 0; ++i, ++_data, --_size)
            v |= static_cast<U>(*_data) << (8 * i);
        return static_cast<T>(v);
    }

    /// An integer in [min, max] from as few bytes as the range needs.
    template <typename T>
    T ConsumeIntegralInRange(T min, T max)
    {
        static_assert(std::is_integral_v<T>);
        const std::uint64_t range = static_cast<std::uint64_t>(max) - static_cast<std::uint64_t>(min);
        std::uint64_t v = 0;
        for (std::uint64_t r = range; r > 0 && _size > 0; r >>= 8, ++_data, --_size) v = (v << 8) | *_data;
        if (range != std::numeric_limits<std::uint64_t>::max()) v %= range + 1;
        return static_cast<T>(static_cast<std::uint64_t>(min) + v);
    }

    bool ConsumeBool() { return ConsumeIntegral<std::uint8_t>() & 1; }

    template <typename T>
    std::vector<T> ConsumeBytes(std::size_t count)
    {
        count = count < _size ? count : _size;
        std::vector<T> res(_data, _data + count);
        _data += count, _size -= count;
        return res;
    }

    template <typename T>
    std::vector<T> ConsumeRemainingBytes()
    {
        return ConsumeBytes<T>(_size);
    }

    std::string ConsumeRemainingBytesAsString()
    {
        std::string res(reinterpret_cast<const char*>(_data), _size);
        _data += _size, _size = 0;
        return res;
    }
};

} // namespace Ormix::Fuzz
