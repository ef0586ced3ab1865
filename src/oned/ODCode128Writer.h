/*
 * Copyright 2026 Ormix developers
 */
#pragma once

#include "ODWriterHelper.h"

#include <string>

namespace Ormix::OneD {

/// Code 128 symbols (ISO/IEC 15417), choosing code sets A, B and C for the shortest symbol; the characters 241 to
/// 244 stand for FNC1 to FNC4.
class Code128Writer : public LinearWriter<Code128Writer>
{
public:
    using LinearWriter::encode;
    /// Throws std::invalid_argument "Contents length should be between 1 and 80 characters" and "Bad character in
    /// input: " followed by the character.
    BitMatrix encode(const std::wstring& contents, int width, int height) const;
};

} // namespace Ormix::OneD
