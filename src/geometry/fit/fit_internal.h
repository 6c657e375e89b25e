// Small dense linear algebra and point sums shared by the closed-form fits; private to
// the fits.
#pragma once
#include "model/vec3.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <limits>
#include <span>
#include <utility>

namespace fitinternal {

/// Smallest and largest of a run of values; both 0 before the first.
struct Extent {
    double low = 0.0;
    double high = 0.0;
    bool empty = true;

    void Add(double v)
    {
        low = empty ? v : Min(low, v);
        high = empty ? v : Max(high, v);
        empty = false;
    }
    [[nodiscard]] double Span() const { return high - low; }

private:
    // std::fmin and std::fmax, NaN rules and the pick among equal values included, without
    // their library call per point.
    static double Min(double x, double y)
    {
        if (std::isnan(x) || std::isnan(y))
            return std::isnan(y) ? x : y;
        return x < y ? x : y;
    }
    static double Max(double x, double y)
    {
        if (std::isnan(x) || std::isnan(y))
            return std::isnan(y) ? x : y;
        return x > y ? x : y;
    }
};

/// Smallest and largest of a run of numbers, none of them NaN; infinite before the first.
struct PlainExtent {
    double low = std::numeric_limits<double>::infinity();
    double high = -std::numeric_limits<double>::infinity();

    void Add(double v)
    {
        low = v < low ? v : low;
        high = v > high ? v : high;
    }
    [[nodiscard]] double Span() const { return high - low; }
};

/// Mean of the points; the origin for none.
inline Vec3 Centroid(std::span<const Vec3> points)
{
    Vec3 sum;
    for (const Vec3& p : points)
        sum += p;
    return points.empty() ? sum : sum / static_cast<double>(points.size());
}

/// A point near the centroid, from at most 64 points spread over the cloud (all of them, in
/// order, for fewer): sums about it keep the digits of a cloud far from the origin, and give
/// the centred sums in one pass.
inline Vec3 NearCentroid(std::span<const Vec3> points)
{
    constexpr std::size_t kSample = 64;
    const std::size_t count = points.size();
    const std::size_t taken = std::min(count, kSample);
    Vec3 sum;
    for (std::size_t k = 0; k < taken; ++k)
        sum += points[k * count / taken];
    return taken == 0 ? sum : sum / static_cast<double>(taken);
}

/// Scatter matrix of the points about c: the sum over the points of (p - c)(p - c)^T.
inline void Scatter(std::span<const Vec3> points, Vec3 c, double (&s)[3][3])
{
    double sxx = 0.0, sxy = 0.0, sxz = 0.0, syy = 0.0, syz = 0.0, szz = 0.0;
    for (const Vec3& p : points) {
        const Vec3 d = p - c;
        sxx += d.x * d.x;
        sxy += d.x * d.y;
        sxz += d.x * d.z;
        syy += d.y * d.y;
        syz += d.y * d.z;
        szz += d.z * d.z;
    }
    s[0][0] = sxx;
    s[0][1] = s[1][0] = sxy;
    s[0][2] = s[2][0] = sxz;
    s[1][1] = syy;
    s[1][2] = s[2][1] = syz;
    s[2][2] = szz;
}

/// Solves the n x n system a x = b (a row-major, both overwritten; x returned in b) by
/// Gaussian elimination with scaled partial pivoting. False when a pivot cancels to below
/// 1e-13 of its row's size: singular to working precision.
inline bool SolveSmall(double* a, double* b, int n)
{
    double scale[8];
    for (int i = 0; i < n; ++i) {
        double big = 0.0;
        for (int j = 0; j < n; ++j)
            big = std::fmax(big, std::fabs(a[i * n + j]));
        if (!(big > 0.0))
            return false;
        scale[i] = 1.0 / big;
    }
    for (int col = 0; col < n; ++col) {
        int pivot = col;
        double best = 0.0;
        for (int i = col; i < n; ++i) {
            const double scaled = std::fabs(a[i * n + col]) * scale[i];
            if (scaled > best) {
                best = scaled;
                pivot = i;
            }
        }
        if (!(best > 1e-13))
            return false;
        if (pivot != col) {
            for (int j = 0; j < n; ++j)
                std::swap(a[pivot * n + j], a[col * n + j]);
            std::swap(b[pivot], b[col]);
            std::swap(scale[pivot], scale[col]);
        }
        for (int i = col + 1; i < n; ++i) {
            const double f = a[i * n + col] / a[col * n + col];
            for (int j = col; j < n; ++j)
                a[i * n + j] -= f * a[col * n + j];
            b[i] -= f * b[col];
        }
    }
    for (int i = n - 1; i >= 0; --i) {
        double sum = b[i];
        for (int j = i + 1; j < n; ++j)
            sum -= a[i * n + j] * b[j];
        b[i] = sum / a[i * n + i];
    }
    return true;
}

/// Eigen-decomposition of a symmetric 3 x 3 matrix by cyclic Jacobi rotations (Golub and
/// Van Loan, "Matrix Computations", section 8.5): values receives the eigenvalues and the
/// columns of vectors (row-major) the orthonormal eigenvectors.
inline void SymmetricEigen3(const double (&m)[3][3], double (&values)[3], double (&vectors)[3][3])
{
    double a[3][3];
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j) {
            a[i][j] = m[i][j];
            vectors[i][j] = i == j ? 1.0 : 0.0;
        }
    for (int sweep = 0; sweep < 50; ++sweep) {
        const double off = a[0][1] * a[0][1] + a[0][2] * a[0][2] + a[1][2] * a[1][2];
        const double diag = a[0][0] * a[0][0] + a[1][1] * a[1][1] + a[2][2] * a[2][2];
        if (off <= 1e-36 * diag || off == 0.0)
            break;
        for (int p = 0; p < 2; ++p)
            for (int q = p + 1; q < 3; ++q) {
                if (a[p][q] == 0.0)
                    continue;
                const double theta = (a[q][q] - a[p][p]) / (2.0 * a[p][q]);
                const double t = (theta >= 0 ? 1.0 : -1.0) / (std::fabs(theta) + std::sqrt(theta * theta + 1.0));
                const double c = 1.0 / std::sqrt(t * t + 1.0);
                const double s = t * c;
                for (int k = 0; k < 3; ++k) {
                    const double akp = a[k][p];
                    const double akq = a[k][q];
                    a[k][p] = c * akp - s * akq;
                    a[k][q] = s * akp + c * akq;
                }
                for (int k = 0; k < 3; ++k) {
                    const double apk = a[p][k];
                    const double aqk = a[q][k];
                    a[p][k] = c * apk - s * aqk;
                    a[q][k] = s * apk + c * aqk;
                }
                for (int k = 0; k < 3; ++k) {
                    const double vkp = vectors[k][p];
                    const double vkq = vectors[k][q];
                    vectors[k][p] = c * vkp - s * vkq;
                    vectors[k][q] = s * vkp + c * vkq;
                }
            }
    }
    for (int i = 0; i < 3; ++i)
        values[i] = a[i][i];
}

} // namespace fitinternal
