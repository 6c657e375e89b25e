/*
 * Reads the head's limits and steps from the profile, rounds an angle to the step grid and picks
 * home angles by command. The functions keep no state between calls: the caller hands the limits
 * to HomeAngles, which looks up the rack sections afresh.
 */
#include "probes/head_angles.h"

#include "model/command_ids.h"
#include "platform/profile.h"
#include "platform/typed_profile.h"

#include <cmath>

HeadLimits ReadHeadLimits()
{
    constexpr char kSection[] = "PROBE SYSTEM";
    HeadLimits l;
    l.minA = GetProfileDouble(kSection, "Min Angle A", l.minA);
    l.maxA = GetProfileDouble(kSection, "Max Angle A", l.maxA);
    l.minB = GetProfileDouble(kSection, "Min Angle B", l.minB);
    l.maxB = GetProfileDouble(kSection, "Max Angle B", l.maxB);
    l.stepA = GetProfileDouble(kSection, "Angle A", l.stepA);
    l.stepB = GetProfileDouble(kSection, "Angle B", l.stepB);
    return l;
}

double SnapAngle(double angle, double step)
{
    if (!(step > 0.0))
        return angle;
    // floor rounds towards minus infinity, so rest counts up from the lower multiple for negative
    // angles too: -10 with step 7.5 gives below -15 and rest 5, past the half of 3.75, so the
    // result is -7.5.
    const double below = std::floor(angle / step) * step;
    const double rest = angle - below;
    if (rest == 0.0)
        return angle;
    return rest < step / 2.0 ? below : std::ceil(angle / step) * step;
}

void HomeAngles(int command, const HeadLimits& limits, double& angleA, double& angleB)
{
    // With both racks on line the stylus manager gets SCR200, as it is tested first.
    const char* section = nullptr;
    if (command == cmd::kHeadRackScr200)
        section = "SCR200";
    else if (command == cmd::kHeadRackMcr20)
        section = "MCR20";
    else if (command == cmd::kStylusManager && GetProfileInt("SCR200", "Rack 0 OnLine", 0))
        section = "SCR200";
    else if (command == cmd::kStylusManager && GetProfileInt("MCR20", "Rack 0 OnLine", 0))
        section = "MCR20";
    if (section) {
        angleA = GetProfileDouble(section, "PH9 Home A", 0.0);
        angleB = GetProfileDouble(section, "PH9 Home B", 0.0);
        return;
    }
    // Home is 0 unless the minimum lies above it: the default minB of -180 gives 0, a minA of 15
    // gives 15.
    angleA = limits.minA >= 0.0 ? limits.minA : 0.0;
    angleB = limits.minB >= 0.0 ? limits.minB : 0.0;
}
