/*
 * Gives the scanning area its time in seconds and ties its commands to the frame. The constructor
 * hooks them up to the machine link, the profile band editor and the disabled-reason sources; the
 * destructor undoes all three.
 */
#include "shell/scan_host.h"

#include "machine/machine_link.h"
#include "platform/ui/command_text.h"
#include "platform/ui/win_constants.h"
#include "scanning/profile_band.h"
#include "shell/device_clock.h"
#include "shell/mainframe.h"
#include "shell/services/frame_services.h"

#include <chrono>

double CScanHost::Now()
{
    // Simulated milliseconds become seconds, so 2500 gives 2.5, the same unit as the steady clock
    // below.
    if (const CDeviceClock* clock = CDeviceClock::Simulated())
        return static_cast<double>(clock->SimulatedMs()) / 1000.0;
    using namespace std::chrono;
    return duration<double>(steady_clock::now().time_since_epoch()).count();
}

CScanLink::CScanLink(CMainFrame& frame)
    : frame(frame),
      commands(ScanContext{host, frame.m_machine->Session(), frame.m_machine->Motion(), frame.m_services->status,
                           frame.m_services->document, frame.m_services->window, frame.m_services->dialogs,
                           frame.m_services->run})
{
    frame.m_machine->AttachScanEvents(commands);
    InstallProfileBandEditor(&frame.m_services->document);
    AddDisabledReasonSource(this, [this](UINT id) { return commands.WhyDisabled(id); });
}

CScanLink::~CScanLink()
{
    RemoveDisabledReasonSource(this);
    // The machine link may be null by now, and then nothing is left to detach from.
    if (frame.m_machine)
        frame.m_machine->DetachScanEvents(commands);
    InstallProfileBandEditor(nullptr);
}
