/*
 * Copyright 2026 Ormix developers
 */
#pragma once

#include "../Nullable.h"
#include "../ResultPoint.h"

namespace Ormix::Pdf417 {

/// The image area of a symbol between its start and stop patterns; a missing side is the image edge.
class BoundingBox
{
    int _imgWidth = 0;
    int _imgHeight = 0;
    Nullable<ResultPoint> _topLeft;
    Nullable<ResultPoint> _bottomLeft;
    Nullable<ResultPoint> _topRight;
    Nullable<ResultPoint> _bottomRight;
    int _minX = 0;
    int _maxX = 0;
    int _minY = 0;
    int _maxY = 0;

public:
    BoundingBox() = default;

    int minX() const noexcept { return _minX; }
    int maxX() const noexcept { return _maxX; }
    int minY() const noexcept { return _minY; }
    int maxY() const noexcept { return _maxY; }
    int imageWidth() const noexcept { return _imgWidth; }
    int imageHeight() const noexcept { return _imgHeight; }
    const Nullable<ResultPoint>& topLeft() const noexcept { return _topLeft; }
    const Nullable<ResultPoint>& topRight() const noexcept { return _topRight; }
    const Nullable<ResultPoint>& bottomLeft() const noexcept { return _bottomLeft; }
    const Nullable<ResultPoint>& bottomRight() const noexcept { return _bottomRight; }

    /// False when a side is incomplete or both are missing.
    static bool Create(int imgWidth, int imgHeight, const Nullable<ResultPoint>& topLeft,
                       const Nullable<ResultPoint>& bottomLeft, const Nullable<ResultPoint>& topRight,
                       const Nullable<ResultPoint>& bottomRight, BoundingBox& result);

    /// The left box's left side with the right box's right side.
    static bool Merge(const Nullable<BoundingBox>& leftBox, const Nullable<BoundingBox>& rightBox,
                      Nullable<BoundingBox>& result);

    /// The box with one side (isLeft) stretched by missingStartRows up and missingEndRows down, within the image.
    static bool AddMissingRows(const BoundingBox& box, int missingStartRows, int missingEndRows, bool isLeft,
                               BoundingBox& result);

private:
    void calculateMinMaxValues();
};

} // namespace Ormix::Pdf417
