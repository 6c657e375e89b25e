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
#include "results/report/report_page_setup_dialog.h"
#include "results/report/report_print_dialog.h"
#include "results/report/report_printer_device.h"
#include "results/report/report_test_support.h"
#include "support/fake_services.h"
#include "support/test_paths.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>

using namespace reporttest;

namespace {

// Bundles the host with the fake services, so that a test reaches all of them through one pointer.
// It answers no to every question, so no feature counts as out of tolerance or as selected.
struct ScriptedReportHost : IReportHost {
    ScriptedReportHost()
    {
        // A known text to start from: a test can tell a status line that was never touched from
        // one that was cleared.
        statusLine.m_text = "Ready";
        // Used for the offered name. Tests that write to the offered file as it stands change or
        // clear this path first.
        document.m_path = "/parts/FLANGE.PDX";
    }
    bool IsOutOfToleranceFeature(int) override { return false; }
    bool IsPrintSelectedMode() override { return false; }
    bool IsSelectedForPrint(std::uint32_t) override { return false; }
    testsupport::FakeStatusLine statusLine;
    testsupport::FakeProgramDocument document;
    testsupport::FakeMainWindowService window;
    testsupport::FakeRunProgress run;
    testsupport::FakeOperatorDialogs dialogs;
};

// Gives each test its own commands, host and temporary folder. There is no program until
// AddCircles attaches one.
class ReportCommandsTest : public resulttest::ResultsTestBase {
protected:
    void SetUp() override
    {
        ResultsTestBase::SetUp();
        auto host = std::make_unique<ScriptedReportHost>();
        // The raw pointer is taken before ownership moves to the commands. It stays valid as long
        // as m_commands lives, because the host object itself does not move.
        m_host = host.get();
        m_commands = std::make_unique<ReportCommands>(std::move(host), m_host->statusLine, m_host->document,
                                                      m_host->window, m_host->dialogs, m_host->run);
        // No printer unless a test sets some up: the machine's own printers stay out.
        m_commands->SetPrinterSource([] { return std::vector<std::string>(); });
        m_dir = testsupport::MakeTempDir("report_commands");
    }
    // Appends circles numbered from 1 on each call and attaches the program to the document. A
    // count of 0 adds nothing but still attaches it.
    void AddCircles(int count)
    {
        for (int i = 1; i <= count; ++i) {
            auto f = resulttest::MakeFeature(Kind::Circle, i, '2', 1.0, 2.0, 0.0);
            f->m_geometry.circle.radius = 0.5;
            f->m_geometry.circle.sizeMode = '6';
            m_program.Add(std::move(f));
        }
        m_host->document.m_program = &m_program.object;
    }
    // Counts pages by searching the raw bytes of the file. A file that cannot be opened reads as
    // no bytes and gives 0.
    static int PdfPages(const std::string& path)
    {
        // Each page object of the writer's output names its type once.
        std::ifstream in(path, std::ios::binary);
        const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        int pages = 0;
        // The line break belongs to the search text: it keeps "/Type /Pages", the node of the page
        // tree, from being counted as a page.
        for (size_t at = bytes.find("/Type /Page\n"); at != std::string::npos; at = bytes.find("/Type /Page\n", at + 1))
            ++pages;
        return pages;
    }

