/*
 * Works out closest points and intersections with vector algebra on lines, circles, planes and
 * spheres. IntersectLinePlane is the base: the closest points of two lines, the meeting line of
 * two planes and the coincidence test build on it and share its refusal of near-parallel input.
 * The circle functions sort a pair into touching, crossing or apart before they fill the numbered
 * points, the picture and the signed gap. No state is kept between calls.
 */
#include "geometry/construct/construct_geometry.h"

#include <algorithm>
#include <cmath>

namespace {

// Serves two ways: scaled by vector lengths it bounds a sine, as in IntersectLinePlane; bare it is
// a distance, as in the touching tests.
constexpr double kTiny = 1e-7;
constexpr double kMinLength = 1e-14;

} // namespace

// Divides the parallelogram area |(p - p0) x d| by its base |d|. For p = (5, 3, 4) and a line from
// the origin to (2, 0, 0) the cross product is (0, 8, -6), so 10 / 2 = 5; the result is not
// squared.
double PointLineDistance2(Vec3 p, const ConstructLine& line)
{
    const Vec3 d = line.p1 - line.p0;
    const double length = Norm(d);
    if (length == 0.0)
        return 0.0;
    return Norm(Cross(p - line.p0, d)) / length;
}

Vec3 ProjectPointOnLine(Vec3 p, const ConstructLine& line)
{
    const Vec3 u = Unit(line.p1 - line.p0);
    return line.p0 + Dot(p - line.p0, u) * u;
}

bool IntersectLinePlane(Vec3& out, const ConstructLine& line, Vec3 q, Vec3 n)
{
    const Vec3 d = line.p1 - line.p0;
    const double dLength = Norm(d);
    const double nLength = Norm(n);
    if (dLength < kMinLength || nLength < kMinLength)
        return false;
    const double a = Dot(n, d);
    // a / (|d||n|) is the sine of the angle between line and plane, so the verdict does not depend
    // on how long the vectors are.
    if (std::fabs(a) < kTiny * dLength * nLength)
        return false;
    out = line.p0 + (Dot(n, q - line.p0) / a) * d;
    return true;
}

bool LineLineClosestPoint(Vec3& onFirst, Vec3& onSecond, const ConstructLine& a, const ConstructLine& b)
{
    const Vec3 d1 = a.p1 - a.p0;
    const Vec3 d2 = b.p1 - b.p0;
    const Vec3 m = Cross(d1, d2);
    // Each line meets the plane through the other line that holds the common perpendicular.
    Vec3 p;
    Vec3 q;
    // For parallel lines m is zero, so both normals are zero and IntersectLinePlane refuses.
    // Otherwise its ratio test amounts to the sine of the angle between the lines. Going through p
    // and q leaves the outputs unwritten on a refusal.
    if (!IntersectLinePlane(p, a, b.p0, Unit(Cross(m, d2))) || !IntersectLinePlane(q, b, a.p0, Unit(Cross(m, d1))))
        return false;
    onFirst = p;
    onSecond = q;
    return true;
}

bool PlanePlaneLine(Vec3& point, Vec3& direction, Vec3 qa, Vec3 na, Vec3 qb, Vec3 nb)
{
    const Vec3 m = Cross(na, nb);
    if (Norm(m) < kTiny * Norm(na) * Norm(nb))
        return false;
    const Vec3 w = Cross(na, m);  // lies in the first plane, across the meeting line
    Vec3 p;
    // A zero normal passes the test above, since 0 < 0 is false; it is caught here because w is
    // then zero and the line has no length.
    if (!IntersectLinePlane(p, {qa, qa + w}, qb, nb))
        return false;
    point = p;
    direction = Unit(m);
    return true;
}

double NormalizeAngleNear(double x, double a)
{
    if (180.0 - std::fabs(a - x) > 5.0)
        return a;
    double shifted = a + 180.0;
    while (shifted > 180.0)
        shifted -= 360.0;
    while (shifted < -180.0)
        shifted += 360.0;
    return shifted;
}

double AngleBetween(Vec3 a, Vec3 b)
{
    const Vec3 ua = Unit(a);
    const Vec3 ub = Unit(b);
    if (ua == Vec3{} || ub == Vec3{})
        return 0.0;
    // atan2 of sine and cosine keeps its accuracy near 0 and pi, where acos does not.
    return std::atan2(Norm(Cross(ua, ub)), Dot(ua, ub));
}

// Drops the centre onto the line and steps half a chord, h = sqrt(r^2 - s^2), either way; first
// lies earlier along u. second is written only when the count is 2.
int IntersectLineSphere(Vec3& first, Vec3& second, Vec3 p, Vec3 u, Vec3 centre, double radius)
{
    const Vec3 unit = Unit(u);
    const double t0 = Dot(centre - p, unit);
    const Vec3 foot = p + t0 * unit;
    const double s2 = Dot(centre - foot, centre - foot);
    const double h2 = radius * radius - s2;
    if (h2 < 0.0 || unit == Vec3{}) {
        first = foot;
        return 0;
    }
    if (h2 == 0.0) {
        first = foot;
        return 1;
    }
    const double h = std::sqrt(h2);
    first = foot - h * unit;
    second = foot + h * unit;
    return 2;
}

bool LinesCoincide(const ConstructLine& a, const ConstructLine& b)
{
    const Vec3 u = Unit(a.p1 - a.p0);
    const Vec3 bd = Unit(b.p1 - b.p0);
    // The absolute value lets lines that run opposite ways coincide.
    if (1.0 - std::fabs(Dot(u, bd)) >= kTiny)
        return false;
    Vec3 crossing;
    if (!IntersectLinePlane(crossing, b, a.p0, u))
        return false;
    return Norm(crossing - a.p0) < kTiny;
}

