/*
 * Copyright 2026 Ormix developers
 */

#include "AZWriter.h"

#include "AZEncoder.h"
#include "ECI.h"
#include "TextEncoder.h"
#include "Utf.h"

#include <stdexcept>

namespace Ormix::Aztec {

// Turns text into a scaled Aztec matrix: the text becomes bytes in the chosen character set, the
// encoder makes a symbol of them, and that is inflated to the requested size. The UTF-8 overload
// converts its input and delegates here.
BitMatrix Writer::encode(const std::wstring& contents, int width, int height) const
{
    if (contents.empty()) throw std::invalid_argument("Found empty contents");
    if (width < 0 || height < 0) throw std::invalid_argument("Requested dimensions are invalid");

    const std::string bytes = TextEncoder::FromUnicode(contents, _encoding);
    // For these three sets the encoder gets ECI::Unknown instead of a designator.
    const bool plain = _encoding == CharacterSet::ISO_8859_1 || _encoding == CharacterSet::Unknown ||
                       _encoding == CharacterSet::BINARY;
    EncodedSymbol symbol = Encoder::Encode(bytes, _eccPercent, _layers, plain ? ECI::Unknown : ToECI(_encoding));
    return Inflate(std::move(symbol.matrix), width, height, _margin);
}

BitMatrix Writer::encode(const std::string& contents, int width, int height) const
{
    return encode(FromUtf8(contents), width, height);
}

} // namespace Ormix::Aztec
