/*
 * Copyright 2026 Ormix developers
 */

#include "QRWriter.h"

#include "QREncoder.h"
#include "Utf.h"

#include <stdexcept>

namespace Ormix::QRCode {

// Both checks run before any encoding work, and a call with empty text and a negative size reports
// the empty text.
BitMatrix Writer::encode(const std::wstring& contents, int width, int height) const
{
    if (contents.empty()) throw std::invalid_argument("Found empty contents");
    if (width < 0 || height < 0) throw std::invalid_argument("Requested dimensions are invalid");

    EncodedSymbol symbol = Encode(contents, _ecLevel, _encoding, _versionNumber, _gs1Format, _maskPattern);
    return Inflate(std::move(symbol.matrix), width, height, _margin);
}

// Delegates to the wide-string overload, so its checks and messages apply here too, after the
// conversion.
BitMatrix Writer::encode(const std::string& contents, int width, int height) const
{
    return encode(FromUtf8(contents), width, height);
}

} // namespace Ormix::QRCode
