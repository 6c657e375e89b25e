#include "geometry/fit/constrained_lsq.h"

#include "geometry/fit/fit_matrix.h"
#include "geometry/fit/fit_vector.h"
#include "model/vec3.h"
#include "platform/soft_assert.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr int kMaxParams = 8;
constexpr int kConstraints = 2;
constexpr int kMaxPasses = 10001;

bool IsKnownModel(short model)
{
    return model == kFitModelCylinder || model == kFitModelCone;
}

int ParamCount(short model)
{
    return model == kFitModelCone ? 8 : 7;
}

// Unit direction, and the axis point moved to the foot of the perpendicular from the origin.
void Normalise(double* p)
{
    Vec3 a = Vec3::FromArray(p);
    const double length = Norm(a);
    if (length > 0.0)
        a /= length;
    a.ToArray(p);
    (Vec3::FromArray(p + 3) - Dot(a, Vec3::FromArray(p + 3)) * a).ToArray(p + 3);
}

// Residual of one point and its Jacobian row. Returns false for a point on the axis.
template <bool Cone>
inline bool PointRow(const Vec3& x, const double* p, double& residual, double* row)
{
    const Vec3 a = Vec3::FromArray(p);
    const Vec3 v = x - Vec3::FromArray(p + 3);
    const double t = Dot(v, a);
    // The radial part taken directly, not as sqrt(|v|^2 - t^2), keeps its digits on long axes.
    const double rho = Norm(v - t * a);
    if (!(rho > 0.0))
        return false;
    const double inverse = 1.0 / rho;
    const double tr = t * inverse;
    if constexpr (!Cone) {
        residual = rho - p[6];
        for (int i = 0; i < 3; ++i) {
            row[i] = -tr * v[i];
            row[3 + i] = (t * a[i] - v[i]) * inverse;
        }
        row[6] = -1.0;
    } else {
        const double k = p[7];
        residual = rho - p[6] - t * k;
        for (int i = 0; i < 3; ++i) {
            row[i] = (-tr - k) * v[i];
            row[3 + i] = -v[i] * inverse + (tr + k) * a[i];
        }
        row[6] = -1.0;
        row[7] = -t;
    }
    return true;
}

bool PointRow(bool cone, const Vec3& x, const double* p, double& residual, double* row)
{
    return cone ? PointRow<true>(x, p, residual, row) : PointRow<false>(x, p, residual, row);
}

// Constraint values and rows: x0 . a = 0 and a . a - 1 = 0.
void ConstraintRows(bool cone, const double* p, int n, double* c, double (*crow)[kMaxParams])
{
    for (int r = 0; r < kConstraints; ++r)
        for (int j = 0; j < n; ++j)
            crow[r][j] = 0.0;
    for (int i = 0; i < 3; ++i) {
        crow[0][i] = p[3 + i];
        crow[0][3 + i] = p[i];
        crow[1][i] = 2.0 * p[i];
    }
    // The cone's values are those the normalisation has just made hold.
    const Vec3 a = Vec3::FromArray(p);
    c[0] = cone ? 0.0 : Dot(Vec3::FromArray(p + 3), a);
    c[1] = cone ? 0.0 : Dot(a, a) - 1.0;
}

// What one evaluation of the model gives the solver: the normal-equation sums of the
// point rows, their sum of squares and the constraint rows.
struct Evaluation {
    double ata[kMaxParams][kMaxParams];
    double atr[kMaxParams];
    double sumSquares;
    double c[kConstraints];
    double crow[kConstraints][kMaxParams];
};

// The N x 3 matrix the solver's callers may still hand it.
struct MatrixPoints {
    const double* x;
    int count;

    Vec3 operator[](std::size_t k) const { return Vec3::FromArray(x + 3 * k); }
    [[nodiscard]] int Count() const { return count; }
};

// Two sums at a time, one in each lane (GCC and Clang vector extensions): each lane sees
// the same multiplications and additions in the same order as a sum taken alone.
using Pair = double __attribute__((vector_size(16)));

Pair Both(double v)
{
    return Pair{v, v};
}

Pair Load(const double* v)
{
    Pair pair;
    __builtin_memcpy(&pair, v, sizeof pair);
    return pair;
}

