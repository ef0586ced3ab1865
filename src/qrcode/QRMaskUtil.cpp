/*
 * Copyright 2026 Ormix developers
 */

#include "QRMaskUtil.h"

#include <bit>
#include <cstdlib>
#include <vector>

namespace Ormix::QRCode::MaskUtil {

// The rules are evaluated on 64 lines at once: word i of a line group holds module i of 64 parallel rows (or
// columns), one per bit, so every step below is a handful of word operations for 64 modules.

namespace {

using Word = std::uint64_t;

// Transposes the 64 x 64 bit block a in place: bit j of a[k] becomes bit k of a[j].
void Transpose64(Word* a)
{
    Word m = 0x00000000FFFFFFFFull;
    for (int j = 32; j != 0; j >>= 1, m ^= m << j)
        for (int k = 0; k < 64; k = ((k | j) + 1) & ~j) {
            const Word t = ((a[k] >> j) ^ a[k | j]) & m;
            a[k] ^= t << j;
            a[k | j] ^= t;
        }
}

Word LowBits(int n) { return n >= 64 ? ~Word(0) : (Word(1) << n) - 1; }

int Count(Word w)
{
#if defined(__POPCNT__)
    return std::popcount(w);
#else
    // without the popcnt instruction std::popcount is a library call; this is a few inline operations
    w = w - ((w >> 1) & 0x5555555555555555ull);
    w = (w & 0x3333333333333333ull) + ((w >> 2) & 0x3333333333333333ull);
    w = (w + (w >> 4)) & 0x0F0F0F0F0F0F0F0Full;
    return static_cast<int>((w * 0x0101010101010101ull) >> 56);
#endif
}

// Rules 1 (runs) and 3 (finder-like sequences) on the 64 lines of `valid` whose module i is words[i * stride].
int LinesPenalty(const Word* words, int length, int stride, Word valid)
{
    int runs = 0;
    int finders = 0;
    Word prev = 0;
    Word e1 = 0, e2 = 0, e3 = 0, e4 = 0; // "module equals its predecessor" for positions i-1 .. i-4
    Word history[16] = {};               // modules i-15 .. i, 0 (light) before the line starts
    for (int i = 0; i < length + 4; ++i) {
        const Word w = i < length ? words[static_cast<std::ptrdiff_t>(i) * stride] : 0;
        if (i < length) {
            const Word e0 = i == 0 ? 0 : ~(w ^ prev);
            // five equal modules end here; a run of n >= 5 has n - 4 such windows and scores n - 2
            const Word five = e0 & e1 & e2 & e3 & valid;
            if (five) runs += Count(five) + 2 * Count(five & ~e4);
            e4 = e3, e3 = e2, e2 = e1, e1 = e0, prev = w;
        }
        history[i & 15] = w;
        if (i >= 10) {
            auto at = [&](int k) { return history[(i - 14 + k) & 15]; }; // k = 0 is module i - 14
            const Word pattern = at(4) & ~at(5) & at(6) & at(7) & at(8) & ~at(9) & at(10);
            const Word lightBefore = ~(at(0) | at(1) | at(2) | at(3));
            const Word lightAfter = ~(at(11) | at(12) | at(13) | at(14));
            // before the start of the line the history holds light modules, which is what the rule asks for
            if (const Word hits = pattern & (lightBefore | lightAfter) & valid) finders += Count(hits);
        }
    }
    return runs + 40 * finders;
}

} // namespace

int CalculateMaskPenalty(const std::uint64_t* rows, int width, int height)
{
    if (width <= 0 || height <= 0) return 0;
    const int rowWords = PackedRowWords(width);
    const int colWords = PackedRowWords(height);

    // columns: word x * colWords + c holds the modules (x, 64 c + j) in bit j
    std::vector<Word> cols(static_cast<std::size_t>(64 * rowWords) * colWords);
    Word block[64];
    for (int by = 0; by < colWords; ++by)
        for (int bx = 0; bx < rowWords; ++bx) {
            for (int r = 0; r < 64; ++r) {
                const int y = 64 * by + r;
                block[r] = y < height ? rows[static_cast<std::size_t>(y) * rowWords + bx] : 0;
            }
            Transpose64(block);
            for (int j = 0; j < 64; ++j) cols[(static_cast<std::size_t>(64 * bx + j)) * colWords + by] = block[j];
        }

    int penalty = 0;
    for (int by = 0; by < colWords; ++by) // the rows, 64 at a time
        penalty += LinesPenalty(cols.data() + by, width, colWords, LowBits(height - 64 * by));
    for (int bx = 0; bx < rowWords; ++bx) // the columns, 64 at a time
        penalty += LinesPenalty(rows + bx, height, rowWords, LowBits(width - 64 * bx));

    // rule 2: 2 x 2 blocks whose top-left module is in column 64 bx + j
    int blocks = 0;
    for (int y = 0; y + 1 < height; ++y) {
        const Word* top = rows + static_cast<std::size_t>(y) * rowWords;
        const Word* bottom = top + rowWords;
        for (int bx = 0; bx < rowWords; ++bx) {
            const Word a = top[bx], b = bottom[bx];
            const Word na = a >> 1 | (bx + 1 < rowWords ? top[bx + 1] << 63 : 0);
            const Word nb = b >> 1 | (bx + 1 < rowWords ? bottom[bx + 1] << 63 : 0);
            blocks += Count(~((a ^ b) | (a ^ na) | (na ^ nb)) & LowBits(width - 1 - 64 * bx));
        }
    }
    penalty += 3 * blocks;

    // rule 4
    long long dark = 0;
    for (std::size_t i = 0, n = static_cast<std::size_t>(rowWords) * height; i < n; ++i) dark += Count(rows[i]);
    const long long total = static_cast<long long>(width) * height;
    penalty += static_cast<int>(10 * (std::llabs(2 * dark - total) * 10 / total));
    return penalty;
}

int CalculateMaskPenalty(const Matrix<Trit>& matrix)
{
    const int width = matrix.width();
    const int height = matrix.height();
    const int rowWords = PackedRowWords(width);
    std::vector<Word> rows(static_cast<std::size_t>(rowWords) * height);
    const Trit* cell = matrix.data();
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x, ++cell)
            if (cell->value == Trit::true_v)
                rows[static_cast<std::size_t>(y) * rowWords + x / 64] |= Word(1) << (x % 64);
    return CalculateMaskPenalty(rows.data(), width, height);
}

} // namespace Ormix::QRCode::MaskUtil
