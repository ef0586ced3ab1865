/*
 * Copyright 2026 Ormix developers
 */
#pragma once

#include "ODRowReader.h"

namespace Ormix::OneD {

/// Row decoder of Codabar (start and stop characters A, B, C, D).
class CodabarReader : public RowReader
{
public:
    using RowReader::RowReader;
    Result decodePattern(int rowNumber, PatternView& next, std::unique_ptr<DecodingState>& state) const override;
};

/// The Codabar start test: a 7-element window that encodes A, B, C or D behind a space wider than half of it.
bool IsLeftGuard(const PatternView& view, int spaceInPixels);

} // namespace Ormix::OneD
