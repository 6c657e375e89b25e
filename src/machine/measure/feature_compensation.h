// Tip compensation of measured features. The fits run through the centres of the stylus
// ball; the surface lies one tip radius further on the side the probe came from, so
// these helpers move the fitted geometry onto it, and tell inside from outside features
// by the offset hit (the last hit moved 0.002 in back against its approach).
#pragma once

/// Line: the unit part of the approach direction perpendicular to the line start-end,
/// along which both ends move by the tip radius. Zero when the approach is zero or along
/// the line.
void LineTipDirection(const double start[3], const double end[3], const double approach[3], double direction[3]);

/// Circle and sphere: the radius grown by the tip radius for an inside feature (a bore:
/// the ball centres lie inside the surface), shrunk for an outside one.
[[nodiscard]] double CompensateRadius(double radius, double tipRadius, bool inside);

/// Cone: how far the surface lies from the cone of ball centres, measured radially:
/// tipRadius / cos(half angle), includedAngle in radians.
[[nodiscard]] double ConeTipOffset(double tipRadius, double includedAngle);

/// Circle: the offset hit and the centre, both in the PCS, compared in the working plane
/// of the code ('2' drops Z, '4' Y, '6' X): inside when the hit lies within the radius.
[[nodiscard]] bool IsInsideCircle(const double offsetHit[3], const double centre[3], char planeCode, double radius);
/// Sphere: inside when the offset hit lies within the radius of the centre.
[[nodiscard]] bool IsInsideSphere(const double offsetHit[3], const double centre[3], double radius);
/// Cylinder: inside when the offset hit lies within the radius of the axis e1-e2.
[[nodiscard]] bool IsInsideCylinder(const double offsetHit[3], const double e1[3], const double e2[3], double radius);
/// Cone: inside when moving the offset hit 0.002 in along the hits' direction sum (the way
/// the probe moved) takes it no nearer to the axis f-s.
[[nodiscard]] bool IsInsideCone(const double offsetHit[3], const double f[3], const double s[3],
                                const double directionSum[3]);

/// The ends of a fitted cone's measured zone: the axis point farther from the apex is the
/// large end. Radii from the included angle (radians) and the distance to the apex.
struct ConeEnds {
    double large[3];
    double small[3];
    double largeRadius;
    double smallRadius;
};
[[nodiscard]] ConeEnds ConeEndsFromFit(const double apex[3], const double lowest[3], const double highest[3],
                                       double includedAngle);
