/*
 * Copyright 2026 Ormix developers
 */

#pragma once

#include "../BitMatrix.h"
#include "../CharacterSet.h"
#include "QRErrorCorrectionLevel.h"

#include <string>

namespace Ormix::QRCode {

/// Generates QR Code Model 2 symbols as scaled bit matrices with a quiet zone.
class Writer
{
public:
    /// Quiet zone in modules on every side (default 4).
    Writer& setMargin(int margin)
    {
        _margin = margin;
        return *this;
    }

    /// Error-correction level (default Low).
    Writer& setErrorCorrectionLevel(ErrorCorrectionLevel ecLevel)
    {
        _ecLevel = ecLevel;
        return *this;
    }

    /// Character set of Byte-mode data, announced by an ECI designator (default `Unknown`: ISO-8859-1 without
    /// ECI); `SJIS` also allows Kanji mode.
    Writer& setEncoding(CharacterSet encoding)
    {
        _encoding = encoding;
        return *this;
    }

    /// Version 1..40; any other value (default 0) chooses the smallest version that fits.
    Writer& setVersionNumber(int versionNumber)
    {
        _versionNumber = versionNumber;
        return *this;
    }

    /// Marks the data as GS1 (FNC1 in first position); default false.
    Writer& setGs1Format(bool gs1Format)
    {
        _gs1Format = gs1Format;
        return *this;
    }

    /// Data mask 0..7; -1 (default) chooses the one with the lowest penalty.
    Writer& setMaskPattern(int maskPattern)
    {
        _maskPattern = maskPattern;
        return *this;
    }

    /// The symbol for `contents`, scaled by the largest whole number of pixels per module that fits
    /// width x height less the margin, and centred; the result is at least the symbol plus the margin, so 0 x 0
    /// gives one pixel per module. Throws std::invalid_argument "Found empty contents", "Requested dimensions
    /// are invalid" (a negative size) and the messages of `QRCode::Encode`.
    BitMatrix encode(const std::wstring& contents, int width, int height) const;

    /// The same for UTF-8 text.
    BitMatrix encode(const std::string& contents, int width, int height) const;

private:
    int _margin = 4;
    ErrorCorrectionLevel _ecLevel = ErrorCorrectionLevel::Low;
    CharacterSet _encoding = CharacterSet::Unknown;
    int _versionNumber = 0;
    bool _gs1Format = false;
    int _maskPattern = -1;
};

} // namespace Ormix::QRCode
