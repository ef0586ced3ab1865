/*
 * Copyright 2026 Ormix developers
 */
#include "BitMatrix.h"

#include <algorithm>
#include <stdexcept>
#include <utility>

namespace Ormix {

// Reached from checkedIndex, which compares only the linear index: with width 5, (6, 0) is index 6
// and addresses (1, 1) instead of throwing, as long as a second row exists.
void BitMatrix::ThrowOutOfRange() { throw std::out_of_range("BitMatrix: cell index out of range"); }

void BitMatrix::setRegion(int left, int top, int width, int height)
{
    if (top < 0 || left < 0) throw std::invalid_argument("BitMatrix::setRegion(): Left and top must be nonnegative");
    if (height < 1 || width < 1)
        throw std::invalid_argument("BitMatrix::setRegion(): Height and width must be at least 1");
    // The sums are taken in 64 bits because top + height may exceed the int range; once they pass,
    // the int arithmetic in the loop below cannot overflow.
    if (static_cast<std::int64_t>(top) + height > _height || static_cast<std::int64_t>(left) + width > _width)
        throw std::invalid_argument("BitMatrix::setRegion(): The region must fit inside the matrix");
    for (int y = top; y < top + height; y++) std::fill_n(row(y) + left, width, SET_V);
}

// Turns counterclockwise into a second matrix, since width and height swap. With W = 3 and H = 2,
// the top right cell (2, 0) goes to (0, 0) and (0, 1) goes to (1, 2).
void BitMatrix::rotate90()
{
    BitMatrix result(_height, _width);
    for (int y = 0; y < _height; ++y) {
        const auto* src = row(y);
        for (int x = 0; x < _width; ++x)
            result._bits[static_cast<std::size_t>(_width - 1 - x) * result._width + y] = src[x];
    }
    *this = std::move(result);
}

// Index i moves to W * H - 1 - i, which is cell (W - 1 - x, H - 1 - y).
void BitMatrix::rotate180() { std::reverse(_bits.begin(), _bits.end()); }

void BitMatrix::mirror()
{
    // Starting y at x + 1 swaps each pair once; a full range would swap it back. In a non-square
    // matrix only the top left square of the shorter side is mirrored.
    for (int x = 0; x < _width; x++)
        for (int y = x + 1; y < _height && y < _width; y++) std::swap(_bits[index(x, y)], _bits[index(y, x)]);
}

bool BitMatrix::getTopLeftOnBit(int& left, int& top) const
{
    auto it = std::find_if(_bits.begin(), _bits.end(), [](data_t v) { return v != 0; });
    if (it == _bits.end()) return false;
    auto pos = static_cast<std::size_t>(it - _bits.begin());
    // A hit implies a non-zero width, so the division is defined. Position 7 at width 5 gives top
    // 1, left 2.
    top = static_cast<int>(pos / _width);
    left = static_cast<int>(pos % _width);
    return true;
}

bool BitMatrix::getBottomRightOnBit(int& right, int& bottom) const
{
    auto it = std::find_if(_bits.rbegin(), _bits.rend(), [](data_t v) { return v != 0; });
    if (it == _bits.rend()) return false;
    // rend() - it counts the cells up to and including the hit, hence the minus one.
    auto pos = static_cast<std::size_t>(_bits.rend() - it) - 1;
    bottom = static_cast<int>(pos / _width);
    right = static_cast<int>(pos % _width);
    return true;
}

bool BitMatrix::findBoundingBox(int& left, int& top, int& width, int& height, int minSize) const
{
    int right, bottom;
    if (!getTopLeftOnBit(left, top) || !getBottomRightOnBit(right, bottom) || bottom - top + 1 < minSize) return false;

    // Top and bottom are final here, but left and right are just the columns of the first and last
    // set cells, and right may even start below left. With only (5, 0) and (2, 3) set, row 0
    // raises right from 2 to 5 and row 3 lowers left from 5 to 2. Each row is searched only
    // outside the current bounds.
    for (int y = top; y <= bottom; y++) {
        const auto* r = row(y);
        for (int x = 0; x < left; ++x)
            if (r[x]) {
                left = x;
                break;
            }
        for (int x = _width - 1; x > right; x--)
            if (r[x]) {
                right = x;
                break;
            }
    }

    width = right - left + 1;
    height = bottom - top + 1;
    return width >= minSize && height >= minSize;
}

BitMatrix Inflate(BitMatrix&& input, int outWidth, int outHeight, int quietZone)
{
    const int codeWidth = input.width();
    const int codeHeight = input.height();
    const std::int64_t outW = std::max<std::int64_t>(outWidth, codeWidth + 2 * static_cast<std::int64_t>(quietZone));
    const std::int64_t outH = std::max<std::int64_t>(outHeight, codeHeight + 2 * static_cast<std::int64_t>(quietZone));

    if (outW == codeWidth && outH == codeHeight) return std::move(input);

    BitMatrix result(static_cast<int>(std::min<std::int64_t>(outW, INT32_MAX)),
                     static_cast<int>(std::min<std::int64_t>(outH, INT32_MAX)));
    // Must precede the divisions by the input's width and height below.
    if (input.empty()) return result;

    // In 64 bits: a (negative) quiet zone near the int range must not overflow. Positions and sizes beyond the int
    // range lie outside the matrix, so clamping them keeps setRegion's own error for a symbol that does not fit.
    const std::int64_t qz2 = 2 * static_cast<std::int64_t>(quietZone);
    // A 21 x 21 input with output 100 x 100 and quiet zone 4 gets scale 92 / 21 = 4 and padding
    // (100 - 84) / 2 = 8.
    const std::int64_t scale = std::min((outW - qz2) / codeWidth, (outH - qz2) / codeHeight);
    if (scale < 1) return result;
    const std::int64_t leftPadding = (outW - codeWidth * scale) / 2;
    const std::int64_t topPadding = (outH - codeHeight * scale) / 2;
    const auto fit = [](std::int64_t v) { return static_cast<int>(std::clamp<std::int64_t>(v, -1, INT32_MAX)); };

    for (int inputY = 0; inputY < codeHeight; ++inputY) {
        const auto* src = input.row(inputY);
        for (int inputX = 0; inputX < codeWidth; ++inputX)
            if (src[inputX])
                result.setRegion(fit(leftPadding + inputX * scale), fit(topPadding + inputY * scale), fit(scale),
                                 fit(scale));
    }
    return result;
}

BitMatrix ToBitMatrix(const Matrix<Trit>& in, Trit reference)
{
    BitMatrix res(in.width(), in.height());
    const bool ref = reference;
    // The running pointer requires `in` to iterate row by row, in the order of the cell bytes.
    auto* dst = res.data();
    for (const auto& t : in) *dst++ = static_cast<bool>(t) == ref ? BitMatrix::SET_V : BitMatrix::UNSET_V;
    return res;
}

BitMatrix Deflate(const BitMatrix& input, int width, int height, float top, float left, float subSampling)
{
    BitMatrix result(width, height);
    for (int y = 0; y < result.height(); y++) {
        // Multiplying by the index keeps rounding errors from adding up over the rows. With top
        // 2.5 and subSampling 4, row 3 samples at 14.5, which get() truncates to 14.
        auto yOffset = top + y * subSampling;
        for (int x = 0; x < result.width(); x++)
            if (input.get(PointF(left + x * subSampling, yOffset))) result.set(x, y);
    }
    return result;
}

} // namespace Ormix
