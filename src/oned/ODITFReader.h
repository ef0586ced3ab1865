/*
 * Copyright 2026 Ormix developers
 */
#pragma once

#include "ODRowReader.h"

namespace Ormix::OneD {

/// Row decoder of ITF, Interleaved 2 of 5 (ISO/IEC 16390), including ITF-14.
class ITFReader : public RowReader
{
public:
    using RowReader::RowReader;
    Result decodePattern(int rowNumber, PatternView& next, std::unique_ptr<DecodingState>& state) const override;
};

} // namespace Ormix::OneD
