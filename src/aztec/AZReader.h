/*
 * Copyright 2026 Ormix developers
 */
#pragma once

#include "../Reader.h"

namespace Ormix::Aztec {

/// Reads Aztec symbols (compact, full and runes) with the bull's-eye detector and the Aztec decoder.
class Reader : public Ormix::Reader
{
public:
    explicit Reader(const ReaderOptions& options) : Ormix::Reader(options, true) {}

    /// One symbol; an invalid Result when none was found, a Result with an error when it could not be decoded.
    Result decode(const BinaryBitmap& image) const override;
    /// Up to maxSymbols symbols (0: no limit), in the order found.
    Results decode(const BinaryBitmap& image, int maxSymbols) const override;
};

} // namespace Ormix::Aztec
