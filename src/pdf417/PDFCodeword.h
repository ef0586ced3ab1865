/*
 * Copyright 2026 Ormix developers
 */
#pragma once

namespace Ormix::Pdf417 {

/// One codeword found on one image row: its pixel extent, cluster, value and symbol row.
class Codeword
{
    static constexpr int BARCODE_ROW_UNKNOWN = -1;

    int _startX = 0;
    int _endX = 0;
    int _bucket = 0;
    int _value = 0;
    int _rowNumber = BARCODE_ROW_UNKNOWN;

public:
    Codeword() = default;
    Codeword(int startX, int endX, int bucket, int value) : _startX(startX), _endX(endX), _bucket(bucket), _value(value)
    {
    }

    int startX() const noexcept { return _startX; }
    int endX() const noexcept { return _endX; }
    int width() const noexcept { return _endX - _startX; }
    int bucket() const noexcept { return _bucket; }
    int value() const noexcept { return _value; }
    int rowNumber() const noexcept { return _rowNumber; }
    void setRowNumber(int rowNumber) noexcept { _rowNumber = rowNumber; }

    /// Row r uses cluster 3 x (r mod 3).
    bool isValidRowNumber(int rowNumber) const noexcept
    {
        return rowNumber != BARCODE_ROW_UNKNOWN && _bucket == (rowNumber % 3) * 3;
    }
    bool hasValidRowNumber() const noexcept { return isValidRowNumber(_rowNumber); }

    /// The row number a row indicator codeword holds.
    void setRowNumberAsRowIndicatorColumn() noexcept { _rowNumber = (_value / 30) * 3 + _bucket / 3; }
};

} // namespace Ormix::Pdf417
