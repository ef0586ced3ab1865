/*
 * Copyright 2026 Ormix developers
 */
#pragma once

#include "BarcodeFormat.h"
#include "BitMatrix.h"
#include "CharacterSet.h"

#include <string>

namespace Ormix {

/// Generates a symbol of one format through that format's writer, mapping one generic set of options (character
/// set, margin, error-correction level) onto the writer's own. Reusable: `encode` does not change it.
class MultiFormatWriter
{
public:
    explicit MultiFormatWriter(BarcodeFormat format) : _format(format) {}

    /// Character set of the data; `Unknown` (default) leaves the writer's own default.
    MultiFormatWriter& setEncoding(CharacterSet encoding)
    {
        _encoding = encoding;
        return *this;
    }

    /// Error-correction level on a scale of 0 (least) to 8 (most); any other value (default -1) leaves the
    /// writer's own default.
    MultiFormatWriter& setEccLevel(int level)
    {
        _eccLevel = level;
        return *this;
    }

    /// Quiet zone in modules (matrix codes) or the side margin (linear codes); negative (default) leaves the
    /// writer's own default.
    MultiFormatWriter& setMargin(int margin)
    {
        _margin = margin;
        return *this;
    }

    /// The symbol for `contents`, scaled to at least width x height (0 x 0: the natural size). Throws
    /// std::invalid_argument "Unsupported format: " followed by the format's name for a format without a writer,
    /// and the writer's own exceptions unchanged.
    BitMatrix encode(const std::wstring& contents, int width, int height) const;

    /// The same for UTF-8 text.
    BitMatrix encode(const std::string& contents, int width, int height) const;

private:
    BarcodeFormat _format;
    CharacterSet _encoding = CharacterSet::Unknown;
    int _eccLevel = -1;
    int _margin = -1;
};

} // namespace Ormix
