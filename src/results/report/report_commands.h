// The report commands of the main window: File > Print (the full report), Custom Reports
// > Concise Format and File > Print Preview. An area object: its own state and handlers,
// reaching the program through its host.
#pragma once
#include "platform/ui/command_area.h"
#include "results/report/report_renderer.h"

#include <memory>
#include <string>

class IReportHost;

/// File > Print Preview.
inline constexpr unsigned kPrintPreview = 57609;

class ReportCommands : public ICommandArea {
public:
    explicit ReportCommands(std::unique_ptr<IReportHost> host);
    ~ReportCommands() override;

    /// 57607, 606 and 57609: enabled for a program with features while no run is on.
    [[nodiscard]] bool OnUpdateCommand(unsigned id, bool& enabled) const override;
    bool OnCommand(unsigned id) override;

    /// Prints the report in mode (kFullReport or kConciseReport) to a PDF file: chosen in
    /// the print dialog, or during a run without a dialog into the report folder. A failure
    /// is shown to the operator; true when the file was written.
    bool PrintReport(int mode);
    /// Shows the full report's pages in the preview window; Print there prints it.
    void PreviewReport(int mode);

    /// The folder reports of a run go to ("SYSTEM SETTINGS"/"Report Dir", else
    /// ~/Kalvex/Reports).
    [[nodiscard]] static std::string ReportFolder();
    /// The file of the last report written; empty before one.
    [[nodiscard]] const std::string& GetLastReportPath() const { return m_lastPath; }

private:
    [[nodiscard]] bool CanPrint() const;
    [[nodiscard]] ReportRenderer MakeRenderer() const;
    [[nodiscard]] std::string DefaultPath(bool stamped) const;

    std::unique_ptr<IReportHost> m_host;
    std::string m_lastPath;
};
