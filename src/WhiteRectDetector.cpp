/*
 * Copyright 2026 Ormix developers
 */
#include "WhiteRectDetector.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <optional>

namespace Ormix {

namespace {

// Whether any pixel of the column (horizontal = false) or row (horizontal = true) at `fixed` in [a, b] is
// set; the segment is clipped to the image.
bool ContainsBlack(const BitMatrix& image, int a, int b, int fixed, bool horizontal)
{
    const int limit = horizontal ? image.width() : image.height();
    const int other = horizontal ? image.height() : image.width();
    if (fixed < 0 || fixed >= other) return false;
    a = std::max(a, 0);
    b = std::min(b, limit - 1);
    if (horizontal) {
        const auto* row = image.row(fixed);
        for (int x = a; x <= b; ++x)
            if (row[x]) return true;
    } else {
        for (int y = a; y <= b; ++y)
            if (image.row(y)[fixed]) return true;
    }
    return false;
}

// The first black pixel on the segment from a to b (excluding b), walked in Bresenham steps.
std::optional<ResultPoint> BlackPointOnSegment(const BitMatrix& image, PointF a, PointF b)
{
    const PointF d = b - a;
    const double m = maxAbsComponent(d);
    if (m == 0) return {};
    const PointF step = d / m;
    const int n = static_cast<int>(std::lround(length(d) / length(step)));
    PointF p = a;
    for (int i = 0; i < n; ++i, p += step)
        if (image.isIn(p) && image.row(static_cast<int>(p.y))[static_cast<int>(p.x)]) return ResultPoint(p);
    return {};
}

// Grows one side of the rectangle: keeps moving while its border contains black, and while it never did.
// Returns whether black was seen on this side in this pass.
template <typename TEST>
bool GrowSide(int& pos, int delta, bool& everFound, TEST containsBlack, auto withinImage)
{
    bool found = false;
    bool lastBlack = true;
    while ((lastBlack || !everFound) && withinImage(pos)) {
        lastBlack = containsBlack(pos);
        if (lastBlack) {
            pos += delta;
            found = everFound = true;
        } else if (!everFound) {
            pos += delta;
        }
    }
    return found;
}

} // namespace

bool DetectWhiteRect(const BitMatrix& image, int initSize, int x, int y, ResultPoint& p0, ResultPoint& p1,
                     ResultPoint& p2, ResultPoint& p3)
{
    const int height = image.height();
    const int width = image.width();
    const long long half = initSize / 2;
    // Checked in 64 bits so that extreme arguments cannot overflow; afterwards every side lies in the image.
    if (y - half < 0 || x - half < 0 || y + half >= height || x + half >= width) return false;
    int left = static_cast<int>(x - half), right = static_cast<int>(x + half);
    int up = static_cast<int>(y - half), down = static_cast<int>(y + half);

    bool foundRight = false, foundBottom = false, foundLeft = false, foundTop = false;
    bool sawBlack = false;
    bool blackOnBorder = true;
    while (blackOnBorder) {
        blackOnBorder = false;
        blackOnBorder |= GrowSide(
            right, 1, foundRight, [&](int c) { return ContainsBlack(image, up, down, c, false); },
            [&](int c) { return c < width; });
        blackOnBorder |= GrowSide(
            down, 1, foundBottom, [&](int r) { return ContainsBlack(image, left, right, r, true); },
            [&](int r) { return r < height; });
        blackOnBorder |= GrowSide(
            left, -1, foundLeft, [&](int c) { return ContainsBlack(image, up, down, c, false); },
            [&](int c) { return c >= 0; });
        blackOnBorder |= GrowSide(
            up, -1, foundTop, [&](int r) { return ContainsBlack(image, left, right, r, true); },
            [&](int r) { return r >= 0; });
        sawBlack |= blackOnBorder;
    }

    if (left < 0 || up < 0 || down >= height || right >= width || !sawBlack) return false;

    const int maxSize = right - left;
    if (maxSize <= 1) return false;

    auto search = [&](auto from, auto to) -> std::optional<ResultPoint> {
        for (int i = 1; i < maxSize; ++i)
            if (auto p = BlackPointOnSegment(image, from(i), to(i))) return p;
        return {};
    };
    const double l = left, r = right, u = up, dn = down;
    auto z = search([&](int i) { return PointF(l, dn - i); }, [&](int i) { return PointF(l + i, dn); });
    if (!z) return false;
    auto t = search([&](int i) { return PointF(l, u + i); }, [&](int i) { return PointF(l + i, u); });
    if (!t) return false;
    auto xp = search([&](int i) { return PointF(r, u + i); }, [&](int i) { return PointF(r - i, u); });
    if (!xp) return false;
    auto yp = search([&](int i) { return PointF(r, dn - i); }, [&](int i) { return PointF(r - i, dn); });
    if (!yp) return false;

    // Move each extreme point one pixel toward the centre of the blob, in single precision.
    const auto yx = static_cast<float>(yp->x), yy = static_cast<float>(yp->y);
    const auto zx = static_cast<float>(z->x), zy = static_cast<float>(z->y);
    const auto xx = static_cast<float>(xp->x), xy = static_cast<float>(xp->y);
    const auto tx = static_cast<float>(t->x), ty = static_cast<float>(t->y);
    if (yx < width / 2.0f) {
        p0 = ResultPoint(tx - 1, ty + 1);
        p1 = ResultPoint(zx + 1, zy + 1);
        p2 = ResultPoint(xx - 1, xy - 1);
        p3 = ResultPoint(yx + 1, yy - 1);
    } else {
        p0 = ResultPoint(tx + 1, ty + 1);
        p1 = ResultPoint(zx + 1, zy - 1);
        p2 = ResultPoint(xx - 1, xy + 1);
        p3 = ResultPoint(yx - 1, yy - 1);
    }
    return true;
}

bool DetectWhiteRect(const BitMatrix& image, ResultPoint& p0, ResultPoint& p1, ResultPoint& p2, ResultPoint& p3)
{
    return DetectWhiteRect(image, 10, image.width() / 2, image.height() / 2, p0, p1, p2, p3);
}

} // namespace Ormix