    // Declared before m_commands and so destroyed after it: the document points into this program
    // while the commands live.
    Program m_program;
    ScriptedReportHost* m_host = nullptr;
    std::unique_ptr<ReportCommands> m_commands;
    std::string m_dir;
};

TEST_F(ReportCommandsTest, OffersItsCommandsForAProgramWithFeaturesOutsideARun)
{
    // Starts as true, so the false expected below proves that the commands wrote it.
    bool enabled = true;
    for (unsigned id : {cmd::kFilePrint, cmd::kConciseFormat, kPrintPreview}) {
        SCOPED_TRACE(id);
        EXPECT_TRUE(m_commands->OnUpdateCommand(id, enabled));
        EXPECT_FALSE(enabled); // no program
    }
    // A foreign id is turned down by both calls, which leaves it to another command area.
    EXPECT_FALSE(m_commands->OnUpdateCommand(cmd::kFileSave, enabled));
    EXPECT_FALSE(m_commands->OnCommand(cmd::kFileSave));
    AddCircles(1);
    EXPECT_TRUE(m_commands->OnUpdateCommand(cmd::kFilePrint, enabled));
    EXPECT_TRUE(enabled);
    // The program still has its circle here, so the run alone turns the command off.
    m_host->run.running = true;
    EXPECT_TRUE(m_commands->OnUpdateCommand(kPrintPreview, enabled));
    EXPECT_FALSE(enabled);
}

TEST_F(ReportCommandsTest, PrintWritesTheChosenPagesToTheChosenFile)
{
    // Forty circles need more than one page, so that there is a page 2 to ask for.
    AddCircles(40);
    const std::string path = m_dir + "/flange.pdf";
    CScriptedDriver script;
    script.OnDialog(CReportPrintDialog::IDD, [&](CDialogScript& d) {
        const std::string offered = d.Text(CReportPrintDialog::kPath);
        // rfind with position 0 looks at the start of the text alone, so a result of 0 means
        // "begins with". The time that follows in the name differs from run to run and is not
        // compared.
        EXPECT_EQ(offered.rfind("/parts/FLANGE-", 0), 0u) << offered;
        EXPECT_EQ(offered.substr(offered.size() - 4), ".pdf");
        d.Type(CReportPrintDialog::kPath, path);
        d.Click(CReportPrintDialog::kSomePages);
        d.Type(CReportPrintDialog::kFromPage, "2");
        d.Type(CReportPrintDialog::kToPage, "2");
        d.Click(IDOK);
    });
    EXPECT_TRUE(m_commands->OnCommand(cmd::kFilePrint));
    EXPECT_TRUE(script.Errors().empty());
    ASSERT_TRUE(std::filesystem::exists(path));
    // One page in the file although the report has more: the range from 2 to 2 was applied.
    EXPECT_EQ(PdfPages(path), 1);
    EXPECT_EQ(m_commands->GetLastReportPath(), path);
    // The count in the status line is of pages written, not of pages in the report, and one page
    // takes the singular.
    EXPECT_EQ(m_host->statusLine.m_text, "Report written to " + path + " (1 page).");
}

TEST_F(ReportCommandsTest, EachPrintOffersAFileNoEarlierReportHas)
{
    AddCircles(1);
    // The offered files are really written in this test, so the program is placed in the temporary
    // folder.
    m_host->document.m_path = m_dir + "/FLANGE.PDX";
    std::vector<std::string> offered;
    CScriptedDriver script;
    // Three prints in a row can fall within one second. The time in the name is then the same and
    // the number has to tell them apart, as in "-2.pdf" and "-3.pdf".
    for (int i = 0; i < 3; ++i) {
        script.OnDialog(CReportPrintDialog::IDD, [&](CDialogScript& d) {
            offered.push_back(d.Text(CReportPrintDialog::kPath));
            // Accepting the offer creates the file, and the next offer has to avoid it.
            d.Click(IDOK);
        });
        ASSERT_TRUE(m_commands->OnCommand(cmd::kFilePrint));
    }
    EXPECT_TRUE(script.Errors().empty());
    ASSERT_EQ(offered.size(), 3u);
    for (size_t i = 0; i < offered.size(); ++i) {
        SCOPED_TRACE(offered[i]);
        EXPECT_EQ(offered[i].rfind(m_dir + "/FLANGE-", 0), 0u) << "the program's name, then the time";
        EXPECT_TRUE(std::filesystem::exists(offered[i]));
        // Compares each name with those before it, which covers all three pairs.
        for (size_t j = 0; j < i; ++j)
            EXPECT_NE(offered[i], offered[j]);
    }
}

TEST_F(ReportCommandsTest, ReplacingAChosenFileIsAskedFirst)
{
    AddCircles(1);
    const std::string path = m_dir + "/kept.pdf";
    {
        // The inner block closes the stream, so the text is on disk before the dialog looks for
        // the file.
        std::ofstream earlier(path);
        earlier << "an earlier report";
    }
    CScriptedDriver script;
    // No: the dialog stays open and the earlier report is kept; the operator then cancels.
    script.OnDialog(CReportPrintDialog::IDD, [&](CDialogScript& d) {
        d.Type(CReportPrintDialog::kPath, path);
        // The message box is answered from the script while this click runs, so its text can be
        // read on the next line.
        d.Click(IDOK);
        EXPECT_NE(script.LastMessage().find("already exists"), std::string::npos) << script.LastMessage();
        EXPECT_NE(script.LastMessage().find(path), std::string::npos);
        d.Click(IDCANCEL);
    });
    // The answer is queued before the print starts, because PrintReport does not return until its
    // dialog has closed.
    script.AnswerMessageBox(IDNO);
    EXPECT_FALSE(m_commands->PrintReport(kFullReport));
    std::ifstream kept(path);
    const std::string text((std::istreambuf_iterator<char>(kept)), std::istreambuf_iterator<char>());
    EXPECT_EQ(text, "an earlier report");
    // Yes: the report replaces it.
    script.OnDialog(CReportPrintDialog::IDD, [&](CDialogScript& d) {
        d.Type(CReportPrintDialog::kPath, path);
        d.Click(IDOK);
    });
    script.AnswerMessageBox(IDYES);
    EXPECT_TRUE(m_commands->PrintReport(kFullReport));
    // The earlier text has no page object, so a count of 1 shows that the file now holds the
    // report.
    EXPECT_EQ(PdfPages(path), 1);
    EXPECT_TRUE(script.Errors().empty());
}

TEST_F(ReportCommandsTest, PageRangeOfferedSpansTheWholeReport)
{
    struct Case {
        const char* name;
        int circles;
        unsigned command;
        // False makes no claim: the page count is then compared with the offered range but not
        // required to be 1.
        bool severalPages;
    };
    const Case cases[] = {
        {"one page", 1, cmd::kFilePrint, false},
        {"several pages", 40, cmd::kFilePrint, true},
        {"concise report", 40, cmd::kConciseFormat, false},
    };
    // The circles add up in one program, so each case adds just the difference: 1, then 39, then
    // 0.
    int added = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        AddCircles(c.circles - added);
        added = c.circles;
        // The second and third case both have 40 circles; the command id in the name keeps their
        // files apart, so no question about replacing a file comes up.
        const std::string path = m_dir + "/whole-" + std::to_string(c.circles) + std::to_string(c.command) + ".pdf";
        std::string from, to;
        CScriptedDriver script;
        script.OnDialog(CReportPrintDialog::IDD, [&](CDialogScript& d) {
            from = d.Text(CReportPrintDialog::kFromPage);
            to = d.Text(CReportPrintDialog::kToPage);
            d.Type(CReportPrintDialog::kPath, path);
            // Switches to a page range but leaves both fields as offered, so the range itself
            // decides what is printed.
            d.Click(CReportPrintDialog::kSomePages);
            d.Click(IDOK);
        });
        EXPECT_TRUE(m_commands->OnCommand(c.command));
        EXPECT_TRUE(script.Errors().empty());
        EXPECT_EQ(from, "1");
        const int pages = PdfPages(path);
        // The offered last page comes from the counting pass and the file from the real one, so
        // this also checks that both lay the report out alike.
        EXPECT_EQ(to, std::to_string(pages)) << "the range taken as offered prints every page";
        if (c.severalPages) {
            EXPECT_GT(pages, 1);
        }
    }
}

