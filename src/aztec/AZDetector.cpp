/*
 * Copyright 2026 Ormix developers
 */
#include "AZDetector.h"

#include "BinaryBitmap.h"
#include "BitMatrix.h"
#include "BitMatrixCursor.h"
#include "ConcentricFinder.h"
#include "FastEdgeToEdgeCounter.h"
#include "GenericGF.h"
#include "GridSampler.h"
#include "Pattern.h"
#include "PatternRow.h"
#include "PerspectiveTransform.h"
#include "Point.h"
#include "Quadrilateral.h"
#include "ReedSolomonDecoder.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#include <cstdlib>
#include <optional>
#include <utility>
#include <vector>

namespace Ormix::Aztec {

namespace {

// The cross-section of the bull's-eye through its centre: light, dark, light, dark centre, light, dark, light.
constexpr FixedPattern<7, 7> BULLS_EYE_PATTERN = {{1, 1, 1, 1, 1, 1, 1}};

constexpr int PATTERN_NORMAL = 0xEE0;
constexpr int PATTERN_MIRRORED = 0xE0E;

bool MatchesAdjacentSums(int minSum, int maxSum) { return maxSum <= (4 * minSum) / 3 + 1; }

// Cross-checks a candidate centre in the four directions (vertical, horizontal, both diagonals): the centre run
// and three runs on either side must have adjacent pairs of similar width. Moves the centre to the middle of the
// centre run vertically. Returns the mean of the narrowest and widest spread, or 0 when a check fails.
int CheckBullsEye(const BitMatrix& image, PointI& centre, int width)
{
    const int maxCentre = 2 * width / 7;
    int minSpread = image.width() + image.height(), maxSpread = 0;
    for (PointI d : {PointI(0, 1), PointI(1, 0), PointI(1, 1), PointI(1, -1)}) {
        FastEdgeToEdgeCounter fwd(BitMatrixCursorI(image, centre, d));
        FastEdgeToEdgeCounter bwd(BitMatrixCursorI(image, centre, -d));
        const int f = fwd.stepToNextEdge(maxCentre);
        const int b = bwd.stepToNextEdge(maxCentre);
        if (!f || !b || f + b <= width / 14) return 0;
        int spread = f + b - 1;
        if (spread > maxCentre) return 0;

        int minSum = image.width() + image.height(), maxSum = 0;
        int lastF = spread, lastB = spread;
        for (int i = 0; i < 3; ++i) {
            for (auto [counter, last] : {std::pair(&fwd, &lastF), std::pair(&bwd, &lastB)}) {
                const int v = counter->stepToNextEdge(2 * width - spread);
                if (!v) return 0;
                minSum = std::min(minSum, *last + v);
                maxSum = std::max(maxSum, *last + v);
                if (!MatchesAdjacentSums(minSum, maxSum)) return 0;
                *last = v;
                spread += v;
            }
        }
        // the row scan found the horizontal middle; the vertical one comes from the centre run's two edges
        if (d == PointI(0, 1)) centre += (f - b) / 2 * d;
        minSpread = std::min(minSpread, spread);
        maxSpread = std::max(maxSpread, spread);
    }
    return (minSpread + maxSpread) / 2;
}

std::vector<ConcentricPattern> FindCandidates(const BitMatrix& image, bool thoroughSearch)
{
    const int height = image.height();
    const int step = thoroughSearch ? 1 : std::clamp(height / 200, 1, 5);
    const int margin = thoroughSearch ? 5 : height / 4;

    std::vector<ConcentricPattern> res;
    PatternRow row;
    for (int y = margin; y < height - margin; y += step) {
        GetPatternRow(image, y, row, false);
        const int n = static_cast<int>(row.size());
        if (n < 9) continue; // no window of 7 runs with one run on either side
        int pixelsBefore = row[0] + row[1];
        for (int i = 2; i + 8 <= n; pixelsBefore += row[i] + row[i + 1], i += 2) {
            const PatternType* w = row.data() + i;
            int minSum = w[0] + w[1], maxSum = minSum;
            for (int k = 1; k < 6; ++k) {
                minSum = std::min(minSum, w[k] + w[k + 1]);
                maxSum = std::max(maxSum, w[k] + w[k + 1]);
            }
            if (!MatchesAdjacentSums(minSum, maxSum)) continue;
            if (w[-1] < w[3] - 2 || w[7] < w[3] - 2) continue;

            PointI centre(pixelsBefore + w[0] + w[1] + w[2] + w[3] / 2, y);
            bool known = false;
            for (auto it = res.rbegin(); it != res.rend() && std::abs(y - it->y) <= it->size / 2; ++it)
                if (distance(PointF(centre) + PointF(0.5, 0.5), PointF(*it)) < it->size / 2) {
                    known = true;
                    break;
                }
            if (known) continue;

            int width = 0;
            for (int k = 0; k < 7; ++k) width += w[k];
            if (int size = CheckBullsEye(image, centre, width)) {
                ConcentricPattern p;
                static_cast<PointF&>(p) = PointF(centre) + PointF(0.5, 0.5);
                p.size = size;
                res.push_back(p);
            }
        }
    }
    return res;
}

std::optional<ConcentricPattern> FindPureCandidate(const BitMatrix& image)
{
    int left, top, width, height;
    if (!image.findBoundingBox(left, top, width, height, 11)) {
        // a rune's last row may be all white
        if (!image.findBoundingBox(left, top, width, height, 10) || width != 11 || height != 10) return {};
        height = 11;
    }
    return LocateConcentricPattern<false>(image, BULLS_EYE_PATTERN, PointF(left + width / 2, top + height / 2), width);
}

QuadrilateralF ModuleSquare(double from, double to)
{
    return {PointF(from, from), PointF(to, from), PointF(to, to), PointF(from, to)};
}

int RotateLeft3(int bits) { return ((bits << 3) | (bits >> 9)) & 0xFFF; }

// The rotation (0..3) that turns bits into pattern with at most two wrong bits, or -1.
int FindRotation(int bits, int pattern)
{
    for (int i = 0; i < 4; ++i, bits = RotateLeft3(bits))
        if (std::popcount(static_cast<unsigned>(bits ^ pattern)) <= 2) return i;
    return -1;
}

QuadrilateralF Oriented(const QuadrilateralF& q, int rotation, bool mirrored)
{
    auto res = RotatedCorners(q, rotation);
    if (mirrored) std::swap(res[1], res[3]);
    return res;
}

struct ModeMessage
{
    bool rune = false;
    int value = 0;
};

// Reads and corrects the mode message around the square at radius 5 (compact) or 7 (full). With `guessed` (a
// ring geometry that was not measured), an all-light message is refused: it is what the quiet zone beside a
// smaller symbol reads (or nearly), and all zeros are a valid code word.
std::optional<ModeMessage> ReadModeMessage(const BitMatrix& image, const PerspectiveTransform& mod2Pix, int radius,
                                           bool guessed = false)
{
    const bool compact = radius == 5;
    const int perSide = compact ? 7 : 11;
    const PointI starts[4] = {
        {-radius + 2, -radius}, {radius, -radius + 2}, {radius - 2, radius}, {-radius, radius - 2}};
    const PointI steps[4] = {{1, 0}, {0, 1}, {-1, 0}, {0, -1}};

    std::vector<int> words(compact ? 7 : 10, 0);
    int bitIndex = 0;
    for (int side = 0; side < 4; ++side)
        for (int k = 0; k < perSide; ++k) {
            if (!compact && k == perSide / 2) continue; // reference-grid module
            const auto p = mod2Pix(PointF(starts[side] + k * steps[side]));
            if (!IsPlausible(p) || !image.isIn(p)) return {};
            auto& word = words[static_cast<std::size_t>(bitIndex / 4)];
            word = (word << 1) | image.get(p);
            ++bitIndex;
        }

    ModeMessage res;
    auto corrected = words;
    if (!ReedSolomonDecode(GenericGF::AztecParam(), corrected, compact ? 5 : 6)) {
        if (!compact) return {};
        // runes carry their mode message XORed with 1010...
        corrected = words;
        for (auto& w : corrected) w ^= 0xA;
        if (!ReedSolomonDecode(GenericGF::AztecParam(), corrected, 5)) return {};
        res.rune = true;
    }
    if (guessed && std::all_of(corrected.begin(), corrected.end(), [](int w) { return w == 0; })) return {};
    for (int i = 0; i < (compact ? 2 : 4); ++i) res.value = (res.value << 4) | corrected[static_cast<std::size_t>(i)];
    return res;
}

// Reads the symbol around one bull's-eye candidate; an invalid result when there is none.
QuadrilateralF Shifted(const QuadrilateralF& q, PointF d) { return {q[0] + d, q[1] + d, q[2] + d, q[3] + d}; }
QuadrilateralF Scaled(const QuadrilateralF& q, double f) { return {f * q[0], f * q[1], f * q[2], f * q[3]}; }

// The corners of the middle line of the light ring 3 modules from the centre, with their module coordinates. At
// 2 pixels per module or less one of its two edges may be too ragged to fit: then the other edge alone, whose
// fitted line runs through the pixel centres next to it, half a pixel inside or outside the edge.
std::optional<std::pair<QuadrilateralF, QuadrilateralF>> FindRingCorners(const BitMatrix& image,
                                                                         const ConcentricPattern& candidate)
{
    if (auto q = FindConcentricPatternCorners(image, candidate, candidate.size, 3))
        return std::pair(ModuleSquare(-3, 3), *q);
    const double halfPixel = 0.5 * 7 / std::max(candidate.size, 7);
    if (auto q = FitRingCorners(image, candidate, candidate.size, 3, false))
        return std::pair(ModuleSquare(-2.5 - halfPixel, 2.5 + halfPixel), *q);
    if (auto q = FitRingCorners(image, candidate, candidate.size, 4, true))
        return std::pair(ModuleSquare(-3.5 + halfPixel, 3.5 - halfPixel), *q);
    return {};
}

DetectorResult ReadSymbol(const BitMatrix& image, const ConcentricPattern& candidate)
{
    auto ring = FindRingCorners(image, candidate);
    if (!ring) return {};
    const auto& [ringModules, ringQuad] = *ring;
    PerspectiveTransform toImage(ringModules, ringQuad);
    if (!toImage.isValid()) return {};

    for (int radius : {5, 7}) {
        const int bits = SampleOrientationMarks(image, toImage, radius);
        if (bits == 0) continue;
        for (int pattern : {PATTERN_NORMAL, PATTERN_MIRRORED}) {
            const int rotation = FindRotation(bits, pattern);
            if (rotation < 0) continue;
            const bool mirrored = pattern == PATTERN_MIRRORED;
            auto corners = Oriented(ringQuad, rotation, mirrored);

            // The ring's corners are extrapolated to the mode message: when it cannot be corrected, a ring fitted a
            // little too small, too large or off centre may be the cause.
            QuadrilateralF modules;
            std::optional<ModeMessage> mode;
            for (double scale : {1.0, 0.93, 1.07}) {
                for (PointF shift : {PointF(0, 0), PointF(0.3, 0), PointF(-0.3, 0), PointF(0, 0.3), PointF(0, -0.3)}) {
                    modules = Shifted(Scaled(ringModules, scale), shift);
                    PerspectiveTransform mod2Pix(modules, corners);
                    if (mod2Pix.isValid())
                        mode = ReadModeMessage(image, mod2Pix, radius, scale != 1.0 || shift != PointF(0, 0));
                    if (mode) break;
                }
                if (mode) break;
            }
            if (!mode) continue;

            const bool compact = radius == 5;
            if (!compact) {
                // the outer light ring of the full bull's-eye spans more of the symbol: better corners
                if (auto q5 = FindConcentricPatternCorners(image, candidate, candidate.size * 5 / 3, 5)) {
                    PerspectiveTransform t5(ModuleSquare(-5, 5), *q5);
                    if (t5.isValid()) {
                        const int bits5 = SampleOrientationMarks(image, t5, 7);
                        if (int r5 = FindRotation(bits5, pattern); bits5 && r5 >= 0) {
                            corners = Oriented(*q5, r5, mirrored);
                            modules = ModuleSquare(-5, 5);
                        }
                    }
                }
            }

            int layers = 0, dataCodewords = 0, runeCode = -1;
            bool readerInit = false;
            if (mode->rune) {
                runeCode = mode->value;
            } else if (compact) {
                layers = (mode->value >> 6) + 1;
                readerInit = mode->value >= 32 && mode->value < 64;
                dataCodewords = (mode->value & (readerInit ? 31 : 63)) + 1;
            } else {
                layers = (mode->value >> 11) + 1;
                readerInit = (mode->value & 0x400) && mode->value < 0xB000;
                dataCodewords = (mode->value & (readerInit ? 1023 : 2047)) + 1;
            }
            const int dimension = compact ? 4 * layers + 11 : 4 * layers + 2 * ((2 * layers + 6) / 15) + 15;

            // Grid module (x, y) has its centre at (x + 0.5, y + 0.5); the fitted corners are module centres.
            const double c = dimension / 2 + 0.5;
            PerspectiveTransform grid2Pix(Shifted(modules, PointF(c, c)), corners);
            auto sampled = SampleGrid(image, dimension, dimension, grid2Pix);
            if (!sampled.isValid()) return {};
            return {std::move(sampled), compact, dataCodewords, layers, readerInit, mirrored, runeCode, grid2Pix};
        }
    }
    return {};
}

// A grid-to-image mapping: a projective base mapping applied after offsets (in modules) that are interpolated
// bilinearly between control points on a lattice over the grid.
class WarpedGrid
{
    const PerspectiveTransform& _base;
    int _size, _cells;
    std::vector<PointF> _offsets; // (cells + 1)^2 control points, row-major

