/*
 * Copyright 2026 Ormix developers
 */

#pragma once

#include "../BitMatrix.h"
#include "../CharacterSet.h"

#include <string>

namespace Ormix::Aztec {

/// Generates Aztec symbols as scaled bit matrices.
class Writer
{
public:
    /// Character set of the data (default ISO-8859-1). Any other set but `Unknown` and `BINARY` is announced by
    /// its ECI designator at the start of the symbol.
    Writer& setEncoding(CharacterSet encoding)
    {
        _encoding = encoding;
        return *this;
    }

    /// The least share of error correction in percent, 0..100 (default 33).
    Writer& setEccPercent(int percent)
    {
        _eccPercent = percent;
        return *this;
    }

    /// 0 (default) chooses the smallest symbol; 1..32 a full symbol of that many layers, -1..-4 a compact one;
    /// 255 a rune holding the first byte of the data.
    Writer& setLayers(int layers)
    {
        _layers = layers;
        return *this;
    }

    /// Quiet zone in modules on every side (default 0).
    Writer& setMargin(int margin)
    {
        _margin = margin;
        return *this;
    }

    /// The symbol for `contents`, scaled by the largest whole number of pixels per module that fits width x
    /// height less the margin, and centred (0 x 0: one pixel per module). Throws std::invalid_argument "Found
    /// empty contents", "Requested dimensions are invalid" (a negative size), "Unexpected charcode" (a character
    /// the character set lacks) and the messages of `Encoder::Encode`.
    BitMatrix encode(const std::wstring& contents, int width, int height) const;

    /// The same for UTF-8 text.
    BitMatrix encode(const std::string& contents, int width, int height) const;

private:
    CharacterSet _encoding = CharacterSet::ISO_8859_1;
    int _eccPercent = 33;
    int _layers = 0;
    int _margin = 0;
};

} // namespace Ormix::Aztec
