// The vector-point area's frames: points and directions between the current PCS and the
// machine, and the factor from inches to the display unit.
#pragma once
#include "model/globals.h"
#include "model/stylus_db.h"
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

// Hits arrive moved from the active tip to the master tip; the controller drives the
// active tip, so a point the area computed from hits goes back by the tip's offset.
inline Vec3 ToController(Vec3 master)
{
    double p[3];
    master.ToArray(p);
    g_stylusDb.ApplyTipOffset(p, p, g_stylusDb.GetCurrentTipNumber(), false, false);
    return Vec3::FromArray(p);
}

inline double Display()
{
    return UnitScale();
}

} // namespace vectorpoint
