/*
 * Solves small plane problems in closed form and hands the two spatial ones to the modelling
 * kernel. The circle centre is reduced to an intersection of two bisectors, and the intersection
 * falls back on segment projection when both lines coincide. Results go out through reference and
 * pointer arguments, some of which stay unwritten on failure, so callers must test the flags
 * before reading them. No state is kept between calls.
 */
#include "model/planar_constructions.h"

#include "kernel/vector3d.h"
#include "model/angle_math.h"

#include <cmath>

namespace {

// Squared lengths and determinants at or below this count as zero.
constexpr double kTiny = 9.999999999999998e-15;
// Positions and angles (radians) closer than this are the same.
constexpr double kClose = 1e-7;

double Cross2(const double* a, const double* b) { return a[0] * b[1] - a[1] * b[0]; }
double Dot2(const double* a, const double* b) { return a[0] * b[0] + a[1] * b[1]; }
double Distance2(const double* a, const double* b) { return std::hypot(a[0] - b[0], a[1] - b[1]); }

} // namespace

void ProjectParam2D(double& t, const double* p, const double* s)
{
    const double d[2] = {s[2] - s[0], s[3] - s[1]};
    const double w[2] = {p[0] - s[0], p[1] - s[1]};
    const double lengthSq = Dot2(d, d);
    // The negated comparison also sends a NaN length to 0. For s from (1, 1) to (3, 1) and p =
    // (2.5, 7), d is (2, 0) and w is (1.5, 6), so t = 3 / 4 = 0.75; t is not clamped to 0..1.
    t = (lengthSq == 0.0 || !(lengthSq > kTiny)) ? 0.0 : Dot2(w, d) / lengthSq;
}

void IntersectLines2D(const double* line1, const double* line2, double* x, double& t1, double& t2, bool& found)
{
    const double* p0 = line1;
    const double* q0 = line2;
    const double* q1 = line2 + 2;
    const double d1[2] = {line1[2] - line1[0], line1[3] - line1[1]};
    // e runs backwards, from Q1 to Q0, which turns P0 + t1 d1 = Q0 + t2 (Q1 - Q0) into t1 d1 + t2
    // e = w, solved below by Cramer's rule. For (0,0)-(1,0) and (2,-1)-(2,1), det is -2 and num is
    // -4, so t1 = 2; t2 = -1 / -2 = 0.5.
    const double e[2] = {q0[0] - q1[0], q0[1] - q1[1]};
    const double w[2] = {q0[0] - p0[0], q0[1] - p0[1]};
    const double det = Cross2(d1, e);
    const double num = Cross2(w, e);
    const double dot = Dot2(d1, e);
    found = true;
    // det / dot is the tangent of the angle between the lines, in which the segment lengths
    // cancel. A dot product near zero has to be handled first, because the quotient is useless
    // there.
    if (std::fabs(dot) < kTiny) {
        // At a right angle, unless both lines are degenerate.
        if (std::fabs(det) < kTiny)
            found = false;
    } else if (std::fabs(det / dot) < kClose) {
        found = false; // within 1e-7 radian of parallel
    }
    if (found) {
        t1 = det != 0.0 ? num / det : 0.0;
        x[0] = p0[0] + t1 * d1[0];
        x[1] = p0[1] + t1 * d1[1];
        t2 = det != 0.0 ? Cross2(d1, w) / det : 0.0;
        return;
    }
    // Parallel: the same line when P0 lies on line 2.
    const double eLength = std::hypot(e[0], e[1]);
    if (!(eLength > kClose) || !(std::fabs(num / eLength) < kClose))
        return;
    found = true;
    const double* ends1[2] = {line1, line1 + 2};
    const double* ends2[2] = {q0, q1};
    const double* bestA = ends1[0];
    const double* bestB = ends2[0];
    double best = Distance2(bestA, bestB);
    for (const double* a : ends1) {
        for (const double* b : ends2) {
            const double dist = Distance2(a, b);
            // The strict comparison keeps the earlier pair on a tie, so the order of the end
            // points decides between equal distances.
            if (dist < best) {
                best = dist;
                bestA = a;
                bestB = b;
            }
        }
    }
    x[0] = 0.5 * (bestA[0] + bestB[0]);
    x[1] = 0.5 * (bestA[1] + bestB[1]);
    // x lies on the common line but is not tied to either segment's ends, so both parameters are
    // recovered by projection.
    ProjectParam2D(t1, x, line1);
    ProjectParam2D(t2, x, line2);
}

