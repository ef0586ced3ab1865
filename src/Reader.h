/*
 * Copyright 2026 Ormix developers
 */
#pragma once

#include "Barcode.h"
#include "BinaryBitmap.h"
#include "ReaderOptions.h"

namespace Ormix {

/// Interface of the per-symbology readers. A reader keeps a reference to the caller's options, which must
/// outlive it. Derived classes that override only one decode overload should bring the other in with
/// `using Reader::decode;`.
class Reader
{
protected:
    const ReaderOptions& _opts;

public:
    /// Whether the reader is also run on inverted bitmaps.
    const bool supportsInversion;

    explicit Reader(const ReaderOptions& opts, bool supportsInversion = false)
        : _opts(opts), supportsInversion(supportsInversion)
    {
    }

    Reader(const Reader&) = delete;
    Reader& operator=(const Reader&) = delete;

    virtual ~Reader() = default;

    /// Reads one symbol; an invalid Result when there is none. With pureSymbol, `decodePure`; otherwise the first
    /// result of the list decode. A reader overrides the list decode, this one, or both.
    virtual Result decode(const BinaryBitmap& image) const
    {
        return _opts.pureSymbol() ? decodePure(image) : FirstOrDefault(decode(image, 1));
    }

    /// Reads up to maxSymbols symbols. This base version reads at most one: the single decode's result when it is
    /// valid (or, with reportErrors, when it has a format), else nothing.
    virtual Results decode(const BinaryBitmap& image, [[maybe_unused]] int maxSymbols) const
    {
        auto res = decode(image);
        if (res.isValid() || (_opts.reportErrors() && res.format() != BarcodeFormat::None)) return {std::move(res)};
        return {};
    }

protected:
    /// Reads an image that holds one symbol and nothing else (pureSymbol); by default the list decode's first result.
    virtual Result decodePure(const BinaryBitmap& image) const { return FirstOrDefault(decode(image, 1)); }
};

} // namespace Ormix
