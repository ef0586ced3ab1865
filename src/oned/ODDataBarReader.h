/*
 * Copyright 2026 Ormix developers
 */
#pragma once

#include "ODRowReader.h"

namespace Ormix::OneD {

/// Row decoder of DataBar (omnidirectional, truncated, stacked and stacked omnidirectional): collects the left
/// and right pairs of the scan (they may lie on different rows) and combines them by their checksum.
class DataBarReader : public RowReader
{
public:
    using RowReader::RowReader;
    Result decodePattern(int rowNumber, PatternView& next, std::unique_ptr<DecodingState>& state) const override;
    bool wantsExtraRows() const override { return true; }
};

/// The finder row (1..9, negated when reversed) of a 5-element DataBar finder window, 0 for none.
int ParseFinderPattern(const PatternView& view, bool reversed);

} // namespace Ormix::OneD
