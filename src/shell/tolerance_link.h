// The tolerancing area's host over the main frame: the window, the picked feature, the
// program steps and the results list. The frame owns it with the area's object.
#pragma once
#include "tolerance/gdt/gdt_commands.h"
#include "tolerance/gdt/gdt_host.h"
#include "tolerance/tolerance_commands.h"
#include "tolerance/tolerance_host.h"

class CMainFrame;

class CToleranceHost : public IToleranceHost {
public:
    explicit CToleranceHost(CMainFrame& frame) : m_frame(frame) {}

    ent_tp* GetChosenFeature() override;
    void RefreshResults() override;
    void SetMenuCheck(unsigned commandId, bool checked) override;
    void RefreshStatus() override;

private:
    CMainFrame& m_frame;
};

/// The geometric-tolerance area's host over the main frame.
class CGdtHost : public IGdtHost {
public:
    explicit CGdtHost(CMainFrame& frame) : m_frame(frame) {}

    void ClearCurrentCommand() override;
    void ShowNotice(const std::string& text) override;
    int GetSelectedFeatureNumber() override;

private:
    CMainFrame& m_frame;
};

/// The tolerancing areas in the frame: their hosts and their objects.
struct CToleranceLink {
    explicit CToleranceLink(CMainFrame& frame);
    CToleranceHost host;
    ToleranceCommands commands;
    CGdtHost gdtHost;
    GdtCommands gdt; ///< the geometric tolerance wizard and its steps' replay
};
