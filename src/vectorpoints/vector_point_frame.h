// The vector-point area's frames: points and directions between the current PCS and the
// machine, and the factor from inches to the display unit.
#pragma once
#include "model/globals.h"
#include "model/pcs_transform.h"
#include "model/unit_scale.h"
#include "model/vec3.h"

namespace vectorpoint {

inline Vec3 ToMachine(Vec3 pcs, bool point)
{
    double in[3], out[3];
    pcs.ToArray(in);
    PcsToMachine(out, in, Pcs().Current(), point);
    return Vec3::FromArray(out);
}

inline Vec3 ToPcs(Vec3 machine, bool point)
{
    double in[3], out[3];
    machine.ToArray(in);
    MachineToPcs(out, in, Pcs().Current(), point);
    return Vec3::FromArray(out);
}

inline double Display()
{
    return UnitScale();
}

} // namespace vectorpoint
