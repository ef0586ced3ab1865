/*
 * Copyright 2026 Ormix developers
 */
#include "MCDetector.h"

#include "MCBitMatrixParser.h"
#include "MCBitNumbers.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <numeric>

namespace Ormix::MaxiCode {

using BitMatrixParser::MatrixHeight;
using BitMatrixParser::MatrixWidth;

DetectorResult DetectPure(const BitMatrix& image)
{
    int left, top, width, height;
    if (!image.findBoundingBox(left, top, width, height, MatrixWidth)) return {};

    BitMatrix bits(MatrixWidth, MatrixHeight);
    for (int y = 0; y < MatrixHeight; ++y) {
        const int iy = top + (y * height + height / 2) / MatrixHeight;
        for (int x = 0; x < MatrixWidth; ++x) {
            const int ix = left + (x * width + width / 2 + (y & 1 ? width / 2 : 0)) / MatrixWidth;
            if (image.get(ix, iy)) bits.set(x, y);
        }
    }
    const int right = left + width - 1, bottom = top + height - 1;
    return {std::move(bits), {PointI(left, top), PointI(right, top), PointI(right, bottom), PointI(left, bottom)}};
}

namespace {

// Geometry of ISO/IEC 16023 in units of the module distance along a row: rows lie sqrt(3)/2 apart, the bull's-eye
// centre is the centre of module 14 of row 16, and the ring edges (light centre, then dark, light, dark, light,
// dark) lie at these radii.
constexpr double RowDistance = 0.86602540378443865;
constexpr std::array<double, 6> RingEdges = {0.577, 1.362, 2.146, 2.931, 3.715, 4.5};
// The middle of the outer light ring and of the inner one: the mean of an edge into and an edge out of dark, which
// cancels the growth or shrinking of dark areas by the binarizer.
constexpr double OuterLightMiddle = (RingEdges[3] + RingEdges[4]) / 2;
constexpr double InnerLightMiddle = (RingEdges[1] + RingEdges[2]) / 2;

PointF ModuleCenter(int x, int y) { return {x + 0.5 * (y & 1) - 14, (y - 16) * RowDistance}; }

struct OrientationModule
{
    PointF pos;
    bool dark;
};

// The 18 modules around the bull's-eye that fix the rotation: the light (-1) and the dark (-2) ones off row 0.
std::array<OrientationModule, 18> OrientationModules()
{
    std::array<OrientationModule, 18> res{};
    int n = 0;
    for (int y = 1; y < MatrixHeight; ++y)
        for (int x = 0; x < MatrixWidth; ++x)
            if ((BitNumbers[y][x] == -1 || BitNumbers[y][x] == -2) && n < 18)
                res[n++] = {ModuleCenter(x, y), BitNumbers[y][x] == -2};
    return res;
}

const std::array<OrientationModule, 18>& TheOrientationModules()
{
    static const auto modules = OrientationModules();
    return modules;
}

// Whether the runs r[0..10] (dark first) look like a cut through the middle of a bull's-eye. The outer dark runs
// may continue into dark data modules or be thinned by the binarizer, so only their presence counts. Returns the mean
// ring run width or 0.
double RingRunsMatch(const std::array<int, 11>& r, bool strictCentre = true)
{
    const int inner = r[1] + r[2] + r[3] + r[4] + r[6] + r[7] + r[8] + r[9];
    if (inner < 8) return 0;
    // |r - u| <= u / 2 + 1 / 2 with u = inner / 8, in integers
    for (int i : {1, 2, 3, 4, 6, 7, 8, 9})
        if (std::abs(16 * r[i] - 2 * inner) > inner + 8) return 0;
    const double u = inner / 8.0;
    if (r[0] == 0 || r[10] == 0) return 0;
    // The light centre is nominally 1.47 times as wide as a ring, and wider than the light rings whatever the
    // binarizer does to the edges, give or take a pixel (not checked along a diagonal, whose steps are 1.4 pixels).
    const int widestLight = std::max({r[1], r[3], r[7], r[9]});
    if (r[5] > 2.5 * u + 1) return 0;
    // and, from rings of 4 pixels on, 1.2 times their mean less a pixel, which tells it from equal stripes (whose
    // cross checks would cost much)
    if (strictCentre && r[5] + 1 < widestLight) return 0;
    if (strictCentre && inner >= 32 && 20 * r[5] < 6 * (r[1] + r[3] + r[7] + r[9]) - 20) return 0;
    return u;
}

// The runs along d from p: the run containing p (light) and five runs on each side; false when an edge is
// missing within `range` steps on either side or an inner run is longer than maxRun (the outermost runs are cut
// off there). centerOffset receives the offset of the middle of the centre run from p, in steps.
bool ReadRingRuns(const BitMatrix& image, PointI p, PointI d, int range, int maxRun, std::array<int, 11>& runs,
                  double& centerOffset)
{
    if (!image.isIn(p) || image.get(p)) return false;
    int ends[2] = {0, 0};
    for (int side = 0; side < 2; ++side) {
        const PointI step = side ? d : -d;
        PointI q = p;
        bool colour = false;
        int steps = 0, run = 0, count = 0; // count: edges passed
        std::array<int, 5> out{};
        while (count < 6) {
            q = q + step;
            ++steps;
            if (steps > range || !image.isIn(q)) {
                if (count < 5) return false;
                out[4] = run; // the outer dark run may end at the image border
                break;
            }
            const bool c = image.row(q.y)[q.x] != 0;
            if (c == colour) {
                if (++run > maxRun) {
                    if (count < 5) return false;
                    out[4] = run;
                    break; // the outer dark run may continue into dark modules: its width does not matter
                }
                continue;
            }
            if (count == 0)
                ends[side] = steps - 1;
            else
                out[count - 1] = run;
            ++count;
            colour = c;
            run = 1;
        }
        for (int i = 0; i < 5; ++i) runs[side ? 6 + i : 4 - i] = out[i];
    }
    runs[5] = ends[0] + ends[1] + 1;
    centerOffset = (ends[1] - ends[0]) / 2.0;
    return true;
}

// The first index from `from` on whose cell is not of colour `dark`, or `width`. Eight cells at a time: a zero
// byte (for a dark run) or a non-zero byte (for a light one) ends the run.
int RunEnd(const uint8_t* row, int from, int width, bool dark)
{
    constexpr uint64_t ones = 0x0101010101010101ull, highs = 0x8080808080808080ull;
    int x = from;
    if constexpr (std::endian::native == std::endian::little) {
        for (; x + 8 <= width; x += 8) {
            uint64_t w;
            std::memcpy(&w, row + x, 8);
            // the lowest byte of interest has its high bit set, exactly (higher ones may be false hits)
            const uint64_t hits = dark ? (w - ones) & ~w & highs : w;
            if (hits) return x + std::countr_zero(hits) / 8;
        }
    }
    while (x < width && (row[x] != 0) == dark) ++x;
    return x;
}

} // namespace

std::vector<BullsEye> FindBullsEyes(const BitMatrix& image)
{
    std::vector<BullsEye> res;
    const int width = image.width(), height = image.height();

    auto isKnown = [&res](PointF p) {
        for (const auto& b : res)
            if (distance(p, b.center) < 3 * b.moduleSize) return true;
        return false;
    };

    std::array<int, 11> runs{};
    // Rows within 0.4 module distances of the centre show the pattern: every second row is enough down to 2.5
    // pixels per module.
    for (int y = 0; y < height && static_cast<int>(res.size()) < MaxBullsEyes; y += 2) {
        const auto* row = image.row(y);
        // runs of the current row, the last 11 of them in a sliding window ending at x
        int count = 0;
        for (int start = 0, x = 0; start < width; start = x) {
            const bool dark = row[start] != 0;
            x = RunEnd(row, start + 1, width, dark);
            std::copy(runs.begin() + 1, runs.end(), runs.begin());
            runs[10] = x - start;
            // a window ending with a dark run whose light centre is no narrower than the light rings next to it
            if (++count < 11 || !dark || runs[5] + 1 < runs[3] || runs[5] + 1 < runs[7]) continue;
            const double rowRunWidth = RingRunsMatch(runs);
            if (rowRunWidth == 0) continue;

            // the middle of the centre run
            int centreEnd = x;
            for (int i = 10; i > 5; --i) centreEnd -= runs[i];
            PointF c(centreEnd - runs[5] / 2.0, y + 0.5);
            if (isKnown(c)) continue;

            // confirm vertically (recentring y), horizontally (recentring x) and along both diagonals
            int range = 0;
            for (int r : runs) range += r;
            range *= 2;
            // the runs of a turned or skewed bull's-eye stay within this, the light centre up to 2.5 times
            const int maxRun = static_cast<int>(3 * rowRunWidth) + 2;
            std::array<int, 11> r2{};
            double offset;
            bool ok = true;
            double moduleSize = 0, shortest = 1e9, longest = 0;
            constexpr PointI directions[] = {{0, 1}, {1, 0}, {0, 1}, {1, 0}, {1, 1}, {1, -1}};
            for (PointI d : directions) {
                PointI p(static_cast<int>(c.x), static_cast<int>(c.y));
                if (!ReadRingRuns(image, p, d, range, maxRun, r2, offset) || !RingRunsMatch(r2, d.x == 0 || d.y == 0)) {
                    ok = false;
                    break;
                }
                if (d.x == 0) c.y = p.y + 0.5 + offset;
                if (d.y == 0) c.x = p.x + 0.5 + offset;
                // the edges into the outer dark ring lie 2 x 3.715 module distances apart
                const double inner = std::accumulate(r2.begin() + 1, r2.end() - 1, 0) * length(PointF(d));
                if (d.y == 0) moduleSize = inner / (2 * RingEdges[4]);
                shortest = std::min(shortest, inner);
                longest = std::max(longest, inner);
            }
            // rings, not a chance pattern of runs: about the same diameter in every direction
            if (!ok || longest > 1.5 * shortest || isKnown(c)) continue;
            res.push_back({c, moduleSize});
            if (static_cast<int>(res.size()) >= MaxBullsEyes) break;
        }
    }
    return res;
}

namespace {

// The distance from c along the unit vector d to the edge between run `edge - 1` and run `edge` (1-based,
// counted outward from the light centre), in pixels; 0 when it lies beyond maxDist or outside the image.
double EdgeDistance(const BitMatrix& image, PointF c, PointF d, int edge, double maxDist)
{
    constexpr double step = 0.25;
    bool colour = false;
    int count = 0;
    for (double t = 0; t <= maxDist; t += step) {
        PointF p = c + t * d;
        if (!image.isIn(p)) return 0;
        bool v = image.get(p);
        if (t == 0) {
            if (v) return 0;
            continue;
        }
        if (v != colour) {
            colour = v;
            if (++count == edge) return t - step / 2;
        }
    }
    return 0;
}

struct Matrix2
{
    double a, b, c, d; // [a b; c d]
};

} // namespace

namespace {

// Dark pixels around a frame, counted in bins of a quarter module along both axes of the frame: by s (across the
// columns) over all rows and over the upper and the lower rows, and by t (across the rows) over all columns and
// over the left and the right columns. From the bull's-eye outward, the first gap of a module ends the symbol, which
// a quiet zone of at least one module surrounds.
class ExtentHistograms
{
public:
    static constexpr double Reach = 19, BinsPerModule = 4, BandStart = 5; // bands: BandStart .. 14 modules out
    static constexpr int Bins = static_cast<int>(2 * Reach * BinsPerModule);
    enum Band
    {
        All,
        Low, // upper rows, left columns
        High // lower rows, right columns
    };
    std::array<std::array<int, Bins>, 3> byS{}, byT{};

