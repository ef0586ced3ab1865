/*
 * Copyright 2026 Ormix developers
 */
#pragma once

#include "../Reader.h"

namespace Ormix::MaxiCode {

/// Reads MaxiCode symbols. A symbol that fills the image upright is sampled from the bounding box of its black
/// pixels; when that reads nothing (and the options do not ask for pure symbols only), the bull's-eyes are searched
/// for, so that symbols among other content, turned by any angle, slightly skewed or seen at an angle are also
/// read. Also run on inverted bitmaps. Per bull's-eye at most 47 samplings of the grid are decoded.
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
