// Run support and the offset plane: what the frame asks for after a feature, pause and
// continue, and a plane at a typed distance from the picked plane.
#include "model/feature_fields.h"
#include "model/feature_store.h"
#include "results/results_view.h"
#include "shell/mainframe.h"
#include "shell/program_files.h"
#include "machine/machine_link.h"
#include "shell/run_link.h"

#include "devices/simulated_tracking.h"
#include "model/data_array.h"
#include "model/ent_tp.h"
#include "model/global_data.h"
#include "model/globals.h"
#include "model/hit_tp.h"
#include "model/main_object.h"
#include "model/record_list.h"
#include "platform/ob_list.h"
#include "platform/profile.h"
#include "platform/string_table.h"
#include "platform/ui/app.h"
#include "platform/ui/frame_wnd.h"
#include "platform/ui/scripted_driver.h"
#include "shell/ambrit.h"
#include "support/header_texts.h"
#include "support/main_frame_test.h"
#include "support/run_engine_access.h"

#include <gtest/gtest.h>

#include <array>
#include <functional>
#include <memory>
#include <vector>

namespace {

// The application's main window: remembers every message posted to it.
class CPostedFrame : public CFrameWnd {
public:
    // Records commands and messages from 0x400 upwards, where the application's own numbers begin,
    // so painting and sizing do not clutter the list. Every message still goes on to the base
    // class.
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override
    {
        if (message == WM_COMMAND || message >= 0x400)
            posted.push_back({message, static_cast<unsigned>(wParam)});
        return CFrameWnd::WindowProc(message, wParam, lParam);
    }
    // Message number and wParam in order of arrival; lParam is not kept.
    std::vector<std::pair<unsigned, unsigned>> posted;
};

// Two windows are involved: the frame under test, and a plain main window that collects what is
// posted to the application's main window. Tests compare that collection with the posts they
// expect.
class CMainFrameCommandsTest : public testsupport::MainFrameTest {
protected:
    CMainFrameCommandsTest() : MainFrameTest("commands") {}
    void SetUp() override
    {
        m_frame->m_files->OnStartSession();
        ASSERT_TRUE(m_main.Create(nullptr, "main", WS_OVERLAPPEDWINDOW, CRect(0, 0, 300, 200)));
        // AfxGetMainWnd finds its window through this pointer, so from here on the frame's posts
        // arrive in the recording window.
        m_app.m_pMainWnd = &m_main;
    }
    void TearDown() override
    {
        // The application keeps a plain pointer to a member of this fixture, so it is cleared
        // before anything is torn down.
        m_app.m_pMainWnd = nullptr;
        MainFrameTest::TearDown();
    }
    // Posted messages reach the window only when the loop runs, hence the pump. The list is
    // emptied on each call, so a caller sees just what has come since the last one.
    std::vector<std::pair<unsigned, unsigned>> Posted()
    {
        AfxPumpMessages();
        auto posted = m_main.posted;
        m_main.posted.clear();
        return posted;
    }
    // Creates a plane and adds it to the program. The point also serves as the location, so no
    // coordinate conversion is involved, and the current format flags are copied in, so a test
    // must choose its units before calling this.
    ent_tp* AddPlane(const double point[3], const double normal[3])
    {
        PlaneFields fields;
        fields.point = point;
        fields.normal = normal;
        fields.location = point;
        fields.creationCode = 'M';
        fields.format = g_formatFlags;
        fields.planeCode = '8';
        ent_tp* plane = m_frame->m_store.CreatePlaneFeature(fields);
        return m_frame->m_store.AddFeature(plane);
    }