TEST_F(ReportCommandsTest, ConciseFormatRefreshesTheFeatureBarPrintedOrNot)
{
    AddCircles(1);
    const std::string path = m_dir + "/concise-bar.pdf";
    CScriptedDriver script;
    script.OnDialog(CReportPrintDialog::IDD, [&](CDialogScript& d) {
        d.Type(CReportPrintDialog::kPath, path);
        d.Click(IDOK);
    });
    // One cancel is for the second Concise Format, the other for File > Print at the end.
    for (int cancelled = 0; cancelled < 2; ++cancelled)
        script.OnDialog(CReportPrintDialog::IDD, [](CDialogScript& d) { d.Click(IDCANCEL); });
    EXPECT_TRUE(m_commands->OnCommand(cmd::kConciseFormat));
    EXPECT_TRUE(std::filesystem::exists(path));
    // One update for the printed report; the cancelled one below brings the second.
    EXPECT_EQ(m_host->window.m_barUpdates.size(), 1u);
    EXPECT_TRUE(m_commands->OnCommand(cmd::kConciseFormat));
    EXPECT_EQ(m_host->window.m_barUpdates.size(), 2u);
    EXPECT_TRUE(m_commands->OnCommand(cmd::kFilePrint)); // File > Print leaves the bar alone
    EXPECT_EQ(m_host->window.m_barUpdates.size(), 2u);
    EXPECT_TRUE(script.Errors().empty());
}

