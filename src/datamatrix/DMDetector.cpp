/*
 * Copyright 2026 Ormix developers
 */
#include "DMDetector.h"

#include "BitMatrix.h"
#include "BitMatrixCursor.h"
#include "DMVersion.h"
#include "FastEdgeToEdgeCounter.h"
#include "GridSampler.h"
#include "PerspectiveTransform.h"
#include "Point.h"
#include "Quadrilateral.h"
#include "RegressionLine.h"
#include "ResultPoint.h"
#include "WhiteRectDetector.h"

#include <algorithm>
#include <array>
#include <climits>
#include <cmath>
#include <cstdint>
#include <tuple>
#include <utility>
#include <vector>

namespace Ormix::DataMatrix {

namespace {

/// A double truncated toward zero, clamped to +-1e6 (NaN gives 0), so that no conversion to int is undefined.
int SafeTrunc(double v)
{
    if (!(std::abs(v) < 1e6)) return std::isnan(v) ? 0 : (v < 0 ? -1000000 : 1000000);
    return static_cast<int>(v);
}

/*
 * Pure path: one axis-aligned symbol alone in the image.
 */
DetectorResult DetectPure(const BitMatrix& image)
{
    int left, top, width, height;
    if (!image.findBoundingBox(left, top, width, height, 8)) return {};

    BitMatrixCursorI cur(image, {left, top}, {0, 1});
    auto countEdges = [&cur](int range) {
        int res = 0;
        while (range > 0) {
            int steps = cur.stepToEdge(1, range);
            if (!steps) break;
            range -= steps;
            ++res;
        }
        return res;
    };
    if (countEdges(height - 1) != 0) return {};
    cur.rotateLeft();
    if (countEdges(width - 1) != 0) return {};
    cur.rotateLeft();
    int dimR = countEdges(height - 1) + 1;
    cur.rotateLeft();
    int dimT = countEdges(width - 1) + 1;

    float modX = static_cast<float>(width) / dimT, modY = static_cast<float>(height) / dimR;
    float mod = (modX + modY) / 2;
    // Widths of 8 modules come from mirrored rectangular symbols, which the decoder turns back.
    if (dimT % 2 || dimT < 8 || dimT > 144 || dimR % 2 || dimR < 8 || dimR > 144 || std::abs(modX - modY) > 1 ||
        !image.isIn(PointF{left + modX / 2 + (dimT - 1) * mod, top + modY / 2 + (dimR - 1) * mod}))
        return {};

    int right = left + width - 1, bottom = top + height - 1;
    return {Deflate(image, dimT, dimR, top + modY / 2, left + modX / 2, mod),
            {{left, top}, {right, top}, {right, bottom}, {left, bottom}}};
}

/*
 * L-trace path.
 */
class DMRegressionLine : public RegressionLine
{
    PointF _hint;

    void rebuild(const std::vector<PointF>& pts)
    {
        reset();
        for (auto p : pts) add(p);
    }

public:
    void setInward(PointF hint)
    {
        _hint = hint;
        setInwardHint(hint);
    }

    void reversePoints()
    {
        std::vector<PointF> pts(points().rbegin(), points().rend());
        rebuild(pts);
    }

    /// When the line ran round a corner (the left side of the L into its bottom side), cuts it at the corner.
    bool truncateIfLShape()
    {
        const auto& pts = points();
        int n = length();
        if (n < 16) return false;
        RegressionLine lineAB(pts.front(), pts.back());
        if (lineAB.distance(pts[n / 2]) < 5) return false;

        int maxI = 0;
        double maxD = -1;
        for (int i = 0; i < n; ++i) {
            double d = lineAB.distance(pts[i]);
            if (d > maxD) {
                maxD = d;
                maxI = i;
            }
        }
        double lenL = Ormix::distance(pts.front(), pts[maxI]) - 1, lenB = Ormix::distance(pts[maxI], pts.back()) - 1;
        if (maxD < std::min(lenL, lenB) / 2) return false;

        PointF dir = pts.back() - pts[maxI];
        std::vector<PointF> keep(pts.begin(), pts.begin() + std::max(0, maxI - 1));
        rebuild(keep);
        if (dir != PointF{}) setInward(normalized(dir));
        return true;
    }

