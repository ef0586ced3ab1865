/*
 * Copyright 2026 Ormix developers
 */
#pragma once

#include "ODWriterHelper.h"

namespace Ormix::OneD {

/// EAN-13 symbols of 12 digits (the check digit is appended) or 13.
class EAN13Writer : public LinearWriter<EAN13Writer, 9>
{
public:
    using LinearWriter::encode;
    /// Throws std::invalid_argument "Invalid input string length", "Contents must contain only digits: 0-9" and
    /// "Checksum error".
    BitMatrix encode(const std::wstring& contents, int width, int height) const;
};

} // namespace Ormix::OneD
