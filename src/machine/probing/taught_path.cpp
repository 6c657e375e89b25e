/*
 * Computes approach points and records taught motion points, each stamped with the coordinate
 * system it was taught in. That stamp lets a later lookup convert the position when another system
 * has been selected since.
 */
#include "machine/probing/taught_path.h"

#include "model/globals.h"
#include "model/pcs_transform.h"
#include "model/pmac_array.h"
#include "model/pmac_pt.h"
#include "model/vector_math.h"
#include "model/wcs_tp.h"

#include <algorithm>
#include <cmath>

void StandOffApproachPoint(const double last[3], const double hit[3], double standOff, double out[3])
{
    double d[3];
    VecSub(d, hit, last, 3);
    double length = VecNorm(d, 3);
    // A hit on the last point has no direction; the small length keeps the division defined.
    if (std::fabs(length) < 1e-8)
        length = 0.005;
    // From (1,1,1) to (4,5,1) the length is 5; a stand-off of 0.5 gives the fraction 0.9 and the
    // point (3.7, 4.6, 1). The minimum keeps the fraction from going negative.
    const double s = std::min(standOff, length);
    VecLinComb(out, 1.0, last, (length - s) / length, d, 3);
}

void AppendTaughtPoint(CPmacArray& path, int type, const double pcsPosition[3], double rotaryAngle)
{
    auto* point = new CPmacPt(type);
    VecCopy(point->m_position, pcsPosition, 3);
    point->m_rotaryAngle = rotaryAngle;
    point->m_pcs = Pcs().Current();
    point->SetCurrentProbe();
    if (Pcs().Rotary().IsActive())
        point->m_rotary = 1;
    path.Add(point);
}

bool LastTaughtPosition(const CPmacArray& path, double position[3])
{
    const CPmacPt* last = path.GetLastPoint();
    if (!last)
        return false;
    VecCopy(position, last->m_position, 3);
    // Converted by way of machine coordinates, with position as both input and output.
    if (last->m_pcs != Pcs().Current()) {
        PcsToMachine(position, position, static_cast<short>(last->m_pcs), true);
        MachineToPcs(position, position, Pcs().Current(), true);
    }
    return true;
}