TEST_F(ReportCommandsTest, DialogRefusesAMissingFolderAndABackwardRange)
{
    AddCircles(1);
    const std::string path = m_dir + "/concise.pdf";
    CScriptedDriver script;
    script.OnDialog(CReportPrintDialog::IDD, [&](CDialogScript& d) {
        d.Type(CReportPrintDialog::kPath, m_dir + "/missing/concise.pdf");
        d.Click(IDOK);
        // Still open after OK: the folder was refused, and the same dialog goes on with a
        // corrected path.
        EXPECT_TRUE(d.IsOpen());
        d.Type(CReportPrintDialog::kPath, path);
        d.Click(CReportPrintDialog::kSomePages);
        // From 3 to 2 runs backward, which is refused whatever the number of pages.
        d.Type(CReportPrintDialog::kFromPage, "3");
        d.Type(CReportPrintDialog::kToPage, "2");
        d.Click(IDOK);
        EXPECT_TRUE(d.IsOpen());
        // With all pages chosen the backward numbers left in the fields no longer matter.
        d.Click(CReportPrintDialog::kAllPages);
        d.Click(IDOK);
    });
    EXPECT_TRUE(m_commands->PrintReport(kConciseReport));
    // One message for each refusal, in the order they were caused; the accepted OK adds none.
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
    // Gives the switch a known value, so that the check at the end shows the failed print left it
    // alone.
    g_globalData.Print().SetOutOfTolOnly(false);
    CScriptedDriver script;
    script.OnDialog(CReportPrintDialog::IDD, [&](CDialogScript& d) {
        d.Type(CReportPrintDialog::kPath, path);
        d.Click(IDOK);
    });
    EXPECT_FALSE(m_commands->PrintReport(kFullReport));
    EXPECT_NE(script.LastMessage().find("The report was not printed."), std::string::npos) << script.LastMessage();
    EXPECT_TRUE(std::filesystem::is_directory(path));
    // The path is recorded after a successful job, so a failure leaves it empty here.
    EXPECT_TRUE(m_commands->GetLastReportPath().empty());
    EXPECT_TRUE(m_host->statusLine.m_text.empty()); // the progress text is taken back
    EXPECT_FALSE(g_globalData.Print().OutOfTolOnly());
}

TEST_F(ReportCommandsTest, CancelledDialogPrintsNothing)
{
    AddCircles(1);
    CScriptedDriver script;
    script.OnDialog(CReportPrintDialog::IDD, [](CDialogScript& d) { d.Click(IDCANCEL); });
    EXPECT_FALSE(m_commands->PrintReport(kFullReport));
    // The text set at the start is still there: a cancelled dialog ends PrintReport before PrintTo
    // writes to the status line.
    EXPECT_EQ(m_host->statusLine.m_text, "Ready");
    EXPECT_TRUE(script.MessageBoxes().empty());
}