bool IntersectLines(IntersectCandidates& out, const ConstructLine& a, const ConstructLine& b, double minimumGap)
{
    if (LinesCoincide(a, b))
        return false;
    Vec3 pa;
    Vec3 pb;
    if (!LineLineClosestPoint(pa, pb, a, b))
        return false;
    // Cleared only after both refusals, so a false return leaves the caller's candidates as they
    // were.
    out = IntersectCandidates{};
    out.point[0] = pa;
    out.point[1] = pb;
    out.point[2] = (pa + pb) / 2.0;
    out.gap = Norm(pa - pb);
    if (out.gap < minimumGap) {
        out.result = 0;
        out.enabled[0] = true;
        return true;
    }
    out.enabled[0] = out.enabled[1] = out.enabled[2] = true;
    out.picture = 144;
    out.needChoice = true;
    return true;
}

bool IntersectCircles(IntersectCandidates& out, Vec3 ca, double ra, Vec3 cb, double rb, Vec3 normal)
{
    const double distance = Norm(cb - ca);
    // Circles about one centre (equal or nested) have no line of centres to meet on.
    if (!(distance >= kTiny))
        return false;
    out = IntersectCandidates{};
    const Vec3 d = distance > 0.0 ? (cb - ca) / distance : Vec3{};
    // Radii 5 and 1 with centres 1 apart give 1 + 1 < 5, so nested. Touching from inside is not
    // nested; it goes on to the crossing branch with h = 0.
    const bool nested = std::min(ra, rb) + distance < std::max(ra, rb);
    const bool tangent = std::fabs(distance - (ra + rb)) <= kTiny;
    const bool apart = ra + rb + kTiny < distance;
    out.point[0] = ca + ra * d;
    if (tangent) {
        out.enabled[0] = true;
        out.result = 0;
        return true;
    }
    if (nested) {
        out.point[0] = cb + rb * d;
        out.point[1] = ca + ra * d;
    } else {
        out.point[1] = cb - rb * d;
    }
    out.point[2] = (out.point[0] + out.point[1]) / 2.0;
    out.gap = Norm(out.point[0] - out.point[1]);
    out.enabled[0] = out.enabled[1] = out.enabled[2] = true;
    out.needChoice = true;
    if (nested || apart) {
        out.picture = 143;
        return true;
    }
    // Crossing: the chord's foot H on the line of centres and its half length h.
    const double a = (ra * ra + distance * distance - rb * rb) / (2.0 * distance);
    // Rounding can make the difference slightly negative, hence the clamp. Two radii of 5 with
    // centres 8 apart give a = 4 and h = 3.
    const double h = std::sqrt(std::max(0.0, ra * ra - a * a));
    const Vec3 foot = ca + a * d;
    const Vec3 across = Unit(Cross(normal, d));
    out.point[3] = foot + h * across;
    out.point[4] = foot - h * across;
    out.enabled[3] = out.enabled[4] = true;
    out.gap = -out.gap;
    out.picture = 142;
    return true;
}

bool IntersectLineCircle(IntersectCandidates& out, Vec3 centre, double radius, const ConstructLine& line)
{
    out = IntersectCandidates{};
    const double c = PointLineDistance2(centre, line);
    const Vec3 foot = ProjectPointOnLine(centre, line);
    const Vec3 e = foot - centre;
    const Vec3 l = Unit(line.p1 - line.p0);
    if (l == Vec3{})
        return false;
    const bool tangent = std::fabs(c - radius) <= kTiny;
    const bool apart = c - radius > kTiny;
    // With the foot on the centre, e has no usable direction, so points 0 and 1 cannot be built
    // and stay disabled.
    const bool throughCentre = std::fabs(e.x) < kTiny && std::fabs(e.y) < kTiny && std::fabs(e.z) < kTiny;
    if (throughCentre && !tangent) {
        out.point[2] = foot;
        out.point[3] = foot + radius * l;
        out.point[4] = foot - radius * l;
        out.enabled[2] = out.enabled[3] = out.enabled[4] = true;
        out.picture = 140;
        out.needChoice = true;
        return true;
    }
    out.point[0] = centre + radius * Unit(e);
    if (tangent) {
        out.enabled[0] = true;
        out.result = 0;
        return true;
    }
    // Point 1 is the midpoint of points 0 and 2, so point 2 must be set first.
    out.point[2] = foot;
    out.point[1] = (out.point[0] + out.point[2]) / 2.0;
    out.gap = Norm(out.point[0] - out.point[2]);
    out.enabled[0] = out.enabled[1] = out.enabled[2] = true;
    out.needChoice = true;
    if (apart) {
        out.picture = 141;
        return true;
    }
    const double h = std::sqrt(std::max(0.0, radius * radius - c * c));
    out.point[3] = foot + h * l;
    out.point[4] = foot - h * l;
    out.enabled[3] = out.enabled[4] = true;
    out.gap = -out.gap;
    out.picture = 140;
    return true;
}

bool IntersectPlaneSphere(Vec3& centre, double& radius, Vec3 q, Vec3 n, Vec3 sphereCentre, double sphereRadius)
{
    const Vec3 un = Unit(n);
    if (un == Vec3{})
        return false;
    const Vec3 foot = sphereCentre - Dot(sphereCentre - q, un) * un;
    const double s = Norm(sphereCentre - foot);
    if (s - sphereRadius > kTiny)
        return false;
    centre = foot;
    // A plane up to 1e-7 beyond the sphere still counts as touching, and the clamp then gives
    // radius 0.
    radius = std::sqrt(std::max(0.0, sphereRadius * sphereRadius - s * s));
    return true;
}
