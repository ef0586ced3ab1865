/*
 * Copyright 2026 Ormix developers
 */
#pragma once

// Small PDF417 symbols as module rows (hex digits, leftmost module in the high bit), made by an independent
// encoder (zint 2.11.1, "--dump"), and a renderer for them.

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

namespace Ormix::Pdf417::Test {

// zint -b 55 --secure=2 --cols=4 -d "PDF417 fixture: Hello, World! 12345"
inline const std::vector<std::string> HELLO_WORLD = {
    "FF547D5F2B9C1DD98FB5E50C1BA9C1FD148", "FF547EA3BCBB905E297EE667A3D481FD148", "FF546A7C2333D1E12CFB6489E3A8FDFD148",
    "FF546BCFB411920D8C76441442BEF9FD148", "FF5475C321785C832B7EC605D3D739FD148", "FF547AF233ED9F5ECA20F6D07BAFA1FD148",
    "FF5474EFB9C45919CB7CF71A329CE1FD148", "FF547D2C29E41E510F334741DABF71FD148",
};

// zint -b 56 --cols=3 -d "compact 0123456789"
inline const std::vector<std::string> COMPACT = {
    "FF547D5F3ADE1059889EF4", "FF547D4639035E9B0C1744", "FF5454F03ABF14CF8A08F4", "FF546BCFBDA1D913086324",
    "FF546B842FD615F8EF2E74", "FF547D7B27851991E9C6E4", "FF5474EFABCF18898CEC84",
};

// zint -b 55 --structapp=2,3,17053 -d "part two"
inline const std::vector<std::string> MACRO_2_OF_3 = {
    "FF547D5F3ACF18258F59F7D5F3FA29", "FF547EA3B33C5BBE8F60D7A903FA29", "FF5454F031F25C7EAD0BE751FBFA29",
    "FF546BCFBA1712E38D3386BCFBFA29", "FF5475C327E99FAB8D3C37AE73FA29", "FF547D7B3E8E570CEB02775F43FA29",
    "FF5474EFAE7DD79E8D9B074EFBFA29", "FF547D2C3D9A179BEF4D857EE3FA29",
};

/// A grey picture of module rows: `module` pixels per module, rows of 3 modules, `quiet` modules of white around,
/// turned by `degrees` about its centre (nearest module), in a canvas of at least the turned size.
struct Picture
{
    int width = 0, height = 0;
    std::vector<std::uint8_t> pixels;
};

inline bool ModuleAt(const std::vector<std::string>& rows, int x, int y)
{
    if (y < 0 || y >= static_cast<int>(rows.size()) || x < 0 || x >= static_cast<int>(rows[y].size()) * 4) return false;
    int nibble = std::stoi(rows[y].substr(x / 4, 1), nullptr, 16);
    return (nibble >> (3 - x % 4)) & 1;
}

inline int ModuleWidth(const std::vector<std::string>& rows)
{
    int w = 0;
    for (int y = 0; y < static_cast<int>(rows.size()); ++y)
        for (int x = 0; x < static_cast<int>(rows[y].size()) * 4; ++x)
            if (ModuleAt(rows, x, y)) w = std::max(w, x + 1);
    return w;
}

inline Picture Render(const std::vector<std::string>& rows, double module = 3, double degrees = 0, int quiet = 4)
{
    const double symW = (ModuleWidth(rows) + 2 * quiet) * module;
    const double symH = (static_cast<int>(rows.size()) * 3 + 2 * quiet) * module;
    const double a = degrees * 3.14159265358979323846 / 180;
    double c = std::cos(a), s = std::sin(a);
    const bool quarter = std::fmod(degrees, 90) == 0; // exact, so that no pixel lands on a module edge
    if (quarter) {
        c = std::round(c);
        s = std::round(s);
    }
    Picture p;
    p.width = static_cast<int>(std::ceil(std::abs(symW * c) + std::abs(symH * s))) + (quarter ? 0 : 2);
    p.height = static_cast<int>(std::ceil(std::abs(symW * s) + std::abs(symH * c))) + (quarter ? 0 : 2);
    p.pixels.assign(static_cast<size_t>(p.width) * p.height, 255);
    for (int y = 0; y < p.height; ++y)
        for (int x = 0; x < p.width; ++x) {
            // Back from the canvas to the unturned symbol.
            double dx = x + 0.5 - p.width / 2.0, dy = y + 0.5 - p.height / 2.0;
            double u = c * dx + s * dy + symW / 2, v = -s * dx + c * dy + symH / 2;
            int mx = static_cast<int>(std::floor(u / module)) - quiet;
            int my = static_cast<int>(std::floor(v / module)) - quiet;
            if (my >= 0 && ModuleAt(rows, mx, my / 3)) p.pixels[static_cast<size_t>(y) * p.width + x] = 0;
        }
    return p;
}

} // namespace Ormix::Pdf417::Test
