/*
 * Intersects lines with planes and reduces two other problems to that step: the closest points of
 * two lines, and the hit on a plane feature together with its plane code. Lines are unbounded and
 * given by two points. A return of -1 leaves the outputs unwritten.
 */
#include "model/line_plane.h"

#include "model/ent_tp.h"

#include <cmath>

namespace {

constexpr double kMinLength = 1e-14;
// Cosine between a line and a plane below which they count as parallel.
constexpr double kParallel = 1e-7;

double Dot(const double* a, const double* b) { return a[0] * b[0] + a[1] * b[1] + a[2] * b[2]; }
double Norm(const double* a) { return std::sqrt(Dot(a, a)); }

void Cross(double* out, const double* a, const double* b)
{
    out[0] = a[1] * b[2] - a[2] * b[1];
    out[1] = a[2] * b[0] - a[0] * b[2];
    out[2] = a[0] * b[1] - a[1] * b[0];
}

} // namespace

int IntersectLinePlane(double* out, const double* p0, const double* p1, const double* planePoint,
                       const double* planeNormal)
{
    const double d[3] = {p1[0] - p0[0], p1[1] - p0[1], p1[2] - p0[2]};
    const double dLength = Norm(d);
    const double nLength = Norm(planeNormal);
    // Must precede the division by both lengths below.
    if (dLength < kMinLength || nLength < kMinLength)
        return -1;
    const double dot = Dot(planeNormal, d);
    if (std::fabs(dot) / (dLength * nLength) < kParallel)
        return -1;
    const double w[3] = {planePoint[0] - p0[0], planePoint[1] - p0[1], planePoint[2] - p0[2]};
    // t is not limited to 0 to 1: from z = 0 to z = 2 with the plane at z = 3 it is 3 / 2 = 1.5, a
    // hit beyond p1.
    const double t = Dot(planeNormal, w) / dot;
    for (int i = 0; i < 3; ++i)
        out[i] = p0[i] + t * d[i];
    return 0;
}

int LineLineClosestPoint(double* a, double* b, const GeomLine& line1, const GeomLine& line2)
{
    const double d1[3] = {line1.p1[0] - line1.p0[0], line1.p1[1] - line1.p0[1], line1.p1[2] - line1.p0[2]};
    const double d2[3] = {line2.p1[0] - line2.p0[0], line2.p1[1] - line2.p0[1], line2.p1[2] - line2.p0[2]};
    double common[3];
    // For parallel lines this product vanishes and n2 with it, so the first cut returns -1.
    Cross(common, d1, d2);
    // The plane through line 2 holding the common perpendicular, and likewise for line 1.
    double n2[3], n1[3];
    Cross(n2, d2, common);
    Cross(n1, d1, common);
    // Held locally so that a failing second cut leaves a and b alone.
    double pa[3], pb[3];
    if (IntersectLinePlane(pa, line1.p0, line1.p1, line2.p0, n2) != 0)
        return -1;
    if (IntersectLinePlane(pb, line2.p0, line2.p1, line1.p0, n1) != 0)
        return -1;
    for (int i = 0; i < 3; ++i) {
        a[i] = pa[i];
        b[i] = pb[i];
    }
    return 0;
}

int LinePlaneIntersectFeature(double* out, char& planeCode, const double* p0, const double* p1, const ent_tp& plane)
{
    if (IntersectLinePlane(out, p0, p1, plane.m_geometry.plane.point, plane.m_geometry.plane.normal) != 0)
        return -1;
    // A plane that is not axis-aligned gets code '5'.
    planeCode = plane.IsAxisAligned() ? plane.GetNormalPlaneCode() : '5';
    return 0;
}
