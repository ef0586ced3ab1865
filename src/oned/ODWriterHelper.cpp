/*
 * Copyright 2026 Ormix developers
 */
#include "ODWriterHelper.h"

#include <algorithm>
#include <limits>
#include <stdexcept>

namespace Ormix::OneD::WriterHelper {

BitMatrix RenderResult(const std::vector<bool>& row, int width, int height, int sidesMargin)
{
    const int rowLength = static_cast<int>(row.size());
    const long long fullWidth = static_cast<long long>(rowLength) + std::max(0, sidesMargin);
    // a margin near the int range: the matrix could not be allocated anyway (its constructor checks the product)
    if (fullWidth > std::numeric_limits<int>::max())
        throw std::invalid_argument("Invalid size: width * height is too big");
    const int outputWidth = std::max(width, static_cast<int>(fullWidth));
    const int outputHeight = std::max(1, height);
    const int multiple = outputWidth / static_cast<int>(fullWidth);
    const int leftPadding = (outputWidth - rowLength * multiple) / 2;

    BitMatrix output(outputWidth, outputHeight);
    for (int i = 0; i < rowLength; ++i)
        if (row[i]) output.setRegion(leftPadding + i * multiple, 0, multiple, outputHeight);
    return output;
}

} // namespace Ormix::OneD::WriterHelper
