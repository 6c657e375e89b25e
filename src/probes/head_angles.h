// The motorised head's angles as the head page handles them: limits and steps from the
// profile, snapping to the step, the keypad's clamped steps and the home angles of each
// use of the page. Degrees.
#pragma once

struct HeadLimits {
    double minA = 0.0;
    double maxA = 105.0;
    double minB = -180.0;
    double maxB = 180.0;
    double stepA = 7.5;
    double stepB = 7.5;
};

/// "PROBE SYSTEM"/"Min Angle A" ... "Angle B" with their defaults.
[[nodiscard]] HeadLimits ReadHeadLimits();

/// The nearest multiple of the step; halfway goes to the higher one. A step that is not
/// above 0 leaves the angle as it is.
[[nodiscard]] double SnapAngle(double angle, double step);

/// The home angles of the page's command (the two head rack set-ups read their rack
/// type's section, the stylus wizard the section of the rack on line, others standalone).
void HomeAngles(int command, const HeadLimits& limits, double& angleA, double& angleB);
