// The colour of a deviation whisker: green inside the ramp start, shading to red above
// the upper tolerance and to blue below the lower one, on a 0..192 scale of 255.
#pragma once

struct RampColor {
    double red = 0.0, green = 0.0, blue = 0.0; ///< 0..1
    bool outOfTolerance = false;
};

/// deviation, upper and lower in inches (lower normally negative); rampStart t is the
/// fraction of the tolerance where the shading begins (0 < t < 1). A zero upper (lower)
/// tolerance gives no red (blue) share.
[[nodiscard]] RampColor WhiskerRampColor(double deviation, double upper, double lower, double rampStart);