// One pass over the points; false when a point lies on the axis. The parameter count is
// fixed at compile time so that the sums unroll. The points go in blocks: first every row
// of the block, whose square roots and divisions overlap from point to point, then the
// sums of the block, two points a step as the points come, two neighbouring sums of a row
// of A'A at a time; every sum sees the same additions in the same order as a pass that
// takes each point in turn and each sum alone.
template <bool Cone, typename Points>
bool Accumulate(const Points& points, const double* p, Evaluation& e)
{
    constexpr int n = Cone ? 8 : 7;
    constexpr int kWidth = 8; // n rounded up to pairs; the cylinder's eighth column is 0
    constexpr int kBlock = 64; // even, so that the pairs of a block are the pairs of the pass
    // Row i of A'A from column i rounded down to even: the lower entry that comes with an
    // odd i is summed too and left unread.
    Pair ata[kWidth][kWidth / 2] = {};
    Pair atr[kWidth / 2] = {};
    double sumSquares = 0.0;
    const int count = points.Count();
    alignas(16) double rows[kBlock][kWidth] = {};
    double residuals[kBlock];
    for (int first = 0; first < count; first += kBlock) {
        const int size = std::min(kBlock, count - first);
        for (int b = 0; b < size; ++b)
            if (!PointRow<Cone>(points[static_cast<std::size_t>(first + b)], p, residuals[b], rows[b]))
                return false;
        int b = 0;
        for (; b + 1 < size; b += 2) {
            const double* row = rows[b];
            const double* row2 = rows[b + 1];
            const double r = residuals[b];
            const double r2 = residuals[b + 1];
            sumSquares += r * r + r2 * r2;
            const Pair rr = Both(r), rr2 = Both(r2);
#pragma GCC unroll 4
            for (int h = 0; h < kWidth / 2; ++h)
                atr[h] += Load(row + 2 * h) * rr + Load(row2 + 2 * h) * rr2;
#pragma GCC unroll 8
            for (int i = 0; i < n; ++i) {
                const Pair ri = Both(row[i]), ri2 = Both(row2[i]);
#pragma GCC unroll 4
                for (int h = i / 2; h < kWidth / 2; ++h)
                    ata[i][h] += Load(row + 2 * h) * ri + Load(row2 + 2 * h) * ri2;
            }
        }
        if (b < size) {
            // The odd last point of the pass.
            const double* row = rows[b];
            const double r = residuals[b];
            sumSquares += r * r;
            const Pair rr = Both(r);
            for (int h = 0; h < kWidth / 2; ++h)
                atr[h] += Load(row + 2 * h) * rr;
            for (int i = 0; i < n; ++i) {
                const Pair ri = Both(row[i]);
                for (int h = i / 2; h < kWidth / 2; ++h)
                    ata[i][h] += Load(row + 2 * h) * ri;
            }
        }
    }
    for (int i = 0; i < n; ++i) {
        e.atr[i] = atr[i / 2][i % 2];
        for (int j = i; j < n; ++j)
            e.ata[i][j] = e.ata[j][i] = ata[i][j / 2][j % 2];
    }
    e.sumSquares = sumSquares;
    return true;
}

// The sum of squared residuals alone, added as Accumulate adds them; false when a point
// lies on the axis.
template <bool Cone, typename Points>
bool SumOfSquares(const Points& points, const double* p, double& sum)
{
    constexpr int n = Cone ? 8 : 7;
    double squares = 0.0;
    const int count = points.Count();
    double row[n];
    int k = 0;
    for (; k + 1 < count; k += 2) {
        double r = 0.0, r2 = 0.0;
        if (!PointRow<Cone>(points[static_cast<std::size_t>(k)], p, r, row)
            || !PointRow<Cone>(points[static_cast<std::size_t>(k + 1)], p, r2, row))
            return false;
        squares += r * r + r2 * r2;
    }
    if (k < count) {
        double r = 0.0;
        if (!PointRow<Cone>(points[static_cast<std::size_t>(k)], p, r, row))
            return false;
        squares += r * r;
    }
    sum = squares;
    return true;
}

// The model at parameters already normalised.
template <typename Points>
bool EvaluateAt(bool cone, const Points& points, const double* p, int n, Evaluation& e)
{
    if (!(cone ? Accumulate<true>(points, p, e) : Accumulate<false>(points, p, e)))
        return false;
    ConstraintRows(cone, p, n, e.c, e.crow);
    return true;
}

template <typename Points>
bool Evaluate(bool cone, const Points& points, double* p, int n, Evaluation& e)
{
    Normalise(p);
    return EvaluateAt(cone, points, p, n, e);
}

double SquaredNorm(const double* v, int n)
{
    double sum = 0.0;
    for (int i = 0; i < n; ++i)
        sum += v[i] * v[i];
    return sum;
}

} // namespace

