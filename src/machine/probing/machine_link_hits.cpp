// The hit list of the feature being measured and the direction bookkeeping of its hits.
#include "machine/machine_link.h"
#include "machine/measure/measure_commands.h"
#include "machine/compute/feature_computations.h"
#include "model/feature_store.h"
#include "model/pmac_array.h"

#include "machine/probing/hit_direction.h"
#include "model/global_data.h"
#include "model/globals.h"
#include "model/hit_tp.h"
#include "model/pcs_transform.h"
#include "model/vector_math.h"
#include "platform/sound.h"
#include "controls/number_pad.h"
#include "model/services/status_line.h"

namespace {

// The probing direction as the bookkeeping uses it: unit length, in the current PCS.
void ToPcsUnit(const double machine[3], double unit[3], double pcs[3])
{
    VecNormalize(unit, machine, 3);
    MachineToPcsVector(pcs, unit, Pcs().Current());
}

} // namespace

void MachineLink::AddHit(std::int16_t id, char code, const double point[3], bool sound)
{
    // A negative result drops the hit before it reaches the session, so the hit count stays as it
    // was and no sound is played.
    if (CancelNumberPadPick() < 0)
        return;
    hit_tp hit;
    hit.m_tag = id;
    hit.m_approachCode = code;
    VecCopy(hit.m_position, point, 3);
    m_session.AddHit(hit);
    // The count already includes the new hit: with three required, the first two play "MPPoint"
    // and the third, like any later one, "FeatureDone".
    if (g_globalData.Motion().BeeperOn() && sound)
        PlaySoundAlias(m_session.HitCount() < m_session.RequiredHits() ? "MPPoint" : "FeatureDone");
}

// Sums the unit vectors in machine axes, while the mask bit and the returned axis come from the
// same direction in the current PCS. The length passed in carries no weight: (0, 0, -2) adds (0,
// 0, -1).
int MachineLink::AddHitDirection(double i, double j, double k)
{
    const double direction[3] = {i, j, k};
    double unit[3], pcs[3];
    ToPcsUnit(direction, unit, pcs);
    VecAdd(m_directionSum, m_directionSum, unit, 3);
    g_hitDirectionMask.m_mask |= HitDirectionBit(pcs);
    return DominantAxis(pcs);
}

int MachineLink::StoreOffsetHit(double x, double y, double z, double i, double j, double k)
{
    const double point[3] = {x, y, z};
    const double direction[3] = {i, j, k};
    // Steps back against the direction as given, not the unit vector, so the step is 0.002 long
    // only for a unit-length input: z = 5.0 with k = -1 stores 5.002.
    VecLinComb(m_offsetHit, 1.0, point, -0.002, direction, 3);
    double unit[3], pcs[3];
    ToPcsUnit(direction, unit, pcs);
    g_hitDirectionMask.m_mask |= HitDirectionBit(pcs);
    return DominantAxis(pcs);
}

// Answers for the direction passed in alone and sets no mask bit; a reset of the sum does not
// change the code returned.
char MachineLink::DominantAxisCode(double i, double j, double k, bool reset)
{
    const double direction[3] = {i, j, k};
    double unit[3], pcs[3];
    ToPcsUnit(direction, unit, pcs);
    if (reset)
        ResetDirectionSum();
    return DirectionCode(pcs);
}

void LinkSession::ClearHits()
{
    // The direction bits describe the hits in the list, so they go with them. The status line is
    // blanked as well, so a prompt has to be set after this call.
    g_hitDirectionMask.m_mask = 0;
    MeasuringSession::ClearHits();
    m_link.Status().SetStatusText("");
}

void LinkSession::StartMeasure(unsigned command)
{
    m_link.Measure().OnMeasureFeature(command);
}

void LinkSession::ResetHitDirections()
{
    m_link.ResetDirectionSum();
    g_hitDirectionMask = CAxisMask(0);
}

ent_tp* LinkSession::StoreScanFeature(int code, bool clip, double clipZ)
{
    return m_link.Measure().CreateScanFeature(code, clip, clipZ);
}

void LinkSession::AbortDccPoint()
{
    m_link.Measure().OnAbortDccPoint();
}

void MachineLink::ClearHits()
{
    m_session.ClearHits();
}

// The new command is in force before the old hits go, so whatever clearing sets off already sees
// the new command.
void MachineLink::BeginCommand(std::int32_t command)
{
    m_session.SetCommand(command);
    ClearHits();
}

void MachineLink::AbortCommand()
{
    m_session.SetCommand(0);
    ClearHits();
}

int MachineLink::CancelNumberPadPick()
{
    return CNumberPad::CancelPick();
}
