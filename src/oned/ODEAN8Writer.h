/*
 * Copyright 2026 Ormix developers
 */
#pragma once

#include "ODWriterHelper.h"

namespace Ormix::OneD {

/// EAN-8 symbols of 7 digits (the check digit is appended) or 8.
class EAN8Writer : public LinearWriter<EAN8Writer, 9>
{
public:
    using LinearWriter::encode;
    /// Throws std::invalid_argument "Invalid input string length", "Contents must contain only digits: 0-9" and
    /// "Checksum error".
    BitMatrix encode(const std::wstring& contents, int width, int height) const;
};

} // namespace Ormix::OneD
