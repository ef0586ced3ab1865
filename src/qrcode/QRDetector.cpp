/*
 * Copyright 2026 Ormix developers
 */
#include "QRDetector.h"

#include "BinaryBitmap.h"
#include "BitMatrix.h"
#include "BitMatrixCursor.h"
#include "GridSampler.h"
#include "OrxAlgorithms.h"
#include "PerspectiveTransform.h"
#include "QRFormatInformation.h"
#include "QRVersion.h"
#include "Quadrilateral.h"
#include "RegressionLine.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <iterator>
#include <map>
#include <optional>
#include <utility>

namespace Ormix::QRCode {

namespace {

constexpr auto PATTERN = FixedPattern<5, 7>{{1, 1, 3, 1, 1}};
constexpr bool E2E = true;

struct DimensionEstimate
{
    int dim = 0;
    double ms = 0;
    int err = 4;
};

// The module size of finder a measured on the line toward b, from its edge-to-edge widths (2 + 4 + 4 + 2
// modules), which do not change with ink spread; -1 when the pattern does not show there.
double MeasureFinderModuleSize(const BitMatrix& image, const ConcentricPattern& a, const ConcentricPattern& b)
{
    BitMatrixCursorF cur(image, PointF(a), PointF(b) - PointF(a));
    if (cur.d == PointF{} || !IsPlausible(cur.d)) return -1;
    auto pattern = ReadSymmetricPattern<5>(cur, a.size * 2);
    if (!pattern) return -1;
    if (!IsPattern<E2E>(ViewOf(*pattern), PATTERN)) return -1;
    int sum = Sum(*pattern);
    return (2.0 * sum - (*pattern)[0] - (*pattern)[4]) / 12.0 * length(cur.d);
}

DimensionEstimate GuessSymbolDimension(const BitMatrix& image, const ConcentricPattern& a, const ConcentricPattern& b)
{
    double msAB = MeasureFinderModuleSize(image, a, b);
    double msBA = MeasureFinderModuleSize(image, b, a);
    if (msAB < 0 || msBA < 0) return {};
    double ms = (msAB + msBA) / 2;
    double modules = distance(PointF(a), PointF(b)) / ms;
    if (!(modules < 1e4)) return {};
    int raw = static_cast<int>(std::lround(modules)) + 7;
    int r = raw % 4;
    return {raw + 1 - r, ms, std::abs(1 - r)};
}

// One border line of a finder's outer dark ring on the side facing d: its inner border for edge 2, its outer
// border for edge 3.
RegressionLine FitFinderBorderLine(const BitMatrix& image, PointF p, PointF d, int edge)
{
    BitMatrixCursorF cur(image, p, d - p);
    RegressionLine line;
    line.setInwardHint(-cur.d);

    cur.stepToEdge(edge, 0, edge == 3);
    if (edge == 3) cur.reverse();
    if (!image.isIn(cur.p)) return line;

    BitMatrixCursorI curI(image, PointI(cur.p), PointI(mainDirection(cur.d)));
    // move until a colour edge lies directly behind
    for (int i = 0; !curI.edgeAtBack(); ++i) {
        if (i > 4 * std::max(image.width(), image.height()) || !curI.isIn()) return line;
        if (curI.edgeAtLeft())
            curI.rotateRight();
        else if (curI.edgeAtRight())
            curI.rotateLeft();
        else
            curI.step(-1);
    }

    for (auto dir : {Direction::Left, Direction::Right}) {
        BitMatrixCursorI c(image, curI.p, curI.side(dir));
        int n = static_cast<int>(maxAbsComponent(cur.p - p));
        line.add(centered(c.p));
        while (n >= 2) {
            --n;
            if (!c.stepAlongEdge(dir, true)) break;
            line.add(centered(c.p));
        }
    }

    line.evaluate(1.0, true);
    return line;
}

std::optional<PointF> FindAlignmentNear(const BitMatrix& image, int moduleSize, PointF estimate)
{
    if (!IsPlausible(estimate)) return {};
    for (auto o : {PointF(0, 0), PointF(0, -1), PointF(0, 1), PointF(-1, 0), PointF(1, 0), PointF(-1, -1),
                   PointF(1, -1), PointF(1, 1), PointF(-1, 1)}) {
        auto c = CenterOfRing(image, PointI(estimate + 2.25 * moduleSize * o), 3 * moduleSize, 1, false);
        if (!c || !IsBlackAt(image, *c)) continue;
        auto c1 = CenterOfRing(image, PointI(*c), moduleSize, 1, true);
        auto c2 = CenterOfRing(image, PointI(*c), 3 * moduleSize, -2, true);
        if (c1 && c2 && distance(*c1, *c2) < moduleSize / 2) return (*c1 + *c2) / 2;
    }
    return {};
}

// The sub-finder of a long rMQR symbol lies far from the finder that the first estimate is extrapolated from, so
// that estimate is often off by more than the centre module. Probe a denser grid than FindAlignmentNear does
// (steps of 3/4 module within 2.25 modules, nearest first) for a dark module that is the centre of a ring.
std::optional<PointF> FindSubFinderNear(const BitMatrix& image, double moduleSize, PointF estimate)
{
    if (!IsPlausible(estimate) || moduleSize < 1) return {};
    int ms = static_cast<int>(moduleSize + 0.5);
    std::array<PointI, 49> offsets;
    for (int i = 0; i < 49; ++i) offsets[i] = {i % 7 - 3, i / 7 - 3};
    std::stable_sort(offsets.begin(), offsets.end(), [](PointI a, PointI b) { return dot(a, a) < dot(b, b); });
    for (auto o : offsets) {
        auto p = estimate + 0.75 * moduleSize * PointF(o);
        if (!IsBlackAt(image, p)) continue;
        auto c1 = CenterOfRing(image, PointI(p), ms, 1, true);
        if (!c1) continue;
        auto c2 = CenterOfRing(image, PointI(*c1), 3 * ms, -2, true);
        if (c2 && distance(*c1, *c2) < moduleSize / 2) return (*c1 + *c2) / 2;
    }
    return {};
}

// The centre of the light module inside an rMQR alignment pattern (a 3 x 3 dark ring whose outer row belongs to
// the timing border) near the estimate: the centroid of the light region there, which must be enclosed within
// one and a half modules of its start and lie within a module of the estimate. (The ring walks of the concentric
// finder need more than the few pixels such a hole has in small symbols.)
std::optional<PointF> FindAlignmentRingCentre(const BitMatrix& image, double moduleSize, PointF estimate)
{
    if (!IsPlausible(estimate)) return {};
    const int reach = std::max(2, static_cast<int>(1.5 * moduleSize + 0.5));
    const int side = 2 * reach + 1;
    const std::size_t maxArea = static_cast<std::size_t>(4 * moduleSize * moduleSize) + 4;
    std::vector<PointI> region;
    std::vector<std::uint8_t> seen;
    for (auto o : {PointF(0, 0), PointF(0, -1), PointF(0, 1), PointF(-1, 0), PointF(1, 0)}) {
        auto p = estimate + 0.4 * moduleSize * o;
        if (!image.isIn(p) || image.get(p)) continue;
        PointI start(p);
        auto seenAt = [&](PointI q) -> std::uint8_t& {
            return seen[(q.y - start.y + reach) * side + (q.x - start.x + reach)];
        };
        seen.assign(side * side, 0);
        region.assign(1, start);
        seenAt(start) = 1;
        bool enclosed = true;
        for (std::size_t i = 0; i < region.size() && enclosed; ++i) {
            for (PointI d : {PointI(1, 0), PointI(-1, 0), PointI(0, 1), PointI(0, -1)}) {
                PointI q = region[i] + d;
                if (!image.isIn(q) || maxAbsComponent(q - start) > reach || region.size() > maxArea) {
                    enclosed = false;
                    break;
                }
                if (!image.get(q) && !seenAt(q)) {
                    seenAt(q) = 1;
                    region.push_back(q);
                }
            }
        }
        if (!enclosed) continue;
        PointF sum;
        for (auto q : region) sum += centered(q);
        auto c = sum / static_cast<double>(region.size());
        if (distance(c, estimate) < moduleSize) return c;
    }
    return {};
}

PerspectiveTransform ModuleToImageTransform(int dimension, int cornerInset, PointF topLeft, PointF topRight,
                                            PointF bottomRight, PointF bottomLeft)
{
    double d = dimension - 3.5;
    return {QuadrilateralF(PointF(3.5, 3.5), PointF(d, 3.5), PointF(d - cornerInset, d - cornerInset), PointF(3.5, d)),
            QuadrilateralF(topLeft, topRight, bottomRight, bottomLeft)};
}

} // namespace

PatternView FindPattern(const PatternView& view)
{
    if (!view.isValid()) return {};
    for (auto window = view.window(0, 5); window.fitsInRow(5); window.advancePair()) {
        // quick plausibility test: the centre is wide
        if (window[2] < 2 * std::max(window[0], window[4]) || window[2] < std::max(window[1], window[3])) continue;
        int space = window.startsAtFirstBar() ? QUIET_ZONE_UNLIMITED : window[-1];
        if (IsPattern<E2E>(window, PATTERN, space, 0.1)) return window;
    }
    return {};
}

FinderPatterns FindFinderPatterns(const BitMatrix& image, bool tryHarder)
{
    constexpr int MIN_SKIP = 3; // 1 pixel/module times 3 modules for the centre
    // 97 modules (version 20) at 4 pixels per module: images taller than that get a coarser row step
    constexpr int MAX_MODULES_FAST = 388;
    int height = image.height();
    int skip = (height < MAX_MODULES_FAST || tryHarder) ? MIN_SKIP : MIN_SKIP * height / MAX_MODULES_FAST;

    FinderPatterns res;
    PatternRow row;
    for (int y = skip - 1; y < height; y += skip) {
        GetPatternRow(image, y, row, false);
        PatternView next = row;
        while ((next = FindPattern(next)).isValid()) {
            PointF p(next.pixelsBefore() + next[0] + next[1] + next[2] / 2, y + 0.5);
            // skip candidates inside an already found pattern
            bool known = std::any_of(res.begin(), res.end(), [p](const ConcentricPattern& old) {
                return distance(p, PointF(old)) < old.size / 2;
            });
            if (!known) {
                if (auto pattern = LocateConcentricPattern<E2E>(image, PATTERN, p, 3 * next.sum(5)))
                    res.push_back(*pattern);
            }
            next.shift(4);
            next.extendToRowEnd();
        }
    }
    return res;
}

namespace {

// The triple search below is cubic in the number of candidates: an image full of finder-like patterns (a sheet
// of 1200 of them took 8 s) would stall it. Beyond this many candidates only those whose size agrees with the
// most other candidates (within a factor of 2, the range a set may span) take part.
constexpr int MAX_SET_CANDIDATES = 120;

// The candidates (sorted by size) cut down to MAX_SET_CANDIDATES by size agreement, still sorted.
FinderPatterns SetCandidates(const FinderPatterns& sorted)
{
    int n = static_cast<int>(sorted.size());
    if (n <= MAX_SET_CANDIDATES) return sorted;
    // peers: the number of other candidates whose sizes lie within a factor of 2 (a window over the sorted list)
    std::vector<std::pair<int, int>> peers(n);
    for (int i = 0, lo = 0, hi = 0; i < n; ++i) {
        while (2 * sorted[lo].size < sorted[i].size) ++lo;
        while (hi < n && sorted[hi].size <= 2 * sorted[i].size) ++hi;
        peers[i] = {hi - lo - 1, i};
    }
    std::stable_sort(peers.begin(), peers.end(), [](auto a, auto b) { return a.first > b.first; });
    peers.resize(MAX_SET_CANDIDATES);
    std::sort(peers.begin(), peers.end(), [](auto a, auto b) { return a.second < b.second; });
    FinderPatterns res;
    res.reserve(MAX_SET_CANDIDATES);
    for (auto [count, i] : peers) res.push_back(sorted[i]);
    return res;
}

} // namespace

FinderPatternSets GenerateFinderPatternSets(const FinderPatterns& candidates)
{
    if (candidates.size() < 3) return {};
    auto bySize = candidates;
    std::stable_sort(bySize.begin(), bySize.end(), [](const auto& a, const auto& b) { return a.size < b.size; });
    const auto patterns = SetCandidates(bySize);
    int n = static_cast<int>(patterns.size());

    // Squared distances scaled by the size ratio: a coarse correction for the shortening of a slanted symbol's
    // far side under perspective, where the finder patterns are smaller too. Only meaningful for a < b < 2a.
    auto scaledDistance2 = [](const ConcentricPattern& small, const ConcentricPattern& large) {
        auto d = PointF(large) - PointF(small);
        double ratio = static_cast<double>(large.size) / small.size;
        return dot(d, d) * ratio * ratio;
    };
    // cos(45) and cos(135) degrees, computed with pi taken as 3.1415
    const double cosUpper = std::cos(45.0 / 180 * 3.1415);
    const double cosLower = std::cos(135.0 / 180 * 3.1415);

    std::multimap<double, FinderPatternSet> sets;
    for (int i = 0; i < n - 2; i++) {
        for (int j = i + 1; j < n - 1; j++) {
            for (int k = j + 1; k < n; k++) {
                const auto* a = &patterns[i];
                const auto* b = &patterns[j];
                const auto* c = &patterns[k];
                // the patterns are sorted by size: all later c are larger still
                if (c->size > a->size * 2) break;

                double dBC = scaledDistance2(*b, *c), dAB = scaledDistance2(*a, *b), dAC = scaledDistance2(*a, *c);
                // the corner p lies opposite the longest side (the hypotenuse)
                const ConcentricPattern *p, *q, *r;
                double h, l1Sq, l2Sq;
                if (dBC >= dAB && dBC >= dAC) {
                    p = a, q = b, r = c, h = dBC, l1Sq = dAC, l2Sq = dAB;
                } else if (dAC >= dAB && dAC >= dBC) {
                    p = b, q = a, r = c, h = dAC, l1Sq = dBC, l2Sq = dAB;
                } else {
                    p = c, q = a, r = b, h = dAB, l1Sq = dBC, l2Sq = dAC;
                }
                double l1 = std::sqrt(l1Sq), l2 = std::sqrt(l2Sq);
                if (l1 > 2 * l2 || l2 > 2 * l1) continue;

                double dimension = (l1 + l2) / (2.0f * (a->size + b->size + c->size) / 21.0f) + 7;
                if (dimension < 21 * 0.9 || dimension > 177 * 1.5) continue;

                double cosAlpha = (l2Sq + l1Sq - h) / (2 * l1 * l2);
                if (std::isnan(cosAlpha) || cosAlpha > cosUpper || cosAlpha < cosLower) continue;

                double distortion = std::abs(h - 2 * l2Sq) + std::abs(h - 2 * l1Sq);

                FinderPatternSet set = cross(PointF(*q) - PointF(*p), PointF(*r) - PointF(*p)) < 0
                                           ? FinderPatternSet{*q, *p, *r}
                                           : FinderPatternSet{*r, *p, *q};
                if (sets.size() < 256 || distortion < std::prev(sets.end())->first) {
                    sets.emplace(distortion, set);
                    if (sets.size() > 256) sets.erase(std::prev(sets.end()));
                }
            }
        }
    }

    FinderPatternSets res;
    res.reserve(sets.size());
    for (auto& [d, s] : sets) res.push_back(s);
    return res;
}

DetectorResult SampleQR(const BitMatrix& image, const FinderPatternSet& fp)
{
    auto top = GuessSymbolDimension(image, fp.topLeft, fp.topRight);
    auto left = GuessSymbolDimension(image, fp.topLeft, fp.bottomLeft);
    if (top.dim == 0 && left.dim == 0) return {};
    auto best = top.err == left.err ? (top.dim > left.dim ? top : left) : (top.err < left.err ? top : left);
    int dimension = best.dim;
    int moduleSize = static_cast<int>(best.ms + 1);

    auto tl = PointF(fp.topLeft), tr = PointF(fp.topRight), bl = PointF(fp.bottomLeft);
    // The bottom-right point: the virtual fourth finder centre, or better the bottom-right alignment pattern,
    // estimated from the inner and outer borders of the finders' sides that face the top-left finder.
    PointF br = tr + bl - tl;
    int cornerInset = 0;
    auto bl2 = FitFinderBorderLine(image, bl, tl, 2);
    auto bl3 = FitFinderBorderLine(image, bl, tl, 3);
    auto tr2 = FitFinderBorderLine(image, tr, tl, 2);
    auto tr3 = FitFinderBorderLine(image, tr, tl, 3);
    if (bl2.isValid() && tr2.isValid() && bl3.isValid() && tr3.isValid()) {
        PointF est = (intersect(bl2, tr2) + intersect(bl3, tr3)) / 2;
        std::optional<PointF> alignment;
        if (dimension >= 22) alignment = FindAlignmentNear(image, moduleSize, est);
        if (alignment && image.isIn(*alignment)) {
            br = *alignment;
            cornerInset = 3;
        } else {
            auto [minSize, maxSize] = std::minmax({fp.topLeft.size, fp.topRight.size, fp.bottomLeft.size});
            bool highRes = bl2.isHighRes() && bl3.isHighRes() && tr2.isHighRes() && tr3.isHighRes();
            if ((static_cast<double>(maxSize) / minSize > 1.1 || highRes) && IsPlausible(est) && image.isIn(est)) {
                br = est;
                cornerInset = 3;
            }
        }
    }

    auto toImage = ModuleToImageTransform(dimension, cornerInset, tl, tr, br, bl);
    if (dimension < 45) return SampleGrid(image, dimension, dimension, toImage);

    // Version information beside the top-right and the bottom-left finder.
    auto readBit = [&](int x, int y, int& bits) {
        auto p = toImage(PointF(x + 0.5, y + 0.5));
        if (bits < 0 || !IsPlausible(p) || !image.isIn(p))
            bits = -1;
        else
            bits = bits << 1 | (image.get(p) ? 1 : 0);
    };
    int bitsTR = 0, bitsBL = 0;
    for (int y = 5; y >= 0; --y)
        for (int x = dimension - 9; x >= dimension - 11; --x) {
            readBit(x, y, bitsTR);
            readBit(y, x, bitsBL);
        }
    const Version* version = Version::DecodeVersionInformation(bitsTR, bitsBL);
    if (!version || std::abs(version->dimension() - dimension) >= 9) return {};
    if (version->dimension() != dimension) {
        dimension = version->dimension();
        toImage = ModuleToImageTransform(dimension, cornerInset, tl, tr, br, bl);
    }

    // Alignment pattern grid: located patterns where possible, estimates elsewhere.
    const auto& gridModules = version->alignmentCenters();
    const int N = static_cast<int>(gridModules.size());
    std::vector<std::optional<PointF>> grid(N * N);
    auto at = [&](int x, int y) -> std::optional<PointF>& { return grid[y * N + x]; };
    auto moduleCentre = [&](int x, int y) { return toImage(PointF(gridModules[x] + 0.5, gridModules[y] + 0.5)); };
    auto pointAt = [&](int x, int y) { return at(x, y) ? *at(x, y) : moduleCentre(x, y); };

    auto registerFinder = [&](int x, int y, const ConcentricPattern& c) {
        at(x, y) = moduleCentre(x, y);
        if (auto quad = FindConcentricPatternCorners(image, PointF(c), c.size, 2)) {
            for (const auto& corner : *quad)
                if (distance(corner, *at(x, y)) < c.size / 2) {
                    at(x, y) = corner;
                    break;
                }
        }
    };
    registerFinder(0, 0, fp.topLeft);
    registerFinder(0, N - 1, fp.bottomLeft);
    registerFinder(N - 1, 0, fp.topRight);

    for (int y = 0; y < N; ++y)
        for (int x = 0; x < N; ++x) {
            if (at(x, y)) continue;
            PointF guess =
                x > 0 && y > 0 ? pointAt(x - 1, y) + pointAt(x, y - 1) - pointAt(x - 1, y - 1) : moduleCentre(x, y);
            if (auto found = FindAlignmentNear(image, moduleSize, guess)) at(x, y) = *found;
        }

    if (N > 1) {
        for (int y = 0; y < N; ++y)
            for (int x = 0; x < N; ++x) {
                if (at(x, y)) continue;
                // up to two located neighbours in the row and in the column, nearest first
                std::vector<PointF> rowPoints, colPoints;
                for (int i = 1; i < N && rowPoints.size() < 2; ++i)
                    for (int xi : {x - i, x + i})
                        if (xi >= 0 && xi < N && at(xi, y) && rowPoints.size() < 2) rowPoints.push_back(*at(xi, y));
                for (int i = 1; i < N && colPoints.size() < 2; ++i)
                    for (int yi : {y - i, y + i})
                        if (yi >= 0 && yi < N && at(x, yi) && colPoints.size() < 2) colPoints.push_back(*at(x, yi));
                if (rowPoints.size() == 2 && colPoints.size() == 2) {
                    auto guess = intersect(RegressionLine(rowPoints[0], rowPoints[1]),
                                           RegressionLine(colPoints[0], colPoints[1]));
                    auto found = FindAlignmentNear(image, moduleSize, guess);
                    at(x, y) = found ? *found : guess;
                }
            }
    }

    if (at(N - 1, N - 1)) toImage = ModuleToImageTransform(dimension, 3, tl, tr, *at(N - 1, N - 1), bl);

    for (int y = 0; y < N; ++y)
        for (int x = 0; x < N; ++x)
            if (!at(x, y)) at(x, y) = moduleCentre(x, y);

    ROIs rois;
    rois.reserve((N - 1) * (N - 1));
    for (int y = 0; y + 1 < N; ++y)
        for (int x = 0; x + 1 < N; ++x) {
            int x0 = gridModules[x] - (x == 0 ? 6 : 0), x1 = gridModules[x + 1] + (x == N - 2 ? 7 : 0);
            int y0 = gridModules[y] - (y == 0 ? 6 : 0), y1 = gridModules[y + 1] + (y == N - 2 ? 7 : 0);
            auto src = QuadrilateralF(PointF(gridModules[x] + 0.5, gridModules[y] + 0.5),
                                      PointF(gridModules[x + 1] + 0.5, gridModules[y] + 0.5),
                                      PointF(gridModules[x + 1] + 0.5, gridModules[y + 1] + 0.5),
                                      PointF(gridModules[x] + 0.5, gridModules[y + 1] + 0.5));
            auto dst = QuadrilateralF(*at(x, y), *at(x + 1, y), *at(x + 1, y + 1), *at(x, y + 1));
            rois.push_back({x0, x1, y0, y1, PerspectiveTransform(src, dst)});
        }

    return SampleGrid(image, dimension, dimension, rois);
}

namespace {

// The module centres of the finder's outer ring corners, the ring taken ringStretch modules wider and higher.
QuadrilateralF FinderRingModules(PointF ringStretch)
{
    return {PointF(0.5, 0.5), PointF(6.5 + ringStretch.x, 0.5), PointF(6.5 + ringStretch.x, 6.5 + ringStretch.y),
            PointF(0.5, 6.5 + ringStretch.y)};
}

} // namespace

DetectorResult SampleMQR(const BitMatrix& image, const ConcentricPattern& fp, PointF ringStretch)
{
    auto ringQuad = FindConcentricPatternCorners(image, PointF(fp), fp.size, 2);
    if (!ringQuad) return {};
    const auto moduleQuad = FinderRingModules(ringStretch);

    auto isBlackModule = [&](const PerspectiveTransform& mod2Pix, PointF module) {
        return IsBlackAt(image, mod2Pix(module));
    };
    auto isInside = [&](const PerspectiveTransform& mod2Pix, PointF module) {
        auto p = mod2Pix(module);
        return IsPlausible(p) && image.isIn(p);
    };

    // format bit positions, most significant first: (1, 8) .. (8, 8), then (8, 7) .. (8, 1)
    std::array<PointI, 15> formatInfoCoords;
    for (int i = 0; i < 15; ++i) formatInfoCoords[i] = i < 8 ? PointI(i + 1, 8) : PointI(8, 15 - i);

    FormatInformation bestFI;
    PerspectiveTransform bestPT;
    for (int i = 0; i < 4; ++i) {
        auto mod2Pix = PerspectiveTransform(moduleQuad, RotatedCorners(*ringQuad, i));
        if (!mod2Pix.isValid()) continue;
        // the innermost timing modules must be dark
        if (!isBlackModule(mod2Pix, {0.5, 8.5}) || !isInside(mod2Pix, {8.5, 8.5}) ||
            !isBlackModule(mod2Pix, {8.5, 0.5}))
            continue;
        std::uint32_t formatInfoBits = 0;
        for (auto c : formatInfoCoords)
            formatInfoBits = formatInfoBits << 1 | (isBlackModule(mod2Pix, centered(c)) ? 1 : 0);
        auto fi = FormatInformation::DecodeMQR(formatInfoBits);
        if (fi.bitErrors < bestFI.bitErrors) {
            bestFI = fi;
            bestPT = mod2Pix;
        }
    }
    if (bestFI.bitErrors >= 4) return {};

    int dim = bestFI.versionNumber >= 1 && bestFI.versionNumber <= 4 ? 2 * bestFI.versionNumber + 9 : 0;
    if (dim == 0) return {};

    // Reject the corner of a larger QR Code symbol: a Micro QR symbol has a quiet zone right and below.
    int black = 0;
    for (int i = 0; i < dim; ++i)
        black += isBlackModule(bestPT, {i + 0.5, dim + 0.5}) && isBlackModule(bestPT, {dim + 0.5, i + 0.5});
    if (black > 2 * dim / 3) return {};

    return SampleGrid(image, dim, dim, bestPT);
}

namespace {

// The format information of the rMQR symbol around finder fp and the frame of the finder (module to image) in
// the orientation whose format bits read best, among those where at most timingErrors of the four timing modules
// right of the finder read wrong; bitErrors of 255 when no orientation fits.
std::pair<FormatInformation, PerspectiveTransform> LocateRMQRFormat(const BitMatrix& image, const ConcentricPattern& fp,
                                                                    PointF ringStretch, int timingErrors = 0)
{
    auto ringQuad = FindConcentricPatternCorners(image, PointF(fp), fp.size, 2);
    if (!ringQuad) return {};
    const auto moduleQuad = FinderRingModules(ringStretch);

    // format bit positions beside the finder, most significant first: (11, 3) .. (11, 1), then the columns 10, 9
    // and 8, each from row 5 up to row 1
    std::array<PointI, 18> formatInfoCoords;
    for (int i = 0; i < 18; ++i)
        formatInfoCoords[i] = i < 3 ? PointI(11, 3 - i) : PointI(10 - (i - 3) / 5, 5 - (i - 3) % 5);

    auto moduleValue = [&](const PerspectiveTransform& mod2Pix, PointI module) -> int {
        auto p = mod2Pix(centered(module));
        if (!IsPlausible(p) || !image.isIn(p)) return -1;
        return image.get(p) ? 1 : 0;
    };

    FormatInformation bestFI;
    PerspectiveTransform bestPT;
    for (int i = 0; i < 4; ++i) {
        auto quad = RotatedCorners(*ringQuad, i);
        auto mod2Pix = PerspectiveTransform(moduleQuad, quad);
        if (!mod2Pix.isValid()) continue;
        // the top timing row right of the finder starts black, white, black, white
        int wrong = (moduleValue(mod2Pix, {8, 0}) != 1) + (moduleValue(mod2Pix, {9, 0}) != 0) +
                    (moduleValue(mod2Pix, {10, 0}) != 1) + (moduleValue(mod2Pix, {11, 0}) != 0);
        if (wrong > timingErrors) continue;
        std::uint32_t formatInfoBits = 0;
        for (auto c : formatInfoCoords) formatInfoBits = formatInfoBits << 1 | (moduleValue(mod2Pix, c) == 1 ? 1 : 0);
        auto fi = FormatInformation::DecodeRMQR(formatInfoBits, 0);
        if (fi.bitErrors < bestFI.bitErrors) {
            bestFI = fi;
            bestPT = mod2Pix;
        }
    }
    return {bestFI, bestPT};
}

} // namespace

DetectorResult SampleRMQR(const BitMatrix& image, const ConcentricPattern& fp, PointF ringStretch)
{
    const auto located = LocateRMQRFormat(image, fp, ringStretch);
    const auto& bestFI = located.first;
    const auto& bestPT = located.second;
    if (bestFI.bitErrors >= 4) return {};

    auto [w, h] = Version::SymbolSize(bestFI.versionNumber, Type::rMQR);
    if (w == 0) return {};

    // Long symbols bend and foreshorten, and the frame of the finder alone drifts by more than a module toward
    // the far end. Walk along the symbol instead: from the finder, predict the next alignment column, locate its
    // alignment patterns at the top and bottom, correct the prediction with them, and so on up to the
    // sub-finder; then sample piecewise between these stations.
    struct Station
    {
        double x;           // module column centre
        PointF top, bottom; // image points of the module centres (x, 1.5) and (x, h - 1.5)
    };
    const double moduleSize = fp.size / 7.0;
    PointF stepTop = bestPT(PointF(4.5, 1.5)) - bestPT(PointF(3.5, 1.5));
    PointF stepBottom = bestPT(PointF(4.5, h - 1.5)) - bestPT(PointF(3.5, h - 1.5));
    std::vector<Station> stations = {{3.5, bestPT(PointF(3.5, 1.5)), bestPT(PointF(3.5, h - 1.5))}};
    for (int column : Version::rMQR(bestFI.versionNumber)->alignmentCenters()) {
        const auto last = stations.back();
        double x = column + 0.5;
        auto top = FindAlignmentRingCentre(image, moduleSize, last.top + (x - last.x) * stepTop);
        auto bottom = FindAlignmentRingCentre(image, moduleSize, last.bottom + (x - last.x) * stepBottom);
        if (!top || !bottom) continue;
        stepTop = (*top - last.top) / (x - last.x);
        stepBottom = (*bottom - last.bottom) / (x - last.x);
        stations.push_back({x, *top, *bottom});
    }

    // The sub-finder centre (w - 2.5, h - 2.5) lies on the line between the last station's rows, one module
    // above the bottom one.
    const auto last = stations.back();
    double x = w - 2.5;
    PointF top = last.top + (x - last.x) * stepTop, bottom = last.bottom + (x - last.x) * stepBottom;
    PointF subEstimate = bottom + (top - bottom) / (h - 3);
    auto a = FindAlignmentNear(image, fp.size / 7, subEstimate);
    if (!a) a = FindSubFinderNear(image, moduleSize, subEstimate);
    if (a) {
        top = top + (*a - subEstimate);
        bottom = bottom + (*a - subEstimate);
    }
    if (!a && stations.size() == 1) return SampleGrid(image, w, h, bestPT);
    stations.push_back({x, top, bottom});

    ROIs rois;
    for (std::size_t i = 0; i + 1 < stations.size(); ++i) {
        const auto& l = stations[i];
        const auto& r = stations[i + 1];
        int x0 = i == 0 ? 0 : static_cast<int>(l.x);
        int x1 = i + 2 == stations.size() ? w : static_cast<int>(r.x);
        auto src = QuadrilateralF(PointF(l.x, 1.5), PointF(r.x, 1.5), PointF(r.x, h - 1.5), PointF(l.x, h - 1.5));
        rois.push_back({x0, x1, 0, h, PerspectiveTransform(src, QuadrilateralF(l.top, r.top, r.bottom, l.bottom))});
    }
    return SampleGrid(image, w, h, rois);
}

namespace {

// Whether module column c of the top (or bottom) edge row of a w x h rMQR symbol is dark: the finder (and, below
// it in taller symbols, the bottom-left corner pattern), the alternating timing modules, dark at even columns,
// joined to three dark modules at each alignment column, and the corner pattern (top) or sub-finder (bottom) at
// the right end.
bool RMQREdgeModuleIsDark(int c, int w, int h, bool top, const std::vector<int>& alignment)
{
    int left = top || h == 7 ? 7 : 3; // dark columns at the left end
    if (c < left) return true;
    if (c >= w - (top ? 3 : 5)) return true;
    for (int a : alignment)
        if (std::abs(c - a) <= 1) return true;
    return c % 2 == 0;
}

// The module centres of one edge row of an rMQR symbol, columns c0 to c1 - 1, traced from the predicted centre
// `start` of column c0 and the module step `step` along the row, with `outward` pointing away from the symbol.
// Each dark module's outer border (facing the quiet zone) corrects the position across the row, by at most a
// third of a module at a time, and a fit of the last colour changes along the row the position along it and
// the module length; the direction follows the corrected centres of the last columns, so that the trace
// follows foreshortening and bending. Empty when the row is lost: fewer than half the expected edges found.
template <typename IsDark>
std::vector<PointF> TraceRMQREdgeRow(const BitMatrix& image, PointF start, PointF step, PointF outward, int c0, int c1,
                                     IsDark isDark)
{
    auto black = [&](PointF q) { return IsPlausible(q) && image.isIn(q) && image.get(q); };
    constexpr std::size_t WINDOW = 8; // colour changes in the fit along the row, and columns in the direction's
    std::vector<PointF> centres;
    centres.reserve(c1 - c0);
    struct Edge
    {
        int c;
        PointF p;
    };
    std::vector<Edge> edges;
    edges.reserve(WINDOW + 1);
    int expectedEdges = 0, foundEdges = 0, expectedBorders = 0, foundBorders = 0;
    double ms = length(step);
    PointF u = step / ms;
    PointF p = start;
    for (int c = c0; c < c1; ++c) {
        if (!(ms >= 0.8 && ms < 1e4) || !IsPlausible(p) || !image.isIn(p)) return {};
        PointF n(-u.y, u.x);
        if (dot(n, outward) < 0) n = -n;
        if (isDark(c)) {
            // the outer border: the first dark-to-light change outward from inside the row
            ++expectedBorders;
            double from = -0.6 * ms, to = 1.3 * ms;
            std::optional<double> border;
            bool wasBlack = black(p + from * n);
            for (double t = from + 0.5; t <= to; t += 0.5) {
                bool b = black(p + t * n);
                if (wasBlack && !b && !black(p + (t + 0.5 * ms) * n)) {
                    border = t - 0.25;
                    break;
                }
                wasBlack = b;
            }
            if (border) {
                ++foundBorders;
                p += std::clamp(*border - 0.5 * ms, -ms / 3, ms / 3) * n;
            }
        }
        if (c > c0 && isDark(c) != isDark(c - 1)) {
            // the change between columns c - 1 and c, nearest to its predicted place
            ++expectedEdges;
            PointF boundary = p - 0.5 * ms * u;
            std::optional<double> best;
            for (double t = 0; t <= 0.7 * ms && !best; t += 0.5)
                for (double s : {t, -t})
                    if (black(boundary + (s - 0.25) * u) == isDark(c - 1) &&
                        black(boundary + (s + 0.25) * u) == isDark(c)) {
                        best = s;
                        break;
                    }
            if (best) {
                ++foundEdges;
                edges.push_back({c, boundary + *best * u});
                if (edges.size() > WINDOW) edges.erase(edges.begin());
            }
        }
        // Blur and noise shift single edges: at the start of each longer dark run (alignment and corner
        // patterns), find the dark run of about that length nearest to the prediction and start over from it,
        // which takes back a slip of whole modules.
        int run = 0;
        while (c + run < c1 && isDark(c + run)) ++run;
        if (c > c0 && run >= 3 && !isDark(c - 1)) {
            PointF from = p - (0.5 + 2.5) * ms * u;
            std::optional<double> runStart, best;
            bool wasBlack = black(from);
            double limit = (5 + run) * ms;
            for (double t = 0.5; t <= limit; t += 0.5) {
                bool b = black(from + t * u);
                if (b && !wasBlack) runStart = t;
                if (!b && wasBlack && runStart) {
                    double len = t - *runStart;
                    double offset = *runStart - 2.5 * ms;
                    if (len > (run - 0.6) * ms && len < (run + 0.6) * ms &&
                        (!best || std::abs(offset) < std::abs(*best)))
                        best = offset;
                }
                wasBlack = b;
            }
            if (best && std::abs(*best) > 0.5 * ms) {
                p += *best * u;
                edges.clear();
                edges.push_back({c, p - 0.5 * ms * u});
            }
        }
        // along the row: the centre half a module past the fitted boundary of column c
        if (edges.size() >= 3 && edges.back().c - edges.front().c >= 3) {
            // least squares fit of the edges' offsets along the row, o(x) = a + b x, x the column coordinate
            // relative to the centre of column c
            double sx = 0, sxx = 0, so = 0, sxo = 0;
            for (const auto& e : edges) {
                double x = e.c - (c + 0.5), o = dot(e.p - p, u);
                sx += x;
                sxx += x * x;
                so += o;
                sxo += x * o;
            }
            double m = static_cast<double>(edges.size());
            double b = (m * sxo - sx * so) / (m * sxx - sx * sx);
            double a = (so - sx * b) / m;
            if (b > 0.5 * ms && b < 2 * ms) {
                ms = b;
                p += a * u;
            }
        } else if (!edges.empty() && edges.back().c == c) {
            p += dot(edges.back().p + 0.5 * ms * u - p, u) * u;
        }
        centres.push_back(p);
        // the direction from the centres of the last columns
        std::size_t back = std::min<std::size_t>(WINDOW, centres.size() - 1);
        if (back >= 2) {
            PointF d = centres.back() - centres[centres.size() - 1 - back];
            if (length(d) > 0) u = d / length(d);
        }
        p += ms * u;
    }
    if (2 * foundEdges < expectedEdges || 2 * foundBorders < expectedBorders) return {};
    return centres;
}

} // namespace

DetectorResult SampleRMQRByEdgeRows(const BitMatrix& image, const ConcentricPattern& fp, PointF ringStretch)
{
    // one of the four timing modules checked right of the finder may read wrong here: under perspective the
    // finder's frame misses them first
    const auto located = LocateRMQRFormat(image, fp, ringStretch, 1);
    const auto& fi = located.first;
    const auto& mod2Pix = located.second;
    if (fi.bitErrors >= 4) return {};
    const auto size = Version::SymbolSize(fi.versionNumber, Type::rMQR);
    const int w = size.x, h = size.y;
    if (w == 0) return {};
    const auto& alignment = Version::rMQR(fi.versionNumber)->alignmentCenters();

    // Each row starts inside the finder (or the bottom-left corner pattern), where the frame of the finder is
    // still accurate. The bottom row of a taller symbol starts at its corner pattern, located by its light centre.
    auto trace = [&](bool top) {
        double y = top ? 0.5 : h - 0.5;
        int c0 = top || h == 7 ? 3 : 0;
        PointF start = mod2Pix(PointF(c0 + 0.5, y));
        if (!top && h > 7) {
            PointF estimate = mod2Pix(PointF(1.5, h - 1.5));
            if (auto centre = FindAlignmentRingCentre(image, fp.size / 7.0, estimate)) start += *centre - estimate;
        }
        PointF step = mod2Pix(PointF(c0 + 1.5, y)) - mod2Pix(PointF(c0 + 0.5, y));
        PointF out = mod2Pix(PointF(c0 + 0.5, top ? y - 1 : y + 1)) - mod2Pix(PointF(c0 + 0.5, y));
        out = out / length(out);
        return TraceRMQREdgeRow(image, start, step, out, c0, w,
                                [&](int c) { return RMQREdgeModuleIsDark(c, w, h, top, alignment); });
    };
    auto topRow = trace(true);
    if (topRow.empty()) return {};
    auto bottomRow = trace(false);
    if (bottomRow.empty()) return {};
    int topC0 = w - static_cast<int>(topRow.size()), bottomC0 = w - static_cast<int>(bottomRow.size());
    auto topAt = [&](int c) { return c < topC0 ? mod2Pix(PointF(c + 0.5, 0.5)) : topRow[c - topC0]; };
    auto bottomAt = [&](int c) { return c < bottomC0 ? mod2Pix(PointF(c + 0.5, h - 0.5)) : bottomRow[c - bottomC0]; };

    // The rows between the edge rows are spaced unevenly when the symbol is bent across its height. Measure
    // their places, as row coordinates from 0 (top row) to h - 1 (bottom row) along the line between a column's
    // edge-row centres, at the finder (from its frame) and at each alignment column (from the colour changes of
    // its vertical timing pattern, dark at even rows), and interpolate between these columns.
    struct Profile
    {
        double x;
        std::vector<double> rows;
    };
    std::vector<Profile> profiles;
    auto plausible = [&](const std::vector<double>& rows) {
        for (int r = 1; r < h; ++r)
            if (!(rows[r] - rows[r - 1] > 0.5 && rows[r] - rows[r - 1] < 1.5)) return false;
        return true;
    };
    {
        PointF t = topAt(3), d = bottomAt(3) - t;
        double l2 = dot(d, d);
        std::vector<double> rows(h);
        int last = std::min(7, h - 1);
        for (int r = 0; r <= last; ++r) rows[r] = dot(mod2Pix(PointF(3.5, r + 0.5)) - t, d) / l2 * (h - 1);
        rows[0] = 0;
        for (int r = last + 1; r < h; ++r) rows[r] = rows[last] + (r - last) * (h - 1 - rows[last]) / (h - 1 - last);
        rows[h - 1] = h - 1;
        if (l2 > 0 && plausible(rows)) profiles.push_back({3, std::move(rows)});
    }
    auto black = [&](PointF q) { return IsPlausible(q) && image.isIn(q) && image.get(q); };
    for (int a : alignment) {
        PointF t = topAt(a), d = bottomAt(a) - t;
        PointF v = d / (h - 1); // one row
        double rowLength = length(v);
        if (!(rowLength >= 0.8)) continue;
        PointF uv = v / rowLength;
        std::vector<double> edges(h + 1);
        for (int k = 1; k < h; ++k) {
            // the change between rows k - 1 and k, nearest to its place if the rows were even
            PointF boundary = t + (k - 0.5) * v;
            bool before = (k - 1) % 2 == 0;
            edges[k] = k - 0.5;
            bool found = false;
            for (double s0 = 0; s0 <= 0.5 * rowLength && !found; s0 += 0.5)
                for (double s1 : {s0, -s0})
                    if (black(boundary + (s1 - 0.25) * uv) == before && black(boundary + (s1 + 0.25) * uv) != before) {
                        edges[k] = k - 0.5 + s1 / rowLength;
                        found = true;
                        break;
                    }
        }
        std::vector<double> rows(h);
        rows[0] = 0;
        rows[h - 1] = h - 1;
        for (int r = 1; r + 1 < h; ++r) rows[r] = (edges[r] + edges[r + 1]) / 2;
        if (plausible(rows)) profiles.push_back({a + 0.5, std::move(rows)});
    }
    auto rowAt = [&](int c, int r) -> double {
        if (profiles.empty()) return r;
        double x = c + 0.5;
        if (x <= profiles.front().x) return profiles.front().rows[r];
        if (x >= profiles.back().x) return profiles.back().rows[r];
        for (std::size_t i = 0; i + 1 < profiles.size(); ++i)
            if (x < profiles[i + 1].x) {
                double f = (x - profiles[i].x) / (profiles[i + 1].x - profiles[i].x);
                return profiles[i].rows[r] * (1 - f) + profiles[i + 1].rows[r] * f;
            }
        return r;
    };
    auto pointAt = [&](int c, int r) {
        PointF t = topAt(c);
        return t + (bottomAt(c) - t) * (rowAt(c, r) / (h - 1));
    };
    // each module read at its centre; the corners half a module beyond the corner modules' centres
    BitMatrix bits(w, h);
    for (int c = 0; c < w; ++c)
        for (int r = 0; r < h; ++r) {
            PointF q = pointAt(c, r);
            if (!IsPlausible(q) || !image.isIn(q)) return {};
            if (image.get(q)) bits.set(c, r);
        }
    auto corner = [&](int c, int r, int dc, int dr) {
        PointF q = pointAt(c, r);
        return PointI(q + 0.5 * (q - pointAt(c + dc, r)) + 0.5 * (q - pointAt(c, r + dr)));
    };
    return {std::move(bits), QuadrilateralI(corner(0, 0, 1, 1), corner(w - 1, 0, -1, 1), corner(w - 1, h - 1, -1, -1),
                                            corner(0, h - 1, 1, -1))};
}

DetectorResult DetectPureQR(const BitMatrix& image)
{
    using Pattern = std::array<PatternType, 5>;
    constexpr int MIN_MODULES = 21;

    int left, top, width, height;
    if (!image.findBoundingBox(left, top, width, height, MIN_MODULES) || std::abs(width - height) > 1) return {};
    int right = left + width - 1;
    int bottom = top + height - 1;

    Pattern diagonal;
    for (auto [p, d] : {std::pair(PointI(left, top), PointI(1, 1)),
                        {PointI(right, top), PointI(-1, 1)},
                        {PointI(left, bottom), PointI(1, -1)}}) {
        diagonal = BitMatrixCursorI(image, p, d).readPatternFromBlack<Pattern>(1, width / 3 + 1);
        if (!IsPattern(ViewOf(diagonal), PATTERN)) return {};
    }

    int patternSpan = Sum(diagonal);
    int half = patternSpan / 2;
    ConcentricPattern a, b;
    static_cast<PointF&>(a) = PointF(left + half, top + half);
    static_cast<PointF&>(b) = PointF(right - half, top + half);
    a.size = b.size = patternSpan;
    int dimension = GuessSymbolDimension(image, a, b).dim;
    if (dimension < 21 || dimension > 177 || dimension % 4 != 1) return {};

    float moduleSize = static_cast<float>(width) / dimension;
    if (!LastModuleInside(image, left, top, dimension, dimension, moduleSize)) return {};

    return {Deflate(image, dimension, dimension, top + moduleSize / 2, left + moduleSize / 2, moduleSize),
            BoundingBoxPosition(left, top, right, bottom)};
}

DetectorResult DetectPureMQR(const BitMatrix& image)
{
    using Pattern = std::array<PatternType, 5>;
    constexpr int MIN_MODULES = 11;

    int left, top, width, height;
    if (!image.findBoundingBox(left, top, width, height, MIN_MODULES) || std::abs(width - height) > 1) return {};
    int right = left + width - 1;
    int bottom = top + height - 1;

    auto diagonal = BitMatrixCursorI(image, PointI(left, top), PointI(1, 1)).readPatternFromBlack<Pattern>(1);
    if (!IsPattern(ViewOf(diagonal), PATTERN)) return {};

    float moduleSize = static_cast<float>(Sum(diagonal)) / 7;
    int dimension = static_cast<int>(std::lround(width / moduleSize));
    if (dimension < 11 || dimension > 17 || dimension % 2 != 1 ||
        !LastModuleInside(image, left, top, dimension, dimension, moduleSize))
        return {};

    return {Deflate(image, dimension, dimension, top + moduleSize / 2, left + moduleSize / 2, moduleSize),
            BoundingBoxPosition(left, top, right, bottom)};
}

DetectorResult DetectPureRMQR(const BitMatrix& image)
{
    using Pattern = std::array<PatternType, 5>;
    using SubPattern = std::array<PatternType, 4>;
    using TimingPattern = std::array<PatternType, 10>;
    constexpr int MIN_MODULES = 7;

    int left, top, width, height;
    if (!image.findBoundingBox(left, top, width, height, MIN_MODULES) || height >= width) return {};
    int right = left + width - 1;
    int bottom = top + height - 1;

    auto finder = BitMatrixCursorI(image, PointI(left, top), PointI(1, 1)).readPatternFromBlack<Pattern>(1);
    if (!IsPattern(ViewOf(finder), PATTERN)) return {};

    auto subFinder = BitMatrixCursorI(image, PointI(right, bottom), PointI(-1, -1)).readPatternFromBlack<SubPattern>(1);
    if (!HasEqualRuns(subFinder)) return {};

    int sum = Sum(finder) + Sum(subFinder);
    for (auto [p, d] : {std::pair(PointI(right, top), PointI(-1, 0)),
                        {PointI(left, bottom), PointI(1, 0)},
                        {PointI(left, top), PointI(1, 0)},
                        {PointI(right, bottom), PointI(-1, 0)}}) {
        BitMatrixCursorI cur(image, p, d);
        // skip the corner pattern to the start of the alternating modules
        cur.stepToEdge(cur.isWhite() ? 3 : 2);
        auto timing = cur.readPattern<TimingPattern>();
        if (!HasEqualRuns(timing)) return {};
        sum += Sum(timing);
    }

    float moduleSize = static_cast<float>(sum) / (7 + 4 + 4 * 10);
    int w = static_cast<int>(std::lround(width / moduleSize));
    int h = static_cast<int>(std::lround(height / moduleSize));
    if (!Version::IsValidSize({w, h}, Type::rMQR)) return {};
    // like the other pure detectors, never sample beyond the image
    if (!LastModuleInside(image, left, top, w, h, moduleSize)) return {};

    return {Deflate(image, w, h, top + moduleSize / 2, left + moduleSize / 2, moduleSize),
            BoundingBoxPosition(left, top, right, bottom)};
}

} // namespace Ormix::QRCode
