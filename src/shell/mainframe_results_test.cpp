// The frame's results methods: showing features, ending an insertion, rebuilding, and
// recording program steps into the program.
#include "machine/machine_link.h"
#include "model/feature_store.h"
#include "results/results_view.h"
#include "shell/mainframe.h"

#include "model/ent_tp.h"
#include "model/global_data.h"
#include "model/globals.h"
#include "model/main_object.h"
#include "model/pmac_array.h"
#include "model/pmac_pt.h"
#include "model/settings_globals.h"
#include "model/tol_tp.h"
#include "platform/ob_list.h"
#include "results/result_globals.h"
#include "results/result_win.h"
#include "support/main_frame_test.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

namespace {

// Drives the results view with a list that the fixture owns, without a results window opened by
// the frame. Tests store points, call the view and read back the list lines, the counters and the
// program.
class MainFrameResultsTest : public testsupport::MainFrameTest {
protected:
    MainFrameResultsTest() : MainFrameTest("results") {}
    void SetUp() override
    {
        // These globals outlive a test, so they are reset here and again in TearDown.
        ResetResultGlobals();
        // Four decimals make 1.5 appear as "1.5000", the text that the first test looks for.
        g_inchPrecision[0] = 4;
        g_anglePrecision[0] = 2;
        g_globalData.Display().SetPrecision(4);
        m_frame->m_resultsView->m_resultWin = &m_list;
        // Every program starts with its header record, which the list does not show.
        m_frame->m_store.AddFeature(m_frame->m_store.CreateHeaderRecord());
    }
    void TearDown() override
    {
        // The list belongs to the fixture, so the view lets go of it before the base class's
        // teardown runs.
        m_frame->m_resultsView->m_resultWin = nullptr;
        ResetResultGlobals();
        MainFrameTest::TearDown();
    }

    // An X-axis point at x, stored in the program.
    ent_tp* StorePoint(double x)
    {
        auto* f = new ent_tp;
        f->m_kind = Kind::Point;
        f->m_creationCode = 'M';
        f->m_planeCode = '6';
        f->m_location[0] = x;
        // Numbers come from the store, so the first two points of a test are features 1 and 2. The
        // insertion test relies on this.
        f->m_featureNumber = m_frame->m_store.TakeNextFeatureNumber();
        m_frame->m_store.AssignFeatureId(*f);
        return m_frame->m_store.AddFeature(f);
    }

    // Reads the step part of the geometry, so it is meant for program step records only.
    std::string Step(const ent_tp& step) const
    {
        return std::string(step.m_geometry.step.text);
    }

