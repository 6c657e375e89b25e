#include "geometry/fit/cone_fit.h"

#include "geometry/fit/constrained_lsq.h"
#include "geometry/fit/fit_matrix.h"
#include "geometry/fit/fit_start.h"
#include "geometry/fit/fit_vector.h"

#include <algorithm>
#include <cmath>

namespace {

// Half angles below 1e-10 rad put the apex more than 1e10 radii away.
constexpr double kSmallestSlope = 1e-10;

double Dot3(const double* a, const double* b)
{
    return a[0] * b[0] + a[1] * b[1] + a[2] * b[2];
}

double Norm3(const double* a)
{
    return std::sqrt(Dot3(a, a));
}

} // namespace

int FitConePoints(std::span<const FitPoint> input, ConeFitResult& result)
{
    if (input.size() <= 6)
        return -1;
    CFitMatrix points(input, 1);
    CFitVector centroidVector;
    CentrePoints(points, centroidVector);
    double centroid[3] = {centroidVector.Data()[0], centroidVector.Data()[1], centroidVector.Data()[2]};
    const int count = points.Rows();
    double* x = points.Data();
    auto row = [x](int k) { return x + 3 * static_cast<size_t>(k); };

    double c1[3];
    double c2[3];
    double r1 = 0.0;
    double r2 = 0.0;
    if (!CircleThrough3Points(row(0), row(1), row(2), c1, r1)
        || !CircleThrough3Points(row(count - 3), row(count - 2), row(count - 1), c2, r2))
        return -1;
    double a[3] = {c2[0] - c1[0], c2[1] - c1[1], c2[2] - c1[2]};
    const double separation = Norm3(a);
    if (!(separation > 0.0))
        return -1;
    for (double& e : a)
        e /= separation;

    CFitVector parameters(8, 1);
    double* p = parameters.Data();
    std::copy(a, a + 3, p);
    if (r1 < r2 / 2 || r1 > 2 * r2) {
        // Radii far apart: start at the apex, where the line c1-c2 reaches radius 0, and
        // measure from there.
        double apex[3];
        for (int i = 0; i < 3; ++i)
            apex[i] = (r1 * c2[i] - r2 * c1[i]) / (r1 - r2);
        for (int k = 0; k < count; ++k)
            for (int i = 0; i < 3; ++i)
                row(k)[i] -= apex[i];
        for (int i = 0; i < 3; ++i)
            centroid[i] += apex[i];
        p[3] = p[4] = p[5] = 0.0;
        p[6] = 0.0;
        p[7] = (r2 - r1) / separation;
    } else {
        // Radii alike: axis through c2, radius and slope by regression of distance on height.
        const double along = Dot3(a, c2);
        const double x0[3] = {c2[0] - along * a[0], c2[1] - along * a[1], c2[2] - along * a[2]};
        double st = 0.0;
        double stt = 0.0;
        double sr = 0.0;
        double str = 0.0;
        for (int k = 0; k < count; ++k) {
            const double* q = row(k);
            const double v[3] = {q[0] - x0[0], q[1] - x0[1], q[2] - x0[2]};
            const double t = Dot3(v, a);
            const double w[3] = {v[0] - t * a[0], v[1] - t * a[1], v[2] - t * a[2]};
            const double rho = Norm3(w);
            st += t;
            stt += t * t;
            sr += rho;
            str += t * rho;
        }
        const double det = count * stt - st * st;
        if (!(det > 0.0))
            return -1;
        std::copy(x0, x0 + 3, p + 3);
        p[6] = (stt * sr - st * str) / det;
        p[7] = (count * str - st * sr) / det;
    }

    CFitMatrix covariance;
    int passes = 0;
    if (SolveConstrainedLsq(kFitModelCone, points, parameters, covariance, 8, 2, &passes) != 0)
        return -1;
    // A slope of zero to working precision is a cylinder: no apex, no angle.
    const double k = p[7];
    if (!(std::fabs(k) > kSmallestSlope))
        return -1;
    const double cosHalf = 1.0 / std::sqrt(k * k + 1.0);
    const double sinHalf = std::fabs(k) * cosHalf;
    double axis[3] = {p[0], p[1], p[2]};
    const double axisLength = Norm3(axis);
    for (double& e : axis)
        e /= axisLength;
    double apex[3];
    for (int i = 0; i < 3; ++i)
        apex[i] = p[3 + i] - (p[6] / k) * p[i];

    double dMin = 0.0;
    double dMax = 0.0;
    double tMin = 0.0;
    double tMax = 0.0;
    for (int j = 0; j < count; ++j) {
        const double* q = row(j);
        const double m[3] = {q[0] - apex[0], q[1] - apex[1], q[2] - apex[2]};
        const double t = Dot3(m, axis);
        const double d = (Norm3(m) * cosHalf - std::fabs(t)) / sinHalf;
        if (j == 0) {
            dMin = dMax = d;
            tMin = tMax = t;
        }
        dMin = std::min(dMin, d);
        dMax = std::max(dMax, d);
        tMin = std::min(tMin, t);
        tMax = std::max(tMax, t);
    }

    result.includedAngle = 2.0 * std::atan(std::fabs(k));
    for (int i = 0; i < 3; ++i) {
        const size_t s = static_cast<size_t>(i);
        result.apex[s] = apex[i] + centroid[i];
        result.direction[s] = axis[i];
        result.lowest[s] = tMin * axis[i] + result.apex[s];
        result.highest[s] = tMax * axis[i] + result.apex[s];
    }
    result.length = std::fabs(tMax - tMin);
    result.formError = dMax - dMin;
    result.passes = passes;
    return 0;
}
