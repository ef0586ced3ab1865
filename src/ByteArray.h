/*
 * Copyright 2026 Ormix developers
 */
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace Ormix {

/// A growable sequence of unsigned bytes.
class ByteArray : public std::vector<std::uint8_t>
{
public:
    ByteArray() = default;
    ByteArray(std::initializer_list<std::uint8_t> list) : std::vector<std::uint8_t>(list) {}
    // Parentheses matter here: ByteArray(5) holds five zero bytes, while ByteArray{5} picks the
    // initializer list and holds the single byte 5.
    explicit ByteArray(int len) : std::vector<std::uint8_t>(static_cast<std::size_t>(len), 0) {}
    /// The bytes of `str`, unchanged.
    explicit ByteArray(std::string_view str) : std::vector<std::uint8_t>(str.begin(), str.end()) {}

    void append(const ByteArray& other) { insert(end(), other.begin(), other.end()); }

    // The view points into this array's storage, so it must not outlive it or any reallocation. A
    // pos equal to the size gives an empty view; a larger one throws std::out_of_range.
    std::string_view asString(std::size_t pos = 0, std::size_t len = std::string_view::npos) const
    {
        return std::string_view(reinterpret_cast<const char*>(data()), size()).substr(pos, len);
    }
};

} // namespace Ormix
