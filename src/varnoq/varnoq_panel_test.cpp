// The panel below Varnoq's chart through the real window: the statistics controls, the
// highlight of the measurement selected in the tree, the date-range entry, the fixture
// filters, the selection-control dialogs, page margins and the batch print.
#include "varnoq/varnoq_dlg.h"
#include "varnoq/varnoq_window_fixture.h"

#include "platform/file_io.h"
#include "platform/profile.h"
#include "platform/ui/scripted_driver.h"
#include "platform/ui/tree_ctrl.h"
#include "statsout/varnoq_data.h"
#include "statsout/varnoq_db.h"
#include "statsout/varnoq_object.h"
#include "platform/ui/dc.h"
#include "varnoq/control_tests.h"
#include "varnoq/page_setup_dlg.h"
#include "varnoq/value_entry_dlg.h"
#include "varnoq/varnoq_profile.h"
#include "varnoq/varnoq_strings.h"
#include "support/test_paths.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <memory>

namespace {

namespace fs = std::filesystem;
using B = CVarnoqPanelBar;

// The window, the temporary folder, the dialog script and Choose come from the base fixture; this
// class adds a database with known numbers and a script for the panel bar.
class VarnoqPanelTest : public VarnoqWindowFixture {
protected:
    VarnoqPanelTest() : VarnoqWindowFixture("varnoq_panel") {}
    // Made anew at each call from the current window, so it stays right after a test has replaced
    // m_window.
    CDialogScript Panel() { return CDialogScript(m_window->PanelBar()); }

    // "SHAFT 4": 30 measurements, subgroups of 3, five a day from 1 to 6 March 2026, on
    // fixture "F1" (even positions) or "F2" (odd ones); the 3rd carries a comment.
    void OpenShaft(std::uint32_t flags = 0)
    {
        // The database is built in memory, saved to a file and opened through the window's
        // command-line path, so the tests also pass through saving and loading.
        CVarnoqDb db;
        auto* shaft = new CVarnoqObject;
        shaft->m_name = "SHAFT 4";
        shaft->m_nominal = 12.0;
        shaft->m_plusTol = 0.02;
        shaft->m_minusTol = -0.02;
        // 30 measurements in threes give ten full subgroups, as many as the lookback set on the
        // next line.
        shaft->m_subgroupSize = 3;
        shaft->m_lookback = 10;
        // These bits choose the charts for the batch print; the default 0 chooses none.
        shaft->m_flags.m_flags = flags;
        // The index sets day, hour and fixture: i = 7 is 2 March (1 + 7 / 5) at 10:00 (8 + 7 % 5)
        // on "F2". The values swing by at most 0.004 around 12.0, well inside the tolerance of
        // 0.02.
        for (int i = 0; i < 30; ++i)
            shaft->AddMeasurement(12.0 + 0.004 * std::sin(i * 1.3), i == 2 ? "Chip" : "", 0,
                                  COleDateTime(2026, 3, 1 + i / 5, 8 + i % 5, 0, 0), "Ann", "", i % 2 ? "F2" : "F1", "",
                                  "", i + 1);
        db.AddHeader(shaft);
        const std::string path = m_dir + "/shaft.VNQ";
        // An ASSERT needs a void function, and its failure leaves just this helper, not the test
        // that called it.
        ASSERT_TRUE(db.Save(path).ok());
        m_window->OpenCommandLineDatabase(path);
        ASSERT_TRUE(m_window->SelectInTree("SHAFT 4"));
    }
    // Counts what passed the filters: the working database is the filtered one, while
    // Document().Open() keeps the full data.
    int WorkingCount() const { return m_window->Document().Working()->FindHeader("SHAFT 4")->GetCount(); }

};

} // namespace

