/*
 * Copyright 2026 Ormix developers
 */
#include "DMBitLayout.h"

#include "DMVersion.h"

#include <array>
#include <cstdint>
#include <vector>

namespace Ormix::DataMatrix {

namespace {

// Maps between the codewords of a Data Matrix symbol and its module positions. A single placement
// walk crosses the mapping matrix in diagonal sweeps and hands the eight positions of each
// codeword to a callback. Writing sets modules from the codeword bits and reading gathers modules
// back into codewords, so both directions share the same order. The walk also fills a visited map,
// which makes it skip anchors already covered and later tells the writer whether the bottom-right
// corner was left over.
struct Pos
{
    int row, col;
};
using Places = std::array<Pos, 8>; // bit 7 first

/// The ISO/IEC 16022 Annex F placement walk over a numRows x numCols mapping matrix. `place` is called with the
/// eight module positions of each codeword in turn. Returns the number of codeword places, or -1 when a position
/// falls outside the matrix (only for sizes that no symbol has).
template <typename F>
int WalkPlacement(int numRows, int numCols, std::vector<std::uint8_t>& visited, F place)
{
    if (numRows < 1 || numCols < 1) return -1;
    // Clearing the map here lets a caller reuse one vector for several walks.
    visited.assign(static_cast<std::size_t>(numRows) * numCols, 0);
    int count = 0;
    bool bad = false;

    auto emit = [&](Places& ps) {
        // All eight positions are checked before the first is marked, so a bad codeword reaches
        // neither the map nor the callback.
        for (auto& p : ps) {
            if (p.row < 0 || p.row >= numRows || p.col < 0 || p.col >= numCols) {
                bad = true;
                return;
            }
        }
        for (auto& p : ps) visited[static_cast<std::size_t>(p.row) * numCols + p.col] = 1;
        place(ps);
        ++count;
    };

    // Brings a position beyond the top or left edge back in at the opposite side, with a shift
    // that depends on the size. In a matrix of 10 rows (-1, 2) becomes (9, 0), since 4 - 14 % 8 is
    // -2. The row goes first because its shift can make the column negative.
    auto wrap = [&](int row, int col) {
        if (row < 0) {
            row += numRows;
            col += 4 - ((numRows + 4) % 8);
        }
        if (col < 0) {
            col += numCols;
            row += 4 - ((numCols + 4) % 8);
        }
        // The column wrap can push the row down by up to 4, past the bottom edge.
        if (row >= numRows) row -= numRows;
        return Pos{row, col};
    };

    // The anchor (row, col) is the bottom-right module of the shape and holds the lowest bit.
    auto utah = [&](int row, int col) {
        Places ps = {wrap(row - 2, col - 2), wrap(row - 2, col - 1), wrap(row - 1, col - 2), wrap(row - 1, col - 1),
                     wrap(row - 1, col),     wrap(row, col - 2),     wrap(row, col - 1),     wrap(row, col)};
        emit(ps);
    };

    // Corner shapes; a negative coordinate -k stands for numRows - k (rows) or numCols - k (columns).
    auto corner = [&](const std::array<Pos, 8>& shape) {
        Places ps;
        for (int i = 0; i < 8; ++i)
            ps[i] = {shape[i].row < 0 ? numRows + shape[i].row : shape[i].row,
                     shape[i].col < 0 ? numCols + shape[i].col : shape[i].col};
        emit(ps);
    };
    static constexpr std::array<Pos, 8> CORNER1 = {
        {{-1, 0}, {-1, 1}, {-1, 2}, {0, -2}, {0, -1}, {1, -1}, {2, -1}, {3, -1}}};
    static constexpr std::array<Pos, 8> CORNER2 = {
        {{-3, 0}, {-2, 0}, {-1, 0}, {0, -4}, {0, -3}, {0, -2}, {0, -1}, {1, -1}}};
    static constexpr std::array<Pos, 8> CORNER3 = {
        {{-1, 0}, {-1, -1}, {0, -3}, {0, -2}, {0, -1}, {1, -3}, {1, -2}, {1, -1}}};
    static constexpr std::array<Pos, 8> CORNER4 = {
        {{-3, 0}, {-2, 0}, {-1, 0}, {0, -2}, {0, -1}, {1, -1}, {2, -1}, {3, -1}}};

    // Does no range check, so callers must test row and col first.
    auto isVisited = [&](int row, int col) { return visited[static_cast<std::size_t>(row) * numCols + col] != 0; };

    int row = 4, col = 0;
    do {
        // The anchor is tested before each pair of sweeps, and at most one corner shape is placed
        // per pass.
        if (row == numRows && col == 0)
            corner(CORNER1);
        else if (row == numRows - 2 && col == 0 && numCols % 4 != 0)
            corner(CORNER2);
        else if (row == numRows + 4 && col == 2 && numCols % 8 == 0)
            corner(CORNER3);
        else if (row == numRows - 2 && col == 0 && numCols % 8 == 4)
            corner(CORNER4);
        if (bad) return -1;

        // sweep up and right
        do {
            if (row < numRows && col >= 0 && !isVisited(row, col)) utah(row, col);
            if (bad) return -1;
            row -= 2;
            col += 2;
        } while (row >= 0 && col < numCols);
        // In an 8x8 matrix the first sweep places (4, 0), (2, 2) and (0, 4) and stops at (-2, 6);
        // this offset gives (-1, 9), from where the way down places (1, 7), (3, 5), (5, 3) and (7,
        // 1).
        row += 1;
        col += 3;

        // sweep down and left
        do {
            if (row >= 0 && col < numCols && !isVisited(row, col)) utah(row, col);
            if (bad) return -1;
            row += 2;
            col -= 2;
        } while (row < numRows && col >= 0);
        row += 3;
        col += 1;
    } while (row < numRows || col < numCols);

    return count;
}

} // namespace

BitMatrix BitMatrixFromCodewords(const ByteArray& codewords, int width, int height)
{
    if (width < 1 || height < 1) return {};
    std::vector<std::uint8_t> visited;
    // Count the places first so that a wrong codeword count writes nothing.
    int places = WalkPlacement(height, width, visited, [](const Places&) {});
    if (places < 0 || places != static_cast<int>(codewords.size())) return {};

    BitMatrix res(width, height);
    int index = 0;
    // The same walk again, so index stays within the codewords whose count was just checked.
    WalkPlacement(height, width, visited, [&](const Places& ps) {
        int cw = codewords[index++];
        for (int bit = 0; bit < 8; ++bit)
            if (cw & (0x80 >> bit)) res.set(ps[bit].col, ps[bit].row);
    });
    // An unvisited last module means the 2x2 corner is left over; two diagonal modules are set and
    // the other two stay clear.
    if (!visited[static_cast<std::size_t>(height) * width - 1] && width >= 2 && height >= 2) {
        res.set(width - 1, height - 1);
        res.set(width - 2, height - 2);
    }
    return res;
}

ByteArray CodewordsFromBitMatrix(const BitMatrix& bits, const Version& version)
{
    if (bits.width() != version.symbolWidth || bits.height() != version.symbolHeight) return {};
    const int numCols = version.dataWidth(), numRows = version.dataHeight();
    const int rw = version.regionWidth, rh = version.regionHeight;

    // The mapping matrix: every data region without its finder and timing border.
    std::vector<std::uint8_t> mapping(static_cast<std::size_t>(numRows) * numCols);
    for (int y = 0; y < numRows; ++y) {
        // Each region crossed adds two border lines: with regions 14 high, y = 14 is read from
        // symbol row 17.
        const auto* src = bits.row(y + 1 + 2 * (y / rh));
        for (int x = 0; x < numCols; ++x)
            mapping[static_cast<std::size_t>(y) * numCols + x] = src[x + 1 + 2 * (x / rw)];
    }

    const int total = version.totalCodewords();
    ByteArray res(total);
    int index = 0;
    std::vector<std::uint8_t> visited;
    int places = WalkPlacement(numRows, numCols, visited, [&](const Places& ps) {
        // Surplus places are passed over without writing, and the count check after the walk then
        // rejects the result.
        if (index >= total) {
            ++index;
            return;
        }
        int cw = 0;
        for (const auto& p : ps) cw = (cw << 1) | (mapping[static_cast<std::size_t>(p.row) * numCols + p.col] != 0);
        res[index++] = static_cast<std::uint8_t>(cw);
    });
    if (places != total) return {};
    return res;
}

} // namespace Ormix::DataMatrix
