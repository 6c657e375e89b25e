// The run-time settings' host over the main frame: its machine fields and the controller.
#include "shell/mainframe.h"

#include "machine/controller/jostrel.h"
#include "machine/machine_link.h"
#include "shell/runtime_settings.h"
#include "shell/runtime_settings_host.h"

namespace {

class CRuntimeSettingsHost : public IRuntimeSettingsHost {
public:
    explicit CRuntimeSettingsHost(CMainFrame& frame) : m_frame(frame) {}
    int GetInterfaceType() override { return m_frame.m_jostrel ? m_frame.m_jostrel->GetInterfaceType() : 0; }
    void SetCrossHatch(int crossHatch) override { m_frame.m_crossHatch = crossHatch; }
    bool GetReverseHitVector() override { return m_frame.m_machine->m_reverseHitVector; }
    void SetReverseHitVector(bool reverse) override { m_frame.m_machine->m_reverseHitVector = reverse; }
    void SetMmController(bool mm) override { m_frame.m_machine->m_mmController = mm; }
    int GetDccMachine() override { return m_frame.m_machine->Motion().GetDccMachine(); }
    void SetDccMachine(int dcc) override { m_frame.m_machine->Motion().SetDccMachine(dcc); }
    bool GetMotionRibbon() override { return m_frame.m_motionRibbon; }
    void SetMotionRibbon(bool shown) override { m_frame.m_motionRibbon = shown; }

private:
    CMainFrame& m_frame;
};

} // namespace

std::unique_ptr<RuntimeSettings> NewRuntimeSettings(CMainFrame& frame)
{
    return std::make_unique<RuntimeSettings>(std::make_unique<CRuntimeSettingsHost>(frame));
}
