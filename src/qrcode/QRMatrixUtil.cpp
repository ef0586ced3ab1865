/*
 * Copyright 2026 Ormix developers
 */

#include "QRMatrixUtil.h"

#include "QRDataMask.h"
#include "QRFormatInformation.h"
#include "QRVersion.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <stdexcept>
#include <string>

namespace Ormix::QRCode {

namespace {

void CheckMaskPattern(int maskPattern)
{
    // -1 is accepted and makes EmbedDataBits place the bits without a mask.
    if (maskPattern < -1 || maskPattern > 7) throw std::invalid_argument("Invalid mask pattern");
}

void SetIfInside(Matrix<Trit>& matrix, int x, int y, bool value)
{
    // Separators of a finder in a corner partly fall outside the matrix, and those modules are
    // skipped.
    if (x >= 0 && y >= 0 && x < matrix.width() && y < matrix.height()) matrix.set(x, y, value);
}

// A 7 x 7 finder pattern at (left, top) with the light separator around it, where it lies inside the matrix.
void EmbedFinderPattern(Matrix<Trit>& matrix, int left, int top)
{
    for (int dy = 0; dy < 7; ++dy)
        for (int dx = 0; dx < 7; ++dx) {
            // Distance from the centre in square rings: 0 and 1 form the dark 3 x 3 core, 2 the
            // light ring, 3 the dark border.
            const int ring = std::max(std::abs(dx - 3), std::abs(dy - 3));
            matrix.set(left + dx, top + dy, ring != 2);
        }
    // Running from -1 to 7 also covers the corners of the separator.
    for (int i = -1; i <= 7; ++i) {
        SetIfInside(matrix, left + i, top - 1, false);
        SetIfInside(matrix, left + i, top + 7, false);
        SetIfInside(matrix, left - 1, top + i, false);
        SetIfInside(matrix, left + 7, top + i, false);
    }
}

void EmbedAlignmentPattern(Matrix<Trit>& matrix, int cx, int cy)
{
    // Dark centre, light ring at distance 1, dark ring at distance 2.
    for (int dy = -2; dy <= 2; ++dy)
        for (int dx = -2; dx <= 2; ++dx) matrix.set(cx + dx, cy + dy, std::max(std::abs(dx), std::abs(dy)) != 1);
}

} // namespace

void EmbedBasicPatterns(const Version& version, Matrix<Trit>& matrix)
{
    const int size = matrix.width();
    EmbedFinderPattern(matrix, 0, 0);
    EmbedFinderPattern(matrix, size - 7, 0);
    EmbedFinderPattern(matrix, 0, size - 7);

    // This module is always dark. It sits just above the lower part of the second format copy,
    // which starts at row size - 7, so EmbedFormatInformation does not overwrite it.
    matrix.set(8, size - 8, true);

    const auto& centers = version.alignmentCenters();
    const int n = static_cast<int>(centers.size());
    // Every pair of centres is a candidate position. Three centres give 9 pairs, and leaving out
    // the three finder corners makes 6 patterns. An empty list gives none.
    for (int i = 0; i < n; ++i)
        for (int j = 0; j < n; ++j) {
            // the three positions that coincide with finder patterns
            if ((i == 0 && j == 0) || (i == 0 && j == n - 1) || (i == n - 1 && j == 0)) continue;
            EmbedAlignmentPattern(matrix, centers[i], centers[j]);
        }

    // The timing patterns run between the separators, columns or rows 8 to 12 for size 21. Where
    // they cross an alignment pattern with an even centre, they write the values already there.
    if (size > 16)
        for (int i = 8; i <= size - 9; ++i) {
            matrix.set(i, 6, i % 2 == 0);
            matrix.set(6, i, i % 2 == 0);
        }
}

void EmbedFormatInformation(ErrorCorrectionLevel ecLevel, int maskPattern, Matrix<Trit>& matrix)
{
    CheckMaskPattern(maskPattern);
    const int ecBits = BitsFromECLevel(ecLevel);
    if (ecBits < 0) throw std::invalid_argument("Invalid error correction level");
    // Same layout that DecodeQR takes apart: level in bits 3 and 4, mask in bits 0 to 2. Low with
    // mask 5 gives 01101.
    const std::uint32_t data = static_cast<std::uint32_t>((ecBits << 3) | maskPattern) & 0x1F;
    const std::uint32_t bits = FormatInformationCodeword(data) ^ FORMAT_INFO_MASK_MODEL2;
    if (bits >> 15) throw std::invalid_argument("Should not happen but we got: " + std::to_string(bits));

    // ISO/IEC 18004 Figure 25: bit i (0 = least significant) of the first copy, around the top-left finder.
    constexpr int FIRST_COPY[15][2] = {{8, 0}, {8, 1}, {8, 2}, {8, 3}, {8, 4}, {8, 5}, {8, 7}, {8, 8},
                                       {7, 8}, {5, 8}, {4, 8}, {3, 8}, {2, 8}, {1, 8}, {0, 8}};
    const int size = matrix.width();
    for (int i = 0; i < 15; ++i) {
        const bool bit = (bits >> i) & 1;
        matrix.set(FIRST_COPY[i][0], FIRST_COPY[i][1], bit);
        // The second copy runs leftwards from the right edge in row 8 for bits 0 to 7, then down
        // column 8 from row size - 7 to the bottom edge for bits 8 to 14.
        if (i < 8)
            matrix.set(size - 1 - i, 8, bit);
        else
            matrix.set(8, size - 15 + i, bit);
    }
}

void EmbedVersionInformation(const Version& version, Matrix<Trit>& matrix)
{
    // Symbols below version 7 carry no version information.
    if (version.versionNumber() < 7) return;
    const int bits = Version::VersionInformationBits(version.versionNumber());
    const int size = matrix.width();
    // bit 0 (least significant) at (0, size - 11), rising along the 3 x 6 blocks
    int bitIndex = 0;
    for (int i = 0; i < 6; ++i)
        for (int j = 0; j < 3; ++j, ++bitIndex) {
            // The 18 bits are written twice, the copies being transposes of each other. At size
            // 45, bit 4 (i = 1, j = 1) goes to (1, 35) and (35, 1).
            const bool bit = (bits >> bitIndex) & 1;
            matrix.set(i, size - 11 + j, bit);
            matrix.set(size - 11 + j, i, bit);
        }
}

// Fills the empty cells in a zigzag of two-column strips from the right edge. All function
// patterns must already be in place, since a cell is recognised as free only by being empty.
void EmbedDataBits(const BitArray& dataBits, int maskPattern, Matrix<Trit>& matrix)
{
    CheckMaskPattern(maskPattern);
    const int size = matrix.width();
    const int total = dataBits.size();
    int bitIndex = 0;
    int direction = -1; // upward first
    int y = size - 1;
    for (int x = size - 1; x > 0; x -= 2) {
        // Stepping over column 6 shifts the remaining pairs, so the last strips are 5/4, 3/2 and
        // 1/0.
        if (x == 6) x = 5; // the vertical timing pattern column
        for (; y >= 0 && y < size; y += direction)
            for (int i = 0; i < 2; ++i) {
                const int xx = x - i;
                if (!matrix.get(xx, y).isEmpty()) continue;
                // Once the data runs out, the remaining cells get 0, which is still masked below.
                // bitIndex keeps counting, so it ends as the number of free cells.
                bool bit = bitIndex < total && dataBits.get(bitIndex);
                ++bitIndex;
                if (maskPattern != -1 && GetDataMaskBit(maskPattern, xx, y)) bit = !bit;
                matrix.set(xx, y, bit);
            }
        direction = -direction;
        // The inner loop leaves y one step outside the matrix, so after the reversal this brings
        // it back to the edge row for the next strip.
        y += direction;
    }
    // Fails when the data exceeds the free cells; the matrix has been filled by then.
    if (bitIndex < total)
        throw std::invalid_argument("Not all bits consumed: " + std::to_string(bitIndex) + "/" + std::to_string(total));
}

void BuildMatrix(const BitArray& dataBits, ErrorCorrectionLevel ecLevel, const Version& version, int maskPattern,
                 Matrix<Trit>& matrix)
{
    // Checked before the matrix is replaced, so a bad mask leaves the caller's matrix untouched.
    // An invalid level is only found later, after the basic patterns are drawn.
    CheckMaskPattern(maskPattern);
    const int size = version.dimension();
    matrix = Matrix<Trit>(size, size, Trit());
    EmbedBasicPatterns(version, matrix);
    EmbedFormatInformation(ecLevel, maskPattern, matrix);
    EmbedVersionInformation(version, matrix);
    // Must come last, because data goes into every cell the earlier steps left empty.
    EmbedDataBits(dataBits, maskPattern, matrix);
}

} // namespace Ormix::QRCode
