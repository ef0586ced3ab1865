/*
 * Copyright 2026 Ormix developers
 */
#pragma once

#include <cstdint>
#include <vector>

namespace Ormix {

/// The length of one run of equal pixels. Rows are at most 65535 pixels wide, so a run always fits.
using PatternType = std::uint16_t;

/// A run-length row: alternating white and black run lengths, starting and ending with a white run (either may
/// be 0), so the size is odd, odd indices are black runs and the elements add up to the row width.
using PatternRow = std::vector<PatternType>;

} // namespace Ormix
