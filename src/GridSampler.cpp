/*
 * Copyright 2026 Ormix developers
 */
#include "GridSampler.h"

#include <climits>

namespace Ormix {

namespace {

// Rounds a mapped coordinate to the nearest pixel (adding 0.5 and truncating, as for a pixel centre); fails
// for NaN, infinity and values beyond the int range.
bool RoundToInt(double v, int& out)
{
    v += 0.5;
    if (!(v > INT_MIN - 1.0 && v < INT_MAX + 1.0)) return false;
    out = static_cast<int>(v);
    return true;
}

} // namespace

DetectorResult SampleGrid(const BitMatrix& image, int width, int height, const ROIs& rois)
{
    if (width < 1 || height < 1 || rois.empty()) return {};

    // Reject off-image symbols before allocating: check the four corner module centres of every region.
    for (const auto& roi : rois) {
        if (!roi.mod2Pix.isValid() || roi.x0 < 0 || roi.y0 < 0 || roi.x1 > width || roi.y1 > height ||
            roi.x0 >= roi.x1 || roi.y0 >= roi.y1)
            return {};
        const PointF corners[] = {{roi.x0 + 0.5, roi.y0 + 0.5},
                                  {roi.x1 - 0.5, roi.y0 + 0.5},
                                  {roi.x1 - 0.5, roi.y1 - 0.5},
                                  {roi.x0 + 0.5, roi.y1 - 0.5}};
        for (auto c : corners)
            if (!image.isIn(roi.mod2Pix(c))) return {};
    }

    BitMatrix res(width, height);
    for (const auto& roi : rois) {
        for (int y = roi.y0; y < roi.y1; ++y) {
            auto* out = res.row(y);
            for (int x = roi.x0; x < roi.x1; ++x) {
                const PointF p = roi.mod2Pix(PointF(x + 0.5, y + 0.5));
                // isIn() is false for NaN coordinates, so the truncation below is always in range.
                if (!image.isIn(p)) return {};
                if (image.row(static_cast<int>(p.y))[static_cast<int>(p.x)]) out[x] = BitMatrix::SET_V;
            }
        }
    }

    QuadrilateralI position;
    const PointI corners[] = {{0, 0}, {width, 0}, {width, height}, {0, height}};
    for (int i = 0; i < 4; ++i) {
        const PointI c = corners[i];
        for (const auto& roi : rois) {
            if (roi.x0 <= c.x && c.x <= roi.x1 && roi.y0 <= c.y && c.y <= roi.y1) {
                const PointF p = roi.mod2Pix(PointF(c));
                if (!RoundToInt(p.x, position[i].x) || !RoundToInt(p.y, position[i].y)) return {};
                break;
            }
        }
    }

    return {std::move(res), std::move(position)};
}

DetectorResult SampleGrid(const BitMatrix& image, int width, int height, const PerspectiveTransform& mod2Pix)
{
    return SampleGrid(image, width, height, ROIs{{0, width, 0, height, mod2Pix}});
}

} // namespace Ormix
