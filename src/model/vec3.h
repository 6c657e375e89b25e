// The one 3-D point and direction type: x, y, z in inches for points, a unit vector for
// directions, in whatever frame the caller names. Records keep double[3] in their byte
// layouts; FromArray and ToArray convert at that boundary.
#pragma once
#include <cmath>
#include <cstddef>

struct Vec3 {
    double x = 0.0;
    double y = 0.0;
    double z = 0.0;

    /// The first three elements of a record's double[3].
    [[nodiscard]] static constexpr Vec3 FromArray(const double* a) { return {a[0], a[1], a[2]}; }
    /// Writes x, y, z into the first three elements of a.
    constexpr void ToArray(double* a) const
    {
        a[0] = x;
        a[1] = y;
        a[2] = z;
    }

    /// Component i: 0 x, 1 y, 2 z; any larger index is z.
    [[nodiscard]] constexpr double operator[](std::size_t i) const { return i == 0 ? x : (i == 1 ? y : z); }
    constexpr double& operator[](std::size_t i) { return i == 0 ? x : (i == 1 ? y : z); }

    constexpr Vec3& operator+=(Vec3 o)
    {
        x += o.x;
        y += o.y;
        z += o.z;
        return *this;
    }
    constexpr Vec3& operator-=(Vec3 o)
    {
        x -= o.x;
        y -= o.y;
        z -= o.z;
        return *this;
    }
    constexpr Vec3& operator*=(double s)
    {
        x *= s;
        y *= s;
        z *= s;
        return *this;
    }
    /// No zero test: a zero divisor gives infinities or NaN, as IEEE has it.
    constexpr Vec3& operator/=(double s)
    {
        x /= s;
        y /= s;
        z /= s;
        return *this;
    }

    friend constexpr Vec3 operator+(Vec3 a, Vec3 b) { return a += b; }
    friend constexpr Vec3 operator-(Vec3 a, Vec3 b) { return a -= b; }
    friend constexpr Vec3 operator-(Vec3 a) { return {-a.x, -a.y, -a.z}; }
    friend constexpr Vec3 operator*(Vec3 a, double s) { return a *= s; }
    friend constexpr Vec3 operator*(double s, Vec3 a) { return a *= s; }
    friend constexpr Vec3 operator/(Vec3 a, double s) { return a /= s; }
    friend constexpr bool operator==(Vec3 a, Vec3 b) = default;
};

[[nodiscard]] constexpr double Dot(Vec3 a, Vec3 b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
/// Right-handed: Cross(x axis, y axis) is the z axis.
[[nodiscard]] constexpr Vec3 Cross(Vec3 a, Vec3 b)
{
    return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}
/// Euclidean length.
[[nodiscard]] inline double Norm(Vec3 a) { return std::sqrt(Dot(a, a)); }
/// a over its length; the zero vector when the length is 0 or not a number.
[[nodiscard]] inline Vec3 Unit(Vec3 a)
{
    const double length = Norm(a);
    return length > 0.0 ? a / length : Vec3{};
}
/// Length of a - b.
[[nodiscard]] inline double Distance(Vec3 a, Vec3 b) { return Norm(a - b); }
