/*
 * Copyright 2026 Ormix developers
 */
#pragma once

#include "BarcodeFormat.h"
#include "CharacterSet.h"

#include <cstdint>
#include <utility>

namespace Ormix {

/// Which binarizer `CreateBitmap` builds.
enum class Binarizer : unsigned char
{
    Hybrid = 0,          ///< local thresholds from 8x8 blocks (HybridBinarizer)
    GlobalHistogram = 1, ///< one threshold from a luminance histogram (GlobalHistogramBinarizer)
    Threshold127 = 2,    ///< fixed threshold 127 (ThresholdBinarizer)
    ThresholdZero = 3,   ///< fixed threshold 0: only pixels of value 0 are black
};

/// How EAN/UPC add-on symbols are handled.
enum class EanAddOnMode : unsigned char
{
    Off = 0,       ///< add-ons are ignored
    Optional = 1,  ///< an add-on is read when present
    Mandatory = 2, ///< a symbol without add-on is not returned
};

/// How `Result::text()` renders the decoded bytes.
enum class TextMode : unsigned char
{
    Plain = 0,         ///< bytes decoded to UTF-8 with their character sets, nothing added
    WithECI = 1,       ///< as the standard's ECI protocol: ECI escapes (\000026) and doubled backslashes
    HumanReadable = 2, ///< plain text, with GS1 and ISO/IEC 15434 data shown in their human-readable form
    Hex = 3,           ///< the bytes as upper-case hex digits separated by spaces
    Escaped = 4,       ///< plain text with non-graphical characters escaped (<GS>, <U+XX>)
};

/// The settings that steer reading: which symbologies, how hard to search, how to binarize, how to render
/// text and how many symbols to return. A default-constructed record holds the documented defaults.
/// Every field has a read accessor and a setter (returning the record, so that setters chain) of the same name.
class ReaderOptions
{
    bool _thoroughSearch : 1;
    bool _scanRotated : 1;
    bool _scanInverted : 1;
    bool _useDownscaling : 1;
    bool _pureSymbol : 1;
    bool _code39FullAscii : 1;
    bool _code39CheckDigit : 1;
    bool _itfCheckDigit : 1;
    bool _codabarStartStop : 1;
    bool _reportErrors : 1;
    std::uint8_t _downscaleFactor : 3;
    EanAddOnMode _eanAddOn : 2;
    Binarizer _binarizer : 2;
    TextMode _textMode : 3;
    CharacterSet _characterSet : 6;

    std::uint8_t _minLineMatches = 2;
    std::uint8_t _maxSymbols = 0xff;
    std::uint16_t _downscaleLimit = 500;
    BarcodeFormats _formats = BarcodeFormat::None;

public:
    ReaderOptions()
        : _thoroughSearch(true), _scanRotated(true), _scanInverted(true), _useDownscaling(true), _pureSymbol(false),
          _code39FullAscii(true), _code39CheckDigit(false), _itfCheckDigit(false), _codabarStartStop(true),
          _reportErrors(false), _downscaleFactor(3), _eanAddOn(EanAddOnMode::Off), _binarizer(Binarizer::Hybrid),
          _textMode(TextMode::HumanReadable), _characterSet(CharacterSet::Unknown)
    {
    }

#define ORMIX_OPTION(TYPE, NAME)                                                                                       \
    TYPE NAME() const noexcept { return _##NAME; }                                                                     \
    ReaderOptions& NAME(TYPE v)& { return (void)(_##NAME = std::move(v)), *this; }                                     \
    ReaderOptions&& NAME(TYPE v)&& { return (void)(_##NAME = std::move(v)), std::move(*this); }

    /// Spend more effort: the linear reader runs after the matrix readers and scans more rows; the QR Code,
    /// Data Matrix and Aztec detectors search more thoroughly. Default on.
    ORMIX_OPTION(bool, thoroughSearch)
    /// Also search linear codes in the image turned by 90 degrees. Default on.
    ORMIX_OPTION(bool, scanRotated)
    /// Search each pyramid layer a second time with black and white swapped. Default on.
    ORMIX_OPTION(bool, scanInverted)
    /// Build downscaled pyramid layers. Default on.
    ORMIX_OPTION(bool, useDownscaling)
    /// The image holds exactly one unrotated symbol with a clean quiet zone. Default off.
    ORMIX_OPTION(bool, pureSymbol)
    /// Decode Code 39 text as full ASCII too. Default on.
    ORMIX_OPTION(bool, code39FullAscii)
    /// Require and verify a Code 39 check character. Default off.
    ORMIX_OPTION(bool, code39CheckDigit)
    /// Verify the ITF check digit. Default off.
    ORMIX_OPTION(bool, itfCheckDigit)
    /// Keep the Codabar start and stop characters in the text. Default on.
    ORMIX_OPTION(bool, codabarStartStop)
    /// Return symbols that were found but not decoded cleanly, with their error. Default off.
    ORMIX_OPTION(bool, reportErrors)
    /// Size ratio between pyramid layers: 2, 3 (default) or 4. Stored in 3 bits.
    ORMIX_OPTION(std::uint8_t, downscaleFactor)
    /// EAN/UPC add-on handling. Default `Off`.
    ORMIX_OPTION(EanAddOnMode, eanAddOn)
    /// Binarizer used for every image. Default `Hybrid`.
    ORMIX_OPTION(Binarizer, binarizer)
    /// Default text rendering of results. Default `HumanReadable`.
    ORMIX_OPTION(TextMode, textMode)
    /// Character set assumed for bytes without ECI; `Unknown` (default) leaves it to the symbology or a guess.
    ORMIX_OPTION(CharacterSet, characterSet)
    /// Scan lines on which a linear symbol must be read identically (0..255). Default 2.
    ORMIX_OPTION(std::uint8_t, minLineMatches)
    /// Stop after this many symbols (0..255); 0 means no limit. Default 255.
    ORMIX_OPTION(std::uint8_t, maxSymbols)
    /// Pyramid layers are added while the larger side of the last layer exceeds this. Default 500.
    ORMIX_OPTION(std::uint16_t, downscaleLimit)
    /// The symbologies to look for; the empty set (default) means all.
    ORMIX_OPTION(BarcodeFormats, formats)

#undef ORMIX_OPTION

    /// Whether `f` is among the wanted formats (the empty set wants all).
    bool hasFormat(BarcodeFormats f) const noexcept { return _formats.intersects(f) || _formats.empty(); }
};

/// The older name of `ReaderOptions`.
using DecodeHints = ReaderOptions;

} // namespace Ormix
