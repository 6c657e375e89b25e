// A three-component vector for the simulated machine's geometry: machine coordinates in
// inches or unit directions. Kept inside src/devices, which sits below the model's maths.
#pragma once
#include <cmath>

struct SSimVector {
    double x = 0.0;
    double y = 0.0;
    double z = 0.0;

    friend SSimVector operator+(SSimVector a, SSimVector b) { return {a.x + b.x, a.y + b.y, a.z + b.z}; }
    friend SSimVector operator-(SSimVector a, SSimVector b) { return {a.x - b.x, a.y - b.y, a.z - b.z}; }
    friend SSimVector operator-(SSimVector a) { return {-a.x, -a.y, -a.z}; }
    friend SSimVector operator*(SSimVector a, double s) { return {a.x * s, a.y * s, a.z * s}; }
    friend SSimVector operator*(double s, SSimVector a) { return a * s; }
    friend bool operator==(SSimVector a, SSimVector b) = default;
};

[[nodiscard]] inline double Dot(SSimVector a, SSimVector b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
[[nodiscard]] inline SSimVector Cross(SSimVector a, SSimVector b)
{
    return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}
[[nodiscard]] inline double Length(SSimVector a) { return std::sqrt(Dot(a, a)); }
[[nodiscard]] inline bool IsFinite(SSimVector a)
{
    return std::isfinite(a.x) && std::isfinite(a.y) && std::isfinite(a.z);
}
/// The unit vector; the zero vector for a vector shorter than 1e-12.
[[nodiscard]] inline SSimVector Normalized(SSimVector a)
{
    const double length = Length(a);
    return length < 1e-12 ? SSimVector{} : a * (1.0 / length);
}
