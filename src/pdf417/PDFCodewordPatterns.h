/*
 * Copyright 2026 Ormix developers
 */
#pragma once

#include <array>
#include <cstdint>

namespace Ormix::Pdf417 {

/// Number of codeword values (0 .. 928) per cluster.
inline constexpr int CODEWORD_COUNT = 929;
/// Number of patterns of the three clusters together.
inline constexpr int PATTERN_COUNT = 3 * CODEWORD_COUNT;

/// The 17-module bar-space pattern of every codeword in the clusters 0, 3 and 6 (indexed by cluster / 3, then
/// codeword): the leftmost module in bit 16, a bar as 1, a space as 0; every pattern has bit 16 set.
/// Row r of a symbol uses cluster 3 x (r mod 3). Shared by reader and writer.
extern const std::array<std::array<uint32_t, CODEWORD_COUNT>, 3> CODEWORD_PATTERNS;

/// All 2787 patterns without their leading 0x10000 bit, strictly ascending, for binary search.
extern const std::array<uint16_t, PATTERN_COUNT> SYMBOL_TABLE;

/// Parallel to SYMBOL_TABLE: (cluster / 3) x 929 + codeword + 1.
extern const std::array<uint16_t, PATTERN_COUNT> CODEWORD_TABLE;

/// The cluster (0, 3 or 6) of a pattern with bar/space widths w[0..7]: (w1 - w3 + w5 - w7 + 9) mod 9.
template <typename ARRAY>
constexpr int ClusterOf(const ARRAY& w)
{
    return ((w[0] - w[2] + w[4] - w[6] + 9) % 9 + 9) % 9;
}

} // namespace Ormix::Pdf417
