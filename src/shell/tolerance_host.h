// The tolerancing area's host over the main frame: the window, the picked feature, the
// program steps and the results list. The frame owns it with the area's object.
#pragma once
#include "tolerance/tolerance_commands.h"
#include "tolerance/tolerance_host.h"

class CMainFrame;

class CToleranceHost : public IToleranceHost {
public:
    explicit CToleranceHost(CMainFrame& frame) : m_frame(frame) {}

    CWnd* GetMainWindow() override;
    ent_tp* GetChosenFeature() override;
    bool AddProgramStep(int stepId, double value) override;
    void RefreshResults() override;
    void SetMenuCheck(unsigned commandId, bool checked) override;
    void RedrawGraphics() override;
    void SetCurrentCommand(int command) override;

private:
    CMainFrame& m_frame;
};

/// The tolerancing area in the frame: its host and its object.
struct CToleranceLink {
    explicit CToleranceLink(CMainFrame& frame) : host(frame), commands(host) {}
    CToleranceHost host;
    ToleranceCommands commands;
};
