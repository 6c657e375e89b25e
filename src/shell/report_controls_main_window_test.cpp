// In the started program: the operator right-clicks a circle in the results list, opens
// Report Offset Values and gives its X an offset; the list and the printed report show
// the new value with the offset mark. Under the edit lock the command is greyed and
// refused.
#include "model/feature_store.h"
#include "shell/mainframe.h"

#include "model/command_ids.h"
#include "model/ent_tp.h"
#include "model/global_data.h"
#include "model/option_bits.h"
#include "model/settings_globals.h"
#include "platform/profile.h"
#include "platform/ui/scripted_driver.h"
#include "results/report/report_test_support.h"
#include "results/report_controls/apply_offset.h"
#include "results/report_controls/print_exception.h"
#include "results/report_controls/report_config.h"
#include "platform/ui/property_page.h"
#include "platform/ui/property_sheet.h"
#include "results/result_win.h"
#include "results/results_view.h"
#include "shell/program_files.h"
#include "shell/report_link.h"
#include "shell/run_link.h"
#include "statsout/spcdata.h"
#include "statsout/varnoq_db.h"
#include "statsout/varnoq_object.h"
#include "support/main_frame_test.h"
#include "support/test_paths.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Runs the started program with a real main frame. Each test queues menu choices and dialog
// handlers on m_script first and then triggers the command, because the handlers run while the
// command is being carried out. A final Remaining() of 0 proves that every queued step was used.
class ReportControlsMainWindowTest : public testsupport::MainFrameTest {
protected:
    ReportControlsMainWindowTest() : MainFrameTest("report-controls-e2e") {}

    // Joins the rows with a newline, so a search cannot match text that runs from one row into the
    // next. Without a list the result is empty.
    std::string AllLines() const
    {
        std::string all;
        const CResultWin* list = m_frame->m_resultsView->m_resultWin;
        for (int i = 0; list && i < list->GetCount(); ++i)
            all += list->GetText(i) + "\n";
        return all;
    }
    // Builds a finished circle by hand instead of measuring one. The number and the id are set
    // before the feature enters the store, and its result is shown last, so the results list
    // already has its rows when a test goes on.
    ent_tp* AddHole()
    {
        auto* hole = new ent_tp;
        hole->m_kind = Kind::Circle;
        hole->m_creationCode = 'M';
        hole->m_planeCode = '2';
        hole->m_geometry.circle.sizeMode = '2';
        hole->m_geometry.circle.radius = 0.25;
        hole->m_geometry.circle.normal[2] = 1.0;
        // The location and the circle's own centre get the same values. X is 1.003, so an offset
        // of 0.5 must be reported as 1.503.
        hole->m_location[0] = hole->m_geometry.circle.centre[0] = 1.003;
        hole->m_location[1] = hole->m_geometry.circle.centre[1] = 0.996;
        hole->m_featureNumber = m_frame->m_store.TakeNextFeatureNumber();
        m_frame->m_store.AssignFeatureId(*hole);
        EXPECT_NE(m_frame->m_store.AddFeature(hole), nullptr);
        m_frame->m_resultsView->ShowFeatureResult(hole);
        return hole;
    }
    // Hands the click straight to the list's PreTranslateMessage, then pumps the queue so that
    // anything posted by it is done before the caller checks results. Queue the menu choice and
    // the dialog handler before calling this.
    void RightClick()
    {
        MSG msg{};
        msg.message = WM_RBUTTONDOWN;
        // A mouse message packs y in the high word and x in the low word, so this is the point
        // (10, 10).
        msg.lParam = (10 << 16) | 10;
        m_frame->m_resultsView->m_resultWin->PreTranslateMessage(&msg);
        AfxPumpMessages();
    }
};