void FitResidualsJacobian(short model, const CFitMatrix& points, CFitVector& parameters, CFitVector& residuals,
                          CFitMatrix& jacobian)
{
    KX_ASSERT(IsKnownModel(model), return);
    const bool cone = model == kFitModelCone;
    const int n = ParamCount(model);
    KX_ASSERT(parameters.Size() == n && points.Cols() == 3, return);
    double* p = parameters.Data();
    Normalise(p);
    const int count = points.Rows();
    residuals = CFitVector(count + kConstraints, 1);
    jacobian = CFitMatrix(count + kConstraints, n, 1);
    const double* x = points.Data();
    for (int k = 0; k < count; ++k, x += 3) {
        double r = 0.0;
        double* row = jacobian.Data() + static_cast<size_t>(k) * static_cast<size_t>(n);
        if (!PointRow(cone, Vec3::FromArray(x), p, r, row)) {
            // A point on the axis has no defined radial direction.
            r = -p[6];
            std::fill(row, row + n, 0.0);
        }
        residuals.Data()[k] = r;
    }
    double c[kConstraints];
    double crow[kConstraints][kMaxParams];
    ConstraintRows(cone, p, n, c, crow);
    for (int r = 0; r < kConstraints; ++r) {
        residuals.Data()[count + r] = c[r];
        std::copy(crow[r], crow[r] + n, jacobian.Data() + static_cast<size_t>(count + r) * static_cast<size_t>(n));
    }
}

