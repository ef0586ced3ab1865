/*
 * Copyright 2026 Ormix developers
 */
#pragma once

#include "ODWriterHelper.h"

namespace Ormix::OneD {

/// Code 39 symbols (ISO/IEC 16388) without check character; texts beyond its 43 characters (and '*') are sent in the
/// full ASCII form.
class Code39Writer : public LinearWriter<Code39Writer>
{
public:
    using LinearWriter::encode;
    /// Throws std::invalid_argument "Found empty contents", "Requested contents should be less than 80 digits long"
    /// (also for the full ASCII form, with its length) and "Requested content contains a non-encodable character: "
    /// with the character code.
    BitMatrix encode(const std::wstring& contents, int width, int height) const;
};

} // namespace Ormix::OneD
