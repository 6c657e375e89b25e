/*
 * Works out directions, sizes and inside tests from plain vectors, keeping no state between calls.
 * The circle and sphere tests measure from a centre, the cylinder and cone tests from an axis
 * line, and all four count equality as inside. Included angles are whole angles in radians and are
 * halved here before use.
 */
#include "machine/measure/feature_compensation.h"

#include "model/planar_constructions.h"
#include "model/vector_math.h"

#include <cmath>

namespace {

constexpr double kOffsetStep = 0.002;

double DistanceFromLineThrough(const double p[3], const double a[3], const double b[3])
{
    double direction[3];
    VecSub(direction, b, a, 3);
    return PointLineDistance(p, a, direction);
}

} // namespace

void LineTipDirection(const double start[3], const double end[3], const double approach[3], double direction[3])
{
    double e[3];
    VecSub(e, end, start, 3);
    double t[3];
    // Crossing twice strips the part along the line and keeps the sign. With e = (5,0,0) and
    // approach (0,-1,0), t is (0,0,5) and e x t is (0,-25,0), which normalises to (0,-1,0).
    VecCross(t, approach, e, 3);
    double d[3];
    VecCross(d, e, t, 3);
    VecNormalize(direction, d, 3);
}

double CompensateRadius(double radius, double tipRadius, bool inside)
{
    return inside ? radius + tipRadius : radius - tipRadius;
}

double ConeTipOffset(double tipRadius, double includedAngle)
{
    // sin(90 degrees - half angle), the cosine of the half angle.
    return tipRadius / std::cos(includedAngle / 2);
}

bool IsInsideCircle(const double offsetHit[3], const double centre[3], char planeCode, double radius)
{
    double h[3];
    double c[3];
    VecCopy(h, offsetHit, 3);
    VecCopy(c, centre, 3);
    const int normal = planeCode == '2' ? 2 : (planeCode == '4' ? 1 : (planeCode == '6' ? 0 : -1));
    // Any other plane code leaves normal at -1, so no axis is dropped and the full 3-D distance is
    // compared.
    if (normal >= 0)
        h[normal] = c[normal] = 0.0;
    return PointDistance(h, c, 3) <= radius;
}

bool IsInsideSphere(const double offsetHit[3], const double centre[3], double radius)
{
    return PointDistance(offsetHit, centre, 3) <= radius;
}

bool IsInsideCylinder(const double offsetHit[3], const double e1[3], const double e2[3], double radius)
{
    return DistanceFromLineThrough(offsetHit, e1, e2) <= radius;
}

bool IsInsideCone(const double offsetHit[3], const double f[3], const double s[3], const double directionSum[3])
{
    double step[3];
    // Normalised so that the step is 0.002 however many hits were summed: a sum of (0,3,0) moves a
    // point at Y = 0.8 to 0.802.
    VecNormalize(step, directionSum, 3);
    double moved[3];
    VecLinComb(moved, 1.0, offsetHit, kOffsetStep, step, 3);
    return DistanceFromLineThrough(offsetHit, f, s) <= DistanceFromLineThrough(moved, f, s);
}

ConeEnds ConeEndsFromFit(const double apex[3], const double lowest[3], const double highest[3], double includedAngle)
{
    double along[3];
    VecSub(along, highest, lowest, 3);
    VecNormalize(along, along, 3);
    double toApex[3];
    VecSub(toApex, apex, lowest, 3);
    VecNormalize(toApex, toApex, 3);
    // The apex on the highest side makes the lowest point the large end.
    const bool lowestIsLarge = VecDot(along, toApex, 3) > 0.0;
    ConeEnds ends{};
    VecCopy(ends.large, lowestIsLarge ? lowest : highest, 3);
    VecCopy(ends.small, lowestIsLarge ? highest : lowest, 3);
    // Radius gained per unit of distance from the apex: 1 for a 90 degree cone.
    const double slope = std::tan(includedAngle / 2);
    ends.largeRadius = slope * PointDistance(ends.large, apex, 3);
    ends.smallRadius = slope * PointDistance(ends.small, apex, 3);
    return ends;
}
