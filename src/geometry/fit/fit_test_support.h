// Ground truth for the fit tests: turned frames, and deviations from a known surface
// chosen orthogonal to the fit's Jacobian, so that the known shape is the exact
// least-squares answer (as in the reference-data method of ISO 10360-6).
#pragma once
#include "model/vec3.h"

#include <cmath>
#include <cstdint>
#include <random>
#include <vector>

namespace fittest {

/// An orthonormal frame: origin and axes u, v, w in machine coordinates.
struct Frame {
    Vec3 origin{};
    Vec3 u{1, 0, 0};
    Vec3 v{0, 1, 0};
    Vec3 w{0, 0, 1};

    [[nodiscard]] Vec3 Point(double x, double y, double z) const { return origin + x * u + y * v + z * w; }
    [[nodiscard]] Vec3 Direction(double x, double y, double z) const { return x * u + y * v + z * w; }
};

/// The frame turned by rx about X, then ry about Y, then rz about Z (radians), at origin.
inline Frame TurnedFrame(const Vec3& origin, double rx, double ry, double rz)
{
    auto turn = [&](Vec3 p) {
        double y = p[1] * std::cos(rx) - p[2] * std::sin(rx);
        double z = p[1] * std::sin(rx) + p[2] * std::cos(rx);
        p[1] = y;
        p[2] = z;
        double x = p[0] * std::cos(ry) + p[2] * std::sin(ry);
        z = -p[0] * std::sin(ry) + p[2] * std::cos(ry);
        p[0] = x;
        p[2] = z;
        x = p[0] * std::cos(rz) - p[1] * std::sin(rz);
        y = p[0] * std::sin(rz) + p[1] * std::cos(rz);
        p[0] = x;
        p[1] = y;
        return p;
    };
    Frame f;
    f.origin = origin;
    f.u = turn({1, 0, 0});
    f.v = turn({0, 1, 0});
    f.w = turn({0, 0, 1});
    return f;
}

/// Angle between two directions in radians, either sense.
inline double AxisAngle(const Vec3& a, const Vec3& b)
{
    return std::atan2(Norm(Cross(a, b)), std::fabs(Dot(a, b)));
}

/// Removes from d its components along the given columns (each of d's length), by
/// modified Gram-Schmidt applied twice, so that sum_i d_i column_i = 0 for every column.
inline void ProjectOut(std::vector<double>& d, std::vector<std::vector<double>> columns)
{
    std::vector<std::vector<double>> basis;
    for (auto& c : columns) {
        for (int sweep = 0; sweep < 2; ++sweep)
            for (const auto& b : basis) {
                double dot = 0.0;
                for (size_t i = 0; i < c.size(); ++i)
                    dot += c[i] * b[i];
                for (size_t i = 0; i < c.size(); ++i)
                    c[i] -= dot * b[i];
            }
        double norm = 0.0;
        for (double e : c)
            norm += e * e;
        norm = std::sqrt(norm);
        if (norm < 1e-12)
            continue;
        for (double& e : c)
            e /= norm;
        basis.push_back(c);
    }
    for (int sweep = 0; sweep < 2; ++sweep)
        for (const auto& b : basis) {
            double dot = 0.0;
            for (size_t i = 0; i < d.size(); ++i)
                dot += d[i] * b[i];
            for (size_t i = 0; i < d.size(); ++i)
                d[i] -= dot * b[i];
        }
}

/// count values uniform in [-amplitude, amplitude] from a fixed seed.
inline std::vector<double> RandomDeviations(size_t count, double amplitude, std::uint32_t seed)
{
    std::mt19937 engine(seed);
    std::uniform_real_distribution<double> uniform(-amplitude, amplitude);
    std::vector<double> d(count);
    for (double& e : d)
        e = uniform(engine);
    return d;
}

} // namespace fittest
