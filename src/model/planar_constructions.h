// Small constructions in a plane (segment parameters, line intersections, the circle
// through three points, axis intercepts) and two point-line and point-plane operations
// carried out by the modelling kernel. Arrays of doubles; lengths in inches.
#pragma once

/// t := the parameter of p projected onto the segment s (s0 = s[0..1], s1 = s[2..3]),
/// 0 at s0 and 1 at s1; 0 for a segment whose squared length is not above 1e-14.
void ProjectParam2D(double& t, const double* p, const double* s);

/// Intersection X of the line P0-P1 (line1[0..3]) with the line Q0-Q1 (line2[0..3]); t1 and
/// t2 are the parameters of X along each. Lines within 1e-7 radian of parallel are not
/// found, unless they are the same line: then X is the midpoint of their closest end
/// points. When not found, x, t1 and t2 are not written.
void IntersectLines2D(const double* line1, const double* line2, double* x, double& t1, double& t2, bool& found);

/// Centre of the circle through a, b and c. coincident: two of the points lie within
/// 1e-7 (nothing else is done); noCircle: the points are collinear. centre is written only
/// when found.
void CircleFrom3Points2D(const double* a, const double* b, const double* c, double* centre, bool& coincident,
                         bool& noCircle, bool& found);

/// Where the line through p1 and p2 (3 doubles each) crosses the axes of the plane of the
/// code, taken as axes r and s with t normal to them: '2'/'A' r X, s Y; '4'/'C' r Z, s X;
/// '6'/'B' r Y, s Z. intercept[s] is where the line crosses the s axis, intercept[r] the
/// r axis, intercept[t] := 0; zero[s] (zero[r]) := 1 when the line runs along s (r);
/// nearAxis[s] (nearAxis[r]) := 1 when it runs within 10 degrees of r (s), else 0. An
/// intercept the line never reaches is left unwritten. Other codes change nothing.
void LineAxisIntercept(const double* p1, const double* p2, double* intercept, char planeCode, double* zero,
                       double* nearAxis);

/// Distance of point (3) from the infinite line through linePoint along lineDir.
[[nodiscard]] double PointLineDistance(const double* point, const double* linePoint, const double* lineDir);

/// out (3) := point projected onto the plane through planePoint with the given normal; a
/// zero normal gives the zero point.
void ProjectPointToPlane(const double* point, const double* planePoint, const double* planeNormal, double* out);