    // Counts the dark pixels; toImage maps symbol coordinates to the image, toSymbol back.
    template <typename TO_IMAGE, typename TO_SYMBOL>
    bool count(const BitMatrix& image, const TO_IMAGE& toImage, const TO_SYMBOL& toSymbol)
    {
        // the pixel box of the square of +-Reach modules
        double minX = 1e18, maxX = -1e18, minY = 1e18, maxY = -1e18;
        for (PointF st : {PointF(-Reach, -Reach), PointF(Reach, -Reach), PointF(Reach, Reach), PointF(-Reach, Reach)}) {
            const PointF p = toImage(st);
            if (!IsPlausible(p)) return false;
            minX = std::min(minX, p.x), maxX = std::max(maxX, p.x);
            minY = std::min(minY, p.y), maxY = std::max(maxY, p.y);
        }
        const int x0 = std::max(0, static_cast<int>(minX)), x1 = std::min(image.width() - 1, static_cast<int>(maxX));
        const int y0 = std::max(0, static_cast<int>(minY)), y1 = std::min(image.height() - 1, static_cast<int>(maxY));
        for (int y = y0; y <= y1; ++y) {
            const auto* row = image.row(y);
            for (int x = x0; x <= x1; ++x) {
                if (!row[x]) continue;
                const PointF st = toSymbol(PointF(x + 0.5, y + 0.5));
                const double s = st.x, t = st.y;
                if (!(std::abs(s) < Reach && std::abs(t) < Reach)) continue;
                if (std::abs(s) >= Reach || std::abs(t) >= Reach) continue;
                const int sBin = static_cast<int>((s + Reach) * BinsPerModule);
                const int tBin = static_cast<int>((t + Reach) * BinsPerModule);
                if (std::abs(t) < 14.5) {
                    ++byS[All][sBin];
                    if (std::abs(t) >= BandStart) ++byS[t < 0 ? Low : High][sBin];
                }
                if (s > -14.5 && s < 15.5) {
                    ++byT[All][tBin];
                    if (std::abs(s - 0.5) >= BandStart) ++byT[s < 0.5 ? Low : High][tBin];
                }
            }
        }
        return true;
    }