    CResultWin m_list;
};

TEST_F(MainFrameResultsTest, ShowsAFeatureAndRemembersItsCommand)
{
    ent_tp* point = StorePoint(1.5);
    m_frame->m_machine->Session().SetCommand(10051);
    m_frame->m_resultsView->ShowFeatureResult(point);
    ASSERT_EQ(m_list.GetCount(), 3);
    // Item data is the feature number times 10000, so feature 1 gives 10000.
    EXPECT_EQ(m_list.GetItemData(0), point->m_featureNumber * 10000);
    EXPECT_NE(m_list.GetText(1).find("1.5000"), std::string::npos);
    EXPECT_EQ(m_frame->m_resultsView->m_lastCommand, 10051);

    // A deleted feature has to reset the remembered command to 0, even though it was 10051 after
    // the call before.
    point->m_formatFlags.SetFormat(formatbit::kDeleted);
    m_frame->m_resultsView->ShowFeatureResult(point);
    EXPECT_EQ(m_frame->m_resultsView->m_lastCommand, 0);
}

// The feature is missing in the first call and the list in the other two. Each must return quietly
// and leave the fixture's list empty.
TEST_F(MainFrameResultsTest, ShowsNothingWithoutAListOrAFeature)
{
    ent_tp* point = StorePoint(1.5);
    m_frame->m_resultsView->ShowFeatureResult(nullptr);
    m_frame->m_resultsView->m_resultWin = nullptr;
    m_frame->m_resultsView->ShowFeatureResult(point);
    m_frame->m_resultsView->RebuildResultList(false, false);
    EXPECT_EQ(m_list.GetCount(), 0);
}

TEST_F(MainFrameResultsTest, EndsAnInsertionByRebuildingOnce)
{
    StorePoint(1.0);
    ent_tp* second = StorePoint(2.0);
    // Inserts after feature 1. While this is active, showing a feature rebuilds the whole list
    // instead of adding lines to its end.
    m_frame->m_store.BeginInsertion(1, nullptr, nullptr, nullptr, nullptr);
    // PCS 3 has to be selected before FollowInsertion, which puts the current one aside and
    // changes to 0. Ending the insertion brings 3 back.
    Pcs().Select(3);
    Pcs().FollowInsertion(0); // PCS 3 is kept while the insertion measures in the machine's
    m_frame->m_machine->Session().SetCommand(10051);
    m_frame->m_resultsView->ShowFeatureResult(second);
    EXPECT_FALSE(m_frame->m_store.IsInserting());
    EXPECT_EQ(m_frame->m_store.InsertAfterNumber(), 0);
    EXPECT_EQ(Pcs().Current(), 3);
    EXPECT_EQ(Pcs().KeptForInsertion(), -1) << "the next insertion keeps the PCS current then";
    // The command is handed on once the rebuild is done: 10051 becomes the last command and the
    // current one is cleared.
    EXPECT_EQ(m_frame->m_machine->Session().Command(), 0);
    EXPECT_EQ(m_frame->m_resultsView->m_lastCommand, 10051);
    // Both points once each, as a rebuild shows them.
    int featureLines = 0;
    // The expected 4 is two such lines for each of the two points, so a point shown a second time
    // would raise it.
    for (int i = 0; i < m_list.GetCount(); ++i)
        if (m_list.GetItemData(i) == 10000 || m_list.GetItemData(i) == 20000)
            ++featureLines;
    EXPECT_EQ(featureLines, 4);
}

TEST_F(MainFrameResultsTest, RebuildCountsTheZonesOfTheProgram)
{
    ent_tp* point = StorePoint(1.5);
    point->m_tolList = new CObList;
    auto* tol = new tol_tp;
    // The point lies at 1.5 against a value of 1.0 with limits of 0.1 either way. It is 0.5 off,
    // so it is outside them.
    tol->m_letter = 'X';
    tol->m_value = 1.0;
    tol->m_plus = 0.1;
    tol->m_minus = -0.1;
    tol->m_flag = 1;
    point->m_tolList->AddTail(tol);
    StorePoint(2.0);
    m_frame->m_resultsView->RebuildResultList(true, false);
    // Counter 0 takes in both points but not the header record, and counter 4 only the point
    // outside its limits.
    EXPECT_EQ(m_frame->m_resultsView->m_zoneCounters[0], 2);
    EXPECT_EQ(m_frame->m_resultsView->m_zoneCounters[4], 1);
    // Redrawing must be on again afterwards, or the list would stop showing changes.
    EXPECT_TRUE(m_list.IsRedrawOn());
}

TEST_F(MainFrameResultsTest, RecordsProgramSteps)
{
    StorePoint(1.0);
    // The value is a mask of axes: 5 = 1 + 4 selects X and Z, hence the text "X Z Origin Set".
    ent_tp* step = m_frame->m_resultsView->AddProgramStep(1118, 5.0, std::string());
    ASSERT_NE(step, nullptr);
    EXPECT_EQ(step->m_kind, Kind::ProgramStep);
    EXPECT_EQ(step->m_geometry.step.subId, 135);
    EXPECT_EQ(Step(*step), "X Z Origin Set");
    EXPECT_EQ(step->m_creationCode, 'C');
    EXPECT_EQ(step->m_featureNumber, m_frame->m_store.LastFeatureNumber());
    EXPECT_EQ(m_frame->m_store.Program()->m_featureList->GetTail(), step);
    EXPECT_EQ(m_frame->m_resultsView->m_lastCommand, 1118);
}

TEST_F(MainFrameResultsTest, RefusesCodesAndValuesWithoutAStep)
{
    StorePoint(1.0);
    // A refused step must leave the program as it was, so the count is compared after each case.
    const int before = m_frame->m_store.Program()->m_featureList->GetCount();
    struct Case {
        const char* name;
        int code;
        double value;
    };
    // Mask 9 = 8 + 1 has a bit beyond the three axes, whose highest mask is 7. The other values
    // have no step either.
    const Case cases[] = {
        {"form code without a step", 10636, 0.001},
        {"angularity", 10638, 0.001},
        {"origin mask 9", 1118, 9.0},
        {"orientation 5", 1116, 5.0},
        {"PCS entry 1000", 1115, 1000.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(m_frame->m_resultsView->AddProgramStep(c.code, c.value, std::string()), nullptr);
        EXPECT_EQ(m_frame->m_store.Program()->m_featureList->GetCount(), before);
    }
}

TEST_F(MainFrameResultsTest, EstablishingPcs1MovesStoredPathsIntoIt)
{
    ent_tp* point = StorePoint(1.0);
    point->m_motionPath = new CPmacArray;
    auto* motion = new CPmacPt(CPmacPt::typeMeasured);
    motion->m_position[0] = 5.0;
    point->m_motionPath->Add(motion);
    // PCS 1 has its origin at X = 2 and axes parallel to the machine's, so a position of 5 becomes
    // 5 - 2 = 3.
    Pcs().Build(1).m_serial = 1;
    Pcs().Build(1).m_origin[0] = 2.0;
    for (int i = 0; i < 3; ++i)
        Pcs().Build(1).m_axes[i][i] = 1.0;
    // The paths are converted to the current system, so PCS 1 must be selected before the step is
    // added.
    Pcs().Select(1);
    ASSERT_NE(m_frame->m_resultsView->AddProgramStep(1115, 1.0, std::string()), nullptr);
    EXPECT_EQ(motion->m_pcs, 1);
    EXPECT_DOUBLE_EQ(motion->m_position[0], 3.0);
}

} // namespace
