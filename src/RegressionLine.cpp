/*
 * Copyright 2026 Ormix developers
 */
#include "RegressionLine.h"

#include <algorithm>

namespace Ormix {

// Fits lines to edge points from the spread of the points around their mean, taking the axis with
// the larger spread as the reference so that vertical and horizontal edges both work. The evaluate
// method fits the stored points and can alternate between dropping outliers and refitting, and
// intersect combines two fitted lines. NaN coefficients mark an invalid line. The inward hint
// orients the normal and decides the returned success, so it has to be set before evaluate.
template <typename T>
bool RegressionLine::fit(const PointT<T>* begin, const PointT<T>* end)
{
    if (end - begin <= 0) {
        a = b = c = NAN;
        return false;
    }
    const auto n = static_cast<double>(end - begin);
    PointF mean = {};
    for (auto p = begin; p != end; ++p) mean += PointF(*p);
    mean = mean / n;

    double sumXX = 0, sumYY = 0, sumXY = 0;
    for (auto p = begin; p != end; ++p) {
        PointF d = PointF(*p) - mean;
        sumXX += d.x * d.x;
        sumYY += d.y * d.y;
        sumXY += d.x * d.y;
    }
    // Normal of the principal axis; all-equal points give 0 / 0, an invalid line.
    if (sumYY >= sumXX) {
        // Points (0,0) and (1,2) give sumYY = 2 and sumXY = 1, hence a normal of about (0.89,
        // -0.45) and c = 0.
        double l = std::sqrt(sumXY * sumXY + sumYY * sumYY);
        a = sumYY / l;
        b = -sumXY / l;
    } else {
        double l = std::sqrt(sumXY * sumXY + sumXX * sumXX);
        a = sumXY / l;
        b = -sumXX / l;
    }
    // With a zero hint nothing is flipped and fit returns false, although the coefficients are
    // usable.
    if (dot(_inwardHint, normal()) < 0) {
        a = -a;
        b = -b;
    }
    // Has to follow the flip, since the sign of c depends on the normal's direction.
    c = dot(normal(), mean);
    // Without a line, normal() falls back to the hint, which would always "agree" with itself.
    return isValid() && dot(_inwardHint, normal()) > 0.5;
}

template bool RegressionLine::fit(const PointI*, const PointI*);
template bool RegressionLine::fit(const PointF*, const PointF*);

bool RegressionLine::evaluate(double distLimit, bool keepInliers)
{
    bool ok = fit(_points.data(), _points.data() + _points.size());
    if (distLimit <= 0) return ok;

    // Working on a copy leaves the collected points untouched when the loop fails or keepInliers
    // is off.
    auto points = _points;
    while (true) {
        const size_t before = points.size();
        std::erase_if(points, [&](PointF p) {
            double d = signedOffset(p);
            return d > distLimit || d < -2 * distLimit;
        });
        // The half is measured per round, not against the starting count: 10 points may shrink to
        // 5 and then to 3.
        if (points.size() * 2 < before || points.size() < 2) return false;
        if (points.size() == before) break;
        ok = fit(points.data(), points.data() + points.size());
    }
    if (keepInliers) _points = std::move(points);
    return ok;
}

bool RegressionLine::isHighRes() const
{
    if (_points.empty()) return false;
    PointF min = _points.front(), max = _points.front();
    for (auto p : _points) {
        min = {std::min(min.x, p.x), std::min(min.y, p.y)};
        max = {std::max(max.x, p.x), std::max(max.y, p.y)};
    }
    PointF diff = max - min;
    // Both extents come from the axis-aligned bounding box, so a diagonal run from (0,0) to (3,3)
    // already counts as 3 thick.
    double len = maxAbsComponent(diff);
    double thick = std::min(diff.x, diff.y);
    return thick > 2 || len > 50;
}

PointF intersect(const RegressionLine& l1, const RegressionLine& l2)
{
    // Cramer's rule: x = 3 and y = 5, stored as (1, 0, 3) and (0, 1, 5), give det = 1 and the
    // point (3, 5).
    double det = l1.a * l2.b - l1.b * l2.a;
    if (!l1.isValid() || !l2.isValid() || det == 0) return {NAN, NAN};
    double x = (l1.c * l2.b - l1.b * l2.c) / det;
    double y = (l1.a * l2.c - l1.c * l2.a) / det;
    return {x, y};
}

} // namespace Ormix