void CircleFrom3Points2D(const double* a, const double* b, const double* c, double* centre, bool& coincident,
                         bool& noCircle, bool& found)
{
    found = false;
    noCircle = false;
    // The A-C test is needed too: with A equal to C both bisectors would be the same line, and
    // IntersectLines2D would report that as found.
    if (Distance2(a, b) < kClose || Distance2(b, c) < kClose || Distance2(a, c) < kClose) {
        coincident = true;
        return;
    }
    coincident = false;
    // The centre is where the perpendicular bisectors of A-B and B-C meet.
    const double m1[2] = {0.5 * (a[0] + b[0]), 0.5 * (a[1] + b[1])};
    const double m2[2] = {0.5 * (b[0] + c[0]), 0.5 * (b[1] + c[1])};
    // The second point is the midpoint plus the chord turned by 90 degrees. For (0,0), (2,0),
    // (2,2) the bisectors run (1,0)-(1,2) and (2,1)-(0,1) and meet at (1, 1).
    const double bisector1[4] = {m1[0], m1[1], m1[0] - (b[1] - a[1]), m1[1] + (b[0] - a[0])};
    const double bisector2[4] = {m2[0], m2[1], m2[0] - (c[1] - b[1]), m2[1] + (c[0] - b[0])};
    double t1 = 0.0, t2 = 0.0;
    IntersectLines2D(bisector1, bisector2, centre, t1, t2, found);
    noCircle = !found;
}

void LineAxisIntercept(const double* p1, const double* p2, double* intercept, char planeCode, double* zero,
                       double* nearAxis)
{
    // The three choices are cyclic shifts of X, Y, Z. An unknown code returns before any output is
    // touched.
    int r = 0, s = 0, t = 0;
    switch (planeCode) {
    case '2':
    case 'A':
        r = 0, s = 1, t = 2;
        break;
    case '4':
    case 'C':
        r = 2, s = 0, t = 1;
        break;
    case '6':
    case 'B':
        r = 1, s = 2, t = 0;
        break;
    default:
        return;
    }
    const double dr = p1[r] - p2[r];
    const double ds = p1[s] - p2[s];
    // Direction of the line in the plane, 0..180 degrees from the r axis.
    const double direction[2] = {dr, ds};
    double angle = VecAngle2D(direction);
    WrapAngle(-kPi, kPi, angle);
    // Dropping the sign makes the flags independent of the order of p1 and p2: reversing the line
    // turns an angle a into 180 - a, and the bands at 0, 90 and 180 are symmetric under that.
    angle = std::fabs(angle * kDegreesPerRadian);
    nearAxis[s] = (angle <= 10.0 || std::fabs(angle - 180.0) <= 10.0) ? 1.0 : 0.0;
    nearAxis[r] = std::fabs(angle - 90.0) <= 10.0 ? 1.0 : 0.0;
    // These flags compare coordinate differences, not angles. Coincident points set both, and each
    // intercept then becomes the matching coordinate of p1.
    zero[s] = std::fabs(dr) < kClose ? 1.0 : 0.0;
    zero[r] = std::fabs(ds) < kClose ? 1.0 : 0.0;
    const bool alongS = zero[s] != 0.0;
    const bool alongR = zero[r] != 0.0;
    // The slope is needed only when the line runs along neither axis.
    const double slope = (!alongS && !alongR) ? (p2[s] - p1[s]) / (p2[r] - p1[r]) : 0.0;
    if (alongR)
        intercept[s] = p1[s];
    else if (!alongS)
        intercept[s] = p1[s] - slope * p1[r];
    // This must follow the s intercept, which the last branch divides by the slope. Through (1, 3)
    // and (3, 7) the slope is 2, so s is cut at 3 - 2 = 1 and r at -1 / 2 = -0.5.
    if (alongS)
        intercept[r] = p1[r];
    else if (!alongR)
        intercept[r] = -intercept[s] / slope;
    intercept[t] = 0.0;
}

double PointLineDistance(const double* point, const double* linePoint, const double* lineDir)
{
    // The kernel's status is dropped, so the starting value 0 is what a call that writes nothing
    // would return.
    double distance = 0.0;
    (void)iwgu_LinePointDistance(IwVector3d(linePoint), IwVector3d(lineDir), IwVector3d(point), distance);
    return distance;
}

void ProjectPointToPlane(const double* point, const double* planePoint, const double* planeNormal, double* out)
{
    IwVector3d projected;
    (void)iwgu_PointProjectToPlane(IwVector3d(point), IwVector3d(planePoint), IwVector3d(planeNormal), projected);
    projected.CopyTo(out);
}
