/*
 * Prints and previews the program's report by running one renderer over different devices: one
 * that counts pages, a PDF file, a printer, or the preview's page store. OnCommand leads to
 * PrintReport, which takes the target from the print dialog or, during a run, picks it without
 * asking, and hands it to PrintTo, where the job is carried out and the last path is set.
 * Counting, printing and previewing each build a fresh renderer from the global switches and the
 * profile. PrintReportStep therefore sets the switches and rebuilds the results list before it
 * prints.
 */
#include "results/report/report_commands.h"

#include "controls/abort_print_job.h"
#include "model/command_ids.h"
#include "model/global_data.h"
#include "model/main_object.h"
#include "model/services/main_window_service.h"
#include "model/services/operator_dialogs.h"
#include "model/services/program_document.h"
#include "model/services/run_progress.h"
#include "model/services/status_line.h"
#include "model/step_table.h"
#include "platform/ob_list.h"
#include "platform/profile.h"
#include "platform/text.h"
#include "platform/ui/message_box.h"
#include "platform/ui/printer_dc.h"
#include "platform/ui/recording_dc.h"
#include "platform/ui/wnd.h"
#include "results/report/report_host.h"
#include "results/report/report_pdf_device.h"
#include "results/report/report_preview_device.h"
#include "results/report/report_preview_dialog.h"
#include "results/report/report_page_setup_dialog.h"
#include "results/report/report_print_dialog.h"
#include "results/report/report_printer_device.h"
#include "results/report/report_progress_device.h"

#include <algorithm>
#include <cstdlib>
#include <ctime>
#include <filesystem>

namespace {

/// The Abort Printing window as the job sees it: it takes the operator's clicks whenever
/// the job asks whether to stop.
class AbortPrintProgress : public IPrintProgress {
public:
    // Holds the window by reference, so the window must outlive it; PrintTo declares the window
    // first for that reason.
    explicit AbortPrintProgress(CAbortPrintJob& window) : m_window(window) {}
    void SetStage(const std::string& text) override { m_window.SetLine2(text); }
    bool IsCancelled() override
    {
        // The job runs inside one call, so a click on Cancel reaches the window when messages are
        // pumped here; the flag is read after that, not before.
        AfxPumpMessages();
        return m_window.IsCancelled();
    }

private:
    CAbortPrintJob& m_window;
};

/// Lays the report out on a letter page without keeping it, to learn how many pages it has.
class PageCountingDevice : public IReportDevice {
public:
    [[nodiscard]] CDC& GetDC() override { return m_dc; }
    bool StartDoc(const std::string&) override { return true; }
    bool StartPage() override
    {
        // Starts each page on an empty recording, so that a long report does not pile up its
        // drawing. The page count itself comes from the renderer's outcome, not from this device.
        m_dc.Clear();
        return true;
    }
    bool EndPage() override { return true; }
    bool EndDoc() override { return true; }
    void AbortDoc() override {}

private:
    CRecordingDC m_dc;
};

} // namespace

// Sets the system's printer list and the real printer device as defaults; SetPrinterSource and
// SetPrinterDeviceFactory replace them. The host is owned, the services are held as references.
ReportCommands::ReportCommands(std::unique_ptr<IReportHost> host, IStatusLine& status, IProgramDocument& document,
                               IMainWindowService& window, IOperatorDialogs& dialogs, IRunProgress& run)
    : m_host(std::move(host)), m_status(status), m_document(document), m_window(window), m_dialogs(dialogs), m_run(run),
      m_printers(GetPrinterNames),
      m_makePrinter([](const std::string& printer, int copies) -> std::unique_ptr<IReportDevice> {
          return std::make_unique<ReportPrinterDevice>(printer, copies);
      })
{
}

ReportCommands::~ReportCommands() = default;

bool ReportCommands::CanPrint() const
{
    const MainObject* program = m_document.GetProgram();
    return program && program->m_featureList && !program->m_featureList->IsEmpty() && !m_run.IsRunning();
}

// The result tells whether the id belongs to this area, and enabled tells whether it can be used
// now. For a foreign id enabled is left as it was.
bool ReportCommands::OnUpdateCommand(unsigned id, bool& enabled) const
{
    if (id == cmd::kPageSetup) {
        enabled = true;
        return true;
    }
    if (id != cmd::kFilePrint && id != cmd::kConciseFormat && id != kPrintPreview)
        return false;
    enabled = CanPrint();
    return true;
}

// True means the command was taken, not that a report came out: a cancelled print still returns
// true.
bool ReportCommands::OnCommand(unsigned id)
{
    switch (id) {
    case cmd::kFilePrint: PrintReport(kFullReport); return true;
    case cmd::kConciseFormat:
        PrintReport(kConciseReport);
        m_window.UpdateToolBarImages(cmd::kToolBarMeasure); // printed or not, as after the other report commands
        return true;
    case kPrintPreview: PreviewReport(kFullReport); return true;
    case cmd::kPageSetup: PageSetup(); return true;
    default: return false;
    }
}

