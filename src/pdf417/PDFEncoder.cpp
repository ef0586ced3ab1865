/*
 * Copyright 2026 Ormix developers
 */

#include "PDFEncoder.h"

#include "PDFCodewordPatterns.h"

#include <array>
#include <cmath>
#include <stdexcept>

namespace Ormix::Pdf417 {

namespace {

constexpr uint32_t START_PATTERN = 0x1FEA8; // 17 modules
constexpr uint32_t STOP_PATTERN = 0x3FA29;  // 18 modules
constexpr int MAX_CODEWORDS = 928;          // in one symbol, error correction included
constexpr int PAD_CODEWORD = 900;

// The 2^(level + 1) coefficients of one level's generator polynomial.
std::vector<int> BuildCoefficients(int level)
{
    // Doubles with each level: 2 coefficients at level 0, 512 at level 8.
    const int k = 2 << level;
    // g(x) = prod (x - 3^i), coefficients lowest degree first, leading 1 included while building
    std::vector<int> g = {1};
    int power = 1;
    for (int i = 1; i <= k; ++i) {
        // Holds 3^i modulo 929, reduced at each step so it stays small.
        power = power * 3 % 929;
        std::vector<int> next(g.size() + 1, 0);
        for (std::size_t j = 0; j < g.size(); ++j) {
            // Multiplying by (x - 3^i): the x part moves each coefficient one degree up, the
            // constant part is subtracted in place. Adding 929 first keeps the result
            // non-negative. Level 0 gives (x - 3)(x - 9), stored as 27, 917, 1.
            next[j + 1] = (next[j + 1] + g[j]) % 929;
            next[j] = (next[j] + 929 - g[j] * power % 929) % 929;
        }
        g = std::move(next);
    }
    // The leading coefficient is 1 at every level, so the division in GenerateErrorCorrection
    // works without it.
    g.pop_back();
    return g;
}

// Each level's table is built on its first use: the highest alone takes about a millisecond, more than a whole
// symbol at the usual levels.
template <int Level>
const std::vector<int>& LevelCoefficients()
{
    // Initialised once, even with several threads calling, and kept until the program ends, so the
    // returned reference stays valid.
    static const std::vector<int> table = BuildCoefficients(Level);
    return table;
}

} // namespace

const std::vector<int>& ErrorCorrectionCoefficients(int level)
{
    // Holds functions, not tables, so listing all nine levels builds none of them.
    static constexpr std::array<const std::vector<int>& (*)(), 9> tables = {
        LevelCoefficients<0>, LevelCoefficients<1>, LevelCoefficients<2>, LevelCoefficients<3>, LevelCoefficients<4>,
        LevelCoefficients<5>, LevelCoefficients<6>, LevelCoefficients<7>, LevelCoefficients<8>};
    // at() throws std::out_of_range for a bad level; a negative one becomes a huge index and
    // throws too.
    return tables.at(static_cast<std::size_t>(level))();
}

// Divides the data polynomial by the generator, with e as the running remainder, lowest degree
// first. At level 0 the single codeword 1 leaves e = {902, 12}, and the result is {917, 27}.
std::vector<int> GenerateErrorCorrection(const std::vector<int>& dataCodewords, int level)
{
    const auto& c = ErrorCorrectionCoefficients(level);
    const int k = static_cast<int>(c.size());
    std::vector<int> e(k, 0);
    for (int d : dataCodewords) {
        const int t1 = (d + e[k - 1]) % 929;
        // Runs downwards because e[j - 1] must still hold the value from before this codeword.
        for (int j = k - 1; j >= 1; --j) e[j] = (e[j - 1] + 929 - (t1 * c[j]) % 929) % 929;
        e[0] = (929 - (t1 * c[0]) % 929) % 929;
    }
    std::vector<int> res(k);
    // Negates the remainder and puts the highest degree first. Zero is handled apart, since 929 -
    // 0 would not be a valid codeword.
    for (int j = 0; j < k; ++j) res[k - 1 - j] = e[j] != 0 ? 929 - e[j] : 0;
    return res;
}

void Encoder::setDimensions(int minCols_, int maxCols_, int minRows_, int maxRows_)
{
    // All limits are checked before any is stored, so a throw leaves the former ones in force.
    if (!(1 <= minCols_ && minCols_ <= maxCols_ && maxCols_ <= 30 && 3 <= minRows_ && minRows_ <= maxRows_ &&
          maxRows_ <= 90))
        throw std::invalid_argument("PDF417 dimensions must satisfy 1 <= minCols <= maxCols <= 30 and 3 <= minRows "
                                    "<= maxRows <= 90");
    minCols = minCols_;
    maxCols = maxCols_;
    minRows = minRows_;
    maxRows = maxRows_;
}

int Encoder::GetRecommendedMinimumErrorCorrectionLevel(int n)
{
    if (n <= 40) return 2;
    if (n <= 160) return 3;
    if (n <= 320) return 4;
    // Level 5 adds 64 codewords, and 863 + 1 + 64 is exactly the 928 a symbol can hold.
    if (n <= 863) return 5;
    return 6;
}

BarcodeMatrix Encoder::generateBarcodeLogic(const std::wstring& msg, int errorCorrectionLevel) const
{
    if (errorCorrectionLevel < 0 || errorCorrectionLevel > 8)
        throw std::invalid_argument("Error correction level must be between 0 and 8!");

    std::vector<int> data = HighLevelEncoder::EncodeHighLevel(msg, compaction, encoding);
    const int dataCount = static_cast<int>(data.size());
    const int k = 2 << errorCorrectionLevel;
    if (dataCount > MAX_CODEWORDS || dataCount + 1 + k > MAX_CODEWORDS)
        throw std::invalid_argument("Encoded message contains to many code words, message too big");
    // The least number of cells needed: length descriptor, data and error correction, before
    // padding.
    const int a = dataCount + 1 + k;

    // the columns whose symbol is closest to an aspect ratio of 3 (later ones win ties), rows * cols <= 928
    int cols = 0, rows = 0;
    float bestRatio = 0;
    for (int c = minCols; c <= maxCols; ++c) {
        // Rounded up: 50 codewords in 4 columns need 13 rows.
        const int r = (a + c - 1) / c;
        // More columns mean the same or fewer rows, so no later count can reach minRows. Too many
        // rows, in contrast, may still be cured by a wider symbol.
        if (r < minRows) break;
        if (r > maxRows || r * c > MAX_CODEWORDS) continue;
        // The width is 17 modules per column plus 69 for start, stop and both indicators. The
        // division is an integer one: 4 columns and 13 rows give 137 / 13 = 10, thus 2.5.
        const float ratio = static_cast<float>((17 * c + 69) / r) * 0.25f;
        if (cols == 0 || std::fabs(ratio - 3.0f) <= std::fabs(bestRatio - 3.0f)) {
            cols = c;
            rows = r;
            bestRatio = ratio;
        }
    }
    if (cols == 0) {
        // Even the narrowest symbol would have too few rows, so minRows is forced and padding
        // fills the rest: 8 codewords in 2 columns and at least 10 rows give 20 cells, 12 of them
        // padding.
        if ((a + minCols - 1) / minCols < minRows && minCols * minRows <= MAX_CODEWORDS) {
            cols = minCols;
            rows = minRows;
        } else {
            throw std::invalid_argument("Unable to fit message in columns");
        }
    }

    // length descriptor, data, padding, error correction
    const int pad = cols * rows - k - dataCount - 1;
    std::vector<int> codewords;
    codewords.reserve(cols * rows);
    // The descriptor counts itself, the data and the padding, but not the error correction.
    codewords.push_back(dataCount + pad + 1);
    codewords.insert(codewords.end(), data.begin(), data.end());
    codewords.insert(codewords.end(), pad, PAD_CODEWORD);
    // Computed after padding, because the descriptor and the padding are covered as well.
    const std::vector<int> ec = GenerateErrorCorrection(codewords, errorCorrectionLevel);
    codewords.insert(codewords.end(), ec.begin(), ec.end());

    BarcodeMatrix matrix;
    matrix.init(rows, cols, compact);
    int idx = 0;
    for (int y = 0; y < rows; ++y) {
        const int cluster = y % 3;
        // Each group of three rows adds 30 to its indicators, so a reader can tell the groups
        // apart.
        const int base = (y / 3) * 30;
        const int rowsIndicator = base + (rows - 1) / 3;
        // With 12 rows and level 2, row 4 gets 30 + 6 + 2 = 38.
        const int levelIndicator = base + 3 * errorCorrectionLevel + (rows - 1) % 3;
        const int colsIndicator = base + cols - 1;
        const auto& patterns = CODEWORD_PATTERNS[cluster];
        BarcodeRow& row = matrix.row(y);

        row.addPattern(START_PATTERN, 17);
        // The three properties take turns over the clusters, and the right indicator uses another
        // order, so any one row states two of them.
        row.addPattern(patterns[cluster == 0 ? rowsIndicator : cluster == 1 ? levelIndicator : colsIndicator], 17);
        // idx runs on across rows and ends at rows * cols, the exact size of codewords.
        for (int x = 0; x < cols; ++x) row.addPattern(patterns[codewords[idx++]], 17);
        if (compact) {
            // A compact symbol ends in a single bar in place of the right indicator and the stop
            // pattern.
            row.addBar(true, 1);
        } else {
            row.addPattern(patterns[cluster == 0 ? colsIndicator : cluster == 1 ? rowsIndicator : levelIndicator], 17);
            row.addPattern(STOP_PATTERN, 18);
        }
    }
    return matrix;
}

} // namespace Ormix::Pdf417
