/*
 * Copyright 2026 Ormix developers
 */
#include "PDFReader.h"

#include "LumImagePyramid.h"

#include "BinaryBitmap.h"
#include "BitMatrix.h"
#include "DecoderResult.h"
#include "HybridBinarizer.h"
#include "ImageView.h"
#include "PDFCodewordDecoder.h"
#include "PDFCodewordPatterns.h"
#include "PDFDecoderResultExtra.h"
#include "PDFDetector.h"
#include "PDFErrorCorrection.h"
#include "PDFScanningDecoder.h"
#include "Pattern.h"
#include "PerspectiveTransform.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <memory>
#include <utility>

namespace Ormix::Pdf417 {

namespace {

constexpr FixedPattern<8, 17> START_PATTERN = {8, 1, 1, 1, 1, 1, 1, 3};
constexpr int UPRIGHT_PIXEL_BUDGET = 6'000'000; // per read call
constexpr int MIN_PIXEL_BUDGET = 2'000'000;     // on the smallest pictures
constexpr long long BUDGET_PER_PIXEL = 10;      // in between; the levelling from fitted edges may take half
constexpr int MAX_SYMBOL_MODULES = 17 * 34 + 1; // 30 data columns, row indicators, start and stop pattern
using Runs = std::array<PatternType, 8>;

// Width of a codeword column in pixels from a pair of vertices; `missing` when a point is absent.
int ColumnWidth(const Nullable<ResultPoint>& a, const Nullable<ResultPoint>& b, bool stopPattern, int missing)
{
    if (a == nullptr || b == nullptr) return missing;
    int w = std::abs(static_cast<int>(a.value().x) - static_cast<int>(b.value().x));
    return stopPattern ? w * 17 / 18 : w;
}

int GetMinCodewordWidth(const Detector::Vertices& p)
{
    constexpr int MISSING = std::numeric_limits<int>::max() / 17;
    return std::min({ColumnWidth(p[0], p[4], false, MISSING), ColumnWidth(p[6], p[2], true, MISSING * 17 / 18),
                     ColumnWidth(p[1], p[5], false, MISSING), ColumnWidth(p[7], p[3], true, MISSING * 17 / 18)});
}

int GetMaxCodewordWidth(const Detector::Vertices& p)
{
    return std::max({ColumnWidth(p[0], p[4], false, 0), ColumnWidth(p[6], p[2], true, 0),
                     ColumnWidth(p[1], p[5], false, 0), ColumnWidth(p[7], p[3], true, 0)});
}

// Where the levelled copy of a symbol comes from: the transform from its pixels to the detector's matrix.
struct UprightFrame
{
    PerspectiveTransform toSource;
    int width = 0, height = 0;
};

// The symbol between the outer corners of its start and stop patterns, in a frame where its rows are level (a
// tilted or perspective symbol), with a quiet zone and at least 3 pixels per module. Without a stop pattern the
// rows are taken square to the start pattern's outer edge, up to the image border. Invalid when the corners do
// not form a plausible quadrilateral.
UprightFrame UprightFrameOf(const BitMatrix& bits, const Detector::Vertices& v, double tilt = 0)
{
    for (int i : {0, 1, 4})
        if (v[i] == nullptr) return {};
    PointF tl = v[0].value(), bl = v[1].value();
    double moduleSize = distance(PointF(v[4].value()), tl) / 17;
    if (!(moduleSize >= 0.5) || distance(tl, bl) < 1) return {};
    PointF tr, br;
    if (v[2] != nullptr && v[3] != nullptr) {
        tr = v[2].value();
        br = v[3].value();
    } else {
        auto down = normalized(bl - tl);
        // (0, 1) down gives (1, 0) to the right; under perspective the rows may slope against that by `tilt`.
        PointF right(down.y * std::cos(tilt) - down.x * std::sin(tilt),
                     -down.x * std::cos(tilt) - down.y * std::sin(tilt));
        double length = 0;
        for (auto p : {tl, bl}) {
            double t = 1e9;
            if (right.x > 1e-9) t = std::min(t, (bits.width() - 1 - p.x) / right.x);
            if (right.x < -1e-9) t = std::min(t, -p.x / right.x);
            if (right.y > 1e-9) t = std::min(t, (bits.height() - 1 - p.y) / right.y);
            if (right.y < -1e-9) t = std::min(t, -p.y / right.y);
            length = std::max(length, t);
        }
        length = std::min(length, MAX_SYMBOL_MODULES * moduleSize);
        if (!(length > 17 * moduleSize)) return {};
        tr = tl + length * right;
        br = bl + length * right;
    }
    double w = std::max(distance(tl, tr), distance(bl, br));
    double h = std::max(distance(tl, bl), distance(tr, br));
    // At least 3 pixels per module where that stays within MAX_PIXELS, never
    // below the source's own resolution.
    constexpr double MAX_PIXELS = 1.5e6;
    double scale = std::clamp(std::min(3 / moduleSize, std::sqrt(MAX_PIXELS / (w * h + 1))), 1.0, 4.0);
    w *= scale;
    h *= scale;
    double margin = std::ceil(4 * moduleSize * scale);
    constexpr double MAX_SIDE = 4096;
    if (!(w > 0 && h > 0 && w + 2 * margin < MAX_SIDE && h + 2 * margin < MAX_SIDE &&
          (w + 2 * margin) * (h + 2 * margin) < 2 * MAX_PIXELS))
        return {};
    QuadrilateralF dst({margin, margin}, {margin + w, margin}, {margin + w, margin + h}, {margin, margin + h});
    // The corners are pixel positions; their pixels' centres are half a pixel further in.
    QuadrilateralF src(tl + PointF(0.5, 0.5), tr + PointF(0.5, 0.5), br + PointF(0.5, 0.5), bl + PointF(0.5, 0.5));
    UprightFrame frame{PerspectiveTransform(dst, src), static_cast<int>(w + 2 * margin),
                       static_cast<int>(h + 2 * margin)};
    if (!frame.toSource.isValid()) return {};
    return frame;
}

// Calls f(x, y, p) for every pixel of the frame with p its centre's position in the detector's matrix. The
// transform is evaluated exactly every STEP pixels along a row and interpolated in between (the deviation of a
// mild perspective over STEP pixels is far below a pixel).
template <typename F>
void ForEachSourcePoint(const UprightFrame& frame, F f)
{
    constexpr int STEP = 8;
    for (int y = 0; y < frame.height; ++y) {
        PointF a = frame.toSource(PointF(0.5, y + 0.5));
        for (int x0 = 0; x0 < frame.width; x0 += STEP) {
            int n = std::min(STEP, frame.width - x0);
            PointF b = frame.toSource(PointF(x0 + n + 0.5, y + 0.5));
            PointF d = (b - a) / n;
            for (int i = 0; i < n; ++i) f(x0 + i, y, a + i * d);
            a = b;
        }
    }
}

// The levelled copy sampled from the black-and-white matrix (nearest pixel).
BitMatrix SampleBits(const BitMatrix& bits, const UprightFrame& frame)
{
    BitMatrix res(frame.width, frame.height);
    ForEachSourcePoint(frame, [&](int x, int y, PointF p) {
        if (bits.isIn(p) && bits.get(p)) res.set(x, y);
    });
    return res;
}

// The levelled copy sampled from the luminance (bilinear) and binarized on its own, which keeps far more of
// small, blurred modules than resampling black and white. rotation is the turn from the view to the detector's
// matrix (of size W x H).
LumImage SampleLuminance(const ImageView& view, const UprightFrame& frame, int rotation, int W, int H)
{
    LumImage res(frame.width, frame.height);
    const int vw = view.width(), vh = view.height();
    const int channel = view.pixStride() == 1 ? 0 : greenIndex(view.format());
    auto at = [&](int x, int y) { return view.data(std::clamp(x, 0, vw - 1), std::clamp(y, 0, vh - 1))[channel]; };
    ForEachSourcePoint(frame, [&](int x, int y, PointF p) {
        uint8_t& out = *res.data(x, y);
        // Back into the view: the turns map pixel centres (x + .5, y + .5) exactly.
        PointF q = p;
        switch (rotation) {
        case 90:
            q = {H - p.y, p.x};
            break;
        case 180:
            q = {W - p.x, H - p.y};
            break;
        case 270:
            q = {p.y, W - p.x};
            break;
        default:
            break;
        }
        double fx = q.x - 0.5, fy = q.y - 0.5;
        if (!(fx > -2 && fy > -2 && fx < vw + 1 && fy < vh + 1)) {
            out = 255;
            return;
        }
        int x0 = static_cast<int>(std::floor(fx)), y0 = static_cast<int>(std::floor(fy));
        double ax = fx - x0, ay = fy - y0;
        double top = at(x0, y0) * (1 - ax) + at(x0 + 1, y0) * ax;
        double bottom = at(x0, y0 + 1) * (1 - ax) + at(x0 + 1, y0 + 1) * ax;
        out = static_cast<uint8_t>(top * (1 - ay) + bottom * ay + 0.5);
    });
    return res;
}

// Follows a long edge of a symbol from the start pattern's outer corner along `right`, `out` pointing away from
// the symbol: window by window, the outermost black pixel near the line predicted so far. The end of the edge (the
// last window with black near the line) goes to `end`; false when the edge is too short to be a symbol's.
bool TraceEdge(const BitMatrix& bits, PointF corner, PointF right, PointF out, double moduleSize, PointF& end)
{
    const double window = 6 * moduleSize, reach = 3 * moduleSize;
    // Pixel steps, coarser for large modules: at most 12 x 24 samples per window.
    const double tStep = std::max(1.0, moduleSize / 2), eStep = std::max(0.5, moduleSize / 4);
    // Least-squares line e = a + b t through the edge points (t along `right`, e along `out`), from (0, 0).
    double n = 1, st = 0, se = 0, stt = 0, ste = 0;
    double lastT = 0;
    int misses = 0;
    const int windows = static_cast<int>(MAX_SYMBOL_MODULES * moduleSize / window);
    for (int k = 0; k < windows && misses < 2; ++k) {
        double t0 = 2 * moduleSize + k * window;
        double det = n * stt - st * st;
        double b = det > 1e-9 ? std::clamp((n * ste - st * se) / det, -0.35, 0.35) : 0;
        double a = (se - b * st) / n;
        double best = -1e9, bestT = 0, blackT = -1;
        for (double t = t0; t < t0 + window; t += tStep) {
            double pred = a + b * t;
            for (double e = pred + reach; e > pred - reach; e -= eStep) {
                PointF p = corner + t * right + e * out;
                if (bits.isIn(p) && bits.get(p)) {
                    blackT = t;
                    if (e > best) {
                        best = e;
                        bestT = t;
                    }
                    break;
                }
            }
        }
        if (best == -1e9) {
            ++misses;
            continue;
        }
        misses = 0;
        n += 1;
        st += bestT;
        se += best;
        stt += bestT * bestT;
        ste += bestT * best;
        lastT = blackT + 3 * moduleSize;
    }
    if (lastT < 34 * moduleSize) return false;
    double det = n * stt - st * st;
    double b = det > 1e-9 ? (n * ste - st * se) / det : 0;
    double a = (se - b * st) / n;
    end = corner + lastT * right + (a + b * lastT) * out;
    return IsPlausible(end);
}

// A straight edge of a symbol: from origin along direction, as far as extent.
struct EdgeLine
{
    PointF origin, direction;
    double extent = 0;
};

// The straight lines a long edge of a symbol may follow from near the start pattern's outer corner (a perspective
// view keeps it straight), at whatever slope against the start pattern: within 55 degrees of `right` and a few
// modules of the corner. A line's score is the black samples in a band just inside the symbol less those in a band
// just outside; its extent is where the black inside ends (a gap no row has).
class EdgeProbe
{
public:
    static constexpr int ANGLES = 75; // coarse angles from -55 degrees in steps of 1.5
    static constexpr double angle(int i) { return -55 + 1.5 * i; }

