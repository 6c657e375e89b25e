// The System Options area: command 10179 (System > System Options, F9) runs the sheet of
// program-wide defaults. It reaches the rest of the program through its host.
#pragma once
#include "model/command_ids.h"
#include "platform/ui/command_area.h"
#include "shell/options/system_options_host.h"

class IMainWindowService;
class IMotionService;
class IOperatorDialogs;
class IReadoutDisplay;
class IStatusLine;

class SystemOptions : public ICommandArea {
public:
    static constexpr unsigned kCommand = cmd::kSystemOptions;

    SystemOptions(ISystemOptionsHost& host, IStatusLine& status, IMainWindowService& window, IOperatorDialogs& dialogs,
                  IMotionService& motion, IReadoutDisplay& readouts)
        : m_host(host), m_status(status), m_window(window), m_dialogs(dialogs), m_motion(motion),
          m_readouts(readouts)
    {
    }

    [[nodiscard]] bool OnUpdateCommand(unsigned id, bool& enabled) const override;
    bool OnCommand(unsigned id) override;

    /// Runs the sheet unless the administrator locked editing ("KDM"); opens on the page
    /// left last time. The CMM and Digital I/O pages store on OK only; a refused profile
    /// write is reported once the sheet has closed.
    void OnSystemOptions();

private:
    ISystemOptionsHost& m_host;
    IStatusLine& m_status;
    IMainWindowService& m_window;
    IOperatorDialogs& m_dialogs;
    IMotionService& m_motion;
    IReadoutDisplay& m_readouts;
};
