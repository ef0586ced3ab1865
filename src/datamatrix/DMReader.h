/*
 * Copyright 2026 Ormix developers
 */
#pragma once

#include "../Reader.h"

namespace Ormix::DataMatrix {

/// Reads Data Matrix (ECC 200) symbols: decodes each candidate of the detector in turn and stops the search as
/// soon as enough symbols were read.
class Reader : public Ormix::Reader
{
public:
    explicit Reader(const ReaderOptions& options) : Ormix::Reader(options, true) {}

    using Ormix::Reader::decode;
    /// Up to maxSymbols symbols (0: no limit), in the order found.
    Results decode(const BinaryBitmap& image, int maxSymbols) const override;
};

} // namespace Ormix::DataMatrix
