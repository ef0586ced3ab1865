/*
 * Copyright 2026 Ormix developers
 */
#pragma once

#include "../DetectorResult.h"
#include "../Generator.h"
#include "../PerspectiveTransform.h"

#include <functional>

namespace Ormix {

class BitMatrix;

namespace DataMatrix {

/// Finds Data Matrix symbols in a binarized image and yields them one at a time, each sampled into a grid of the
/// symbol's module size with the solid finder L along the left column and the bottom row. It tries an
/// axis-aligned pure symbol first, then (unless pureSymbol) traces the L and the dotted timing sides from scan
/// lines through the image centre (with thoroughSearch also from parallel lines 16 pixels apart, with scanRotated
/// in all four directions), and when that found nothing and thoroughSearch is set, the corner search around the
/// white rectangle at the centre. The sampled size is checked against the dotted and inner borders of the grid
/// (sizes near the measured one are tried when they fit better), an L whose dotted sides do not trace is sampled
/// at the sizes that fit its legs, and a start next to a symbol already yielded is skipped. The image must outlive
/// the sequence.
Generator<DetectorResult> Detect(const BitMatrix& image, bool thoroughSearch, bool scanRotated, bool pureSymbol);

/// Whether a sampled grid is acceptable to the caller (for the reader: whether it decodes); also given the
/// mapping from module coordinates to image pixels that it was sampled with.
using GridCheck = std::function<bool(const BitMatrix& grid, const PerspectiveTransform& mod2Pix)>;

/// Detect() that, for a traced symbol whose grid the check refuses, also tries grids sampled slightly shifted or
/// scaled and yields the first one the check accepts (or the original when none does).
Generator<DetectorResult> Detect(const BitMatrix& image, bool thoroughSearch, bool scanRotated, bool pureSymbol,
                                 GridCheck check);

} // namespace DataMatrix
} // namespace Ormix
