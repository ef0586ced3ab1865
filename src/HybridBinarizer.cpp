/*
 * Copyright 2026 Ormix developers
 */
#include "HybridBinarizer.h"

#include "ImageView.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <vector>

namespace Ormix {

HybridBinarizer::~HybridBinarizer() = default;

namespace {

constexpr int BS = HybridBinarizer::BLOCK_SIZE;

// The left (top) pixel of block b: the last block of a row (column) is shifted inward to stay inside the image.
inline int BlockOrigin(int b, int size) noexcept { return std::min(b * BS, size - BS); }

// Step 1: the mid-range of each 8 x 8 block with enough contrast, else 0.
// The 8 rows of one block row are first reduced column-wise to their minimum and maximum over the whole image
// width (contiguous, vectorizable), then each block reduces its 8 columns.
void BlockThresholds(const ImageView& iv, int subW, int subH, std::uint8_t* thresholds)
{
    const int w = iv.width(), h = iv.height();
    std::vector<std::uint8_t> minMax(2 * static_cast<std::size_t>(w));
    std::uint8_t* __restrict colMin = minMax.data();
    std::uint8_t* __restrict colMax = colMin + w;

    for (int by = 0; by < subH; ++by) {
        const int y0 = BlockOrigin(by, h);
        const std::uint8_t* r[BS];
        for (int i = 0; i < BS; ++i) r[i] = iv.data(0, y0 + i);
        for (int x = 0; x < w; ++x) {
            std::uint8_t mn = r[0][x], mx = r[0][x];
            for (int i = 1; i < BS; ++i) {
                mn = std::min(mn, r[i][x]);
                mx = std::max(mx, r[i][x]);
            }
            colMin[x] = mn;
            colMax[x] = mx;
        }

        auto* out = thresholds + static_cast<std::size_t>(by) * subW;
        for (int bx = 0; bx < subW; ++bx) {
            const int x0 = BlockOrigin(bx, w);
            std::uint8_t mn = colMin[x0], mx = colMax[x0];
            for (int i = 1; i < BS; ++i) {
                mn = std::min(mn, colMin[x0 + i]);
                mx = std::max(mx, colMax[x0 + i]);
            }
            out[bx] = mx - mn > HybridBinarizer::MIN_DYNAMIC_RANGE ? static_cast<std::uint8_t>((mx + mn) / 2) : 0;
        }
    }
}

// Step 2: each threshold averaged with the 5 x 5 blocks around its clamped centre, counting its own threshold
// twice more; zero thresholds add neither to the sum nor to the count.
std::vector<std::uint8_t> SmoothThresholds(const std::vector<std::uint8_t>& t, int subW, int subH)
{
    const auto at = [subW](int x, int y) { return static_cast<std::size_t>(y) * subW + x; };

    // Horizontal sums and non-zero counts of 5 thresholds around each possible centre column.
    std::vector<int> rowSum(t.size()), rowCnt(t.size());
    for (int y = 0; y < subH; ++y)
        for (int cx = 2; cx < subW - 2; ++cx) {
            int sum = 0, cnt = 0;
            for (int dx = -2; dx <= 2; ++dx) {
                int v = t[at(cx + dx, y)];
                sum += v;
                cnt += v != 0;
            }
            rowSum[at(cx, y)] = sum;
            rowCnt[at(cx, y)] = cnt;
        }

    std::vector<std::uint8_t> res(t.size());
    for (int y = 0; y < subH; ++y) {
        const int cy = std::clamp(y, 2, subH - 3);
        for (int x = 0; x < subW; ++x) {
            const int cx = std::clamp(x, 2, subW - 3);
            const int own = t[at(x, y)];
            int sum = 2 * own, n = own ? 2 : 0;
            for (int dy = -2; dy <= 2; ++dy) {
                sum += rowSum[at(cx, cy + dy)];
                n += rowCnt[at(cx, cy + dy)];
            }
            res[at(x, y)] = n ? static_cast<std::uint8_t>(sum / n) : 0;
        }
    }
    return res;
}

// Step 3: in row-major order every run of zeros takes the next non-zero threshold; zeros after the last non-zero
// threshold take that one.
void FillZeroThresholds(std::vector<std::uint8_t>& t)
{
    auto last = std::find_if(t.rbegin(), t.rend(), [](std::uint8_t v) { return v != 0; });
    if (last == t.rend()) return;
    std::fill(t.rbegin(), last, *last);
    std::uint8_t next = *last;
    for (auto it = last; it != t.rend(); ++it) {
        if (*it)
            next = *it;
        else
            *it = next;
    }
}

// Step 4: every pixel of a block is black when its luminance is at most the block's threshold. The thresholds of
// one block row are spread over a whole pixel row first, so that each pixel row is one contiguous compare.
// Blocks are applied in row-major order: in the overlap of the shifted last block row/column the later one wins.
void ApplyThresholds(const ImageView& iv, const std::vector<std::uint8_t>& t, int subW, int subH, BitMatrix& res)
{
    const int w = iv.width(), h = iv.height();
    std::vector<std::uint8_t> rowThresholdsBuf(static_cast<std::size_t>(w));
    std::uint8_t* __restrict rowThresholds = rowThresholdsBuf.data();

    for (int by = 0; by < subH; ++by) {
        const auto* tr = t.data() + static_cast<std::size_t>(by) * subW;
        for (int bx = 0; bx < subW; ++bx) std::memset(rowThresholds + BlockOrigin(bx, w), tr[bx], BS);

        const int y0 = BlockOrigin(by, h);
        for (int i = 0; i < BS; ++i) {
            const std::uint8_t* __restrict src = iv.data(0, y0 + i);
            std::uint8_t* __restrict dst = res.row(y0 + i);
            for (int x = 0; x < w; ++x)
                dst[x] = static_cast<std::uint8_t>(-static_cast<int>(src[x] <= rowThresholds[x]));
        }
    }
}

BitMatrix HybridMatrix(const ImageView& iv)
{
    const int w = iv.width(), h = iv.height();
    const int subW = (w + BS - 1) / BS, subH = (h + BS - 1) / BS;

    std::vector<std::uint8_t> thresholds(static_cast<std::size_t>(subW) * subH);
    BlockThresholds(iv, subW, subH, thresholds.data());
    auto smoothed = SmoothThresholds(thresholds, subW, subH);
    FillZeroThresholds(smoothed);

    BitMatrix res(w, h);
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