TEST_F(VarnoqPanelTest, PanelControlsShowTheChartAndTheTreeSelectionIsHighlighted)
{
    OpenShaft();
    ASSERT_TRUE(Choose(chart_id::kXBar));
    const ChartPanel& panel = m_window->Panel();
    EXPECT_EQ(m_window->PanelItemText(B::kTitle), "X-Bar Chart / SHAFT 4");
    EXPECT_EQ(m_window->PanelItemText(B::kSelection), "SHAFT 4");
    EXPECT_EQ(m_window->PanelItemText(B::kDateRange), panel.dateRange);
    EXPECT_EQ(m_window->PanelItemText(B::kRightLabel), "LCL / UCL :");
    // The left column's five rows come first in values, so index 5 is the first row on the right.
    EXPECT_EQ(m_window->PanelItemText(B::kRightValue), panel.values[5]);
    EXPECT_EQ(m_window->PanelItemText(B::kLeftValue + 1), "10") << "ten subgroups of three";
    EXPECT_EQ(m_window->PanelItemText(B::kRightLabel + 4), "Cp / Cr");

    // The 4th measurement lies in the second subgroup of the X-bar chart (subgroups count
    // from 1, as on the range chart) and is point 3 of raw data.
    ASSERT_TRUE(m_window->SelectInTree("SHAFT 4", 4));
    EXPECT_EQ(m_window->Chart().State().highlighted, 2);
    // The tree selection is not made again here or for the range chart below: changing the chart
    // must work out the highlight anew for the same measurement.
    ASSERT_TRUE(Choose(chart_id::kRawData));
    EXPECT_EQ(m_window->Chart().State().highlighted, 3);
    ASSERT_TRUE(Choose(chart_id::kRange));
    EXPECT_EQ(m_window->Chart().State().highlighted, 2) << "range points count from 1";
    ASSERT_TRUE(m_window->SelectInTree("SHAFT 4"));
    EXPECT_EQ(m_window->Chart().State().highlighted, -1) << "a header selected marks no point";

    // The tree buttons follow the selection.
    m_window->UpdatePanelControls();
    // Edit and Q-Print are usable with a header selected; no single measurement is needed.
    EXPECT_TRUE(Panel().IsEnabled(B::kEdit));
    EXPECT_TRUE(Panel().IsEnabled(B::kQPrint));
    EXPECT_FALSE(Panel().IsEnabled(B::kUpdate)) << "no filter changed";
    EXPECT_FALSE(Panel().IsEnabled(B::kFixture1)) << "fixtures are not active";
    EXPECT_FALSE(m_window->StatusBar().GetPaneText(1).empty()) << "the clock runs";
    Panel().Pump(); // the chart and tree take the room the bars leave
    EXPECT_TRUE(m_window->SaveImage(testsupport::OutputDir() + "/varnoq_panel.png"));
}

