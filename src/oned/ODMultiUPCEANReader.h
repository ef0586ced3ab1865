/*
 * Copyright 2026 Ormix developers
 */
#pragma once

#include "ODRowReader.h"

namespace Ormix::OneD {

/// The one row decoder of the EAN/UPC family (ISO/IEC 15420): EAN-13, UPC-A (an EAN-13 with leading 0), EAN-8 and
/// UPC-E, each optionally followed by a 2- or 5-digit add-on.
class MultiUPCEANReader : public RowReader
{
public:
    using RowReader::RowReader;
    Result decodePattern(int rowNumber, PatternView& next, std::unique_ptr<DecodingState>& state) const override;
    bool wantsExtraRows() const override { return true; }
};

/// Returns false; every rejected check of the EAN/UPC decoders returns through it (a place for a breakpoint).
bool _ret_false_debug_helper();

} // namespace Ormix::OneD
