/*
 * Copyright 2026 Ormix developers
 */
#pragma once

#include "../DetectorResult.h"
#include "../PerspectiveTransform.h"

#include <utility>

namespace Ormix::Aztec {

/// A sampled Aztec symbol with the facts read from its mode message. An invalid result has an empty matrix and
/// runeCode -1.
class DetectorResult : public Ormix::DetectorResult
{
    bool _compact = false;
    int _dataCodewordCount = 0;
    int _layerCount = 0;
    bool _readerInit = false;
    bool _isMirrored = false;
    int _runeCode = -1;
    PerspectiveTransform _mod2Pix;

public:
    DetectorResult() = default;

    DetectorResult(Ormix::DetectorResult&& base, bool compact, int dataCodewordCount, int layerCount, bool readerInit,
                   bool isMirrored, int runeCode, const PerspectiveTransform& mod2Pix = {})
        : Ormix::DetectorResult(std::move(base)), _compact(compact), _dataCodewordCount(dataCodewordCount),
          _layerCount(layerCount), _readerInit(readerInit), _isMirrored(isMirrored), _runeCode(runeCode),
          _mod2Pix(mod2Pix)
    {
    }

    DetectorResult(DetectorResult&&) noexcept = default;
    DetectorResult& operator=(DetectorResult&&) noexcept = default;

    bool isCompact() const { return _compact; }
    int dataCodewordCount() const { return _dataCodewordCount; }
    /// Number of data layers; 0 for a rune.
    int layerCount() const { return _layerCount; }
    bool readerInit() const { return _readerInit; }
    bool isMirrored() const { return _isMirrored; }
    /// The 8-bit value of a rune; -1 for ordinary symbols.
    int runeCode() const { return _runeCode; }
    /// The mapping from grid coordinates (module (x, y) centred at (x + 0.5, y + 0.5)) to the image that the
    /// grid was sampled with; invalid when unknown.
    const PerspectiveTransform& moduleToImage() const { return _mod2Pix; }
};

} // namespace Ormix::Aztec