    /// The number of two-module periods (a black and a white timing module) between the corner points beg and
    /// end, measured from the gaps between the traced edge points of a dotted side.
    double modules(PointF beg, PointF end)
    {
        if (!evaluate(1.2, true)) return 0;
        const auto& pts = points();
        if (pts.size() < 2) return 0;

        double unit = Ormix::length(bresenhamDirection(pts.back() - pts.front()));
        if (!std::isfinite(unit)) return 0;
        std::vector<double> sizes;
        double sumFront = Ormix::distance(beg, project(pts.front())) - unit;
        double sumBack = 0;
        for (std::size_t i = 1; i < pts.size(); ++i) {
            double g = Ormix::distance(project(pts[i]), project(pts[i - 1]));
            sumFront += g;
            if (g > 1.9 * unit) {
                sizes.push_back(sumBack);
                sizes.push_back(sumFront);
                sumFront = 0;
                sumBack = g;
            } else {
                sumBack += g;
            }
        }
        if (sizes.empty()) return 0;
        sizes.push_back(sumFront + Ormix::distance(end, project(pts.back())));
        sizes[0] = 0; // not a valid measurement

        double lineLength = Ormix::distance(beg, end) - unit;
        auto meanOfPositive = [&sizes] {
            double sum = 0;
            int count = 0;
            for (double s : sizes)
                if (s > 0) {
                    sum += s;
                    ++count;
                }
            return count ? sum / count : 0.0;
        };
        double mean = meanOfPositive();
        if (sizes.size() > 1) {
            auto [mn, mx] = std::minmax_element(sizes.begin() + 1, sizes.end());
            if (*mx > 2 * *mn) {
                for (std::size_t i = 1; i + 2 < sizes.size(); ++i) {
                    if (sizes[i] > 0 && sizes[i] + sizes[i + 2] < 1.4 * mean) {
                        sizes[i] += sizes[i + 2];
                        sizes[i + 2] = 0;
                    } else if (sizes[i] > 1.6 * mean) {
                        sizes[i] = 0;
                    }
                }
                mean = meanOfPositive();
            }
        }
        return mean > 0 ? lineLength / mean : 0;
    }
};

enum class StepResult
{
    Found,
    OpenEnd,
    ClosedEnd
};

class EdgeTracer : public BitMatrixCursorF
{
public:
    using BitMatrixCursorF::BitMatrixCursorF;

    // The steps left to the whole detection, shared by the copies of a tracer; none when null.
    long long* stepsLeft = nullptr;

private:
    bool blackAt(PointF q) const { return testAt(q).isBlack(); }
    bool whiteAt(PointF q) const { return testAt(q).isWhite(); }
    // An upper bound on the points of one trace: more than any outline in the image can have.
    int maxTracePoints() const { return 2 * (img->width() + img->height()); }

public:
    StepResult traceStep(PointF dEdge, int maxStepSize, bool goodDirection)
    {
        if (stepsLeft) --*stepsLeft;
        dEdge = mainDirection(dEdge);
        const int breadths = maxStepSize == 1 ? 2 : (goodDirection ? 1 : 3);
        for (int breadth = 1; breadth <= breadths; ++breadth)
            for (int step = 1; step <= maxStepSize; ++step)
                for (int k = 0; k <= 2 * (step / 4 + 1) * breadth; ++k) {
                    int o = (k & 1) ? (k + 1) / 2 : -k / 2;
                    PointF q = p + step * d + o * dEdge;
                    if (!blackAt(q + dEdge)) continue;

                    // black found: walk outward to the edge
                    for (int tries = 0; tries < std::max(maxStepSize, 3) && inImage(q); ++tries) {
                        if (whiteAt(q)) {
                            p = centered(q);
                            return StepResult::Found;
                        }
                        q = q - dEdge;
                        if (blackAt(q - d)) q = q - d;
                    }
                    return StepResult::ClosedEnd;
                }
        return StepResult::OpenEnd;
    }

    bool updateDirectionFromOrigin(PointF origin)
    {
        PointF old = d;
        PointF dir = p - origin;
        if (maxAbsComponent(dir) == 0 || !IsPlausible(dir)) return false;
        d = bresenhamDirection(dir);
        if (dot(d, old) < 0) return false;
        PointF m = mainDirection(old);
        if (std::abs(d.x) == std::abs(d.y))
            d = m + 0.99f * (d - m);
        else if (mainDirection(d) != m)
            d = m + 0.99f * mainDirection(d);
        return true;
    }

    bool updateDirectionFromLine(RegressionLine& line)
    {
        return line.evaluate(1.5) && updateDirectionFromOrigin(p - line.project(p) + line.points().front());
    }

    // `sum` of `n` points, added in their order (so that a running sum gives the same centroid)
    bool updateDirectionFromCentroid(PointF sum, int n)
    {
        return n > 0 && updateDirectionFromOrigin(sum / static_cast<double>(n));
    }

    bool moveToNextWhiteAfterBlack()
    {
        if (!isIn()) return false;
        PointI dirI{SafeTrunc(d.x), SafeTrunc(d.y)};
        BitMatrixCursorI cur(*img, PointI(SafeTrunc(p.x), SafeTrunc(p.y)), dirI);
        FastEdgeToEdgeCounter e2e(cur);
        int steps = e2e.stepToNextEdge(INT_MAX);
        if (!steps) return false;
        p += steps * PointF(dirI);
        if (isWhite()) return true;
        steps = e2e.stepToNextEdge(INT_MAX);
        if (!steps) return false;
        p += steps * PointF(dirI);
        return isIn();
    }