std::string ReportCommands::ReportFolder()
{
    // A blank entry is treated like a missing one and falls through to the folder under the home
    // directory.
    const std::string configured = GetProfileString("SYSTEM SETTINGS", "Report Dir", "");
    if (!configured.empty())
        return configured;
    const char* home = std::getenv("HOME");
    return std::string(home ? home : ".") + "/Kalvex/Reports";
}

// Builds folder, program name, local time and ".pdf". For "/parts/FLANGE.PDX" that is
// "/parts/FLANGE-", eight digits of date, a dash, six digits of time, then ".pdf". It makes no
// folder and no file, so the name is free only until someone else takes it.
std::string ReportCommands::DefaultPath(bool inReportFolder) const
{
    std::string stem = std::filesystem::path(m_document.GetProgramPath()).stem().string();
    if (stem.empty())
        stem = "Report";
    const std::time_t now = std::time(nullptr);
    char when[32];
    std::strftime(when, sizeof when, "%Y%m%d-%H%M%S", std::localtime(&now));
    stem += std::string("-") + when;
    std::string folder =
        inReportFolder ? ReportFolder() : std::filesystem::path(m_document.GetProgramPath()).parent_path().string();
    // An untitled program has no folder: its report goes to the report folder, never to
    // whatever folder the program was started from.
    if (folder.empty())
        folder = ReportFolder();
    // Two reports within one second keep apart.
    std::string path = folder + "/" + stem + ".pdf";
    // With an error code exists() returns false instead of throwing, so a folder that cannot be
    // looked into ends the loop.
    std::error_code ec;
    // Numbering starts at 2 because the plain name counts as the first: "X.pdf", then "X-2.pdf",
    // then "X-3.pdf".
    for (int n = 2; std::filesystem::exists(path, ec); ++n)
        path = folder + "/" + stem + "-" + std::to_string(n) + ".pdf";
    return path;
}

ReportRenderer ReportCommands::MakeRenderer() const
{
    ReportSelection selection = ReportSelection::FromGlobals();
    // The callbacks keep this raw pointer, so a renderer must not outlive the commands that own
    // the host. The callers use it as a local or a temporary.
    IReportHost* host = m_host.get();
    selection.isOutOfTolerance = [host](int number) { return host->IsOutOfToleranceFeature(number); };
    selection.selectedOnly = host->IsPrintSelectedMode();
    selection.isSelected = [host](std::uint32_t id) { return host->IsSelectedForPrint(id); };
    return ReportRenderer(m_document.GetProgram(), ReportSettings::FromProfile(),
                          ReportHeader::FromProgram(m_document.HeaderTexts(), m_document.GetProgramPath()), std::move(selection));
}

bool ReportCommands::PrintReport(int mode)
{
    const MainObject* program = m_document.GetProgram();
    // CanPrint is not used here because it refuses while a run is on, and a run's report step has
    // to get through.
    if (!program || !program->m_featureList || program->m_featureList->IsEmpty())
        return false;
    if (m_run.IsRunning()) {
        // A run's report step prints without asking: on the default printer, or into the
        // report folder when no printer is set up.
        const std::vector<std::string> printers = m_printers ? m_printers() : std::vector<std::string>();
        if (!printers.empty()) {
            std::unique_ptr<IReportDevice> device = m_makePrinter(printers.front(), 1);
            return PrintTo(*device, mode, {}, printers.front(), true);
        }
        std::error_code ec;
        // DefaultPath makes no folder, so the report folder is created before the PDF device gets
        // its path.
        std::filesystem::create_directories(ReportFolder(), ec);
        const std::string path = DefaultPath(true);
        ReportPdfDevice device(path);
        return PrintTo(device, mode, {}, path, false);
    }
    const std::string offered = DefaultPath(false);
    // The dialog refuses a folder that does not exist: the report folder is made on first use.
    std::error_code ec;
    std::filesystem::create_directories(std::filesystem::path(offered).parent_path(), ec);
    CReportPrintDialog dialog(offered, m_printers ? m_printers() : std::vector<std::string>(),
                              m_dialogs.GetMainWindow());
    // The range offered spans the whole report.
    dialog.m_toPage = std::max(1, CountPages(mode));
    // Up to here the report was laid out once for its page count, but the status line and the last
    // path are untouched, so a cancel leaves no trace there.
    if (dialog.DoModal() != IDOK)
        return false;
    if (dialog.ToPrinter()) {
        std::unique_ptr<IReportDevice> device = m_makePrinter(dialog.GetPrinter(), dialog.m_copies);
        return PrintTo(*device, mode, dialog.GetRange(), dialog.GetPrinter(), true);
    }
    ReportPdfDevice device(dialog.m_path);
    return PrintTo(device, mode, dialog.GetRange(), dialog.m_path, false);
}