TEST_F(ReportControlsMainWindowTest, OffsetChosenOnTheListChangesTheListAndThePrintedReport)
{
    ASSERT_NE(StartProgram(), nullptr);
    // Four decimals are set in both places, since the test compares exact text such as "1.0030".
    g_inchPrecision[0] = 4;
    g_globalData.Display().SetPrecision(4);
    ent_tp* hole = AddHole();
    // The offset value must be absent beforehand, otherwise finding it later would prove nothing.
    ASSERT_EQ(AllLines().find("1.5030"), std::string::npos) << AllLines();
    // Picks the hole itself, item 0: an id of 3 gives 30000, and SelectedFeatureNumber divides by
    // 10000 to get 3 back.
    m_frame->m_resultsView->m_pickNames = {hole->m_uniqueId * 10000};

    m_script.ChooseMenuCommand(cmd::kApplyReportOffset);
    m_script.OnDialog(CApplyOffset::IDD, [](CDialogScript& d) {
        EXPECT_EQ(d.Text(CApplyOffset::kFeatureNumber), "1");
        EXPECT_EQ(d.Text(CApplyOffset::kActual[0]), "1.0030");
        d.Type(CApplyOffset::kOffset[0], "0.5");
        // The reported box already follows the typing, 1.003 + 0.5 = 1.503, before OK is clicked.
        EXPECT_EQ(d.Text(CApplyOffset::kReported[0]), "1.5030");
        d.SaveImage(testsupport::OutputDir() + "/report_offsets_dialog.png");
        d.Click(IDOK);
    });
    RightClick();
    EXPECT_EQ(m_script.Remaining(), 0u);
    // 0.5 has an exact binary form, so comparing for equality is sound here.
    EXPECT_EQ(hole->m_reportOffsets[0], 0.5);

    // The list shows the reported value with the offset mark.
    const std::string lines = AllLines();
    EXPECT_NE(lines.find("1.5030"), std::string::npos) << lines;
    EXPECT_NE(lines.find("\xBB"), std::string::npos) << lines;

    // So does the printed report.
    reporttest::RecordingReportDevice device;
    // Renders from the frame's own program into a recording device, so the drawn text can be
    // searched without a printer.
    ReportRenderer renderer(m_frame->m_store.Program(), ReportSettings{}, ReportHeader{}, ReportSelection{});
    ASSERT_TRUE(renderer.Print(device, kFullReport).printed);
    ASSERT_FALSE(device.pages.empty());
    std::string texts;
    for (const DrawOp& op : device.pages[0])
        if (op.kind == DrawOp::Kind::Text)
            texts += "[" + op.text + "]";
    // The hex escape ends before X, which is no hex digit, so this looks for the mark byte
    // directly followed by the letter X. The collected texts only serve the failure message.
    EXPECT_NE(reporttest::FindText(device.pages[0], "\xBBX"), nullptr) << texts;
    EXPECT_NE(reporttest::FindTextStarting(device.pages[0], "1.5030"), nullptr);
}

TEST_F(ReportControlsMainWindowTest, AnOffsetThatIsNoNumberIsRefusedAndNothingIsStored)
{
    // "0,5" was stored as an offset of 0 and "0.5mm" as 0.5, without a word.
    ASSERT_NE(StartProgram(), nullptr);
    ent_tp* hole = AddHole();
    for (const char* text : {"0,5", "0.5mm", "abc"}) {
        SCOPED_TRACE(text);
        m_frame->m_resultsView->m_pickNames = {hole->m_uniqueId * 10000};
        m_script.ChooseMenuCommand(cmd::kApplyReportOffset);
        // The handler holds text by reference, which works because RightClick runs it within the
        // same pass of the loop.
        m_script.OnDialog(CApplyOffset::IDD, [&](CDialogScript& d) {
            d.Type(CApplyOffset::kOffset[1], text);
            // Modify and OK are both tried on the bad entry. The dialog must stay open with the
            // focus back in that box, and Cancel then ends it so that RightClick can return.
            d.Click(CApplyOffset::kModify);
            d.Click(IDOK);
            EXPECT_TRUE(d.IsOpen());
            EXPECT_EQ(d.FocusId(), CApplyOffset::kOffset[1]);
            d.Click(IDCANCEL);
        });
        RightClick();
        EXPECT_EQ(m_script.Remaining(), 0u);
        EXPECT_EQ(m_script.LastMessage(), "Please enter a number.");
        EXPECT_EQ(hole->m_reportOffsets[1], 0.0);
    }
}

