#include "results/report/report_commands.h"

#include "model/command_ids.h"
#include "model/main_object.h"
#include "platform/ob_list.h"
#include "platform/profile.h"
#include "platform/text.h"
#include "platform/ui/message_box.h"
#include "results/report/report_host.h"
#include "results/report/report_pdf_device.h"
#include "results/report/report_preview_device.h"
#include "results/report/report_preview_dialog.h"
#include "results/report/report_print_dialog.h"

#include <cstdlib>
#include <ctime>
#include <filesystem>

ReportCommands::ReportCommands(std::unique_ptr<IReportHost> host) : m_host(std::move(host)) {}

ReportCommands::~ReportCommands() = default;

bool ReportCommands::CanPrint() const
{
    const MainObject* program = m_host->GetProgram();
    return program && program->m_featureList && !program->m_featureList->IsEmpty() && !m_host->IsRunning();
}

bool ReportCommands::OnUpdateCommand(unsigned id, bool& enabled) const
{
    if (id != cmd::kFilePrint && id != cmd::kConciseFormat && id != kPrintPreview)
        return false;
    enabled = CanPrint();
    return true;
}

bool ReportCommands::OnCommand(unsigned id)
{
    switch (id) {
    case cmd::kFilePrint: PrintReport(kFullReport); return true;
    case cmd::kConciseFormat: PrintReport(kConciseReport); return true;
    case kPrintPreview: PreviewReport(kFullReport); return true;
    default: return false;
    }
}

std::string ReportCommands::ReportFolder()
{
    const std::string configured = GetProfileString("SYSTEM SETTINGS", "Report Dir", "");
    if (!configured.empty())
        return configured;
    const char* home = std::getenv("HOME");
    return std::string(home ? home : ".") + "/Kalvex/Reports";
}

std::string ReportCommands::DefaultPath(bool stamped) const
{
    std::string stem = std::filesystem::path(m_host->GetProgramPath()).stem().string();
    if (stem.empty())
        stem = "Report";
    if (stamped) {
        const std::time_t now = std::time(nullptr);
        char when[32];
        std::strftime(when, sizeof when, "%Y%m%d-%H%M%S", std::localtime(&now));
        stem += std::string("-") + when;
    }
    const std::string folder = stamped ? ReportFolder() : std::filesystem::path(m_host->GetProgramPath()).parent_path().string();
    return (folder.empty() ? std::string() : folder + "/") + stem + ".pdf";
}

ReportRenderer ReportCommands::MakeRenderer() const
{
    ReportSelection selection = ReportSelection::FromGlobals();
    IReportHost* host = m_host.get();
    selection.isOutOfTolerance = [host](int number) { return host->IsOutOfToleranceFeature(number); };
    selection.selectedOnly = host->IsPrintSelectedMode();
    selection.isSelected = [host](std::uint32_t id) { return host->IsSelectedForPrint(id); };
    return ReportRenderer(m_host->GetProgram(), ReportSettings::FromProfile(),
                          ReportHeader::FromGlobals(m_host->GetProgramPath()), std::move(selection));
}

bool ReportCommands::PrintReport(int mode)
{
    const MainObject* program = m_host->GetProgram();
    if (!program || !program->m_featureList || program->m_featureList->IsEmpty())
        return false;
    std::string path;
    ReportPageRange range;
    if (m_host->IsRunning()) {
        // A run's report step prints without asking, into the report folder.
        std::error_code ec;
        std::filesystem::create_directories(ReportFolder(), ec);
        path = DefaultPath(true);
    } else {
        CReportPrintDialog dialog(DefaultPath(false), m_host->GetMainWindow());
        if (dialog.DoModal() != IDOK)
            return false;
        path = dialog.m_path;
        range = dialog.GetRange();
    }
    ReportRenderer renderer = MakeRenderer();
    ReportPdfDevice device(path);
    m_host->SetStatusText("Printing " + renderer.Title(mode) + "...");
    const ReportOutcome out = renderer.Print(device, mode, range);
    if (!out.printed) {
        m_host->SetStatusText({});
        if (!out.error.empty())
            AfxMessageBox("The report was not printed.\n" + out.error, MB_OK | MB_ICONEXCLAMATION);
        return false;
    }
    m_lastPath = path;
    m_host->SetStatusText(Format("Report written to %s (%d page%s).", path.c_str(), out.pagesEmitted,
                                 out.pagesEmitted == 1 ? "" : "s"));
    return true;
}

void ReportCommands::PreviewReport(int mode)
{
    if (!CanPrint())
        return;
    ReportRenderer renderer = MakeRenderer();
    ReportPreviewDevice device;
    const ReportOutcome out = renderer.Print(device, mode);
    if (!out.printed) {
        if (!out.error.empty())
            AfxMessageBox("The preview could not be made.\n" + out.error, MB_OK | MB_ICONEXCLAMATION);
        return;
    }
    CReportPreviewDialog preview(std::move(device.pages), m_host->GetMainWindow());
    preview.DoModal();
    if (preview.m_printAsked)
        PrintReport(mode);
}