    EdgeProbe(const BitMatrix& bits, PointF corner, PointF right, PointF out, double moduleSize)
        : _bits(bits), _corner(corner), _right(right), _out(out), _moduleSize(moduleSize),
          _tStep(std::max(1.0, moduleSize / 2))
    {
        for (int i = 0; i < ANGLES; ++i) {
            _best[i] = -1e9;
            for (double o = -6; o <= 6; o += 1) {
                double s = score(angle(i), o, 40 * moduleSize, nullptr);
                if (s > _best[i]) {
                    _best[i] = s;
                    _offset[i] = o;
                }
            }
        }
    }

    // The points sampled so far (each a few pixel lookups).
    int samples() const { return _samples; }

    // The score over the first 40 modules at coarse angle i (its best offset); enough for an edge or not.
    double coarseScore(int i) const { return _best[i]; }
    bool plausible(int i) const { return _best[i] > 0.1 * 38 * _moduleSize / _tStep; }

    // The line refined around coarse angle i over the edge's whole length (the most evidence, not the densest
    // start); false when it is too short for a symbol.
    bool refine(int i, EdgeLine& line) const
    {
        const double maxLength = MAX_SYMBOL_MODULES * _moduleSize;
        double best = -1e9, bestAngle = angle(i), bestOffset = _offset[i];
        for (double a = angle(i) - 1.5; a <= angle(i) + 1.5; a += 0.25)
            for (double o = _offset[i] - 1; o <= _offset[i] + 1; o += 0.5) {
                double s = score(a, o, maxLength, nullptr);
                if (s > best) {
                    best = s;
                    bestAngle = a;
                    bestOffset = o;
                }
            }
        line.direction = direction(bestAngle);
        line.origin = _corner + bestOffset * _moduleSize * _out;
        score(bestAngle, bestOffset, maxLength, &line.extent);
        line.extent += _tStep;
        return line.extent >= 34 * _moduleSize;
    }

private:
    PointF direction(double degrees) const
    {
        constexpr double DEG = 3.14159265358979323846 / 180;
        return std::cos(degrees * DEG) * _right + std::sin(degrees * DEG) * _out;
    }

