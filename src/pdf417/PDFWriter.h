/*
 * Copyright 2026 Ormix developers
 */
#pragma once

#include "../BitMatrix.h"
#include "../CharacterSet.h"
#include "PDFHighLevelEncoder.h"

#include <memory>
#include <string>

namespace Ormix::Pdf417 {

class Encoder;

/// Generates PDF417 symbols (ISO/IEC 15438) as bit matrices with a quiet zone.
class Writer
{
public:
    Writer();
    Writer(Writer&& other) noexcept;
    Writer& operator=(Writer&& other) noexcept;
    ~Writer();

    /// Quiet zone in pixels on every side; negative (default) means 30.
    Writer& setMargin(int margin)
    {
        _margin = margin;
        return *this;
    }

    /// Error-correction level 0..8 (2^(level + 1) error-correction codewords); negative (default) means 2.
    Writer& setErrorCorrectionLevel(int level)
    {
        _ecLevel = level;
        return *this;
    }

    /// The allowed data columns and rows (default 2..30 and 3..30). Throws std::invalid_argument unless
    /// 1 <= minCols <= maxCols <= 30 and 3 <= minRows <= maxRows <= 90.
    Writer& setDimensions(int minCols, int maxCols, int minRows, int maxRows);
    /// The compaction (default `Auto`).
    Writer& setCompaction(Compaction compaction);
    /// Compact PDF417: no right row indicator, a one-module stop bar (default false).
    Writer& setCompact(bool compact);
    /// The character set of the data, announced by an ECI unless ISO-8859-1; `Unknown` (default) means
    /// ISO-8859-1 without ECI.
    Writer& setEncoding(CharacterSet encoding);

    /// The symbol for `contents`. Each module row is 4 modules high. The symbol is turned a quarter (clockwise)
    /// when the requested shape (width < height) differs from the symbol's; it is then scaled by the largest
    /// whole factor s with s x its size within width x height, when s >= 2 (else unscaled), and the margin is
    /// added on every side, placing the symbol at (margin, margin). The result can thus be smaller or larger
    /// than the requested size. Throws std::invalid_argument "Found empty contents" and the messages of
    /// `Encoder::generateBarcodeLogic`.
    BitMatrix encode(const std::wstring& contents, int width, int height) const;

    /// The same for UTF-8 text.
    BitMatrix encode(const std::string& contents, int width, int height) const;

private:
    int _margin = -1;
    int _ecLevel = -1;
    std::unique_ptr<Encoder> _encoder;
};

} // namespace Ormix::Pdf417
