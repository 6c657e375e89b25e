// The machine area reaches the main frame through this host: the computations, the run,
// the probe head, the read-outs and the window's timers. The controller goes to the link
// as a source at its creation.
#include "shell/mainframe.h"
#include "shell/device_clock.h"
#include "shell/motor_status.h"
#include "machine/commands/machine_commands.h"
#include "machine/machine_link.h"
#include "shell/readouts.h"
#include "shell/run_link.h"
#include "shell/services/frame_services.h"

#include "machine/machine_host.h"
#include "shell/probes_link.h"

namespace {

class CFrameMachineHost : public IMachineHost {
public:
    explicit CFrameMachineHost(CMainFrame& frame) : m_frame(frame) {}
    FeatureComputations& GetComputations() override { return *m_frame.m_computations; }
    void SaveProbeDatabase() override
    {
        if (m_frame.m_probes)
            (void)m_frame.m_probes->manager.SaveDatabase();
    }
    CObList* GetRunList() override { return m_frame.m_run->engine.State().runList; }
    bool IsSingleStepMode() override { return m_frame.m_machineCommands.m_singleStepMode; }
    void ToggleSingleStep() override { m_frame.m_machineCommands.OnSingleStep(); }
    CPivorel* GetHead() override { return m_frame.m_pivorel; }
    void UpdateReadouts(double rotaryAngle) override
    {
        m_frame.m_readouts->UpdateReadouts(rotaryAngle);
        // The motor bar follows every position report: motors, motion mode, homing.
        if (m_frame.m_hWnd)
            if (auto* motors = dynamic_cast<CMotorStatus*>(m_frame.GetControlBar(CMotorStatus::kTemplate)))
                motors->Refresh();
    }
    bool StartTimer(std::uintptr_t id, unsigned milliseconds) override
    {
        if (!m_frame.m_hWnd)
            return false;
        // Tests on simulated time: the poll moves with the simulated machine it polls.
        if (CDeviceClock* clock = CDeviceClock::Simulated(); clock && clock->StartWindowTimer(m_frame, id, milliseconds))
            return true;
        m_frame.SetTimer(id, milliseconds);
        return true;
    }
    void StopTimer(std::uintptr_t id) override
    {
        if (CDeviceClock* clock = CDeviceClock::Simulated())
            clock->StopWindowTimer(m_frame, id);
        if (m_frame.m_hWnd)
            m_frame.KillTimer(id);
    }

private:
    CMainFrame& m_frame;
};

} // namespace

std::unique_ptr<MachineLink> NewMachineLink(CMainFrame& frame)
{
    CFrameServices& services = *frame.m_services;
    // The controller control comes and goes with the window: the link reads the frame's.
    return std::make_unique<MachineLink>(std::make_unique<CFrameMachineHost>(frame), [&frame] { return frame.m_jostrel; },
                                         services.run, services.status, services.document, services.window,
                                         services.dialogs);
}
