#include "geometry/fit/cylinder_fit.h"

#include "geometry/fit/constrained_lsq.h"
#include "geometry/fit/fit_matrix.h"
#include "geometry/fit/fit_start.h"
#include "geometry/fit/fit_vector.h"

#include <algorithm>
#include <cmath>

namespace {

double Dot3(const double* a, const double* b)
{
    return a[0] * b[0] + a[1] * b[1] + a[2] * b[2];
}

} // namespace

int FitCylinderPoints(std::span<const FitPoint> input, CylinderFitResult& result)
{
    if (input.size() <= 5)
        return -1;
    CFitMatrix points(input, 1);
    CFitVector centroid;
    CentrePoints(points, centroid);
    const int count = points.Rows();
    const double* x = points.Data();
    auto row = [x](int k) { return x + 3 * static_cast<size_t>(k); };

    double c1[3];
    double c2[3];
    double r1 = 0.0;
    double r2 = 0.0;
    if (!CircleThrough3Points(row(0), row(1), row(2), c1, r1)
        || !CircleThrough3Points(row(count - 3), row(count - 2), row(count - 1), c2, r2))
        return -1;
    double a[3] = {c2[0] - c1[0], c2[1] - c1[1], c2[2] - c1[2]};
    const double separation = std::sqrt(Dot3(a, a));
    if (!(separation > 0.0))
        return -1;
    for (double& e : a)
        e /= separation;
    const double along = Dot3(a, c2);
    double x0[3] = {c2[0] - along * a[0], c2[1] - along * a[1], c2[2] - along * a[2]};

    // Start radius: mean distance from the start axis.
    double sumRadius = 0.0;
    double axial[3] = {};
    double radial[3] = {};
    for (int k = 0; k < count; ++k) {
        const double* p = row(k);
        const double v[3] = {p[0] - x0[0], p[1] - x0[1], p[2] - x0[2]};
        const double t = Dot3(v, a);
        for (int i = 0; i < 3; ++i) {
            axial[i] = t * a[i];
            radial[i] = v[i] - axial[i];
        }
        sumRadius += std::sqrt(Dot3(radial, radial));
    }

    CFitVector parameters(7, 1);
    double* p = parameters.Data();
    std::copy(a, a + 3, p);
    std::copy(x0, x0 + 3, p + 3);
    p[6] = sumRadius / count;
    CFitMatrix covariance;
    int passes = 0;
    if (SolveConstrainedLsq(kFitModelCylinder, points, parameters, covariance, 7, 2, &passes) != 0)
        return -1;

    double axis[3] = {p[0], p[1], p[2]};
    const double* point = p + 3;
    // Keep the sense from the first points towards the last: the last point's axial part
    // of the start axis lies ahead of its radial part.
    if (Dot3(radial, axis) > Dot3(axial, axis))
        for (double& e : axis)
            e = -e;

    double smallest = 0.0;
    double largest = 0.0;
    double tMin = 0.0;
    double tMax = 0.0;
    for (int k = 0; k < count; ++k) {
        const double* q = row(k);
        const double v[3] = {q[0] - point[0], q[1] - point[1], q[2] - point[2]};
        const double t = Dot3(v, axis);
        const double w[3] = {v[0] - t * axis[0], v[1] - t * axis[1], v[2] - t * axis[2]};
        const double distance = std::sqrt(Dot3(w, w));
        const double s = Dot3(q, axis);
        if (k == 0) {
            smallest = largest = distance;
            tMin = tMax = s;
        }
        smallest = std::min(smallest, distance);
        largest = std::max(largest, distance);
        tMin = std::min(tMin, s);
        tMax = std::max(tMax, s);
    }

    result.diameter = 2.0 * p[6];
    for (int i = 0; i < 3; ++i) {
        result.axisPoint[static_cast<size_t>(i)] = point[i] + centroid.Data()[i];
        result.direction[static_cast<size_t>(i)] = axis[i];
    }
    result.length = std::fabs(tMax - tMin);
    result.formError = largest - smallest;
    result.passes = passes;
    return 0;
}
