/*
 * Takes the circles through the first three and the last three points as two sections and joins
 * their centres to get a start axis, copying results out only on success.
 */
#include "geometry/fit/fit_start.h"

#include "geometry/fit/constrained_lsq.h"
#include "platform/soft_assert.h"

#include <cmath>

bool CircleThrough3Points(Vec3 p1, Vec3 p2, Vec3 p3, Vec3& centre, double& radius)
{
    const Vec3 d = 0.5 * (p2 - p1);
    const Vec3 w = 0.5 * (p3 - p1);
    const double dd = Dot(d, d);
    const double dw = Dot(d, w);
    const double ww = Dot(w, w);
    // det = dd ww sin^2 of the angle between the chords: refuse below about 1e-6 rad.
    const double det = dd * ww - dw * dw;
    // Negated, so that a NaN from the input fails the test as well.
    if (!(dd > 0.0 && ww > 0.0 && det > 1e-12 * dd * ww))
        return false;
    // With the centre at p1 + u, u must satisfy u.d = dd and u.w = ww; alpha and beta solve that
    // pair. Half chords (1,0,0) and (0,1,0) give 1 and 1, so u is (1,1,0).
    const double alpha = (dd * ww - dw * ww) / det;
    const double beta = (dd * ww - dw * dd) / det;
    const Vec3 u = alpha * d + beta * w;
    centre = p1 + u;
    radius = Norm(u);
    return true;
}

FitStatus FindStartSections(const FitPoints& points, StartSections& sections)
{
    KX_ASSERT(points.Count() >= 3, return FitStatus::TooFewPoints);
    auto row = [&points](int k) { return points[static_cast<size_t>(k)]; };
    const int last = points.Count() - 1;
    StartSections s;
    if (!CircleThrough3Points(row(0), row(1), row(2), s.centre1, s.radius1)
        || !CircleThrough3Points(row(last - 2), row(last - 1), row(last), s.centre2, s.radius2))
        return FitStatus::Degenerate;
    const Vec3 chord = s.centre2 - s.centre1;
    s.separation = Norm(chord);
    if (!(s.separation > 0.0))
        return FitStatus::Degenerate;
    s.axis = chord / s.separation;
    sections = s;
    return FitStatus::Fitted;
}