    int lattice(int i) const { return i * _size / _cells; }

    // The cell index and the fraction within it of the grid coordinate v.
    std::pair<int, double> locate(double v) const
    {
        int i = std::clamp(static_cast<int>(v * _cells / _size), 0, _cells - 1);
        double lo = lattice(i), hi = lattice(i + 1);
        return {i, std::clamp((v - lo) / (hi - lo), 0.0, 1.0)};
    }

public:
    WarpedGrid(const PerspectiveTransform& base, int size, int cellModules)
        : _base(base), _size(size), _cells(std::max(1, size / std::max(cellModules, 2))),
          _offsets(static_cast<std::size_t>((_cells + 1) * (_cells + 1)))
    {
    }

    int cells() const { return _cells; }
    PointF& offset(int i, int j) { return _offsets[static_cast<std::size_t>(j * (_cells + 1) + i)]; }
    PointI controlPoint(int i, int j) const { return {lattice(i), lattice(j)}; }

    // Calls f(i, j, weight) for the control points around grid point p.
    template <typename F>
    void forEachNeighbour(PointF p, F f) const
    {
        auto [i, u] = locate(p.x);
        auto [j, v] = locate(p.y);
        f(i, j, (1 - u) * (1 - v));
        f(i + 1, j, u * (1 - v));
        f(i, j + 1, (1 - u) * v);
        f(i + 1, j + 1, u * v);
    }