TEST_F(ReportCommandsTest, RunReportGoesToTheReportFolderWithoutADialog)
{
    AddCircles(3);
    // The folder does not exist yet, and its name has a space in it. PrintReport has to make it
    // before the file can be written.
    const std::string folder = m_dir + "/run reports";
    ASSERT_TRUE(WriteProfileString("SYSTEM SETTINGS", "Report Dir", folder));
    m_host->run.running = true;
    CScriptedDriver script; // any dialog would be an error
    // With a run on and no printers, PrintReport takes the branch that writes a PDF.
    EXPECT_TRUE(m_commands->PrintReport(kFullReport));
    EXPECT_TRUE(script.Errors().empty());
    const std::filesystem::path written(m_commands->GetLastReportPath());
    // The file goes to the configured folder, not beside the program in "/parts".
    EXPECT_EQ(written.parent_path().string(), folder);
    EXPECT_EQ(written.filename().string().rfind("FLANGE-", 0), 0u);
    EXPECT_TRUE(std::filesystem::exists(written));
}

TEST_F(ReportCommandsTest, RunReportStepGoesToTheDefaultPrinterWhenThereIsOne)
{
    AddCircles(3);
    // Configured but never made: the last check uses its absence to show that the PDF branch was
    // not taken.
    const std::string folder = m_dir + "/run reports";
    ASSERT_TRUE(WriteProfileString("SYSTEM SETTINGS", "Report Dir", folder));
    const std::string spooled = m_dir + "/spooled.pdf";
    m_commands->SetPrinterSource([] { return std::vector<std::string>{"Office Laser", "Shop Floor"}; });
    std::vector<std::string> printersUsed;
    // Notes what it is asked for, then makes a real printer device whose output goes to a file, so
    // the pages can be counted without a printer.
    m_commands->SetPrinterDeviceFactory([&](const std::string& printer, int copies) -> std::unique_ptr<IReportDevice> {
        printersUsed.push_back(printer);
        EXPECT_EQ(copies, 1);
        return std::make_unique<ReportPrinterDevice>(printer, copies, spooled);
    });
    m_host->run.running = true;
    CScriptedDriver script; // any dialog would be an error
    // This step sets no filter and asks for the full report, so the three circles are printed.
    EXPECT_TRUE(m_commands->PrintReportStep(920));
    EXPECT_TRUE(script.Errors().empty());
    // The first name in the list counts as the default printer, and the device is made just once.
    EXPECT_EQ(printersUsed, std::vector<std::string>{"Office Laser"});
    EXPECT_GE(PdfPages(spooled), 1);
    // For a printer job the last path holds the printer's name, as there is no file of the
    // commands' own.
    EXPECT_EQ(m_commands->GetLastReportPath(), "Office Laser");
    EXPECT_FALSE(std::filesystem::exists(folder)) << "no PDF beside the printed report";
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
        // "Page 1 of " has ten characters, so the number of pages starts at position 10: "Page 1
        // of 3" gives 3.
        pages = std::stoi(first.substr(10));
        // There is nothing before the first page to go back to.
        EXPECT_FALSE(d.IsEnabled(CReportPreviewDialog::kPrevious));
        d.Click(CReportPreviewDialog::kNext);
        EXPECT_EQ(d.Text(CReportPreviewDialog::kPageText), "Page 2 of " + std::to_string(pages));
        d.SaveImage(testsupport::OutputDir() + "/report_preview_page2.png");
        // Print closes the preview; the print dialog scripted next opens after it.
        d.Click(CReportPreviewDialog::kPrint);
    });
    script.OnDialog(CReportPrintDialog::IDD, [&](CDialogScript& d) {
        d.Type(CReportPrintDialog::kPath, path);
        d.Click(IDOK);
    });
    EXPECT_TRUE(m_commands->OnCommand(kPrintPreview));
    EXPECT_TRUE(script.Errors().empty());
    EXPECT_GE(pages, 2);
    // The file is rendered anew after the preview, with the range left alone, and has to come to
    // the same number of pages.
    EXPECT_EQ(PdfPages(path), pages);
}

