/*
 * Copyright 2026 Ormix developers
 */
#pragma once

#include "Reader.h"

namespace Ormix::MaxiCode {

/// Reads MaxiCode symbols that fill the image upright, sampled from the bounding box of their black pixels.
class Reader : public Ormix::Reader
{
public:
    using Ormix::Reader::decode;
    explicit Reader(const ReaderOptions& options) : Ormix::Reader(options) {}

    /// One symbol; an invalid Result when none was read (decoding errors are not reported).
    Result decode(const BinaryBitmap& image) const override;
};

} // namespace Ormix::MaxiCode
