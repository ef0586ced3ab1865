/*
 * Copyright 2026 Ormix developers
 */
// Upscaled() lives apart from the rest of LumImagePyramid.cpp, which is built at -O3: at -O3 g++ 12 turns its blocks
// of 16 into slower code than at the -O2 of release builds (2.5 times the instructions).
#include "LumImagePyramid.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <utility>
#include <vector>

namespace Ormix {

namespace {

struct UpscaleTap
{
    int a, b, wb; // the neighbours and the weight of b, in 1/(2 factor)
};

// Output pixel o lies at (2 o + 1 - factor) / (2 factor) in the input.
std::vector<UpscaleTap> UpscaleTaps(int n, int factor)
{
    const int one = 2 * factor;
    std::vector<UpscaleTap> res(static_cast<std::size_t>(n) * factor);
    for (int o = 0; o < n * factor; ++o) {
        int pos = std::clamp(2 * o + 1 - factor, 0, (n - 1) * one);
        int a = std::min(pos / one, n - 2);
        res[o] = {a, a + 1, pos - a * one};
    }
    return res;
}

// Separable: each input row is interpolated along x once (kept while output rows still need it), then each output
// row blends two of those. The sums are those of the direct two-by-two formula, so the result is the same. Both
// passes fit 16 bits for factors up to 3 (9198 at most); a compile-time factor (0: any, given at run time) turns
// the division into a multiplication, and lets the compiler vectorize the blend.
template <int FACTOR, typename Sum>
void UpscaleInto(const ImageView& view, int runtimeFactor, bool inverted, LumImage& res)
{
    const int factor = FACTOR ? FACTOR : runtimeFactor;
    const int one = 2 * factor;
    const int w = view.width(), h = view.height(), ps = view.pixStride();
    const int channel = ps == 1 ? 0 : greenIndex(view.format());
    const auto xs = UpscaleTaps(w, factor), ys = UpscaleTaps(h, factor);
    const int ow = w * factor;
    // Outputs [lo, hi) lie between two input pixels without clamping: there, output o + factor has the taps of
    // output o moved on by one pixel, which spares the table look-ups.
    const int lo = factor, hi = ow - factor;
    std::vector<Sum> rows(2 * static_cast<std::size_t>(ow));
    int cached[2] = {-1, -1};
    auto interpolated = [&](int y) -> const Sum* {
        for (int i = 0; i < 2; ++i)
            if (cached[i] == y) return rows.data() + static_cast<std::size_t>(i) * ow;
        const int i = cached[0] < cached[1] ? 0 : 1; // rows come in ascending order: drop the older one
        cached[i] = y;
        Sum* dst = rows.data() + static_cast<std::size_t>(i) * ow;
        const std::uint8_t* src = view.data(0, y) + channel;
        auto tap = [&](int o) {
            return static_cast<Sum>((one - xs[o].wb) * src[xs[o].a * ps] + xs[o].wb * src[xs[o].b * ps]);
        };
        for (int o = 0; o < std::min(lo, ow); ++o) dst[o] = tap(o);
        if (ps == 1 && hi > lo) {
            int offs[FACTOR ? FACTOR : 1], weights[FACTOR ? FACTOR : 1];
            if constexpr (FACTOR != 0) {
                for (int k = 0; k < FACTOR; ++k) offs[k] = xs[lo + k].a - xs[lo].a, weights[k] = xs[lo + k].wb;
                int o = lo;
                const std::uint8_t* s0 = src + xs[lo].a;
                Sum* d = dst + lo;
                [&]<std::size_t... K>(std::index_sequence<K...>)
                {
                    for (; o + FACTOR <= hi; o += FACTOR, ++s0, d += FACTOR)
                        ((d[K] = static_cast<Sum>((one - weights[K]) * s0[offs[K]] + weights[K] * s0[offs[K] + 1])),
                         ...);
                }
                (std::make_index_sequence<FACTOR>());
                for (; o < hi; ++o) dst[o] = tap(o);
            } else {
                for (int o = lo; o < hi; ++o) dst[o] = tap(o);
            }
        } else {
            for (int o = lo; o < hi; ++o) dst[o] = tap(o);
        }
        for (int o = std::max(lo, hi); o < ow; ++o) dst[o] = tap(o);
        return dst;
    };
    std::uint8_t* out = res.data();
    for (const auto& ty : ys) {
        const Sum* __restrict top = interpolated(ty.a);
        const Sum* __restrict bottom = interpolated(ty.b);
        std::uint8_t* __restrict dst = out;
        const Sum wt = static_cast<Sum>(one - ty.wb), wb = static_cast<Sum>(ty.wb);
        if constexpr (FACTOR != 0) {
            constexpr int ONE2 = 4 * FACTOR * FACTOR;
            const int flip = inverted ? 255 : 0;
            int o = 0;
            // in blocks of 16, which the compiler turns into vector operations
            for (; o + 16 <= ow; o += 16) {
                std::uint8_t block[16];
                for (int k = 0; k < 16; ++k) {
                    auto v = static_cast<Sum>(static_cast<Sum>(wt * top[o + k] + wb * bottom[o + k] + ONE2 / 2) / ONE2);
                    block[k] = static_cast<std::uint8_t>(v ^ flip); // 255 - v for v <= 255
                }
                std::memcpy(dst + o, block, 16);
            }
            for (; o < ow; ++o) {
                auto v = static_cast<Sum>(static_cast<Sum>(wt * top[o] + wb * bottom[o] + ONE2 / 2) / ONE2);
                dst[o] = static_cast<std::uint8_t>(v ^ flip);
            }
        } else {
            const int one2 = one * one;
            for (int o = 0; o < ow; ++o) {
                int v = (wt * top[o] + wb * bottom[o] + one2 / 2) / one2;
                dst[o] = static_cast<std::uint8_t>(inverted ? 255 - v : v);
            }
        }
        out += ow;
    }
}

} // namespace

LumImage Upscaled(const ImageView& view, int factor, bool inverted)
{
    const int w = view.width(), h = view.height();
    if (w < 2 || h < 2 || !view.data() || factor < 2 || (view.pixStride() != 1 && view.format() == ImageFormat::None))
        return {};
    LumImage res(factor * w, factor * h);
    switch (factor) {
    case 2:
        UpscaleInto<2, std::uint16_t>(view, factor, inverted, res);
        break;
    case 3:
        UpscaleInto<3, std::uint16_t>(view, factor, inverted, res);
        break;
    default:
        UpscaleInto<0, int>(view, factor, inverted, res);
        break;
    }
    return res;
}

} // namespace Ormix
