/*
 * Copyright 2026 Ormix developers
 */

#include "QRMaskUtil.h"

#include <cstdint>
#include <cstdlib>

namespace Ormix::QRCode::MaskUtil {

namespace {

constexpr bool IsDark(Trit t) noexcept { return t.value == Trit::true_v; }

// Penalty rules 1 (runs) and 3 (finder-like sequences) along one row or column of n modules, `stride` apart.
int LinePenalty(const Trit* line, int n, int stride)
{
    constexpr std::uint32_t FINDER_LIKE = 0b1011101; // dark, light, dark, dark, dark, light, dark
    int penalty = 0;
    int run = 0;
    bool prev = false;
    // The last 15 modules: 4 before a candidate sequence, its 7 modules, 4 after it. Modules beyond the ends
    // of the line shift in as light, so a sequence at an edge sees light on that side.
    std::uint32_t window = 0;
    for (int i = 0; i < n + 4; ++i) {
        const bool dark = i < n && IsDark(line[static_cast<std::ptrdiff_t>(i) * stride]);
        if (i < n) {
            if (i > 0 && dark == prev) {
                ++run;
            } else {
                if (run >= 5) penalty += run - 2;
                run = 1;
                prev = dark;
            }
        }
        window = ((window << 1) | dark) & 0x7FFF;
        if (i >= 10 && ((window >> 4) & 0x7F) == FINDER_LIKE && ((window >> 11) == 0 || (window & 0xF) == 0))
            penalty += 40;
    }
    if (run >= 5) penalty += run - 2;
    return penalty;
}

} // namespace

int CalculateMaskPenalty(const Matrix<Trit>& matrix)
{
    const int width = matrix.width();
    const int height = matrix.height();
    if (width == 0 || height == 0) return 0;
    const Trit* cells = matrix.data();

    int penalty = 0;
    for (int y = 0; y < height; ++y) penalty += LinePenalty(cells + static_cast<std::ptrdiff_t>(y) * width, width, 1);
    for (int x = 0; x < width; ++x) penalty += LinePenalty(cells + x, height, width);

    for (int y = 0; y + 1 < height; ++y) {
        const Trit* top = cells + static_cast<std::ptrdiff_t>(y) * width;
        const Trit* bottom = top + width;
        for (int x = 0; x + 1 < width; ++x) {
            const bool v = IsDark(top[x]);
            if (IsDark(top[x + 1]) == v && IsDark(bottom[x]) == v && IsDark(bottom[x + 1]) == v) penalty += 3;
        }
    }

    std::int64_t dark = 0;
    for (const Trit& t : matrix) dark += IsDark(t);
    const std::int64_t total = static_cast<std::int64_t>(width) * height;
    penalty += static_cast<int>(10 * (std::llabs(2 * dark - total) * 10 / total));
    return penalty;
}

} // namespace Ormix::QRCode::MaskUtil
