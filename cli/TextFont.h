/*
 * Copyright 2026 Ormix developers
 */
#pragma once

#include "BitMatrix.h"

#include <cstddef>
#include <string>

namespace Ormix::Cli {

/// A built-in 5x7 bitmap font of the printable ASCII characters, for the human-readable line under linear symbols.
constexpr int GLYPH_WIDTH = 5;
constexpr int GLYPH_HEIGHT = 7;
/// Glyph width plus the empty column between two glyphs.
constexpr int GLYPH_ADVANCE = GLYPH_WIDTH + 1;

/// The width in pixels of `length` glyphs drawn `pixel` pixels per font dot.
int TextWidth(std::size_t length, int pixel);

/// Sets the pixels of `text` (bytes; those outside ' '..'~' drawn as '?') with its top left corner at (left, top),
/// each font dot a square of `pixel` pixels. Dots outside the image are left out.
void DrawText(BitMatrix& image, const std::string& text, int left, int top, int pixel);

} // namespace Ormix::Cli
