/*
 * Copyright 2026 Ormix developers
 */
#pragma once

#include "Content.h"
#include "CustomData.h"
#include "ErrorMacros.h"
#include "StructuredAppend.h"

#include <memory>
#include <string>
#include <utility>

namespace Ormix {

/// What a bit-stream decoder produces: the content and the facts learned while decoding, or an error.
/// Move-only; the setters return the object itself so that they chain, also on temporaries.
class DecoderResult
{
    Content _content;
    std::string _ecLevel;
    int _lineCount = 0;
    int _versionNumber = 0;
    SequenceInfo _sequence;
    bool _isMirrored = false;
    bool _readerInit = false;
    Error _error;
    std::shared_ptr<CustomData> _extra;

public:
    DecoderResult() = default;
    DecoderResult(Error error) : _error(std::move(error)) {}
    DecoderResult(Content&& content) : _content(std::move(content)) {}

    DecoderResult(const DecoderResult&) = delete;
    DecoderResult& operator=(const DecoderResult&) = delete;
    DecoderResult(DecoderResult&&) noexcept = default;
    DecoderResult& operator=(DecoderResult&&) noexcept = default;

    /// With includeErrors: anything was decoded or an error was found; else: content without error.
    bool isValid(bool includeErrors = false) const
    {
        return includeErrors ? (!_content.empty() || static_cast<bool>(_error))
                             : (!_content.empty() && !static_cast<bool>(_error));
    }

    const Content& content() const& { return _content; }
    Content&& content() && { return std::move(_content); }

#define ORMIX_DECODER_RESULT_PROPERTY(TYPE, GETTER, SETTER)                                                            \
    const TYPE& GETTER() const& { return _##GETTER; }                                                                  \
    TYPE&& GETTER()&& { return std::move(_##GETTER); }                                                                 \
    DecoderResult& SETTER(TYPE&& v)&                                                                                   \
    {                                                                                                                  \
        _##GETTER = std::move(v);                                                                                      \
        return *this;                                                                                                  \
    }                                                                                                                  \
    DecoderResult& SETTER(const TYPE& v)&                                                                              \
    {                                                                                                                  \
        _##GETTER = v;                                                                                                 \
        return *this;                                                                                                  \
    }                                                                                                                  \
    DecoderResult&& SETTER(TYPE&& v)&&                                                                                 \
    {                                                                                                                  \
        _##GETTER = std::move(v);                                                                                      \
        return std::move(*this);                                                                                       \
    }                                                                                                                  \
    DecoderResult&& SETTER(const TYPE& v)&&                                                                            \
    {                                                                                                                  \
        _##GETTER = v;                                                                                                 \
        return std::move(*this);                                                                                       \
    }

    /// Error-correction level as the symbology prints it ("L", "M", ...); Result keeps three characters.
    ORMIX_DECODER_RESULT_PROPERTY(std::string, ecLevel, setEcLevel)
    /// Number of scan lines the symbol was read on (stacked and linear symbologies).
    ORMIX_DECODER_RESULT_PROPERTY(int, lineCount, setLineCount)
    /// Symbol version; 0 = none.
    ORMIX_DECODER_RESULT_PROPERTY(int, versionNumber, setVersionNumber)
    /// Structured-append position.
    ORMIX_DECODER_RESULT_PROPERTY(SequenceInfo, sequence, setSequence)
    /// The symbol was read mirrored.
    ORMIX_DECODER_RESULT_PROPERTY(bool, isMirrored, setIsMirrored)
    /// The symbol is a reader programming (initialisation) symbol.
    ORMIX_DECODER_RESULT_PROPERTY(bool, readerInit, setReaderInit)
    /// Why decoding failed; none on success.
    ORMIX_DECODER_RESULT_PROPERTY(Error, error, setError)
    /// Symbology-specific data for the reader; never reaches Result.
    ORMIX_DECODER_RESULT_PROPERTY(std::shared_ptr<CustomData>, extra, setExtra)

#undef ORMIX_DECODER_RESULT_PROPERTY
};

} // namespace Ormix
