// The machine link's controller events beside the readings: drive errors (event 3) with
// the DCC error dialog, and the pendant and controller buttons (event 4).
#include "machine/machine_link.h"
#include "machine/measure/measure_commands.h"
#include "machine/compute/feature_computations.h"
#include "model/command_ids.h"
#include "model/feature_store.h"
#include "model/pmac_array.h"

#include "machine/controller/dcc_error_dlg.h"
#include "machine/controller/dcc_error_table.h"
#include "devices/interface_type.h"
#include "devices/jostrel_events.h"
#include "machine/controller/jostrel.h"
#include "model/ent_tp.h"
#include "model/global_data.h"
#include "model/globals.h"
#include "model/option_bits.h"
#include "model/stylus_db.h"
#include "platform/ob_list.h"
#include "platform/soft_assert.h"
#include "platform/text.h"
#include "platform/ui/modal_driver.h"
#include "platform/ui/win_constants.h"
#include "model/services/main_window_service.h"
#include "model/services/operator_dialogs.h"
#include "model/services/program_document.h"
#include "model/services/run_progress.h"

namespace {

constexpr std::uintptr_t kDccResumeTimer = 7;
constexpr UINT kDccResumePollMs = 100;
constexpr short kAdvanceOneStep = 3;
constexpr unsigned kTakePointCommand = cmd::kQualifyVideoCrossHair;
constexpr int kHandProbe = 4;

void DeleteDccErrorDlg(CDccErrorDlg* dialog)
{
    delete dialog;
}

} // namespace

bool MachineLink::OnJostrelError(short code, double tag)
{
    if (m_dccErrorDlg && m_dccErrorDlg->m_open)
        return true; // the first error stays on screen
    m_closedDccErrorDlg.reset();
    const DccErrorText text = DescribeDccError(code);
    if (CJostrel* controller = m_motion.GetController()) {
        for (MotionCall call : text.calls)
            call == MotionCall::Stop ? controller->StopMotion() : controller->AbortMotion();
        // The box asks the operator to move the probe clear: the pendant must move it.
        // Continue drives again (PollDccResume) once it is in joystick motion.
        controller->ModeJOY();
    }
    // The analogue probe's own scan stops with the error: outside a run it ends here,
    // keeping the points it took, and the machine is the operator's again.
    if (!m_run.Context().IsRunning() && m_session.Command() == cmd::kSp600ScanComplete) {
        if (m_session.HitCount() > 0)
            Measure().CreateScanFeature(cmd::kSp600ScanComplete);
        else
            EndAnalogueScan("The scan stopped on a drive error before its first point.");
    }

    m_dccErrorDlg = DccErrorDlgPtr(new CDccErrorDlg(m_dialogs.GetMainWindow()), &DeleteDccErrorDlg);
    CDccErrorDlg& dialog = *m_dccErrorDlg;
    dialog.SetError(code, tag);
    dialog.m_continueHandler = [this](int errorCode, int flag, int feature, int step) {
        CloseDccErrorDialog(errorCode, flag, feature, step);
    };
    dialog.m_closedHandler = [this] { m_dccErrorWaiting = false; };
    if (!dialog.CreateModeless())
        DebugTrace("Failed to create the DCC error dialog\n");
    m_dccErrorWaiting = dialog.m_open;
    DebugTrace(Format("DCC Error: %d at rec %lf\n", code, tag));
    return true;
}

bool MachineLink::OnJostrelButton(short code)
{
    CDccErrorDlg* error = m_dccErrorDlg.get();
    switch (code) {
    case 8: // accept
        if (error && error->m_open)
            error->ContinueIfOpen();
        else if (m_vectorPointEvents)
            (void)m_vectorPointEvents->OnVectorPointPendant();
        break;
    case 10: // abort
        if (error && error->m_open)
            error->OkIfOpen();
        else if (!error)
            Measure().OnAbortDccIntermediatePoint();
        break;
    case 11: // take a point
        if (m_session.Command() == static_cast<std::int32_t>(kTakePointCommand)
            || g_stylusDb.GetCurrentTipType() == kHandProbe) {
            OnJostrelProbeHit(m_currentPosition[0], m_currentPosition[1], m_currentPosition[2], 0.0, 1, 0.0, 0.0,
                              0.0, 1.0);
        } else if (g_optionFlags.IsBitSet(optionbit::kIpGeneration)) {
            g_globalData.Options().ToggleIpCapture();
            m_window.RedrawMainWindow();
        }
        break;
    case JostrelKey::kOkDialogs:
        if (m_host->IsSingleStepMode() && m_motion.GetController())
            m_motion.GetController()->SendControlCode(kAdvanceOneStep);
        else
            (void)GetModalDriver().EndMessageBox(IDOK); // OK of the box that is open, if any
        break;
    case 1052: // abort the point
        Measure().OnAbortDccPoint();
        break;
    case JostrelKey::kTestHits:
        OnSimulateHits();
        break;
    default:
        break;
    }
    return true;
}

