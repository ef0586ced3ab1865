/*
 * Copyright 2026 Ormix developers
 */
#pragma once

#include "ODWriterHelper.h"

namespace Ormix::OneD {

/// Interleaved 2 of 5 symbols of an even number of digits, without check digit.
class ITFWriter : public LinearWriter<ITFWriter>
{
public:
    using LinearWriter::encode;
    /// Throws std::invalid_argument "Found empty contents", "The length of the input should be even", "Requested
    /// contents should be less than 80 digits long" and "Contents should contain only digits: 0-9".
    BitMatrix encode(const std::wstring& contents, int width, int height) const;
};

} // namespace Ormix::OneD
