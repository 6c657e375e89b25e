// The main window's results view commands: scrolling, the program-wide display modes and
// their steps, the out-of-tolerance and hit switches, the diagnostic listing, the font size.
#include "model/feature_store.h"
#include "model/step_table.h"
#include "results/results_view.h"
#include "shell/mainframe.h"

#include "model/ent_tp.h"
#include "model/global_data.h"
#include "model/globals.h"
#include "model/main_object.h"
#include "model/settings_globals.h"
#include "platform/ob_list.h"
#include "platform/profile.h"
#include "platform/text.h"
#include "platform/ui/scripted_driver.h"
#include "results/result_globals.h"
#include "results/result_win.h"
#include "support/main_frame_test.h"
#include "support/test_paths.h"

#include <gtest/gtest.h>

namespace {

// Each test runs against a frame whose results view writes into the fixture's own list, so rows
// can be read back without a results window. SetUp clears the shared result globals, attaches the
// list and stores a header record; TearDown undoes this before the base class takes the frame
// apart. Record counts in the tests therefore include the header.
class ResultsViewTest : public testsupport::MainFrameTest {
protected:
    ResultsViewTest() : MainFrameTest("results-view") {}
    void SetUp() override
    {
        // The recovery copy the refresh writes goes to a scratch folder.
        g_inspectionDir = testsupport::MakeTempDir("results-view-parts");
        // The result globals outlive a test, so they are reset on both sides: here against
        // leftovers from earlier tests, in TearDown for the tests that follow.
        ResetResultGlobals();
        // The two precisions differ on purpose: the mode switch test tells inch from metric by
        // reading 4 or 3 decimals.
        g_inchPrecision[0] = 4;
        g_metricPrecision[0] = 3;
        m_frame->m_resultsView->AttachResultList(&m_list);
        m_frame->m_store.AddFeature(m_frame->m_store.CreateHeaderRecord());
    }
    void TearDown() override
    {
        // The view holds a pointer to a member of this fixture, so it must let go of it before the
        // base teardown runs.
        m_frame->m_resultsView->AttachResultList(nullptr);
        ResetResultGlobals();
        MainFrameTest::TearDown();
    }

    const ent_tp& LastRecord() const
    {
        // The cast is unchecked and the tail must exist. The header stored in SetUp guarantees at
        // least one record.
        return *static_cast<const ent_tp*>(m_frame->m_store.Program()->m_featureList->GetTail());
    }