void MachineLink::CloseDccErrorDialog(int errorCode, int flag, int featureNumber, int hitIndex)
{
    if (m_dccErrorDlg) {
        m_dccErrorDlg->m_open = false;
        if (m_dccErrorDlg->m_hWnd)
            m_dccErrorDlg->DestroyWindow();
        // Freed later: this runs inside the dialog's own Continue.
        m_closedDccErrorDlg = std::move(m_dccErrorDlg);
    }
    m_dccErrorWaiting = false;
    // A missed point goes on as an unexpected trip does, so the run never waits on a
    // path the controller has dropped. A scan driven point by point goes on itself, in a
    // run or not.
    const bool scan = m_scanEvents && m_scanEvents->IsScanDriving();
    // A vector point's AutoRun outside a run takes its point again, so it is neither lost
    // nor passed over.
    const bool vectorPoint = !m_run.Context().IsRunning() && !scan && m_vectorPointEvents &&
                             m_vectorPointEvents->IsDrivingPoint();
    if ((errorCode != 1 && errorCode != 2) || flag != 0 || (!m_run.Context().IsProceeding() && !scan && !vectorPoint)) {
        // Nothing is left to resume: the machine stays the operator's.
        GiveMachineToOperator();
        return;
    }
    m_dccResumeScan = scan;
    m_dccResumeVectorPoint = vectorPoint;
    m_dccResumeCode = errorCode;
    // The path goes on once the operator has moved the probe clear: the controller has
    // left program motion or its motors are on again. Polled from a timer, so the window
    // keeps working meanwhile.
    m_dccResumeFeature = featureNumber;
    m_dccResumeHit = hitIndex;
    m_dccResumePending = true;
    if (!m_host->StartTimer(kDccResumeTimer, kDccResumePollMs))
        PollDccResume();
}

bool MachineLink::EndScanAfterStop()
{
    if (m_run.Context().IsRunning() || !m_scanEvents || !m_scanEvents->EndScanAfterStop())
        return false;
    m_dccResumePending = false;
    m_host->StopTimer(kDccResumeTimer);
    if (m_dccErrorDlg && m_dccErrorDlg->m_open)
        CloseDccErrorDialog(0, 1, 0, 0);
    return true;
}

void MachineLink::GiveMachineToOperator()
{
    CJostrel* controller = m_motion.GetController();
    if (!controller || m_run.Context().IsRunning())
        return;
    if (controller->GetMode() == 1)
        controller->AbortMotion();
    controller->ModeJOY();
}

void MachineLink::PollDccResume()
{
    if (!m_dccResumePending || !m_motion.GetController() || (!m_run.Context().IsProceeding() && !m_dccResumeScan && !m_dccResumeVectorPoint)) {
        m_dccResumePending = false;
        m_host->StopTimer(kDccResumeTimer);
        return;
    }
    if (m_motion.GetController()->GetMode() == 1 && !m_motion.GetController()->AreMotorsOn())
        return;
    m_dccResumePending = false;
    m_host->StopTimer(kDccResumeTimer);
    if (m_dccResumeVectorPoint) {
        if (m_vectorPointEvents && m_vectorPointEvents->IsDrivingPoint())
            m_vectorPointEvents->ResumeAfterDccError();
        return;
    }
    if (m_dccResumeScan) {
        if (m_scanEvents && m_scanEvents->IsScanDriving())
            m_scanEvents->ResumeAfterDccError(m_dccResumeCode);
        return;
    }
    for (POSITION pos = m_host->GetRunList() ? m_host->GetRunList()->GetHeadPosition() : nullptr; pos;) {
        auto* entry = dynamic_cast<ent_tp*>(m_host->GetRunList()->GetNext(pos));
        if (!entry || entry->m_featureNumber != m_dccResumeFeature)
            continue;
        m_motion.GetController()->ModeDCC();
        m_motion.GetController()->SetPointCount(static_cast<short>(m_session.RequiredHits() - m_session.HitCount()));
        m_dccResumedAt = m_dccResumeHit;
    }
    // The path goes on at the reported step; an error that named no feature of the run
    // goes to the run as well, which starts its feature again.
    if (m_resumeRunPath)
        m_resumeRunPath(m_dccResumeFeature, m_dccResumeHit);
}

bool MachineLink::OnDccResumeTimer(std::uintptr_t id)
{
    if (id != kDccResumeTimer)
        return false;
    PollDccResume();
    return true;
}

bool MachineLink::IsControllerMotorized() const
{
    return m_motion.GetController() && GetInterfaceTypeInfo(m_motion.GetController()->GetInterfaceType()).motorized;
}
