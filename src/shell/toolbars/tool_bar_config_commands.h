// System > Tool Bar Status (40239): runs "ToolBar Configuration" with the bars as they
// are and applies the operator's choice; the bar set itself is kept with the frame's bar
// state when the window closes.
#pragma once
#include "platform/ui/command_area.h"
#include "shell/readout_display.h"
#include "shell/toolbars/tool_bar_config_host.h"

class CToolBarConfigDlg;

class ToolBarConfigCommands : public ICommandArea {
public:
    ToolBarConfigCommands(IToolBarConfigHost& host, IReadoutDisplay& readouts) : m_host(host), m_readouts(readouts) {}

    [[nodiscard]] bool OnUpdateCommand(unsigned id, bool& enabled) const override;
    bool OnCommand(unsigned id) override;

    void OnToolBarStatus();
    /// The boxes as the dialog opens them.
    void FillDialog(CToolBarConfigDlg& dialog) const;
    /// What OK does with the boxes; `largeReadoutBefore` is the mode before the dialog.
    void Apply(const CToolBarConfigDlg& dialog, bool largeReadoutBefore);

private:
    IToolBarConfigHost& m_host;
    IReadoutDisplay& m_readouts;
};
