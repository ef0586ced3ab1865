// Binarization and luminance preparation on synthetic camera-like images. Every benchmark also reports
// `xMemcpy`: its time per iteration divided by the time of one memcpy of the same luminance buffer (the
// memory-bandwidth limit).
#include "GlobalHistogramBinarizer.h"
#include "HybridBinarizer.h"
#include "ImageView.h"
#include "LumImagePyramid.h"
#include "ReaderOptions.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstring>
#include <map>
#include <memory>
#include <vector>

using namespace Ormix;

namespace {

// Times how fast an image becomes a grey buffer, a bit matrix, run-length rows or a stack of
// scaled layers. Each benchmark reads width and height from its arguments, fetches its input from
// Lum or Rgb before the timed loop and calls ReportRatio after it. Lum, Rgb and MemcpySeconds each
// keep one result per size in a local static map, so benchmarks of the same size share one picture
// and one memcpy reference, and building them stays out of the measured time.
struct Size
{
    int w, h;
};
// SizeArgs turns each entry into one run of every benchmark that applies it. BM_LumImagePyramid
// lists the same sizes itself, so a change here must be repeated there.
constexpr Size Sizes[] = {{640, 480}, {1920, 1080}, {4000, 3000}};

// A grey image with a lighting gradient, a vignette-like falloff, a field of random dark modules (like a large
// 2D symbol) and a bar pattern, plus noise.
LumImage MakeLum(int w, int h)
{
    LumImage img(w, h);
    // The fixed seed gives the same picture on every run, which keeps timings comparable.
    std::uint32_t seed = 12345;
    // The module size grows with the width: 4 pixels at 640, 12 at 1920 and 25 at 4000.
    const int module = std::max(3, w / 160);
    for (int y = 0; y < h; ++y) {
        auto* row = img.data(0, y);
        for (int x = 0; x < w; ++x) {
            seed = seed * 1664525u + 1013904223u;
            int v = 90 + 100 * x / w + 40 * y / h;
            const int mx = x / module, my = y / module;
            // The hash depends on mx and my alone, so all pixels of a module agree. This field
            // ends before w / 2 and the bars start after 5 * w / 8, so no pixel is darkened twice.
            if (x > w / 8 && x < w / 2 && y > h / 8 && y < 7 * h / 8 && ((mx * 7919 + my * 104729) >> 3) % 2) v -= 110;
            if (x > 5 * w / 8 && x < 7 * w / 8 && (x / module) % 3 == 0) v -= 100;
            // The top four bits of the seed give 0 to 15, hence noise from -8 to 7.
            v += static_cast<int>(seed >> 28) - 8;
            // Clamping matters at the dark end: near x = w / 8 and y = h / 8 the base is 107, a
            // dark module makes it -3 and noise can lower it to -11, which would otherwise wrap to
            // a bright value.
            row[x] = static_cast<std::uint8_t>(std::clamp(v, 0, 255));
        }
    }
    return img;
}

const LumImage& Lum(int w, int h)
{
    static std::map<std::pair<int, int>, std::unique_ptr<LumImage>> cache;
    // operator[] inserts an empty pointer for a new size, which the next line fills. The returned
    // reference stays valid because entries are never removed.
    auto& p = cache[{w, h}];
    if (!p) p = std::make_unique<LumImage>(MakeLum(w, h));
    return *p;
}

const Image& Rgb(int w, int h)
{
    static std::map<std::pair<int, int>, std::unique_ptr<Image>> cache;
    auto& p = cache[{w, h}];
    if (!p) {
        const auto& lum = Lum(w, h);
        p = std::make_unique<Image>(w, h, ImageFormat::RGB);
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) {
                auto v = *lum.data(x, y);
                auto* px = p->data(x, y);
                // The three channels differ in value and direction: a grey of 200 becomes 200, 155
                // and 66.
                px[0] = v;
                px[1] = static_cast<std::uint8_t>(255 - v / 2);
                px[2] = static_cast<std::uint8_t>(v / 3);
            }
    }
    return *p;
}

// The best time of one memcpy of a w x h luminance buffer, in seconds.
double MemcpySeconds(int w, int h)
{
    static std::map<std::pair<int, int>, double> cache;
    auto it = cache.find({w, h});
    if (it != cache.end()) return it->second;
    const auto& src = Lum(w, h);
    const std::size_t n = static_cast<std::size_t>(w) * h;
    // Filling the buffer touches its pages now, so the first timed copy does not pay for that.
    std::vector<std::uint8_t> dst(n, 1);
    double best = 1e9;
    for (int i = 0; i < 50; ++i) {
        auto t0 = std::chrono::steady_clock::now();
        std::memcpy(dst.data(), src.data(), n);
        // These two calls make the compiler treat the copied bytes as used, so it cannot drop the
        // memcpy.
        benchmark::DoNotOptimize(dst.data());
        benchmark::ClobberMemory();
        auto t1 = std::chrono::steady_clock::now();
        // The minimum of 50 copies filters out interruptions by other work on the machine.
        best = std::min(best, std::chrono::duration<double>(t1 - t0).count());
    }
    return cache[{w, h}] = best;
}