    CResultWin m_list;
};

TEST_F(ResultsViewTest, ScrollsTheList)
{
    struct Case {
        const char* name;
        int lines;
        int top;
        unsigned command;
        int expected;
    };
    // The expected values rest on a page of 15 rows: the end of 40 lines puts row 25 on top (40 -
    // 15), page up goes from 20 to 5 and page down from 5 to 20. Results below zero stop at 0, as
    // with page up from 10 or the end of a list of 10 lines, which fits on one page.
    const Case cases[] = {
        {"end of 10 lines", 10, 0, 1005, 0}, {"end of 40 lines", 40, 0, 1005, 25},
        {"up at the top", 40, 0, 40205, 0},  {"down", 40, 3, 40206, 4},
        {"page up", 40, 20, 40207, 5},       {"page up near the top", 40, 10, 40207, 0},
        {"page down", 40, 5, 40208, 20},     {"home", 40, 30, 40209, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The list is shared by the cases, so each one starts by emptying it.
        m_list.RemoveAllLines();
        for (int i = 0; i < c.lines; ++i)
            m_list.AddLine(Format("line %d", i), 0, 0);
        m_list.SetTopIndex(c.top);
        EXPECT_TRUE(m_frame->m_resultsView->OnScrollResults(c.command));
        EXPECT_EQ(m_list.GetTopIndex(), c.expected);
    }
}

TEST_F(ResultsViewTest, RecordsEachModeSwitchAsAShownStep)
{
    g_globalData.Display().SetPrecision(4);
    m_frame->m_resultsView->m_lastCommand = 77;
    m_frame->m_resultsView->OnToggleInchMetric();
    EXPECT_TRUE(g_formatFlags.IsBitSet(0));
    EXPECT_EQ(g_globalData.Display().Precision(), 3);
    // A mode switch is also a program step: the tail record shows that the toggle was stored, and
    // the list row checked below shows that it was displayed.
    EXPECT_EQ(LastRecord().m_geometry.step.subId, ToInt(StepId::kMetricOn));
    EXPECT_STREQ(LastRecord().m_geometry.step.text, "Switched To MM");
    ASSERT_GE(m_list.GetCount(), 1);
    EXPECT_NE(m_list.GetText(0).find("Switched To MM"), std::string::npos);

    m_frame->m_resultsView->OnToggleInchMetric();
    EXPECT_FALSE(g_formatFlags.IsBitSet(0));
    EXPECT_EQ(g_globalData.Display().Precision(), 4);
    EXPECT_EQ(LastRecord().m_geometry.step.subId, ToInt(StepId::kMetricOff));
    // The header plus one step for each of the two switches makes 3; switching back adds a step
    // and does not remove the first one.
    EXPECT_EQ(m_frame->m_store.Program()->m_featureList->GetCount(), 3);

    m_frame->m_resultsView->OnToggleCartesianPolar();
    EXPECT_TRUE(g_formatFlags.IsBitSet(1));
    EXPECT_EQ(LastRecord().m_geometry.step.subId, ToInt(StepId::kPolarOn));
    m_frame->m_resultsView->OnToggleDmsDecimal();
    EXPECT_TRUE(g_formatFlags.IsBitSet(11));
    EXPECT_EQ(LastRecord().m_geometry.step.subId, ToInt(StepId::kDmsOn));
    m_frame->m_resultsView->OnToggleDmsDecimal();
    EXPECT_EQ(LastRecord().m_geometry.step.subId, ToInt(StepId::kDmsOff));
}

TEST_F(ResultsViewTest, SwitchesTheScreenAndTheListModes)
{
    m_frame->m_resultsView->OnResultsScreenMode(230);
    EXPECT_FALSE(g_globalData.Display().FullScreen());
    m_frame->m_resultsView->OnResultsScreenMode(10146);
    EXPECT_TRUE(g_globalData.Display().FullScreen());
    // Full screen is already on here, so this checks that command 40222 does not turn it off.
    m_frame->m_resultsView->OnResultsScreenMode(40222);
    EXPECT_TRUE(g_globalData.Display().FullScreen());
    m_frame->m_resultsView->OnToggleOotOnly();
    EXPECT_TRUE(g_globalData.Print().OutOfTolOnly());
    m_frame->m_resultsView->OnShowHits(228);
    EXPECT_TRUE(g_globalData.Display().HitsShown());
    m_frame->m_resultsView->OnShowHits(10176);
    EXPECT_FALSE(g_globalData.Display().HitsShown());
}

TEST_F(ResultsViewTest, ListsTheFeatureListAndComesBack)
{
    auto* point = new ent_tp;
    point->m_kind = Kind::Point;
    point->m_creationCode = 'M';
    point->m_planeCode = '6';
    point->m_featureNumber = 1;
    // The program's list keeps this pointer, so the test does not delete the point.
    m_frame->m_store.AddFeature(point);
    m_frame->m_resultsView->OnToggleFeatureListDump();
    EXPECT_TRUE(g_featureListDump);
    ASSERT_EQ(m_list.GetCount(), 2);
    // Searching backwards from position 0 can match only at the start, so this is a prefix test
    // and the rest of the header's row is left open.
    EXPECT_EQ(m_list.GetText(0).rfind("Position: 0 16384 ", 0), 0u);
    EXPECT_EQ(m_list.GetText(1), "Position: 1 1 +X Point ");
    EXPECT_EQ(m_list.GetItemData(1), m_list.GetItemData(0) + 1);
    m_frame->m_resultsView->OnToggleFeatureListDump();
    EXPECT_FALSE(g_featureListDump);
    ASSERT_GE(m_list.GetCount(), 1);
    // Back in the normal listing the item data is the feature number times 10000, so 10000 belongs
    // to feature 1. The jump to a feature divides by 10000 to find its row.
    EXPECT_EQ(m_list.GetItemData(0), 10000);
}

TEST_F(ResultsViewTest, AsksAboutTheFontSizeOnlyWhenItChanges)
{
    CScriptedDriver script;
    m_frame->m_resultsView->OnReportFontSize(707);
    // The default of 0 makes a missing entry fail the check instead of passing for a stored size.
    EXPECT_EQ(GetProfileInt("SYSTEM SETTINGS", "Dspl font size", 0), 150);
    ASSERT_EQ(script.MessageBoxes().size(), 1u);
    EXPECT_EQ(script.MessageBoxes()[0].text,
              "The change to the Display Font size will take effect after PORDAN is restarted.");
    // Choosing the size already stored must not ask again, so the count stays at 1; the change to
    // 706 below raises it to 2.
    m_frame->m_resultsView->OnReportFontSize(707);
    EXPECT_EQ(script.MessageBoxes().size(), 1u);
    m_frame->m_resultsView->OnReportFontSize(706);
    EXPECT_EQ(GetProfileInt("SYSTEM SETTINGS", "Dspl font size", 0), 120);
    EXPECT_EQ(script.MessageBoxes().size(), 2u);
}

} // namespace
