/*
 * Copyright 2026 Ormix developers
 */
#pragma once

#include "BitMatrix.h"

#include <string>

namespace Ormix::Cli {

/// An SVG document of the module matrix for printing and the web: a white background, one path of the dark
/// modules (one rectangle per horizontal run), a viewBox in modules, and width and height attributes of the given
/// size in pixels (at least one per module). Each matrix row is drawn rowHeight modules high (the bars of a linear
/// symbol's single row). A non-empty `text` is set centred below the symbol in the viewer's monospace font.
std::string ToSvgImage(const BitMatrix& modules, int width, int height, int rowHeight = 1,
                       const std::string& text = {});

} // namespace Ormix::Cli
