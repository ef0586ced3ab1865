/*
 * Copyright 2026 Ormix developers
 */
#include "MultiFormatReader.h"

#include <algorithm>
#include <iterator>

namespace Ormix {

// Keeps an ordered list of symbology readers and runs a bitmap through it, for one result or for
// many. The order is settled at construction: the families come from ReaderFamilies, and one for
// which CreateReader yields null is left out. read stops at the first valid result, whereas
// readMultiple collects until its symbol budget is used up and then sorts by position. Both look
// at the options themselves only for reportErrors.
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
    // One matching row of ReaderTable is enough, so a family with several rows is still listed
    // once.
    auto wanted = [&opts](ReaderFamily family) {
        for (const auto& row : ReaderTable())
            if (row.family == family && opts.hasFormat(row.formats)) return true;
        return false;
    };

    std::vector<ReaderFamily> res;
    // The linear scan is quick: it goes first, unless a thorough search gives the matrix readers their chance first.
    const bool linear = wanted(ReaderFamily::Linear);
    if (linear && !opts.thoroughSearch()) res.push_back(ReaderFamily::Linear);
    for (auto family : {ReaderFamily::QRCode, ReaderFamily::DataMatrix, ReaderFamily::Aztec, ReaderFamily::PDF417,
                        ReaderFamily::MaxiCode})
        if (wanted(family)) res.push_back(family);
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
    // r holds the last reader's result here, or a default Result when there are no readers.
    return _opts.reportErrors() ? r : Result();
}

Results MultiFormatReader::readMultiple(const BinaryBitmap& image, int maxSymbols) const
{
    Results res;

    for (const auto& reader : _readers) {
        if (image.inverted() && !reader->supportsInversion) continue;

        auto rs = reader->decode(image, maxSymbols);
        if (!_opts.reportErrors()) std::erase_if(rs, [](const Result& r) { return !r.isValid(); });

        // Counted after the erase, so dropped results use up no budget: with a limit of 5, three
        // results of which one is dropped leave 3 for the next reader.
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