    CWinApp m_app;
    CPostedFrame m_main;
};

using Posts = std::vector<std::pair<unsigned, unsigned>>;

// Each row puts the engine in one state, completes a feature and compares the posts and the step's
// state. A request to measure again, remaining single steps, an open target dialog and a pause
// each hold the step; running or having no run finishes it, but only a run posts 0x403 for the
// next step.
TEST_F(CMainFrameCommandsTest, AfterAFeatureTheRunGoesOnAsItsStateSays)
{
    struct Case {
        const char* name;
        bool remeasure;
        int singleSteps;
        bool target;
        bool paused;
        int runState;
        Posts posts;
        bool finished;
    };
    const Case cases[] = {
        {"measure again", true, 0, false, false, 1, {}, false},
        {"single steps left", false, 2, false, false, 1, {{0x401, 0}}, false},
        {"target dialog open", false, 0, true, false, 1, {}, false},
        {"paused", false, 0, false, true, 1, {}, false},
        {"running", false, 0, false, false, 1, {{0x403, 0}}, true},
        {"no run", false, 0, false, false, 0, {}, true},
    };
    RunEngine& engine = m_frame->m_run->engine;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The cases that hold the step come before those that finish it, so each holding
        // case shows that it leaves the step unfinished.
        if (!c.finished) {
            ASSERT_FALSE(engine.State().stepFinished);
        }
        // Must come before the pause below, because pause/continue does nothing while no run is
        // on.
        SetRunning(engine.Context(), c.runState != 0);
        if (c.remeasure)
            engine.RequestRemeasure();
        // Set through the test access class in every row, so that the count left by one row does
        // not hold the next.
        RunEngineTestAccess::SetSingleStepsLeft(engine, c.singleSteps);
        RunEngineTestAccess::SetTargetDialogOpen(engine, c.target);
        if (c.paused)
            engine.OnPauseContinue(); // the operator's pause
        m_frame->m_machine->Session().Complete();
        m_frame->m_machine->Session().SetCommand(cmd::kMeasurePlane);
        m_frame->m_machine->Session().SetRequiredHits(4);
        // No real count is negative, so -1 works as a marker: if it is still there afterwards,
        // nobody has written a new prompt.
        m_frame->m_machine->SetHitsToGo(-1);
        // One hit of the four required is present, so an empty list later shows that the hits were
        // dropped.
        m_frame->m_machine->Session().AddHit(hit_tp());
        m_frame->m_run->engine.AdvanceAfterFeature();
        EXPECT_EQ(m_frame->m_machine->HitsToGo(), -1) << "the completion waits for the event loop";
        // Collecting the posts also runs the event loop, and the delayed completion with it. The
        // checks below depend on that, so they cannot move above this line.
        EXPECT_EQ(Posted(), c.posts);
        // Measuring again completes the feature anew: the prompt asks for all its hits.
        EXPECT_EQ(m_frame->m_machine->HitsToGo(), c.remeasure ? 4 : -1);
        EXPECT_EQ(m_frame->m_run->engine.State().stepFinished, c.finished);
        // The request is used up by the one feature it was made for; left set, it would make the
        // following rows measure again too.
        EXPECT_FALSE(m_frame->m_run->engine.State().remeasureRequest);
        if (c.remeasure || c.singleSteps) {
            EXPECT_TRUE(m_frame->m_machine->Session().Hits().empty()) << "the hits are let go";
        }
        if (c.paused) {
            EXPECT_EQ(m_frame->GetStatusText(), LoadString(801));
            // The held step is finished only now. The posts were emptied above, so 0x403 must come
            // from this call.
            engine.OnPauseContinue(); // Continue: the next step
            EXPECT_EQ(Posted(), (Posts{{0x403, 0}}));
        }
    }
    // Leaves the session without hits or a command, so nothing from the last row is still in
    // progress at teardown.
    m_frame->m_machine->Session().Complete();
    m_frame->m_machine->Session().SetCommand(0);
    SetRunning(m_frame->m_run->engine.Context(), false);
}

// The same call pauses and continues, depending on the current state. Without a run it is ignored,
// the first call in a run pauses without posting, and the next one finishes the step and posts
// 0x403.
TEST_F(CMainFrameCommandsTest, PauseAndContinueOnlyDuringARun)
{
    m_frame->m_run->engine.OnPauseContinue();
    EXPECT_FALSE(m_frame->m_run->engine.State().paused) << "no run: nothing to pause";
    SetRunning(m_frame->m_run->engine.Context(), true);
    m_frame->m_run->engine.OnPauseContinue();
    EXPECT_TRUE(m_frame->m_run->engine.State().paused);
    EXPECT_EQ(Posted(), Posts{});
    m_frame->m_run->engine.OnPauseContinue();
    EXPECT_FALSE(m_frame->m_run->engine.State().paused);
    EXPECT_TRUE(m_frame->m_run->engine.State().stepFinished);
    EXPECT_EQ(Posted(), (Posts{{0x403, 0}}));
    SetRunning(m_frame->m_run->engine.Context(), false);
}

// Covers both results: different ids pass silently, equal ids bring up the refusal text.
TEST_F(CMainFrameCommandsTest, RepeatedActionIsRefused)
{
    EXPECT_FALSE(m_frame->RefuseRepeatedAction(10041, 10042));
    EXPECT_TRUE(m_script.MessageBoxes().empty());
    EXPECT_TRUE(m_frame->RefuseRepeatedAction(10042, 10042));
    EXPECT_EQ(m_script.LastMessage(), LoadString(1306));
}

