/*
 * Copyright 2026 Ormix developers
 */
#pragma once

#include <cstdint>
#include <stdexcept>
#include <vector>

namespace Ormix::Pdf417 {

/// One row of a PDF417 symbol being drawn: modules (1 = bar) filled from the left.
class BarcodeRow
{
    std::vector<uint8_t> _row;
    int _position = 0;

public:
    explicit BarcodeRow(int width = 0) : _row(width, 0) {}

    /// Appends `width` modules of one colour. Throws std::out_of_range when they do not fit the row.
    void addBar(bool black, int width)
    {
        if (width < 0 || width > static_cast<int>(_row.size()) - _position)
            throw std::out_of_range("BarcodeRow: bar beyond the end of the row");
        for (int i = 0; i < width; ++i) _row[_position++] = black;
    }

    /// Appends the `length` modules of `pattern`, its bit length - 1 first (1 = bar).
    void addPattern(uint32_t pattern, int length)
    {
        int bit = length - 1;
        while (bit >= 0) {
            const bool black = (pattern >> bit) & 1;
            int run = 0;
            while (bit >= 0 && static_cast<bool>((pattern >> bit) & 1) == black) ++run, --bit;
            addBar(black, run);
        }
    }

    int width() const noexcept { return static_cast<int>(_row.size()); }
    int position() const noexcept { return _position; }
    const std::vector<uint8_t>& modules() const noexcept { return _row; }

    /// The row with every module repeated `scale` times.
    std::vector<uint8_t> getScaledRow(int scale) const
    {
        std::vector<uint8_t> res;
        res.reserve(_row.size() * scale);
        for (auto m : _row)
            for (int i = 0; i < scale; ++i) res.push_back(m);
        return res;
    }
};

/// The module rows of a PDF417 symbol, top row first, without quiet zone.
class BarcodeMatrix
{
    std::vector<BarcodeRow> _rows;
    int _width = 0;

public:
    /// Creates `rows` white rows for `cols` data columns: start 17, left row indicator 17, data 17 x cols, then
    /// right row indicator 17 and stop 18, or for a compact symbol the one-module stop bar only.
    void init(int rows, int cols, bool compact = false)
    {
        _width = 17 * cols + (compact ? 35 : 69);
        _rows.assign(rows, BarcodeRow(_width));
    }

    int width() const noexcept { return _width; }
    int height() const noexcept { return static_cast<int>(_rows.size()); }
    BarcodeRow& row(int y) { return _rows.at(y); }
    const BarcodeRow& row(int y) const { return _rows.at(y); }
    bool get(int x, int y) const { return _rows.at(y).modules().at(x) != 0; }
};

} // namespace Ormix::Pdf417
