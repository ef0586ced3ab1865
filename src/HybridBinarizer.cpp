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

// Step 2: each threshold averaged with the 5 x 5 blocks around its clamped centre, counting its own threshold
// twice more; zero thresholds add neither to the sum nor to the count.
void SmoothThresholds(const std::vector<std::uint8_t>& t, int subW, int subH, std::vector<std::uint8_t>& res)
{
    const auto at = [subW](int x, int y) { return static_cast<std::size_t>(y) * subW + x; };
    const int centres = subW - 4; // centre columns 2 .. subW - 3

    // Horizontal sums and non-zero counts of the 5 thresholds around each centre column, per block row.
    std::vector<std::uint16_t> rowSum(static_cast<std::size_t>(centres) * subH),
        rowCnt(static_cast<std::size_t>(centres) * subH);
    for (int y = 0; y < subH; ++y) {
        const std::uint8_t* __restrict tr = t.data() + at(0, y);
        std::uint16_t* __restrict s = rowSum.data() + static_cast<std::size_t>(y) * centres;
        std::uint16_t* __restrict c = rowCnt.data() + static_cast<std::size_t>(y) * centres;
        for (int i = 0; i < centres; ++i) {
            s[i] = static_cast<std::uint16_t>(tr[i] + tr[i + 1] + tr[i + 2] + tr[i + 3] + tr[i + 4]);
            c[i] = static_cast<std::uint16_t>((tr[i] != 0) + (tr[i + 1] != 0) + (tr[i + 2] != 0) + (tr[i + 3] != 0) +
                                              (tr[i + 4] != 0));
        }
    }

    std::vector<std::uint16_t> boxSum(static_cast<std::size_t>(centres)), boxCnt(static_cast<std::size_t>(centres));
    for (int y = 0; y < subH; ++y) {
        const int cy = std::clamp(y, 2, subH - 3);
        {
            const auto* s0 = rowSum.data() + static_cast<std::size_t>(cy - 2) * centres;
            const auto* c0 = rowCnt.data() + static_cast<std::size_t>(cy - 2) * centres;
            std::uint16_t* __restrict bs = boxSum.data();
            std::uint16_t* __restrict bc = boxCnt.data();
            for (int i = 0; i < centres; ++i) {
                bs[i] = static_cast<std::uint16_t>(s0[i] + s0[i + centres] + s0[i + 2 * centres] + s0[i + 3 * centres] +
                                                   s0[i + 4 * centres]);
                bc[i] = static_cast<std::uint16_t>(c0[i] + c0[i + centres] + c0[i + 2 * centres] + c0[i + 3 * centres] +
                                                   c0[i + 4 * centres]);
            }
        }
        const auto* tr = t.data() + at(0, y);
        auto* out = res.data() + at(0, y);
        auto smooth = [&](int x, int ci) {
            const std::uint32_t own = tr[x];
            out[x] = DivideSum(2 * own + boxSum[ci], (own ? 2 : 0) + boxCnt[ci]);
        };
        // The two first and last columns use the clamped centre; the inner ones their own (contiguous, vectorized).
        for (int x : {0, 1}) smooth(x, 0);
        SmoothInnerRow(tr + 2, boxSum.data(), boxCnt.data(), centres, out + 2);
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