// Lays out the whole report once, so it costs a full rendering. PrintReport raises a count of 0 to
// 1 to keep the offered range valid.
int ReportCommands::CountPages(int mode) const
{
    PageCountingDevice device;
    return MakeRenderer().Print(device, mode).pages;
}

// The renderer draws into the progress device, which wraps the target together with the window's
// cancel state. The where text is a path or a printer name and is used for the status line and the
// last path.
bool ReportCommands::PrintTo(IReportDevice& target, int mode, const ReportPageRange& range, const std::string& where,
                             bool toPrinter)
{
    ReportRenderer renderer = MakeRenderer();
    CWnd* mainWindow = m_dialogs.GetMainWindow();
    CAbortPrintJob window;
    window.m_line1 = renderer.Title(mode);
    // A window that could not be made does not stop the job; it is just not destroyed afterwards.
    const bool windowShown = window.Create(mainWindow) != FALSE;
    AbortPrintProgress progress(window);
    ReportProgressDevice device(target, progress);
    // The operator reaches only the progress window while the job runs.
    const bool disableMain = mainWindow && mainWindow->GetSafeHwnd();
    if (disableMain)
        mainWindow->EnableWindow(FALSE);
    m_status.SetStatusText("Printing " + renderer.Title(mode) + "...");
    const ReportOutcome out = renderer.Print(device, mode, range);
    // The main window is enabled before the progress window goes: if it were still disabled,
    // activation could pass to another program's window.
    if (disableMain)
        mainWindow->EnableWindow(TRUE);
    if (windowShown)
        window.DestroyWindow();
    // A cancel leaves its own status text and shows no message. A failure clears the "Printing"
    // text and shows the error; with no error text, as when the switches leave nothing to print,
    // it stays silent.
    if (!out.printed) {
        m_status.SetStatusText(device.WasCancelled() ? std::string(ReportProgressDevice::kCancelledText) : std::string());
        if (!out.error.empty() && !device.WasCancelled())
            AfxMessageBox("The report was not printed.\n" + out.error, MB_OK | MB_ICONEXCLAMATION);
        return false;
    }
    // Set on success alone, so a failed job keeps the earlier value. For a printer job this is the
    // printer's name.
    m_lastPath = where;
    m_status.SetStatusText(Format("Report %s %s (%d page%s).", toPrinter ? "sent to" : "written to", where.c_str(),
                                 out.pagesEmitted, out.pagesEmitted == 1 ? "" : "s"));
    return true;
}

// The order matters: switches, rebuild, print, clear, rebuild. The last two steps run whether or
// not the report was printed, and they turn the switches off rather than bringing back what was
// set before.
bool ReportCommands::PrintReportStep(int subId)
{
    const StepInfo* step = FindStep(subId);
    if (!step || step->prints == StepPrints::kNothing)
        return false;
    const auto chosen = [step](std::uint8_t filter) { return (step->printFilters & filter) != 0; };
    g_globalData.Print().Choose(chosen(stepfilter::kOutOfTol), chosen(stepfilter::kTagged),
                                chosen(stepfilter::kSpcTagged));
    // The rebuild refills the out-of-tolerance set the report reads.
    m_window.RebuildResultList(true);
    const bool printed = PrintReport(step->prints == StepPrints::kConciseReport ? kConciseReport : kFullReport);
    g_globalData.Print().PrintAll();
    m_window.RebuildResultList(true);
    return printed;
}

void ReportCommands::PageSetup()
{
    CReportPageSetupDialog dialog(ReportSettings::FromProfile(), m_dialogs.GetMainWindow());
    if (dialog.DoModal() == IDOK)
        dialog.Store();
}

void ReportCommands::PreviewReport(int mode)
{
    if (!CanPrint())
        return;
    // Rendered without a range, so the preview holds the whole report.
    ReportRenderer renderer = MakeRenderer();
    ReportPreviewDevice device;
    const ReportOutcome out = renderer.Print(device, mode);
    if (!out.printed) {
        if (!out.error.empty())
            AfxMessageBox("The preview could not be made.\n" + out.error, MB_OK | MB_ICONEXCLAMATION);
        return;
    }
    // The pages move into the dialog; the device has none left after this.
    CReportPreviewDialog preview(std::move(device.pages), m_dialogs.GetMainWindow());
    preview.DoModal();
    // Printing waits until the preview has closed and renders anew through PrintReport, with its
    // own dialog and page count.
    if (preview.m_printAsked)
        PrintReport(mode);
}
