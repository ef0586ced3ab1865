/*
 * Copyright 2026 Ormix developers
 */
#include "ODGreyRow.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>

namespace Ormix::OneD {

namespace {

// The local contrast is the luminance range of blocks of 8 pixels and the two blocks on either side of them.
constexpr int BLOCK = 8;
constexpr int BLOCK_REACH = 2;

// The noise of a line is estimated from the first quartile of the steps between neighbouring samples
// (most of a line is background or the flat middle of bars and spaces); a swing must exceed this many quartiles.
constexpr float NOISE_QUARTILES = 10.0f;
// and never less than this, in luminance steps
constexpr float MIN_SWING = 3.0f;

} // namespace

bool GreyRowScanner::findEdges(const float* s, int n, float contrastFraction)
{
    _edges.clear();
    _extremes.clear();
    if (n < 3) return false;

    // the first quartile of |s[i + 1] - s[i]|, from a histogram of steps in 1/4 luminance units
    std::array<int, 256> steps{};
    for (int i = 0; i + 1 < n; ++i) {
        const float step = std::abs(s[i + 1] - s[i]) * 4;
        ++steps[step < 255 ? static_cast<std::size_t>(step) : 255]; // (not a number counts as the largest)
    }
    int quartile = 0;
    for (int count = 0; quartile < 255 && (count += steps[static_cast<std::size_t>(quartile)]) < (n - 1) / 4;)
        ++quartile;
    const float noiseFloor = std::max(MIN_SWING, NOISE_QUARTILES * (static_cast<float>(quartile) + 0.5f) / 4);

    // the swing threshold per block
    const int blocks = (n + BLOCK - 1) / BLOCK;
    const auto B = static_cast<std::size_t>(blocks);
    _threshold.resize(3 * B);
    float* lo = _threshold.data() + B;
    float* hi = lo + B;

    for (int b = 0; b < blocks; ++b) {
        const int end = std::min(n, (b + 1) * BLOCK);
        float mn = s[b * BLOCK], mx = mn;
        for (int i = b * BLOCK + 1; i < end; ++i) mn = std::min(mn, s[i]), mx = std::max(mx, s[i]);
        lo[b] = mn, hi[b] = mx;
    }
    float* thr = _threshold.data();
    for (int b = 0; b < blocks; ++b) {
        float mn = lo[b], mx = hi[b];
        for (int k = std::max(0, b - BLOCK_REACH); k <= std::min(blocks - 1, b + BLOCK_REACH); ++k)
            mn = std::min(mn, lo[k]), mx = std::max(mx, hi[k]);
        thr[b] = std::max(noiseFloor, contrastFraction * (mx - mn));
    }
    auto threshold = [thr](int i) { return thr[i / BLOCK]; };

    // Turning points with hysteresis: `cand` is the extreme of the current direction since the last one taken; it
    // is taken when the profile has gone back from it by the threshold.
    int dir = 0; // +1 seeking a light extreme, -1 a dark one, 0 not known yet
    int iMax = 0, iMin = 0, cand = 0;
    for (int i = 1; i < n; ++i) {
        if (dir == 0) {
            if (s[i] > s[iMax]) iMax = i;
            if (s[i] < s[iMin]) iMin = i;
            if (s[iMax] - s[i] > threshold(iMax)) {
                _extremes.push_back(iMax), _firstDark = false, dir = -1, cand = i;
            } else if (s[i] - s[iMin] > threshold(iMin)) {
                _extremes.push_back(iMin), _firstDark = true, dir = +1, cand = i;
            }
        } else if (dir > 0) {
            if (s[i] > s[cand])
                cand = i;
            else if (s[cand] - s[i] > threshold(cand))
                _extremes.push_back(cand), dir = -1, cand = i;
        } else {
            if (s[i] < s[cand])
                cand = i;
            else if (s[i] - s[cand] > threshold(cand))
                _extremes.push_back(cand), dir = +1, cand = i;
        }
    }
    if (dir == 0) return false;
    _extremes.push_back(cand); // it differs from the last one taken by more than the threshold

    // An edge between two extremes where the profile crosses their mean.
    for (std::size_t k = 0; k + 1 < _extremes.size(); ++k) {
        const int a = _extremes[k], b = _extremes[k + 1];
        const float level = (s[a] + s[b]) / 2;
        const bool falls = s[a] > s[b];
        int j = a + 1;
        while (j < b && (falls ? s[j] > level : s[j] < level)) ++j;
        const float d = s[j - 1] - s[j];
        const float t = d != 0 ? (s[j - 1] - level) / d : 0.5f;
        _edges.push_back(static_cast<float>(j - 1) + std::clamp(t, 0.0f, 1.0f) + 0.5f);
    }
    return !_edges.empty();
}

void GreyRowScanner::toPatternRow(int n, int scale, PatternRow& res) const
{
    res.clear();
    const int total = n * scale;
    res.push_back(0);
    if (_firstDark) res.push_back(0); // the light run in front of the first (dark) one is empty
    int last = 0;
    for (std::size_t k = 0; k < _edges.size(); ++k) {
        // every run at least one unit long, the ones still to come included
        const int left = static_cast<int>(_edges.size() - k);
        const int p = std::clamp(static_cast<int>(std::lround(_edges[k] * static_cast<float>(scale))), last + 1,
                                 std::max(last + 1, total - left));
        res.back() = static_cast<PatternType>(res.back() + (p - last));
        res.push_back(0);
        last = p;
    }
    res.back() = static_cast<PatternType>(res.back() + std::max(0, total - last));
    if (res.size() % 2 == 0) res.push_back(0); // the line ends dark: an empty light run closes it
}

bool HasQuietZones(const PatternRow& bars, int xStart, int xStop)
{
    // the symbol's first and last bar (the odd elements are the bars)
    int x = 0;
    std::size_t first = 0, last = 0;
    bool foundFirst = false, foundLast = false;
    for (std::size_t i = 0; i < bars.size(); ++i) {
        if (i % 2 == 1 && x == xStart) first = i, foundFirst = true;
        x += bars[i];
        if (i % 2 == 1 && x == xStop + 1) last = i, foundLast = true;
    }
    if (!foundFirst || !foundLast || last < first || last + 1 >= bars.size()) return false;
    const auto narrowest = *std::min_element(bars.begin() + static_cast<std::ptrdiff_t>(first),
                                             bars.begin() + static_cast<std::ptrdiff_t>(last) + 1);
    const int quiet = QuietZoneNarrow * std::max<int>(1, narrowest);
    return bars[first - 1] >= quiet && bars[last + 1] >= quiet;
}

void AverageLine(const ImageView& view, int row, int halfWidth, int channel, bool invert, std::vector<float>& out)
{
    const int w = view.width();
    out.assign(static_cast<std::size_t>(std::max(0, w)), 0.0f);
    const int y0 = std::max(0, row - halfWidth), y1 = std::min(view.height() - 1, row + halfWidth);
    if (w < 1 || y0 > y1) return;
    const int stride = view.pixStride();
    for (int y = y0; y <= y1; ++y) {
        const std::uint8_t* p = view.data(0, y) + channel;
        for (int x = 0; x < w; ++x, p += stride) out[static_cast<std::size_t>(x)] += *p;
    }
    const float lines = static_cast<float>(y1 - y0 + 1);
    for (auto& v : out) v = invert ? 255 - v / lines : v / lines;
}

} // namespace Ormix::OneD
