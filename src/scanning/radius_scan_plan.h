// The points of a radius scan: how many, where the arc starts and how far each step turns,
// from the taught radius and sweep and the operator's count or spacing; and the arc's point
// i in the scan's own coordinate system. Angles in degrees in, radians out; inches.
#pragma once
#include "model/vec3.h"

struct RadiusScanRequest {
    bool byDistance = false; ///< the operator gave the distance between hits, not their number
    int count = 10;          ///< number of hits (by count)
    double distance = 0.04;  ///< distance between hits along the arc (by distance), inches
    double radius = 0.0;
    double startDeg = 0.0;
    double stopDeg = 0.0;
    bool ccw = false;        ///< counter-clockwise travel from start to stop
};

/// The plan's refusals (string ids).
inline constexpr unsigned kRadiusScanTooFewPoints = 1502;
inline constexpr unsigned kRadiusScanAnglesTooClose = 2123;

struct RadiusScanPlan {
    int points = 0;
    double startRad = 0.0;
    double stepRad = 0.0; ///< negative for clockwise travel
    /// The refusal: kRadiusScanTooFewPoints fewer than 2 points, kRadiusScanAnglesTooClose
    /// start and stop too close;
    /// 0 when the plan holds.
    unsigned refusal = 0;
};

[[nodiscard]] RadiusScanPlan PlanRadiusScan(const RadiusScanRequest& request);

/// The axes of the arc by the probing-direction code: cosine, sine and fixed axis (0 X,
/// 1 Y, 2 Z) and the projection-plane code. Y ('1', '9'): Z, X, Y, '4'; Z ('2', '8'):
/// X, Y, Z, '2'; X ('4', '6'): Y, Z, X, '6'. Any other code counts as Z.
struct ArcAxes {
    int cosine = 0;
    int sine = 1;
    int fixed = 2;
    char planeCode = '2';
};
[[nodiscard]] ArcAxes ArcAxesOf(char probeDirection);

/// Point `index` of the plan on the arc of `radius` about `centre` (scan coordinates).
[[nodiscard]] Vec3 ArcPoint(const RadiusScanPlan& plan, int index, double radius, Vec3 centre, const ArcAxes& axes);
