// The report commands with a scripted host and scripted operator: when they are offered,
// the print dialog and its checks, the page range, failures, a run's report without a
// dialog, and the preview window.
#include "results/report/report_commands.h"

#include "model/command_ids.h"
#include "model/globals.h"
#include "model/option_bits.h"
#include "platform/profile.h"
#include "platform/ui/scripted_driver.h"
#include "results/report/report_host.h"
#include "results/report/report_preview_dialog.h"
#include "results/report/report_print_dialog.h"
#include "results/report/report_test_support.h"
#include "support/test_paths.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

using namespace reporttest;

namespace {

struct ScriptedReportHost : IReportHost {
    MainObject* program = nullptr;
    std::string path = "/parts/FLANGE.PDX";
    bool running = false;
    std::string status = "Ready";
    MainObject* GetProgram() override { return program; }
    std::string GetProgramPath() override { return path; }
    bool IsRunning() override { return running; }
    CWnd* GetMainWindow() override { return nullptr; }
    bool IsOutOfToleranceFeature(int) override { return false; }
    bool IsPrintSelectedMode() override { return false; }
    bool IsSelectedForPrint(std::uint32_t) override { return false; }
    void SetStatusText(const std::string& text) override { status = text; }
};

class ReportCommandsTest : public resulttest::ResultsTestBase {
protected:
    void SetUp() override
    {
        ResultsTestBase::SetUp();
        auto host = std::make_unique<ScriptedReportHost>();
        m_host = host.get();
        m_commands = std::make_unique<ReportCommands>(std::move(host));
        m_dir = testsupport::MakeTempDir("report_commands");
    }
    void AddCircles(int count)
    {
        for (int i = 1; i <= count; ++i) {
            auto f = resulttest::MakeFeature(Kind::Circle, i, '2', 1.0, 2.0, 0.0);
            f->m_geometry.circle.radius = 0.5;
            f->m_geometry.circle.sizeMode = '6';
            m_program.Add(std::move(f));
        }
        m_host->program = &m_program.object;
    }
    static int PdfPages(const std::string& path)
    {
        // Each page object of the writer's output names its type once.
        std::ifstream in(path, std::ios::binary);
        const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        int pages = 0;
        for (size_t at = bytes.find("/Type /Page\n"); at != std::string::npos; at = bytes.find("/Type /Page\n", at + 1))
            ++pages;
        return pages;
    }

