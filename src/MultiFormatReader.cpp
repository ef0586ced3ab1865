/*
 * Copyright 2026 Ormix developers
 */
#include "MultiFormatReader.h"

#include "oned/ODReader.h"
#include "pdf417/PDFReader.h"
#include "qrcode/QRReader.h"

#include <algorithm>
#include <iterator>

namespace Ormix {

namespace {

// The reader of one symbology family, or null while the library has none for it.
std::unique_ptr<Reader> CreateReader(ReaderFamily family, [[maybe_unused]] const ReaderOptions& opts)
{
    switch (family) {
    case ReaderFamily::Linear:
        return std::make_unique<OneD::Reader>(opts);
    case ReaderFamily::QRCode:
        return std::make_unique<QRCode::Reader>(opts);
    case ReaderFamily::DataMatrix:
        return nullptr;
    case ReaderFamily::Aztec:
        return nullptr;
    case ReaderFamily::PDF417:
        return std::make_unique<Pdf417::Reader>(opts);
    case ReaderFamily::MaxiCode:
        return nullptr;
    }
    return nullptr;
}

} // namespace

MultiFormatReader::MultiFormatReader(const ReaderOptions& opts) : _opts(opts)
{
    for (auto family : ReaderFamilies(opts))
        if (auto reader = CreateReader(family, opts)) _readers.push_back(std::move(reader));
}

MultiFormatReader::MultiFormatReader(const ReaderOptions& opts, std::vector<std::unique_ptr<Reader>>&& readers)
    : _opts(opts), _readers(std::move(readers))
{
}

MultiFormatReader::~MultiFormatReader() = default;

std::vector<ReaderFamily> MultiFormatReader::ReaderFamilies(const ReaderOptions& opts)
{
    const BarcodeFormats formats = opts.formats().empty() ? BarcodeFormat::AllFormats : opts.formats();
    const bool linear = formats.intersects(BarcodeFormat::LinearCodes);

    std::vector<ReaderFamily> res;
    // The linear scan is quick: it goes first, unless a thorough search gives the matrix readers their chance first.
    if (linear && !opts.thoroughSearch()) res.push_back(ReaderFamily::Linear);
    if (formats.intersects(BarcodeFormat::QRCode | BarcodeFormat::MicroQRCode | BarcodeFormat::rMQRCode))
        res.push_back(ReaderFamily::QRCode);
    if (formats.contains(BarcodeFormat::DataMatrix)) res.push_back(ReaderFamily::DataMatrix);
    if (formats.contains(BarcodeFormat::Aztec)) res.push_back(ReaderFamily::Aztec);
    if (formats.contains(BarcodeFormat::PDF417)) res.push_back(ReaderFamily::PDF417);
    if (formats.contains(BarcodeFormat::MaxiCode)) res.push_back(ReaderFamily::MaxiCode);
    if (linear && opts.thoroughSearch()) res.push_back(ReaderFamily::Linear);
    return res;
}

Result MultiFormatReader::read(const BinaryBitmap& image) const
{
    Result r;
    for (const auto& reader : _readers) {
        r = reader->decode(image);
        if (r.isValid()) return r;
    }
    return _opts.reportErrors() ? r : Result();
}

Results MultiFormatReader::readMultiple(const BinaryBitmap& image, int maxSymbols) const
{
    Results res;

    for (const auto& reader : _readers) {
        if (image.inverted() && !reader->supportsInversion) continue;

        auto rs = reader->decode(image, maxSymbols);
        if (!_opts.reportErrors()) std::erase_if(rs, [](const Result& r) { return !r.isValid(); });

        maxSymbols -= static_cast<int>(rs.size());
        res.insert(res.end(), std::make_move_iterator(rs.begin()), std::make_move_iterator(rs.end()));
        if (maxSymbols <= 0) break;
    }

    std::sort(res.begin(), res.end(), [](const Result& a, const Result& b) {
        auto pa = a.position().topLeft(), pb = b.position().topLeft();
        return pa.y < pb.y || (pa.y == pb.y && pa.x < pb.x);
    });

    return res;
}

} // namespace Ormix
