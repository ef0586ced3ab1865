/*
 * Copyright 2026 Ormix developers
 */
#include "MCDetector.h"

#include "MCBitMatrixParser.h"
#include "MCBitNumbers.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>

namespace Ormix::MaxiCode {

using BitMatrixParser::MatrixHeight;
using BitMatrixParser::MatrixWidth;

DetectorResult DetectPure(const BitMatrix& image)
{
    int left, top, width, height;
    if (!image.findBoundingBox(left, top, width, height, MatrixWidth)) return {};

    BitMatrix bits(MatrixWidth, MatrixHeight);
    for (int y = 0; y < MatrixHeight; ++y) {
        const int iy = top + (y * height + height / 2) / MatrixHeight;
        for (int x = 0; x < MatrixWidth; ++x) {
            const int ix = left + (x * width + width / 2 + (y & 1 ? width / 2 : 0)) / MatrixWidth;
            if (image.get(ix, iy)) bits.set(x, y);
        }
    }
    const int right = left + width - 1, bottom = top + height - 1;
    return {std::move(bits), {PointI(left, top), PointI(right, top), PointI(right, bottom), PointI(left, bottom)}};
}

} // namespace Ormix::MaxiCode
