// The run's coordinate-system steps and the Target dialog that takes a DCC machine from its
// manual phase to the first DCC point after PCS 1.
#include "machine/run/run_engine.h"
#include "machine/run/run_step_text.h"

#include "machine/run/dcc_target.h"
#include "machine/run/drive_to_dlg.h"
#include "machine/controller/jostrel.h"
#include "model/services/operator_dialogs.h"
#include "model/services/status_line.h"
#include "model/globals.h"
#include "model/pmac_array.h"
#include "model/pmac_pt.h"
#include "platform/ui/message_box.h"

namespace {

using runstep::StepReport;
using runstep::StepText;

using S = StepId;

constexpr unsigned kPcsOneComplete = 59208;
constexpr unsigned kMotorsOn = 1538;

} // namespace

void RunEngine::ReplayPcsStep(ent_tp& entry)
{
    const int subId = entry.m_geometry.step.subId;
    const auto id = static_cast<StepId>(subId);
    const bool dccSwitch = m_motion.IsDccMachine();
    // ICS->PCS and a fixture recall on an incomplete system make it complete: the run
    // goes on in DCC from there.
    bool switched = false;
    if ((id == S::kIcsToPcs || id == S::kFixtureRecall) && !m_context.dccPhase) {
        if (!Pcs().CurrentIsComplete()) {
            m_context.dccPhase = true;
            switched = true;
        }
    }
    const StepReplay result = m_replayers.Replay(StepArea::kPcs, entry);
    if (result != StepReplay::kDone && switched)
        m_context.dccPhase = false;
    switch (result) {
    case StepReplay::kDone:
        break;
    case StepReplay::kWaiting:
        return;
    case StepReplay::kNotBuilt:
        if (OfferSkip(StepReport(subId, StepText(entry), "cannot be replayed in this version")))
            AdvanceAfterFeature();
        return;
    case StepReplay::kFailed:
        if (id == S::kFixtureRecall) {
            AbortRun(Format("Fixture coordinate system %d could not be recalled.", entry.m_geometry.step.value));
            return;
        }
        // The area said why; the operator decides instead of the run waiting on the step.
        if (OfferSkip(StepReport(subId, StepText(entry), "could not be carried out")))
            AdvanceAfterFeature();
        return;
    }
    if (!m_context.IsProceeding())
        return; // the operator aborted while the area asked
    if (switched && dccSwitch) {
        OnRunTargetReached();
        return;
    }
    if (m_state.targetDialogOpen)
        return; // PCS 1 in the manual phase: the Target dialog goes on with the run
    if (id == S::kPcsPivotAxis || id == S::kPcsOffset || (id == S::kFixtureRecall && dccSwitch) || &entry == m_state.pathHorizon)
        m_state.pathHorizon = m_paths.SendNextFeaturePath(&entry, 0, false);
    AdvanceAfterFeature();
}

void RunEngine::OnRunTargetReached()
{
    CloseTarget();
    m_context.dccPhase = true;
    if (!m_paths.CheckDccReady()) {
        m_state.paused = true;
        m_status.SetStatusTextId(801);
        return;
    }
    if (CJostrel* controller = m_motion.GetController()) {
        controller->ModeDCC();
        SetSpeeds();
    }
    m_state.pathHorizon = m_context.m_feature;
    m_state.stepFinished = false;
    AdvanceAfterFeature();
}

void RunEngine::CloseTarget()
{
    if (m_target && m_target->GetSafeHwnd())
        m_target->DestroyWindow();
    m_target.reset();
    m_state.targetDialogOpen = false;
}

void RunEngine::OnPcsOneEstablished()
{
    CJostrel* controller = m_motion.GetController();
    if (!m_context.IsProceeding() || m_context.dccPhase || !m_motion.IsDccMachine() || !controller)
        return;
    if (!m_context.m_feature) {
        AfxMessageBox(kPcsOneComplete, MB_ICONEXCLAMATION);
        OnRunTargetReached();
        return;
    }
    // The first point of the first path from the run feature on is where DCC begins.
    const CPmacPt* first = nullptr;
    CObList* list = m_state.runList;
    for (POSITION pos = list ? list->Find(m_context.m_feature) : nullptr; pos && !first;) {
        const auto* entry = dynamic_cast<const ent_tp*>(list->GetNext(pos));
        if (entry && entry->m_motionPath)
            first = entry->m_motionPath->GetFirstPoint();
    }
    if (!first) {
        // Nothing to drive to: Skip goes on by hand, Abort ends the run; never a silent wait.
        (void)OfferSkip("No motion path follows PCS 1: the run cannot go on in DCC.");
        return;
    }
    double x = 0.0, y = 0.0, z = 0.0, angle = 0.0;
    first->GetMachinePosition(nullptr, x, y, z, angle);
    if (!m_target) {
        m_target = std::make_unique<CDccTarget>();
        m_target->SetNotify([this] { m_host.PostRunMessage(RunMessage::kTargetReached); });
    }
    m_target->SetTolerance(0.00001);
    m_target->SetTarget(x, y, z, angle, kPcsOneComplete, true);
    if (!controller->AreMotorsOn() && AfxMessageBox(kMotorsOn, MB_OKCANCEL | MB_ICONEXCLAMATION) == IDOK)
        controller->ModeDCC();
    m_state.stepFinished = false;
    if (!m_target->GetSafeHwnd())
        m_target->Create(m_dialogs.GetMainWindow());
    m_target->ShowWindow(SW_SHOW);
    m_state.targetDialogOpen = true;
}

void RunEngine::OnPosition(double x, double y, double z, double r)
{
    m_lastPosition[0] = x;
    m_lastPosition[1] = y;
    m_lastPosition[2] = z;
    m_lastPosition[3] = r;
    m_hasPosition = true;
    if (m_target && m_state.targetDialogOpen)
        m_target->UpdatePosition(x, y, z, r);
    if (m_driveTo && m_driveTo->GetSafeHwnd())
        m_driveTo->UpdatePosition(x, y, z, r);
}
