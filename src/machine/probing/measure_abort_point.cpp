// Taking back what the last probing added: F2 removes the last hit of the feature and the
// motion points taught for it; Shift+F2 removes the last intermediate point of the taught
// path and drives back to it on a DCC machine.
#include "machine/machine_link.h"
#include "machine/measure/measure_commands.h"
#include "machine/compute/feature_computations.h"
#include "model/command_ids.h"
#include "model/feature_store.h"

#include "model/globals.h"
#include "model/hit_tp.h"
#include "model/pmac_array.h"
#include "model/pmac_attrib.h"
#include "model/pmac_pt.h"
#include "model/stylus_db.h"
#include "model/global_data.h"
#include "platform/soft_assert.h"
#include "platform/text.h"
#include "platform/ui/message_box.h"
#include "platform/ui/win_constants.h"
#include "model/services/program_document.h"
#include "model/services/status_line.h"

namespace {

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
    // The point's program motion is abandoned, so the pendant jogs again.
    m_link.GiveMachineToOperator();
    if (m_link.Session().Command() == 0 || m_link.Session().HitCount() <= 0)
        return;
    if (const std::optional<hit_tp> removed = m_link.Session().TakeBackHit()) {
        const std::span<const hit_tp> hits = m_link.Session().Hits();
        if (!hits.empty() && hits.back().m_tag != removed->m_tag)
            g_stylusDb.SetActiveTip(hits.back().m_tag, 0);
    }

    switch (m_link.Session().Command()) {
    case cmd::kFinishReQualify:
        m_link.SetHitsToGo(m_link.Session().RequiredHits() - m_link.Session().HitCount());
        m_link.Status().SetStatusText(" ");
        break;
    case cmd::kRadialContourScan:
    case cmd::kTeachExcludeBoundary:
        m_link.SetHitsToGo(m_link.Session().HitCount());
        m_link.Status().SetStatusText(" ");
        break;
    case cmd::kOvalSlot:
        m_link.ShowOvalSlotPrompt();
        break;
    default:
        m_link.OnCompleteFeature();
        break;
    }

    if (CPmacArray* path = m_link.Document().GetStore().FindTaughtPath(); path && path->GetSize() > 0) {
        DebugTrace("Aborting DCC Pt Start\n");
        const bool programMotion = m_link.Motion().BeginProgramMotion();
        // The measured point, its two stand-off points and the item before them.
        // The measured point of an earlier hit stays: that hit is still in the list.
        int counted = 0;
        while (path->GetSize() > 0 && counted < 3) {
            const auto* next = dynamic_cast<const CPmacPt*>(path->GetAt(path->GetUpperBound()));
            if (next && next->GetType() == 1 && counted > 0)
                break;
            CObject* item = TakeLast(*path);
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
        if (programMotion) {
            // Nothing was driven: the controller goes back to joystick motion as it came.
            m_link.Motion().EndProgramMotion();
        }
    }
    m_link.Session().Publish();
}

void MeasureCommands::OnAbortDccIntermediatePoint()
{
    CPmacArray* path = m_link.Document().GetStore().FindTaughtPath();
    if (!path || path->GetSize() == 0)
        return;
    DebugTrace("Aborting DCC IP Start\n");
    const bool drive = m_link.Motion().BeginProgramMotion();
    CObject* last = path->GetAt(path->GetUpperBound());
    if (auto* point = dynamic_cast<CPmacPt*>(last)) {
        if (point->GetType() == 0) {
            double x = 0.0, y = 0.0, z = 0.0, angle = 0.0;
            point->GetMachinePosition(nullptr, x, y, z, angle);
            DebugTrace(Format("AbortIP BckIP: %lf %lf %lf\n", x, y, z));
            if (drive) {
                const double target[3] = {x, y, z};
                m_link.Motion().MoveBlended(target);
            }
            delete TakeLast(*path);
        }
    } else {
        delete TakeLast(*path);
    }
    if (drive)
        m_link.Motion().EndProgramMotion();
    DebugTrace("Aborting DCC IP End\n");
}
