/*
 * Copyright 2026 Ormix developers
 */
#include "MCBitMatrixParser.h"

#include "MCBitNumbers.h"

#include <algorithm>

namespace Ormix::MaxiCode::BitMatrixParser {

ByteArray ReadCodewords(const BitMatrix& image)
{
    ByteArray result(CodewordCount);
    const int height = std::min(image.height(), MatrixHeight);
    const int width = std::min(image.width(), MatrixWidth);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            const int n = BitNumbers[y][x];
            if (n >= 0 && image.get(x, y)) result[n / 6] |= static_cast<uint8_t>(1 << (5 - n % 6));
        }
    return result;
}

} // namespace Ormix::MaxiCode::BitMatrixParser