    bool count(const BitMatrix& image, const SymbolFrame& frame)
    {
        const double det = cross(frame.dx, frame.dy);
        if (!(std::abs(det) > 1e-9)) return false;
        return count(image, frame, [&frame, det](PointF p) {
            const PointF v = p - frame.center;
            return PointF(cross(v, frame.dy) / det, cross(frame.dx, v) / det);
        });
    }

    // the outer end of the last occupied bin before a module of (nearly) empty bins, from 5 modules out in the
    // direction dir (+-1)
    static std::optional<double> Edge(const std::array<int, Bins>& bins, int dir)
    {
        std::array<int, Bins> sorted = bins;
        std::nth_element(sorted.begin(), sorted.begin() + Bins / 2, sorted.end());
        const int empty = std::max(1, sorted[Bins / 2] / 10);
        const int first = static_cast<int>((Reach + dir * 5) * BinsPerModule);
        int lastFull = first, gap = 0;
        for (int i = first; i >= 0 && i < Bins; i += dir) {
            if (bins[i] > empty) {
                lastFull = i;
                gap = 0;
            } else if (++gap >= BinsPerModule) {
                return (lastFull + (dir > 0 ? 1 : 0)) / BinsPerModule - Reach;
            }
        }
        return {};
    }
};

// The extent of the symbol: nominally the outer edges of the modules of columns 0 and 29 of the even rows, and of
// rows 0 and 32.
constexpr double ExtentLeft = -14.5, ExtentRight = 15.5, ExtentTop = -(16 * RowDistance + 0.5);

// Printers and encoders draw the bull's-eye a few percent larger or smaller than ISO/IEC 16023 says, relative to
// the modules, and rows a little closer or farther apart: the rings give the skew, but the distances of the
// modules along the rows and across them come better from the extent of the symbol. Empty when an edge is not
// found or the result differs from the frame by more than 15 %.
std::optional<SymbolFrame> FitToExtent(const BitMatrix& image, const SymbolFrame& frame)
{
    ExtentHistograms h;
    if (!h.count(image, frame)) return {};
    const auto left = h.Edge(h.byS[h.All], -1), right = h.Edge(h.byS[h.All], 1);
    const auto top = h.Edge(h.byT[h.All], -1), bottom = h.Edge(h.byT[h.All], 1);
    if (!left || !right || !top || !bottom) return {};

    const double kx = (*right - *left) / (ExtentRight - ExtentLeft), ky = (*bottom - *top) / (-2 * ExtentTop);
    if (std::abs(kx - 1) > 0.15 || std::abs(ky - 1) > 0.15) return {};
    return SymbolFrame{frame.center, kx * frame.dx, ky * frame.dy};
}

} // namespace

namespace {

// The corners of the symbol in the coordinates of a histogram (each side the line through its edges in the two
// bands), mapped to the image by toImage; empty when a side is not found.
template <typename TO_IMAGE>
std::optional<QuadrilateralF> SideCorners(const ExtentHistograms& h, const TO_IMAGE& toImage)
{
    using H = ExtentHistograms;
    constexpr double bandMiddle = (H::BandStart + 14) / 2;
    std::optional<double> e[4][2];
    for (int band : {0, 1}) {
        e[0][band] = H::Edge(h.byS[band ? H::High : H::Low], -1); // left, at t = -+bandMiddle
        e[1][band] = H::Edge(h.byS[band ? H::High : H::Low], 1);  // right
        e[2][band] = H::Edge(h.byT[band ? H::High : H::Low], -1); // top, at s = 0.5 -+ bandMiddle
        e[3][band] = H::Edge(h.byT[band ? H::High : H::Low], 1);  // bottom
    }
    for (const auto& side : e)
        if (!side[0] || !side[1]) return {};
    // s = a + b t for the left and right sides, t = a + b (s - 0.5) for the top and bottom ones
    auto line = [&](int side) {
        const double a = (*e[side][0] + *e[side][1]) / 2, b = (*e[side][1] - *e[side][0]) / (2 * bandMiddle);
        return PointF(a, b);
    };
    auto corner = [&](int vertical, int horizontal) -> PointF {
        const PointF v = line(vertical), w = line(horizontal);
        // s = v.x + v.y t, t = w.x + w.y (s - 0.5)
        const double s = (v.x + v.y * (w.x - 0.5 * w.y)) / (1 - v.y * w.y);
        return toImage(PointF(s, w.x + w.y * (s - 0.5)));
    };
    const QuadrilateralF res(corner(0, 2), corner(1, 2), corner(1, 3), corner(0, 3));
    for (const auto& p : res)
        if (!IsPlausible(p)) return {};
    return res;
}

} // namespace

PerspectiveTransform FitPerspective(const BitMatrix& image, const SymbolFrame& frame, bool refine)
{
    const QuadrilateralF nominal(PointF(ExtentLeft, ExtentTop), PointF(ExtentRight, ExtentTop),
                                 PointF(ExtentRight, -ExtentTop), PointF(ExtentLeft, -ExtentTop));
    ExtentHistograms h;
    if (!h.count(image, frame)) return {};
    auto corners = SideCorners(h, frame);
    if (!corners) return {};
    const PerspectiveTransform first(nominal, *corners);
    if (!first.isValid() || !refine) return first;

    // Again in the coordinates of the first estimate, in which the sides lie nearly along the bins: in the frame
    // the sides of a symbol seen at an angle are tilted, and the bands see their outer ends.
    ExtentHistograms h2;
    const PerspectiveTransform back = first.inverse();
    if (!h2.count(image, first, back)) return {};
    auto refined = SideCorners(h2, first);
    if (!refined) return {};
    const PerspectiveTransform second(nominal, *refined);
    return second.isValid() ? second : PerspectiveTransform();
}

std::optional<SymbolFrame> FitSymbolFrame(const BitMatrix& image, const BullsEye& bullsEye)
{
    constexpr int Rays = 32;
    constexpr double Pi = 3.14159265358979323846;
    double maxDist = 8 * bullsEye.moduleSize + 2;
    if (!(bullsEye.moduleSize > 0) || !IsPlausible(bullsEye.center)) return {};

    // A cut through the inner light ring can pass for one through the centre. The centre is the point from which
    // the first edge (into the inner dark ring) is near in every direction; from a point of a light ring it lies
    // far along the ring. So try the candidate and, in 16 directions from it, the middle of the second light run.
    auto farthestFirstEdge = [&](PointF p) {
        double res = 0;
        for (int k = 0; k < Rays / 2; ++k) {
            PointF d(std::cos(k * 4 * Pi / Rays), std::sin(k * 4 * Pi / Rays));
            double e1 = EdgeDistance(image, p, d, 1, maxDist);
            res = std::max(res, e1 ? e1 : maxDist);
        }
        return res;
    };
    PointF c = bullsEye.center;
    double nearest = farthestFirstEdge(c);
    for (int k = 0; k < Rays / 2; ++k) {
        PointF d(std::cos(k * 4 * Pi / Rays), std::sin(k * 4 * Pi / Rays));
        double e2 = EdgeDistance(image, bullsEye.center, d, 2, maxDist);
        double e3 = EdgeDistance(image, bullsEye.center, d, 3, maxDist);
        if (!e2 || !e3) continue;
        PointF p = bullsEye.center + (e2 + e3) / 2 * d;
        if (double f = farthestFirstEdge(p); f < nearest) nearest = f, c = p;
    }
    // the module size from the distances of the edge into the outer dark ring
    std::array<double, Rays / 2> e5s{};
    for (int k = 0; k < Rays / 2; ++k) {
        PointF d(std::cos(k * 4 * Pi / Rays), std::sin(k * 4 * Pi / Rays));
        e5s[k] = EdgeDistance(image, c, d, 5, maxDist);
        if (!e5s[k]) return {};
    }
    std::nth_element(e5s.begin(), e5s.begin() + Rays / 4, e5s.end());
    const double moduleSize = e5s[Rays / 4] / RingEdges[4];
    if (nearest > 2 * RingEdges[0] * moduleSize + 2) return {};
    maxDist = 6 * moduleSize + 2;

    std::array<PointF, Rays> outer{}, inner{};
    for (int pass = 0; pass < 2; ++pass) {
        for (int k = 0; k < Rays; ++k) {
            PointF d(std::cos(k * 2 * Pi / Rays), std::sin(k * 2 * Pi / Rays));
            double e2 = EdgeDistance(image, c, d, 2, maxDist), e3 = EdgeDistance(image, c, d, 3, maxDist);
            double e4 = EdgeDistance(image, c, d, 4, maxDist), e5 = EdgeDistance(image, c, d, 5, maxDist);
            if (!e2 || !e3 || !e4 || !e5) return {};
            outer[k] = ((e4 + e5) / 2) * d;
            inner[k] = ((e2 + e3) / 2) * d;
        }
        if (pass == 0) {
            // Opposite ring points of a circle centred e away from c have their midpoint at (e.d) d on the ray d;
            // over evenly spread rays that averages to e / 2.
            PointF shift;
            for (int k = 0; k < Rays / 2; ++k)
                shift += (outer[k] + outer[k + Rays / 2] + inner[k] + inner[k + Rays / 2]) / 4.0;
            c += 2.0 * shift / (Rays / 2.0);
            if (!image.isIn(c)) return {};
        }
    }

    // least-squares ellipse q^T Q q = 1 around c through the ring points, scaled to unit module distance
    double sxx = 0, sxy = 0, syy = 0, sxxxx = 0, sxxxy = 0, sxxyy = 0, sxyyy = 0, syyyy = 0;
    auto add = [&](PointF p, double radius) {
        const double x = p.x / radius, y = p.y / radius; // points of the circle of radius 1 (module distance units)
        const double xx = x * x, xy = x * y, yy = y * y;
        sxx += xx, sxy += xy, syy += yy;
        sxxxx += xx * xx, sxxxy += xx * xy, sxxyy += xx * yy, sxyyy += xy * yy, syyyy += yy * yy;
    };
    for (int k = 0; k < Rays; ++k) {
        add(outer[k], OuterLightMiddle);
        add(inner[k], InnerLightMiddle);
    }
    // minimise sum (A xx + B 2xy + C yy - 1)^2: normal equations
    const double m[3][3] = {{sxxxx, 2 * sxxxy, sxxyy}, {2 * sxxxy, 4 * sxxyy, 2 * sxyyy}, {sxxyy, 2 * sxyyy, syyyy}};
    const double rhs[3] = {sxx, 2 * sxy, syy};
    auto det3 = [](const double(&a)[3][3]) {
        return a[0][0] * (a[1][1] * a[2][2] - a[1][2] * a[2][1]) - a[0][1] * (a[1][0] * a[2][2] - a[1][2] * a[2][0]) +
               a[0][2] * (a[1][0] * a[2][1] - a[1][1] * a[2][0]);
    };
    const double det = det3(m);
    if (!(std::abs(det) > 1e-12)) return {};
    double q[3];
    for (int i = 0; i < 3; ++i) {
        double mi[3][3];
        for (int r = 0; r < 3; ++r)
            for (int col = 0; col < 3; ++col) mi[r][col] = col == i ? rhs[r] : m[r][col];
        q[i] = det3(mi) / det;
    }
    // Q = [A B; B C] is in units of 1 / px^2 after the scaling above: the ellipse of unit module radius. The frame
    // S with S S^T = Q^-1 maps the unit circle onto it.
    const double qa = q[0], qb = q[1], qc = q[2];
    const double qdet = qa * qc - qb * qb;
    if (!(qa > 0 && qdet > 0)) return {};
    const Matrix2 inv = {qc / qdet, -qb / qdet, -qb / qdet, qa / qdet};
    const double sdet = std::sqrt(inv.a * inv.d - inv.b * inv.c);
    const double st = std::sqrt(inv.a + inv.d + 2 * sdet);
    const Matrix2 s = {(inv.a + sdet) / st, inv.b / st, inv.c / st, (inv.d + sdet) / st};
    // reject strong skew: the axis ratio of the ellipse
    const double tr = inv.a + inv.d, disc = std::sqrt(std::max(0.0, tr * tr / 4 - (inv.a * inv.d - inv.b * inv.c)));
    const double l1 = tr / 2 + disc, l2 = tr / 2 - disc;
    if (!(l2 > 0) || l1 > 1.82 * l2) return {};

    // The rotation: the angle whose orientation modules match best; of a run of equally good angles the middle.
    // The modules are looked for at three scales, as the rings' size relative to them varies by some percent.
    const auto& modules = TheOrientationModules();
    std::array<int, 360> score{};
    int best = 0;
    double bestScale = 1, bestAngle = 0;
    for (double scale : {1.0, 0.95, 1.05}) {
        int scaleBest = 0;
        for (int deg = 0; deg < 360; ++deg) {
            const double a = deg * Pi / 180, ca = std::cos(a) * scale, sa = std::sin(a) * scale;
            const SymbolFrame f{
                c, {s.a * ca + s.b * sa, s.c * ca + s.d * sa}, {-s.a * sa + s.b * ca, -s.c * sa + s.d * ca}};
            int n = 0;
            for (const auto& om : modules) {
                PointF p = f(om.pos);
                if (image.isIn(p) && image.get(p) == om.dark) ++n;
            }
            score[deg] = n;
            scaleBest = std::max(scaleBest, n);
        }
        if (scaleBest <= best) continue;
        // the longest circular run of best scores
        int bestStart = -1, bestLen = 0;
        for (int start = 0; start < 360; ++start) {
            if (score[start] != scaleBest || score[(start + 359) % 360] == scaleBest) continue;
            int len = 0;
            while (len < 360 && score[(start + len) % 360] == scaleBest) ++len;
            if (len > bestLen) bestLen = len, bestStart = start;
        }
        if (bestStart < 0) continue; // all 360 angles equal: no orientation
        best = scaleBest;
        bestScale = scale;
        bestAngle = (bestStart + (bestLen - 1) / 2.0) * Pi / 180;
        if (best == static_cast<int>(modules.size())) break;
    }
    if (best < 16) return {};
    const double ca = std::cos(bestAngle) * bestScale, sa = std::sin(bestAngle) * bestScale;
    const SymbolFrame frame{
        c, {s.a * ca + s.b * sa, s.c * ca + s.d * sa}, {-s.a * sa + s.b * ca, -s.c * sa + s.d * ca}};
    return FitToExtent(image, frame).value_or(frame);
}

namespace {

template <typename MAPPING>
DetectorResult Sample(const BitMatrix& image, const MAPPING& toImage)
{
    const PointF corners[4] = {toImage(PointF(ExtentLeft, ExtentTop)), toImage(PointF(ExtentRight, ExtentTop)),
                               toImage(PointF(ExtentRight, -ExtentTop)), toImage(PointF(ExtentLeft, -ExtentTop))};
    for (const auto& p : corners)
        if (!IsPlausible(p) || p.x < -image.width() || p.y < -image.height() || p.x > 2 * image.width() ||
            p.y > 2 * image.height())
            return {};

    BitMatrix bits(MatrixWidth, MatrixHeight);
    for (int y = 0; y < MatrixHeight; ++y)
        for (int x = 0; x < MatrixWidth; ++x) {
            if (BitNumbers[y][x] == -3) continue;
            const PointF m = ModuleCenter(x, y);
            int votes = 0;
            for (PointF o : {PointF(0, 0), PointF(0.25, 0), PointF(-0.25, 0), PointF(0, 0.25), PointF(0, -0.25)}) {
                const PointF p = toImage(m + o);
                votes += image.isIn(p) && image.get(p);
            }
            if (votes >= 3) bits.set(x, y);
        }
    auto toI = [](PointF p) { return PointI(static_cast<int>(std::lround(p.x)), static_cast<int>(std::lround(p.y))); };
    return {std::move(bits), {toI(corners[0]), toI(corners[1]), toI(corners[2]), toI(corners[3])}};
}

} // namespace

DetectorResult SampleSymbol(const BitMatrix& image, const SymbolFrame& frame) { return Sample(image, frame); }

DetectorResult SampleSymbol(const BitMatrix& image, const PerspectiveTransform& toImage)
{
    if (!toImage.isValid()) return {};
    return Sample(image, toImage);
}

} // namespace Ormix::MaxiCode
