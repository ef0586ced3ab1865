/*
 * Copyright 2026 Ormix developers
 */
#pragma once

#include "BarcodeFormat.h"
#include "ByteArray.h"
#include "Content.h"
#include "Error.h"
#include "Quadrilateral.h"
#include "ReaderOptions.h"
#include "StructuredAppend.h"

#include <string>
#include <vector>

namespace Ormix {

class DecoderResult;
class DetectorResult;

/// One symbol found in an image: its decoded content, symbology, position, decoding facts and, for a symbol that
/// was found but not decoded cleanly, the Error. A plain copyable value.
class Result
{
    Content _content;
    Error _error;
    Position _position;
    ReaderOptions _readerOptions;
    SequenceInfo _sequence;
    BarcodeFormat _format = BarcodeFormat::None;
    char _ecLevel[4] = {};
    char _version[4] = {};
    int _lineCount = 0;
    bool _isMirrored = false;
    bool _isInverted = false;
    bool _readerInit = false;

public:
    /// An empty, invalid result.
    Result() = default;

    /// Combines a decoder's and a detector's output (ecLevel and version keep at most three characters).
    Result(DecoderResult&& decodeResult, DetectorResult&& detectorResult, BarcodeFormat format);
    /// The same for a detector that only knows the position.
    Result(DecoderResult&& decodeResult, Position&& position, BarcodeFormat format);

    /// A linear symbol read on scan line y from column xStart to xStop (text bytes without ECI).
    Result(const std::string& text, int y, int xStart, int xStop, BarcodeFormat format, SymbologyIdentifier si,
           Error error = {}, bool readerInit = false);

    /// A symbol was decoded: it has a format, bytes and no error.
    bool isValid() const;

    BarcodeFormat format() const { return _format; }
    /// The raw decoded bytes.
    const ByteArray& bytes() const { return _content.bytes; }
    /// The bytes with symbology identifier and ECI designators (see Content::bytesECI).
    ByteArray bytesECI() const { return _content.bytesECI(); }
    /// The content as UTF-8 text in the given mode.
    std::string text(TextMode mode) const { return _content.text(mode); }
    /// The content as UTF-8 text in the mode of the reader options.
    std::string text() const { return _content.text(_readerOptions.textMode()); }
    /// Error-correction level as printed by the symbology (at most three characters).
    std::string ecLevel() const { return _ecLevel; }
    /// Symbol version as text (at most three characters), "" when unknown.
    std::string version() const { return _version; }
    ContentType contentType() const { return _content.type(); }
    bool hasECI() const { return _content.hasECI; }
    /// The AIM symbology identifier, e.g. "]Q1" (without the ECI adjustment of the modifier).
    std::string symbologyIdentifier() const { return _content.symbology.toString(); }

    const Position& position() const { return _position; }
    void setPosition(Position pos) { _position = pos; }
    /// Rotation of the symbol in whole degrees (-180..180), 0 for upright.
    int orientation() const;

    const Error& error() const { return _error; }
    /// Number of scan lines a linear symbol was read on (0 for matrix symbols).
    int lineCount() const { return _lineCount; }
    void setLineCount(int count) { _lineCount = count; }
    bool isMirrored() const { return _isMirrored; }
    bool isInverted() const { return _isInverted; }
    void setIsInverted(bool inverted) { _isInverted = inverted; }
    bool readerInit() const { return _readerInit; }

    /// Index in a structured-append sequence, -1 when not part of one.
    int sequenceIndex() const { return _sequence.index; }
    /// Number of symbols of the structured-append sequence, -1 when none.
    int sequenceSize() const { return _sequence.count; }
    const std::string& sequenceId() const { return _sequence.id; }
    bool isPartOfSequence() const { return sequenceSize() > -1 && sequenceIndex() > -1; }

    const ReaderOptions& readerOptions() const { return _readerOptions; }
    /// Stores a copy of the options; their characterSet (when not Unknown) becomes the character set of bytes
    /// without ECI. Returns *this.
    Result& setReaderOptions(const ReaderOptions& opts);

    /// Same physical symbol: matrix results match by format, bytes (when both are valid) and position overlap;
    /// linear results by format, bytes, error, orientation and the geometry of their scan lines.
    bool operator==(const Result& other) const;

    friend void IncrementLineCount(Result& r) { ++r._lineCount; }
    friend Result MergeStructuredAppendSequence(const std::vector<Result>& results);
};

using Results = std::vector<Result>;

/// Moves out and returns the first result, or returns an invalid Result() when there is none.
inline Result FirstOrDefault(Results&& results) { return results.empty() ? Result() : std::move(results.front()); }

/// Merges the symbols of one structured-append sequence into one result (in index order); a result with a Format
/// error when the sequence is incomplete or its ids differ. Result() for an empty list.
Result MergeStructuredAppendSequence(const Results& results);

/// Merges every structured-append sequence found in results (grouped by id, ordered by id) and returns the valid
/// merged results; results that are not part of a sequence are dropped.
Results MergeStructuredAppendSequences(const Results& results);

} // namespace Ormix
