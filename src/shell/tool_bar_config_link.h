// The tool-bar set-up's host over the main frame: its bars by id, the large read-out bar,
// the motor controls, the controller strip flag and the on-screen read-out.
#pragma once
#include "shell/toolbars/tool_bar_config_commands.h"
#include "shell/toolbars/tool_bar_config_host.h"

class CMainFrame;

class CToolBarConfigFrameHost : public IToolBarConfigHost {
public:
    CToolBarConfigFrameHost(CMainFrame& frame, bool& controllerStrip) : m_frame(frame), m_strip(controllerStrip) {}

    CWnd* DialogParent() override;
    [[nodiscard]] bool IsToolBarVisible(unsigned barId) const override;
    void ShowToolBar(unsigned barId, bool show) override;
    [[nodiscard]] bool IsControllerStripVisible() const override { return m_strip; }
    void ShowControllerStrip(bool show) override { m_strip = show; }
    [[nodiscard]] bool IsMotorControlsVisible() const override;
    void SetMotorControls(bool show) override;
    void Relayout() override;

private:
    CMainFrame& m_frame;
    bool& m_strip;
};

/// System > Tool Bar Status in the frame: its host and its object.
struct CToolBarConfigLink {
    CToolBarConfigLink(CMainFrame& frame, bool& controllerStrip);
    CToolBarConfigFrameHost host;
    ToolBarConfigCommands commands;
};
