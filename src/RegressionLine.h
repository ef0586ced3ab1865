/*
 * Copyright 2026 Ormix developers
 */
#pragma once

#include "Point.h"

#include <cmath>
#include <vector>

namespace Ormix {

/// A straight line a x + b y = c with (a, b) of unit length, fitted by orthogonal least squares to edge points,
/// with optional outlier removal. The normal (a, b) is oriented to agree with an inward hint pointing toward
/// the symbol interior, so signed offsets are positive on the inward side. The line is valid once a fit succeeded
/// (a is not NaN).
class RegressionLine
{
    std::vector<PointF> _points;
    PointF _inwardHint = {};
    double a = NAN, b = NAN, c = NAN;

    friend PointF intersect(const RegressionLine& l1, const RegressionLine& l2);

    // Least-squares fit over [begin, end); reports whether the normal agrees with the inward hint.
    template <typename T>
    bool fit(const PointT<T>* begin, const PointT<T>* end);

public:
    /// An empty, invalid line with room for 16 points.
    RegressionLine() { _points.reserve(16); }

    /// The line through two points (not stored).
    template <typename T>
    RegressionLine(PointT<T> p1, PointT<T> p2)
    {
        PointT<T> pts[] = {p1, p2};
        fit(pts, pts + 2);
    }

    /// The line fitted to the points [begin, end) (not stored).
    template <typename T>
    RegressionLine(const PointT<T>* begin, const PointT<T>* end)
    {
        fit(begin, end);
    }

    const std::vector<PointF>& points() const noexcept { return _points; }
    int length() const noexcept { return static_cast<int>(_points.size()); }
    bool isValid() const noexcept { return !std::isnan(a); }
    /// (a, b) when valid, else the inward hint.
    PointF normal() const noexcept { return isValid() ? PointF(a, b) : _inwardHint; }

    /// dot(normal(), q) - c: positive on the inward side.
    double signedOffset(PointF q) const noexcept { return dot(normal(), q) - c; }
    double distance(PointF q) const noexcept { return std::abs(signedOffset(q)); }
    /// The foot of the perpendicular from q.
    PointF project(PointF q) const noexcept { return q - signedOffset(q) * normal(); }

    /// Drops the points and invalidates the line.
    void reset() noexcept
    {
        _points.clear();
        a = b = c = NAN;
    }

    /// Appends a point; the first one also fixes c so that the line passes through it with the current normal.
    void add(PointF p)
    {
        _points.push_back(p);
        if (_points.size() == 1) c = dot(normal(), p);
    }

    void pop_back()
    {
        if (!_points.empty()) _points.pop_back();
    }

    /// Stores the hint normalized to unit length (a zero hint stays zero).
    void setInwardHint(PointF hint) { _inwardHint = hint == PointF{} ? hint : normalized(hint); }

    /// Fits the line to the collected points. With distLimit > 0, points inward by more than distLimit or
    /// outward by more than 2 x distLimit are dropped and the line refitted until none is dropped; fails when
    /// fewer than half of the points (or fewer than 2) would remain. With keepInliers the remaining points
    /// replace the collected ones. Returns whether the fit succeeded with a normal agreeing with the inward hint.
    bool evaluate(double distLimit = -1, bool keepInliers = false);

    /// Whether the points span more than 2 pixels across or more than 50 along the line: long enough to be trusted
    /// over corner estimates.
    bool isHighRes() const;
};

/// The intersection of two lines; (NaN, NaN) when one is invalid or they are parallel.
PointF intersect(const RegressionLine& l1, const RegressionLine& l2);

} // namespace Ormix
