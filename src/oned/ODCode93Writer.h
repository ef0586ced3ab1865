/*
 * Copyright 2026 Ormix developers
 */
#pragma once

#include "ODWriterHelper.h"

namespace Ormix::OneD {

/// Code 93 symbols with both check characters; every character beyond its 47 goes through the shift characters.
class Code93Writer : public LinearWriter<Code93Writer>
{
public:
    using LinearWriter::encode;
    /// Throws std::invalid_argument "Found empty contents", "Requested contents should be less than 80 digits long
    /// after converting to extended encoding" and "Requested content contains a non-encodable character: " with the
    /// character.
    BitMatrix encode(const std::wstring& contents, int width, int height) const;
};

} // namespace Ormix::OneD
