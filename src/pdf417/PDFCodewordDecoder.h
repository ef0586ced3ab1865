/*
 * Copyright 2026 Ormix developers
 */
#pragma once

#include <array>

namespace Ormix::Pdf417 {

/// Turns measured bar/space widths into a 17-module pattern and a pattern into its codeword.
class CodewordDecoder
{
public:
    static constexpr int MAX_CODEWORDS_IN_BARCODE = 928;

    /// The 17-bit pattern (leftmost module in bit 16) best matching eight measured run widths, bar first: the
    /// sampled pattern when it is a codeword, else the closest table pattern.
    static int GetDecodedValue(const std::array<int, 8>& moduleBitCount);

    /// The table pattern nearest (least squares) to the run widths as fractions of their sum; the first in table
    /// order among equally near ones.
    static int ClosestDecodedValue(const std::array<int, 8>& moduleBitCount);

    /// The codeword 0 .. 928 of a pattern, or -1.
    static int GetCodeword(int symbol);
};

} // namespace Ormix::Pdf417
