/*
 * Copyright 2026 Ormix developers
 */
#pragma once

#include "BitMatrix.h"
#include "ImageView.h"
#include "PatternRow.h"

#include <cstdint>
#include <cstring>
#include <memory>
#include <stdexcept>

namespace Ormix {

/// Turns one luminance view into black and white: as a whole `BitMatrix`, computed once on first request and
/// shared by all matrix-code readers, and as run-length rows on demand for the linear readers.
/// The view must outlive the bitmap. `getBitMatrix` may be called concurrently; `invert` and `close` must not
/// race with readers.
class BinaryBitmap
{
    struct Cache;
    std::unique_ptr<Cache> _cache;
    bool _inverted = false;
    bool _closed = false;

protected:
    const ImageView _buffer;

    /// Computes the black-and-white matrix; may return null when binarization declines (too little contrast).
    virtual std::shared_ptr<const BitMatrix> getBlackMatrix() const = 0;

    /// A matrix of the view's size with every pixel of luminance <= threshold set. A dense view (pixel stride 1,
    /// row stride = width) is read in one run; any other view pixel by pixel at `ChannelOffset`.
    BitMatrix binarize(std::uint8_t threshold) const;

    /// The byte of a pixel that the binarizers read: the first one of single-byte pixels, else the green one
    /// (so that an unconverted colour view is binarized on its green channel).
    static int ChannelOffset(const ImageView& view) noexcept
    {
        return view.pixStride() == 1 ? 0 : greenIndex(view.format());
    }

public:
    explicit BinaryBitmap(const ImageView& buffer);
    virtual ~BinaryBitmap();

    BinaryBitmap(const BinaryBitmap&) = delete;
    BinaryBitmap& operator=(const BinaryBitmap&) = delete;

    /// The luminance view that is binarized.
    const ImageView& view() const noexcept { return _buffer; }
    int width() const noexcept { return _buffer.width(); }
    int height() const noexcept { return _buffer.height(); }
    /// The luminance view the bitmap binarizes.
    const ImageView& buffer() const noexcept { return _buffer; }

    /// The run-length row of pixel row `row` of the view turned clockwise by `rotation` degrees (0 or 90).
    /// Returns false when no row could be produced (for example too little contrast).
    virtual bool getPatternRow(int row, int rotation, PatternRow& res) const = 0;

    /// The black-and-white matrix, computed on the first call; null when binarization declined. It lives as
    /// long as the bitmap.
    const BitMatrix* getBitMatrix() const;

    /// Swaps black and white in the matrix if it has been computed; marks the bitmap inverted.
    void invert();
    bool inverted() const noexcept { return _inverted; }

    /// The grey image upscaled `factor` times (Upscaled() of view(), not inverted), made on the first call and kept
    /// with the bitmap, so that the readers and both polarities share it; empty when the view cannot be upscaled.
    const LumImage& upscaled(int factor) const;

    /// Applies a 3x3 morphological closing to the matrix if it has been computed; marks the bitmap closed.
    void close();
    bool closed() const noexcept { return _closed; }
};

namespace Detail {

// The first cell in [p, end) whose colour differs from `black`. Byte cells are tested 8 at a time.
template <typename P>
P* EndOfRun(P* p, P* end, bool black) noexcept
{
    if constexpr (sizeof(P) == 1) {
        constexpr std::uint64_t lows = 0x0101010101010101ull, highs = 0x8080808080808080ull;
        for (; end - p >= 8; p += 8) {
            std::uint64_t word;
            std::memcpy(&word, p, 8);
            // A white run goes on while all 8 bytes are zero, a black one while none of them is.
            const bool anyZero = ((word - lows) & ~word & highs) != 0;
            const bool same = black ? !anyZero : word == 0;
            if (!same) break;
        }
    }
    while (p < end && (*p != 0) == black) ++p;
    return p;
}

} // namespace Detail

/// Rows are limited to this many cells, so that every run length fits a `PatternType`.
inline constexpr std::ptrdiff_t MaxPatternRowLength = MaxImageSide;

/// The run-length row of the cells [begin, end): a cell is black when non-zero. Element 0 is the leading white
/// run (0 when the first cell is black) and the last one a white run (0 when the last cell is black).
/// Throws std::invalid_argument "Pattern rows are limited to 65535 cells" for a longer range.
template <typename P>
void GetPatternRow(P* begin, P* end, PatternRow& res)
{
    if (end - begin > MaxPatternRowLength) throw std::invalid_argument("Pattern rows are limited to 65535 cells");
    res.resize(static_cast<std::size_t>(end - begin) + 2);
    auto* out = res.data();
    bool black = false; // the colour of the run counted next; the first one is white (possibly empty)
    for (auto* p = begin; p < end; black = !black) {
        auto* runEnd = Detail::EndOfRun(p, end, black);
        *out++ = static_cast<PatternType>(runEnd - p);
        p = runEnd;
    }
    if (!black) // the last run was black, or the range is empty: close with an empty white run
        *out++ = 0;
    res.resize(static_cast<std::size_t>(out - res.data()));
}

/// The run-length row of matrix row r, or with `transpose` of column r read from the bottom row up.
void GetPatternRow(const BitMatrix& matrix, int r, PatternRow& res, bool transpose);

} // namespace Ormix