namespace {

// Covariance sigma^2 H A'A H, H the leading block of the last bordered inverse.
FitStatus Converged(double sigma, const CFitMatrix& lu, const CFitIntVector& index, const CFitMatrix& lastAtA, int n,
                    int size, CFitMatrix& covariance)
{
    CFitMatrix h(n, n, 1);
    for (int col = 1; col <= n; ++col) {
        CFitVector unit(size, 1);
        unit(col) = 1.0;
        lu.BackSubstitute(index, unit);
        for (int row = 1; row <= n; ++row)
            h(row, col) = unit(row);
    }
    covariance = sigma * sigma * (h * lastAtA * h);
    return FitStatus::Fitted;
}

template <typename Points>
FitStatus Solve(short model, const Points& points, CFitVector& parameters, CFitMatrix& covariance, int n, int m,
                int* passes)
{
    if (passes)
        *passes = 0;
    KX_ASSERT(IsKnownModel(model), return FitStatus::Degenerate);
    KX_ASSERT(n == ParamCount(model) && m == kConstraints && parameters.Size() == n, return FitStatus::Degenerate);
    const bool cone = model == kFitModelCone;
    const int count = points.Count();
    const double freedom = count + m - n - 1e-12;
    if (count + m - n < 1)
        return FitStatus::TooFewPoints;
    double* p = parameters.Data();
    const int size = n + m;

    Evaluation e{};
    auto sigmaOf = [&](const Evaluation& ev) { return std::sqrt(ev.sumSquares / freedom); };
    if (!Evaluate(cone, points, p, n, e))
        return FitStatus::Degenerate;
    double sigma = sigmaOf(e);
    const double sigma0 = sigma;
    double lambda = 1.0;
    double d0 = 0.0;

    CFitMatrix lu(size, size, 1);
    CFitIntVector index(size, 1);
    CFitMatrix lastAtA(n, n, 1);
    for (int pass = 1; pass <= kMaxPasses; ++pass) {
        if (passes)
            *passes = pass;
        const double sigmaPrev = sigma;

        // Gauss-Newton step on the bordered normal equations [[A'A, C'], [C, 0]].
        double* k = lu.Data();
        for (int i = 0; i < size; ++i)
            for (int j = 0; j < size; ++j) {
                double value = 0.0;
                if (i < n && j < n)
                    value = e.ata[i][j];
                else if (i < n)
                    value = e.crow[j - n][i];
                else if (j < n)
                    value = e.crow[i - n][j];
                k[i * size + j] = value;
            }
        for (int i = 0; i < n; ++i)
            for (int j = 0; j < n; ++j)
                lastAtA(i + 1, j + 1) = e.ata[i][j];
        CFitVector rhs(size, 1);
        for (int i = 0; i < n; ++i)
            rhs.Data()[i] = e.atr[i];
        for (int r = 0; r < m; ++r)
            rhs.Data()[n + r] = e.c[r];
        double parity = 1.0;
        if (lu.DecomposeStrict(index, parity) != 0)
            return FitStatus::Degenerate;
        lu.BackSubstitute(index, rhs);
        double dp[kMaxParams];
        for (int i = 0; i < n; ++i) {
            dp[i] = -rhs.Data()[i];
            p[i] += dp[i];
        }
        const double q = SquaredNorm(dp, n);
        if (d0 == 0.0)
            d0 = q;
        Normalise(p);
        // A step that meets the stop rule needs the new normal equations only when it made
        // the fit worse: otherwise the sum of squares at the new parameters is all the end
        // takes, and a pass that only sums the residuals gives it.
        if (SquaredNorm(dp, n) / (SquaredNorm(p, n) + 1e-16) < 1e-12) {
            if (!(cone ? SumOfSquares<true>(points, p, e.sumSquares) : SumOfSquares<false>(points, p, e.sumSquares)))
                return FitStatus::Degenerate;
            sigma = sigmaOf(e);
            if (!(sigma > 1.000000000001 * sigmaPrev) && std::isfinite(sigma))
                return Converged(sigma, lu, index, lastAtA, n, size, covariance);
        }
        if (!EvaluateAt(cone, points, p, n, e))
            return FitStatus::Degenerate;
        sigma = sigmaOf(e);

        if (sigma > 1.000000000001 * sigmaPrev) {
            // Take the step back in part, then descend along the projected gradient.
            for (int i = 0; i < n; ++i) {
                dp[i] *= lambda;
                p[i] -= dp[i];
            }
            lambda *= 0.1;
            if (!Evaluate(cone, points, p, n, e))
                return FitStatus::Degenerate;
            sigma = sigmaOf(e);
            for (int step = 0; step < 4; ++step) {
                double g[kMaxParams];
                std::copy(e.atr, e.atr + n, g);
                double gp[kMaxParams];
                std::copy(g, g + n, gp);
                // G = (C C')^-1, H = -C' G: back onto the linearised constraints, gradient projected.
                double cc[2][2] = {};
                for (int r = 0; r < 2; ++r)
                    for (int s = 0; s < 2; ++s)
                        for (int j = 0; j < n; ++j)
                            cc[r][s] += e.crow[r][j] * e.crow[s][j];
                const double det = cc[0][0] * cc[1][1] - cc[0][1] * cc[1][0];
                if (!(det != 0.0))
                    return FitStatus::Degenerate;
                const double gInv[2][2] = {{cc[1][1] / det, -cc[0][1] / det}, {-cc[1][0] / det, cc[0][0] / det}};
                double h[kMaxParams][2];
                for (int j = 0; j < n; ++j)
                    for (int s = 0; s < 2; ++s)
                        h[j][s] = -(e.crow[0][j] * gInv[0][s] + e.crow[1][j] * gInv[1][s]);
                double cg[2] = {};
                for (int r = 0; r < 2; ++r)
                    for (int j = 0; j < n; ++j)
                        cg[r] += e.crow[r][j] * g[j];
                for (int j = 0; j < n; ++j) {
                    p[j] += h[j][0] * e.c[0] + h[j][1] * e.c[1];
                    gp[j] += h[j][0] * cg[0] + h[j][1] * cg[1];
                }
                const double gpNorm = std::max(std::sqrt(SquaredNorm(gp, n)), 1e-300);
                double d[kMaxParams];
                for (int j = 0; j < n; ++j)
                    d[j] = -gp[j] / gpNorm;
                // Exact line search on the linearised model: |A d|^2 = d' A'A d.
                double dg = 0.0;
                double adSquared = 0.0;
                for (int i = 0; i < n; ++i) {
                    dg += d[i] * g[i];
                    for (int j = 0; j < n; ++j)
                        adSquared += d[i] * e.ata[i][j] * d[j];
                }
                const double s = -dg / std::max(adSquared, 1e-307);
                for (int j = 0; j < n; ++j) {
                    dp[j] = s * d[j];
                    p[j] += dp[j];
                }
                if (!Evaluate(cone, points, p, n, e))
                    return FitStatus::Degenerate;
                sigma = sigmaOf(e);
            }
            if (sigma > sigma0 && lambda < 0.01 && q > d0)
                return FitStatus::NotConverged;
        }
        if (!std::isfinite(sigma))
            return FitStatus::NotConverged;

        if (SquaredNorm(dp, n) / (SquaredNorm(p, n) + 1e-16) < 1e-12)
            return Converged(sigma, lu, index, lastAtA, n, size, covariance);
    }
    return FitStatus::NotConverged;
}

} // namespace

FitStatus SolveConstrainedLsq(short model, const CFitMatrix& points, CFitVector& parameters, CFitMatrix& covariance, int n,
                              int m, int* passes)
{
    if (passes)
        *passes = 0;
    KX_ASSERT(points.Cols() == 3, return FitStatus::Degenerate);
    return Solve(model, MatrixPoints{points.Data(), points.Rows()}, parameters, covariance, n, m, passes);
}

FitStatus SolveConstrainedLsq(short model, const FitPoints& points, CFitVector& parameters, CFitMatrix& covariance, int n,
                              int m, int* passes)
{
    return Solve(model, points, parameters, covariance, n, m, passes);
}
