/*
 * Copyright 2026 Ormix developers
 */
#pragma once

#include "ODWriterHelper.h"

namespace Ormix::OneD {

/// UPC-E symbols of 7 digits (number system 0 or 1, six digits; the check digit of the UPC-A form is appended) or 8.
class UPCEWriter : public LinearWriter<UPCEWriter, 9>
{
public:
    using LinearWriter::encode;
    /// Throws std::invalid_argument "Invalid input string length", "Contents must contain only digits: 0-9", "Checksum
    /// error" and "Number system must be 0 or 1".
    BitMatrix encode(const std::wstring& contents, int width, int height) const;
};

} // namespace Ormix::OneD