TEST_F(ReportControlsMainWindowTest, EditLockGreysAndRefusesTheOffsets)
{
    ASSERT_NE(StartProgram(), nullptr);
    ent_tp* hole = AddHole();
    m_frame->m_resultsView->m_pickNames = {hole->m_uniqueId * 10000};
    // Checked before the lock is set, so that the greyed state below can only come from the lock.
    EXPECT_TRUE(CScriptedDriver::MenuItemEnabled(*m_frame, cmd::kApplyReportOffset));
    g_optionFlags.SetOption(optionbit::kEditLock);
    EXPECT_FALSE(CScriptedDriver::MenuItemEnabled(*m_frame, cmd::kApplyReportOffset));
    // Sent anyway (from the list's menu): no dialog opens, nothing changes.
    m_frame->m_resultsView->m_resultWin->SendMessage(WM_COMMAND, cmd::kApplyReportOffset);
    // SendMessage returns after the command has been handled, so the offset can be checked at
    // once.
    EXPECT_EQ(hole->m_reportOffsets[0], 0.0);
    // The option flags are global, so the lock is taken off again for whatever runs next in this
    // process.
    g_optionFlags.ClearOption(optionbit::kEditLock);
}

TEST_F(ReportControlsMainWindowTest, RunReportStepPrintsThroughTheFramesReportArea)
{
    ASSERT_NE(StartProgram(), nullptr);
    AddHole();
    ReportCommands* report = FindReportCommands(*m_frame);
    ASSERT_NE(report, nullptr);
    // Sends the report files into the test's own directory, which the path check at the end relies
    // on.
    ASSERT_TRUE(WriteProfileString("SYSTEM SETTINGS", "Report Dir", m_dir + "/reports"));
    // The step is printed with the run marked as running, and the mark is removed straight after.
    SetRunning(m_frame->m_run->engine.Context(), true);
    EXPECT_TRUE(report->PrintReportStep(920));
    SetRunning(m_frame->m_run->engine.Context(), false);
    // rfind from position 0 can only match at the very start, so a result of 0 means the path
    // begins with the directory.
    EXPECT_EQ(report->GetLastReportPath().rfind(m_dir + "/reports/", 0), 0u);
}

TEST_F(ReportControlsMainWindowTest, ReportConfigPageShowsDefaultsAndAppliesTheCompanyName)
{
    ASSERT_NE(StartProgram(), nullptr);
    using P = CReportConfig;
    m_script.OnDialog([](CDialogScript& d) {
        auto& sheet = dynamic_cast<CPropertySheet&>(d.Window());
        // Stays -1 if the sheet has no such page. The ASSERT then leaves only this handler, not
        // the whole test.
        int page = -1;
        for (int i = 0; i < sheet.GetPageCount(); ++i)
            if (sheet.GetPage(i)->m_nIDTemplate == P::IDD)
                page = i;
        ASSERT_GE(page, 0);
        CRect before;
        // Taken before the page is selected, to show that selecting it does not resize the sheet.
        sheet.GetWindowRect(&before);
        d.SelectPage(page);
        EXPECT_EQ(d.Text(P::kLabel), "Enter Company Name :");
        // The label stands on one line beside its box, and the sheet keeps its size.
        CRect label, edit, after;
        d.Item(P::kLabel)->GetWindowRect(&label);
        d.Item(P::kCompanyName)->GetWindowRect(&edit);
        sheet.GetWindowRect(&after);
        EXPECT_LE(label.Height(), edit.Height());
        EXPECT_EQ(after.Height(), before.Height());
        EXPECT_EQ(d.GetCheck(P::kShadedBars), BST_CHECKED);
        EXPECT_EQ(d.GetCheck(P::kDeviationGraph), BST_CHECKED);
        EXPECT_EQ(d.GetCheck(P::kTracking), BST_UNCHECKED);
        d.Type(P::kCompanyName, "Acme Gauges");
        // The box starts checked, so one click clears it and 0 is expected in the profile.
        d.Click(P::kShadedBars);
        d.SaveImage(testsupport::OutputDir() + "/report_config_page.png");
        d.Click(IDOK);
    });
    ASSERT_TRUE(CScriptedDriver::ChooseMenuItem(*m_frame, 10179));
    EXPECT_EQ(m_script.Remaining(), 0u);
    EXPECT_EQ(GetProfileString("SYSTEM SETTINGS", "Rprt Comp Name", ""), "Acme Gauges");
    // The fallback of -1 differs from both expected values, so an entry that was never written
    // fails the check instead of passing as 0.
    EXPECT_EQ(GetProfileInt("SYSTEM SETTINGS", "Rprt bars", -1), 0);
    EXPECT_EQ(GetProfileInt("SYSTEM SETTINGS", "Rprt dev nom", -1), 1);
    EXPECT_EQ(GetProfileInt("SYSTEM SETTINGS", "QX", -1), 0);
    EXPECT_EQ(g_globalData.m_reportCompanyName, "Acme Gauges");
    EXPECT_FALSE(ReportSettings::FromProfile().shadedBars);
}

