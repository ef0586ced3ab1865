/*
 * Copyright 2026 Ormix developers
 */
#pragma once

#include "ODRowReader.h"

namespace Ormix::OneD {

/// Row decoder of Code 93 (AIM USS Code 93), with its two check characters and full ASCII.
class Code93Reader : public RowReader
{
public:
    using RowReader::RowReader;
    Result decodePattern(int rowNumber, PatternView& next, std::unique_ptr<DecodingState>& state) const override;
};

} // namespace Ormix::OneD