TEST_F(ReportCommandsTest, WithoutAPrinterTheDialogSaysSoAndWritesThePdf)
{
    AddCircles(1);
    const std::string path = m_dir + "/no printer.pdf";
    CScriptedDriver script;
    script.OnDialog(CReportPrintDialog::IDD, [&](CDialogScript& d) {
        // The fixture's empty printer list leads to this text, to the disabled printer choice and
        // to the file being chosen from the start.
        EXPECT_EQ(d.Text(CReportPrintDialog::kNoPrinter), CReportPrintDialog::kNoPrinterText);
        EXPECT_FALSE(d.IsEnabled(CReportPrintDialog::kToPrinter));
        EXPECT_EQ(d.GetCheck(CReportPrintDialog::kToFile), BST_CHECKED);
        EXPECT_TRUE(d.IsEnabled(CReportPrintDialog::kPath));
        d.Type(CReportPrintDialog::kPath, path);
        d.Click(IDOK);
    });
    EXPECT_TRUE(m_commands->PrintReport(kFullReport));
    EXPECT_TRUE(script.Errors().empty());
    EXPECT_TRUE(std::filesystem::exists(path));
}

// An untitled program's report is offered in the report folder, made if need be, and
// never in the folder the program was started from.
TEST_F(ReportCommandsTest, UntitledProgramOffersTheReportFolder)
{
    AddCircles(1);
    // With no path the name falls back to "Report" and the folder to the report folder.
    m_host->document.m_path.clear();
    // Not created here: accepting the offer works because PrintReport makes the folder before the
    // dialog opens.
    const std::string folder = m_dir + "/reports";
    ASSERT_TRUE(WriteProfileString("SYSTEM SETTINGS", "Report Dir", folder));
    CScriptedDriver script;
    std::string offered;
    script.OnDialog(CReportPrintDialog::IDD, [&](CDialogScript& d) {
        offered = d.Text(CReportPrintDialog::kPath);
        d.Click(IDOK);
    });
    EXPECT_TRUE(m_commands->PrintReport(kFullReport));
    EXPECT_TRUE(script.Errors().empty());
    // The name still carries the time, so just its beginning is compared.
    EXPECT_EQ(offered.rfind(folder + "/Report-", 0), 0u) << offered;
    EXPECT_EQ(PdfPages(offered), 1);
    EXPECT_FALSE(std::filesystem::exists("Report.pdf"));
}

TEST_F(ReportCommandsTest, PrinterChosenInTheDialogGetsTheJobWithItsCopies)
{
    AddCircles(40);
    const std::string spooled = m_dir + "/spooled.pdf";
    // With printers in the list the dialog starts on the printer and disables the path field, the
    // reverse of the case without one.
    m_commands->SetPrinterSource([] { return std::vector<std::string>{"Office Laser", "Shop Floor"}; });
    std::string printerUsed;
    int copiesUsed = 0;
    m_commands->SetPrinterDeviceFactory([&](const std::string& printer, int copies) -> std::unique_ptr<IReportDevice> {
        printerUsed = printer;
        copiesUsed = copies;
        return std::make_unique<ReportPrinterDevice>(printer, copies, spooled);
    });
    CScriptedDriver script;
    script.OnDialog(CReportPrintDialog::IDD, [&](CDialogScript& d) {
        EXPECT_EQ(d.Text(CReportPrintDialog::kNoPrinter), "");
        EXPECT_EQ(d.GetCheck(CReportPrintDialog::kToPrinter), BST_CHECKED); // a printer is the default
        EXPECT_FALSE(d.IsEnabled(CReportPrintDialog::kPath));
        // The index counts from 0, so 1 picks "Shop Floor" and not the default printer.
        d.Select(CReportPrintDialog::kPrinter, 1);
        // Zero copies are refused with a message and the dialog stays open; the next value, 2, is
        // accepted.
        d.Type(CReportPrintDialog::kCopies, "0");
        d.Click(IDOK);
        EXPECT_TRUE(d.IsOpen());
        d.Type(CReportPrintDialog::kCopies, "2");
        d.Click(CReportPrintDialog::kSomePages);
        d.Type(CReportPrintDialog::kFromPage, "2");
        d.Type(CReportPrintDialog::kToPage, "2");
        d.Click(IDOK);
    });
    EXPECT_TRUE(m_commands->OnCommand(cmd::kFilePrint));
    EXPECT_TRUE(script.Errors().empty());
    // The one message is for the refused number of copies; the job itself causes none.
    ASSERT_EQ(script.MessageBoxes().size(), 1u);
    EXPECT_NE(script.MessageBoxes()[0].text.find("copies"), std::string::npos);
    EXPECT_EQ(printerUsed, "Shop Floor");
    // The copies go to the device. They do not multiply the pages, neither in the file nor in the
    // status text below.
    EXPECT_EQ(copiesUsed, 2);
    EXPECT_EQ(PdfPages(spooled), 1); // the page range reaches the printer
    EXPECT_EQ(m_host->statusLine.m_text, "Report sent to Shop Floor (1 page).");
}

