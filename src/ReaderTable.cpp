/*
 * Copyright 2026 Ormix developers
 */
#include "ReaderTable.h"

#include "aztec/AZReader.h"
#include "datamatrix/DMReader.h"
#include "maxicode/MCReader.h"
#include "oned/ODCodabarReader.h"
#include "oned/ODCode128Reader.h"
#include "oned/ODCode39Reader.h"
#include "oned/ODCode93Reader.h"
#include "oned/ODDXFilmEdgeReader.h"
#include "oned/ODDataBarExpandedReader.h"
#include "oned/ODDataBarLimitedReader.h"
#include "oned/ODDataBarReader.h"
#include "oned/ODITFReader.h"
#include "oned/ODMultiUPCEANReader.h"
#include "oned/ODReader.h"
#include "pdf417/PDFReader.h"
#include "qrcode/QRReader.h"

namespace Ormix {

namespace {

// Ties sets of barcode formats to the code that reads them: a static table lists format sets with
// a family and a factory, and CreateReader searches it for a family's reader. The two templates
// turn a reader class into a plain function whose address fits one of the table's two pointer
// columns. Each row fills one column and leaves the other null, so code walking the table has to
// test a pointer before calling it.
template <typename R>
std::unique_ptr<Reader> Make(const ReaderOptions& opts)
{
    return std::make_unique<R>(opts);
}

template <typename R>
std::unique_ptr<OneD::RowReader> MakeRow(const ReaderOptions& opts)
{
    return std::make_unique<R>(opts);
}

using enum BarcodeFormat;
using F = ReaderFamily;

const ReaderTableRow ROWS[] = {
    // the linear frame, then its row decoders in the order it runs them
    {LinearCodes, F::Linear, Make<OneD::Reader>, nullptr},
    {EAN13 | UPCA | EAN8 | UPCE, F::Linear, nullptr, MakeRow<OneD::MultiUPCEANReader>},
    {Code39, F::Linear, nullptr, MakeRow<OneD::Code39Reader>},
    {Code93, F::Linear, nullptr, MakeRow<OneD::Code93Reader>},
    {Code128, F::Linear, nullptr, MakeRow<OneD::Code128Reader>},
    {ITF, F::Linear, nullptr, MakeRow<OneD::ITFReader>},
    {Codabar, F::Linear, nullptr, MakeRow<OneD::CodabarReader>},
    {DataBar, F::Linear, nullptr, MakeRow<OneD::DataBarReader>},
    {DataBarExpanded, F::Linear, nullptr, MakeRow<OneD::DataBarExpandedReader>},
    {DataBarLimited, F::Linear, nullptr, MakeRow<OneD::DataBarLimitedReader>},
    {DXFilmEdge, F::Linear, nullptr, MakeRow<OneD::DXFilmEdgeReader>},
    // the matrix codes
    {QRCode | MicroQRCode | rMQRCode, F::QRCode, Make<QRCode::Reader>, nullptr},
    {DataMatrix, F::DataMatrix, Make<DataMatrix::Reader>, nullptr},
    {Aztec, F::Aztec, Make<Aztec::Reader>, nullptr},
    {PDF417, F::PDF417, Make<Pdf417::Reader>, nullptr},
    {MaxiCode, F::MaxiCode, Make<MaxiCode::Reader>, nullptr},
};

} // namespace

std::span<const ReaderTableRow> ReaderTable() { return ROWS; }

// The first row that passes all three tests wins. The createReader test skips the row decoders,
// which share the linear family with the frame. With only QRCode wanted, the Aztec family yields
// null, while an empty format set lets every family through. The reader keeps a reference to opts,
// so opts must outlive it.
std::unique_ptr<Reader> CreateReader(ReaderFamily family, const ReaderOptions& opts)
{
    for (const auto& row : ROWS)
        if (row.family == family && row.createReader && opts.hasFormat(row.formats)) return row.createReader(opts);
    return nullptr;
}

} // namespace Ormix
