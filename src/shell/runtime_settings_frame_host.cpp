// The run-time settings' host over the main frame: its own fields and the machine link's unit.
#include "shell/mainframe.h"

#include "machine/machine_link.h"
#include "shell/runtime_settings.h"
#include "shell/runtime_settings_host.h"
#include "shell/services/frame_services.h"

namespace {

// Lets the run-time settings reach the main frame through a narrow interface: the cross hatch and
// motion ribbon go to the frame's own fields, the controller's unit to its machine link. It holds
// only a reference, so the frame must outlive it.
class CRuntimeSettingsHost : public IRuntimeSettingsHost {
public:
    explicit CRuntimeSettingsHost(CMainFrame& frame) : m_frame(frame) {}
    void SetCrossHatch(int crossHatch) override { m_frame.m_crossHatch = crossHatch; }
    void SetMmController(bool mm) override { m_frame.m_machine->SetMmController(mm); }
    bool GetMotionRibbon() override { return m_frame.m_motionRibbon; }
    void SetMotionRibbon(bool shown) override { m_frame.m_motionRibbon = shown; }

private:
    CMainFrame& m_frame;
};

} // namespace

std::unique_ptr<RuntimeSettings> NewRuntimeSettings(CMainFrame& frame)
{
    // The frame's machine link and services are dereferenced here, so both must exist before this
    // call.
    return std::make_unique<RuntimeSettings>(std::make_unique<CRuntimeSettingsHost>(frame), frame.m_machine->Motion(),
                                             frame.m_services->run, frame.m_services->document,
                                             frame.m_machine->Session().Measuring());
}
