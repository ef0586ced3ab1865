/*
 * Copyright 2026 Ormix developers
 */
#pragma once

#include "../CharacterSet.h"
#include "PDFBarcodeMatrix.h"
#include "PDFHighLevelEncoder.h"

#include <string>
#include <vector>

namespace Ormix::Pdf417 {

/// Builds the module rows of a PDF417 symbol (ISO/IEC 15438): compaction, symbol size, padding, error
/// correction and the row patterns.
class Encoder
{
public:
    bool compact = false;
    Compaction compaction = Compaction::Auto;
    CharacterSet encoding = CharacterSet::Unknown; // ISO-8859-1 without ECI
    int minCols = 2;
    int maxCols = 30;
    int minRows = 3;
    int maxRows = 30;

    /// The allowed data columns and rows. Throws std::invalid_argument unless 1 <= minCols <= maxCols <= 30
    /// and 3 <= minRows <= maxRows <= 90.
    void setDimensions(int minCols, int maxCols, int minRows, int maxRows);

    /// The symbol for `msg` with 2^(errorCorrectionLevel + 1) error-correction codewords. The columns are chosen
    /// in the allowed range so that the symbol's aspect ratio (rows 4 modules high) is nearest to 3. Throws
    /// std::invalid_argument "Error correction level must be between 0 and 8!", "Encoded message contains to
    /// many code words, message too big" (more than 928 codewords), "Unable to fit message in columns", and the
    /// messages of `HighLevelEncoder::EncodeHighLevel`.
    BarcodeMatrix generateBarcodeLogic(const std::wstring& msg, int errorCorrectionLevel) const;

    /// The smallest advisable error-correction level for `n` data codewords.
    static int GetRecommendedMinimumErrorCorrectionLevel(int n);
};

/// The 2^(level + 1) coefficients of the error-correction generator polynomial of `level` 0..8:
/// the product of (x - 3^i) for i = 1 .. 2^(level + 1) over GF(929), lowest degree first, without the
/// leading 1.
const std::vector<int>& ErrorCorrectionCoefficients(int level);

/// The 2^(level + 1) error-correction codewords of `dataCodewords` (length descriptor included), in symbol order.
std::vector<int> GenerateErrorCorrection(const std::vector<int>& dataCodewords, int level);

} // namespace Ormix::Pdf417
