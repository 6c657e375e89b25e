/*
 * Keeps the probe tips in an owning list and works out how far each tip centre lies from the
 * master's. Tips enter through ReplaceTip, which also chooses the master, or as placeholders
 * through SetActiveTip. The active, master and qualify pointers do not own their tips, so code
 * that deletes a tip must also redirect or clear them. ApplyTipOffset first overwrites the shared
 * m_tipOffset through ComputeTipOffset and then reads it, so even a plain conversion changes the
 * object.
 */
#include "model/stylus_db.h"

#include "model/global_data.h"
#include "model/globals.h"
#include "model/stylus_tp.h"
#include "model/vector_math.h"

IMPLEMENT_DYNAMIC(RefSphere_tp, CObject)
IMPLEMENT_DYNAMIC(StylusDb, CObList)

StylusDb::StylusDb() : CObList(10)
{
    // Tip 0 keeps the list from being empty: SetActiveTip creates nothing in an empty list, and
    // ReplaceTip recognises the first real tip by a count of one.
    AddTail(new Stylus_tp(0, Stylus_tp::kUndefined));
}

StylusDb::~StylusDb()
{
    DeleteAllTips();
}

void StylusDb::DeleteAllTips()
{
    // The list base class frees only its nodes, so each tip has to be deleted here.
    while (!IsEmpty())
        delete RemoveHead();
    m_activeTip = nullptr;
    m_masterTip = nullptr;
}

Stylus_tp* StylusDb::FindTip(int tipNumber) const
{
    // GetNext returns the current element and moves pos on; pos becomes null after the tail, which
    // ends the loop.
    for (POSITION pos = GetHeadPosition(); pos;) {
        auto* tip = static_cast<Stylus_tp*>(GetNext(pos));
        if (tip->m_tipNumber == tipNumber)
            return tip;
    }
    return nullptr;
}

bool StylusDb::HasTip(int tipNumber) const
{
    return tipNumber >= 0 && FindTip(tipNumber) != nullptr;
}

void StylusDb::ReplaceTip(Stylus_tp* tip)
{
    if (!tip)
        return;
    // A placeholder master (a tip made active before any was qualified, or a program's
    // pre-qualified tip) gives way to the first qualified tip: offsets measured from a
    // centre nobody probed would move every hit by the sphere's position.
    const bool firstTip = GetCount() == 1 && !m_masterTip;
    const bool firstQualified = tip->IsQualified() && tip != m_masterTip && (!m_masterTip || !m_masterTip->IsQualified());
    // The master is chosen before the check for the same object below, so a tip already in the
    // list can still be promoted when it is stored again after being qualified.
    if (firstTip || firstQualified) {
        m_masterTip = tip;
        VecCopy(m_refSphere.m_centre, tip->m_centre, 3);
    }
    Stylus_tp* old = FindTip(tip->m_tipNumber);
    if (old == tip)
        return;
    if (old) {
        RemoveAt(Find(old));
        // Pointers to the old tip must move before the delete, or they would dangle. The new tip
        // goes to the tail, not to the old one's place.
        for (Stylus_tp** p : {&m_activeTip, &m_masterTip, &m_qualifyTip})
            if (*p == old)
                *p = tip;
        delete old;
    }
    AddTail(tip);
}

void StylusDb::Clear()
{
    // The tip being qualified may live outside the list; if it is in it, it goes too.
    if (m_qualifyTip && Find(m_qualifyTip))
        m_qualifyTip = nullptr;
    // The qualify pointer has to be checked before this call, because Find could no longer
    // recognise the tip in an emptied list.
    DeleteAllTips();
    VecZero(m_refSphere.m_centre, 3);
    AddTail(new Stylus_tp(0, Stylus_tp::kUndefined));
}

void StylusDb::Reset()
{
    Clear();
    m_qualifyTip = nullptr;
    m_headControl = nullptr;
    m_machineControl = nullptr;
    VecZero(m_tipOffset, 3);
    // Clear zeroes only the centre; this also restores the sphere's diameter and id.
    m_refSphere = RefSphere_tp();
    m_currentCommand = nullptr;
}