TEST_F(CMainFrameCommandsTest, OffsetPlaneMovesTowardsTheAxisSideOfTheDistance)
{
    struct Case { const char* name; double normal[3]; const char* typed; bool metric; double z; };
    const Case cases[] = {
        {"normal up, positive", {0, 0, 1}, "0.5", false, 1.5},
        {"normal down, positive still moves up", {0, 0, -1}, "0.5", false, 1.5},
        {"normal down, negative moves down", {0, 0, -1}, "-0.25", false, 0.75},
        {"millimetres typed", {0, 0, 1}, "12.7", true, 1.5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Set before the base is made, since AddPlane copies the flags and the dialog's value is
        // converted by them.
        g_formatFlags.SetFormat(formatbit::kMetric, c.metric);
        const double point[3] = {2.0, 3.0, 1.0};
        ent_tp* base = AddPlane(point, c.normal);
        // A pick name carries the feature id multiplied by 10000; the command divides it out
        // again.
        m_frame->m_resultsView->m_pickNames = {base->GetId() * 10000};
        // Queued before the command runs, because the command waits in this dialog until OK is
        // clicked.
        m_script.OnDialog(844, [&](CDialogScript& d) {
            d.Type(5022, c.typed);
            d.Click(IDOK);
        });
        m_frame->OnConstructOffsetPlane();
        EXPECT_TRUE(m_script.Errors().empty());
        const auto* plane = static_cast<const ent_tp*>(m_frame->m_store.Program()->m_featureList->GetTail());
        // If the command had given up, the last feature would still be the base. Asserting this
        // first keeps the checks below from reading the wrong plane.
        ASSERT_NE(plane, base);
        EXPECT_EQ(plane->m_kind, Kind::Plane);
        const double tolerance = 1e-12;
        EXPECT_NEAR(plane->m_geometry.plane.point[2], c.z, tolerance);
        EXPECT_NEAR(plane->m_geometry.plane.point[0], 2.0, tolerance);
        EXPECT_EQ(plane->m_constructionCode, 'O');
        EXPECT_EQ(plane->m_creationCode, 'C');
        ASSERT_NE(plane->m_attributes, nullptr);
        // The stored distance is signed and in inches, also for the row typed in millimetres: 1.5
        // - 1.0 gives 0.5.
        EXPECT_NEAR(plane->m_attributes->GetScalar(40276), c.z - 1.0, tolerance);
        EXPECT_EQ(plane->m_attributes->GetScalar(1268), static_cast<double>(base->GetId()));
        // Each row has its own base, so exactly one reference is expected every time.
        EXPECT_EQ(base->m_referenceCount, 1);
    }
    // The format flags are global, so the last row's millimetres must not stay on.
    g_formatFlags.SetFormat(formatbit::kMetric, false);
}

// Refusals must leave the program as long as it was. No pick and two picks end before the dialog,
// while a single line is refused only after it.
TEST_F(CMainFrameCommandsTest, OffsetPlaneNeedsOnePickedPlane)
{
    const double point[3] = {0, 0, 1};
    const double up[3] = {0, 0, 1};
    ent_tp* a = AddPlane(point, up);
    ent_tp* b = AddPlane(point, up);
    const double end[3] = {3, 0, 1};
    LineFields fields;
    fields.kind = Kind::Line;
    fields.first = point;
    fields.second = end;
    fields.location = point;
    fields.creationCode = 'M';
    fields.format = g_formatFlags;
    fields.planeCode = '2';
    ent_tp* line = m_frame->m_store.AddFeature(m_frame->m_store.CreateLineOrPlaneFeature(fields));
    ASSERT_NE(line, nullptr);
    // Counted after the line has been added, so any growth from here on comes from the command.
    const int count = m_frame->m_store.Program()->m_featureList->GetCount();
    struct Case { const char* name; std::vector<std::uint32_t> picks; };
    const Case cases[] = {{"no pick", {}},
                          {"two picks", {a->GetId() * 10000, b->GetId() * 10000}},
                          {"a line", {line->GetId() * 10000}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        m_frame->m_resultsView->m_pickNames = c.picks;
        // The kind of the picked feature is checked after the distance has been typed, so even the
        // line brings up the dialog and needs an answer.
        if (c.picks.size() == 1)
            m_script.OnDialog(844, [](CDialogScript& d) {
                d.Type(5022, "1");
                d.Click(IDOK);
            });
        m_frame->OnConstructOffsetPlane();
        EXPECT_EQ(m_frame->m_store.Program()->m_featureList->GetCount(), count);
    }
    EXPECT_TRUE(m_script.Errors().empty());
}

// Checks the count returned for a working undo, then that the loop ends when an undo reports
// failure or reports success without removing anything.
TEST_F(CMainFrameCommandsTest, UndoBackToAFeatureStopsWhenNothingIsRemoved)
{
    const double point[3] = {0, 0, 1};
    const double up[3] = {0, 0, 1};
    for (int i = 0; i < 5; ++i)
        AddPlane(point, up); // features 1 to 5
    CObList& list = *m_frame->m_store.Program()->m_featureList;
    const int all = list.GetCount();
    // RemoveTail only unlinks the element and hands it over, so it has to be deleted here.
    auto removeLast = [&list] {
        delete list.RemoveTail();
        return true;
    };
    // Removes 5 and then 4, so 3 is the last feature for the rest of the test.
    EXPECT_EQ(UndoFeaturesBackTo(m_frame->m_store.Program(), 4, removeLast), 2);
    EXPECT_EQ(list.GetCount(), all - 2);
    EXPECT_EQ(static_cast<const ent_tp*>(list.GetTail())->m_featureNumber, 3);
    // Feature 3 is already before 9, so the undo is not called at all.
    EXPECT_EQ(UndoFeaturesBackTo(m_frame->m_store.Program(), 9, removeLast), 0) << "nothing at or after 9";

    struct Case { const char* name; std::function<bool()> undo; };
    const Case cases[] = {{"an undo that fails", [] { return false; }},
                          {"an undo that removes nothing", [] { return true; }}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        int calls = 0;
        // Number 1 lies before the last feature, 3, so the loop does start; the count of calls
        // then shows that it gave up after one try.
        EXPECT_EQ(UndoFeaturesBackTo(m_frame->m_store.Program(), 1, [&] { ++calls; return c.undo(); }), 0);
        EXPECT_EQ(calls, 1) << "the loop ends instead of trying the same element again";
        EXPECT_EQ(list.GetCount(), all - 2);
    }
}

// Calls the report three times: without the setting, with it, and with an empty title. Only the
// second call may add a run.
TEST_F(CMainFrameCommandsTest, FinishedRunIsReportedToTracking)
{
    CSimulatedTracking control;
    CAmbrit tracking;
    tracking.Attach(&control);
    tracking.Activate();
    // The frame gets a plain pointer to a local object, so it has to be reset before this function
    // ends.
    m_frame->m_ambrit = &tracking;
    m_frame->m_files->m_titlePath = m_dir + "/Bracket 7.PDX";
    m_frame->m_run->host.m_runStartTime = 1700000000;
    testsupport::SetHeaderText(ReportHeaderTexts::kOperator, "Mia");
    testsupport::SetHeaderText(ReportHeaderTexts::kSerialNumber, "42");
    testsupport::SetHeaderText(ReportHeaderTexts::kText7, "nest 1");

    m_frame->m_run->host.ReportRunToAmbrit();
    EXPECT_TRUE(control.GetRuns().empty()) << "tracking is off without QX";

    // Takes effect without a restart, as the next call already reports the run.
    WriteProfileInt("SYSTEM SETTINGS", "QX", 1);
    m_frame->m_run->host.ReportRunToAmbrit();
    ASSERT_EQ(control.GetRuns().size(), 1u);
    const STrackedRun& run = control.GetRuns().front();
    // The program name is the file name of the title path without folder and extension.
    EXPECT_EQ(run.programName, "Bracket 7");
    EXPECT_EQ(run.start.GetTime(), 1700000000);
    // The test sets only the start time; the end time comes from the report call itself.
    EXPECT_EQ(run.end.GetTime(), m_frame->m_run->host.m_runEndTime);
    EXPECT_GE(run.end.GetTime(), run.start.GetTime());
    // The order is fixed: text 7 first, then two texts left empty here, then operator and serial
    // number.
    EXPECT_EQ(run.texts, (std::array<std::string, 5>{"nest 1", "", "", "Mia", "42"}));

    m_frame->m_files->m_titlePath.clear();
    m_frame->m_run->host.ReportRunToAmbrit();
    // Still the one run from before, so the call added nothing.
    EXPECT_EQ(control.GetRuns().size(), 1u) << "an untitled program is not tracked";
    m_frame->m_ambrit = nullptr;
    // Detached while both objects still exist, so the tracking object holds no pointer to the
    // simulated control when they are destroyed.
    tracking.Attach(nullptr);
}

} // namespace