    PointF operator()(PointF p)
    {
        PointF d{};
        forEachNeighbour(p, [&](int i, int j, double w) { d += w * offset(i, j); });
        return _base(p + d);
    }
};

} // namespace

DetectorResult RefineGrid(const BitMatrix& image, const DetectorResult& detection, int cellModules)
{
    const int n = detection.bits().width();
    if (n < 11 || !detection.moduleToImage().isValid()) return {};

    WarpedGrid grid(detection.moduleToImage(), n, cellModules);
    const int controls = (grid.cells() + 1) * (grid.cells() + 1);
    std::vector<double> sums(4 * static_cast<std::size_t>(controls));
    BitMatrix values(n, n);

    auto pixel = [&](PointF p, bool& ok) {
        if (!IsPlausible(p) || !image.isIn(p)) {
            ok = false;
            return false;
        }
        return image.get(p);
    };

    // Where the colour changes on the way from module a to its neighbour b, relative to the expected middle
    // (-0.5 .. 0.5 modules); NaN when the pixels do not show a single change there.
    auto edgeResidual = [&](PointF a, PointF b, bool va, bool vb) -> double {
        const PointF pa = grid(a), pb = grid(b);
        const int steps = std::clamp(static_cast<int>(2 * distance(pa, pb)) + 1, 4, 64);
        bool ok = true;
        if (pixel(pa, ok) != va || pixel(pb, ok) != vb || !ok) return NAN;
        for (int k = 1; k <= steps; ++k)
            if (pixel(pa + (pb - pa) * (static_cast<double>(k) / steps), ok) != va)
                return ok ? (k - 0.5) / steps - 0.5 : static_cast<double>(NAN);
        return static_cast<double>(NAN);
    };

    // The fit grows outward from the bull's-eye, whose edges are known: each round trusts the edges within a
    // radius and extrapolates the offsets beyond it, so that a distortion that grows towards the symbol's border
    // (curvature, perspective) is followed step by step instead of being measured against the wrong edges.
    const double half = n / 2.0;
    // the offsets a strong curvature may need at the symbol's border (a tenth of the symbol and then some)
    const double maxOffset = 2 + n / 10.0;
    std::vector<double> radii;
    for (double r = 8; r < half + 1; r += 6) radii.push_back(r);
    for (int i = 0; i < 3; ++i) radii.push_back(half + 1);
    auto distanceFromCentre = [half](PointF p) { return std::max(std::abs(p.x - half), std::abs(p.y - half)); };

    for (double radius : radii) {
        bool ok = true;
        for (int y = 0; y < n; ++y)
            for (int x = 0; x < n; ++x) values.set(x, y, pixel(grid(PointF(x + 0.5, y + 0.5)), ok));
        if (!ok) return {};

        std::fill(sums.begin(), sums.end(), 0.0);
        auto add = [&](PointF at, double r, int axis) {
            if (std::isnan(r) || distanceFromCentre(at) > radius) return;
            grid.forEachNeighbour(at, [&](int i, int j, double w) {
                auto k = 4 * static_cast<std::size_t>(j * (grid.cells() + 1) + i) + 2 * axis;
                sums[k] += w * r;
                sums[k + 1] += w;
            });
        };
        for (int y = 0; y < n; ++y)
            for (int x = -1; x < n; ++x) {
                // the quiet zone around the symbol is light
                auto value = [&](int vx, int vy) {
                    return vx >= 0 && vx < n && vy >= 0 && vy < n && values.get(vx, vy);
                };
                if (value(x, y) != value(x + 1, y))
                    add(PointF(x + 1, y + 0.5),
                        edgeResidual(PointF(x + 0.5, y + 0.5), PointF(x + 1.5, y + 0.5), value(x, y), value(x + 1, y)),
                        0);
                if (value(y, x) != value(y, x + 1))
                    add(PointF(y + 0.5, x + 1),
                        edgeResidual(PointF(y + 0.5, x + 0.5), PointF(y + 0.5, x + 1.5), value(y, x), value(y, x + 1)),
                        1);
            }

        for (int j = 0; j <= grid.cells(); ++j)
            for (int i = 0; i <= grid.cells(); ++i) {
                auto k = 4 * static_cast<std::size_t>(j * (grid.cells() + 1) + i);
                auto& o = grid.offset(i, j);
                if (sums[k + 1] > 1) o.x = std::clamp(o.x + sums[k] / sums[k + 1], -maxOffset, maxOffset);
                if (sums[k + 3] > 1) o.y = std::clamp(o.y + sums[k + 2] / sums[k + 3], -maxOffset, maxOffset);
            }

        // extrapolate linearly beyond the radius, from the centre outward
        std::vector<std::pair<double, PointI>> outside;
        for (int j = 0; j <= grid.cells(); ++j)
            for (int i = 0; i <= grid.cells(); ++i)
                if (double d = distanceFromCentre(PointF(grid.controlPoint(i, j))); d > radius)
                    outside.push_back({d, {i, j}});
        std::sort(outside.begin(), outside.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
        for (auto [d, c] : outside) {
            const PointF cp(grid.controlPoint(c.x, c.y));
            PointI step(std::abs(cp.x - half) > radius ? (cp.x < half ? 1 : -1) : 0,
                        std::abs(cp.y - half) > radius ? (cp.y < half ? 1 : -1) : 0);
            PointI in1 = c + step, in2 = c + 2 * step;
            auto inside = [&](PointI q) { return q.x >= 0 && q.y >= 0 && q.x <= grid.cells() && q.y <= grid.cells(); };
            if (!inside(in1)) continue;
            PointF o = grid.offset(in1.x, in1.y);
            if (inside(in2)) o = 2 * o - grid.offset(in2.x, in2.y);
            grid.offset(c.x, c.y) = {std::clamp(o.x, -maxOffset, maxOffset), std::clamp(o.y, -maxOffset, maxOffset)};
        }
    }

    ROIs rois;
    for (int j = 0; j < grid.cells(); ++j)
        for (int i = 0; i < grid.cells(); ++i) {
            PointI p0 = grid.controlPoint(i, j), p1 = grid.controlPoint(i + 1, j + 1);
            QuadrilateralF src(PointF(p0), PointF(p1.x, p0.y), PointF(p1), PointF(p0.x, p1.y));
            QuadrilateralF dst(grid(src[0]), grid(src[1]), grid(src[2]), grid(src[3]));
            rois.push_back({p0.x, p1.x, p0.y, p1.y, PerspectiveTransform(src, dst)});
        }
    auto sampled = SampleGrid(image, n, n, rois);
    if (!sampled.isValid()) return {};
    return {std::move(sampled),     detection.isCompact(),  detection.dataCodewordCount(), detection.layerCount(),
            detection.readerInit(), detection.isMirrored(), detection.runeCode(),          detection.moduleToImage()};
}

int SampleOrientationMarks(const BitMatrix& image, const PerspectiveTransform& mod2Pix, int radius)
{
    int res = 0;
    for (PointI corner : {PointI(-1, -1), PointI(1, -1), PointI(1, 1), PointI(-1, 1)}) {
        const int sx = corner.x, sy = corner.y, r = radius;
        std::array<PointI, 3> modules;
        if (sx == sy)
            modules = {PointI(r * sx, r * sy - sy), PointI(r * sx, r * sy), PointI(r * sx - sx, r * sy)};
        else
            modules = {PointI(r * sx - sx, r * sy), PointI(r * sx, r * sy), PointI(r * sx, r * sy - sy)};
        for (PointI m : modules) {
            const auto p = mod2Pix(PointF(m));
            if (!IsPlausible(p) || !image.isIn(p)) return 0;
            res = (res << 1) | image.get(p);
        }
    }
    return res;
}

std::vector<DetectorResult> Detect(const BitMatrix& image, bool pureSymbol, bool thoroughSearch, int maxSymbols)
{
    std::vector<ConcentricPattern> candidates;
    if (pureSymbol) {
        if (auto c = FindPureCandidate(image)) candidates.push_back(*c);
    } else {
        candidates = FindCandidates(image, thoroughSearch);
    }

    std::vector<DetectorResult> res;
    for (const auto& candidate : candidates) {
        // a second bull's-eye candidate of a symbol already read
        if (std::any_of(res.begin(), res.end(),
                        [&](const DetectorResult& r) { return IsInside(PointI(candidate), r.position()); }))
            continue;
        auto r = ReadSymbol(image, candidate);
        if (!r.isValid()) continue;
        res.push_back(std::move(r));
        if (maxSymbols && static_cast<int>(res.size()) >= maxSymbols) break;
    }
    return res;
}

DetectorResult Detect(const BitMatrix& image, bool pureSymbol, bool thoroughSearch)
{
    auto res = Detect(image, pureSymbol, thoroughSearch, 1);
    return res.empty() ? DetectorResult() : std::move(res.front());
}

} // namespace Ormix::Aztec