    Program m_program;
    ScriptedReportHost* m_host = nullptr;
    std::unique_ptr<ReportCommands> m_commands;
    std::string m_dir;
};

TEST_F(ReportCommandsTest, OffersItsCommandsForAProgramWithFeaturesOutsideARun)
{
    bool enabled = true;
    for (unsigned id : {cmd::kFilePrint, cmd::kConciseFormat, kPrintPreview}) {
        SCOPED_TRACE(id);
        EXPECT_TRUE(m_commands->OnUpdateCommand(id, enabled));
        EXPECT_FALSE(enabled); // no program
    }
    EXPECT_FALSE(m_commands->OnUpdateCommand(cmd::kFileSave, enabled));
    EXPECT_FALSE(m_commands->OnCommand(cmd::kFileSave));
    AddCircles(1);
    EXPECT_TRUE(m_commands->OnUpdateCommand(cmd::kFilePrint, enabled));
    EXPECT_TRUE(enabled);
    m_host->running = true;
    EXPECT_TRUE(m_commands->OnUpdateCommand(kPrintPreview, enabled));
    EXPECT_FALSE(enabled);
}

TEST_F(ReportCommandsTest, PrintWritesTheChosenPagesToTheChosenFile)
{
    AddCircles(40);
    const std::string path = m_dir + "/flange.pdf";
    CScriptedDriver script;
    script.OnDialog(CReportPrintDialog::IDD, [&](CDialogScript& d) {
        EXPECT_EQ(d.Text(CReportPrintDialog::kPath), "/parts/FLANGE.pdf");
        d.Type(CReportPrintDialog::kPath, path);
        d.Click(CReportPrintDialog::kSomePages);
        d.Type(CReportPrintDialog::kFromPage, "2");
        d.Type(CReportPrintDialog::kToPage, "2");
        d.Click(IDOK);
    });
    EXPECT_TRUE(m_commands->OnCommand(cmd::kFilePrint));
    EXPECT_TRUE(script.Errors().empty());
    ASSERT_TRUE(std::filesystem::exists(path));
    EXPECT_EQ(PdfPages(path), 1);
    EXPECT_EQ(m_commands->GetLastReportPath(), path);
    EXPECT_EQ(m_host->status, "Report written to " + path + " (1 page).");
}

TEST_F(ReportCommandsTest, DialogRefusesAMissingFolderAndABackwardRange)
{
    AddCircles(1);
    const std::string path = m_dir + "/concise.pdf";
    CScriptedDriver script;
    script.OnDialog(CReportPrintDialog::IDD, [&](CDialogScript& d) {
        d.Type(CReportPrintDialog::kPath, m_dir + "/missing/concise.pdf");
        d.Click(IDOK);
        EXPECT_TRUE(d.IsOpen());
        d.Type(CReportPrintDialog::kPath, path);
        d.Click(CReportPrintDialog::kSomePages);
        d.Type(CReportPrintDialog::kFromPage, "3");
        d.Type(CReportPrintDialog::kToPage, "2");
        d.Click(IDOK);
        EXPECT_TRUE(d.IsOpen());
        d.Click(CReportPrintDialog::kAllPages);
        d.Click(IDOK);
    });
    EXPECT_TRUE(m_commands->PrintReport(kConciseReport));
    ASSERT_EQ(script.MessageBoxes().size(), 2u);
    EXPECT_NE(script.MessageBoxes()[0].text.find("does not exist"), std::string::npos);
    EXPECT_NE(script.MessageBoxes()[1].text.find("page range"), std::string::npos);
    EXPECT_TRUE(std::filesystem::exists(path));
}

TEST_F(ReportCommandsTest, FailedWriteIsReportedAndChangesNothing)
{
    AddCircles(1);
    // A folder where the file should be: the PDF cannot be made.
    const std::string path = m_dir + "/taken.pdf";
    std::filesystem::create_directories(path);
    g_printOutOfTolOnly = false;
    CScriptedDriver script;
    script.OnDialog(CReportPrintDialog::IDD, [&](CDialogScript& d) {
        d.Type(CReportPrintDialog::kPath, path);
        d.Click(IDOK);
    });
    EXPECT_FALSE(m_commands->PrintReport(kFullReport));
    EXPECT_NE(script.LastMessage().find("The report was not printed."), std::string::npos) << script.LastMessage();
    EXPECT_TRUE(std::filesystem::is_directory(path));
    EXPECT_TRUE(m_commands->GetLastReportPath().empty());
    EXPECT_TRUE(m_host->status.empty()); // the progress text is taken back
    EXPECT_FALSE(g_printOutOfTolOnly);
}

TEST_F(ReportCommandsTest, CancelledDialogPrintsNothing)
{
    AddCircles(1);
    CScriptedDriver script;
    script.OnDialog(CReportPrintDialog::IDD, [](CDialogScript& d) { d.Click(IDCANCEL); });
    EXPECT_FALSE(m_commands->PrintReport(kFullReport));
    EXPECT_EQ(m_host->status, "Ready");
    EXPECT_TRUE(script.MessageBoxes().empty());
}

TEST_F(ReportCommandsTest, RunReportGoesToTheReportFolderWithoutADialog)
{
    AddCircles(3);
    const std::string folder = m_dir + "/run reports";
    ASSERT_TRUE(WriteProfileString("SYSTEM SETTINGS", "Report Dir", folder));
    m_host->running = true;
    CScriptedDriver script; // any dialog would be an error
    EXPECT_TRUE(m_commands->PrintReport(kFullReport));
    EXPECT_TRUE(script.Errors().empty());
    const std::filesystem::path written(m_commands->GetLastReportPath());
    EXPECT_EQ(written.parent_path().string(), folder);
    EXPECT_EQ(written.filename().string().rfind("FLANGE-", 0), 0u);
    EXPECT_TRUE(std::filesystem::exists(written));
}

TEST_F(ReportCommandsTest, PreviewShowsThePagesAndPrintsFromThere)
{
    AddCircles(40);
    const std::string path = m_dir + "/previewed.pdf";
    CScriptedDriver script;
    int pages = 0;
    script.OnDialog(CReportPreviewDialog::IDD, [&](CDialogScript& d) {
        const std::string first = d.Text(CReportPreviewDialog::kPageText);
        EXPECT_EQ(first.rfind("Page 1 of ", 0), 0u) << first;
        pages = std::stoi(first.substr(10));
        EXPECT_FALSE(d.IsEnabled(CReportPreviewDialog::kPrevious));
        d.Click(CReportPreviewDialog::kNext);
        EXPECT_EQ(d.Text(CReportPreviewDialog::kPageText), "Page 2 of " + std::to_string(pages));
        d.SaveImage(testsupport::OutputDir() + "/report_preview_page2.png");
        d.Click(CReportPreviewDialog::kPrint);
    });
    script.OnDialog(CReportPrintDialog::IDD, [&](CDialogScript& d) {
        d.Type(CReportPrintDialog::kPath, path);
        d.Click(IDOK);
    });
    EXPECT_TRUE(m_commands->OnCommand(kPrintPreview));
    EXPECT_TRUE(script.Errors().empty());
    EXPECT_GE(pages, 2);
    EXPECT_EQ(PdfPages(path), pages);
}

} // namespace
