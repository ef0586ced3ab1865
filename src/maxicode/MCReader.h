/*
 * Copyright 2026 Ormix developers
 */
#pragma once

#include "../Reader.h"

namespace Ormix::MaxiCode {

/// Reads MaxiCode symbols. A symbol that fills the image upright is sampled from the bounding box of its black
/// pixels; when that reads nothing (and the options do not ask for pure symbols only), the bull's-eye is searched
/// for, so that a symbol among other content, rotated by any angle or slightly skewed, is also read. Also run on
/// inverted bitmaps.
class Reader : public Ormix::Reader
{
public:
    explicit Reader(const ReaderOptions& options) : Ormix::Reader(options, true) {}

    /// One symbol; an invalid Result when none was read (decoding errors are not reported).
    Result decode(const BinaryBitmap& image) const override;
    /// Up to maxSymbols symbols (0: no limit): the pure symbol, or else those around the bull's-eyes found.
    Results decode(const BinaryBitmap& image, int maxSymbols) const override;
};

} // namespace Ormix::MaxiCode