    /// Traces the edge along the direction; with `failedAt` (one byte per pixel), fails as soon as it reaches a
    /// pixel whose bit `failedBit` is set.
    bool traceLine(PointF dEdge, DMRegressionLine& line, const std::uint8_t* failedAt = nullptr,
                   std::uint8_t failedBit = 0)
    {
        line.setInward(dEdge);
        // the sum of the line's points, kept up to date as they are added (a long edge would be summed anew at
        // every direction update)
        PointF sum{};
        for (auto q : line.points()) sum += q;
        for (int n = 0; n < maxTracePoints(); ++n) {
            line.add(p);
            sum += p;
            if (failedAt && isIn() &&
                (failedAt[static_cast<std::size_t>(SafeTrunc(p.y)) * img->width() + SafeTrunc(p.x)] & failedBit))
                return false;
            if (line.length() % 50 == 10 && !updateDirectionFromCentroid(sum, line.length())) return false;
            auto r = traceStep(dEdge, 1, line.isValid());
            if (r == StepResult::Found) continue;
            return r == StepResult::OpenEnd && line.length() > 1 && updateDirectionFromCentroid(sum, line.length());
        }
        return false;
    }

    bool traceCorner(PointF dir, PointF& corner)
    {
        step();
        corner = p;
        PointF old = d;
        d = dir;
        traceStep(-1 * old, 2, false);
        return inImage(corner) && isIn();
    }

