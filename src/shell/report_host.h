// The report commands' host over the main frame: the program and its file, the run, the
// results list's sets and the status line. The frame owns it with the area's object.
#pragma once
#include "results/report/report_commands.h"
#include "results/report/report_host.h"

class CMainFrame;

class CReportHost : public IReportHost {
public:
    explicit CReportHost(CMainFrame& frame) : m_frame(frame) {}

    MainObject* GetProgram() override;
    std::string GetProgramPath() override;
    bool IsRunning() override;
    CWnd* GetMainWindow() override;
    bool IsOutOfToleranceFeature(int number) override;
    bool IsPrintSelectedMode() override;
    bool IsSelectedForPrint(std::uint32_t id) override;
    void SetStatusText(const std::string& text) override;

private:
    CMainFrame& m_frame;
};

/// The report area in the frame.
struct CReportLink {
    explicit CReportLink(CMainFrame& frame) : commands(std::make_unique<CReportHost>(frame)) {}
    ReportCommands commands;
};