TEST_F(ReportCommandsTest, PrinterThatRefusesTheJobIsReported)
{
    AddCircles(1);
    // The factory from the constructor is left in place, so a real printer device is asked for a
    // printer of this name.
    m_commands->SetPrinterSource([] { return std::vector<std::string>{"Printer 4711 Taken Away"}; });
    CScriptedDriver script;
    // Takes the dialog as it opens, with the printer chosen because the list is not empty.
    script.OnDialog(CReportPrintDialog::IDD, [](CDialogScript& d) { d.Click(IDOK); });
    EXPECT_FALSE(m_commands->PrintReport(kFullReport));
    EXPECT_NE(script.LastMessage().find("The report was not printed."), std::string::npos);
    // The device's own error text follows the fixed first line of the message, and it names the
    // printer.
    EXPECT_NE(script.LastMessage().find("Printer 4711 Taken Away"), std::string::npos) << script.LastMessage();
    EXPECT_TRUE(m_host->statusLine.m_text.empty());
    EXPECT_TRUE(m_commands->GetLastReportPath().empty());
}

TEST_F(ReportCommandsTest, RunReportStepsSetTheirSwitchesForThePrintOnly)
{
    AddCircles(2);
    // The steps that do print write a PDF here, as the fixture has no printers.
    ASSERT_TRUE(WriteProfileString("SYSTEM SETTINGS", "Report Dir", m_dir + "/steps"));
    m_host->run.running = true;
    struct Case {
        int subId;
        bool tagged, outOfTol, spc, concise;
    };
    // The values stand in the order tagged, out of tolerance, SPC, concise. Step 924, for example,
    // sets the first two and prints the full report.
    const Case cases[] = {{920, false, false, false, false}, {921, true, false, false, false},
                          {922, false, true, false, false},  {923, false, false, true, false},
                          {924, true, true, false, false},   {925, true, false, true, false},
                          {926, false, true, true, false},   {927, true, true, true, false},
                          {928, false, false, false, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.subId);
        // Switches left on by the operator do not leak into the step's report.
        g_globalData.Print().Choose(true, true, true);
        m_host->window.m_rebuilds.clear();
        m_host->statusLine.m_history.clear();
        bool tagged = false, outOfTol = false, spc = false;
        // Runs inside the step's rebuilds. The first comes after the switches are set and before
        // the print, so the values are caught there; by the second one they are cleared again and
        // would read false.
        m_host->window.m_onRebuild = [&] {
            if (m_host->window.m_rebuilds.size() == 1) {
                tagged = g_globalData.Print().TaggedOnly();
                outOfTol = g_globalData.Print().OutOfTolOnly();
                spc = g_globalData.Print().SpcTaggedOnly();
            }
        };
        CScriptedDriver script; // a run's report asks nothing
        // Tagged or out-of-tolerance only finds no feature here: nothing prints, no failure shown.
        const bool printed = m_commands->PrintReportStep(c.subId);
        EXPECT_TRUE(script.Errors().empty());
        EXPECT_TRUE(script.MessageBoxes().empty());
        EXPECT_EQ(tagged, c.tagged);
        EXPECT_EQ(outOfTol, c.outOfTol);
        EXPECT_EQ(spc, c.spc);
        // The circles are neither tagged nor out of tolerance, so either filter leaves the report
        // empty. The SPC switch alone does not: step 923 prints, while 925 fails because of its
        // tagged filter.
        EXPECT_EQ(printed, !c.tagged && !c.outOfTol);
        // Cleared, not put back: all three were on before the step.
        EXPECT_FALSE(g_globalData.Print().Filtering());
        // One rebuild before the print and one after it, also for the steps that print nothing.
        EXPECT_EQ(m_host->window.m_rebuilds.size(), 2u);
        if (printed) {
            // The history was emptied before the step, so its first entry is the text set when the
            // job started, and the title in it tells which report was rendered.
            const std::string title = c.concise ? "Printing Concise Report" : "Printing Kalvex Inspection Report";
            ASSERT_FALSE(m_host->statusLine.m_history.empty());
            EXPECT_EQ(m_host->statusLine.m_history.front().rfind(title, 0), 0u) << m_host->statusLine.m_history.front();
        }
    }
    // The callback refers to variables of the finished loop pass, so it must not be called any
    // more.
    m_host->window.m_onRebuild = nullptr;
    m_host->window.m_rebuilds.clear();
    // Ids outside 920 to 928 are turned down before a switch is set or a list rebuilt, as the last
    // check shows.
    EXPECT_FALSE(m_commands->PrintReportStep(929));
    EXPECT_FALSE(m_commands->PrintReportStep(910));
    EXPECT_TRUE(m_host->window.m_rebuilds.empty());
}