    // Along the line through corner + offset modules * out, up to `length` or the end of the black inside.
    double score(double degrees, double offset, double length, double* extent) const
    {
        auto blackAt = [&](PointF p) { return _bits.isIn(p) && _bits.get(p); };
        const PointF dir = direction(degrees), in = _moduleSize * _out;
        const PointF origin = _corner + offset * in;
        const double maxGap = 12 * _moduleSize;
        int inside = 0, outside = 0;
        double lastBlack = 0;
        for (double t = 2 * _moduleSize; t < length && t - lastBlack < maxGap; t += _tStep) {
            ++_samples;
            PointF p = origin + t * dir;
            bool black = blackAt(p - in) || blackAt(p - 2 * in) || blackAt(p - 3 * in);
            if (black) lastBlack = t;
            inside += black;
            outside += blackAt(p + in) || blackAt(p + 2 * in);
        }
        if (extent) *extent = lastBlack;
        return static_cast<double>(inside - outside);
    }

    const BitMatrix& _bits;
    PointF _corner, _right, _out;
    double _moduleSize, _tStep;
    std::array<double, ANGLES> _best{}, _offset{};
    mutable int _samples = 0;
};

// The top and bottom edges of a symbol from its start pattern's outer corners: the pair of lines with the most
// evidence that slope alike (a perspective view makes them converge, by far less than they may slope against the
// start pattern); false when there is no such pair. The samples taken are charged to budget, like pixels resampled.
bool FitEdgeLines(const BitMatrix& bits, PointF tl, PointF bl, PointF right, PointF down, double moduleSize,
                  EdgeLine& top, EdgeLine& bottom, int& budget)
{
    constexpr int MAX_CONVERGENCE = 10; // coarse steps: 15 degrees
    EdgeProbe upper(bits, tl, right, -1 * down, moduleSize), lower(bits, bl, right, down, moduleSize);
    int bestTop = -1, bestBottom = -1;
    double best = -1e9;
    for (int i = 0; i < EdgeProbe::ANGLES; ++i) {
        if (!upper.plausible(i)) continue;
        // The top edge's angle turns towards -down, the bottom's towards down: the same slope is the mirrored index.
        int mirrored = EdgeProbe::ANGLES - 1 - i;
        for (int j = std::max(0, mirrored - MAX_CONVERGENCE);
             j <= std::min(EdgeProbe::ANGLES - 1, mirrored + MAX_CONVERGENCE); ++j)
            if (lower.plausible(j) && upper.coarseScore(i) + lower.coarseScore(j) > best) {
                best = upper.coarseScore(i) + lower.coarseScore(j);
                bestTop = i;
                bestBottom = j;
            }
    }
    bool found = bestTop >= 0 && upper.refine(bestTop, top) && lower.refine(bestBottom, bottom);
    budget = std::max(0, budget - upper.samples() - lower.samples());
    return found && budget > 0;
}

// How far the start pattern's wide bar goes on beyond a corner the detector found (its rows near the ends may not
// have matched): the distance along `along` that its middle stays black, at most `limit`.
double BarExtension(const BitMatrix& bits, PointF corner, PointF inner, PointF along, double limit)
{
    PointF middle = corner + (4.0 / 17) * (inner - corner);
    PointF halfBar = (2.0 / 17) * (inner - corner);
    auto blackAt = [&](PointF p) { return bits.isIn(p) && bits.get(p); };
    double last = 0;
    for (double s = 1; s <= limit && s - last <= 2; s += 1) {
        PointF p = middle + s * along;
        if (blackAt(p) || blackAt(p - halfBar) || blackAt(p + halfBar)) last = s;
    }
    return last;
}

// Reads a symbol once more from its levelled copy; an empty result when that does not decode. The outer corners
// of the start pattern found there and of the stop pattern (or estimated from the symbol width) go to corners
// (start top, start bottom, stop top, stop bottom), in the detector's matrix.
DecoderResult DecodeUpright(const BinaryBitmap& image, const Detector::Result& detected, const Detector::Vertices& v,
                            int& budget, int& fitBudget, std::array<PointF, 4>& corners)
{
    const BitMatrix& bits = *detected.bits;
    UprightFrame frame;
    // The outer corners of a stop pattern the levelled copy showed, in the detector's matrix, read or not.
    bool stopInFrame = false, looseWidths = false;
    std::array<PointF, 2> frameStop;
    auto decode = [&](const BitMatrix& upright) -> DecoderResult {
        auto found = Detector::Detect(upright, false, false);
        if (found.points.empty() || found.rotation != 0) return {};
        const auto& up = found.points.front();
        // A levelling from fitted edges leaves the codewords' widths uneven along the rows: accept a wider range
        // than the start pattern's width there.
        auto res = looseWidths
                       ? ScanningDecoder::Decode(upright, up[4], up[5], up[6], up[7], GetMinCodewordWidth(up) * 2 / 3,
                                                 GetMaxCodewordWidth(up) * 4 / 3)
                       : ScanningDecoder::Decode(upright, up[4], up[5], up[6], up[7], GetMinCodewordWidth(up),
                                                 GetMaxCodewordWidth(up));
        // A stop pattern over most of the start pattern's height, not a look-alike in a few rows of data.
        if (up[2] != nullptr && up[3] != nullptr &&
            up[3].value().y - up[2].value().y >= 0.5 * (up[1].value().y - up[0].value().y)) {
            stopInFrame = true;
            for (int i : {0, 1})
                frameStop[i] = frame.toSource(PointF(up[2 + i].value()) + PointF(0.5, 0.5)) - PointF(0.5, 0.5);
        }
        if (!res.isValid()) return {};
        auto extra = std::dynamic_pointer_cast<DecoderResultExtra>(res.extra());
        for (int i : {0, 1}) {
            PointF corner = up[2 + i] != nullptr ? PointF(up[2 + i].value())
                            : extra && extra->symbolWidthEstimate > 0
                                ? PointF(up[i].value()) + PointF(extra->symbolWidthEstimate, 0)
                                : PointF(upright.width() - 1, up[i].value().y);
            corners[2 + i] = frame.toSource(corner + PointF(0.5, 0.5)) - PointF(0.5, 0.5);
            corners[i] = frame.toSource(PointF(up[i].value()) + PointF(0.5, 0.5)) - PointF(0.5, 0.5);
        }
        return res;
    };
    const ImageView& view = image.buffer();
    const bool useLuminance =
        !image.inverted() && view.data() && (view.pixStride() == 1 || view.format() != ImageFormat::None);
    // Without a stop pattern the slope of the rows is a guess: try a few around the start pattern's normal.
    const bool hasStop = v[2] != nullptr && v[3] != nullptr;
    constexpr double DEG = 3.14159265358979323846 / 180;
    auto attempt = [&](const Detector::Vertices& vertices, double tilt) -> DecoderResult {
        frame = UprightFrameOf(bits, vertices, tilt * DEG);
        if (!frame.toSource.isValid()) return {};
        if (budget < frame.width * frame.height) {
            budget = 0;
            return {};
        }
        budget -= frame.width * frame.height;
        if (useLuminance) {
            auto lum = SampleLuminance(view, frame, detected.rotation, bits.width(), bits.height());
            HybridBinarizer binarizer(lum);
            if (const BitMatrix* upright = binarizer.getBitMatrix()) return decode(*upright);
            return {};
        }
        return decode(SampleBits(bits, frame));
    };
    for (double tilt : {0., 4., -4., 8., -8.}) {
        if (hasStop && tilt != 0) break;
        auto res = attempt(v, tilt);
        if (res.isValid()) return res;
        if (budget <= 0) return {};
    }
    if (hasStop) return {};
    // The far side's slope and height unknown (strong perspective): take the corners where the symbol's top and
    // bottom edges, followed from the start pattern, end.
    for (int i : {0, 1, 4})
        if (v[i] == nullptr) return {};
    Detector::Vertices traced = v;
    PointF tl = v[0].value(), bl = v[1].value();
    double moduleSize = distance(PointF(v[4].value()), tl) / 17;
    if (!(moduleSize >= 0.5) || distance(tl, bl) < 1) return {};
    auto down = normalized(bl - tl);
    PointF right(down.y, -down.x);
    PointF tr, br;
    if (TraceEdge(bits, tl, right, -1 * down, moduleSize, tr) && TraceEdge(bits, bl, right, down, moduleSize, br)) {
        traced[2] = ResultPoint(tr);
        traced[3] = ResultPoint(br);
        auto res = attempt(traced, 0);
        if (res.isValid() || budget <= 0) return res;
    }
    // Rows far off the start pattern's normal (a strong perspective): each edge as one straight line, from the
    // ends of the start pattern's wide bar.
    if (v[5] == nullptr) return {};
    {
        double limit = std::max(8 * moduleSize, distance(tl, bl) / 2);
        double up = BarExtension(bits, tl, v[4].value(), -1 * down, limit);
        double below = BarExtension(bits, bl, v[5].value(), down, limit);
        for (int i : {0, 4}) traced[i] = ResultPoint(PointF(v[i].value()) - up * down);
        for (int i : {1, 5}) traced[i] = ResultPoint(PointF(v[i].value()) + below * down);
        tl = traced[0].value();
        bl = traced[1].value();
    }
    // This search and its levelled copies draw on a share of the budget of their own: on a picture of many
    // candidates it may not take all.
    if (fitBudget <= 0) return {};
    struct Share
    {
        int &budget, &share;
        const int outer, start;
        ~Share()
        {
            int used = start - budget;
            share -= used;
            budget = outer - used;
        }
    } slice{budget, fitBudget, budget, std::min(budget, fitBudget)};
    budget = slice.start;
    looseWidths = true;
    // The edges end together at the far side; the longer one is the one less hidden by noise or clutter there.
    EdgeLine top, bottom;
    if (!FitEdgeLines(bits, tl, bl, right, down, moduleSize, top, bottom, budget)) return {};
    // Each edge to its own end, then (when one end looks hidden) both to the longer one's; each time once more
    // with the far corners of a stop pattern the levelled copy shows, which the perspective of the first
    // levelling may not have placed right.
    const double longer = std::max(top.extent, bottom.extent);
    for (bool same : {false, true}) {
        if (same && std::min(top.extent, bottom.extent) > 0.95 * longer) break;
        tr = top.origin + (same ? longer : top.extent) * top.direction;
        br = bottom.origin + (same ? longer : bottom.extent) * bottom.direction;
        if (!IsPlausible(tr) || !IsPlausible(br)) return {};
        traced[2] = ResultPoint(tr);
        traced[3] = ResultPoint(br);
        stopInFrame = false;
        auto res = attempt(traced, 0);
        if (res.isValid() || budget <= 0) return res;
        if (stopInFrame && IsPlausible(frameStop[0]) && IsPlausible(frameStop[1])) {
            traced[2] = ResultPoint(frameStop[0]);
            traced[3] = ResultPoint(frameStop[1]);
            res = attempt(traced, 0);
            if (res.isValid() || budget <= 0) return res;
        }
    }
    return {};
}

void DecodeDetected(const BinaryBitmap& image, const Detector::Result& detected, bool multiple, bool reportErrors,
                    int& uprightBudget, int& fitBudget, Results& results)
{
    const BitMatrix& bits = *detected.bits;
    const int W = bits.width(), H = bits.height();

    auto rotate = [&](PointI p) -> PointI {
        switch (detected.rotation) {
        case 90:
            return {H - 1 - p.y, p.x};
        case 180:
            return {W - 1 - p.x, H - 1 - p.y};
        case 270:
            return {p.y, W - 1 - p.x};
        default:
            return p;
        }
    };

    // The symbols read from a levelled copy: a tilted or sheared start pattern may have been found in pieces, one
    // candidate each, and the pieces within a symbol read already are not read again.
    std::vector<QuadrilateralF> levelledSymbols;
    auto withinLevelled = [&](const Detector::Vertices& v) {
        return v[0] != nullptr && v[1] != nullptr &&
               std::any_of(levelledSymbols.begin(), levelledSymbols.end(), [&](const QuadrilateralF& q) {
                   return IsInside(PointF(v[0].value()), q) && IsInside(PointF(v[1].value()), q);
               });
    };
    for (const auto& points : detected.points) {
        if (withinLevelled(points)) continue;
        auto decoderResult = ScanningDecoder::Decode(bits, points[4], points[5], points[6], points[7],
                                                     GetMinCodewordWidth(points), GetMaxCodewordWidth(points));
        std::array<PointF, 4> levelledCorners;
        bool levelled = false;
        bool withoutStop = false;
        if (!decoderResult.isValid() && points[6] != nullptr && points[7] != nullptr) {
            // A stop pattern found in the data of a symbol (a compact one has none, only a bar) misleads the
            // decoder about the symbol's width: read once more from the start pattern alone.
            auto startOnly = points;
            for (int i : {2, 3, 6, 7}) startOnly[i] = {};
            auto second = ScanningDecoder::Decode(bits, points[4], points[5], {}, {}, GetMinCodewordWidth(startOnly),
                                                  GetMaxCodewordWidth(startOnly));
            if (second.isValid()) {
                decoderResult = std::move(second);
                withoutStop = true;
            }
        }
        if (!decoderResult.isValid() && uprightBudget > 0) {
            // A tilted or distorted symbol: read it once more with its rows levelled.
            auto second = DecodeUpright(image, detected, points, uprightBudget, fitBudget, levelledCorners);
            if (second.isValid()) {
                decoderResult = std::move(second);
                levelled = true;
            }
        }
        if (!decoderResult.isValid(reportErrors)) continue;

        auto point = [&](int i) {
            return PointI(static_cast<int>(points[i].value().x), static_cast<int>(points[i].value().y));
        };
        auto clamped = [&](PointF p) {
            return PointI(std::clamp(static_cast<int>(p.x), 0, W - 1), std::clamp(static_cast<int>(p.y), 0, H - 1));
        };
        // A levelled symbol's start pattern where its levelled copy showed it (the candidate may be a piece of it).
        auto startCorner = [&](int i) {
            return levelled && IsPlausible(levelledCorners[i]) ? clamped(levelledCorners[i]) : point(i);
        };
        // A stop pattern that was not found: its corner follows from the symbol width the decoder measured, or,
        // without that (a failed symbol), from the image edge, which is where the decoder took that side from.
        auto stopCorner = [&](int i) {
            if (points[i] != nullptr && !withoutStop) return point(i);
            if (levelled) {
                auto p = levelledCorners[i];
                if (!IsPlausible(p)) p = PointF(W - 1, point(i - 2).y);
                return clamped(p);
            }
            auto start = point(i - 2);
            auto extra = std::dynamic_pointer_cast<DecoderResultExtra>(decoderResult.extra());
            int x = extra && extra->symbolWidthEstimate > 0 ? start.x + extra->symbolWidthEstimate : W - 1;
            return PointI(std::clamp(x, 0, W - 1), std::clamp(start.y, 0, H - 1));
        };
        if (levelled)
            levelledSymbols.emplace_back(PointF(startCorner(0)), PointF(stopCorner(2)), PointF(stopCorner(3)),
                                         PointF(startCorner(1)));
        Position position(rotate(startCorner(0)), rotate(stopCorner(2)), rotate(stopCorner(3)), rotate(startCorner(1)));
        results.emplace_back(std::move(decoderResult), std::move(position), BarcodeFormat::PDF417);
        if (!multiple) break;
    }
}

Results DoDecode(const BinaryBitmap& image, bool multiple, bool scanRotated, bool reportErrors)
{
    Results results;
    // Levelled re-reads (each one a resampled copy) cost far more than a plain one: a picture full of
    // start-pattern-like candidates gets a few of them, not one per candidate.
    // The budget follows the picture's size (a small picture holds few symbols), up to a ceiling.
    long long pixels = static_cast<long long>(image.width()) * image.height();
    int uprightBudget = static_cast<int>(
        std::clamp(BUDGET_PER_PIXEL * pixels, static_cast<long long>(MIN_PIXEL_BUDGET), 1LL * UPRIGHT_PIXEL_BUDGET));
    int fitBudget = uprightBudget / 2;
    if (multiple) {
        for (const auto& detected : Detector::DetectAll(image, scanRotated))
            DecodeDetected(image, detected, true, reportErrors, uprightBudget, fitBudget, results);
    } else {
        auto detected = Detector::Detect(image, false, scanRotated);
        if (!detected.points.empty())
            DecodeDetected(image, detected, false, reportErrors, uprightBudget, fitBudget, results);
    }
    return results;
}

// The grey image enlarged twice (bilinear), inverted for a light-on-dark pass: binarized on its own, its thin
// bars of small or blurred modules survive where the image's own matrix lost them. Empty when the image has no
// luminance or is too large to enlarge.
LumImage Enlarged(const ImageView& view, bool inverted)
{
    constexpr int MAX_SOURCE_PIXELS = 2'500'000;
    if (static_cast<long long>(view.width()) * view.height() > MAX_SOURCE_PIXELS) return {};
    return Upscaled(view, 2, inverted);
}

// The grey image with its edges steepened (an unsharp mask over a Gaussian of one pixel), which restores some of
// the contrast of blurred thin bars.
LumImage Sharpened(const ImageView& view)
{
    const int w = view.width(), h = view.height(), ps = view.pixStride();
    const int channel = ps == 1 ? 0 : greenIndex(view.format());
    constexpr std::array<int, 5> KERNEL = {1, 4, 6, 4, 1};
    std::vector<int> rows(static_cast<size_t>(w) * h); // blurred along the rows, times 16
    for (int y = 0; y < h; ++y) {
        const uint8_t* in = view.data(0, y) + channel;
        for (int x = 0; x < w; ++x) {
            int sum = 0;
            for (int k = 0; k < 5; ++k) sum += KERNEL[k] * in[std::clamp(x + k - 2, 0, w - 1) * ps];
            rows[static_cast<size_t>(y) * w + x] = sum;
        }
    }
    LumImage res(w, h);
    for (int y = 0; y < h; ++y) {
        const uint8_t* in = view.data(0, y) + channel;
        uint8_t* out = res.data(0, y);
        for (int x = 0; x < w; ++x) {
            int sum = 0;
            for (int k = 0; k < 5; ++k)
                sum += KERNEL[k] * rows[static_cast<size_t>(std::clamp(y + k - 2, 0, h - 1)) * w + x];
            int v = in[x * ps];
            out[x] = static_cast<uint8_t>(std::clamp(2 * v - (sum + 128) / 256, 0, 255));
        }
    }
    return res;
}

CodeWord ReadCodeWordAt(BitMatrixCursor<PointT<double>>& cur, int expectedCluster)
{
    auto np = NormalizedPattern<8, 17>(ViewOf(cur.readPattern<Runs>()));
    int cluster = ClusterOf(np);
    int code = -1;
    if (expectedCluster == -1 || cluster == expectedCluster) code = CodewordDecoder::GetCodeword(ToInt(np));
    return {cluster, code};
}

} // namespace

CodeWord ReadCodeWord(BitMatrixCursor<PointT<double>>& cur, int expectedCluster)
{
    auto start = cur;
    auto res = ReadCodeWordAt(cur, expectedCluster);
    if (res) return res;
    // Retry one pixel to either side of the row: a scan line close to a row boundary may cross into the next row.
    for (auto side : {start.leftSide(), start.rightSide()}) {
        auto c = start;
        c.p += side;
        if (!c.isIn()) continue;
        c.setDirection(c.d);
        auto r = ReadCodeWordAt(c, expectedCluster);
        if (r) {
            cur = c;
            return r;
        }
    }
    return res;
}

SymbolInfo ReadSymbolInfo(BitMatrixCursor<PointT<double>> topCur, PointT<double> rowSkip, int colWidth, int width,
                          int height)
{
    SymbolInfo res;
    res.width = width;
    res.height = height;
    res.columnWidth = colWidth;
    int rowsUpper = 0, rowsLower = 0;
    int clusterMask = 0;
    // Every step moves by one module (at least a pixel) across the rows: at most height / 2 steps.
    for (auto start = topCur.p + rowSkip / 2; clusterMask != 0b111 && maxAbsComponent(start - topCur.p) < height / 2;
         start += rowSkip) {
        auto cur = topCur;
        cur.p = start;
        auto pat = cur.readPatternFromBlack<Runs>(1, colWidth + 2);
        if (!IsPattern(ViewOf(pat), START_PATTERN)) break;
        auto cw = ReadCodeWord(cur);
        if (!cw) continue;
        if (res.firstRow == -1) res.firstRow = (cw.code / 30) * 3 + cw.cluster / 3;
        switch (cw.cluster) {
        case 0:
            rowsUpper = cw.code % 30;
            break;
        case 3:
            res.ecLevel = (cw.code % 30) / 3;
            rowsLower = cw.code % 3;
            break;
        case 6:
            res.columns = (cw.code % 30) + 1;
            break;
        }
        clusterMask |= 1 << (cw.cluster / 3);
    }
    if ((clusterMask & 0b11) == 0b11) res.rows = 3 * rowsUpper + rowsLower + 1;
    return res;
}

SymbolInfo DetectSymbol(BitMatrixCursor<PointT<double>> topCur, int width, int height)
{
    auto pat = BitMatrixCursor<PointT<double>>(topCur).readPatternFromBlack<Runs>(1, width / 3);
    if (!IsPattern(ViewOf(pat), START_PATTERN)) return {};

    int colWidth = Sum(pat);
    auto rowSkip = std::max(colWidth / 17, 1) * bresenhamDirection(topCur.rightSide());
    auto top = ReadSymbolInfo(topCur, rowSkip, colWidth, width, height);
    auto bottomCur = topCur;
    bottomCur.p += (height - 1) * topCur.rightSide();
    auto bottom = ReadSymbolInfo(bottomCur, -rowSkip, colWidth, width, height);

    SymbolInfo res = top;
    res.lastRow = bottom.firstRow;
    res.rowHeight = static_cast<float>(height) / static_cast<float>(std::abs(res.lastRow - res.firstRow) + 1);
    if (top.columns != bottom.columns) res.columns = (width + colWidth / 2) / colWidth - 4;
    return res;
}

std::vector<int> ReadCodeWords(BitMatrixCursor<PointT<double>> topCur, SymbolInfo info)
{
    auto rowSkip = topCur.rightSide();
    auto startCur = topCur;
    if (info.firstRow > info.lastRow) {
        // The rows count upwards in this orientation.
        startCur.p += (info.height - 1) * rowSkip;
        rowSkip = -rowSkip;
        std::swap(info.firstRow, info.lastRow);
    }
    std::vector<int> codewords(info.rows * info.columns, -1);
    if (!info.isValid()) return codewords;
    int maxColWidth = info.columnWidth * 3 / 2;
    for (int row = info.firstRow; row < std::min(info.rows, info.lastRow + 1); ++row) {
        int cluster = (row % 3) * 3;
        auto cur = startCur;
        cur.p += static_cast<int>((row - info.firstRow + 0.5) * info.rowHeight) * rowSkip;
        cur.stepToEdge(8 + cur.isWhite(), maxColWidth); // skip the start pattern
        ReadCodeWord(cur, cluster);                     // the left row indicator
        for (int col = 0; col < info.columns && cur.isIn(); ++col)
            codewords[row * info.columns + col] = ReadCodeWord(cur, cluster).code;
    }
    return codewords;
}

DecoderResult DecodeGrid(BitMatrixCursor<PointT<double>> cur, int width, int height, bool* validInfo)
{
    auto info = DetectSymbol(cur, width, height);
    if (validInfo) *validInfo = info.isValid();
    if (!info.isValid()) return {};
    auto codewords = ReadCodeWords(cur, info);
    int ecCount = 2 << info.ecLevel;
    // Unread cells are erasures; a grid with more of them than can be corrected is no symbol here (an all-blank
    // grid would otherwise decode as zeros).
    std::vector<int> erasures;
    for (int k = 0; k < static_cast<int>(codewords.size()); ++k)
        if (codewords[k] == -1) {
            erasures.push_back(k);
            codewords[k] = 0;
        }
    if (static_cast<int>(erasures.size()) > ecCount / 2) return {};
    return DecodeCodewords(codewords, ecCount, erasures);
}

Result Reader::decode(const BinaryBitmap& image) const
{
    if (_opts.pureSymbol()) {
        const BitMatrix* bits = image.getBitMatrix();
        int left, top, width, height;
        if (!bits || !bits->findBoundingBox(left, top, width, height, 9) || (width <= 50 && height <= 50)) return {};

        Result res;
        bool found = false;
        BitMatrixCursor<PointT<double>> cur(*bits, {left + 0.5, top + 0.5}, {1, 0});
        int w = width, h = height;
        for (int i = 0; i < 4 && !found; ++i) {
            auto decoderResult = DecodeGrid(cur, w, h, &found);
            if (found) {
                if (decoderResult.isValid(true)) {
                    int right = left + width - 1, bottom = top + height - 1;
                    Position position({left, top}, {right, top}, {right, bottom}, {left, bottom});
                    res = Result(std::move(decoderResult), std::move(position), BarcodeFormat::PDF417);
                }
            } else {
                cur.p += cur.d * (w - 1);
                cur.setDirection({-cur.d.y, cur.d.x});
                std::swap(w, h);
            }
        }
        // Only an unreadable grid falls through to the general search.
        if (found && res.format() != BarcodeFormat::None && res.error().type() != Error::Checksum) return res;
        if (!found) return res;
    }
    return FirstOrDefault(DoDecode(image, false, _opts.scanRotated(), _opts.reportErrors()));
}

Results Reader::decode(const BinaryBitmap& image, [[maybe_unused]] int maxSymbols) const
{
    auto results = DoDecode(image, true, _opts.scanRotated(), _opts.reportErrors());
    if (!results.empty()) return results;
    // Nothing found: once more on the grey image enlarged twice, then on that of the sharpened image.
    const ImageView& view = image.buffer();
    constexpr long long MAX_SOURCE_PIXELS = 1'500'000;
    if (!_opts.thoroughSearch() || !view.data() || (view.pixStride() != 1 && view.format() == ImageFormat::None) ||
        static_cast<long long>(view.width()) * view.height() > MAX_SOURCE_PIXELS)
        return results;
    for (bool sharpen : {false, true}) {
        LumImage sharpened;
        if (sharpen) sharpened = Sharpened(view);
        auto enlarged = Enlarged(sharpen ? ImageView(sharpened) : view, image.inverted());
        HybridBinarizer bitmap(enlarged);
        if (!sharpen) {
            // Sharpening only helps where the enlarged image already shows a start pattern somewhere.
            const BitMatrix* bits = bitmap.getBitMatrix();
            if (!bits || !(HasStartPattern(*bits, false) || (_opts.scanRotated() && HasStartPattern(*bits, true)))) {
                results = {};
                break;
            }
        }
        results = DoDecode(bitmap, true, _opts.scanRotated(), _opts.reportErrors());
        for (auto& r : results) {
            auto p = r.position();
            for (int i = 0; i < 4; ++i) p[i] = {p[i].x / 2, p[i].y / 2};
            r.setPosition(p);
        }
        if (!results.empty()) break;
    }
    return results;
}

} // namespace Ormix::Pdf417
