/*
 * Copyright 2026 Ormix developers
 */
#pragma once

#include <array>

namespace Ormix::OneD::Code128 {

/// The Code 128 symbol characters (ISO/IEC 15417): row v holds the six bar/space widths in modules (bar first) of
/// code value v; every row totals 11 modules. Row 106 is the stop character without its final 2-module bar.
extern const std::array<std::array<int, 6>, 107> CODE_PATTERNS;

} // namespace Ormix::OneD::Code128
