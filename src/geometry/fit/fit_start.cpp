#include "geometry/fit/fit_start.h"

#include "geometry/fit/fit_matrix.h"
#include "geometry/fit/fit_vector.h"
#include "platform/soft_assert.h"

#include <cmath>

void CentrePoints(CFitMatrix& points, CFitVector& centroid)
{
    KX_ASSERT(points.Cols() == 3, return);
    centroid = CFitVector(3, points.Base());
    const int count = points.Rows();
    if (count == 0)
        return;
    double sum[3] = {0.0, 0.0, 0.0};
    double* x = points.Data();
    for (int k = 0; k < count; ++k)
        for (int i = 0; i < 3; ++i)
            sum[i] += x[3 * k + i];
    for (int i = 0; i < 3; ++i)
        centroid.Data()[i] = sum[i] / count;
    for (int k = 0; k < count; ++k)
        for (int i = 0; i < 3; ++i)
            x[3 * k + i] -= centroid.Data()[i];
}

bool CircleThrough3Points(const double* p1, const double* p2, const double* p3, double* centre, double& radius)
{
    double d[3];
    double w[3];
    for (int i = 0; i < 3; ++i) {
        d[i] = 0.5 * (p2[i] - p1[i]);
        w[i] = 0.5 * (p3[i] - p1[i]);
    }
    const double dd = d[0] * d[0] + d[1] * d[1] + d[2] * d[2];
    const double dw = d[0] * w[0] + d[1] * w[1] + d[2] * w[2];
    const double ww = w[0] * w[0] + w[1] * w[1] + w[2] * w[2];
    // det = dd ww sin^2 of the angle between the chords: refuse below about 1e-6 rad.
    const double det = dd * ww - dw * dw;
    if (!(dd > 0.0 && ww > 0.0 && det > 1e-12 * dd * ww))
        return false;
    const double alpha = (dd * ww - dw * ww) / det;
    const double beta = (dd * ww - dw * dd) / det;
    double u[3];
    for (int i = 0; i < 3; ++i) {
        u[i] = alpha * d[i] + beta * w[i];
        centre[i] = p1[i] + u[i];
    }
    radius = std::sqrt(u[0] * u[0] + u[1] * u[1] + u[2] * u[2]);
    return true;
}