// The refused entries come first, while the data is still unfiltered, so the count of 30 shows
// that they changed nothing. A valid range, a cancelled entry and "Clear Dates" then follow on the
// same window, each step building on the state the one before left.
TEST_F(VarnoqPanelTest, DateRangeEntryFiltersTheChartsAndRefusesBadDates)
{
    OpenShaft();
    ASSERT_TRUE(Choose(chart_id::kRawData));
    ASSERT_TRUE(Choose(CVarnoqDlg::kSetDateRange));
    ASSERT_TRUE(m_window->InDateEntry());
    EXPECT_TRUE(Panel().IsVisible(B::kStartDate));
    EXPECT_TRUE(Panel().IsVisible(B::kFinish));
    EXPECT_EQ(Panel().Text(B::kStartDate), "03/01/2026") << "starts at the feature's first date";
    EXPECT_EQ(Panel().Text(B::kMessage), VarnoqString(135));

    struct Bad {
        const char* name;
        const char* start;
        const char* end;
    };
    // The first start cannot be read as a date; the second pair holds two good dates in the wrong
    // order. Both get the same message and leave the entry open for another try.
    const Bad bad[] = {{"not a date", "3/x/2026", "03/04/2026"}, {"reversed", "03/05/2026", "03/02/2026"}};
    for (const Bad& b : bad) {
        SCOPED_TRACE(b.name);
        Panel().Type(B::kStartDate, b.start);
        Panel().Type(B::kEndDate, b.end);
        Panel().Click(B::kFinish);
        EXPECT_TRUE(m_window->InDateEntry());
        EXPECT_EQ(Panel().Text(B::kMessage), VarnoqString(169));
        EXPECT_EQ(WorkingCount(), 30) << "nothing is rebuilt";
    }
    // 2 to 3 March: ten measurements, the last at 12:00 on the 3rd included.
    Panel().Type(B::kStartDate, "03/02/2026");
    // Single digits and a two-digit year are accepted too.
    Panel().Type(B::kEndDate, "3/3/26");
    Panel().Click(B::kFinish);
    EXPECT_FALSE(m_window->InDateEntry());
    EXPECT_FALSE(Panel().IsVisible(B::kStartDate));
    // Indices 5 to 14 pass: five measurements on 2 March and five on 3 March.
    EXPECT_EQ(WorkingCount(), 10);
    // The filter leaves the opened database whole, which is what lets "Clear Dates" bring the
    // other measurements back.
    EXPECT_EQ(m_window->Document().Open()->FindHeader("SHAFT 4")->GetCount(), 30);
    // Raw data is also charted in full subgroups: 10 / 3 gives 3 subgroups, and 3 * 3 gives 9
    // points.
    EXPECT_EQ(m_window->Chart().State().points.size(), 9u) << "10 mod 3 leaves the oldest out";
    // Each measurement with its value, number, time stamp, operator and fixture lines, as
    // the header and its measurements are expanded.
    CTreeCtrl& tree = m_window->Tree();
    EXPECT_EQ(tree.GetCount(), 1u) << "nothing under the header until it is expanded";
    tree.Expand(tree.GetRootItem(), TVE_EXPAND);
    // Expanding creates the lines below an item, and GetCount counts just the items that exist, so
    // the measurements have to be opened one by one before the count.
    for (HTREEITEM m = tree.GetChildItem(tree.GetRootItem()); m; m = tree.GetNextSiblingItem(m))
        tree.Expand(m, TVE_EXPAND);
    // One header, ten measurement items and four detail lines under each make 51. The commented
    // measurement, index 2 on 1 March, is filtered out; its comment would add a line.
    EXPECT_EQ(tree.GetCount(), 1u + 10u * 5u) << "the tree shows the filtered measurements";

    // A menu opened during a new entry cancels it and keeps the filter.
    ASSERT_TRUE(Choose(CVarnoqDlg::kSetDateRange));
    EXPECT_EQ(Panel().Text(B::kStartDate), "03/02/2026") << "the last entry is kept";
    ASSERT_TRUE(Choose(chart_id::kXBar));
    EXPECT_FALSE(m_window->InDateEntry());
    EXPECT_EQ(WorkingCount(), 10);

    // "Clear Dates" lets every date count again.
    m_window->UpdatePanelControls();
    ASSERT_TRUE(Panel().IsEnabled(B::kClear));
    Panel().Click(B::kClear);
    EXPECT_EQ(WorkingCount(), 30);
    // Runs the update handlers, so that the button's state is read after the filter has gone.
    m_window->UpdatePanelControls();
    EXPECT_FALSE(Panel().IsEnabled(B::kClear));
}

TEST_F(VarnoqPanelTest, FixtureFiltersApplyAtUpdate)
{
    OpenShaft();
    // The command is a toggle: this call switches the fixture filters on, and the same command at
    // the end of the test switches them off.
    ASSERT_TRUE(Choose(CVarnoqDlg::kActivateFixtures));
    EXPECT_TRUE(m_window->Document().Filter().fixturesOn);
    ASSERT_TRUE(Panel().IsEnabled(B::kFixture1));
    m_window->UpdatePanelControls();
    EXPECT_FALSE(Panel().IsEnabled(B::kUpdate)) << "every list at ANY: nothing to update";
    // The lists: NONE, ANY, then the fixtures in the order met.
    Panel().Select(B::kFixture1, 3);
    // Index 3 is the fourth entry: NONE is 0, ANY 1, "F1" 2 because the first measurement is on
    // it, and "F2" 3.
    EXPECT_EQ(Panel().Text(B::kFixture1), "F2");
    EXPECT_EQ(WorkingCount(), 30) << "a choice applies at Update";
    m_window->UpdatePanelControls();
    ASSERT_TRUE(Panel().IsEnabled(B::kUpdate));
    Panel().Click(B::kUpdate);
    // The odd indices from 1 to 29 are on "F2", half of the 30.
    EXPECT_EQ(WorkingCount(), 15);
    m_window->UpdatePanelControls();
    // With the choice applied, nothing is pending and the button goes grey again.
    EXPECT_FALSE(Panel().IsEnabled(B::kUpdate));

    // Switching fixtures off brings every measurement back.
    ASSERT_TRUE(Choose(CVarnoqDlg::kActivateFixtures));
    // Unlike a choice in a list, switching off takes effect without a click on Update.
    EXPECT_EQ(WorkingCount(), 30);
    EXPECT_FALSE(Panel().IsEnabled(B::kFixture1));
}

