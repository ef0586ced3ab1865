/*
 * Copyright 2026 Ormix developers
 */

#include "BitMatrixIO.h"
#include "qrcode/QRMaskUtil.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <random>
#include <string>

using namespace Ormix;
using namespace Ormix::QRCode;

namespace {

// The four rules of ISO/IEC 18004 section 7.8.3, written as plainly as possible.
int ReferencePenalty(const Matrix<Trit>& m)
{
    const int w = m.width(), h = m.height();
    auto dark = [&](int x, int y) { return x >= 0 && y >= 0 && x < w && y < h && bool(m.get(x, y)); };
    int penalty = 0;
    for (int horizontal = 0; horizontal < 2; ++horizontal) {
        const int lines = horizontal ? h : w, length = horizontal ? w : h;
        for (int l = 0; l < lines; ++l) {
            auto at = [&](int i) { return horizontal ? dark(i, l) : dark(l, i); };
            for (int i = 0; i < length;) {
                int j = i;
                while (j < length && at(j) == at(i)) ++j;
                if (j - i >= 5) penalty += j - i - 2;
                i = j;
            }
            for (int i = 0; i + 7 <= length; ++i) {
                const bool pattern =
                    at(i) && !at(i + 1) && at(i + 2) && at(i + 3) && at(i + 4) && !at(i + 5) && at(i + 6);
                bool before = true, after = true;
                for (int k = 1; k <= 4; ++k) {
                    before = before && !at(i - k);
                    after = after && !at(i + 6 + k);
                }
                if (pattern && (before || after)) penalty += 40;
            }
        }
    }
    for (int y = 0; y + 1 < h; ++y)
        for (int x = 0; x + 1 < w; ++x)
            if (dark(x, y) == dark(x + 1, y) && dark(x, y) == dark(x, y + 1) && dark(x, y) == dark(x + 1, y + 1))
                penalty += 3;
    int count = 0;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) count += dark(x, y);
    penalty += 10 * (std::abs(2 * count - w * h) * 10 / (w * h));
    return penalty;
}

Matrix<Trit> FromText(const std::string& rows)
{
    const BitMatrix bits = ParseBitMatrix(rows, 'X', false);
    Matrix<Trit> m(bits.width(), bits.height(), Trit(false));
    for (int y = 0; y < bits.height(); ++y)
        for (int x = 0; x < bits.width(); ++x) m.set(x, y, bits.get(x, y));
    return m;
}

} // namespace

TEST(QREncoderMaskPenaltyTest, HandmadeCases)
{
    struct Case
    {
        const char* name;
        std::string rows;
        int penalty;
    } cases[] = {
        // 5 rows and 5 columns of 5 (3 each), 16 blocks (3 each), 100 % dark (10 steps of 5 %)
        {"all dark 5 x 5", "XXXXX\nXXXXX\nXXXXX\nXXXXX\nXXXXX\n", 30 + 48 + 100},
        // the finder-like sequence at both edges: 40; 5 of 7 dark: |10 - 7| * 10 / 7 = 4 steps
        {"finder-like row", "X XXX X\n", 40 + 40},
        // light on both sides counts once; a run of 4 light, 1 dark: no run penalty
        {"finder-like with light margins", "    X XXX X    \n", 40 + 10 * (5 * 10 / 15)},
        // light on neither side: only the balance (9 of 14 dark: |18 - 14| * 10 / 14 = 2 steps)
        {"finder-like without light side", "X X X XXX X XX\n", 20},
        // runs of 6 and 7: 4 + 5; 6 of 13 dark: 0 steps
        {"runs", "XXXXXX       \n", 4 + 5},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto m = FromText(c.rows);
        EXPECT_EQ(ReferencePenalty(m), c.penalty);
        EXPECT_EQ(MaskUtil::CalculateMaskPenalty(m), c.penalty);
    }
}

// Empty (not yet placed) cells count as light.
TEST(QREncoderMaskPenaltyTest, EmptyCellsAreLight)
{
    Matrix<Trit> empty(9, 9, Trit());
    Matrix<Trit> light(9, 9, Trit(false));
    EXPECT_EQ(MaskUtil::CalculateMaskPenalty(empty), MaskUtil::CalculateMaskPenalty(light));
    EXPECT_EQ(MaskUtil::CalculateMaskPenalty(light), ReferencePenalty(light));
}

// The word-parallel evaluation equals the plain one on random and structured matrices of sizes around the
// 64-module word boundaries, square or not.
TEST(QREncoderMaskPenaltyTest, EqualsPlainEvaluation)
{
    std::mt19937 rng(42);
    const int sizes[] = {1, 2, 7, 21, 63, 64, 65, 127, 128, 129, 177};
    for (int w : sizes)
        for (int h : {w, 21, 177}) {
            for (int density : {50, 80, 97}) {
                SCOPED_TRACE(testing::Message() << w << " x " << h << " density " << density);
                Matrix<Trit> m(w, h, Trit(false));
                for (int y = 0; y < h; ++y)
                    for (int x = 0; x < w; ++x) m.set(x, y, std::uniform_int_distribution<int>(0, 99)(rng) < density);
                // sprinkle finder-like sequences
                for (int k = 0; k < w * h / 50; ++k) {
                    const int x = std::uniform_int_distribution<int>(0, w - 1)(rng);
                    const int y = std::uniform_int_distribution<int>(0, h - 1)(rng);
                    const char* seq = "0000101110100001";
                    for (int i = 0; seq[i] && x + i < w; ++i) m.set(x + i, y, seq[i] == '1');
                }
                ASSERT_EQ(MaskUtil::CalculateMaskPenalty(m), ReferencePenalty(m));
            }
        }
}
