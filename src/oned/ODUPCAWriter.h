/*
 * Copyright 2026 Ormix developers
 */
#pragma once

#include "ODWriterHelper.h"

namespace Ormix::OneD {

/// UPC-A symbols of 11 digits (the check digit is appended) or 12: the EAN-13 symbol of a 0 and the digits.
class UPCAWriter : public LinearWriter<UPCAWriter, 9>
{
public:
    using LinearWriter::encode;
    /// Throws std::invalid_argument "Requested contents should be 11 or 12 digits long" and the EAN-13 messages.
    BitMatrix encode(const std::wstring& contents, int width, int height) const;
};

} // namespace Ormix::OneD