TEST_F(VarnoqPanelTest, HistogramCellsAndMovingWindowThroughTheirDialogs)
{
    OpenShaft();
    ASSERT_TRUE(Choose(chart_id::kHistogram));
    // One point per cell, at the default count of 10 as nothing is stored yet.
    EXPECT_EQ(m_window->Chart().State().points.size(), 10u);
    // Handlers are queued before the command that opens the dialog, because Choose returns only
    // after the dialog has closed.
    m_script.OnDialog(CValueEntryDlg::IDD, [](CDialogScript& d) {
        EXPECT_EQ(d.Text(CValueEntryDlg::kNote), VarnoqString(32813));
        // The fraction is cut off, not rounded: 12.7 becomes 12, as the stored value below shows.
        d.Type(CValueEntryDlg::kValue, "12.7");
        d.Click(IDOK);
    });
    ASSERT_TRUE(Choose(CVarnoqDlg::kHistogramCellCount));
    // The command has to store the count itself: VarnoqSettings::Save does not write this key.
    EXPECT_EQ(GetProfileInt("Varnoq", "Histogram Cnt", 0), 12);
    EXPECT_EQ(m_window->Chart().State().points.size(), 12u) << "the histogram is drawn again";

    m_script.OnDialog(CValueEntryDlg::IDD, [](CDialogScript& d) {
        // 4 is even and no valid window, so OK shows a note and leaves the dialog open; the same
        // handler can then go on and enter 5.
        d.Type(CValueEntryDlg::kValue, "4");
        d.Click(IDOK);
        EXPECT_EQ(d.Text(CValueEntryDlg::kNote), VarnoqString(205));
        d.Type(CValueEntryDlg::kValue, "5");
        d.Click(IDOK);
    });
    ASSERT_TRUE(Choose(CVarnoqDlg::kSetMovingAverage));
    // Like the cell count, this key is stored by the command and not by Save.
    EXPECT_EQ(GetProfileInt("Varnoq", "Moving Average Lookback", 0), 5);
    ASSERT_TRUE(Choose(chart_id::kMovingAverage));
    // The second row on the left shows the window length on this chart.
    EXPECT_EQ(m_window->Panel().values[1], "5");
}

TEST_F(VarnoqPanelTest, BatchPrintPrintsTheChartsChosenInTheHeader)
{
    // Histogram (bit 2), X-bar (bit 7), sigma (bit 8) and the X-bar and range page (bit 9).
    OpenShaft((1u << 2) | (1u << 7) | (1u << 8) | (1u << 9));
    // The range chart is not among the four to print, so finding it again at the end proves that
    // it was restored and not merely printed last.
    ASSERT_TRUE(Choose(chart_id::kRange));
    m_script.OnDialog(CPageSetupDlg::IDD, [](CDialogScript& d) {
        d.Type(CPageSetupDlg::kLeft, "1");
        d.Click(IDOK);
    });
    ASSERT_TRUE(Choose(CVarnoqDlg::kPageSetup));
    // Margins are kept in thousandths of the unit typed: 1 becomes 1000.
    EXPECT_EQ(m_window->Margins().left, 1000);

    const std::string pdf = testsupport::OutputDir() + "/varnoq_batch.pdf";
    // A PDF left by an earlier run would otherwise satisfy the check that the file exists.
    fs::remove(pdf);
    // The answer to the file dialog must be waiting before the print command asks for it.
    m_script.ChooseFile(pdf);
    ASSERT_TRUE(Choose(CVarnoqDlg::kBatchPrint));
    ASSERT_TRUE(fs::exists(pdf));
    EXPECT_EQ(m_window->CurrentChart(), chart_id::kRange) << "the chart shown before comes back";
    // pdfinfo and pdftotext must be installed, since a non-zero exit ends the test. The quotes
    // keep a path with spaces in one piece.
    ASSERT_EQ(std::system(("pdfinfo '" + pdf + "' > '" + pdf + ".info'").c_str()), 0);
    // The blanks belong to pdfinfo's column layout. Four chart bits are set, and each makes one
    // page.
    EXPECT_NE(Slurp(pdf + ".info").find("Pages:           4"), std::string::npos) << Slurp(pdf + ".info");
    // The layout option keeps words that share a printed line together, so a title can be found as
    // one string.
    ASSERT_EQ(std::system(("pdftotext -layout '" + pdf + "' '" + pdf + ".txt'").c_str()), 0);
    const std::string text = Slurp(pdf + ".txt");
    // One title for each of the four pages plus two labels, spelled exactly as they are printed,
    // including the doubled "Chart" and the blank after one bracket.
    for (const char* expected : {"[HistogramChart -> SHAFT 4]", "Cell Width", "Count", "[X-Bar ChartChart -> SHAFT 4]",
                                 "[Sigma ChartChart -> SHAFT 4]", "[ X-Bar and R Chart -> SHAFT 4]"}) {
        SCOPED_TRACE(expected);
        EXPECT_NE(text.find(expected), std::string::npos);
    }
}

