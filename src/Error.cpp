/*
 * Copyright 2026 Ormix developers
 */
#include "Error.h"

#include <cstring>

namespace Ormix {

// Compares errors and turns them into text; ToString takes the place from location() and leaves it
// out when that is empty.
std::string Error::location() const
{
    if (!_file) return {};
    std::string file = _file;
    auto pos = file.find_last_of("/\\");
    if (pos != std::string::npos) file.erase(0, pos + 1);
    return file + ":" + std::to_string(_line);
}

bool Error::operator==(const Error& o) const noexcept
{
    // Equal pointers cover two missing files; strcmp matches equal paths stored at different
    // addresses.
    auto sameFile = _file == o._file || (_file && o._file && std::strcmp(_file, o._file) == 0);
    return _type == o._type && _msg == o._msg && sameFile && _line == o._line;
}

std::string ToString(const Error& e)
{
    static const char* const names[] = {"", "FormatError", "ChecksumError", "Unsupported"};
    // The mask keeps the index inside the four names.
    std::string ret = names[static_cast<int>(e.type()) & 3];
    if (!e.msg().empty()) ret += " (" + e.msg() + ")";
    if (auto loc = e.location(); !loc.empty()) ret += " @ " + loc;
    return ret;
}

} // namespace Ormix
