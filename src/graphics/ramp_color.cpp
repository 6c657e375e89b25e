#include "graphics/ramp_color.h"

#include <cmath>

namespace {

constexpr double kFull = 192.0;

// The share that rises from the ramp start to the tolerance and saturates beyond.
double Rising(double a, double t, double k)
{
    if (a > 1.0)
        return kFull;
    if (a >= t)
        return (a - t) / k * kFull;
    return 0.0;
}

// The green share that falls from the ramp start to the tolerance.
double Falling(double a, double t, double k)
{
    if (a <= t)
        return kFull;
    if (a < 1.0)
        return (1.0 - a) / k * kFull;
    return 0.0;
}

} // namespace

RampColor WhiskerRampColor(double deviation, double upper, double lower, double rampStart)
{
    const double t = rampStart;
    const double k = 1.0 - t;
    RampColor c;
    if (deviation > 0.0) {
        const double a = upper != 0.0 ? deviation / upper : INFINITY;
        c.outOfTolerance = deviation > upper;
        c.red = upper == 0.0 ? 0.0 : Rising(a, t, k) / 255.0;
        c.green = Falling(a, t, k) / 255.0;
    } else {
        const double a = lower != 0.0 ? std::fabs(deviation / lower) : (deviation == 0.0 ? 0.0 : INFINITY);
        c.outOfTolerance = deviation < lower;
        c.blue = lower == 0.0 ? 0.0 : Rising(a, t, k) / 255.0;
        c.green = Falling(a, t, k) / 255.0;
    }
    return c;
}
