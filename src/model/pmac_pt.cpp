/*
 * Holds one motion point of a DCC path and works out where the machine must go to reach it.
 * Setters keep type and option bits in one flags word, and the probe methods copy tip data from
 * the global stylus database. Changing PCS and comparing positions both pass through machine
 * coordinates. The machine target is built in a fixed order: aim, PCS to machine, rotary turn, tip
 * offset. That calculation borrows the shared rotary system and active tip and puts them back, so
 * it needs those globals to itself while it runs.
 */
#include "model/pmac_pt.h"

#include "model/globals.h"
#include "model/pcs_transform.h"
#include "model/stylus_db.h"
#include "model/global_data.h"
#include "model/vector_math.h"
#include "model/wcs_tp.h"
#include "platform/archive.h"

#include <algorithm>

IMPLEMENT_SERIAL(CPmacPt, CObject, 0)

namespace {
constexpr std::uint32_t kTypeBits = CPmacPt::kInterim | CPmacPt::kMeasured | CPmacPt::kStandOff | CPmacPt::kGeneral;
// Shortest approach a measured point is aimed along, inches.
constexpr double kMinApproach = 0.025;

// A PCS number read from a file may lie outside the table: such a position is taken as
// it stands rather than through an entry that does not exist.
bool InTable(std::int32_t pcs)
{
    // This test must come before the callers narrow the number to short: 70000 would wrap to 4464.
    return pcs >= 0 && pcs < kPcsTableSize;
}

void ToMachine(double out[3], const double in[3], std::int32_t pcs)
{
    if (InTable(pcs))
        PcsToMachine(out, in, static_cast<short>(pcs), true);
    else
        VecCopy(out, in, 3);
}

void FromMachine(double out[3], const double in[3], std::int32_t pcs)
{
    if (InTable(pcs))
        MachineToPcs(out, in, static_cast<short>(pcs), true);
    else
        VecCopy(out, in, 3);
}
} // namespace

CPmacPt::CPmacPt()
    : m_rotary(0), m_position{0.0, 0.0, 0.0}, m_tipVector{0.0, 0.0, 0.0}, m_rotaryAngle(0.0), m_probe(0), m_pcs(0),
      m_assigned(0), m_flags(kInterim | kAbsolute)
{
}

CPmacPt::CPmacPt(int type) : CPmacPt()
{
    SetType(type);
}

CPmacPt& CPmacPt::operator=(const CPmacPt& other)
{
    // Equal points keep their own m_assigned, since operator== leaves it out; unequal ones take it
    // over with the rest.
    if (!(*this == other)) {
        m_rotary = other.m_rotary;
        for (int k = 0; k < 3; ++k) {
            m_position[k] = other.m_position[k];
            m_tipVector[k] = other.m_tipVector[k];
        }
        m_rotaryAngle = other.m_rotaryAngle;
        m_probe = other.m_probe;
        m_pcs = other.m_pcs;
        m_assigned = other.m_assigned;
        m_flags = other.m_flags;
    }
    return *this;
}

bool CPmacPt::operator==(const CPmacPt& other) const
{
    for (int k = 0; k < 3; ++k)
        if (m_position[k] != other.m_position[k] || m_tipVector[k] != other.m_tipVector[k])
            return false;
    return m_flags == other.m_flags && m_rotaryAngle == other.m_rotaryAngle && m_pcs == other.m_pcs &&
           m_probe == other.m_probe && m_rotary == other.m_rotary;
}

bool CPmacPt::SetType(int type)
{
    static constexpr std::uint32_t bits[] = {kInterim, kMeasured, kStandOff, kGeneral};
    if (type < 0 || type > 3)
        return false;
    // Option bits survive the change: type 3 on 0x09 gives 0x09 & ~0x87 = 0x08, then 0x08 | 0x80 =
    // 0x88.
    m_flags = (m_flags & ~kTypeBits) | bits[type];
    return true;
}

int CPmacPt::GetType() const
{
    // Serialize loads the flags word unchecked, so it can hold several type bits or none, and the
    // order of these tests decides.
    if (m_flags & kInterim)
        return typeInterim;
    if (m_flags & kMeasured)
        return typeMeasured;
    if (m_flags & kStandOff)
        return typeStandOff;
    if (m_flags & kGeneral)
        return typeGeneral;
    return typeNone;
}

void CPmacPt::SetAbsolute(bool absolute)
{
    if (absolute)
        m_flags = (m_flags | kAbsolute) & ~kRelative;
    else
        m_flags = (m_flags | kRelative) & ~kAbsolute;
}

