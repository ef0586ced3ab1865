/*
 * Copyright 2026 Ormix developers
 */
#pragma once

#include "BitMatrix.h"
#include "DetectorResult.h"
#include "PerspectiveTransform.h"

#include <vector>

namespace Ormix {

/// A region of a module grid, the half-open module range [x0, x1) x [y0, y1), with the mapping from its module
/// coordinates to image coordinates.
struct ROI
{
    int x0, x1, y0, y1;
    PerspectiveTransform mod2Pix;
};

using ROIs = std::vector<ROI>;

/// Samples a width x height module grid from `image`, reading each module at its mapped centre (x + 0.5,
/// y + 0.5), the regions in order. The position holds the mapped symbol corners (0, 0), (width, 0),
/// (width, height) and (0, height), each from the first region that contains it ((0, 0) when none does).
/// Returns an empty result (empty matrix, zero position) when a size is below 1, a region is empty or reaches
/// outside the grid, a transform is invalid, or any module centre maps outside the image.
DetectorResult SampleGrid(const BitMatrix& image, int width, int height, const ROIs& rois);

/// SampleGrid() with one region covering the whole grid.
DetectorResult SampleGrid(const BitMatrix& image, int width, int height, const PerspectiveTransform& mod2Pix);

} // namespace Ormix