TEST_F(ReportControlsMainWindowTest, RealTimeTagFromTheListGoesToTheProgramsStatisticsDatabase)
{
    ASSERT_NE(StartProgram(), nullptr);
    ASSERT_TRUE(WriteProfileString("SYSTEM SETTINGS", "Default Varnoq Dir", m_dir + "/spc"));
    // The statistics database path is derived from the program's path, so the same path is used
    // below to find the file.
    m_frame->m_files->m_titlePath = m_dir + "/parts/FLANGE.PDX";
    ent_tp* hole = AddHole();
    m_frame->m_resultsView->m_pickNames = {hole->m_uniqueId * 10000};
    m_script.ChooseMenuCommand(cmd::kFeatureTags);
    m_script.OnDialog(CPrintException::IDD, [](CDialogScript& d) {
        EXPECT_TRUE(d.IsVisible(CPrintException::kRealTime[kTagX]));
        d.Click(CPrintException::kRealTime[kTagX]);
        d.SaveImage(testsupport::OutputDir() + "/feature_tags_dialog.png");
        d.Click(IDOK);
    });
    // Second in the queue: this dialog follows once the tags dialog is closed with a real-time tag
    // chosen.
    m_script.OnDialog(spcdata::IDD, [](CDialogScript& d) {
        EXPECT_EQ(d.Text(spcdata::kName), "1 X");
        d.Type(spcdata::kNominal, "1.0");
        d.Type(spcdata::kPlus, "0.005");
        d.Type(spcdata::kSubgroupSize, "5");
        d.SaveImage(testsupport::OutputDir() + "/data_characteristics_dialog.png");
        d.Click(IDOK);
    });
    RightClick();
    EXPECT_EQ(m_script.Remaining(), 0u);
    // Loads the database from disk into a new object, so the checks cover what was saved rather
    // than what is still in memory.
    CVarnoqDb saved;
    ASSERT_TRUE(saved.Load(StatisticsDatabasePath(m_dir + "/parts/FLANGE.PDX")).ok());
    EXPECT_TRUE(saved.HasFeatureTag(static_cast<std::int32_t>(hole->m_uniqueId), '6'));
    const CVarnoqObject* header = saved.FindHeader("1 X");
    ASSERT_NE(header, nullptr);
    EXPECT_DOUBLE_EQ(header->m_plusTol, 0.005);
    // Only the plus tolerance was typed. The minus side is stored as its mirror, 0.005 giving
    // -0.005.
    EXPECT_DOUBLE_EQ(header->m_minusTol, -0.005);
}

TEST_F(ReportControlsMainWindowTest, OffsetsDialogOpensWhereItWasLeft)
{
    ASSERT_NE(StartProgram(), nullptr);
    AddHole();
    CRect left;
    m_script.OnDialog(CApplyOffset::IDD, [&left](CDialogScript& d) {
        CRect now;
        d.Window().GetWindowRect(&now);
        d.Window().MoveWindow(now.left + 37, now.top + 23, now.Width(), now.Height());
        // Read back after the move, so the second opening is compared with where the window really
        // ended up, not with the position asked for.
        d.Window().GetWindowRect(&left);
        // Leaving by Cancel must store the position too.
        d.Click(IDCANCEL);
    });
    ASSERT_TRUE(CScriptedDriver::ChooseMenuItem(*m_frame, cmd::kApplyReportOffset));
    EXPECT_NE(GetProfileString("Settings", "AppliedOffset", ""), "");
    m_script.OnDialog(CApplyOffset::IDD, [&left](CDialogScript& d) {
        CRect again;
        d.Window().GetWindowRect(&again);
        EXPECT_EQ(again.TopLeft(), left.TopLeft());
        d.Click(IDCANCEL);
    });
    ASSERT_TRUE(CScriptedDriver::ChooseMenuItem(*m_frame, cmd::kApplyReportOffset));
    EXPECT_EQ(m_script.Remaining(), 0u);
}

} // namespace
