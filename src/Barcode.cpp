/*
 * Copyright 2026 Ormix developers
 */
#include "Barcode.h"

#include "DecoderResult.h"
#include "DetectorResult.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <numbers>

namespace Ormix {

namespace {

// Keeps at most the first three characters of str, zero-terminated.
void CopyShortText(char (&dest)[4], const std::string& str)
{
    auto n = std::min<size_t>(str.size(), 3);
    std::copy_n(str.data(), n, dest);
    dest[n] = '\0';
}

} // namespace

Result::Result(DecoderResult&& decodeResult, DetectorResult&& detectorResult, BarcodeFormat format)
    : _content(std::move(decodeResult).content()), _error(std::move(decodeResult).error()),
      _position(std::move(detectorResult).position()), _sequence(std::move(decodeResult).sequence()), _format(format),
      _lineCount(decodeResult.lineCount()), _isMirrored(decodeResult.isMirrored()),
      _readerInit(decodeResult.readerInit())
{
    CopyShortText(_ecLevel, decodeResult.ecLevel());
    if (decodeResult.versionNumber() != 0) CopyShortText(_version, std::to_string(decodeResult.versionNumber()));
}

Result::Result(DecoderResult&& decodeResult, Position&& position, BarcodeFormat format)
    : Result(std::move(decodeResult), DetectorResult({}, std::move(position)), format)
{
}

Result::Result(const std::string& text, int y, int xStart, int xStop, BarcodeFormat format, SymbologyIdentifier si,
               Error error, bool readerInit)
    : _content(ByteArray(text), si), _error(std::move(error)), _position(Line(y, xStart, xStop)), _format(format),
      _readerInit(readerInit)
{
}

bool Result::isValid() const { return _format != BarcodeFormat::None && !_content.bytes.empty() && !_error; }

int Result::orientation() const
{
    return static_cast<int>(std::lround(_position.orientation() * 180 / std::numbers::pi));
}

Result& Result::setReaderOptions(const ReaderOptions& opts)
{
    if (opts.characterSet() != CharacterSet::Unknown) _content.defaultCharset = opts.characterSet();
    _readerOptions = opts;
    return *this;
}

bool Result::operator==(const Result& o) const
{
    const BarcodeFormats linearCodes = BarcodeFormat::LinearCodes;
    if (!linearCodes.intersects(_format) && !linearCodes.intersects(o._format)) {
        if (_format != o._format) return false;
        // an undecodable symbol at the same place is the same symbol, whatever (little) was decoded
        if (isValid() && o.isValid() && bytes() != o.bytes()) return false;
        const auto& q = o._position;
        auto center = PointI((q[0].x + q[1].x + q[2].x + q[3].x) / 4, (q[0].y + q[1].y + q[2].y + q[3].y) / 4);
        return IsInside(center, _position);
    }

    if (_format != o._format || bytes() != o.bytes() || _error != o._error) return false;
    if (orientation() != o.orientation()) return false;

    if (_lineCount > 1 && o._lineCount > 1) return HaveIntersectingBoundingBoxes(o._position, _position);

    // One symbol seen on a single scan line and on several: the single line must start near the other's top or
    // bottom edge and have about the length of that edge. Comparing with the nearer edge, not the whole extent,
    // keeps the lines of a tilted or perspective symbol together, whose ends shift from row to row.
    const Result& single = _lineCount == 1 ? *this : o;
    const Result& multi = _lineCount == 1 ? o : *this;
    const auto& sp = single._position;
    const auto& mp = multi._position;
    auto [dTop, dBot] = LineEdgeDistances(mp, sp.topLeft());
    int singleLength = maxAbsComponent(sp.topLeft() - sp.bottomRight());
    if (std::min(dTop, dBot) >= singleLength / 2) return false;

    int edgeLength = dTop <= dBot ? maxAbsComponent(mp.topRight() - mp.topLeft())
                                  : maxAbsComponent(mp.bottomRight() - mp.bottomLeft());
    return std::abs(singleLength - edgeLength) < singleLength / 5;
}

Result MergeStructuredAppendSequence(const Results& results)
{
    if (results.empty()) return {};

    Results sorted = results;
    std::stable_sort(sorted.begin(), sorted.end(),
                     [](const Result& a, const Result& b) { return a.sequenceIndex() < b.sequenceIndex(); });

    Result res = sorted.front();
    for (size_t i = 1; i < sorted.size(); ++i) res._content.append(sorted[i]._content);

    res._position = {};
    res._sequence.index = -1;

    bool idsMatch = std::all_of(sorted.begin(), sorted.end(),
                                [&](const Result& r) { return r.sequenceId() == sorted.front().sequenceId(); });
    if (sorted.back().sequenceSize() != static_cast<int>(sorted.size()) || !idsMatch)
        res._error = FormatError("sequenceIDs not matching during structured append sequence merging");

    return res;
}

Results MergeStructuredAppendSequences(const Results& results)
{
    std::map<std::string, Results> sequences; // ordered by id
    for (const auto& r : results)
        if (r.isPartOfSequence()) sequences[r.sequenceId()].push_back(r);

    Results res;
    for (const auto& [id, sequence] : sequences)
        if (auto merged = MergeStructuredAppendSequence(sequence); merged.isValid()) res.push_back(std::move(merged));
    return res;
}

} // namespace Ormix