int StylusDb::GetCurrentTipNumber() const
{
    return m_activeTip ? m_activeTip->m_tipNumber : 0;
}

int StylusDb::GetCurrentTipType() const
{
    return m_activeTip ? m_activeTip->m_probeType : -1;
}

double StylusDb::GetCurrentTipDiameter() const
{
    return m_activeTip ? m_activeTip->m_diameter : 0.0;
}

double StylusDb::GetCurrentTipRadius() const
{
    return m_activeTip ? m_activeTip->GetRadius() : 0.0;
}

double StylusDb::GetTipRadius(int tipNumber) const
{
    const Stylus_tp* tip = FindTip(tipNumber);
    return tip ? tip->GetRadius() : 0.0;
}

void StylusDb::OffsetOf(const Stylus_tp* tip, double offset[3]) const
{
    VecZero(offset, 3);
    // The master returns zero here, as do tips without an offset and a null tip.
    if (!tip || !tip->HasTipOffset() || tip == m_masterTip)
        return;
    const double* reference = m_masterTip ? m_masterTip->m_centre : m_refSphere.m_centre;
    VecSub(offset, reference, tip->m_centre, 3);
}

void StylusDb::GetCurrentTipOffset(double offset[3]) const
{
    OffsetOf(m_activeTip, offset);
}

void StylusDb::ComputeTipOffset(int tipNumber)
{
    OffsetOf(FindTip(tipNumber), m_tipOffset);
}

void StylusDb::SetActiveTip(int tipNumber, int probeType)
{
    if (tipNumber < 0)
        return;
    // Cleared first, so an unknown number in an empty list ends with no active tip.
    m_activeTip = nullptr;
    if (Stylus_tp* tip = FindTip(tipNumber)) {
        m_activeTip = tip;
        ComputeTipOffset(tipNumber);
        return;
    }
    if (IsEmpty())
        return;
    // A tip made active before it was defined is a placeholder: it never becomes master.
    auto* tip = new Stylus_tp(tipNumber, probeType);
    AddTail(tip);
    m_activeTip = tip;
}

bool StylusDb::ApplyTipOffset(const double in[3], double out[3], int tipNumber, bool suppress, bool toMaster,
                              bool running)
{
    const bool requalifying = m_currentCommand && *m_currentCommand == kRequalifyCommand;
    // This tests the number as passed, before the active tip can replace it, so passing 0 copies
    // the point whichever tip is active.
    if (tipNumber == 0 || suppress || requalifying) {
        VecCopy(out, in, 3);
        return true;
    }
    if (toMaster && !running)
        tipNumber = GetCurrentTipNumber();
    const Stylus_tp* tip = FindTip(tipNumber);
    ComputeTipOffset(tipNumber);
    if (tip && tip->HasTipOffset() && !g_hardProbeSupport)
        VecLinComb(out, 1.0, in, toMaster ? 1.0 : -1.0, m_tipOffset, 3);
    else
        VecCopy(out, in, 3);
    return true;
}

// For 'A', 'B' and 'C' the vector is the normal of the plane in which CompensateTipRadius works.
// '5' and 'D' yield zero because their direction depends on the point.
void StylusDb::GetApproachVector(double vector[3], char approachCode)
{
    VecZero(vector, 3);
    switch (approachCode) {
    case '1': vector[1] = -1.0; break;
    case '2': vector[2] = -1.0; break;
    case '4': vector[0] = -1.0; break;
    case '6': case 'B': vector[0] = 1.0; break;
    case '8': case 'A': vector[2] = 1.0; break;
    case '9': case 'C': vector[1] = 1.0; break;
    default: break;
    }
}

void StylusDb::GetRefSphereCentre(double centre[3]) const
{
    VecCopy(centre, m_refSphere.m_centre, 3);
}

void StylusDb::SetRefSphereCentre(const double centre[3])
{
    VecCopy(m_refSphere.m_centre, centre, 3);
}
