/*
 * Converts controller readings in place and tells which commands qualify a tip. The unit
 * conversion has to come before the rotary turn, which works in inches.
 */
#include "machine/probing/reading_correction.h"

#include "model/command_ids.h"
#include "model/wcs_tp.h"

void ConvertControllerUnits(double point[3], bool metricController)
{
    if (!metricController)
        return;
    for (int i = 0; i < 3; ++i)
        point[i] *= kInchPerMillimetre;
}

void ApplyRotaryWorkSystem(double point[3], double angleDegrees)
{
    if (!Pcs().Rotary().IsActive())
        return;
    // The turn writes to separate variables, so no result can overwrite a coordinate that is still
    // being read.
    double x = point[0], y = point[1], z = point[2];
    Pcs().Rotary().RotatePoint(point[0], point[1], point[2], angleDegrees, x, y, z);
    point[0] = x;
    point[1] = y;
    point[2] = z;
}

bool IsQualificationCommand(int command)
{
    switch (command) {
    case cmd::kQualifyVideoCrossHair: case cmd::kFinishReQualify: case cmd::kQualifyOther: case cmd::kQualifyClassG:
    case cmd::kDigitizeRefSphere: case cmd::kCaptureAlongNormal: case cmd::kRecoverRefSphere:
        return true;
    default:
        // Both ends of the range count as qualification.
        return command >= static_cast<int>(cmd::kQualifyBallFirst) && command <= static_cast<int>(cmd::kQualifyTipLast);
    }
}
