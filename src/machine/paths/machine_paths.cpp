/*
 * Routes the probing and machine commands of the main window to their dialogs. A command goes to
 * the laser area first and then through a switch; false means the id belongs to neither. The line
 * and thread dialogs live as long as this object and receive taught shapes through two callbacks
 * installed on the computations, while other modal dialogs are built for each opening. The IP
 * generation window is modeless, so its object can outlive its window and each use checks the
 * handle.
 */
#include "machine/paths/machine_paths.h"

#include "machine/compute/feature_computations.h"
#include "machine/controller/jostrel.h"
#include "machine/laser/laser_commands.h"
#include "machine/machine_host.h"
#include "machine/machine_link.h"
#include "machine/paths/auto_ip_control.h"
#include "machine/paths/auto_line.h"
#include "machine/paths/auto_thread.h"
#include "machine/paths/circle_edit.h"
#include "machine/paths/home.h"
#include "machine/paths/man_step.h"
#include "machine/paths/point_viewers.h"
#include "model/global_data.h"
#include "model/option_bits.h"
#include "model/services/program_document.h"
#include "model/command_ids.h"
#include "model/feature_store.h"
#include "model/globals.h"
#include "platform/ui/message_box.h"
#include "model/services/operator_dialogs.h"
#include "model/services/status_line.h"
#include "model/services/run_progress.h"

MachinePaths::MachinePaths(MachineLink& link, IProgramDocument& document)
    : m_link(link), m_document(document), m_autoLine(std::make_unique<CAutoLine>(link)), m_autoThread(std::make_unique<CAutoThread>(link)),
      m_laser(std::make_unique<LaserCommands>(link))
{
    FeatureComputations& computations = link.Host().GetComputations();
    computations.m_lineTaught = [this](Vec3 start, Vec3 end) {
        // Hits and command are cleared before the dialog gets its ends. The cleared command also
        // shows, when the dialog closes, that no teach is left unfinished.
        m_link.ClearHits();
        m_link.Session().SetCommand(0);
        m_autoLine->OnLineTaught(start, end);
    };
    computations.m_circleTaught = [this](Vec3 centre, double radius, double start, double stop) {
        // A circle measured under another command is not taken: false goes back and its hits stay
        // as they are.
        if (m_link.Session().Command() != static_cast<int>(cmd::kAutoThread))
            return false;
        m_link.ClearHits();
        m_link.Session().SetCommand(0);
        m_autoThread->OnThreadTaught(centre, radius, start, stop);
        return true;
    };
}

// Both callbacks capture this object, so they are removed before its members go. An open window is
// destroyed while its object still exists.
MachinePaths::~MachinePaths()
{
    if (m_autoIp && m_autoIp->GetSafeHwnd())
        m_autoIp->DestroyWindow();
    FeatureComputations& computations = m_link.Host().GetComputations();
    computations.m_lineTaught = nullptr;
    computations.m_circleTaught = nullptr;
}

// For an id that is not handled here, the result is false and the switch leaves enabled as it was.
bool MachinePaths::OnUpdateCommand(unsigned id, bool& enabled) const
{
    if (m_laser->OnUpdateCommand(id, enabled))
        return true;
    switch (id) {
    case cmd::kAutoLine:
    case cmd::kAutoThread:
    case cmd::kAutoCircleEditor:
    case cmd::kHomeSystem:
    case cmd::kManualStepEntry:
        enabled = !m_link.Run().Context().IsRunning();
        return true;
    case cmd::kDataPointViewer:
    case cmd::kMotionMapViewer:
        enabled = true;
        return true;
    case cmd::kAutoIpGeneration:
        enabled = g_optionFlags.IsBitSet(optionbit::kIpGeneration);
        return true;
    default:
        return false;
    }
}

bool MachinePaths::OnCommand(unsigned id)
{
    if (m_laser->OnCommand(id))
        return true;
    switch (id) {
    case cmd::kAutoLine: OnAutoLine(); return true;
    case cmd::kAutoThread: OnAutoThread(); return true;
    case cmd::kAutoCircleEditor: OnAutoCircleEditor(); return true;
    case cmd::kHomeSystem: OnHomeTheSystem(); return true;
    case cmd::kAutoIpGeneration: OnAutoIpGeneration(); return true;
    case cmd::kDataPointViewer: OnDataPointViewer(); return true;
    case cmd::kMotionMapViewer: OnMotionMapViewer(); return true;
    case cmd::kManualStepEntry: OnManualStepEntry(); return true;
    default: return false;
    }
}

bool MachinePaths::OnTimer(std::uintptr_t id)
{
    return m_laser->OnTimer(id);
}

