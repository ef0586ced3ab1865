/*
 * Copyright 2026 Ormix developers
 */
#include "HybridBinarizer.h"

#include "VectorClones.h"

#include "ImageView.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>
#include <vector>

namespace Ormix {

HybridBinarizer::~HybridBinarizer() = default;

namespace {

constexpr int BS = HybridBinarizer::BLOCK_SIZE;
static_assert(BS == 8, "the block pass reduces exactly 8 rows and 3 halvings of columns");

// The left (top) pixel of block b: the last block of a row (column) is shifted inward to stay inside the image.
inline int BlockOrigin(int b, int size) noexcept { return std::min(b * BS, size - BS); }

// The loops below take separate restrict-qualified pointers, so that the compiler keeps them in registers and
// vectorizes them into byte min/max/compare instructions. On x86-64 they are also compiled for AVX2 (twice the
// vector width) and the variant is picked at load time.

// Column-wise minimum and maximum of eight rows.
ORMIX_VECTOR_CLONES void ColumnMinMax8(const std::uint8_t* __restrict r0, const std::uint8_t* __restrict r1,
                                       const std::uint8_t* __restrict r2, const std::uint8_t* __restrict r3,
                                       const std::uint8_t* __restrict r4, const std::uint8_t* __restrict r5,
                                       const std::uint8_t* __restrict r6, const std::uint8_t* __restrict r7, int w,
                                       std::uint8_t* __restrict colMin, std::uint8_t* __restrict colMax)
{
    for (int x = 0; x < w; ++x) {
        std::uint8_t mn01 = std::min(r0[x], r1[x]), mx01 = std::max(r0[x], r1[x]);
        std::uint8_t mn23 = std::min(r2[x], r3[x]), mx23 = std::max(r2[x], r3[x]);
        std::uint8_t mn45 = std::min(r4[x], r5[x]), mx45 = std::max(r4[x], r5[x]);
        std::uint8_t mn67 = std::min(r6[x], r7[x]), mx67 = std::max(r6[x], r7[x]);
        colMin[x] = std::min(std::min(mn01, mn23), std::min(mn45, mn67));
        colMax[x] = std::max(std::max(mx01, mx23), std::max(mx45, mx67));
    }
}

// Minimum and maximum of neighbouring pairs: out[i] = op(in[2i], in[2i + 1]) for i < n.
ORMIX_VECTOR_CLONES void HalveMinMax(const std::uint8_t* __restrict inMin, const std::uint8_t* __restrict inMax, int n,
                                     std::uint8_t* __restrict outMin, std::uint8_t* __restrict outMax)
{
    for (int i = 0; i < n; ++i) {
        outMin[i] = std::min(inMin[2 * i], inMin[2 * i + 1]);
        outMax[i] = std::max(inMax[2 * i], inMax[2 * i + 1]);
    }
}

inline std::uint8_t BlockThreshold(std::uint8_t mn, std::uint8_t mx) noexcept
{
    return mx - mn > HybridBinarizer::MIN_DYNAMIC_RANGE ? static_cast<std::uint8_t>((mx + mn) / 2) : 0;
}

ORMIX_VECTOR_CLONES void BlockThresholdRow(const std::uint8_t* __restrict mn, const std::uint8_t* __restrict mx, int n,
                                           std::uint8_t* __restrict out)
{
    for (int i = 0; i < n; ++i) out[i] = BlockThreshold(mn[i], mx[i]);
}

// Step 1: the mid-range of each 8 x 8 block with enough contrast, else 0. The 8 rows of a block row are reduced
// column-wise over the whole width, then the columns by three halvings into aligned groups of 8; only the
// shifted last block (when the width is not a multiple of 8) is reduced on its own.
void BlockThresholds(const ImageView& iv, int subW, int subH, std::uint8_t* thresholds)
{
    const int w = iv.width(), h = iv.height();
    const int aligned = w / BS; // blocks starting at a multiple of 8
    std::vector<std::uint8_t> buf(4 * static_cast<std::size_t>(w));
    std::uint8_t* colMin = buf.data();
    std::uint8_t* colMax = colMin + w;
    std::uint8_t* halfMin = colMax + w;
    std::uint8_t* halfMax = halfMin + w / 2;
    std::uint8_t* quarterMin = halfMax + w / 2;
    std::uint8_t* quarterMax = quarterMin + w / 4;
    std::uint8_t* blockMin = quarterMax + w / 4;
    std::uint8_t* blockMax = blockMin + w / 8;

    for (int by = 0; by < subH; ++by) {
        const int y0 = BlockOrigin(by, h);
        ColumnMinMax8(iv.data(0, y0), iv.data(0, y0 + 1), iv.data(0, y0 + 2), iv.data(0, y0 + 3), iv.data(0, y0 + 4),
                      iv.data(0, y0 + 5), iv.data(0, y0 + 6), iv.data(0, y0 + 7), w, colMin, colMax);
        HalveMinMax(colMin, colMax, aligned * 4, halfMin, halfMax);
        HalveMinMax(halfMin, halfMax, aligned * 2, quarterMin, quarterMax);
        HalveMinMax(quarterMin, quarterMax, aligned, blockMin, blockMax);

        auto* out = thresholds + static_cast<std::size_t>(by) * subW;
        BlockThresholdRow(blockMin, blockMax, aligned, out);
        if (aligned < subW) {
            const int x0 = w - BS;
            std::uint8_t mn = colMin[x0], mx = colMax[x0];
            for (int i = 1; i < BS; ++i) {
                mn = std::min(mn, colMin[x0 + i]);
                mx = std::max(mx, colMax[x0 + i]);
            }
            out[subW - 1] = BlockThreshold(mn, mx);
        }
    }
}

// Floor division of a threshold sum (at most 27 * 255) by its count (1..27) in single precision: the quotient is
// never closer than 1 / 27 below an integer, far more than the rounding error, so truncation gives the exact
// integer quotient, and the loop vectorizes.
inline std::uint8_t DivideSum(std::uint32_t sum, std::uint32_t n) noexcept
{
    return static_cast<std::uint8_t>(static_cast<int>(static_cast<float>(sum) / static_cast<float>(n ? n : 1)));
}

constexpr bool DivisionIsExact()
{
    for (std::uint32_t n = 1; n <= 27; ++n)
        for (std::uint32_t s = 0; s <= 27 * 255; ++s)
            if (static_cast<int>(static_cast<float>(s) / static_cast<float>(n)) != static_cast<int>(s / n))
                return false;
    return true;
}
static_assert(DivisionIsExact());

ORMIX_VECTOR_CLONES void SmoothInnerRow(const std::uint8_t* __restrict own, const std::uint16_t* __restrict boxSum,
                                        const std::uint16_t* __restrict boxCnt, int n, std::uint8_t* __restrict out)
{
    // Signed ints and floats throughout, so that every conversion has a vector instruction.
    for (int i = 0; i < n; ++i) {
        const int t = own[i];
        const int sum = 2 * t + boxSum[i];
        const int cnt = (t ? 2 : 0) + boxCnt[i];
        out[i] = static_cast<std::uint8_t>(static_cast<int>(static_cast<float>(sum) / static_cast<float>(cnt | !cnt)));
    }
}

// Sums and non-zero counts of the 5 thresholds starting at each of n positions.
ORMIX_VECTOR_CLONES void RowSums5(const std::uint8_t* __restrict t, std::size_t n, std::uint16_t* __restrict sum,
                                  std::uint16_t* __restrict cnt)
{
    for (std::size_t i = 0; i < n; ++i) {
        sum[i] = static_cast<std::uint16_t>(t[i] + t[i + 1] + t[i + 2] + t[i + 3] + t[i + 4]);
        cnt[i] = static_cast<std::uint16_t>((t[i] != 0) + (t[i + 1] != 0) + (t[i + 2] != 0) + (t[i + 3] != 0) +
                                            (t[i + 4] != 0));
    }
}

// out[i] = the sum of the 5 rows of n values each at `rows`.
ORMIX_VECTOR_CLONES void ColumnSums5(const std::uint16_t* __restrict rows, std::size_t n, std::uint16_t* __restrict out)
{
    for (std::size_t i = 0; i < n; ++i)
        out[i] =
            static_cast<std::uint16_t>(rows[i] + rows[i + n] + rows[i + 2 * n] + rows[i + 3 * n] + rows[i + 4 * n]);
}

// Step 2: each threshold averaged with the 5 x 5 blocks around its clamped centre, counting its own threshold
// twice more; zero thresholds add neither to the sum nor to the count.
void SmoothThresholds(const std::vector<std::uint8_t>& t, int subW, int subH, std::vector<std::uint8_t>& res)
{
    const auto at = [subW](int x, int y) { return static_cast<std::size_t>(y) * subW + x; };
    const std::size_t centres = static_cast<std::size_t>(subW) - 4; // centre columns 2 .. subW - 3

    // Horizontal sums and non-zero counts of the 5 thresholds around each centre column, kept for the 5 block
    // rows around the current centre row only (a ring), then their vertical sums: small and cache resident.
    std::vector<std::uint16_t> scratch(12 * centres);
    std::uint16_t* ringSum = scratch.data();
    std::uint16_t* ringCnt = ringSum + 5 * centres;
    std::uint16_t* boxSum = ringCnt + 5 * centres;
    std::uint16_t* boxCnt = boxSum + centres;
    auto computeRow = [&](int y) {
        RowSums5(t.data() + at(0, y), centres, ringSum + static_cast<std::size_t>(y % 5) * centres,
                 ringCnt + static_cast<std::size_t>(y % 5) * centres);
    };

    int computed = 0; // rows below this one are in the ring
    for (int y = 0; y < subH; ++y) {
        const int cy = std::clamp(y, 2, subH - 3);
        for (; computed <= cy + 2; ++computed) computeRow(computed);
        if (y == 0 || cy != std::clamp(y - 1, 2, subH - 3)) {
            // The ring holds exactly the rows cy - 2 .. cy + 2; their order does not matter for the sums.
            ColumnSums5(ringSum, centres, boxSum);
            ColumnSums5(ringCnt, centres, boxCnt);
        }
        const auto* tr = t.data() + at(0, y);
        auto* out = res.data() + at(0, y);
        auto smooth = [&](int x, std::size_t ci) {
            const std::uint32_t own = tr[x];
            out[x] = DivideSum(2 * own + boxSum[ci], (own ? 2 : 0) + boxCnt[ci]);
        };
        // The two first and last columns use the clamped centre; the inner ones their own (contiguous, vectorized).
        for (int x : {0, 1}) smooth(x, 0);
        SmoothInnerRow(tr + 2, boxSum, boxCnt, static_cast<int>(centres), out + 2);
        for (int x : {subW - 2, subW - 1}) smooth(x, centres - 1);
    }
}

// Step 3: in row-major order every run of zeros takes the next non-zero threshold; zeros after the last non-zero
// threshold take that one.
void FillZeroThresholds(std::vector<std::uint8_t>& t)
{
    auto* p = t.data();
    auto* const end = p + t.size();
    std::uint8_t last = 0;
    while (p < end) {
        // Zeros are rare in images with content: jump to the next one (memchr is vectorized).
        auto* zero = static_cast<std::uint8_t*>(std::memchr(p, 0, static_cast<std::size_t>(end - p)));
        if (!zero) return;
        if (zero > t.data()) last = zero[-1];
        auto* run = zero;
        while (run < end && *run == 0) ++run;
        // A run takes the next non-zero threshold; a run at the end takes the last one (if all are zero, 0).
        std::memset(zero, run < end ? *run : last, static_cast<std::size_t>(run - zero));
        p = run;
    }
}

ORMIX_VECTOR_CLONES void ThresholdRow(const std::uint8_t* __restrict src, const std::uint8_t* __restrict thresholds,
                                      int w, std::uint8_t* __restrict dst)
{
    for (int x = 0; x < w; ++x) dst[x] = static_cast<std::uint8_t>(-static_cast<int>(src[x] <= thresholds[x]));
}

// Step 4: every pixel of a block is black when its luminance is at most the block's threshold. The thresholds of
// one block row are spread over a whole pixel row first, so that each pixel row is one contiguous compare.
// Blocks are applied in row-major order: in the overlap of the shifted last block row/column the later one wins.
void ApplyThresholds(const ImageView& iv, const std::vector<std::uint8_t>& t, int subW, int subH, BitMatrix& res)
{
    const int w = iv.width(), h = iv.height();
    std::vector<std::uint8_t> rowThresholds(static_cast<std::size_t>(w));

    for (int by = 0; by < subH; ++by) {
        const auto* tr = t.data() + static_cast<std::size_t>(by) * subW;
        for (int bx = 0; bx < subW; ++bx) std::memset(rowThresholds.data() + BlockOrigin(bx, w), tr[bx], BS);

        const int y0 = BlockOrigin(by, h);
        for (int i = 0; i < BS; ++i) ThresholdRow(iv.data(0, y0 + i), rowThresholds.data(), w, res.row(y0 + i));
    }
}

BitMatrix HybridMatrix(const ImageView& iv)
{
    const int w = iv.width(), h = iv.height();
    const int subW = (w + BS - 1) / BS, subH = (h + BS - 1) / BS;

    std::vector<std::uint8_t> thresholds(static_cast<std::size_t>(subW) * subH), smoothed(thresholds.size());
    BlockThresholds(iv, subW, subH, thresholds.data());
    SmoothThresholds(thresholds, subW, subH, smoothed);
    FillZeroThresholds(smoothed);

    BitMatrix res(w, h, BitMatrix::Uninitialized{}); // every cell is written below
    ApplyThresholds(iv, smoothed, subW, subH, res);
    return res;
}

} // namespace

std::shared_ptr<const BitMatrix> HybridBinarizer::getBlackMatrix() const
{
    if (width() < MINIMUM_DIMENSION || height() < MINIMUM_DIMENSION) return GlobalHistogramBinarizer::getBlackMatrix();

    // The block pass reads whole rows of single-byte pixels. Any other view (built directly, not prepared by
    // SetupLumImageView) is first copied to dense luminance.
    if (_buffer.pixStride() != 1) {
        LumImage lum(width(), height());
        const int stride = _buffer.pixStride(), channel = ChannelOffset(_buffer);
        for (int y = 0; y < height(); ++y) {
            const auto* src = _buffer.data(0, y) + channel;
            auto* dst = lum.data(0, y);
            for (int x = 0; x < width(); ++x, src += stride) dst[x] = *src;
        }
        return std::make_shared<BitMatrix>(HybridMatrix(lum));
    }
    return std::make_shared<BitMatrix>(HybridMatrix(_buffer));
}

} // namespace Ormix
