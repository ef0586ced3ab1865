/*
 * Copyright 2026 Ormix developers
 */
#pragma once

// Module grids written by zint 2.11.1 (zint -b 92 / -b 128 --dump), an independent Aztec encoder.

#include "BitMatrix.h"
#include "BitMatrixIO.h"

#include <initializer_list>
#include <string>

namespace Ormix::Aztec::Test {

// "AZTEC": compact, 1 layer, 15 x 15
inline constexpr std::initializer_list<const char*> AZTEC = {
    ".......#.#....#", "...#.#..##....#", ".###.....#..#..", ".#############.", "#..#.......#.##",
    "##.#.#####.##.#", "#.##.#...#.#..#", "#..#.#.#.#.###.", "#..#.#...#.#.##", ".#.#.#####.#.#.",
    "#..#.......#..#", "...##########..", "#...###.###....", "##########..#..", ".#####.#.....##"};

// "INIT" as a reader-initialisation symbol: compact, 1 layer
inline constexpr std::initializer_list<const char*> INIT = {
    "..#####...##.#.", ".###...##.###..", ".###..#...#.##.", "..###########.#", "##.#.......##..",
    "####.#####.#.#.", ".###.#...#.###.", ".#.#.#.#.#.##.#", ".#.#.#...#.####", ".###.#####.#...",
    ".###.......####", "##.###########.", "##..###..##....", "##.#...#...###.", "##........##.#."};

// the rune 68, whose last row is white
inline constexpr std::initializer_list<const char*> RUNE_68 = {
    "#####.###.#", "###########", ".#.......#.", ".#.#####.#.", "##.#...#.#.", ".#.#.#.#.#.",
    "##.#...#.##", ".#.#####.##", ".#.......##", ".##########", "..........."};

inline BitMatrix Grid(std::initializer_list<const char*> rows)
{
    std::string art;
    for (const char* r : rows) art += std::string(r) + "\n";
    return ParseBitMatrix(art, '#', false);
}

// The grid scaled to `scale` pixels per module, with a quiet zone of `quiet` modules.
inline BitMatrix SymbolImage(const BitMatrix& grid, int scale = 3, int quiet = 3)
{
    return Inflate(grid.copy(), (grid.width() + 2 * quiet) * scale, (grid.height() + 2 * quiet) * scale, quiet * scale);
}

} // namespace Ormix::Aztec::Test