namespace {

constexpr unsigned kNotHomedQuestion = 74;
constexpr const char* kNoCirclePath = "This circle has no DCC path of three measured points to edit.";

// A teach left unfinished when its dialog closes ends with it.
void EndUnfinishedTeach(MachineLink& link, unsigned command)
{
    // A finished teach has already set the command to 0. Comparing with the dialog's own command
    // keeps a different active command from being cleared.
    if (link.Session().Command() == static_cast<int>(command)) {
        link.Session().SetCommand(0);
        link.ClearHits();
        link.Status().SetStatusText(std::string());
    }
}

} // namespace

void MachinePaths::OnAutoLine()
{
    (void)m_autoLine->DoModal();
    EndUnfinishedTeach(m_link, cmd::kAutoLine);
}

void MachinePaths::OnAutoThread()
{
    // The number has to be set before the dialog opens, since it is shown there; it is one past
    // the last feature, so 1 for an empty store.
    m_autoThread->PrepareNew(m_link.Document().GetStore().LastFeatureNumber() + 1);
    (void)m_autoThread->DoModal();
    EndUnfinishedTeach(m_link, cmd::kAutoThread);
}

void MachinePaths::OnAutoCircleEditor()
{
    CCircleEdit editor(m_link);
    editor.PrepareNew();
    (void)editor.DoModal();
}

bool MachinePaths::EditCircleMeasurement(ent_tp& circle)
{
    CCircleEdit editor(m_link);
    // Loading comes first, so a circle without a usable path is refused before a window opens and
    // stays unchanged.
    if (!editor.LoadFromFeature(&circle)) {
        m_link.Status().SetStatusText(kNoCirclePath);
        return false;
    }
    return editor.DoModal() == IDOK;
}

void MachinePaths::OnHomeTheSystem()
{
    CHome dialog(m_link.Motion().GetController(), m_link.Dialogs().GetMainWindow());
    // A scan probing on its own cannot go on without its moves.
    dialog.m_aborted = [this] {
        (void)m_link.EndScanAfterStop();
        // The result of ending the scan is dropped: the operator gets the machine whether or not a
        // scan was running.
        m_link.GiveMachineToOperator();
    };
    (void)dialog.DoModal();
}

void MachinePaths::OfferHoming()
{
    const CJostrel* controller = m_link.Motion().GetController();
    if (!controller || controller->IsHomed())
        return;
    if (AfxMessageBox(kNotHomedQuestion, MB_OKCANCEL | MB_ICONEXCLAMATION) == IDOK)
        OnHomeTheSystem();
}

// Covers both states: a live window is destroyed first, and an object whose window has already
// gone is just released.
void MachinePaths::CloseAutoIpControl()
{
    if (m_autoIp && m_autoIp->GetSafeHwnd())
        m_autoIp->DestroyWindow();
    m_autoIp.reset();
}

CAutoIpControl* MachinePaths::GetAutoIpControl() const
{
    return m_autoIp && m_autoIp->GetSafeHwnd() ? m_autoIp.get() : nullptr;
}

// Callers make sure that no live window is left, because the assignment deletes the previous
// object. If the window can't be opened, the pointer goes back to null.
void MachinePaths::OpenAutoIpControl()
{
    m_autoIp = std::make_unique<CAutoIpControl>(m_link.Dialogs().GetMainWindow());
    if (!m_autoIp->Open())
        m_autoIp.reset();
}

void MachinePaths::OnAutoIpGeneration()
{
    if (!g_optionFlags.IsBitSet(optionbit::kIpGeneration)) {
        CloseAutoIpControl();
        return;
    }
    // A window closed with Esc has gone: the command opens a new one.
    if (GetAutoIpControl()) {
        CloseAutoIpControl();
        // Only this second choice of the command stops capture; the branch above closes the window
        // and leaves capture as it is.
        g_globalData.Options().SetIpCapture(false);
        return;
    }
    OpenAutoIpControl();
}

// With the option on, a window opens only if the option was off before and none is open. A window
// the operator closed while the option stayed on is therefore not brought back.
void MachinePaths::SyncAutoIpControl(bool wasOn)
{
    if (!g_optionFlags.IsBitSet(optionbit::kIpGeneration)) {
        // Asked before closing, since afterwards there would be no window left to tell by.
        if (GetAutoIpControl())
            g_globalData.Options().SetIpCapture(false); // no capture without its window
        CloseAutoIpControl();
        return;
    }
    if (!wasOn && !GetAutoIpControl())
        OpenAutoIpControl();
}

void MachinePaths::OnDataPointViewer()
{
    CHitPointViewer viewer(m_document.GetProgram(), m_link.Dialogs().GetMainWindow());
    (void)viewer.DoModal();
}

void MachinePaths::OnMotionMapViewer()
{
    CMotionMapViewer viewer(m_link.Document().GetStore().FindTaughtPath(), m_link.Dialogs().GetMainWindow());
    (void)viewer.DoModal();
}

void MachinePaths::OnManualStepEntry()
{
    CManStep dialog(
        m_document, m_link.Window(), [this](int command) { m_link.Session().SetCommand(command); },
        m_link.Dialogs().GetMainWindow());
    (void)dialog.DoModal();
}
