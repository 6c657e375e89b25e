// The report commands of the main window: File > Print (the full report), Custom Reports
// > Concise Format, File > Print Preview and File > Page Setup, and the report a run's
// report step prints. An area object: its own state and handlers, reaching the program
// through its host.
#pragma once
#include "platform/ui/command_area.h"
#include "results/report/report_renderer.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

class IMainWindowService;
class IOperatorDialogs;
class IProgramDocument;
class IReportDevice;
class IReportHost;
class IRunProgress;
class IStatusLine;

/// File > Print Preview.
inline constexpr unsigned kPrintPreview = 57609;

class ReportCommands : public ICommandArea {
public:
    /// The services outlive the commands.
    ReportCommands(std::unique_ptr<IReportHost> host, IStatusLine& status, IProgramDocument& document,
                   IMainWindowService& window, IOperatorDialogs& dialogs, IRunProgress& run);
    ~ReportCommands() override;

    /// 57607, 606 and 57609: enabled for a program with features while no run is on;
    /// 40042 (Page Setup) always.
    [[nodiscard]] bool OnUpdateCommand(unsigned id, bool& enabled) const override;
    bool OnCommand(unsigned id) override;

    /// Prints the report in mode (kFullReport or kConciseReport) to the printer or the PDF
    /// file chosen in the print dialog, or during a run without a dialog on the default
    /// printer (the first the printer source names), into the report folder when there is
    /// none. The progress window shows the stage and its Cancel stops the job; the main
    /// window is disabled meanwhile. A failure is shown to the operator; true when printed.
    bool PrintReport(int mode);
    /// A run's report step (sub-ids 920 to 928): sets the report switches the step names,
    /// rebuilds the results list, prints (928 the concise report, the others the full
    /// one) and clears the switches again. False for another sub-id or a failed print.
    bool PrintReportStep(int subId);
    /// File > Page Setup: the report's margins, kept in the profile.
    void PageSetup();
    /// Shows the full report's pages in the preview window; Print there prints it.
    void PreviewReport(int mode);

    /// The folder reports of a run go to ("SYSTEM SETTINGS"/"Report Dir", else
    /// ~/Kalvex/Reports).
    [[nodiscard]] static std::string ReportFolder();
    /// The file of the last report written; empty before one.
    [[nodiscard]] const std::string& GetLastReportPath() const { return m_lastPath; }

    /// Where the print dialog's printers come from (tests give their own list).
    void SetPrinterSource(std::function<std::vector<std::string>()> source) { m_printers = std::move(source); }
    /// Makes the device for a printer and a number of copies (tests print to a file).
    using PrinterDeviceFactory = std::function<std::unique_ptr<IReportDevice>(const std::string&, int)>;
    void SetPrinterDeviceFactory(PrinterDeviceFactory factory) { m_makePrinter = std::move(factory); }

private:
    [[nodiscard]] bool CanPrint() const;
    [[nodiscard]] ReportRenderer MakeRenderer() const;
    /// The pages the report in mode has on a letter page (0 when nothing prints).
    [[nodiscard]] int CountPages(int mode) const;
    /// A report file named after the program and the time, that no earlier report has: in
    /// the report folder for a run's report, beside the program otherwise.
    [[nodiscard]] std::string DefaultPath(bool inReportFolder) const;
    bool PrintTo(IReportDevice& device, int mode, const ReportPageRange& range, const std::string& where,
                 bool toPrinter);

    std::unique_ptr<IReportHost> m_host;
    IStatusLine& m_status;
    IProgramDocument& m_document;
    IMainWindowService& m_window;
    IOperatorDialogs& m_dialogs;
    IRunProgress& m_run;
    std::string m_lastPath;
    std::function<std::vector<std::string>()> m_printers;
    PrinterDeviceFactory m_makePrinter;
};
