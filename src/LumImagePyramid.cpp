/*
 * Copyright 2026 Ormix developers
 */
#include "LumImagePyramid.h"

#include "VectorClones.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <stdexcept>
#include <utility>
#include <vector>

namespace Ormix {

namespace {

// One loop per common layout, with the channel offsets and the pixel stride known at compile time and indexed
// loads, so that the compiler vectorizes it. The templates are inlined into plain functions, which are also
// compiled for AVX2 (wider vectors and byte shuffles for the interleaved loads; see VectorClones.h).
template <int PS, int R, int G, int B>
[[gnu::always_inline]] inline void ConvertRowBody(const std::uint8_t* __restrict src, std::uint8_t* __restrict dst,
                                                  int w)
{
    // The unsigned bytes go through 16-bit arithmetic with the same result as RGBToLum. For pure
    // red (255, 0, 0) the low part is 12750, whose high byte is 49, and (255 + 49 + 2) >> 2 gives
    // 76.
    for (int x = 0; x < w; ++x) dst[x] = Detail::RGBToLum16(src[PS * x + R], src[PS * x + G], src[PS * x + B]);
}

using ConvertRowFn = void (*)(const std::uint8_t*, std::uint8_t*, int);

ORMIX_VECTOR_CLONES void ConvertRowRGB(const std::uint8_t* __restrict src, std::uint8_t* __restrict dst, int w)
{
    ConvertRowBody<3, 0, 1, 2>(src, dst, w);
}

// The offsets 2, 1, 0 must agree with those encoded in ImageFormat::BGR, where red is the third
// byte.
ORMIX_VECTOR_CLONES void ConvertRowBGR(const std::uint8_t* __restrict src, std::uint8_t* __restrict dst, int w)
{
    ConvertRowBody<3, 2, 1, 0>(src, dst, w);
}

// The fourth byte of each pixel is skipped, so this also serves RGBX, which is the same enum
// value.
ORMIX_VECTOR_CLONES void ConvertRowRGBA(const std::uint8_t* __restrict src, std::uint8_t* __restrict dst, int w)
{
    ConvertRowBody<4, 0, 1, 2>(src, dst, w);
}

// Each row start comes from the view, so padded or negative row strides work. The pixel stride is
// fixed inside convertRow and not checked here; the caller must have matched it.
void ConvertFixed(const ImageView& iv, LumImage& lum, ConvertRowFn convertRow)
{
    for (int y = 0; y < iv.height(); ++y) convertRow(iv.data(0, y), lum.data(0, y), iv.width());
}

// Handles whatever layout and stride the fixed loops do not, such as an RGB view rotated by 180
// degrees, whose pixel stride is -3. For LumA all three offsets are 0, and since the weights add
// up to 1024 the result is the luminance byte itself.
void ConvertGeneral(const ImageView& iv, LumImage& lum)
{
    const int ps = iv.pixStride();
    const int r = redIndex(iv.format()), g = greenIndex(iv.format()), b = blueIndex(iv.format());
    for (int y = 0; y < iv.height(); ++y) {
        const std::uint8_t* src = iv.data(0, y);
        std::uint8_t* dst = lum.data(0, y);
        for (int x = 0; x < iv.width(); ++x, src += ps) dst[x] = RGBToLum(src[r], src[g], src[b]);
    }
}

// Gathers luminance bytes that are not adjacent into dense rows. A view rotated by 90 degrees, for
// example, steps by a negated row stride from one pixel to the next.
void CopyLum(const ImageView& iv, LumImage& lum)
{
    const int ps = iv.pixStride();
    for (int y = 0; y < iv.height(); ++y) {
        const std::uint8_t* src = iv.data(0, y);
        std::uint8_t* dst = lum.data(0, y);
        for (int x = 0; x < iv.width(); ++x, src += ps) dst[x] = *src;
    }
}

// One output row of the rounded N x N block means of dense luminance rows r0 .. r(N-1) (unused ones are null).
// 16-bit sums suffice (16 * 255 + 8), which doubles the vector width.
template <int N>
[[gnu::always_inline]] inline void
DownscaleDenseRowBody(const std::uint8_t* __restrict r0, const std::uint8_t* __restrict r1,
                      const std::uint8_t* __restrict r2, const std::uint8_t* __restrict r3,
                      std::uint8_t* __restrict out, int w)
{
    const std::uint8_t* __restrict rows[4] = {r0, r1, r2, r3};
    for (int x = 0; x < w; ++x) {
        // Starting at half the divisor makes the truncating division round to nearest: for N = 3,
        // nine pixels adding up to 14 give (14 + 4) / 9 = 2.
        std::uint16_t sum = (N * N) / 2;
        for (int i = 0; i < N; ++i)
            for (int j = 0; j < N; ++j) sum = static_cast<std::uint16_t>(sum + rows[i][N * x + j]);
        out[x] = static_cast<std::uint8_t>(sum / (N * N));
    }
}

#define ORMIX_DOWNSCALE_ROW(N)                                                                                         \
    ORMIX_VECTOR_CLONES void DownscaleDenseRow##N(                                                                     \
        const std::uint8_t* __restrict r0, const std::uint8_t* __restrict r1, const std::uint8_t* __restrict r2,       \
        const std::uint8_t* __restrict r3, std::uint8_t* __restrict out, int w)                                        \
    {                                                                                                                  \
        DownscaleDenseRowBody<N>(r0, r1, r2, r3, out, w);                                                              \
    }
// One instance is needed for every factor that addLayer accepts.
ORMIX_DOWNSCALE_ROW(2)
ORMIX_DOWNSCALE_ROW(3)
ORMIX_DOWNSCALE_ROW(4)
#undef ORMIX_DOWNSCALE_ROW

template <int N>
void DownscaleDenseRow(const std::uint8_t* r0, const std::uint8_t* r1, const std::uint8_t* r2, const std::uint8_t* r3,
                       std::uint8_t* out, int w)
{
    // The final branch takes every N other than 2 and 3, so a new factor needs its own branch
    // here.
    if constexpr (N == 2)
        DownscaleDenseRow2(r0, r1, r2, r3, out, w);
    else if constexpr (N == 3)
        DownscaleDenseRow3(r0, r1, r2, r3, out, w);
    else
        DownscaleDenseRow4(r0, r1, r2, r3, out, w);
}

// The rounded mean of the N x N blocks of `src`, reading the first byte of each pixel. PS is the pixel stride
// when known at compile time (1 for dense luminance), else 0 and `src.pixStride()` is used.
template <int N, int PS>
void Downscale(const ImageView& src, LumImage& dst)
{
    const int ps = PS ? PS : src.pixStride();
    for (int dy = 0; dy < dst.height(); ++dy) {
        const std::uint8_t* rows[4] = {};
        // These rows stay inside the source because the target height is the source height divided
        // by N, rounded down. With 101 rows and N = 3 there are 33 output rows, the last one reads
        // rows 96 to 98, and rows 99 and 100 are dropped.
        for (int i = 0; i < N; ++i) rows[i] = src.data(0, dy * N + i);
        std::uint8_t* out = dst.data(0, dy);
        if constexpr (PS == 1) {
            DownscaleDenseRow<N>(rows[0], rows[1], rows[2], rows[3], out, dst.width());
        } else {
            for (int dx = 0; dx < dst.width(); ++dx) {
                int sum = (N * N) / 2;
                for (int i = 0; i < N; ++i)
                    for (int j = 0; j < N; ++j) sum += rows[i][(static_cast<std::ptrdiff_t>(dx) * N + j) * ps];
                out[dx] = static_cast<std::uint8_t>(sum / (N * N));
            }
        }
    }
}

// Picks the dense loop at run time. Only the pyramid's first layer can have another pixel stride,
// since the later ones are dense LumImage buffers.
template <int N>
void Downscale(const ImageView& src, LumImage& dst)
{
    if (src.pixStride() == 1)
        Downscale<N, 1>(src, dst);
    else
        Downscale<N, 0>(src, dst);
}

[[noreturn]] void ThrowInvalidFactor() { throw std::invalid_argument("Invalid ReaderOptions::downscaleFactor"); }

} // namespace

