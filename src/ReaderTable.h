/*
 * Copyright 2026 Ormix developers
 */
#pragma once

#include "BarcodeFormat.h"
#include "Reader.h"
#include "ReaderOptions.h"

#include <memory>
#include <span>

namespace Ormix {

namespace OneD {
class RowReader;
}

/// The symbology reader families in the order MultiFormatReader may ask them.
enum class ReaderFamily
{
    Linear,
    QRCode,
    DataMatrix,
    Aztec,
    PDF417,
    MaxiCode,
};

/// One reader of the library: the formats it reads, its family and its factory. The rows of the linear family make
/// the row decoders that the linear reader runs (`createRowReader`); the others, and the linear frame itself, make
/// a family's reader (`createReader`). A family without any factory has no reader yet.
struct ReaderTableRow
{
    BarcodeFormats formats;
    ReaderFamily family;
    std::unique_ptr<Reader> (*createReader)(const ReaderOptions& opts);
    std::unique_ptr<OneD::RowReader> (*createRowReader)(const ReaderOptions& opts);
};

/// Every reader of the library, row decoders in the order the linear reader runs them.
std::span<const ReaderTableRow> ReaderTable();

/// The reader of one family for the formats opts wants, or null while the library has none for it.
std::unique_ptr<Reader> CreateReader(ReaderFamily family, const ReaderOptions& opts);

} // namespace Ormix
