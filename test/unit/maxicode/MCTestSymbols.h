/*
 * Copyright 2026 Ormix developers
 */
#pragma once

#include "BitMatrix.h"
#include "GenericGF.h"
#include "ImageView.h"
#include "ReedSolomonEncoder.h"
#include "maxicode/MCBitNumbers.h"

#include <cmath>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace Ormix::MaxiCode::Test {

/// The module grid of zint's --dump output: 33 rows of 8 hex digits, the first module in the top bit.
inline BitMatrix GridFromDump(std::string_view dump)
{
    BitMatrix grid(30, 33);
    int y = 0;
    for (std::size_t pos = 0; pos < dump.size() && y < 33; ++y) {
        while (dump[pos] == ' ') ++pos;
        const auto word = std::stoul(std::string(dump.substr(pos, 8)), nullptr, 16);
        for (int x = 0; x < 30; ++x)
            if (word >> (31 - x) & 1) grid.set(x, y);
        pos += 8;
    }
    return grid;
}

/// The 144 codewords of a symbol: the 10 primary data codewords (the first holding the mode) and the secondary
/// data (84 codewords, 68 in mode 5; padded with PAD), with their Reed-Solomon codewords.
inline std::vector<int> EncodeSymbol(const std::vector<int>& primary, std::vector<int> secondary)
{
    const int mode = primary.at(0) & 0x0F;
    const int dataCount = mode == 5 ? 68 : 84, ecCount = 124 - dataCount;
    secondary.resize(dataCount, 33);
    ReedSolomonEncoder encoder(GenericGF::MaxiCodeField64());

    std::vector<int> res = primary;
    res.resize(20);
    encoder.encode(res, 10);

    std::vector<int> blocks[2];
    for (int i = 0; i < dataCount; ++i) blocks[i % 2].push_back(secondary[i]);
    for (auto& b : blocks) {
        b.resize(b.size() + ecCount / 2);
        encoder.encode(b, ecCount / 2);
    }
    for (int i = 0; i < dataCount + ecCount; ++i) res.push_back(blocks[i % 2][i / 2]);
    return res;
}

/// The module grid of 144 codewords, with the dark orientation modules.
inline BitMatrix GridFromCodewords(const std::vector<int>& codewords)
{
    BitMatrix grid(30, 33);
    for (int y = 0; y < 33; ++y)
        for (int x = 0; x < 30; ++x) {
            const int n = BitNumbers[y][x];
            if (n == -2 || (n >= 0 && (codewords.at(n / 6) >> (5 - n % 6) & 1))) grid.set(x, y);
        }
    return grid;
}

/// How a grid is drawn: module distance in pixels, rotation (clockwise, degrees), horizontal stretch and shear
/// (0: none), centre of the bull's-eye, whether light and dark are swapped, and the size of the bull's-eye and the
/// row distance relative to ISO/IEC 16023 (encoders differ by some percent), and a projective term per image axis
/// (1 / pixels; 0: none) for a symbol seen at an angle.
struct Drawing
{
    double moduleSize = 4;
    double degrees = 0;
    double stretch = 0, shear = 0;
    double cx = 100, cy = 100;
    bool inverted = false;
    double ringScale = 1, rowScale = 1;
    double perspectiveX = 0, perspectiveY = 0;
};

/// Paints the symbol of `grid` into `img` (hexagonal modules as discs of the module distance, bull's-eye rings
/// of ISO/IEC 16023), leaving the other pixels as they are.
inline void Draw(LumImage& img, const BitMatrix& grid, const Drawing& d)
{
    const double Row = 0.86602540378443865 * d.rowScale;
    const double a = d.degrees * 3.14159265358979323846 / 180, ca = std::cos(a), sa = std::sin(a);
    // symbol -> image: rotation x [1 + stretch, shear; 0, 1] x moduleSize
    const double m00 = (1 + d.stretch) * d.moduleSize, m01 = d.shear * d.moduleSize, m11 = d.moduleSize;
    const double a00 = ca * m00, a01 = ca * m01 - sa * m11, a10 = sa * m00, a11 = sa * m01 + ca * m11;
    const double det = a00 * a11 - a01 * a10;
    const uint8_t dark = d.inverted ? 230 : 20, light = d.inverted ? 20 : 230;
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x) {
            const double px = x + 0.5 - d.cx, py = y + 0.5 - d.cy;
            const double w = 1 + d.perspectiveX * px + d.perspectiveY * py;
            const double dx = px / w, dy = py / w;
            const double s = (a11 * dx - a01 * dy) / det, t = (-a10 * dx + a00 * dy) / det;
            if (s < -16 || s > 17 || t < -15.5 || t > 15.5) continue;
            bool isDark = false;
            const double r = std::hypot(s, t) / d.ringScale;
            if (std::hypot(s, t) < 5 * std::min(1.0, d.ringScale)) {
                isDark = (r >= 0.577 && r < 1.362) || (r >= 2.146 && r < 2.931) || (r >= 3.715 && r < 4.5);
            } else {
                const int row = static_cast<int>(std::lround(t / Row + 16));
                for (int yy = row - 1; yy <= row + 1; ++yy)
                    for (int xx = static_cast<int>(s + 14) - 1; xx <= static_cast<int>(s + 14) + 2; ++xx)
                        if (yy >= 0 && yy < 33 && xx >= 0 && xx < 30 && grid.get(xx, yy) &&
                            std::hypot(s - (xx + 0.5 * (yy & 1) - 14), t - (yy - 16) * Row) < 0.5)
                            isDark = true;
            }
            *img.data(x, y) = isDark ? dark : light;
        }
}

/// A light image of the given size with the symbol drawn into it.
inline LumImage DrawSymbol(const BitMatrix& grid, int width, int height, const Drawing& d)
{
    LumImage img(width, height);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) *img.data(x, y) = d.inverted ? 20 : 230;
    Draw(img, grid, d);
    return img;
}

} // namespace Ormix::MaxiCode::Test