TEST_F(ReportCommandsTest, PageSetupKeepsMarginsThatLeaveRoomForTheReport)
{
    CScriptedDriver script;
    script.OnDialog(CReportPageSetupDialog::IDD, [](CDialogScript& d) {
        // Too wide on its own, whatever the other margins are.
        d.Type(CReportPageSetupDialog::kLeft, "3.5");
        d.Click(IDOK);
        EXPECT_TRUE(d.IsOpen());
        // Each of these is below the value just refused; together they take 5 in of the width, so
        // the sum is checked as well.
        d.Type(CReportPageSetupDialog::kLeft, "2.5");
        d.Type(CReportPageSetupDialog::kRight, "2.5");
        d.Click(IDOK);
        EXPECT_TRUE(d.IsOpen()); // 3.5 in of width left
        d.Type(CReportPageSetupDialog::kLeft, "1");
        d.Type(CReportPageSetupDialog::kTop, "0.75");
        d.Type(CReportPageSetupDialog::kRight, "0.25");
        d.Type(CReportPageSetupDialog::kBottom, "0.5");
        d.Click(IDOK);
    });
    // Starts as false, so that true must come from the commands. No program is attached: Page
    // Setup does not need one.
    bool enabled = false;
    EXPECT_TRUE(m_commands->OnUpdateCommand(cmd::kPageSetup, enabled));
    EXPECT_TRUE(enabled);
    EXPECT_TRUE(m_commands->OnCommand(cmd::kPageSetup));
    EXPECT_TRUE(script.Errors().empty());
    // One message for each of the two refused tries.
    ASSERT_EQ(script.MessageBoxes().size(), 2u);
    const ReportSettings s = ReportSettings::FromProfile();
    // Margins are kept in thousandths of an inch: "1" becomes 1000 and "0.75" becomes 750.
    EXPECT_EQ(s.marginLeft, 1000);
    EXPECT_EQ(s.marginTop, 750);
    EXPECT_EQ(s.marginRight, 250);
    EXPECT_EQ(s.marginBottom, 500);

    // Cancel keeps what was stored.
    script.OnDialog(CReportPageSetupDialog::IDD, [](CDialogScript& d) {
        d.Type(CReportPageSetupDialog::kLeft, "2");
        d.Click(IDCANCEL);
    });
    m_commands->PageSetup();
    // Read from the profile again: the 2 in typed before the cancel was not stored.
    EXPECT_EQ(ReportSettings::FromProfile().marginLeft, 1000);
}

} // namespace
