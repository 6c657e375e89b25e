// The stored vector point: the nominal, band and evaluation it takes, the next point of a
// file or of the step-and-repeat, and its normal when a run measures it again.
#include "vectorpoints/vector_point_commands.h"

#include "machine/measuring_session.h"
#include "machine/motion_service.h"
#include "model/command_ids.h"
#include "model/ent_tp.h"
#include "model/globals.h"
#include "model/services/main_window_service.h"
#include "model/services/program_document.h"
#include "model/services/status_line.h"
#include "model/step_replayers.h"
#include "model/services/run_progress.h"
#include "platform/ui/progress_ctrl.h"
#include "tolerance/copy_tolerances.h"
#include "tolerance/tolerance_items.h"
#include "vectorpoints/vector_dcc_point.h"
#include "vectorpoints/vector_point_frame.h"

using vectorpoint::ToMachine;
using vectorpoint::ToPcs;

// During a run the record only inherits from the run's feature. Otherwise it takes its nominal and
// band here, and a targeted point also ends its session and may set up the next one.
void VectorPointCommands::OnVectorPointStored(ent_tp& record, int command)
{
    const RunContext& run = m_ctx.run.Context();
    if (run.IsRunning()) {
        // The stored point's nominal, band and evaluation go with the new measurement.
        if (run.Feature() && run.Feature() != &record) {
            CopyTolerances(&record, run.Feature());
            record.m_directionCode = run.Feature()->m_directionCode;
            m_ctx.window.RebuildResultList(false);
            m_ctx.window.RefreshGraphics();
        }
        ClosePositioning();
        return;
    }
    // Its nominal: the target, the CAD face's point, or where it was measured.
    Vec3 nominal = Vec3::FromArray(record.m_location);
    // The target is held in machine coordinates, so its surface point is turned back to the PCS.
    // It has to be read before the reset further down.
    if (m_target)
        nominal = ToPcs(m_target->surface, true);
    else if (m_cadNominal && command == cmd::kInspectAgainstCad)
        nominal = *m_cadNominal;
    // Nominal and defaults are scaled to the record's units: with u = 25.4 an upper limit of 0.01
    // is set as 0.254.
    const double u = record.GetUnitScale();
    for (int i = 0; i < 3; ++i)
        (void)SetTolerance(&record, "XYZ"[i], nominal[static_cast<size_t>(i)] * u, 0.0, 0.0);
    (void)SetTolerance(&record, 'G', 0.0, m_defaults.upper * u, m_defaults.lower * u);
    (void)SetTolerance(&record, 'R', 0.0, m_defaults.probeDev * u, 0.0);
    record.m_directionCode = m_defaults.evaluation == VpEvaluation::kNormal ? '1' : '2';
    m_ctx.window.RebuildResultList(false);
    m_ctx.window.RefreshGraphics();

    const bool targeted = command == cmd::kVectorPointTargeted || command == cmd::kVectorPointTargetedByHand ||
                          command == cmd::kVectorPointAfterSearch;
    if (!targeted)
        return;
    // Cleared before a next point is set up: MeasureTargetedPoint fills it again, and the last
    // test of this method takes an empty target to mean that no point follows.
    m_target.reset();
    ClosePositioning();
    m_ctx.session.SetCommand(0);
    m_ctx.session.SetHitsToGo(-1);
    m_ctx.status.SetStatusText("");
    if (m_defaultsDlg && m_defaultsDlg->GetSafeHwnd()) {
        if (auto* bar = dynamic_cast<CProgressCtrl*>(m_defaultsDlg->GetDlgItem(static_cast<int>(CVectorDCCPoint::kProgress))))
            bar->SetPos(++m_done);
    }
    if (m_defaults.method == VpMethod::kImportFile && m_file) {
        if (m_autorun)
            (void)NextFilePoint();
    } else if (m_defaults.method == VpMethod::kIjkXyz &&
               (m_defaults.step.x != 0 || m_defaults.step.y != 0 || m_defaults.step.z != 0)) {
        AdvanceByStep();
        // m_stepsLeft still includes the point just stored: from 3, two more points follow, and
        // the third store brings it to 0 and ends autorun.
        if (m_autorun && --m_stepsLeft > 0) {
            if (MeasureTargetedPoint(m_defaults.target, m_defaults.ijk, false))
                (void)RunTargetedProbe();
        } else {
            m_autorun = false;
        }
    }
    // No further point was sent: the pendant has the machine again.
    if (!m_target && IsDcc())
        m_ctx.motion.SetMotionMode(0);
}

// Passes the entry's normal to the host in machine axes. A zero direction changes nothing, yet the
// step still counts as done.
StepReplay VectorPointCommands::ReplayVectorPoint(ent_tp& entry)
{
    const Vec3 n = Unit(ToMachine(Vec3::FromArray(entry.m_geometry.point.direction), false));
    if (Norm(n) == 0.0)
        return StepReplay::kDone;
    // An earlier target would otherwise go on feeding the deviation display and RunTargetedProbe.
    m_target.reset();
    m_ctx.host.SetVectorPointNormal(n);
    return StepReplay::kDone;
}