void ReportRatio(benchmark::State& state, int w, int h)
{
    // Rate of (iterations * memcpy seconds), inverted: elapsed / (iterations * memcpy) = time per memcpy.
    state.counters["xMemcpy"] = benchmark::Counter(static_cast<double>(state.iterations()) * MemcpySeconds(w, h),
                                                   benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    // The cast comes first so that the product is 64 bits wide: at 4000 x 3000, 179 iterations
    // already exceed a 32-bit int. The count is one byte per pixel, for RGB input too.
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * w * h);
}

void SizeArgs(benchmark::internal::Benchmark* b)
{
    for (auto s : Sizes) b->Args({s.w, s.h});
    b->Unit(benchmark::kMicrosecond);
}

void BM_Memcpy(benchmark::State& state)
{
    const int w = static_cast<int>(state.range(0)), h = static_cast<int>(state.range(1));
    const auto& src = Lum(w, h);
    const std::size_t n = static_cast<std::size_t>(w) * h;
    std::vector<std::uint8_t> dst(n, 1);
    for (auto _ : state) {
        std::memcpy(dst.data(), src.data(), n);
        benchmark::DoNotOptimize(dst.data());
        benchmark::ClobberMemory();
    }
    // The reference is a best time and this loop yields an average, so expect a ratio around 1 or
    // somewhat above.
    ReportRatio(state, w, h);
}
BENCHMARK(BM_Memcpy)->Apply(SizeArgs);

void BM_HybridMatrix(benchmark::State& state)
{
    const int w = static_cast<int>(state.range(0)), h = static_cast<int>(state.range(1));
    const auto& img = Lum(w, h);
    for (auto _ : state) {
        // A new binarizer in each round puts its construction into the time and keeps a round from
        // reusing results held by the previous one.
        HybridBinarizer bitmap(img);
        benchmark::DoNotOptimize(bitmap.getBitMatrix());
    }
    ReportRatio(state, w, h);
}
BENCHMARK(BM_HybridMatrix)->Apply(SizeArgs);

void BM_GlobalHistogramMatrix(benchmark::State& state)
{
    const int w = static_cast<int>(state.range(0)), h = static_cast<int>(state.range(1));
    const auto& img = Lum(w, h);
    for (auto _ : state) {
        GlobalHistogramBinarizer bitmap(img);
        benchmark::DoNotOptimize(bitmap.getBitMatrix());
    }
    ReportRatio(state, w, h);
}
BENCHMARK(BM_GlobalHistogramMatrix)->Apply(SizeArgs);

// Every pixel row of the image as run-length rows.
template <typename Binarizer>
void BM_PatternRows(benchmark::State& state)
{
    const int w = static_cast<int>(state.range(0)), h = static_cast<int>(state.range(1));
    const auto& img = Lum(w, h);
    // Unlike in the matrix benchmarks, one binarizer serves all rounds, so its construction is not
    // timed.
    Binarizer bitmap(img);
    PatternRow row;
    for (auto _ : state) {
        int n = 0;
        for (int y = 0; y < h; ++y) n += bitmap.getPatternRow(y, 0, row);
        benchmark::DoNotOptimize(n);
    }
    ReportRatio(state, w, h);
}
BENCHMARK(BM_PatternRows<HybridBinarizer>)->Name("BM_HybridPatternRows")->Apply(SizeArgs);
BENCHMARK(BM_PatternRows<GlobalHistogramBinarizer>)->Name("BM_GlobalHistogramRows")->Apply(SizeArgs);

void BM_SetupLumImageViewRGB(benchmark::State& state)
{
    const int w = static_cast<int>(state.range(0)), h = static_cast<int>(state.range(1));
    const auto& rgb = Rgb(w, h);
    ReaderOptions opts;
    for (auto _ : state) {
        // Declared inside the loop, so each round starts with an empty image.
        LumImage lum;
        benchmark::DoNotOptimize(SetupLumImageView(rgb, lum, opts).data());
    }
    ReportRatio(state, w, h);
}
BENCHMARK(BM_SetupLumImageViewRGB)->Apply(SizeArgs);

void BM_LumImagePyramid(benchmark::State& state)
{
    const int w = static_cast<int>(state.range(0)), h = static_cast<int>(state.range(1));
    const int factor = static_cast<int>(state.range(2));
    const auto& img = Lum(w, h);
    for (auto _ : state) {
        LumImagePyramid pyramid(img, 500, factor);
        benchmark::DoNotOptimize(pyramid.layers.back().data());
    }
    ReportRatio(state, w, h);
}
// One ArgsProduct call per size pairs it with both factors, six runs in all. A single product over
// all widths and heights would also create mixed sizes such as 640 x 1080.
BENCHMARK(BM_LumImagePyramid)
    ->ArgsProduct({{640}, {480}, {2, 3}})
    ->ArgsProduct({{1920}, {1080}, {2, 3}})
    ->ArgsProduct({{4000}, {3000}, {2, 3}})
    ->Unit(benchmark::kMicrosecond);

} // namespace
