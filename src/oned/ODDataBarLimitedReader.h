/*
 * Copyright 2026 Ormix developers
 */
#pragma once

#include "ODRowReader.h"

namespace Ormix::OneD {

/// Row decoder of DataBar Limited (one row of two data characters around a check character).
class DataBarLimitedReader : public RowReader
{
public:
    using RowReader::RowReader;
    Result decodePattern(int rowNumber, PatternView& next, std::unique_ptr<DecodingState>& state) const override;
    bool wantsExtraRows() const override { return true; }
};

} // namespace Ormix::OneD
