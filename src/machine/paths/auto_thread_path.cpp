/*
 * Computes the stand-off and probe points of a helix from one description. It refuses input that
 * gives no usable step, then fixes the first angle, the angular step and the axial step, and two
 * lambdas turn a hit index k into its pair of points.
 */
#include "machine/paths/auto_thread_path.h"

#include <cmath>

ThreadPath BuildThreadPath(const ThreadPathInput& input)
{
    ThreadPath path;
    // The negated comparison also refuses NaN.
    if (!(input.radius > 1e-7)) {
        path.refusal = ThreadPathRefusal::TooSmall;
        return path;
    }
    // Has to come before the divisions by hits minus one.
    if (input.hitsPerThread < 2) {
        path.refusal = ThreadPathRefusal::TooFewHits;
        return path;
    }
    const double start = input.startAngle < 0.0 ? input.startAngle + 360.0 : input.startAngle;
    const double stop = input.stopAngle < 0.0 ? input.stopAngle + 360.0 : input.stopAngle;
    const double intervals = input.hitsPerThread - 1;
    double first = start;
    // From -90 to 90 with 5 hits: start 270, stop 90, step 180 / 4 = 45, and the last hit at 450,
    // which is 90 again.
    double step = std::abs(start - stop) / intervals;
    if (!input.counterClockwise) {
        first = stop;
        step = -step;
    }
    if (std::abs(step) <= 1e-7) {
        path.refusal = ThreadPathRefusal::AnglesTooClose;
        return path;
    }
    const double axialStep = input.pitch / intervals;

    double travel = input.radius - input.tipRadius - input.standOff;
    if (travel < 0.0)
        travel = 0.0001;
    const CirclePlaneAxes axes = AxesOf(input.plane);
    const double z0 = input.centre[axes.normal];
    const auto travelPoint = [&](int k) {
        return PointOnCircle(input.plane, input.centre, travel, first + k * step, z0 - k * axialStep);
    };
    const auto probePoint = [&](int k) {
        return travelPoint(k) + (input.standOff + input.overTravel) * RadialDirection(input.plane, first + k * step);
    };

    path.points.push_back({PathPointType::StandOff, travelPoint(0)});
    path.points.push_back({PathPointType::Measured, probePoint(0)});
    path.points.push_back({PathPointType::StandOff, travelPoint(0)});
    // With 2 threads of 5 hits, k runs from 0 to 8, and hit 4 both ends the first turn and begins
    // the second.
    const int last = std::max(0, input.threads) * (input.hitsPerThread - 1);
    for (int k = 1; k <= last; ++k) {
        path.points.push_back({PathPointType::StandOff, travelPoint(k)});
        path.points.push_back({PathPointType::Measured, probePoint(k)});
    }
    path.points.push_back({PathPointType::StandOff, travelPoint(last)});
    return path;
}
