/*
 * Copyright 2026 Ormix developers
 */
#pragma once

#include "ODRowReader.h"

namespace Ormix::OneD {

/// Row decoder of DataBar Expanded, also stacked: the pairs of every row are collected over the scan and
/// assembled along the finder sequences of the standard.
class DataBarExpandedReader : public RowReader
{
public:
    using RowReader::RowReader;
    Result decodePattern(int rowNumber, PatternView& next, std::unique_ptr<DecodingState>& state) const override;
    bool wantsExtraRows() const override { return true; }
};

} // namespace Ormix::OneD
