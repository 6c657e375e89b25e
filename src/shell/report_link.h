// The report commands' host over the main frame: the program and its file, the run, the
// results list's sets and the status line. The frame owns it with the area's object.
#pragma once
#include "results/report/report_commands.h"
#include "results/report/report_host.h"
#include "results/report_controls/report_control_commands.h"
#include "results/report_controls/report_control_host.h"

class CMainFrame;

/// The number of the one feature the results list has selected; 0 for none or several.
[[nodiscard]] int SelectedFeatureNumber(CMainFrame& frame);

class CReportHost : public IReportHost {
public:
    explicit CReportHost(CMainFrame& frame) : m_frame(frame) {}

    bool IsOutOfToleranceFeature(int number) override;
    bool IsPrintSelectedMode() override;
    bool IsSelectedForPrint(std::uint32_t id) override;

private:
    CMainFrame& m_frame;
};

/// The report controls' host over the main frame; File > Print goes to the report commands.
class CReportControlHost : public IReportControlHost {
public:
    CReportControlHost(CMainFrame& frame, ReportCommands& report) : m_frame(frame), m_report(report) {}

    int GetHighestFeatureNumber() override;
    int GetSelectedFeatureNumber() override;
    int GetResultTopIndex() override;
    void SetResultTopIndex(int index) override;
    void ClearOutOfToleranceSet() override;
    void ZoomToFit() override;
    void PrintFullReport() override;
    void RestoreDialogPlacement(CWnd& dialog, const char* entry) override;
    void SaveDialogPlacement(const CWnd& dialog, const char* entry) override;

private:
    CMainFrame& m_frame;
    ReportCommands& m_report;
};

/// The report areas in the frame: the printed report and the report controls.
struct CReportLink {
    explicit CReportLink(CMainFrame& frame);
    ~CReportLink();
    CReportLink(const CReportLink&) = delete;
    CReportLink& operator=(const CReportLink&) = delete;

    CMainFrame& frame;
    ReportCommands commands;
    ReportControlCommands controls;
};

/// The report area of the frame while its window exists, else null: the run engine's
/// report steps (sub-ids 920 to 928) print through its PrintReportStep.
[[nodiscard]] ReportCommands* FindReportCommands(const CMainFrame& frame);
