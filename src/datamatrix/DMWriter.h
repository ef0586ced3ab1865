/*
 * Copyright 2026 Ormix developers
 */

#pragma once

#include "../BitMatrix.h"
#include "../ByteArray.h"
#include "../CharacterSet.h"
#include "DMSymbolInfo.h"

#include <string>

namespace Ormix::DataMatrix {

/// Generates Data Matrix (ECC 200) symbols as scaled bit matrices with a quiet zone.
class Writer
{
public:
    Writer() = default;

    /// Square, rectangular or either (default `None`).
    Writer& setShapeHint(SymbolShape shape)
    {
        _shapeHint = shape;
        return *this;
    }

    /// Quiet zone in modules on every side (default 1).
    Writer& setMargin(int margin)
    {
        _margin = margin;
        return *this;
    }

    /// Smallest symbol size in modules (default -1 x -1: no limit).
    Writer& setMinSize(int width, int height)
    {
        _minWidth = width;
        _minHeight = height;
        return *this;
    }

    /// Largest symbol size in modules (default -1 x -1: no limit).
    Writer& setMaxSize(int width, int height)
    {
        _maxWidth = width;
        _maxHeight = height;
        return *this;
    }

    /// Character set of the data (default `Unknown`: U+0000..U+00FF as bytes, read as ISO-8859-1); character sets
    /// other than ISO-8859-1 are announced by an ECI designator.
    Writer& setEncoding(CharacterSet encoding)
    {
        _encoding = encoding;
        return *this;
    }

    /// Marks the data as GS1 (FNC1 in first position; a GS in the text becomes FNC1); default false.
    Writer& setGs1Format(bool gs1Format)
    {
        _gs1Format = gs1Format;
        return *this;
    }

    /// The symbol for `contents`, scaled by the largest whole number of pixels per module that fits
    /// width x height less the margin, and centred; 0 x 0 gives one pixel per module. Throws
    /// std::invalid_argument "Found empty contents", "Requested dimensions are invalid" (a negative size) and
    /// the messages of `DataMatrix::Encode`.
    BitMatrix encode(const std::wstring& contents, int width, int height) const;

    /// The same for UTF-8 text.
    BitMatrix encode(const std::string& contents, int width, int height) const;

private:
    SymbolShape _shapeHint = SymbolShape::None;
    int _margin = 1;
    int _minWidth = -1;
    int _minHeight = -1;
    int _maxWidth = -1;
    int _maxHeight = -1;
    CharacterSet _encoding = CharacterSet::Unknown;
    bool _gs1Format = false;
};

/// The symbol (borders included, no quiet zone) holding `codewords`, data and error correction, in the size
/// `info`: the mapping matrix of ISO/IEC 16022 Annex F with the finder and timing borders of every data region.
BitMatrix SymbolFromCodewords(const ByteArray& codewords, const SymbolInfo& info);

} // namespace Ormix::DataMatrix
