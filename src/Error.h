/*
 * Copyright 2026 Ormix developers
 */
#pragma once

#include <cstdint>
#include <string>

namespace Ormix {

/// Why a found symbol could not be decoded. An `Error` is a value carried by decoder results and results; a few
/// internal functions also throw it, and the decoders catch it at their boundary.
class Error
{
public:
    enum class Type : std::uint8_t
    {
        None = 0,
        Format = 1,
        Checksum = 2,
        Unsupported = 3
    };

    Error() = default;
    Error(Type type, std::string msg = {}, const char* file = nullptr, int line = -1)
        : _msg(std::move(msg)), _file(file), _line(static_cast<std::int16_t>(line)), _type(type)
    {
    }

    Type type() const noexcept { return _type; }
    const std::string& msg() const noexcept { return _msg; }
    const char* file() const noexcept { return _file; }
    int line() const noexcept { return _line; }

    /// True when an error is present (its type is not `None`).
    explicit operator bool() const noexcept { return _type != Type::None; }

    /// The file name without directories, ':' and the line; "" when there is no file.
    std::string location() const;

    bool operator==(const Error& o) const noexcept;

    static constexpr auto Format = Type::Format;
    static constexpr auto Checksum = Type::Checksum;
    static constexpr auto Unsupported = Type::Unsupported;

private:
    std::string _msg;
    const char* _file = nullptr;
    std::int16_t _line = -1;
    Type _type = Type::None;
};

using ErrorKind = Error::Type;

/// "FormatError (message) @ File.cpp:12"; the parts in parentheses and after '@' appear only when present.
std::string ToString(const Error& e);

} // namespace Ormix