// Ties the height given to the message line in the dialog template to the text it has to hold: a
// longer message or a lower line fails here.
TEST_F(VarnoqPanelTest, MessageLineHoldsTheLongestRunTestResult)
{
    OpenShaft();
    ControlTestFindings findings;
    // Fills every list with the twelve numbers 1, 4, 7 up to 34, more than the eight per test that
    // the template's height is planned for, so the message reaches its longest form.
    for (auto& points : findings.points)
        for (int i = 0; i < 12; ++i)
            points.push_back(3 * i + 1);
    const std::string message = ControlTestMessage(findings, 1);
    CWnd* line = m_window->PanelBar().GetDlgItem(static_cast<int>(B::kMessage));
    ASSERT_NE(line, nullptr);
    line->SetWindowText(message);
    CRect room;
    line->GetClientRect(&room);
    CClientDC dc(line);
    // The width is fixed to that of the control and the height starts at 0. DT_CALCRECT draws
    // nothing; with DT_WORDBREAK it extends the rectangle downwards to fit the wrapped text.
    CRect needed(0, 0, room.Width(), 0);
    dc.DrawText(message, &needed, DT_CALCRECT | DT_WORDBREAK | DT_CENTER | DT_NOPREFIX);
    EXPECT_LE(needed.Height(), room.Height()) << "wrapped into " << room.Width() << " pixels";
}

TEST_F(VarnoqPanelTest, BatchPrintWithoutChosenChartsSaysSo)
{
    OpenShaft();
    // OpenShaft left the flags at 0, so no chart is chosen. The answer is queued first because the
    // message box waits for it inside the command.
    m_script.AnswerMessageBox(IDOK);
    ASSERT_TRUE(Choose(CVarnoqDlg::kBatchPrint));
    EXPECT_NE(m_script.LastMessage().find("No charts are chosen"), std::string::npos);
}

// Measures both charts at the default limit, then again in a second window that starts with the
// other setting, on the same data.
TEST_F(VarnoqPanelTest, SixSigmaLimitsWidenTheRangeChartButNotTheXBarChart)
{
    OpenShaft();
    EXPECT_FALSE(CScriptedDriver::MenuItemEnabled(*m_window, CVarnoqDlg::kUseSixSigma))
        << "the limit comes from the \"Sigma Limits\" setting alone";
    ASSERT_TRUE(Choose(chart_id::kRange));
    // The distance from the centre line to this limit is three sigma, the yardstick for the
    // comparison at the end.
    const double ucl3 = m_window->Chart().State().upperControl.value;
    const double rBar = m_window->Chart().State().centre.value;
    ASSERT_TRUE(Choose(chart_id::kXBar));
    const double xbarUcl = m_window->Chart().State().upperControl.value;

    // The old window must go before the setting is written: it saves its own limit of 3 on
    // closing, which would overwrite the 5. The new window reads the profile when it opens.
    m_window.reset();
    WriteProfileInt("Varnoq", "Sigma Limits", 5); // any value but 3 means 6
    m_window = std::make_unique<CVarnoqDlg>();
    ASSERT_TRUE(m_window->CreateMainWindow());
    m_window->ShowWindow(SW_SHOWNORMAL);
    // The new window starts without data, so the same shaft is opened again to make the limits
    // comparable.
    OpenShaft();
    EXPECT_EQ(m_window->Settings().chart.sigmaLimit, 6);
    EXPECT_FALSE(CScriptedDriver::MenuItemEnabled(*m_window, CVarnoqDlg::kUseSixSigma));
    ASSERT_TRUE(Choose(chart_id::kXBar));
    EXPECT_DOUBLE_EQ(m_window->Chart().State().upperControl.value, xbarUcl) << "X-bar limits stay at 3 sigma";
    ASSERT_TRUE(Choose(chart_id::kRange));
    // UCL = R-bar + L sigma_R: twice as far from R-bar.
    EXPECT_NEAR(m_window->Chart().State().upperControl.value - rBar, 2 * (ucl3 - rBar), 1e-12);

    m_window.reset(); // the setting is kept when the window closes
    VarnoqSettings stored;
    stored.Load();
    EXPECT_EQ(stored.chart.sigmaLimit, 6);
    // The raw entry is read as well, because Load turns any value but 3 into 6: just this line
    // shows that closing replaced the 5 by 6.
    EXPECT_EQ(GetProfileInt("Varnoq", "Sigma Limits", 0), 6);
}

