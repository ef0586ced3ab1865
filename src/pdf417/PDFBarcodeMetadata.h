/*
 * Copyright 2026 Ormix developers
 */
#pragma once

namespace Ormix::Pdf417 {

/// The geometry and error-correction level a symbol's row indicators announce.
class BarcodeMetadata
{
    int _columnCount = 0;
    int _errorCorrectionLevel = 0;
    // The row count is kept as two addends that rowCount() sums: 10 and 2 give 12 rows. Each part
    // stays readable on its own.
    int _rowCountUpperPart = 0;
    int _rowCountLowerPart = 0;

public:
    BarcodeMetadata() = default;
    // The error correction level comes last here although it is the second field. All four
    // parameters are int, so swapped arguments compile silently.
    BarcodeMetadata(int columnCount, int rowCountUpperPart, int rowCountLowerPart, int errorCorrectionLevel)
        : _columnCount(columnCount), _errorCorrectionLevel(errorCorrectionLevel), _rowCountUpperPart(rowCountUpperPart),
          _rowCountLowerPart(rowCountLowerPart)
    {
    }

    int columnCount() const noexcept { return _columnCount; }
    int errorCorrectionLevel() const noexcept { return _errorCorrectionLevel; }
    int rowCount() const noexcept { return _rowCountUpperPart + _rowCountLowerPart; }
    int rowCountUpperPart() const noexcept { return _rowCountUpperPart; }
    int rowCountLowerPart() const noexcept { return _rowCountLowerPart; }
};

} // namespace Ormix::Pdf417
