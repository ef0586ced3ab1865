/*
 * Copyright 2026 Ormix developers
 */
#pragma once

#include <array>

namespace Ormix::OneD::Code128 {

/// The Code 128 symbol characters (ISO/IEC 15417): row v holds the six bar/space widths in modules (bar first) of
/// code value v; every row totals 11 modules. Row 106 is the stop character without its final 2-module bar.
extern const std::array<std::array<int, 6>, 107> CODE_PATTERNS;

/// The code values of the function and start/stop characters (FNC4 is CODE A in set A and CODE B in set B).
inline constexpr int CODE_FNC_1 = 102;
inline constexpr int CODE_FNC_2 = 97;
inline constexpr int CODE_FNC_3 = 96;
inline constexpr int CODE_SHIFT = 98;
inline constexpr int CODE_CODE_C = 99;
inline constexpr int CODE_CODE_B = 100;
inline constexpr int CODE_CODE_A = 101;
inline constexpr int CODE_START_A = 103;
inline constexpr int CODE_START_B = 104;
inline constexpr int CODE_START_C = 105;
inline constexpr int CODE_STOP = 106;

} // namespace Ormix::OneD::Code128
