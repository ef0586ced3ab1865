/*
 * Copyright 2026 Ormix developers
 */
#include "ThresholdBinarizer.h"

namespace Ormix {

std::shared_ptr<const BitMatrix> ThresholdBinarizer::getBlackMatrix() const
{
    return std::make_shared<BitMatrix>(binarize(_threshold));
}

bool ThresholdBinarizer::getPatternRow(int row, int rotation, PatternRow& res) const
{
    const auto view = _buffer.rotated(rotation);
    if (row < 0 || row >= view.height() || view.width() < 1 || view.width() > MaxPatternRowLength) return false;

    const int stride = view.pixStride();
    const auto* p = view.data(0, row) + ChannelOffset(view);
    const auto t = _threshold;

    // Emit the runs directly: element 0 is the leading white run, which stays 0 when the row starts black.
    res.clear();
    res.reserve(static_cast<std::size_t>(view.width()) + 2);
    res.push_back(0);
    bool black = false;
    for (int x = 0; x < view.width(); ++x, p += stride) {
        bool b = t >= *p;
        if (b != black) {
            black = b;
            res.push_back(0);
        }
        ++res.back();
    }
    if (black) res.push_back(0);
    return true;
}

} // namespace Ormix
