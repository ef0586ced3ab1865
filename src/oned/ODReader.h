/*
 * Copyright 2026 Ormix developers
 */
#pragma once

#include "../Reader.h"

#include <memory>
#include <vector>

namespace Ormix::OneD {

class RowReader;

/// The reader of all linear symbologies: scans run-length rows of the bitmap from the middle outwards with one
/// row decoder per wanted symbology, reading each row in both directions (and, with scanRotated, the columns),
/// and merges the hits of one symbol on several rows into one Result with a line count.
class Reader : public Ormix::Reader
{
    std::vector<std::unique_ptr<RowReader>> _readers;

public:
    /// Builds the row decoders of the linear formats wanted by `opts` (all of them for an empty format set).
    explicit Reader(const ReaderOptions& opts);
    ~Reader() override;

    /// The first symbol found (rotated scan only when the upright one found nothing); invalid when none.
    Result decode(const BinaryBitmap& image) const override;
    /// Up to maxSymbols symbols (0 = no limit), upright first, then rotated by 90 degrees.
    Results decode(const BinaryBitmap& image, int maxSymbols) const override;
};

/// Removes the UPC-E results that are the left half of an EAN-13 result of the list: such a half, with the middle
/// guard and the bar behind it, is a valid UPC-E symbol of number system 1, and rows across a tilted EAN-13 read it.
void DropHalvesOfEAN13(Results& results);

/// Whether the EAN/UPC result r is another read of the EAN/UPC result `known`, or a misread of it (another text,
/// read on fewer lines): their positions overlap, or r runs along known's lines, across them less than a quarter of
/// their length from its centre. The lines of a tilted symbol, and those of a smaller layer, cover only part of it,
/// and a few blurred lines of the rest may read wrong digits that pass the check digit.
bool IsEANReadAgainOrMisread(const Result& r, const Result& known);

} // namespace Ormix::OneD
