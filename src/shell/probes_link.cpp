/*
 * Answers the probes area's requests by passing them to the frame's parts: the machine link, the
 * feature store, the compute hooks, the status displays and the laser commands. Nothing is cached
 * here, so each answer reflects the frame at the moment of the call. Several of those parts can be
 * absent, and the requests that test for them then do nothing or answer false.
 */
#include "shell/probes_link.h"

#include "devices/laser_scanner.h"
#include "devices/simulated_machine.h"
#include "machine/controller/jostrel.h"
#include "machine/laser/laser_commands.h"
#include "machine/controller/pivorel.h"
#include "machine/machine_link.h"
#include "machine/compute/feature_computations.h"
#include "machine/measure/measure_commands.h"
#include "model/feature_store.h"
#include "model/feature_subtypes.h"
#include "model/globals.h"
#include "model/stylus_db.h"
#include "model/stylus_tp.h"
#include "model/global_data.h"
#include "platform/ui/message_box.h"
#include "machine/compute/compute_hooks.h"
#include "results/results_view.h"
#include "shell/mainframe.h"
#include "shell/services/frame_services.h"
#include "shell/program_files.h"
#include "shell/run_link.h"
#include "shell/screen_commands.h"
#include "shell/status_win.h"

// The services and the machine link are dereferenced here, so the frame must have created both
// before it builds this link.
CProbesLink::CProbesLink(CMainFrame& frame)
    : host(frame),
      manager(g_stylusDb, host, frame.m_services->status, frame.m_services->document, frame.m_services->window,
              frame.m_services->dialogs, frame.m_machine->Session(), frame.m_machine->Motion(), frame.m_services->run)
{
}

void CProbesHost::SetBigStatusText(const std::string& text)
{
    if (m_frame.m_statusWin)
        m_frame.m_statusWin->SetStatusText(text);
}

bool CProbesHost::IsDccAligned()
{
    return false;  // the run's alignment for automatic motion comes with the run engine
}

double CProbesHost::RadialFormError(const double centre[3], char planeCode)
{
    // Works on the hits the session holds now and on the current Pcs index, so ask before either
    // changes.
    return FeatureComputations::RadialFormError(centre, m_frame.m_machine->Session().Hits(), planeCode,
                                                static_cast<short>(Pcs().Current()));
}

bool CProbesHost::AskFormLimitExceeded(double formError)
{
    // False covers both a missing hooks object and a false answer from the hooks; callers can't
    // tell them apart.
    return m_frame.m_computeHooks && m_frame.m_computeHooks->AskFormLimitExceeded(formError);
}

void CProbesHost::EndMeasurement()
{
    m_frame.m_machine->OnEndMeasurement();
}

void CProbesHost::ToggleProbeEnable()
{
    m_frame.m_measure.OnToggleProbeEnable();
}

void CProbesHost::CollectScanLine()
{
    // The interface returns nothing, so the command's result is dropped on purpose.
    if (m_laser)
        (void)m_laser->OnCollectScanLine();
}

int CProbesHost::GetFeatureCounter()
{
    return m_frame.m_store.LastFeatureNumber();
}

bool CProbesHost::AddStylusChangeStep(const Stylus_tp& tip)
{
    ent_tp* record = m_frame.m_store.CreateStylusRecord(subtype::kTipChange, tip);
    // A record that could not be created is never handed to the store, so one test on `added`
    // covers both failures, and the results view only shows a feature the store has accepted.
    ent_tp* added = record ? m_frame.m_store.AddFeature(record) : nullptr;
    if (!added)
        return false;
    m_frame.m_resultsView->ShowFeatureResult(added);
    return true;
}

void CProbesHost::SetPromptOpen(bool)
{
    // The operator's answer is modal: no hit reaches the frame meanwhile.
}

void CProbesHost::ProbeTypeActivated(int probeType)
{
    if (!m_frame.m_jostrel)
        return;
    // The cast yields null for another kind of controller, so only the simulator is told. Changing
    // to a type other than kLaser switches its laser off again.
    if (auto* simulator = dynamic_cast<CSimulatedMachine*>(m_frame.m_jostrel->GetControl()))
        simulator->SetCarriesLaser(probeType == Stylus_tp::kLaser);
}

void CProbesHost::ActiveTipChanged()
{
    // The status line and the status bar's stylus pane name the same tip.
    if (m_frame.m_statusWin && m_frame.m_statusWin->GetSafeHwnd())
        m_frame.m_statusWin->Invalidate(TRUE);
    // Tested apart from the status window, so the pane is refreshed even when that window doesn't
    // exist.
    if (m_frame.m_screen)
        m_frame.m_screen->UpdateStylusPane();
}

void CProbesHost::LaserSet(int parameter, int sensor, int value)
{
    // The scanner takes the sensor first and the parameter second, the reverse of this method's
    // order.
    if (ILaserScanner* scanner = m_laser ? m_laser->GetScanner() : nullptr)
        scanner->Set(static_cast<short>(sensor), parameter, value);
}
