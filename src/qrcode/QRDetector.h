/*
 * Copyright 2026 Ormix developers
 */
#pragma once

#include "../ConcentricFinder.h"
#include "../DetectorResult.h"
#include "../Pattern.h"

#include <vector>

namespace Ormix {

class BitMatrix;

namespace QRCode {

/// Three finder patterns that may be the corners of one QR Code symbol.
struct FinderPatternSet
{
    ConcentricPattern bottomLeft, topLeft, topRight; ///< topLeft is the corner finder
};

using FinderPatterns = std::vector<ConcentricPattern>;
using FinderPatternSets = std::vector<FinderPatternSet>;

/// The next 1:1:3:1:1 finder signature in a run-length row from the view's position on (invalid when none).
PatternView FindPattern(const PatternView& view);

/// The finder patterns of a binarized image, confirmed as concentric patterns, in the order found. Rows are
/// skipped for speed unless `tryHarder`.
FinderPatterns FindFinderPatterns(const BitMatrix& image, bool tryHarder);

/// The plausible corner triples of QR Code symbols, best (least distorted) first; at most 256.
FinderPatternSets GenerateFinderPatternSets(const FinderPatterns& patterns);

/// The module grid of the QR Code symbol of a finder pattern set, using its version information and alignment
/// patterns; empty when it cannot be sampled.
DetectorResult SampleQR(const BitMatrix& image, const FinderPatternSet& fp);

/// The module grid of a Micro QR Code symbol around one finder pattern; empty when there is none. ringStretch
/// (modules, default none) takes the finder's outer ring as that much wider and higher than its nominal 6
/// modules between corner module centres, for retries when the ring was measured off.
DetectorResult SampleMQR(const BitMatrix& image, const ConcentricPattern& fp, PointF ringStretch = {});

/// The module grid of an rMQR Code symbol around one finder pattern; empty when there is none. ringStretch as
/// for SampleMQR.
DetectorResult SampleRMQR(const BitMatrix& image, const ConcentricPattern& fp, PointF ringStretch = {});

/// The module grid of an rMQR Code symbol around one finder pattern, located by tracing the module centres of
/// its top and bottom edge rows from the finder to the far end; for symbols whose far end the frame of the
/// finder and the alignment patterns do not reach (perspective, bending). Empty when a row is lost. ringStretch
/// as for SampleMQR.
DetectorResult SampleRMQRByEdgeRows(const BitMatrix& image, const ConcentricPattern& fp, PointF ringStretch = {});

/// The module grids of single unrotated, unskewed symbols on a clean background (as made by a generator);
/// empty when the image does not hold one.
DetectorResult DetectPureQR(const BitMatrix& image);
DetectorResult DetectPureMQR(const BitMatrix& image);
DetectorResult DetectPureRMQR(const BitMatrix& image);

} // namespace QRCode
} // namespace Ormix