    bool traceGaps(PointF dEdge, DMRegressionLine& line, int maxStepSize, const RegressionLine& finishLine,
                   double minDist)
    {
        line.setInward(dEdge);
        int gaps = 0, steps = 0;
        const int maxStepsPerGap = maxStepSize;
        if (p == PointF{}) return false;

        for (int n = 0; n < maxTracePoints(); ++n) {
            if (steps > (gaps == 0 ? 2 : gaps + 1) * maxStepsPerGap) return false;

            // drifted outward: refit
            if (line.isValid() && line.signedOffset(p) < -5 && (!line.evaluate() || line.signedOffset(p) < -5))
                return false;

            if (line.isValid() && line.signedOffset(p) > 3) {
                // drifted inward (into the symbol): step back onto the line
                if (std::abs(dot(normalized(d), line.normal())) > 0.7 || !line.evaluate(1.5)) return false;
                PointF np = line.project(p);
                PointF last = line.project(line.points().back());
                for (int i = 0; i < 4 && distance(np, last) < 1; ++i) np = np + d;
                if (!IsPlausible(np)) return false;
                p = centered(np);
            } else {
                PointF curStep = line.points().empty() ? PointF{} : p - line.points().back();
                double mainStep = line.points().empty() ? 0 : dot(mainDirection(d), curStep);
                line.add(p);
                if (mainStep > 1 || maxAbsComponent(curStep) >= 2) { // crossed a gap
                    if ((gaps > 0 || line.length() > 5) && !updateDirectionFromLine(line)) return false;
                    if (minDist != 0 && gaps > 2 && distance(p, line.points().front()) > minDist) {
                        line.pop_back();
                        return true;
                    }
                    ++gaps;
                } else if (gaps == 0 && line.length() >= 2 * maxStepSize) {
                    return false;
                }
            }

            if (finishLine.isValid()) maxStepSize = std::min(maxStepSize, SafeTrunc(finishLine.signedOffset(p)));

            PointF before = p;
            auto r = traceStep(dEdge, maxStepSize, line.isValid());
            if (r == StepResult::Found) {
                ++steps;
                if (p == before) return false;
                continue;
            }
            if (r == StepResult::ClosedEnd) return false;
            return finishLine.isValid() && SafeTrunc(finishLine.signedOffset(p)) <= maxStepSize + 1;
        }
        return false;
    }
};

/// How well the finder and timing borders of a sampled grid fit a symbol of that size: the share of the modules
/// of the dotted timing sides and of the inner region borders that have the expected colour, 0 when the size is
/// none (read directly or, for a mirrored symbol, transposed). The outer solid L is left out: it fits any size.
template <typename Get>
double BorderScore(int w, int h, Get&& get)
{
    bool mirrored = false;
    const Version* v = VersionForDimensions(h, w);
    if (!v) {
        v = VersionForDimensions(w, h);
        mirrored = true;
    }
    if (!v) return 0;
    // In a mirrored grid the region of rw x rh modules appears as rh x rw (columns x rows).
    const int rw = mirrored ? v->regionHeight : v->regionWidth, rh = mirrored ? v->regionWidth : v->regionHeight;
    int good = 0, total = 0;
    for (int y = 0; y < h; ++y) {
        const int ry = y % (rh + 2);
        // Rows without a horizontal border hold only the modules of the vertical ones, every rw + 2 from column 0
        // and from column rw + 1.
        const bool borderRow = ry == 0 || (ry == rh + 1 && y < h - 1);
        for (int x = 0; x < w; x = borderRow ? x + 1 : (x % (rw + 2) == 0 ? x + rw + 1 : x + 1)) {
            const int rx = x % (rw + 2);
            bool expect;
            if (ry == 0 && rx > 0) // dotted top side of a region, from its left end: black on even columns
                expect = x % 2 == 0;
            else if (rx == rw + 1 && ry < rh + 1) // dotted right side: black on odd rows counted from the bottom
                expect = (h - 1 - y) % 2 == 0;
            else if ((rx == 0 && x > 0) || (ry == rh + 1 && y < h - 1)) // inner solid borders
                expect = true;
            else
                continue;
            int bit = get(x, y);
            if (bit < 0) return -1;
            ++total;
            good += bit == static_cast<int>(expect);
        }
    }
    return total ? static_cast<double>(good) / total : 0;
}

double BorderScore(const BitMatrix& grid)
{
    return BorderScore(grid.width(), grid.height(), [&grid](int x, int y) { return static_cast<int>(grid.get(x, y)); });
}

/// BorderScore() of the grid that SampleGrid() would sample, from the border modules alone: -1 when a corner module
/// centre or a sampled one lies outside the image (the grid would not sample).
double SampledBorderScore(const BitMatrix& image, int w, int h, const PerspectiveTransform& mod2Pix)
{
    if (!mod2Pix.isValid()) return -1;
    for (PointF c : {PointF(0.5, 0.5), PointF(w - 0.5, 0.5), PointF(w - 0.5, h - 0.5), PointF(0.5, h - 0.5)})
        if (!image.isIn(mod2Pix(c))) return -1;
    return BorderScore(w, h, [&](int x, int y) {
        const PointF p = mod2Pix(PointF(x + 0.5, y + 0.5));
        if (!image.isIn(p)) return -1;
        return image.row(static_cast<int>(p.y))[static_cast<int>(p.x)] ? 1 : 0;
    });
}

/// When the caller's check refuses a grid whose borders fit well, samples it again a little shrunk, grown or
/// shifted (by fractions of a module), which mends corners found a pixel off on small modules; the first grid that
/// passes the check, or else the original one.
DetectorResult Refine(const BitMatrix& image, DetectorResult&& grid, double score, const QuadrilateralF& corners,
                      const GridCheck& check)
{
    if (!check || !grid.isValid()) return std::move(grid);
    const int w = grid.bits().width(), h = grid.bits().height();
    if (check(grid.bits(), PerspectiveTransform(Rectangle(w, h), corners)) || score < 0.6) return std::move(grid);
    struct Variation
    {
        double grow, dx, dy; // in modules
    };
    static constexpr Variation VARIATIONS[] = {{0.2, 0, 0},       {-0.2, 0, 0},     {0.4, 0, 0},     {0, 0.3, 0},
                                               {0, -0.3, 0},      {0, 0, 0.3},      {0, 0, -0.3},    {0.2, 0.2, 0.2},
                                               {0.2, -0.2, -0.2}, {0.2, 0.2, -0.2}, {0.2, -0.2, 0.2}};
    for (auto [g, dx, dy] : VARIATIONS) {
        QuadrilateralF src{PointF(-g + dx, -g + dy), PointF(w + g + dx, -g + dy), PointF(w + g + dx, h + g + dy),
                           PointF(-g + dx, h + g + dy)};
        PerspectiveTransform mod2Pix(src, corners);
        auto res = SampleGrid(image, w, h, mod2Pix);
        if (res.isValid() && check(res.bits(), mod2Pix)) return res;
    }
    return std::move(grid);
}

/// Samples the grid of the measured size, and when its borders do not fit, the sizes near it and the squares of
/// either measurement; returns the grid whose borders fit best.
DetectorResult SampleBestGrid(const BitMatrix& image, int dimT, int dimR, const QuadrilateralF& corners,
                              const GridCheck& check)
{
    auto sample = [&](int w, int h) { return SampleGrid(image, w, h, PerspectiveTransform(Rectangle(w, h), corners)); };
    DetectorResult best = sample(dimT, dimR);
    double bestScore = best.isValid() ? BorderScore(best.bits()) : 0;
    if (bestScore >= 0.9) return Refine(image, std::move(best), bestScore, corners, check);

    // Sizes near the measured one (the timing of a side is miscounted by a few modules now and then), also the
    // squares of either measurement.
    auto near = [](int n, int m) { return std::abs(n - m) <= std::max(4, m / 6); };
    for (const auto& v : Versions())
        for (bool transposed : {false, true}) {
            if (transposed && v.symbolWidth == v.symbolHeight) continue;
            int w = transposed ? v.symbolHeight : v.symbolWidth, h = transposed ? v.symbolWidth : v.symbolHeight;
            bool square = w == h && (near(w, dimT) || near(w, dimR));
            if ((w == dimT && h == dimR) || !((near(w, dimT) && near(h, dimR)) || square)) continue;
            auto res = sample(w, h);
            double score = res.isValid() ? BorderScore(res.bits()) : 0;
            if (score > bestScore) {
                bestScore = score;
                best = std::move(res);
            }
        }
    return Refine(image, std::move(best), bestScore, corners, check);
}

/// Moves each corner of a symbol's outline toward the inside along the bisector of its two sides.
QuadrilateralF ShrinkCorners(PointF tl, PointF tr, PointF br, PointF bl)
{
    auto move = [](PointF a, PointF b1, PointF b2, double dist) {
        return a + dist * normalized(normalized(b1 - a) + normalized(b2 - a));
    };
    return {move(tl, tr, bl, 0.5), move(tr, br, tl, 0.3), move(br, bl, tr, 0.5), move(bl, tl, br, 0.5)};
}

/// Samples a symbol from its L alone (left and bottom side lines, and the traced ends of the legs), the fourth
/// corner completing a parallelogram: every size whose proportions fit the legs is sampled, and the grid whose
/// dotted and inner borders fit best is returned, if they fit well enough to be worth decoding.
// The number of L shapes per image on which the grid sizes that fit are tried.
constexpr int MAX_L_ONLY_TRIES = 96;
// Edge tracing steps per image pixel for one detection. Pictures of symbols, bars and text take at most about 1.5;
// dense stripes or lattices, where every edge runs across the picture, took over 17 (two seconds on 1200x900).
constexpr long long MAX_TRACE_STEPS_PER_PIXEL = 3;

DetectorResult SampleFromL(const BitMatrix& image, DMRegressionLine& lineL, DMRegressionLine& lineB,
                           DMRegressionLine& lineT, DMRegressionLine& lineR, PointF tl, PointF bl, PointF br,
                           const GridCheck& check)
{
    if (!lineL.evaluate(1.0) || !lineB.evaluate(1.0)) return {};
    bl = intersect(lineL, lineB);
    tl = lineL.project(tl);
    br = lineB.project(br);
    PointF tr = tl + br - bl;
    if (!IsPlausible(tl) || !IsPlausible(bl) || !IsPlausible(br) || !IsPlausible(tr)) return {};
    const double lenL = distance(tl, bl), lenB = distance(bl, br);
    if (lenL < 8 || lenB < 8) return {};
    // Where both dotted sides were traced in part, their intersection is the better fourth corner (perspective).
    if (lineT.length() >= 5 && lineR.length() >= 5 && lineT.evaluate(1.0) && lineR.evaluate(1.0)) {
        PointF x = intersect(lineT, lineR);
        if (IsPlausible(x) && distance(x, tr) < 0.25 * std::min(lenL, lenB)) tr = x;
    }
    const QuadrilateralF corners = ShrinkCorners(tl, tr, br, bl);

    auto fits = [&](int w, int h) {
        double modB = lenB / w, modL = lenL / h;
        return std::min(modB, modL) >= 1.2 && std::abs(modB / modL - 1) <= 0.3;
    };
    auto bestGrid = [&](bool bordersOnly) {
        DetectorResult best;
        double bestScore = 0;
        int bestW = 0, bestH = 0;
        for (const auto& v : Versions())
            for (bool transposed : {false, true}) {
                if (transposed && v.symbolWidth == v.symbolHeight) continue;
                int w = transposed ? v.symbolHeight : v.symbolWidth, h = transposed ? v.symbolWidth : v.symbolHeight;
                if (!fits(w, h)) continue;
                PerspectiveTransform mod2Pix(Rectangle(w, h), corners);
                double score;
                if (bordersOnly) {
                    score = std::max(0.0, SampledBorderScore(image, w, h, mod2Pix));
                } else {
                    auto res = SampleGrid(image, w, h, mod2Pix);
                    score = res.isValid() ? BorderScore(res.bits()) : 0;
                    if (score > bestScore) best = std::move(res);
                }
                if (score > bestScore) {
                    bestScore = score;
                    bestW = w, bestH = h;
                }
            }
        if (bordersOnly && bestW)
            best = SampleGrid(image, bestW, bestH, PerspectiveTransform(Rectangle(bestW, bestH), corners));
        return std::pair(std::move(best), bestScore);
    };
    // The borders alone give each size's score; only the best grid is sampled whole. Should it not sample (a module
    // off the image that the border modules did not show), every grid is sampled whole as the score demands.
    auto [best, bestScore] = bestGrid(true);
    if (bestScore >= 0.7 && !best.isValid()) std::tie(best, bestScore) = bestGrid(false);
    if (bestScore < 0.7) return {};
    return Refine(image, std::move(best), bestScore, corners, check);
}

/// Scans from the start tracer's position along its direction and returns the first symbol whose L and timing
/// sides trace and sample; nothing when the tracer leaves the image. The tracer's position advances.
// The bits of the per-pixel marks, two for each scan direction (shifted by twice its index): the start of an L that
// failed for the lack of a bottom side, and a point of a trace upward that failed.
constexpr std::uint8_t BAR_EDGE = 1, FAILED_UPWARD = 2;

DetectorResult Scan(EdgeTracer& startTracer, std::array<DMRegressionLine, 4>& lines,
                    const std::vector<QuadrilateralF>& found, const GridCheck& check, int& lOnlyBudget,
                    std::vector<std::uint8_t>& barEdges, int direction)
{
    const auto barEdge = static_cast<std::uint8_t>(BAR_EDGE << 2 * direction);
    const auto failedUpward = static_cast<std::uint8_t>(FAILED_UPWARD << 2 * direction);
    const int width = startTracer.img->width();
    auto pixel = [width](PointF p) { return static_cast<std::size_t>(SafeTrunc(p.y)) * width + SafeTrunc(p.x); };
    DMRegressionLine &lineL = lines[0], &lineB = lines[1], &lineR = lines[2], &lineT = lines[3];
    // A start next to a symbol found before would only find it again.
    auto nearFound = [&found](PointF p) {
        for (const auto& q : found) {
            PointF c = Center(q);
            QuadrilateralF grown;
            for (int i = 0; i < 4; ++i) grown[i] = c + 1.1 * (q[i] - c) + 3.0 * normalized(q[i] - c);
            if (IsInside(p, grown)) return true;
        }
        return false;
    };

    while (startTracer.moveToNextWhiteAfterBlack()) {
        if (startTracer.stepsLeft && *startTracer.stepsLeft <= 0) return {};
        if (nearFound(startTracer.p)) continue;
        // The edge of a bar traced before from another scan line: its ends, and so the L that failed, are the same.
        if (barEdges[pixel(startTracer.p)] & barEdge) continue;
        for (auto& l : lines) l.reset();

        PointF tl, bl, br, tr;
        EdgeTracer t = startTracer;

        // left side upward
        t.rotateRight();
        if (!t.traceLine(t.rightSide(), lineL, barEdges.data(), failedUpward)) {
            // An edge traced upward from a scan line further down runs into the same end: it fails where it meets
            // this trace.
            if (lineL.length() >= 20)
                for (auto q : lineL.points())
                    if (startTracer.img->isIn(q)) barEdges[pixel(q)] |= failedUpward;
            continue;
        }
        if (!t.traceCorner(t.rightSide(), tl)) continue;
        lineL.reversePoints();
        EdgeTracer tlTracer = t;

        // left side downward
        t = startTracer;
        t.setDirection(tlTracer.rightSide());
        if (!t.traceLine(t.leftSide(), lineL)) continue;
        if (lineL.truncateIfLShape()) t.p = lineL.points().back();
        if (!t.updateDirectionFromOrigin(tl)) continue;
        PointF leftDown = t.d;
        if (!t.traceCorner(t.leftSide(), bl)) continue;

        // bottom side
        if (!t.traceLine(t.leftSide(), lineB) || !t.updateDirectionFromOrigin(bl)) continue;
        PointF bottomDir = t.d;
        if (!t.traceCorner(t.leftSide(), br)) continue;

        double lenL = distance(tl, bl) - 1, lenB = distance(bl, br) - 1;
        // The legs of the L are in a ratio of 1:18 to 18:1 (8x144 symbols, also mirrored).
        if (!(lenL >= 8 && lenB >= 10 && lenB >= lenL / 18 && lenB <= 18 * lenL)) {
            // A long straight edge with no bottom side to speak of, like a bar of a linear symbol, would be traced
            // again from every scan line that crosses it.
            if (lenB < 10 && lenL >= 32)
                for (auto q : lineL.points())
                    if (startTracer.img->isIn(q)) barEdges[pixel(q)] |= barEdge;
            continue;
        }

        // The L alone is the more robust feature: when a dotted side cannot be traced, the sizes that fit the L are
        // tried on it.
        // Each try samples a grid of every size that fits: the edges of other symbols' bars offer many such L
        // shapes, so an image gets a bounded number of tries.
        auto fromL = [&] {
            if (lOnlyBudget <= 0) return DetectorResult();
            --lOnlyBudget;
            return SampleFromL(*startTracer.img, lineL, lineB, lineT, lineR, tl, bl, br, check);
        };

        // top side, first half
        tlTracer.setDirection(bottomDir);
        if (!tlTracer.traceGaps(tlTracer.rightSide(), lineT, SafeTrunc(lenB / 5) + 1, RegressionLine(), lenB / 2)) {
            if (auto res = fromL(); res.isValid()) return res;
            continue;
        }

        // right side
        double lenTLine = lineT.length() >= 2 ? distance(lineT.points().front(), lineT.points().back()) : 0;
        int maxStepSize = 2 * SafeTrunc(std::min(lenTLine / 3, std::floor(lenL / 5)));
        t.setDirection(-1 * leftDown);
        if (!t.traceGaps(t.leftSide(), lineR, maxStepSize, lineT, 0) || !t.traceCorner(t.leftSide(), tr)) {
            if (auto res = fromL(); res.isValid()) return res;
            continue;
        }

        double lenT = distance(tl, tr) - 1, lenR = distance(tr, br) - 1;
        if (!(std::abs(lenT - lenB) / lenB < 0.5 && std::abs(lenR - lenL) / lenL < 0.5 && lineT.length() >= 5 &&
              lineR.length() >= 5)) {
            if (auto res = fromL(); res.isValid()) return res;
            continue;
        }

        // top side, rest
        if (!tlTracer.traceGaps(tlTracer.rightSide(), lineT, maxStepSize, lineR, 0)) {
            if (auto res = fromL(); res.isValid()) return res;
            continue;
        }

        if (!lineL.evaluate(1.0) || !lineB.evaluate(1.0) || !lineT.evaluate(1.0) || !lineR.evaluate(1.0)) continue;
        tl = intersect(lineL, lineT);
        bl = intersect(lineL, lineB);
        br = intersect(lineB, lineR);
        tr = intersect(lineR, lineT);
        if (!IsPlausible(tl) || !IsPlausible(bl) || !IsPlausible(br) || !IsPlausible(tr)) continue;

        auto dimension = [](double m, double& frac) {
            if (std::isnormal(m) && std::abs(m) < 1000) {
                int r = SafeTrunc(m + 0.5);
                frac = std::abs(m - r);
                return 2 * r;
            }
            frac = INFINITY;
            return 0;
        };
        double fracT, fracR;
        int dimT = dimension(lineT.modules(tl, tr), fracT);
        int dimR = dimension(lineR.modules(br, tr), fracR);
        if (std::abs(dimT - dimR) < 10) // square
            dimT = dimR = fracR < fracT ? dimR : dimT;
        // Widths of 8 modules come from mirrored rectangular symbols, which the decoder turns back.
        if (dimT < 8 || dimT > 144 || dimR < 8 || dimR > 144) continue;

        QuadrilateralF corners = ShrinkCorners(tl, tr, br, bl);
        if (!std::all_of(corners.begin(), corners.end(), [](PointF p) { return IsPlausible(p); })) continue;

        auto res = SampleBestGrid(*startTracer.img, dimT, dimR, corners, check);
        if (res.isValid()) return res;
    }
    return {};
}

/*
 * White-rectangle path.
 */
int Transitions(const BitMatrix& image, PointF from, PointF to)
{
    if (!IsPlausible(from) || !IsPlausible(to)) return 0;
    int x0 = SafeTrunc(from.x), y0 = SafeTrunc(from.y), x1 = SafeTrunc(to.x), y1 = SafeTrunc(to.y);
    if (!image.isIn(PointI{x0, y0}) || !image.isIn(PointI{x1, y1})) return 0;
    bool steep = std::abs(y1 - y0) > std::abs(x1 - x0);
    if (steep) {
        std::swap(x0, y0);
        std::swap(x1, y1);
    }
    int dx = std::abs(x1 - x0), dy = std::abs(y1 - y0);
    int error = -dx / 2;
    int ystep = y0 < y1 ? 1 : -1, xstep = x0 < x1 ? 1 : -1;
    int transitions = 0;
    bool inBlack = image.get(steep ? y0 : x0, steep ? x0 : y0);
    for (int x = x0, y = y0; x != x1; x += xstep) {
        bool isBlack = image.get(steep ? y : x, steep ? x : y);
        if (isBlack != inBlack) {
            ++transitions;
            inBlack = isBlack;
        }
        error += dy;
        if (error > 0) {
            if (y == y1) break;
            y += ystep;
            error -= dx;
        }
    }
    return transitions;
}

DetectorResult DetectWithWhiteRect(const BitMatrix& image)
{
    ResultPoint pa, pb, pc, pd;
    if (!DetectWhiteRect(image, pa, pb, pc, pd)) return {};
    PointF pts[4] = {pa, pb, pc, pd};

    struct Side
    {
        int a, b, transitions;
    };
    std::array<Side, 4> sides = {Side{0, 1, 0}, {0, 2, 0}, {1, 3, 0}, {2, 3, 0}};
    for (auto& s : sides) s.transitions = Transitions(image, pts[s.a], pts[s.b]);
    std::stable_sort(sides.begin(), sides.end(), [](auto& x, auto& y) { return x.transitions < y.transitions; });
    if (sides[1].transitions > 2) return {};

    int seen[4] = {};
    for (int i = 0; i < 2; ++i) {
        ++seen[sides[i].a];
        ++seen[sides[i].b];
    }
    int vertex = -1, ends[2] = {-1, -1}, ne = 0;
    for (int i = 0; i < 4; ++i) {
        if (seen[i] == 2)
            vertex = i;
        else if (seen[i] == 1 && ne < 2)
            ends[ne++] = i;
    }
    if (vertex < 0 || ne < 2) return {};

    // The vertex is the point opposite the longest of the three distances; the other two run counter-clockwise
    // from top-left over bottom-left to bottom-right.
    PointF three[3] = {pts[ends[0]], pts[vertex], pts[ends[1]]};
    double d01 = distance(three[0], three[1]), d12 = distance(three[1], three[2]), d02 = distance(three[0], three[2]);
    if (d12 >= d01 && d12 >= d02)
        std::swap(three[0], three[1]);
    else if (d01 >= d12 && d01 >= d02)
        std::swap(three[1], three[2]);
    if (cross(three[0] - three[1], three[2] - three[1]) < 0) std::swap(three[0], three[2]);
    PointF topLeft = three[0], bottomLeft = three[1], bottomRight = three[2];
    int trIndex = 0;
    while (trIndex < 4 && (trIndex == vertex || trIndex == ends[0] || trIndex == ends[1])) ++trIndex;
    if (trIndex == 4) return {};
    PointF topRight = pts[trIndex];

    auto roundUpEven = [](int v) { return v + (v & 1); };
    int dimTop = roundUpEven(Transitions(image, topLeft, topRight)) + 2;
    int dimRight = roundUpEven(Transitions(image, bottomRight, topRight)) + 2;
    if (dimTop < 10 || dimTop > 144 || dimRight < 8 || dimRight > 144) return {};

    auto usable = [&image](PointF p) { return p.x >= 0 && p.x < image.width() && p.y > 0 && p.y < image.height(); };
    auto rnd = [](double v) { return static_cast<double>(SafeTrunc(std::round(v))); };
    auto candidates = [&](float n1, float n2) {
        double dTR = rnd(distance(topLeft, topRight)), dBR = rnd(distance(bottomRight, topRight));
        PointF c1 = topRight + (rnd(distance(bottomLeft, bottomRight)) / n1) * (topRight - topLeft) / dTR;
        PointF c2 = topRight + (rnd(distance(bottomLeft, topLeft)) / n2) * (topRight - bottomRight) / dBR;
        return std::pair(c1, c2);
    };

    PointF corrected;
    if (4 * dimTop < 7 * dimRight && 4 * dimRight < 7 * dimTop) { // square
        float n = static_cast<float>(std::min(dimTop, dimRight));
        auto [c1, c2] = candidates(n, n);
        bool u1 = usable(c1), u2 = usable(c2);
        if (!u1)
            corrected = u2 ? c2 : topRight;
        else if (!u2)
            corrected = c1;
        else {
            auto skew = [&](PointF c) {
                return std::abs(Transitions(image, topLeft, c) - Transitions(image, bottomRight, c));
            };
            corrected = skew(c2) < skew(c1) ? c2 : c1;
        }
        int dim = roundUpEven(
            std::max(Transitions(image, topLeft, corrected), Transitions(image, bottomRight, corrected)) + 1);
        dimTop = dimRight = dim;
    } else { // rectangular
        auto [c1, c2] = candidates(static_cast<float>(dimTop), static_cast<float>(dimRight));
        auto misfit = [&](PointF c) {
            return std::abs(dimTop - Transitions(image, topLeft, c)) +
                   std::abs(dimRight - Transitions(image, bottomRight, c));
        };
        corrected = misfit(c2) < misfit(c1) ? c2 : c1;
        dimTop = roundUpEven(Transitions(image, topLeft, corrected));
        dimRight = roundUpEven(Transitions(image, bottomRight, corrected));
    }
    if (!IsPlausible(corrected) || dimTop < 8 || dimTop > 144 || dimRight < 8 || dimRight > 144) return {};

    return SampleGrid(image, dimTop, dimRight,
                      PerspectiveTransform(Rectangle(dimTop, dimRight, 0.5),
                                           QuadrilateralF{topLeft, corrected, bottomRight, bottomLeft}));
}

} // namespace

Generator<DetectorResult> Detect(const BitMatrix& image, bool thoroughSearch, bool scanRotated, bool pureSymbol)
{
    return Detect(image, thoroughSearch, scanRotated, pureSymbol, GridCheck());
}

Generator<DetectorResult> Detect(const BitMatrix& image, bool thoroughSearch, bool scanRotated, bool pureSymbol,
                                 GridCheck check)
{
    std::vector<QuadrilateralF> foundQuads;
    bool found = false;
    {
        auto pure = DetectPure(image);
        if (pure.isValid()) {
            const auto& pos = pure.position();
            foundQuads.push_back({PointF(pos[0]), PointF(pos[1]), PointF(pos[2]), PointF(pos[3])});
            found = true;
            co_yield std::move(pure);
        }
    }
    if (pureSymbol) co_return;

    std::array<DMRegressionLine, 4> lines;
    int lOnlyBudget = MAX_L_ONLY_TRIES;
    long long stepsLeft = MAX_TRACE_STEPS_PER_PIXEL * image.width() * image.height();

    std::vector<std::uint8_t> barEdges(static_cast<std::size_t>(image.width()) * image.height());
    static constexpr PointI DIRECTIONS[] = {{-1, 0}, {1, 0}, {0, -1}, {0, 1}};
    for (int direction = 0; direction < 4; ++direction) {
        const PointI dir = DIRECTIONS[direction];
        PointI centre(image.width() / 2, image.height() / 2);
        PointF start(std::floor(centre.x - centre.x * dir.x + 8 * dir.x),
                     std::floor(centre.y - centre.y * dir.y + 8 * dir.y));

        for (int i = 1;; ++i) {
            EdgeTracer tracer(image, start + PointF(0.5, 0.5), PointF(dir));
            tracer.stepsLeft = &stepsLeft;
            int offset = (i / 2) * 16 * ((i & 1) ? -1 : 1);
            tracer.p += offset * tracer.rightSide();
            if (!tracer.isIn() || stepsLeft <= 0) break;

            while (true) {
                auto res = Scan(tracer, lines, foundQuads, check, lOnlyBudget, barEdges, direction);
                if (!res.isValid()) break;
                found = true;
                const auto& pos = res.position();
                foundQuads.push_back({PointF(pos[0]), PointF(pos[1]), PointF(pos[2]), PointF(pos[3])});
                co_yield std::move(res);
            }
            if (!thoroughSearch) break;
        }
        if (!scanRotated) break;
    }

    if (!found && thoroughSearch) {
        auto res = DetectWithWhiteRect(image);
        if (res.isValid()) co_yield std::move(res);
    }
}

} // namespace Ormix::DataMatrix
