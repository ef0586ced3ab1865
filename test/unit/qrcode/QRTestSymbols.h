/*
 * Copyright 2026 Ormix developers
 */
#pragma once

#include "BitMatrix.h"

#include <cstddef>
#include <string>

namespace Ormix::QRCode::Test {

// clang-format off

// Module grids of symbols made by independent encoders (X = dark).
// microqrcode-clean-001.png (15x15)
inline const char* MicroM3L[] = {
    "XXXXXXX.X.X.X.X",
    "X.....X......XX",
    "X.XXX.X..XXXXXX",
    "X.XXX.X....X..X",
    "X.XXX.X.XXX.X.X",
    "X.....X.X...X..",
    "XXXXXXX.XXXX..X",
    "........X..X..X",
    "XXXX.XX..XX...X",
    "..X.XX.X....X..",
    "X..XXX.XXXXX..X",
    "...XXXXXX...X..",
    "X.X...X.XX.XXXX",
    ".....XX....X..X",
    "XXX..X....XX.XX",
};

// microqrcode-clean-007.png (11x11)
inline const char* MicroM1[] = {
    "XXXXXXX.X.X",
    "X.....X.XX.",
    "X.XXX.X.XXX",
    "X.XXX.X....",
    "X.XXX.X.XX.",
    "X.....X..XX",
    "XXXXXXX.X.X",
    ".........XX",
    "XX..XXX...X",
    ".XXXX.X....",
    "XXX.XXXXXXX",
};

// qrcode-clean-026.png (45x45)
inline const char* Model2V7[] = {
    "XXXXXXX..XXXXXXXX..X.X...XXX.X.XX...X.XXXXXXX",
    "X.....X.XX.X..XX....X......X...X.X.X..X.....X",
    "X.XXX.X..XXX.X.XX.XXXXX.X..XXXX.XX.X..X.XXX.X",
    "X.XXX.X.X...XXX..XXX..XXX....X.X...XX.X.XXX.X",
    "X.XXX.X.XX.X.X.X..XXXXXXXXX.XXX..XXXX.X.XXX.X",
    "X.....X.....XXX.XX..X...XX.....X......X.....X",
    "XXXXXXX.X.X.X.X.X.X.X.X.X.X.X.X.X.X.X.XXXXXXX",
    "........X....X.XXX.XX...X.XX.XXXXXXXX........",
    ".X.XXXX.X..XX..XXX..XXXXXXX.X..X.X..XXX.XX.X.",
    "..X....X...XX...XX..X.X..X.......XX.X..X.XX.X",
    "X..XXXXX.XXXXXXXXXXXXX.XX.X..XX.X.XX.XXXXX..X",
    "X..XXX....XX..X.X...X.....X.X.XX.XXXXX.XX...X",
    "X..X..XX.XXX.XX.....XXX.XX...X..XX.XX...XXXXX",
    "..XXX...X...X...X.XXX...X...XX.X...XX.X.X....",
    ".X....X.XXX.X...X.X.XX......X.X.......X.XXXX.",
    "XXXXX..X.XX....X.X..X..X.XX..XX.XX.XX..XXXX..",
    "X.X.X.XXXXXX..X.X..X..X....X....X...XXX..X.XX",
    "X.X.XX....XXX....XX...X.XX.X.XX.X..XX.X...X..",
    "...XX.XXXXXX..X.XXXX....X.X.XXXXXXX..XX.....X",
    "..XXXX...XX.XX.XXXX....X.XX..XXXXX....XX..XX.",
    "X.XXXXXXXX...XXXX.XXXXXXXX.....X...XXXXXXXXXX",
    ".XXXX...XX.XXXXX...XX...X.X..XX..XX.X...XXX.X",
    "XX.XX.X.XXX.XX..XXXXX.X.X.X..XX.XX..X.X.X.X.X",
    "..XXX...X.XX.X..XXX.X...X.XXXXXX.XXXX...X.X.X",
    "...XXXXXXXX...X....XXXXXX.XX.X.X.X.XXXXXXXXXX",
    "X.XXX..XX.XX....XXX...X..X..X.X.XXXX.X.XXXXX.",
    ".XX...XXXX.....XX.X.X.XXX.X.X.X.X....X.X.....",
    "XXXXXX.XXXXXX.XX.XXX..X.X...XXXXXXXX.XXXXXX..",
    "......XXXXX..X.XXXXXX.XX..X..X.X.XXX....X.XX.",
    "...X....XX.XXXX.XX...X.XXX......X..XX.XX.....",
    "....XXX.X..XX..XXXXXXXX.XXX...X.X.X.X...X..XX",
    "X..X.....XX.X..XXXX..XXXX....XXX..X.X.X.X.XX.",
    "X.....X.XX.X.X.X...XXX.XX...X....X..X..XX.XX.",
    "X.X.X..XXX..XX..X.X..XXX...X.X...X.XX...XXXXX",
    "....X.X.X.X.XXXX...X..XXXX.......X.XX.XXXX.XX",
    ".XXXX..XXX..XXXX...X.X...X.XXXX...XXX.X.XX..X",
    "X..XX.XXXX.XXXX.X.X.XXXXX..X.X.X.X.XXXXXX.X.X",
    "........X.XX.XX.XX..X...XXX.X.X.....X...X...X",
    "XXXXXXX...XXX.......X.X.X...X.X..XX.X.X.X.XXX",
    "X.....X.XX..X.X..XXXX...XX..XXXX....X...XXX..",
    "X.XXX.X.X..XX.XXXXXXXXXXX.XX.....XX.XXXXX..XX",
    "X.XXX.X.X..XX...X....X..XX.X.XX.X...XXX.X.XX.",
    "X.XXX.X..XXXX..X.X.X.X...X..XX..XXXX..XX...XX",
    "X.....X.X....XXX...X.X.X.XXX.XXXXX...X.X.XX..",
    "XXXXXXX..XXXXXX..XXXXX..XXX.XX.XXX.XXX...XX..",
};

// rmqrcode-clean-027.png (43x7)
inline const char* RMQR7x43[] = {
    "XXXXXXX.X.X.X.X.X.X.XXX.X.X.X.X.X.X.X.X.XXX",
    "X.....X.XX.X.XX.X..XX.XX..XX..X.X...X.....X",
    "X.XXX.X.XX.XX.XX.X..XXX......XX.X.XX..XXXXX",
    "X.XXX.X.X.XXXXX.......XX....X.X....XX.X...X",
    "X.XXX.X..XX.XX.X.X..XXX.......XXX..XX.X.X.X",
    "X.....X..XXXX...XXX.X.XX.....XXXX.X.X.X...X",
    "XXXXXXX.X.X.X.X.X.X.XXX.X.X.X.X.X.X.X.XXXXX",
};

// rmqrcode-clean-019.png (43x9, zint, numeric "32136031")
inline const char* RMQR9x43[] = {
    "XXXXXXX.X.X.X.X.X.X.XXX.X.X.X.X.X.X.X.X.XXX",
    "X.....X...XXXXX.XX.XX.X.X.X.XXXX.X...XXX..X",
    "X.XXX.X...XX.XX.X.X.XXXX....X...X.XXX..X.XX",
    "X.XXX.X.XX.X..X.X.XX....X.....X.XXXX.X...X.",
    "X.XXX.X.X.XXXXX.X.XX.XXXXX...X..X.X.XXXXXXX",
    "X.....X.XX.X...X.X.XX.X...XX...XX..X.XX...X",
    "XXXXXXX..XXXXX...X.XXXX.....X..XXX....X.X.X",
    ".........XX.XX..X.XXX.X..XX.XX..X.XXXXX...X",
    "XXX.X.X.X.X.X.X.X.X.XXX.X.X.X.X.X.X.X.XXXXX",
};

// clang-format on

template <std::size_t N>
inline BitMatrix Grid(const char* (&rows)[N])
{
    // The width comes from the first string alone and the height from N, which the compiler
    // deduces because the parameter is a reference to the whole array. RMQR7x43 therefore gives 43
    // by 7. All strings of a symbol must be as long as the first: a shorter one would be indexed
    // past its end, and surplus characters of a longer one would be dropped without notice.
    int width = static_cast<int>(std::string(rows[0]).size());
    // BitMatrix takes width before height, the reverse of the rows[y][x] indexing used below. For
    // non-square symbols the order matters: swapped, RMQR9x43 would become 9 wide and 43 high. The
    // matrix has to start out all light, since the loop only sets modules and does not clear one.
    BitMatrix bm(width, static_cast<int>(N));
    // The string index is the row, so y picks the string and x the character, while set() takes x
    // first. Only a capital 'X' makes a dark module. A dot, and equally a lower-case 'x' or a
    // space, leaves the module light, so a typing slip changes the symbol without an error. In
    // MicroM1, rows[0][7] is '.', so module (7, 0) stays light.
    for (int y = 0; y < static_cast<int>(N); ++y)
        for (int x = 0; x < width; ++x)
            if (rows[y][x] == 'X') bm.set(x, y);
    // One matrix cell stands for one module and no quiet zone is added, so (0, 0) is the dark
    // corner of the top left finder pattern in the grids above. A caller that needs a margin or
    // larger modules has to add them. The matrix is built anew on each call, so a test can flip
    // modules in its result without changing the strings or what another call returns.
    return bm;
}

} // namespace Ormix::QRCode::Test
