/*
 * Copyright 2026 Ormix developers
 */
#include "PDFBoundingBox.h"

#include <algorithm>

namespace Ormix::Pdf417 {

bool BoundingBox::Create(int imgWidth, int imgHeight, const Nullable<ResultPoint>& topLeft,
                         const Nullable<ResultPoint>& bottomLeft, const Nullable<ResultPoint>& topRight,
                         const Nullable<ResultPoint>& bottomRight, BoundingBox& result)
{
    // What passes has at least one complete side, left or right, each with its top and bottom
    // corner. calculateMinMaxValues relies on this to fill in the other side.
    if ((topLeft == nullptr && topRight == nullptr) || (topLeft == nullptr && bottomRight == nullptr) ||
        (topLeft != nullptr && bottomLeft == nullptr) || (topRight != nullptr && bottomRight == nullptr))
        return false;
    // Points off the image (only a caller can pass them) would lead the row scans outside of it.
    for (const auto* p : {&topLeft, &bottomLeft, &topRight, &bottomRight})
        if (p->hasValue() &&
            !(p->value().x >= 0 && p->value().y >= 0 && p->value().x < imgWidth && p->value().y < imgHeight))
            return false;
    // Nothing is written before all checks have passed, so result keeps its old value when false
    // is returned.
    result._imgWidth = imgWidth;
    result._imgHeight = imgHeight;
    result._topLeft = topLeft;
    result._bottomLeft = bottomLeft;
    result._topRight = topRight;
    result._bottomRight = bottomRight;
    result.calculateMinMaxValues();
    return true;
}

void BoundingBox::calculateMinMaxValues()
{
    // A missing side is placed on the image border at the heights of the known side: column 0 on
    // the left, or column 639 on the right of an image 640 wide. A lone bottom corner on the side
    // without a top is overwritten.
    if (_topLeft == nullptr) {
        _topLeft = ResultPoint(0.f, static_cast<float>(_topRight.value().y));
        _bottomLeft = ResultPoint(0.f, static_cast<float>(_bottomRight.value().y));
    } else if (_topRight == nullptr) {
        _topRight = ResultPoint(static_cast<float>(_imgWidth - 1), static_cast<float>(_topLeft.value().y));
        _bottomRight = ResultPoint(static_cast<float>(_imgWidth - 1), static_cast<float>(_bottomLeft.value().y));
    }
    const auto& tl = _topLeft.value();
    const auto& bl = _bottomLeft.value();
    const auto& tr = _topRight.value();
    const auto& br = _bottomRight.value();
    // The corners of a tilted symbol differ, so the outermost ones count, with fractions cut off:
    // left corners at x 12.7 and 10.2 give a _minX of 10.
    _minX = static_cast<int>(std::min(tl.x, bl.x));
    _maxX = static_cast<int>(std::max(tr.x, br.x));
    _minY = static_cast<int>(std::min(tl.y, tr.y));
    _maxY = static_cast<int>(std::max(bl.y, br.y));
}

bool BoundingBox::Merge(const Nullable<BoundingBox>& leftBox, const Nullable<BoundingBox>& rightBox,
                        Nullable<BoundingBox>& result)
{
    // With one box missing the other is taken over unchanged. With both missing the result is null
    // and the return value still true, so callers must test the result as well.
    if (leftBox == nullptr) {
        result = rightBox;
        return true;
    }
    if (rightBox == nullptr) {
        result = leftBox;
        return true;
    }
    BoundingBox box;
    const auto& l = leftBox.value();
    const auto& r = rightBox.value();
    // Takes the left side of the left box and the right side of the right box. Their opposite
    // corners are dropped, as these may only be border points filled in by calculateMinMaxValues.
    // The image size comes from the left box.
    if (!Create(l._imgWidth, l._imgHeight, l._topLeft, l._bottomLeft, r._topRight, r._bottomRight, box)) return false;
    result = box;
    return true;
}

bool BoundingBox::AddMissingRows(const BoundingBox& box, int missingStartRows, int missingEndRows, bool isLeft,
                                 BoundingBox& result)
{
    // Working on copies leaves box untouched and keeps the corners that are not moved; only the
    // side chosen by isLeft is extended, and only for counts above 0.
    auto newTopLeft = box._topLeft;
    auto newBottomLeft = box._bottomLeft;
    auto newTopRight = box._topRight;
    auto newBottomRight = box._bottomRight;

    if (missingStartRows > 0) {
        const auto& top = isLeft ? box._topLeft : box._topRight;
        // One missing row moves the corner by one pixel row, stopping at the image edge: a top at
        // y 5 with 8 missing rows goes to 0.
        int newMinY = std::max(0, static_cast<int>(top.value().y) - missingStartRows);
        ResultPoint newTop(static_cast<float>(top.value().x), static_cast<float>(newMinY));
        (isLeft ? newTopLeft : newTopRight) = newTop;
    }
    if (missingEndRows > 0) {
        const auto& bottom = isLeft ? box._bottomLeft : box._bottomRight;
        // The last valid row is _imgHeight - 1, and Create would refuse a corner below it. In an
        // image 100 high, a bottom at 95 with 10 missing rows goes to 99.
        int newMaxY = std::min(static_cast<int>(bottom.value().y) + missingEndRows, box._imgHeight - 1);
        ResultPoint newBottom(static_cast<float>(bottom.value().x), static_cast<float>(newMaxY));
        (isLeft ? newBottomLeft : newBottomRight) = newBottom;
    }
    // Going through Create again recomputes the minimum and maximum values from the moved corners.
    return Create(box._imgWidth, box._imgHeight, newTopLeft, newBottomLeft, newTopRight, newBottomRight, result);
}

} // namespace Ormix::Pdf417