// Returns either the view it was given or a view into `lum`, so both the caller's pixels and `lum`
// must stay alive while the result is used. A conversion replaces the previous contents of `lum`,
// which ends views taken of them.
ImageView SetupLumImageView(ImageView iv, LumImage& lum, const ReaderOptions& opts)
{
    if (iv.format() == ImageFormat::None) throw std::invalid_argument("Invalid image format");

    // The threshold binarizers read the green byte themselves.
    if (opts.binarizer() != Binarizer::Hybrid && opts.binarizer() != Binarizer::GlobalHistogram) return iv;

    const auto format = iv.format();
    const int ps = iv.pixStride();
    // Padding between rows does not matter here, only adjacent pixels do, so no copy is made.
    if (format == ImageFormat::Lum && ps == 1) return iv;

    lum = LumImage(iv.width(), iv.height());
    if (format == ImageFormat::Lum)
        CopyLum(iv, lum);
    else if (format == ImageFormat::RGB && ps == 3)
        ConvertFixed(iv, lum, ConvertRowRGB);
    else if (format == ImageFormat::BGR && ps == 3)
        ConvertFixed(iv, lum, ConvertRowBGR);
    else if (format == ImageFormat::RGBA && ps == 4)
        ConvertFixed(iv, lum, ConvertRowRGBA);
    else
        ConvertGeneral(iv, lum);
    // Only the ImageView part is returned; the pixels remain owned by `lum`.
    return lum;
}

// Layer 0 is the input view itself, and each further layer shrinks the one before it until the
// longer side is at most `threshold`. With threshold 500 and factor 3, 4000 x 3000 is followed by
// 1333 x 1000 and 444 x 333. A threshold of 0 or less leaves just the input.
LumImagePyramid::LumImagePyramid(const ImageView& iv, int threshold, int factor)
{
    if (factor < 2) ThrowInvalidFactor();

    layers.push_back(iv);
    if (threshold <= 0) return;
    auto last = [this] { return layers.back(); };
    // The shorter side must be at least `factor`, or the division in addLayer would give a size of
    // 0, which the Image constructor rejects. A long thin image may therefore end above the
    // threshold.
    while (std::max(last().width(), last().height()) > threshold && std::min(last().width(), last().height()) >= factor)
        addLayer(factor);
}

void LumImagePyramid::addLayer(int factor)
{
    if (factor < 2 || factor > 4) ThrowInvalidFactor();

    // Held by value, so that growing `layers` below cannot invalidate it before the pixels are
    // read.
    const ImageView src = layers.back();
    auto& dst = buffers.emplace_back(src.width() / factor, src.height() / factor);
    // The view is stored before its pixels are computed; it shares the buffer's memory, so the
    // layer shows what Downscale writes afterwards.
    layers.push_back(dst);
    // Turns the run-time factor into a template argument; the cases must cover the range checked
    // above, or a layer would stay all zero.
    switch (factor) {
    case 2:
        Downscale<2>(src, dst);
        break;
    case 3:
        Downscale<3>(src, dst);
        break;
    case 4:
        Downscale<4>(src, dst);
        break;
    }
}

} // namespace Ormix
