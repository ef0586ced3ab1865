/*
 * Copyright 2026 Ormix developers
 */
#pragma once

#include "ODRowReader.h"

namespace Ormix::OneD {

/// Row decoder of the DX edge code of 35 mm film: the clock track is found first and remembered over the
/// scan; a data track next to a known clock is measured with its module size.
class DXFilmEdgeReader : public RowReader
{
public:
    using RowReader::RowReader;
    Result decodePattern(int rowNumber, PatternView& next, std::unique_ptr<DecodingState>& state) const override;
    bool wantsExtraRows() const override { return true; }
};

} // namespace Ormix::OneD
