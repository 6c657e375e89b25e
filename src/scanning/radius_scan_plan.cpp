/*
 * Turns a requested arc into a point count, start angle and signed step, and places single points
 * on it. PlanRadiusScan settles the count first because the step depends on it, and returns zero
 * points on refusal. ArcPoint then needs that plan and the axes from ArcAxesOf.
 */
#include "scanning/radius_scan_plan.h"

#include <cmath>

namespace {

constexpr double kRadiansPerDegree = 0.01745329251994329;
constexpr unsigned kInsufficientHits = kRadiusScanTooFewPoints;
constexpr unsigned kAnglesTooClose = kRadiusScanAnglesTooClose;

// Passing zero shifts stop by one turn: counter-clockwise 350 to 10 becomes 350 to 370, a sweep of
// 20. Equal angles give 0, not a full circle.
double SweepDegrees(double start, double stop, bool ccw)
{
    if (ccw) {
        const double end = stop < start ? stop + 360.0 : stop;
        return std::fabs(start - end);
    }
    const double end = start < stop ? stop - 360.0 : stop;
    return std::fabs(end - start);
}

} // namespace

RadiusScanPlan PlanRadiusScan(const RadiusScanRequest& r)
{
    RadiusScanPlan plan;
    int n = r.count;
    if (r.byDistance) {
        const double length = r.radius * SweepDegrees(r.startDeg, r.stopDeg, r.ccw) * kRadiansPerDegree;
        const double quotient = r.distance != 0.0 ? std::fabs(length / r.distance) : HUGE_VAL;
        // The bound keeps the cast within int; a zero distance arrives as infinity and ends as too
        // few points.
        n = std::isfinite(quotient) && quotient < 1e6 ? static_cast<int>(std::lround(quotient)) : 0;
    }
    if (n < 2) {
        plan.refusal = kInsufficientHits;
        return plan;
    }
    const double start = r.startDeg < 0.0 ? r.startDeg + 360.0 : r.startDeg;
    const double stop = r.stopDeg < 0.0 ? r.stopDeg + 360.0 : r.stopDeg;
    const double sweep = SweepDegrees(start, stop, r.ccw);
    // n points leave n - 1 gaps; the count check above rules out a zero divisor.
    const double step = (r.ccw ? sweep : -sweep) / (n - 1);
    if (std::fabs(step) <= 1e-7) {
        plan.refusal = kAnglesTooClose;
        return plan;
    }
    plan.points = n;
    plan.startRad = start * kRadiansPerDegree;
    plan.stepRad = step * kRadiansPerDegree;
    return plan;
}

ArcAxes ArcAxesOf(char probeDirection)
{
    switch (probeDirection) {
    case '1': case '9': return {2, 0, 1, '4'};
    case '4': case '6': return {1, 2, 0, '6'};
    default: return {0, 1, 2, '2'};
    }
}

// Only the fixed coordinate of centre is read; the arc circles the origin of the other two axes.
Vec3 ArcPoint(const RadiusScanPlan& plan, int index, double radius, Vec3 centre, const ArcAxes& axes)
{
    const double theta = plan.startRad + index * plan.stepRad;
    Vec3 p;
    p[static_cast<std::size_t>(axes.cosine)] = radius * std::cos(theta);
    p[static_cast<std::size_t>(axes.sine)] = radius * std::sin(theta);
    p[static_cast<std::size_t>(axes.fixed)] = centre[static_cast<std::size_t>(axes.fixed)];
    return p;
}
