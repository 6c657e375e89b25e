// Taking back what the last probing added: F2 removes the last hit of the feature and the
// motion points taught for it; Shift+F2 removes the last intermediate point of the taught
// path and drives back to it on a DCC machine.
#include "machine/machine_link.h"
#include "machine/measure/measure_commands.h"
#include "machine/compute/feature_computations.h"
#include "model/feature_store.h"

#include "machine/controller/jostrel.h"
#include "model/globals.h"
#include "model/hit_tp.h"
#include "model/pmac_array.h"
#include "model/pmac_attrib.h"
#include "model/pmac_pt.h"
#include "model/stylus_db.h"
#include "model/global_data.h"
#include "platform/ob_list.h"
#include "platform/soft_assert.h"
#include "platform/text.h"
#include "platform/ui/message_box.h"
#include "platform/ui/win_constants.h"
#include "scanning/profiler.h"

namespace {

void WarnIfNotReady(CJostrel& control)
{
    if (!control.AreMotorsOn())
        AfxShowMessage(nullptr, "Please turn on motors! (Press MOT.ON)", "DCC Warning", MB_ICONINFORMATION);
    if (!control.IsHomed())
        AfxShowMessage(nullptr, "Please home the machine! (Press HOME)", "DCC Warning", MB_ICONINFORMATION);
}

// Takes the last item off the path; the caller frees it.
CObject* TakeLast(CPmacArray& path)
{
    CObject* item = path.GetAt(path.GetUpperBound());
    path.RemoveAt(path.GetUpperBound());
    return item;
}

} // namespace

void MeasureCommands::OnAbortDccPoint()
{
    if (m_link.m_currentCommand == 0 || m_link.m_hitCount <= 0)
        return;
    --m_link.m_hitCount;
    if (g_hitList && !g_hitList->IsEmpty()) {
        auto* removed = static_cast<hit_tp*>(g_hitList->RemoveTail());
        const std::int16_t stylus = removed->m_tag;
        delete removed;
        if (!g_hitList->IsEmpty()) {
            const auto* tail = static_cast<const hit_tp*>(g_hitList->GetTail());
            if (tail->m_tag != stylus)
                g_stylusDb.SetActiveTip(tail->m_tag, 0);
        }
    }

    switch (m_link.m_currentCommand) {
    case 278:
        m_link.m_hitsToGo = m_link.m_requiredHits - m_link.m_hitCount;
        m_host.SetStatusText(" ");
        break;
    case 77:
    case 115:
        m_link.m_hitsToGo = m_link.m_hitCount;
        m_host.SetStatusText(" ");
        break;
    case 441:
        m_link.ShowOvalSlotPrompt();
        break;
    default:
        m_link.OnCompleteFeature();
        break;
    }

    if (m_host.GetStore().m_taughtPoints && m_host.GetStore().m_taughtPoints->GetSize() > 0) {
        DebugTrace("Aborting DCC Pt Start\n");
        if (m_host.IsDccMachine() && m_host.GetController()) {
            WarnIfNotReady(*m_host.GetController());
            m_host.GetController()->ModeDCC();
        }
        // The measured point, its two stand-off points and the item before them.
        // The measured point of an earlier hit stays: that hit is still in the list.
        int counted = 0;
        while (m_host.GetStore().m_taughtPoints->GetSize() > 0 && counted < 3) {
            const auto* next = dynamic_cast<const CPmacPt*>(m_host.GetStore().m_taughtPoints->GetAt(m_host.GetStore().m_taughtPoints->GetUpperBound()));
            if (next && next->GetType() == 1 && counted > 0)
                break;
            CObject* item = TakeLast(*m_host.GetStore().m_taughtPoints);
            if (auto* point = dynamic_cast<CPmacPt*>(item)) {
                if (point->GetType() == 1) {
                    ++counted;
                } else if (counted > 0) {
                    ++counted;
                    DebugTrace(Format(point->GetType() == 0 ? "AbortPt BckIP: %lf %lf %lf\n"
                                                            : "AbortPt BckSO: %lf %lf %lf\n",
                                      point->m_position[0], point->m_position[1], point->m_position[2]));
                }
            }
            delete item;
        }
        DebugTrace("Aborting DCC Pt End\n");
        if (m_host.IsDccMachine() && m_host.GetController()) {
            // Nothing was driven: the controller goes back to joystick motion as it came.
            m_host.GetController()->LeaveProgramMotion();
        }
    }
    if (m_host.GetProfiler())
        m_host.GetProfiler()->UpdateProfile(false);
}

void MeasureCommands::OnAbortDccIntermediatePoint()
{
    if (!m_host.GetStore().m_taughtPoints || m_host.GetStore().m_taughtPoints->GetSize() == 0)
        return;
    DebugTrace("Aborting DCC IP Start\n");
    const bool drive = m_host.IsDccMachine() && m_host.GetController();
    if (drive) {
        WarnIfNotReady(*m_host.GetController());
        m_host.GetController()->ModeDCC();
    }
    CObject* last = m_host.GetStore().m_taughtPoints->GetAt(m_host.GetStore().m_taughtPoints->GetUpperBound());
    if (auto* point = dynamic_cast<CPmacPt*>(last)) {
        if (point->GetType() == 0) {
            double x = 0.0, y = 0.0, z = 0.0, angle = 0.0;
            point->GetMachinePosition(nullptr, x, y, z, angle);
            DebugTrace(Format("AbortIP BckIP: %lf %lf %lf\n", x, y, z));
            if (drive)
                m_host.GetController()->MoveToBlended(x, y, z, 0.0);
            delete TakeLast(*m_host.GetStore().m_taughtPoints);
        }
    } else {
        delete TakeLast(*m_host.GetStore().m_taughtPoints);
    }
    if (drive) {
        m_host.GetController()->LeaveProgramMotion();
    }
    DebugTrace("Aborting DCC IP End\n");
}
