/*
 * Copyright 2026 Ormix developers
 */
#include "GlobalHistogramBinarizer.h"

#include <cstdint>
#include <cstring>
#include <vector>

namespace Ormix {

GlobalHistogramBinarizer::~GlobalHistogramBinarizer() = default;

int GlobalHistogramBinarizer::EstimateBlackPoint(const Histogram& buckets) noexcept
{
    // The tallest bucket is the first peak.
    int firstPeak = 0;
    std::int64_t maxCount = buckets[0];
    for (int x = 1; x < LUMINANCE_BUCKETS; ++x)
        if (buckets[x] > maxCount) {
            firstPeak = x;
            maxCount = buckets[x];
        }

    // The second peak is tall and far from the first one: maximize count * distance^2.
    int secondPeak = 0;
    std::int64_t secondPeakScore = 0;
    for (int x = 0; x < LUMINANCE_BUCKETS; ++x) {
        std::int64_t distance = x - firstPeak;
        std::int64_t score = buckets[x] * distance * distance;
        if (score > secondPeakScore) {
            secondPeak = x;
            secondPeakScore = score;
        }
    }

    if (firstPeak > secondPeak) std::swap(firstPeak, secondPeak);

    // Peaks this close mean a low-contrast image, most likely without a symbol.
    if (secondPeak - firstPeak <= LUMINANCE_BUCKETS / 16) return -1;

    // The valley: deep, far from the white peak and closer to the black one.
    int bestValley = secondPeak - 1;
    std::int64_t bestValleyScore = -1;
    for (int x = secondPeak - 1; x > firstPeak; --x) {
        std::int64_t fromFirst = x - firstPeak;
        std::int64_t score = fromFirst * fromFirst * (secondPeak - x) * (maxCount - buckets[x]);
        if (score > bestValleyScore) {
            bestValley = x;
            bestValleyScore = score;
        }
    }

    return bestValley << LUMINANCE_SHIFT;
}

std::shared_ptr<const BitMatrix> GlobalHistogramBinarizer::getBlackMatrix() const
{
    // Sample the middle three fifths of four rows spread over the image.
    Histogram buckets{};
    const int w = width(), h = height();
    const int stride = _buffer.pixStride(), channel = ChannelOffset(_buffer);
    if (w < 1 || h < 1) return {};
    for (int k = 1; k < 5; ++k) {
        const int y = static_cast<int>(std::int64_t{h} * k / 5);
        const int left = w / 5, right = static_cast<int>(std::int64_t{w} * 4 / 5);
        const auto* p = _buffer.data(left, y) + channel;
        for (int x = left; x < right; ++x, p += stride) buckets[*p >> LUMINANCE_SHIFT]++;
    }

    int blackPoint = EstimateBlackPoint(buckets);
    if (blackPoint < 0) return {};

    return std::make_shared<BitMatrix>(binarize(static_cast<std::uint8_t>(blackPoint)));
}

bool GlobalHistogramBinarizer::getPatternRow(int row, int rotation, PatternRow& res) const
{
    const auto view = _buffer.rotated(rotation);
    const int w = view.width();
    if (w < 3 || w > MaxPatternRowLength || row < 0 || row >= view.height()) return false;

    // Per-thread scratch memory: the row's luminance, gathered at its pixel stride, and its black/white cells.
    struct Scratch
    {
        std::vector<std::uint8_t> lum, bits;
    };
    thread_local Scratch scratch;
    auto& lum = scratch.lum;
    auto& bits = scratch.bits;
    lum.resize(static_cast<std::size_t>(w));
    bits.resize(static_cast<std::size_t>(w));

    // Raw pointers: byte stores could otherwise alias the vectors' own members and force reloads.
    std::uint8_t* __restrict L = lum.data();
    std::uint8_t* __restrict B = bits.data();

    // Gather the row and count it into four interleaved histograms, which keeps consecutive increments of one
    // bucket from waiting on each other.
    std::array<std::array<int, LUMINANCE_BUCKETS>, 4> partial{};
    const int stride = view.pixStride();
    const auto* p = view.data(0, row) + ChannelOffset(view);
    if (stride == 1)
        std::memcpy(L, p, static_cast<std::size_t>(w));
    else
        for (int x = 0; x < w; ++x, p += stride) L[x] = *p;
    int x = 0;
    for (; x + 4 <= w; x += 4) {
        partial[0][L[x] >> LUMINANCE_SHIFT]++;
        partial[1][L[x + 1] >> LUMINANCE_SHIFT]++;
        partial[2][L[x + 2] >> LUMINANCE_SHIFT]++;
        partial[3][L[x + 3] >> LUMINANCE_SHIFT]++;
    }
    for (; x < w; ++x) partial[0][L[x] >> LUMINANCE_SHIFT]++;
    Histogram buckets;
    for (int i = 0; i < LUMINANCE_BUCKETS; ++i)
        buckets[i] = partial[0][i] + partial[1][i] + partial[2][i] + partial[3][i];

    const int bp = EstimateBlackPoint(buckets);
    if (bp <= 1) return false;

    // Sharpen with the kernel (-1 4 -1) / 2 so that thin bars survive a blurred image.
    B[0] = L[0] < bp;
    for (int i = 1; i < w - 1; ++i) B[i] = (4 * L[i] - L[i - 1] - L[i + 1]) / 2 < bp;
    B[w - 1] = L[w - 1] < bp;

    GetPatternRow(bits.data(), bits.data() + w, res);
    return true;
}

} // namespace Ormix
