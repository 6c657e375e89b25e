/*
 * Carries out what the System Options sheet asks of the main window, by passing each request to
 * the frame's machine, bars, results view, probe manager or window services. The host keeps a
 * reference to the frame and no state of its own, so it looks parts up at the time of each call.
 * Requests that depend on an optional part do nothing when it is absent. The two page factories
 * hand ownership of the new page to the caller.
 */
#include "shell/options_host.h"

#include "machine/machine_link.h"
#include "results/report_controls/report_config.h"
#include "results/results_view.h"
#include "shell/ambrit.h"

#include "shell/readouts.h"
#include "tolerance/tol_code_options.h"
#include "machine/controller/jostrel.h"
#include "model/command_ids.h"
#include "platform/ui/property_page.h"
#include "probes/probes_manager.h"
#include "shell/cmm_interface.h"
#include "shell/full_dro.h"
#include "shell/graphic_win.h"
#include "machine/paths/machine_paths.h"
#include "shell/mainframe.h"
#include "shell/motor_status.h"
#include "shell/probes_link.h"
#include "shell/services/frame_services.h"
#include "shell/simulated_probe_hardware.h"

namespace {

constexpr UINT kGraphicBar = 879;

} // namespace

// The options object takes a reference to the host, so the host must be built first, as the member
// order in the struct ensures. The frame's services, machine and read-outs are dereferenced here
// and must already exist.
CSystemOptionsLink::CSystemOptionsLink(CMainFrame& frame)
    : host(frame), options(host, frame.m_services->status, frame.m_services->window, frame.m_services->dialogs,
              frame.m_machine->Motion(), *frame.m_readouts)
{
}

bool CSystemOptionsHost::IsControllerMotorized()
{
    return m_frame.m_machine->IsControllerMotorized();
}

bool CSystemOptionsHost::RunInterfaceDialog()
{
    CCmmInterface dialog(&m_frame);
    return dialog.DoModal() == IDOK;
}

void CSystemOptionsHost::ShowGraphicToolBar(bool show)
{
    // Bars can be reached only once the frame has a window; before that the request is dropped.
    if (!m_frame.m_hWnd)
        return;
    if (CControlBar* graphicBar = m_frame.GetControlBar(kGraphicBar))
        m_frame.ShowControlBar(graphicBar, show, FALSE);
}

void CSystemOptionsHost::SyncIpGeneration(bool wasOn)
{
    for (ICommandArea* area : m_frame.CommandAreas())
        if (auto* paths = dynamic_cast<MachinePaths*>(area)) {
            // The first machine paths area found gets the earlier state of the switch, and the
            // search ends there.
            paths->SyncAutoIpControl(wasOn);
            return;
        }
}

void CSystemOptionsHost::RefreshMotorStatus()
{
    if (!m_frame.m_hWnd)
        return;
    // The cast gives null both for a missing bar and for one of another type. A hidden motor
    // status bar is not refreshed.
    auto* motors = dynamic_cast<CMotorStatus*>(m_frame.GetControlBar(CMotorStatus::kTemplate));
    if (motors && motors->m_hWnd && motors->IsWindowVisible())
        motors->Refresh();
}

void CSystemOptionsHost::ShowResultsFullScreen()
{
    m_frame.m_resultsView->OnResultsScreenMode(cmd::kResultsOnly);
}

void CSystemOptionsHost::RunProbeManager(unsigned pageSet)
{
    if (m_frame.m_probes)
        (void)m_frame.m_probes->manager.RunProbeManager(pageSet);
}

void CSystemOptionsHost::ShowHeadSettings()
{
    // The simulated head control has no settings dialog of its own: its set-up is the
    // head page, where the operator turns it.
    RunProbeManager(cmd::kProbeHead);
}

void CSystemOptionsHost::ProbeHardwareChanged()
{
    // The synchronisation works on both simulated devices, so it needs the two of them present.
    if (m_frame.m_jostrel && m_frame.m_pivorel)
        SyncSimulatedProbeHardware(*m_frame.m_jostrel, *m_frame.m_pivorel);
}

void CSystemOptionsHost::ReloadGraphicSettings()
{
    m_frame.m_services->window.RedrawGraphics();
}

void CSystemOptionsHost::SetSnapAngle(int)
{
    // The graphic window reads "Graphic Settings"/"Snap Angle" when it rotates.
}

void CSystemOptionsHost::RefreshGraphicBackground()
{
    m_frame.m_services->window.RedrawGraphics();
}

std::unique_ptr<CPropertyPage> CSystemOptionsHost::CreateReportConfigPage()
{
    // The page keeps this callback with the host's address in it, so the host must outlive the
    // page. m_ambrit is tested when the switch is used, not when the page is made.
    return std::make_unique<CReportConfig>([this](bool on) {
        if (!m_frame.m_ambrit)
            return;
        if (on)
            m_frame.m_ambrit->Activate();
        else
            m_frame.m_ambrit->Deactivate();
    });
}

std::unique_ptr<CPropertyPage> CSystemOptionsHost::CreateToleranceCodesPage()
{
    return std::make_unique<CTolCodeOptions>();
}
