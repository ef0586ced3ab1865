/*
 * Copyright 2026 Ormix developers
 */
#pragma once

#include "ODWriterHelper.h"

namespace Ormix::OneD {

/// Codabar symbols; start and stop characters A to D (or T, N, *, E for A to D) are taken from the text, A when it has
/// none.
class CodabarWriter : public LinearWriter<CodabarWriter>
{
public:
    using LinearWriter::encode;
    /// Throws std::invalid_argument "Found empty contents", "Invalid start/end guards" and "Cannot encode : " with the
    /// character.
    BitMatrix encode(const std::wstring& contents, int width, int height) const;
};

} // namespace Ormix::OneD
