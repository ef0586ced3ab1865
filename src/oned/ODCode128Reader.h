/*
 * Copyright 2026 Ormix developers
 */
#pragma once

#include "ODRowReader.h"

#include <string>
#include <vector>

namespace Ormix::OneD {

/// Turns Code 128 code values into text: code sets A, B and C, SHIFT, FNC1 (GS1 / AIM application indicators and
/// group separators), FNC3 (reader initialisation) and FNC4 (extended ASCII).
class Raw2TxtDecoder
{
    int codeSet = 0;
    SymbologyIdentifier _symbologyIdentifier = {'C', '0'};
    bool _readerInit = false;
    std::string txt;
    std::size_t lastTxtSize = 0;

    bool fncInExtendedMode = false;
    bool fncNextCharExtended = false;
    bool shift = false;

    void fnc1(bool isCodeSetC);

public:
    /// startCode is 103, 104 or 105 (Start A, B or C).
    explicit Raw2TxtDecoder(int startCode);

    /// Decodes one code value; false for an illegal sequence (two SHIFTs in a row).
    bool decode(int code);

    /// The text without the contribution of the last decoded value (the check character).
    std::string text() const { return txt.substr(0, lastTxtSize); }
    SymbologyIdentifier symbologyIdentifier() const { return _symbologyIdentifier; }
    bool readerInit() const { return _readerInit; }
};

/// Row decoder of Code 128 (ISO/IEC 15417), including GS1-128.
class Code128Reader : public RowReader
{
public:
    using RowReader::RowReader;
    Result decodePattern(int rowNumber, PatternView& next, std::unique_ptr<DecodingState>& state) const override;
};

} // namespace Ormix::OneD
