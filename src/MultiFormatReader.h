/*
 * Copyright 2026 Ormix developers
 */
#pragma once

#include "Barcode.h"
#include "BinaryBitmap.h"
#include "Reader.h"
#include "ReaderOptions.h"
#include "ReaderTable.h"

#include <memory>
#include <vector>

namespace Ormix {

/// Dispatches a bitmap to one reader per wanted symbology family. Holds a reference to the options, which must
/// outlive it. Not copyable.
class MultiFormatReader
{
    const ReaderOptions& _opts;
    std::vector<std::unique_ptr<Reader>> _readers;

public:
    /// Builds the readers of the families that ReaderFamilies(opts) lists, in that order.
    explicit MultiFormatReader(const ReaderOptions& opts);
    /// Dispatches to the given readers, in list order.
    MultiFormatReader(const ReaderOptions& opts, std::vector<std::unique_ptr<Reader>>&& readers);

    MultiFormatReader(const MultiFormatReader&) = delete;
    MultiFormatReader& operator=(const MultiFormatReader&) = delete;
    ~MultiFormatReader();

    /// The reader families wanted by opts (an empty format set wants all), in dispatch order: the quick linear
    /// scan first unless thoroughSearch is set, then QR Code family, Data Matrix, Aztec, PDF417, MaxiCode, and the
    /// linear scan last with thoroughSearch.
    static std::vector<ReaderFamily> ReaderFamilies(const ReaderOptions& opts);

    /// The first valid result of the readers in order; otherwise, with reportErrors, the last reader's result,
    /// else an invalid Result.
    Result read(const BinaryBitmap& image) const;

    /// All results of the readers in order until maxSymbols are found (invalid ones dropped unless reportErrors
    /// is set; readers without inversion support skipped on inverted bitmaps), sorted by the top-left corner, top
    /// to bottom, then left to right.
    Results readMultiple(const BinaryBitmap& image, int maxSymbols = 0xFF) const;

    /// The options the readers use.
    const ReaderOptions& options() const noexcept { return _opts; }
};

} // namespace Ormix
