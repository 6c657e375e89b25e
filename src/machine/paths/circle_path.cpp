/*
 * Generates the probing path of a circle or arc. BuildCirclePath checks the input, picks the
 * circle the tip travels on, and lets the two helpers give the angle between hits and the interim
 * points needed to clear the part. A refused input returns its reason and no points.
 */
#include "machine/paths/circle_path.h"

#include <cmath>
#include <numbers>

// Counter-clockwise 350 to 10 with 3 hits runs to 370, a step of 10; clockwise 10 to 350 gives
// -10. Needs at least 2 hits.
double CircleAngularStep(double start, double stop, bool counterClockwise, int hits)
{
    const double intervals = hits - 1;
    if (counterClockwise) {
        if (stop < start)
            stop += 360.0;
        return std::abs(start - stop) / intervals;
    }
    if (stop > start)
        stop -= 360.0;
    return -std::abs(stop - start) / intervals;
}

int CircleInterimPoints(double travel, double limit, double step)
{
    // Midpoint of the chord of one step, relative to the centre.
    const double midpoint = travel * std::abs(std::cos(step * std::numbers::pi / 360.0));
    // An inside path always leaves here, since its limit lies beyond the travel circle and chords
    // cannot reach the wall.
    if (midpoint > limit || travel - std::abs(limit) < 0.0001)
        return 0;
    // The largest sweep whose chord keeps its midpoint `limit` from the centre.
    const double chordLimit =
        2.0 * std::asin(std::sqrt((travel + 1e-7) * (travel + 1e-7) - limit * limit) / travel) * 180.0
        / std::numbers::pi;
    // With travel 1.5, limit 1.3 and step 90, chordLimit is about 59.9, so one interim point is
    // added.
    return static_cast<int>(std::abs(std::floor(step / chordLimit)));
}

CirclePath BuildCirclePath(const CirclePathInput& input)
{
    CirclePath path;
    if (input.hits < 3) {
        path.refusal = CirclePathRefusal::TooFewHits;
        return path;
    }
    const double start = input.startAngle < 0.0 ? input.startAngle + 360.0 : input.startAngle;
    const double stop = input.stopAngle < 0.0 ? input.stopAngle + 360.0 : input.stopAngle;
    // Written as a negation so that a NaN radius is refused too.
    if (!(input.radius > 1e-7)) {
        path.refusal = CirclePathRefusal::TooSmall;
        return path;
    }
    double travel = 0.0;
    double limit = 0.0;
    if (input.inside) {
        travel = input.radius - input.tipRadius - input.standOff;
        // When tip and stand-off do not fit, a tiny circle replaces a negative radius.
        if (travel < 0.0)
            travel = 0.001;
        limit = travel + input.standOff / 2.0;
    } else {
        travel = input.radius + input.tipRadius + input.standOff;
        limit = travel - input.standOff / 2.0;
    }
    const double step = CircleAngularStep(start, stop, input.counterClockwise, input.hits);
    if (std::abs(step) <= 1e-7) {
        path.refusal = CirclePathRefusal::AnglesTooClose;
        return path;
    }
    const int interim = CircleInterimPoints(travel, limit, step);
    path.travelRadius = travel;
    path.step = step;
    path.interimPerStep = interim;

    const CirclePlaneAxes axes = AxesOf(input.plane);
    const double axial = input.centre[axes.normal];
    // The target lies past contact by the over travel.
    const double reach = input.overTravel + input.standOff;
    const auto travelPoint = [&](double angle) { return PointOnCircle(input.plane, input.centre, travel, angle, axial); };
    const auto probePoint = [&](double angle) {
        const Vec3 u = RadialDirection(input.plane, angle);
        return travelPoint(angle) + (input.inside ? reach : -reach) * u;
    };

    path.points.push_back({PathPointType::StandOff, travelPoint(start)});
    path.points.push_back({PathPointType::Measured, probePoint(start)});
    for (int j = 1; j < input.hits; ++j) {
        const double previous = start + (j - 1) * step;
        for (int i = 1; i <= interim; ++i)
            path.points.push_back({PathPointType::Interim, travelPoint(previous + i * step / (interim + 1))});
        const double angle = start + j * step;
        path.points.push_back({PathPointType::StandOff, travelPoint(angle)});
        path.points.push_back({PathPointType::Measured, probePoint(angle)});
    }
    // Ends with a retreat from the last hit; 3 hits without interim points give 7 points.
    path.points.push_back({PathPointType::StandOff, travelPoint(start + (input.hits - 1) * step)});
    return path;
}
