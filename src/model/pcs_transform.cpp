/*
 * Converts points and directions between machine coordinates and a PCS from the table, and finds
 * which axis of one PCS lines up with another's Z axis. Index 0 stands for machine coordinates, so
 * both conversions just copy there. Only points are shifted by the origin; directions are only
 * rotated.
 */
#include "model/pcs_transform.h"

#include "model/globals.h"
#include "model/vector_math.h"
#include "platform/soft_assert.h"

#include <cmath>

namespace {

bool IsTableIndex(short pcs)
{
    return pcs >= 0 && pcs < kPcsTableSize;
}

} // namespace

void MachineToPcs(double* out, const double* in, short pcs, bool isPoint)
{
    KX_ASSERT(IsTableIndex(pcs), pcs = 0);
    if (pcs == 0) {
        VecCopy(out, in, 3);
        return;
    }
    const view_tp& entry = Pcs().Entry(pcs);
    double d[3];
    if (isPoint)
        VecSub(d, in, entry.m_origin, 3);
    else
        VecCopy(d, in, 3);
    MatVecMul(out, &entry.m_axes[0][0], d, 3, 3);
}

void MachineToPcsVector(double* out, const double* in, short pcs)
{
    MachineToPcs(out, in, pcs, false);
}

void PcsToMachine(double* out, const double* in, short pcs, bool isPoint)
{
    KX_ASSERT(IsTableIndex(pcs), pcs = 0);
    if (pcs == 0) {
        VecCopy(out, in, 3);
        return;
    }
    const view_tp& entry = Pcs().Entry(pcs);
    // The transpose undoes the rotation of MachineToPcs only while the entry's axes are unit
    // length and mutually perpendicular.
    MatTransVecMul(out, in, &entry.m_axes[0][0], 3, 3);
    // The origin is added after rotating back, the reverse of the order in MachineToPcs.
    if (isPoint)
        VecAdd(out, out, entry.m_origin, 3);
}

char AlignedPlaneCode(short a, short b)
{
    KX_ASSERT(IsTableIndex(a) && IsTableIndex(b), return '9');
    const double* zA = Pcs().Entry(a).m_axes[2];
    // Opposite directions count as parallel too: a dot product of -1 gives |-1| - 1 = 0. This
    // assumes unit-length axes.
    auto parallel = [&](const double* axis) { return std::fabs(std::fabs(VecDot(zA, axis, 3)) - 1.0) < 2e-7; };
    const view_tp& other = Pcs().Entry(b);
    if (parallel(other.m_axes[2]))
        return '2';
    if (parallel(other.m_axes[0]))
        return '6';
    if (parallel(other.m_axes[1]))
        return '4';
    return '9';
}
