/*
 * Copyright 2026 Ormix developers
 */
#pragma once

#include <algorithm>
#include <cmath>

namespace Ormix {

/// A point or vector in image coordinates (y grows downward). With double coordinates, pixel (x, y) covers
/// [x, x + 1) x [y, y + 1), so its centre is (x + 0.5, y + 0.5).
template <typename T>
struct PointT
{
    using value_t = T;
    T x = 0, y = 0;

    constexpr PointT() = default;
    constexpr PointT(T x, T y) : x(x), y(y) {}

    /// Conversion between the int and double forms; double to int truncates toward zero.
    template <typename U>
    constexpr explicit PointT(const PointT<U>& p) : x(static_cast<T>(p.x)), y(static_cast<T>(p.y))
    {
    }

    template <typename U>
    PointT& operator+=(const PointT<U>& b)
    {
        x += b.x;
        y += b.y;
        return *this;
    }
};

template <typename T>
constexpr bool operator==(const PointT<T>& a, const PointT<T>& b)
{
    return a.x == b.x && a.y == b.y;
}

template <typename T>
constexpr bool operator!=(const PointT<T>& a, const PointT<T>& b)
{
    return !(a == b);
}

template <typename T>
constexpr auto operator-(const PointT<T>& a) -> PointT<T>
{
    return {-a.x, -a.y};
}

template <typename T, typename U>
constexpr auto operator+(const PointT<T>& a, const PointT<U>& b) -> PointT<decltype(a.x + b.x)>
{
    return {a.x + b.x, a.y + b.y};
}

template <typename T, typename U>
constexpr auto operator-(const PointT<T>& a, const PointT<U>& b) -> PointT<decltype(a.x - b.x)>
{
    return {a.x - b.x, a.y - b.y};
}

template <typename T, typename U>
constexpr auto operator*(const PointT<T>& a, const PointT<U>& b) -> PointT<decltype(a.x * b.x)>
{
    return {a.x * b.x, a.y * b.y};
}

template <typename T, typename U>
constexpr PointT<T> operator*(U s, const PointT<T>& a)
{
    return {static_cast<T>(s * a.x), static_cast<T>(s * a.y)};
}

template <typename T, typename U>
constexpr PointT<T> operator*(const PointT<T>& a, U s)
{
    return {static_cast<T>(a.x * s), static_cast<T>(a.y * s)};
}

template <typename T, typename U>
constexpr PointT<T> operator/(const PointT<T>& a, U d)
{
    return {static_cast<T>(a.x / d), static_cast<T>(a.y / d)};
}

template <typename T, typename U>
constexpr auto dot(const PointT<T>& a, const PointT<U>& b) -> decltype(a.x * b.x)
{
    return a.x * b.x + a.y * b.y;
}

template <typename T>
constexpr auto cross(PointT<T> a, PointT<T> b) -> decltype(a.x * b.x)
{
    return a.x * b.y - b.x * a.y;
}

/// L1 norm
template <typename T>
constexpr T sumAbsComponent(PointT<T> p)
{
    return std::abs(p.x) + std::abs(p.y);
}

/// L-inf norm
template <typename T>
constexpr T maxAbsComponent(PointT<T> p)
{
    return std::max(std::abs(p.x), std::abs(p.y));
}

/// L2 norm
template <typename T>
auto length(PointT<T> p) -> decltype(std::sqrt(dot(p, p)))
{
    return std::sqrt(dot(p, p));
}

template <typename T>
auto distance(PointT<T> a, PointT<T> b) -> decltype(length(a - b))
{
    return length(a - b);
}

/// The vector divided by its larger absolute component, so one component is +1 or -1 (Bresenham step).
template <typename T>
PointT<double> bresenhamDirection(PointT<T> d)
{
    return PointT<double>(d) / static_cast<double>(maxAbsComponent(d));
}

/// The unit axis vector along the larger absolute component of d, with that component's sign.
template <typename T>
PointT<double> mainDirection(PointT<T> d)
{
    return std::abs(d.x) > std::abs(d.y) ? PointT<double>(d.x > 0 ? 1 : -1, 0) : PointT<double>(0, d.y > 0 ? 1 : -1);
}

template <typename T>
PointT<double> normalized(PointT<T> d)
{
    return PointT<double>(d) / length(PointT<double>(d));
}

/// The centre of the pixel that contains p.
template <typename T>
PointT<double> centered(PointT<T> p)
{
    return {std::floor(p.x) + 0.5, std::floor(p.y) + 0.5};
}

using PointI = PointT<int>;
using PointF = PointT<double>;

/// Guards the conversion of a computed point to pixel positions: NaN or far-away values have no int form.
inline bool IsPlausible(PointF p)
{
    return std::isfinite(p.x) && std::isfinite(p.y) && std::abs(p.x) < 1e6 && std::abs(p.y) < 1e6;
}

} // namespace Ormix
