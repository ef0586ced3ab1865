/*
 * Copyright 2026 Ormix developers
 */
#include "BinaryBitmap.h"

#include "LumImagePyramid.h"

#include <mutex>
#include <stdexcept>
#include <utility>
#include <vector>

namespace Ormix {

// Derives black-and-white matrices and enlarged images from one image buffer and caches them, so
// that repeated requests share the work. The matrix is made on first use and upscaled images once
// per factor, both guarded for concurrent callers. invert() and close() rewrite the cached matrix
// in place without a lock, so they must not run while another thread reads it.
struct BinaryBitmap::Cache
{
    std::once_flag once;
    std::shared_ptr<const BitMatrix> matrix;
    std::mutex upscaledMutex;
    // Held by pointer so that references returned by upscaled() survive when the vector grows.
    std::vector<std::pair<int, std::unique_ptr<LumImage>>> upscaled; // by factor
};

BinaryBitmap::BinaryBitmap(const ImageView& buffer) : _cache(new Cache), _buffer(buffer) {}

// Defined here because Cache is a complete type only in this file.
BinaryBitmap::~BinaryBitmap() = default;

const BitMatrix* BinaryBitmap::getBitMatrix() const
{
    // Concurrent first callers wait for one computation. If it throws, the flag stays unset and
    // the next call tries again.
    std::call_once(_cache->once, [&] { _cache->matrix = getBlackMatrix(); });
    return _cache->matrix.get();
}

const LumImage& BinaryBitmap::upscaled(int factor) const
{
    // Held during the scaling too, so two threads asking for the same factor cannot both add an
    // image.
    std::lock_guard lock(_cache->upscaledMutex);
    for (const auto& [f, image] : _cache->upscaled)
        if (f == factor) return *image;
    _cache->upscaled.emplace_back(factor, std::make_unique<LumImage>(Upscaled(_buffer, factor)));
    return *_cache->upscaled.back().second;
}

void BinaryBitmap::invert()
{
    // Pointers already handed out by getBitMatrix() see the flipped cells.
    if (_cache->matrix) const_cast<BitMatrix&>(*_cache->matrix).flipAll();
    _inverted = true;
}

namespace {

// Morphological closing (dilation, then erosion) with a 3x3 square. Indices are linear, so the first and last
// columns take their neighbours across the row break; the outermost rows keep their values.
void Close(BitMatrix& m)
{
    const std::int64_t w = m.width(), h = m.height();
    BitMatrix tmp(m.width(), m.height());
    auto* M = m.data();
    auto* T = tmp.data();
    // The range runs from cell (1, 1) up to, but not including, the last cell of the second-last
    // row, so k - w - 1 and k + w + 1 stay inside. For 5x4 it is 6 to 13, and 13 + 6 = 19 is the
    // final cell. Matrices under three rows give an empty range, which needs signed indices.
    const std::int64_t first = w + 1, last = w * (h - 1) - 1;

    // With any = true this tells whether at least one of the nine cells is set, with any = false
    // whether all nine are.
    auto all9 = [w](const std::uint8_t* src, std::int64_t k, bool any) {
        for (int r = 0; r < 3; ++r)
            for (int d = 0; d < 3; ++d)
                if ((src[k - w - 1 + d + w * r] != 0) == any) return any;
        return !any;
    };
    // Each pass reads one matrix and writes the other, so no cell sees neighbours already changed
    // in the same pass.
    for (auto k = first; k < last; ++k) T[k] = all9(M, k, true) ? BitMatrix::SET_V : BitMatrix::UNSET_V;
    for (auto k = first; k < last; ++k) M[k] = all9(T, k, false) ? BitMatrix::SET_V : BitMatrix::UNSET_V;
}

} // namespace

void BinaryBitmap::close()
{
    if (_cache->matrix) Close(const_cast<BitMatrix&>(*_cache->matrix));
    _closed = true;
}

// The threshold is inclusive: at 100, a sample of 100 sets the cell and 101 does not.
BitMatrix BinaryBitmap::binarize(std::uint8_t threshold) const
{
    BitMatrix res(width(), height());
    if (_buffer.pixStride() == 1 && _buffer.rowStride() == _buffer.width()) {
        // Dense luminance: one run over all bytes.
        const auto* src = _buffer.data();
        auto* dst = res.data();
        for (std::size_t i = 0, n = res.cellCount(); i < n; ++i)
            dst[i] = src[i] <= threshold ? BitMatrix::SET_V : BitMatrix::UNSET_V;
    } else {
        // With padded rows or several bytes per pixel, only the byte at this offset in each pixel
        // is compared.
        const int channel = ChannelOffset(_buffer);
        for (int y = 0; y < res.height(); ++y) {
            const auto* src = _buffer.data(0, y) + channel;
            auto* dst = res.row(y);
            for (int x = 0; x < res.width(); ++x, src += _buffer.pixStride())
                dst[x] = *src <= threshold ? BitMatrix::SET_V : BitMatrix::UNSET_V;
        }
    }
    return res;
}

// With transpose, r selects a column, so it is checked against the width.
void GetPatternRow(const BitMatrix& matrix, int r, PatternRow& res, bool transpose)
{
    if (r < 0 || r >= (transpose ? matrix.width() : matrix.height()))
        throw std::out_of_range("GetPatternRow(): row index out of range");
    if (!transpose) {
        const auto* row = matrix.row(r);
        GetPatternRow(row, row + matrix.width(), res);
        return;
    }
    // Gather the column bottom-up into per-thread scratch memory, so that repeated calls do not allocate.
    thread_local std::vector<std::uint8_t> column;
    // The buffer may hold a column of another matrix; the loop below overwrites every element.
    column.resize(static_cast<std::size_t>(matrix.height()));
    for (int y = 0; y < matrix.height(); ++y)
        column[static_cast<std::size_t>(matrix.height() - 1 - y)] = matrix.get(r, y);
    GetPatternRow(column.data(), column.data() + column.size(), res);
}

} // namespace Ormix