TEST_F(VarnoqPanelTest, EachHeaderSelectedGetsItsOwnChartAndTooFewSaySo)
{
    // Three features as a cell would collect them; the file stays for a look by hand.
    CVarnoqDb db;
    // Adds one feature to db. Values stay within 0.3 + 0.1 = 0.4 of the tolerance on either side
    // of nominal, so none is out of tolerance.
    auto add = [&db](const char* name, double nominal, double tol, int size, int count, int perDay) {
        auto* h = new CVarnoqObject;
        h->m_name = name;
        h->m_nominal = nominal;
        h->m_plusTol = tol;
        h->m_minusTol = -tol;
        h->m_subgroupSize = size;
        h->m_lookback = 25;
        // perDay spreads the measurements over days from 4 May and hours from 7:15: with 6 a day,
        // i = 13 falls on 6 May at 8:15. Indices 5, 22, 39 and 56 carry a comment, as far as count
        // reaches.
        for (int i = 0; i < count; ++i)
            h->AddMeasurement(nominal + tol * 0.3 * std::sin(i * 0.7) + tol * 0.1 * std::cos(i * 2.9),
                              i % 17 == 5 ? "Burr" : "", 0, COleDateTime(2026, 5, 4 + i / perDay, 7 + i % perDay, 15, 0),
                              i % 3 ? "Ann" : "Bo", "", i % 2 ? "F2" : "F1", "", "", i + 1);
        db.AddHeader(h);
    };
    add("BORE 1", 25.4, 0.02, 5, 60, 6);
    add("FLAT 2", 0.0, 0.005, 3, 30, 3);
    // Three measurements in subgroups of 2 give a single full subgroup, too few for an X-bar
    // chart.
    add("PIN 3", 6.0, 0.01, 2, 3, 3);
    const std::string path = testsupport::OutputDir() + "/varnoq_walk.VNQ";
    ASSERT_TRUE(db.Save(path).ok());
    m_window->OpenCommandLineDatabase(path);

    ASSERT_TRUE(m_window->SelectInTree("FLAT 2"));
    ASSERT_TRUE(Choose(chart_id::kXBar));
    EXPECT_EQ(m_window->PanelItemText(B::kSelection), "FLAT 2");
    // 30 / 3 subgroups; the lookback of 25 cuts nothing off.
    EXPECT_EQ(m_window->PanelItemText(B::kLeftValue + 1), "10");
    // The chart is not chosen again: selecting another header alone redraws it and refills the
    // panel.
    ASSERT_TRUE(m_window->SelectInTree("BORE 1"));
    EXPECT_EQ(m_window->PanelItemText(B::kSelection), "BORE 1");
    // 60 / 5 subgroups.
    EXPECT_EQ(m_window->PanelItemText(B::kLeftValue + 1), "12");
    EXPECT_EQ(m_window->Chart().State().points.size(), 12u);

    ASSERT_TRUE(m_window->SelectInTree("PIN 3"));
    // The points of "BORE 1" must be gone too, not left standing under the new name.
    EXPECT_TRUE(m_window->Chart().State().points.empty());
    EXPECT_FALSE(m_window->PanelItemText(B::kMessage).empty()) << "the message line says why";
    EXPECT_FALSE(CScriptedDriver::MenuItemEnabled(*m_window, chart_id::kXBar)) << "3 measurements, subgroups of 2";
    // Raw data needs no second subgroup and stays available.
    EXPECT_TRUE(CScriptedDriver::MenuItemEnabled(*m_window, chart_id::kRawData));
}
