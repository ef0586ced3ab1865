/*
 * Copyright 2026 Ormix developers
 */
#pragma once

#include "ImageView.h"
#include "ReaderOptions.h"

#include <list>
#include <vector>

namespace Ormix {

/// Prepares `iv` for the binarizer chosen in `opts`. For `Hybrid` and `GlobalHistogram`, a view that is not
/// luminance with pixel stride 1 is converted into `lum` (dense 8-bit luminance: (306 R + 601 G + 117 B + 512)
/// >> 10) and a view of `lum` is returned; otherwise `iv` itself is returned and `lum` is left untouched.
/// Throws std::invalid_argument "Invalid image format" for format `None`.
ImageView SetupLumImageView(ImageView iv, LumImage& lum, const ReaderOptions& opts);

/// The luminance of `view` (its green byte for colour views) at `factor` (2 or more) times its width and height,
/// bilinearly interpolated in fixed point, inverted when asked (for light-on-dark passes): binarized anew, the thin
/// bars and modules of small or blurred symbols survive where the view's own binarization lost them. Empty for
/// views without data or with a side below 2.
LumImage Upscaled(const ImageView& view, int factor, bool inverted = false);

/// The layers searched by the reading driver: the full-size view first, then successively downscaled
/// luminance images, each the rounded mean of factor x factor blocks of the layer before.
class LumImagePyramid
{
public:
    /// The full-size view, then one view per downscaled image, each smaller than the one before.
    std::vector<ImageView> layers;

    /// Adds layers while the last one's larger side exceeds `threshold` (> 0; 0 adds none) and its smaller side
    /// is at least `factor`. Throws std::invalid_argument "Invalid ReaderOptions::downscaleFactor" for a factor
    /// below 2 (always) or above 4 (when a layer is needed).
    LumImagePyramid(const ImageView& iv, int threshold, int factor);

    /// Appends a layer downscaled from the last one by `factor` (2, 3 or 4; else std::invalid_argument
    /// "Invalid ReaderOptions::downscaleFactor"). Rightmost columns and bottom rows that do not fill a whole
    /// block are dropped; each pixel reads the first byte of the source pixels.
    void addLayer(int factor);

    /// The owned downscaled images; a list, so that the views in `layers` stay valid as it grows.
    std::list<LumImage> buffers;
};

} // namespace Ormix