void CPmacPt::SetMetric(bool metric)
{
    if (metric)
        m_flags |= kMetric;
    else
        m_flags &= ~kMetric;
}

void CPmacPt::AssignProbe()
{
    // SetCurrentProbe leaves this flag alone, so after it a first AssignProbe still replaces both
    // number and tip vector.
    if (m_assigned != 0)
        return;
    g_stylusDb.GetCurrentTipOffset(m_tipVector);
    m_probe = g_stylusDb.GetCurrentTipNumber();
    m_assigned = 1;
}

void CPmacPt::SetCurrentProbe()
{
    m_probe = g_stylusDb.GetCurrentTipNumber();
}

void CPmacPt::ConvertToPcs(int pcs)
{
    double machine[3];
    ToMachine(machine, m_position, m_pcs);
    FromMachine(m_position, machine, pcs);
    m_pcs = pcs;
}

bool CPmacPt::IsSamePosition(const CPmacPt& other, double tolerance) const
{
    double a[3], b[3];
    ToMachine(a, m_position, m_pcs);
    ToMachine(b, other.m_position, other.m_pcs);
    return PointDistance(a, b, 3) <= tolerance && m_rotaryAngle == other.m_rotaryAngle && m_pcs == other.m_pcs &&
           m_rotary == other.m_rotary;
}

void CPmacPt::GetMachinePosition(const CPmacPt* previous, double& x, double& y, double& z, double& angle) const
{
    double target[3];
    VecCopy(target, m_position, 3);
    // Both positions are used as they stand, so the previous point must be given in the same PCS
    // as this one.
    if (previous && GetType() == typeMeasured) {
        // Aim through the surface point by tip radius plus overtravel along the approach.
        double d[3], unit[3];
        VecSub(d, m_position, previous->m_position, 3);
        const double length = std::max(VecNorm(d, 3), kMinApproach);
        VecNormalize(unit, d, 3);
        // The reach is measured from the previous point, not from the surface. With radius 0.0625,
        // overtravel 0.1 and an approach of 1 it is 1.1625.
        const double reach = g_stylusDb.GetCurrentTipRadius() + g_globalData.Motion().OverTravel() + length;
        VecLinComb(target, 1.0, previous->m_position, reach, unit, 3);
    }
    double machine[3];
    ToMachine(machine, target, m_pcs);

    // The axis is applied to machine coordinates, so the turn has to follow the PCS conversion.
    if (m_rotary == 1) {
        // An inactive rotary system is read from the profile for this one turn.
        const bool wasActive = Pcs().Rotary().IsActive();
        if (!wasActive)
            Pcs().SwitchRotaryOn();
        Pcs().Rotary().RotatePoint(machine[0], machine[1], machine[2], -m_rotaryAngle, machine[0], machine[1],
                                   machine[2]);
        if (!wasActive)
            Pcs().SwitchRotaryOff();
    }

    // The point's own tip, for this computation only.
    Stylus_tp* const previousTip = g_stylusDb.GetCurrentTip();
    // Number and type are saved before SetActiveTip below replaces them.
    const int previousNumber = g_stylusDb.GetCurrentTipNumber();
    const int previousType = g_stylusDb.GetCurrentTipType();
    g_stylusDb.SetActiveTip(m_probe, previousType < 0 ? 0 : previousType);
    g_stylusDb.ApplyTipOffset(machine, machine, m_probe, false, false);
    // With no tip active beforehand there is nothing to select again, so the pointer is cleared
    // directly.
    if (previousTip)
        g_stylusDb.SetActiveTip(previousNumber, previousType);
    else
        g_stylusDb.m_activeTip = nullptr;

    x = machine[0];
    y = machine[1];
    z = machine[2];
    angle = m_rotaryAngle;
}

void CPmacPt::Serialize(CArchive& ar)
{
    if (ar.IsStoring()) {
        ar << m_position[0] << m_position[1] << m_position[2] << m_tipVector[0] << m_tipVector[1] << m_tipVector[2]
           << m_rotaryAngle << m_flags << m_pcs << m_probe << m_rotary;
    } else {
        ar >> m_position[0] >> m_position[1] >> m_position[2] >> m_tipVector[0] >> m_tipVector[1] >>
            m_tipVector[2] >> m_rotaryAngle >> m_flags >> m_pcs >> m_probe >> m_rotary;
        // Loading into a point already in use would otherwise keep its old flag and block
        // AssignProbe.
        m_assigned = 0;
    }
}
