/*
 * Drives the run engine through stored part programs and checks how it moves from phase to phase.
 * The engine asks for each next step with a message that the scripted host keeps in m_messages,
 * and Deliver hands such messages back, so a test decides exactly how far a run gets. Measuring is
 * played by a fake session: a test adds hits and calls AdvanceAfterFeature, as if the feature were
 * complete. Expectations are read from the host's logs, the session's started commands and the
 * engine's phase and context. Option, format, stylus and coordinate-system state is global and
 * shared with the engine, so a test sets what it depends on before the run starts.
 */
#include "machine/run/run_engine.h"

#include "controls/user_prompt_dlg.h"
#include "machine/controller/jostrel.h"
#include "model/pmac_array.h"
#include "model/pmac_pt.h"
#include "machine/run/run_test_host.h"
#include "model/ent_tp.h"
#include "model/feature_kinds.h"
#include "model/global_data.h"
#include "model/main_object.h"
#include "model/globals.h"
#include "model/step_table.h"
#include "model/view_tp.h"
#include "model/option_bits.h"
#include "model/stylus_db.h"
#include "model/stylus_tp.h"
#include "platform/profile.h"
#include "platform/ui/scripted_driver.h"
#include "platform/ui/wnd.h"
#include "support/test_paths.h"

#include "machine/machine_test_support.h"
#include "support/fake_measuring_session.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <utility>

using runtest::MeasuredFeature;
using runtest::ProgramStep;
using runtest::ScriptedRunHost;

namespace {

// Turns a phase into text so that a failed EXPECT_STREQ shows words instead of enumerator numbers.
// The switch has no default, which lets a compiler warn when a new phase is not listed; such a
// value would come out as "?" at run time.
const char* PhaseName(RunPhase phase)
{
    switch (phase) {
    case RunPhase::kIdle: return "idle";
    case RunPhase::kStepQueued: return "step queued";
    case RunPhase::kMeasuring: return "measuring";
    case RunPhase::kOperator: return "operator";
    case RunPhase::kTipChange: return "tip change";
    case RunPhase::kPaused: return "paused";
    case RunPhase::kTarget: return "target";
    case RunPhase::kAborted: return "aborted";
    case RunPhase::kEnded: return "ended";
    }
    return "?";
}

// Gives each test its own host, session and engine, with profile settings that make a start lead
// to a single pass. Tests that loop over cases mostly build local copies instead, so that one
// case's phase, queue and logs cannot leak into the next.
class RunEngineTest : public ::testing::Test {
protected:
    RunEngineTest()
    {
        // The folder has to be set before the two writes below, or they would go to whichever
        // profile was in use before. Both settings are zeroed because a Showmode above zero makes
        // one start repeat the program, as the Showmode test shows with 3.
        SetProfileFolder(testsupport::MakeTempDir("run-engine"));
        (void)WriteProfileInt("SYSTEM SETTINGS", "AutoCycle Mode", 0);
        (void)WriteProfileInt("Showcode", "Showmode", 0);
        // Without this the engine would have no area to hand a step to. Tests that build their own
        // engine call it too, or register replayers of their own.
        m_host.RegisterReplayers(m_engine);
    }
    ~RunEngineTest() override
    {
        SetProfileFolder("");
    }
    /// The stored program the run replays, after its header record.
    void Program(std::initializer_list<ent_tp*> entries)
    {
        // The header takes a step of its own, so a test needs one Deliver for it before the first
        // entry is reached: Deliver(m_engine, 2) leaves a program that begins with a plane
        // measuring that plane.
        m_host.m_store.AddFeature(m_host.m_store.CreateHeaderRecord());
        for (ent_tp* e : entries)
            m_host.m_store.AddFeature(e);
    }

    CScriptedDriver m_script;
    ScriptedRunHost m_host;
    testsupport::FakeMeasuringSession m_session;
    // Must stay the last member. It is built from references to the host and the session, and
    // members are constructed in declaration order and destroyed in reverse, so the engine both
    // starts after and ends before the objects it refers to.
    RunEngine m_engine{m_host, m_session, m_host.m_motion, m_host.m_statusLine, m_host.m_document, m_host.m_window,
                       m_host.m_dialogs};
};

} // namespace

namespace {

// The touches a measured feature completes with.
const std::vector<std::vector<double>> kRunEngineFourHits = {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {1, 1, 0}};

} // namespace

// Walks one engine through a complete run. The rows share its state, so each one starts in the
// phase the row before left behind and none can be moved or dropped alone.
TEST_F(RunEngineTest, StatesOfARunFromStartToEnd)
{
    g_optionFlags.SetOption(optionbit::kFirstRackType); // a rack: the stylus change waits for its report
    auto* tipChange = new ent_tp;
    tipChange->m_kind = Kind::StylusChange;
    tipChange->m_subtype = 1121;
    tipChange->m_featureNumber = 5;
    // Tip 2 is the number that m_activated must show at the end of the test.
    tipChange->m_geometry.stylus.tipNumber = 2;
    Program({MeasuredFeature(Kind::Plane, 1, 4), ProgramStep(750, 2, "check the clamps"),
             ProgramStep(755, 3, "Turn the part over"), tipChange, MeasuredFeature(Kind::Circle, 6, 4)});

    // Each row: what happens, then the phase it leaves the run in.
    struct Row {
        const char* name;
        std::function<void()> act;
        RunPhase phase;
    };
    // The lambdas run only in the loop below, so the order of the rows is the order of events. The
    // pause row empties the queue to drop the step that was already waiting; the step delivered
    // after it is therefore the one that the continue row asked for. The stray message calls
    // OnAutoRunStep directly, past the queue, to show that a measuring run ignores it.
    const Row rows[] = {
        {"before the start", [] {}, RunPhase::kIdle},
        {"start", [&] { m_engine.OnRunPartProgram(); }, RunPhase::kStepQueued},
        {"header record", [&] { m_host.Deliver(m_engine); }, RunPhase::kStepQueued},
        {"plane waits for its hits", [&] { m_host.Deliver(m_engine); }, RunPhase::kMeasuring},
        {"a stray step message changes nothing", [&] { m_engine.OnAutoRunStep(); }, RunPhase::kMeasuring},
        {"plane measured", [&] { m_session.AddHitsAt(kRunEngineFourHits); m_engine.AdvanceAfterFeature(); }, RunPhase::kStepQueued},
        {"comment recorded", [&] { m_host.Deliver(m_engine); }, RunPhase::kStepQueued},
        {"user prompt waits", [&] { m_host.Deliver(m_engine); }, RunPhase::kOperator},
        {"operator continues", [&] { m_engine.GetUserPrompt()->OnOK(); }, RunPhase::kStepQueued},
        // The operator pauses (command 798) before the queued step is taken.
        {"pause before the next step", [&] { m_engine.OnPauseContinue(); m_host.m_messages.clear(); }, RunPhase::kPaused},
        {"continue", [&] { m_engine.OnPauseContinue(); }, RunPhase::kStepQueued},
        {"prompt closed, stylus change waits for the rack", [&] { m_host.Deliver(m_engine); }, RunPhase::kTipChange},
        {"rack reports the tip loaded", [&] { m_engine.OnPathCode(-4); }, RunPhase::kStepQueued},
        {"circle waits for its hits", [&] { m_host.Deliver(m_engine); }, RunPhase::kMeasuring},
        {"circle measured", [&] { m_session.AddHitsAt(kRunEngineFourHits); m_session.SetHitsToGo(0); m_engine.AdvanceAfterFeature(); },
         RunPhase::kStepQueued},
        {"end of the list", [&] { m_host.Deliver(m_engine); }, RunPhase::kEnded},
        // A feature finished after the end, then its step message: the run stays ended.
        {"end again", [&] { m_engine.AdvanceAfterFeature(); EXPECT_EQ(m_engine.OnAutoRunStep(), 0); }, RunPhase::kEnded},
    };
    // EXPECT is used instead of ASSERT, so later rows still run after a wrong phase. When several
    // rows fail, look at the first: the others usually follow from it.
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        row.act();
        EXPECT_STREQ(PhaseName(m_engine.GetPhase()), PhaseName(row.phase));
    }
    // The user prompt of step 755 is a window of its own and does not count as a message box.
    EXPECT_TRUE(m_script.MessageBoxes().empty()) << m_script.LastMessage();
    // 10057 is the plane and 10055 the circle. One entry for each also shows that the stray step
    // message did not start the plane a second time.
    EXPECT_EQ(m_session.started, (std::vector<unsigned>{10057, 10055}));
    // A single entry means the tip was made active once, although the change first waited for the
    // rack and was completed by path code -4.
    EXPECT_EQ(m_host.m_activated, (std::vector<int>{2}));
    ASSERT_EQ(m_host.m_outputs.size(), 1u) << "the end of a pass writes its outputs once";
    EXPECT_EQ(m_host.m_outputs.front(), "PART7.SPC");
    // The count stays at 1 although the last row finishes a feature and sends a step after the
    // end, so a run that has ended does not end again.
    EXPECT_EQ(m_host.m_restartOptions, 1);
    EXPECT_FALSE(m_engine.Context().IsRunning());
    // The row that measured the circle set this to 0, so -1 shows that the number was reset after
    // that feature.
    EXPECT_EQ(m_session.HitsToGo(), -1) << "no number beside the prompt after the run";
    EXPECT_GT(m_host.m_statusLine.m_hitsToGoShown, 0);
    // The comment and the prompt are in the result program.
    EXPECT_EQ(m_host.m_recorded, (std::vector<int>{1148, 10208}));
}

// Stops a run in the middle of a feature and checks that the context, the option flags, the
// session and the queue are all left ready for another start.
TEST_F(RunEngineTest, AbortEndsTheRunFullyAndRestoresAutomaticDirection)
{
    g_optionFlags.SetOption(optionbit::kAutoDirection);
    Program({MeasuredFeature(Kind::Plane, 1, 4), MeasuredFeature(Kind::Circle, 2, 4)});
    m_engine.OnRunPartProgram();
    EXPECT_FALSE(g_optionFlags.IsBitSet(optionbit::kAutoDirection)) << "parked during the run";
    // One message for the header and one for the plane, which then waits for its hits.
    m_host.Deliver(m_engine, 2);
    ASSERT_EQ(m_engine.GetPhase(), RunPhase::kMeasuring);

    m_engine.AbortRun("stopped by a test");
    EXPECT_EQ(m_engine.GetPhase(), RunPhase::kAborted);
    EXPECT_FALSE(m_engine.Context().IsRunning());
    // The context points at a feature of the program while it is measured, so the pointer must not
    // outlive the run.
    EXPECT_EQ(m_engine.Context().Feature(), nullptr);
    EXPECT_TRUE(g_optionFlags.IsBitSet(optionbit::kAutoDirection));
    EXPECT_FALSE(g_optionFlags.IsBitSet(30));
    EXPECT_EQ(m_host.m_statusLine.m_text, "stopped by a test");
    // The plane's command was active when the abort came; zero shows that the session is no longer
    // left measuring for a run that has gone.
    EXPECT_EQ(m_session.Command(), 0);
    // Nothing moves the run on any more.
    m_engine.AdvanceAfterFeature();
    // An empty queue proves two things: the abort left no message behind, and completing a feature
    // afterwards does not ask for a step.
    EXPECT_TRUE(m_host.m_messages.empty());
    // A new run starts as usual.
    m_engine.OnRunPartProgram();
    EXPECT_EQ(m_engine.GetPhase(), RunPhase::kStepQueued);
}

// RequestAbort only marks the run, while AbortRun ends it at once. An area may ask in the middle
// of its own work, so the run stays alive until the engine's next step carries the request out.
TEST_F(RunEngineTest, AnAbortAskedForByAnAreaEndsTheRunAtItsNextStep)
{
    // Asked for with no run under way, the request must leave nothing behind: the run started
    // below still reaches its plane instead of stopping at its first step.
    m_engine.RequestAbort();
    EXPECT_FALSE(m_engine.Context().IsRunning()) << "no run: nothing to abort";

    Program({MeasuredFeature(Kind::Plane, 1, 4), MeasuredFeature(Kind::Circle, 2, 4)});
    m_engine.OnRunPartProgram();
    m_host.Deliver(m_engine, 2);
    ASSERT_EQ(m_engine.GetPhase(), RunPhase::kMeasuring);

    m_engine.RequestAbort();
    EXPECT_TRUE(m_engine.Context().AbortRequested());
    EXPECT_TRUE(m_engine.Context().IsRunning()) << "under way until its next step";
    // IsRunning and IsProceeding differ only in this window. Code that wants to know whether the
    // run will go on has to ask IsProceeding.
    EXPECT_FALSE(m_engine.Context().IsProceeding());
    // Emptied first, so that the check below speaks only of what AdvanceAfterFeature posts.
    m_host.m_messages.clear();
    m_session.AddHitsAt(kRunEngineFourHits);
    m_engine.AdvanceAfterFeature();
    EXPECT_TRUE(m_host.m_messages.empty()) << "no next step is asked for";

    // Called directly because no message is queued any more. This is the step that turns the
    // request into an abort.
    m_engine.OnAutoRunStep();
    EXPECT_EQ(m_engine.GetPhase(), RunPhase::kAborted);
    EXPECT_FALSE(m_engine.Context().IsRunning());
    // The mark has to go with the run, or the next run would begin with an abort already asked
    // for.
    EXPECT_FALSE(m_engine.Context().AbortRequested());
}

// FinishRun takes the engine back to idle, unlike an abort or the end of the program, which leave
// phases of their own.
TEST_F(RunEngineTest, FinishRunLeavesNoRunForTheAreas)
{
    Program({MeasuredFeature(Kind::Plane, 1, 4)});
    m_engine.OnRunPartProgram();
    ASSERT_TRUE(m_engine.Context().IsProceeding());
    m_engine.FinishRun();
    EXPECT_FALSE(m_engine.Context().IsRunning());
    EXPECT_EQ(m_engine.GetPhase(), RunPhase::kIdle);
}

// An area replaying a record during a run (the CAD alignment) makes it the run's feature and
// hands the measured one back; a new program or selection forgets it. The run's measured
// feature is whatever the engine set, before and after the replay.
TEST_F(RunEngineTest, AnAreasReplayLendsTheRunsFeatureAndForgetFeatureClearsIt)
{
    Program({MeasuredFeature(Kind::Plane, 1, 4)});
    m_engine.OnRunPartProgram();
    m_host.Deliver(m_engine, 2);
    ASSERT_EQ(m_engine.GetPhase(), RunPhase::kMeasuring);
    // Kept to compare with what ReplayAs returns. The context holds a plain pointer, so identity
    // is what counts here and not equal contents.
    ent_tp* const measured = m_engine.Context().Feature();
    ASSERT_NE(measured, nullptr) << "the run measures its plane";

    ent_tp replayed;
    // ReplayAs works as a swap: it sets the new feature and returns the one it replaced. A caller
    // keeps that result and passes it back when its replay is over, which is why the second call
    // returns &replayed. The record here is a local object, so it must be swapped out before it
    // goes out of scope.
    ent_tp* const before = m_engine.ReplayAs(&replayed);
    EXPECT_EQ(before, measured);
    EXPECT_EQ(m_engine.Context().Feature(), &replayed);
    EXPECT_EQ(m_engine.ReplayAs(before), &replayed);
    EXPECT_EQ(m_engine.Context().Feature(), measured);

    // Only the feature pointer is cleared. The run keeps going, so code that reads the context has
    // to expect a null feature during a run.
    m_engine.ForgetFeature();
    EXPECT_EQ(m_engine.Context().Feature(), nullptr);
    EXPECT_TRUE(m_engine.Context().IsProceeding()) << "the run itself goes on";
}

// Step 4711 has no area to carry it out, so the engine names it in a message box and lets the
// operator choose: Yes passes over the step, No aborts the run.
TEST_F(RunEngineTest, AStepNoAreaCarriesOutIsReportedAndCanBeSkippedOrAbortTheRun)
{
    struct Case {
        const char* name;
        int answer;
        RunPhase after;
        std::size_t measured;
    };
    // With Yes the plane after the step is started, so one command is counted; with No the run
    // ends at the step and the count stays 0.
    const Case cases[] = {{"skip", IDYES, RunPhase::kMeasuring, 1}, {"abort", IDNO, RunPhase::kAborted, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ScriptedRunHost host;
        testsupport::FakeMeasuringSession session;
        // Built after the host and the session of its own case, because it holds references to
        // both and must be destroyed before them.
        RunEngine engine(host, session, host.m_motion, host.m_statusLine, host.m_document, host.m_window,
                         host.m_dialogs);
        host.RegisterReplayers(engine);
        host.m_store.AddFeature(host.m_store.CreateHeaderRecord());
        host.m_store.AddFeature(ProgramStep(4711, 1, "a step from a later version"));
        host.m_store.AddFeature(MeasuredFeature(Kind::Plane, 2, 4));
        m_script.AnswerMessageBox(c.answer);
        engine.OnRunPartProgram();
        // Three messages cover the header, the unknown step and the plane. The count is an upper
        // limit: after an abort there is no message left for the plane.
        host.Deliver(engine, 3);
        EXPECT_NE(m_script.LastMessage().find("4711"), std::string::npos) << m_script.LastMessage();
        EXPECT_STREQ(PhaseName(engine.GetPhase()), PhaseName(c.after));
        EXPECT_EQ(session.started.size(), c.measured);
        // Ends the run while its host and session still exist. It also puts back option flags that
        // the start had parked, which are global and would otherwise reach the next case.
        engine.AbortRun();
    }
}

// These steps are known but need no work during a run. They differ from an unknown step by raising
// no question and from an area's step by calling no replayer.
TEST_F(RunEngineTest, StepsWithNothingToCarryOutArePassedWithoutAQuestion)
{
    struct Case {
        const char* name;
        int subId;
    };
    const Case cases[] = {{"digital output", 450}, {"wait for input", 451}, {"out-of-tolerance signal", 602},
                          {"styli reset", 751}, {"report options", 760}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A driver for each case keeps its message box log separate, so a box raised for one step
        // cannot fail another.
        CScriptedDriver script;
        ScriptedRunHost host;
        testsupport::FakeMeasuringSession session;
        RunEngine engine(host, session, host.m_motion, host.m_statusLine, host.m_document, host.m_window,
                         host.m_dialogs);
        host.RegisterReplayers(engine);
        host.m_store.AddFeature(host.m_store.CreateHeaderRecord());
        host.m_store.AddFeature(ProgramStep(c.subId, 1, "step"));
        host.m_store.AddFeature(MeasuredFeature(Kind::Plane, 2, 4));
        engine.OnRunPartProgram();
        host.Deliver(engine, 3);
        EXPECT_TRUE(script.MessageBoxes().empty()) << script.LastMessage();
        EXPECT_TRUE(host.m_areaSteps.empty());
        // Header, step and plane take one message each, so a started plane after three deliveries
        // shows that the step did not hold the run.
        EXPECT_EQ(session.started.size(), 1u) << "the run went on to the plane";
        engine.AbortRun();
    }
}

// The area's answer steers the engine: kWaiting stops the run at the step until the area has
// finished, and kFailed brings up the question whether to skip it.
TEST_F(RunEngineTest, ARequalificationStepGoesToTheMachineAreaAndTheRunWaitsForIt)
{
    struct Case {
        const char* name;
        StepReplay replay;
        int answer;
        std::size_t measured;
    };
    // An answer of 0 means that no question is expected. In the waiting case the plane must not
    // start, hence 0 measured; in the skipped case the run goes on to it, hence 1.
    const Case cases[] = {{"re-qualifying: the finished re-qualification goes on", StepReplay::kWaiting, 0, 0},
                          {"not a ball tip, skipped", StepReplay::kFailed, IDYES, 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CScriptedDriver script;
        ScriptedRunHost host;
        testsupport::FakeMeasuringSession session;
        RunEngine engine(host, session, host.m_motion, host.m_statusLine, host.m_document, host.m_window,
                         host.m_dialogs);
        host.RegisterReplayers(engine);
        host.m_store.AddFeature(host.m_store.CreateHeaderRecord());
        host.m_store.AddFeature(ProgramStep(200, 0, ""));
        host.m_store.AddFeature(MeasuredFeature(Kind::Plane, 2, 4));
        // Sets what the host's replayer will return, so it has to be in place before the steps are
        // delivered.
        host.m_areaReplay = c.replay;
        if (c.answer != 0)
            script.AnswerMessageBox(c.answer);
        engine.OnRunPartProgram();
        host.Deliver(engine, 3);
        EXPECT_EQ(host.m_areaSteps, (std::vector<int>{200}));
        EXPECT_EQ(session.started.size(), c.measured);
        // Zero answers left proves that the question really came up. An unused answer would mean
        // that the engine passed the step without asking.
        EXPECT_EQ(script.Remaining(), 0u);
        engine.AbortRun();
    }
}

// Asks for a re-qualification to be measured again with two kinds of tip: a ball tip starts over
// with the hit count of the run's feature, while a laser leaves the session as it was.
TEST_F(RunEngineTest, ARequalificationMeasuredAgainStartsOverWithTheRunFeaturesHits)
{
    struct Case {
        const char* name;
        std::int16_t tipType;
        bool starts;
    };
    const Case cases[] = {{"ball tip", Stylus_tp::kBall, true}, {"laser", Stylus_tp::kLaser, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto* tip = new Stylus_tp(1, c.tipType);
        g_stylusDb.ReplaceTip(tip);
        // The tip goes into the database before it is made active, and both calls carry the same
        // type, which is what separates the two cases.
        g_stylusDb.SetActiveTip(1, c.tipType);
        ScriptedRunHost host;
        testsupport::FakeMeasuringSession session;
        RunEngine engine(host, session, host.m_motion, host.m_statusLine, host.m_document, host.m_window,
                         host.m_dialogs);
        host.m_store.AddFeature(host.m_store.CreateHeaderRecord());
        // Seven hits are asked for here and five are set in the session below. The two numbers
        // differ on purpose, so the required count shows which of them was used.
        host.m_store.AddFeature(MeasuredFeature(Kind::Sphere, 1, 7));
        engine.OnRunPartProgram();
        host.Deliver(engine, 2);
        ASSERT_NE(engine.Context().Feature(), nullptr);
        // The re-qualification's hits are in and ask to be measured again.
        session.SetCommand(static_cast<std::int32_t>(cmd::kFinishReQualify));
        session.SetRequiredHits(5);
        session.SetHitsToGo(0);
        host.m_statusLine.SetStatusText("");
        // The request only leaves a mark; AdvanceAfterFeature acts on it. The session's command,
        // counts and status text are therefore set up before both calls.
        engine.RequestRemeasure();
        engine.AdvanceAfterFeature();

        // A ball tip takes the count from the feature and shows it again as hits to go. A laser
        // keeps the 5 and the 0 set above.
        const int required = c.starts ? engine.Context().Feature()->m_hitCount : 5;
        EXPECT_EQ(session.RequiredHits(), required);
        EXPECT_EQ(session.HitsToGo(), c.starts ? required : 0);
        // The text was emptied just before the request, so any text found now was written by the
        // new start.
        EXPECT_EQ(host.m_statusLine.m_text.empty(), !c.starts);
        engine.AbortRun();
    }
}

// Showmode 3 makes one start run the program three times and shows the passes left as the serial
// number. Each pass writes its outputs, but the restart options come up only after the last. The
// setting is written after the fixture's zero and before the start, which is where it must take
// effect.
TEST_F(RunEngineTest, ShowmodeCountsAutomaticRunsDownInTheSerialNumber)
{
    (void)WriteProfileInt("Showcode", "Showmode", 3);
    Program({ProgramStep(750, 1, "note")});
    std::vector<std::string> serials;
    m_engine.OnRunPartProgram();
    // Three passes of header, note and end need far fewer than 20 deliveries. The limit keeps a
    // run that goes on repeating from hanging the test.
    for (int i = 0; i < 20 && !m_host.m_messages.empty(); ++i) {
        // Sampled before each delivery and stored only on a change, so several steps of one pass
        // give one entry.
        if (serials.empty() || serials.back() != g_globalData.Header().SerialNumber())
            serials.push_back(g_globalData.Header().SerialNumber());
        m_host.Deliver(m_engine);
    }
    EXPECT_EQ(serials, (std::vector<std::string>{"3", "2", "1"}));
    EXPECT_EQ(m_host.m_outputs.size(), 3u);
    EXPECT_EQ(m_host.m_restartOptions, 1) << "the last run ends with the restart options";
}

// The loop target names a feature number. The next start takes it as its first step and then
// forgets it.
TEST_F(RunEngineTest, LoopTargetStartsTheNextRunAtThatFeatureAndIsUsedOnce)
{
    Program({MeasuredFeature(Kind::Plane, 1, 4), MeasuredFeature(Kind::Circle, 2, 4)});
    m_engine.SetLoopTarget(2);
    m_engine.OnRunPartProgram();
    // One delivery is enough here, since the run begins at the circle: neither the header nor the
    // plane takes a step before it.
    m_host.Deliver(m_engine);
    ASSERT_EQ(m_session.started, (std::vector<unsigned>{10055})) << "the plane was passed over";
    EXPECT_EQ(m_engine.GetLoopTarget(), -1);

    // A target that is not in the program starts at the head; the end is never passed.
    m_engine.AbortRun();
    // The circle started by the first run is removed from the log, so the next comparison holds
    // only what the second run started.
    m_session.started.clear();
    m_engine.SetLoopTarget(99);
    m_engine.OnRunPartProgram();
    // With 99 not found, the run begins at the head again and needs two deliveries, the header and
    // then the plane.
    m_host.Deliver(m_engine, 2);
    EXPECT_EQ(m_session.started, (std::vector<unsigned>{10057}));
}

// Step 901 asks for a file name when the fast access option is on. Cancelling keeps the current
// name, an empty name brings up no question, and in each case the run continues to its end.
TEST_F(RunEngineTest, FastStartLoopSavesUnderTheSerialNumbersFileName)
{
    struct Case {
        const char* name;
        const char* runFileName;
        const char* chosen; // empty: the operator cancels
        std::vector<std::string> proposed;
        const char* after;
    };
    const Case cases[] = {
        {"saved where chosen", "Bracket A12345678.PDX", "/parts/Bracket A12345678.PDX", {"Bracket A12345678.PDX"},
         "/parts/Bracket A12345678.PDX"},
        {"cancelled keeps the name", "Bracket A12345678.PDX", "", {"Bracket A12345678.PDX"}, "Bracket A12345678.PDX"},
        {"no name asks nothing", "", "/parts/x.PDX", {}, ""},
    };
    g_optionFlags.SetOption(optionbit::kFastAccessMenus);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The cases share the fixture's host. Without these resets, Program would append to the
        // program of the previous case, and the logs would hold its names and outputs as well.
        m_host.m_store.ReplaceProgram(nullptr);
        m_host.m_store.ResetNumbering();
        m_host.m_savedAs.clear();
        m_host.m_outputs.clear();
        m_host.m_saveAsChoice = c.chosen;
        // Has to be set before the start, as the loop step proposes this name to the operator.
        m_engine.Context().fileName = c.runFileName;
        Program({ProgramStep(901, 1, "Loop to # 1")});
        m_engine.OnRunPartProgram();
        for (int i = 0; i < 20 && !m_host.m_messages.empty(); ++i)
            m_host.Deliver(m_engine);
        // m_savedAs holds the names that were proposed and not the ones chosen, which is why the
        // cancelled case still expects one entry.
        EXPECT_EQ(m_host.m_savedAs, c.proposed);
        EXPECT_EQ(m_engine.Context().fileName, c.after);
        EXPECT_EQ(m_host.m_outputs.size(), 1u) << "the run goes on to its end";
        m_engine.AbortRun();
    }
    // The option flags are global and outlive the fixture, so the bit is taken back once the cases
    // are done.
    g_optionFlags.ClearOption(optionbit::kFastAccessMenus);
}

// The tolerance formats exclude each other. Each of the four steps must therefore set its own bit
// and clear the rest.
TEST_F(RunEngineTest, FormatStepsLeaveExactlyOneToleranceFormat)
{
    for (int subId : {770, 771, 772, 773}) {
        SCOPED_TRACE(subId);
        ScriptedRunHost host;
        testsupport::FakeMeasuringSession session;
        RunEngine engine(host, session, host.m_motion, host.m_statusLine, host.m_document, host.m_window,
                         host.m_dialogs);
        host.RegisterReplayers(engine);
        host.m_store.AddFeature(host.m_store.CreateHeaderRecord());
        host.m_store.AddFeature(ProgramStep(subId, 1, "Format"));
        host.m_store.AddFeature(MeasuredFeature(Kind::Plane, 2, 4));
        // Starts with the whole group of format bits set. Had it started with one, a step that did
        // nothing would pass as well.
        g_globalData.Format().Take(Bitflags::kToleranceFormats);
        engine.OnRunPartProgram();
        // Stops after the header and the format step. A third delivery would start the plane, and
        // the run would then take the plane's own format word in place of the one under test.
        host.Deliver(engine, 2);
        const std::uint32_t formats = g_formatFlags.GetWord() & Bitflags::kToleranceFormats;
        EXPECT_NE(formats, 0u);
        // Subtracting one flips the lowest set bit and those below it, so the result is zero only
        // for a single bit: 4 & 3 is 0, while 6 & 5 leaves 4. Zero itself would pass too, which is
        // why it is ruled out first.
        EXPECT_EQ(formats & (formats - 1), 0u) << "one bit only";
        engine.AbortRun();
    }
}

// A feature whose word holds no tolerance format (an older or a foreign file): the run
// takes its word for the program and keeps bilateral, as opening the program does.
TEST_F(RunEngineTest, AFeatureWithNoToleranceFormatLeavesTheProgramBilateral)
{
    ent_tp* plane = MeasuredFeature(Kind::Plane, 1, 4);
    // Replaces the whole word of the feature, so that no bit from the tolerance group remains in
    // it.
    plane->m_formatFlags = Bitflags::Of({formatbit::kFromHits, formatbit::kMetric});
    Program({plane});
    // The program starts as kMmc, so finding bilateral at the end cannot be a leftover from before
    // the run.
    g_globalData.Format().Take(Bitflags::Of({formatbit::kMmc}).GetWord());
    m_engine.OnRunPartProgram();
    m_host.Deliver(m_engine, 2);
    ASSERT_EQ(m_engine.GetPhase(), RunPhase::kMeasuring);
    EXPECT_TRUE(g_formatFlags.IsBitSet(formatbit::kMetric)) << "the feature's word is taken";
    EXPECT_EQ(g_formatFlags.GetWord() & Bitflags::kToleranceFormats,
              Bitflags::Of({formatbit::kBilateral}).GetWord());
    m_engine.AbortRun();
}

// The fixture stores nothing, not even a header record, so the start ends in a message and the
// phase does not change.
TEST_F(RunEngineTest, NoProgramIsRefusedWithAMessage)
{
    m_engine.OnRunPartProgram();
    EXPECT_FALSE(m_engine.Context().IsRunning());
    EXPECT_NE(m_script.LastMessage().find("no features"), std::string::npos) << m_script.LastMessage();
    EXPECT_EQ(m_engine.GetPhase(), RunPhase::kIdle);
}

TEST_F(RunEngineTest, CancelInTheReportHeaderStartsNoRun)
{
    // Switched on so that the restore can be seen: a start parks this option, and one that is
    // cancelled has to put it back as an abort does.
    g_optionFlags.SetOption(optionbit::kAutoDirection);
    Program({MeasuredFeature(Kind::Plane, 1, 4)});
    m_host.m_headerAnswer = false;
    m_engine.OnRunPartProgram();
    EXPECT_FALSE(m_engine.Context().IsRunning());
    EXPECT_TRUE(m_host.m_messages.empty());
    EXPECT_TRUE(g_optionFlags.IsBitSet(optionbit::kAutoDirection)) << "restored when no run starts";
}

// Checks what OnRunPartProgram does by itself. No message is delivered, so the new result program,
// the reset coordinate systems and the counters have to be in place before the first step.
TEST_F(RunEngineTest, TheResultProgramStartsWithItsHeaderFromTheStartingSystems)
{
    Program({MeasuredFeature(Kind::Plane, 1, 4), MeasuredFeature(Kind::Circle, 2, 4)});
    // What the taught program left: a part system of its own and the list counted.
    Pcs().Build(9).m_serial = 3;
    // Makes system 9 both the active and the highest one. After the start the highest is 8 and the
    // active one 0, so the system of the earlier program can no longer be referred to.
    Pcs().RestoreNumbers({.current = Pcs().Current(), .active = 9, .max = 9, .serial = Pcs().Serial()});
    m_host.m_store.CountElements();

    m_engine.OnRunPartProgram();

    ASSERT_TRUE(m_engine.Context().IsProceeding());
    EXPECT_EQ(Pcs().Entry(9).m_serial, -1) << "the program's systems are made again in program order";
    EXPECT_EQ(Pcs().Max(), 8);
    EXPECT_EQ(Pcs().Active(), 0);
    // From the start on, the store's program is the result being built. The taught program is
    // replayed from a list of its own in the engine's state.
    const MainObject* result = m_host.m_store.Program();
    ASSERT_NE(result, nullptr);
    // Only the header is there yet; features join the result as the run reaches them.
    ASSERT_EQ(result->m_featureList->GetCount(), 1);
    EXPECT_EQ(static_cast<const ent_tp*>(result->m_featureList->GetHead())->m_kind, Kind::Version);
    EXPECT_EQ(result->m_modified, 0);
    EXPECT_EQ(m_host.m_store.ElementCount(), 0);
    EXPECT_EQ(m_host.m_store.LastFeatureNumber(), 0);
}

// A run on a DCC machine begins by hand until PCS 1 exists. The operator then brings the probe to
// the first stand-off of the next feature, and reaching it switches the run to DCC.
TEST_F(RunEngineTest, PcsOneInTheManualPhaseOpensTheTargetAndReachingItGoesOnInDcc)
{
    runtest::RecordingController controller;
    CJostrel jostrel;
    jostrel.Attach(&controller);
    m_host.m_motion.controller = &jostrel;
    m_host.m_motion.dccMachine = true;
    auto* circle = MeasuredFeature(Kind::Circle, 2, 4);
    // The next feature's path supplies the target, here the point 5, 6, 7. A feature without a
    // path has none to offer, and another test covers that case.
    circle->m_motionPath = new CPmacArray;
    auto* first = new CPmacPt(CPmacPt::typeStandOff);
    first->m_position[0] = 5.0;
    first->m_position[1] = 6.0;
    first->m_position[2] = 7.0;
    circle->m_motionPath->Add(first);
    Program({MeasuredFeature(Kind::Plane, 1, 4), circle});
    m_script.AnswerMessageBox(IDOK); // continue by hand until PCS 1
    m_engine.OnRunPartProgram();
    m_host.Deliver(m_engine, 2);
    ASSERT_EQ(m_engine.GetPhase(), RunPhase::kMeasuring);

    // The plane's completion establishes PCS 1 (the coordinate systems record it).
    m_session.AddHitsAt(kRunEngineFourHits);
    // Comes before the plane is advanced, since the target has to be open when the engine would
    // otherwise ask for the next step.
    m_engine.OnPcsOneEstablished();
    EXPECT_EQ(m_engine.GetPhase(), RunPhase::kTarget);
    ASSERT_NE(m_engine.GetTarget(), nullptr);
    m_engine.AdvanceAfterFeature();
    EXPECT_TRUE(m_host.m_messages.empty()) << "the Target dialog holds the run";

    // Only X is off, by 5.5 - 5.0 = 0.5, and that is already too far to count as reached.
    m_engine.OnPosition(5.5, 6.0, 7.0, 0.0);
    EXPECT_TRUE(m_host.m_messages.empty()) << "half an inch away";
    m_engine.OnPosition(5.0, 6.0, 7.0, 0.0);
    m_engine.OnPosition(5.0, 6.0, 7.0, 0.0);
    m_host.Deliver(m_engine, 2); // both reports within the target: one continuation
    // Reaching the target changes both sides: the run's own phase flag and the mode that was sent
    // to the controller.
    EXPECT_TRUE(m_engine.Context().dccPhase);
    EXPECT_EQ(controller.mode, 1);
    EXPECT_EQ(m_engine.GetPhase(), RunPhase::kStepQueued);
    m_engine.AbortRun();
    // The run is aborted first and the controller detached second, so the run ends with its
    // controller still in place.
    jostrel.Attach(nullptr);
}

// The area decides the outcome of a coordinate system step, and the engine acts on its answer.
// kDone goes on, and kNotBuilt asks the operator. kFailed asks as well, except for step 139, which
// aborts with no question because its fixture could not be recalled.
TEST_F(RunEngineTest, CoordinateSystemStepsGoToTheirAreaWhichRecordsThem)
{
    // What the area did with each step, the operator's answer to a Skip/Abort question
    // (0: none asked), and where the run stands afterwards.
    struct Case {
        const char* name;
        int subId;
        StepReplay replay;
        int answer;
        RunPhase after;
    };
    // Three deliveries take a run that goes on through the header and the step to the plane, where
    // it is measuring. A row with IDYES has to end in that same phase, which makes skipping a step
    // equal to having passed it.
    const Case cases[] = {
        {"orient goes on", 110, StepReplay::kDone, 0, RunPhase::kMeasuring},
        {"origin goes on", 134, StepReplay::kDone, 0, RunPhase::kMeasuring},
        {"translate goes on", 101, StepReplay::kDone, 0, RunPhase::kMeasuring},
        {"missing PCS of the rotary system, skipped", 452, StepReplay::kFailed, IDYES, RunPhase::kMeasuring},
        {"missing PCS of the rotary system, aborted", 452, StepReplay::kFailed, IDNO, RunPhase::kAborted},
        {"fixture that cannot be recalled aborts", 139, StepReplay::kFailed, 0, RunPhase::kAborted},
        {"CAD-pick system, skipped", 144, StepReplay::kNotBuilt, IDYES, RunPhase::kMeasuring},
        {"CAD-pick origin, aborted", 145, StepReplay::kNotBuilt, IDNO, RunPhase::kAborted},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CScriptedDriver script;
        ScriptedRunHost host;
        testsupport::FakeMeasuringSession session;
        RunEngine engine(host, session, host.m_motion, host.m_statusLine, host.m_document, host.m_window,
                         host.m_dialogs);
        host.RegisterReplayers(engine);
        host.m_store.AddFeature(host.m_store.CreateHeaderRecord());
        host.m_store.AddFeature(ProgramStep(c.subId, 1, "PCS step"));
        host.m_store.AddFeature(MeasuredFeature(Kind::Plane, 2, 4));
        host.m_areaReplay = c.replay;
        if (c.answer != 0)
            script.AnswerMessageBox(c.answer);
        engine.OnRunPartProgram();
        host.Deliver(engine, 3);
        // A single entry shows that the area was asked once, even where the operator was then
        // asked about the outcome.
        EXPECT_EQ(host.m_areaSteps, (std::vector<int>{c.subId}));
        EXPECT_TRUE(host.m_recorded.empty()) << "the area records the step, not the engine";
        EXPECT_EQ(script.MessageBoxes().size(), c.answer != 0 ? 1u : 0u) << script.LastMessage();
        EXPECT_STREQ(PhaseName(engine.GetPhase()), PhaseName(c.after));
        EXPECT_EQ(script.Remaining(), 0u);
        engine.AbortRun();
    }
}

// The order is the point of this test: the engine must switch to DCC before it hands the step to
// the area, because the area's work makes the system complete and the engine could then no longer
// tell that it had been incomplete.
TEST_F(RunEngineTest, IcsToPcsOnAnIncompleteSystemGoesOnInDcc)
{
    runtest::RecordingController controller;
    CJostrel jostrel;
    jostrel.Attach(&controller);
    m_host.m_motion.controller = &jostrel;
    m_host.m_motion.dccMachine = true;
    m_engine.Context().dccPhase = false;
    Pcs().Build(0) = view_tp(); // the machine system, not complete
    // Starts at -1 so that a hook that was not called can be told apart from one that saw the flag
    // as false (0) or true (1).
    int dccWhenReplayed = -1;
    m_host.m_areaReplayHook = [&](ent_tp&) {
        dccWhenReplayed = m_engine.Context().dccPhase;
        return StepReplay::kDone;
    };
    Program({ProgramStep(138, 1, "Set ICS to PCS"), MeasuredFeature(Kind::Plane, 2, 4)});
    m_script.AnswerMessageBox(IDOK); // by hand until PCS 1
    m_engine.OnRunPartProgram();
    // Delivers the header and the step only. The plane stays queued, so the checks see the state
    // that the step itself left.
    m_host.Deliver(m_engine, 2);
    EXPECT_EQ(dccWhenReplayed, 1) << "switched before the area makes the system complete";
    EXPECT_TRUE(m_engine.Context().dccPhase);
    EXPECT_EQ(controller.mode, 1);
    EXPECT_EQ(m_engine.GetPhase(), RunPhase::kStepQueued);
    m_engine.AbortRun();
    jostrel.Attach(nullptr);
}

// Here PCS 1 is completed by a program step and not by a measured feature. Whether the run can
// wait at a target depends on the feature that follows: without a motion path there is no
// stand-off to approach, so the operator is asked.
TEST_F(RunEngineTest, PcsOneSetByAnOriginStepWaitsForTheTargetOrAsksWithoutAPath)
{
    struct Case {
        const char* name;
        bool pathFollows;
        int answer;
        RunPhase after;
    };
    // No answer is scripted for the first case, since the target opens without a message box. Yes
    // in the second lets the run continue by hand to the circle.
    const Case cases[] = {{"a path follows: the Target dialog", true, 0, RunPhase::kTarget},
                          {"no path, skipped: on by hand", false, IDYES, RunPhase::kMeasuring},
                          {"no path, aborted", false, IDNO, RunPhase::kAborted}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CScriptedDriver script;
        runtest::RecordingController controller;
        CJostrel jostrel;
        jostrel.Attach(&controller);
        ScriptedRunHost host;
        testsupport::FakeMeasuringSession session;
        RunEngine engine(host, session, host.m_motion, host.m_statusLine, host.m_document, host.m_window,
                         host.m_dialogs);
        host.RegisterReplayers(engine);
        host.m_motion.controller = &jostrel;
        host.m_motion.dccMachine = true;
        engine.Context().dccPhase = false;
        // The origin completes PCS 1; the coordinate systems report it to the run.
        host.m_areaReplayHook = [&engine](ent_tp&) {
            engine.OnPcsOneEstablished();
            return StepReplay::kDone;
        };
        auto* circle = MeasuredFeature(Kind::Circle, 3, 4);
        if (c.pathFollows) {
            circle->m_motionPath = new CPmacArray;
            // One stand-off point is enough; its position does not matter here because no position
            // is reported.
            circle->m_motionPath->Add(new CPmacPt(CPmacPt::typeStandOff));
        }
        host.m_store.AddFeature(host.m_store.CreateHeaderRecord());
        host.m_store.AddFeature(ProgramStep(131, 1, "X Origin Set"));
        host.m_store.AddFeature(ProgramStep(100, 2, "PCS 1 Established"));
        host.m_store.AddFeature(circle);
        if (c.answer != 0)
            script.AnswerMessageBox(c.answer);
        engine.OnRunPartProgram();
        // Up to four messages: header, origin, the PCS 1 mark and the circle. A run that is held
        // or aborted on the way queues fewer.
        host.Deliver(engine, 4);
        EXPECT_STREQ(PhaseName(engine.GetPhase()), PhaseName(c.after)) << script.LastMessage();
        EXPECT_EQ(script.Remaining(), 0u);
        if (c.answer == IDYES) {
            EXPECT_EQ(session.started, (std::vector<unsigned>{10055})) << "the circle by hand";
        }
        engine.AbortRun();
        jostrel.Attach(nullptr);
    }
}

// Begin and end marks bracket the steps of a library block. They are copied to the result with
// their text and label, and the engine keeps a flag for as long as the run is between them.
TEST_F(RunEngineTest, LibraryBlockMarksGoIntoTheResultWithTheLibraryFlag)
{
    ent_tp* begin = ProgramStep(502, 1, "Bracket holes");
    begin->m_label = "LIB1";
    Program({begin, ProgramStep(750, 2, "inside the block"), ProgramStep(503, 3)});
    m_engine.OnRunPartProgram();
    m_host.Deliver(m_engine, 2); // header, begin
    EXPECT_TRUE(m_engine.State().inLibraryBlock);
    m_host.Deliver(m_engine, 3); // comment, end, end of the run
    EXPECT_FALSE(m_engine.State().inLibraryBlock);
    EXPECT_EQ(m_engine.GetPhase(), RunPhase::kEnded);

    std::vector<const ent_tp*> marks;
    // Read from the store after the run, so this is the result program and not the list with the
    // entries made above.
    CObList* result = m_host.m_store.Program()->m_featureList;
    for (POSITION pos = result->GetHeadPosition(); pos;) {
        // GetNext returns the entry at pos and moves pos on, so it must be called exactly once in
        // each turn. The list holds general objects, which is why the entry is cast and tested
        // before use.
        const auto* f = dynamic_cast<const ent_tp*>(result->GetNext(pos));
        if (f && f->m_kind == Kind::ProgramStep && (f->m_geometry.step.subId == ToInt(StepId::kLibraryBlockBegin) ||
                                                    f->m_geometry.step.subId == ToInt(StepId::kLibraryBlockEnd)))
            marks.push_back(f);
    }
    // An ASSERT, because the checks below index both entries.
    ASSERT_EQ(marks.size(), 2u);
    EXPECT_STREQ(marks[0]->m_geometry.step.text, "Bracket holes");
    EXPECT_EQ(marks[0]->m_label, "LIB1");
    EXPECT_STREQ(marks[1]->m_geometry.step.text, "");
    // The flag is the character '1' and not the number 1.
    for (const ent_tp* mark : marks)
        EXPECT_EQ(mark->m_linked, '1');
}

// Takes its cases from the step table itself, so a step added there is tested without a change
// here. A replayable step must reach the area in its row and no other; one that is not replayable
// must raise the question and reach none.
TEST_F(RunEngineTest, EveryStepGoesToTheAreaTheStepTableNames)
{
    for (const StepInfo& row : StepTable()) {
        const int subId = ToInt(row.id);
        SCOPED_TRACE(std::string(row.text) + " " + std::to_string(subId));
        if (row.area == StepArea::kRun)
            continue; // the engine's own steps have their own tests
        CScriptedDriver script;
        ScriptedRunHost host;
        testsupport::FakeMeasuringSession session;
        RunEngine engine(host, session, host.m_motion, host.m_statusLine, host.m_document, host.m_window,
                         host.m_dialogs);
        std::vector<StepArea> asked;
        engine.Context().dccPhase = false;
        // These recorders stand in for the host's replayers. The area is captured by value because
        // the loop variable ends with each turn, while the log is shared by reference.
        for (StepArea area :
             {StepArea::kPcs, StepArea::kTolerance, StepArea::kCad, StepArea::kConstruction, StepArea::kStatistics,
              StepArea::kMachine})
            engine.Replayers().Register(area, [&asked, area](ent_tp&) {
                asked.push_back(area);
                return StepReplay::kDone;
            });
        host.m_store.AddFeature(host.m_store.CreateHeaderRecord());
        host.m_store.AddFeature(ProgramStep(subId, 1, "step"));
        host.m_store.AddFeature(MeasuredFeature(Kind::Plane, 2, 4));
        if (!row.replayable)
            script.AnswerMessageBox(IDYES);
        engine.OnRunPartProgram();
        host.Deliver(engine, 3);
        EXPECT_EQ(asked, row.replayable ? std::vector<StepArea>{row.area} : std::vector<StepArea>{});
        EXPECT_EQ(script.Remaining(), 0u);
        // In both kinds of case the run has to arrive at the plane: after kDone from the area, or
        // after the step has been skipped.
        EXPECT_EQ(engine.GetPhase(), RunPhase::kMeasuring) << script.LastMessage();
        engine.AbortRun();
    }
}

// The check happens inside OnRunPartProgram, so nothing is delivered. Motors that are off can be
// switched on and the run then starts, whereas homing only begins and the operator has to start
// the run again.
TEST_F(RunEngineTest, ARunStartsOnlyOnAMachineThatIsReady)
{
    // The machine's state and the operator's answer to the question about it.
    struct Case {
        const char* name;
        bool homed;
        bool motorsOn;
        int answer; // 0: nothing asked
        bool runs;
    };
    const Case cases[] = {
        {"ready", true, true, 0, true},
        {"motors off, switched on", true, false, IDOK, true},
        {"motors off, cancelled", true, false, IDCANCEL, false},
        {"not homed, cancelled", false, true, IDCANCEL, false},
        {"not homed, homing begins", false, true, IDOK, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CScriptedDriver script;
        runtest::RecordingController controller;
        controller.homed = c.homed;
        controller.motorsOn = c.motorsOn;
        CJostrel jostrel;
        jostrel.Attach(&controller);
        ScriptedRunHost host;
        testsupport::FakeMeasuringSession session;
        RunEngine engine(host, session, host.m_motion, host.m_statusLine, host.m_document, host.m_window,
                         host.m_dialogs);
        host.m_motion.controller = &jostrel;
        host.m_motion.dccMachine = true;
        // The run is to start under DCC, which is what makes the state of the machine matter.
        engine.Context().dccPhase = true;
        host.m_store.AddFeature(host.m_store.CreateHeaderRecord());
        host.m_store.AddFeature(MeasuredFeature(Kind::Plane, 1, 4));
        if (c.answer != 0)
            script.AnswerMessageBox(c.answer);
        engine.OnRunPartProgram();
        EXPECT_EQ(script.Remaining(), 0u);
        EXPECT_EQ(engine.Context().IsProceeding(), c.runs);
        // The left side is true when the program is still stored and no run list was made from it.
        // Comparing with !c.runs checks both directions: a refused start must leave that state,
        // and an accepted one must not.
        EXPECT_EQ(host.m_store.Program() != nullptr && engine.State().runList == nullptr, !c.runs)
            << "a refused run leaves the program as it was";
        if (!c.runs) {
            EXPECT_NE(host.m_statusLine.m_text.find("did not start"), std::string::npos) << host.m_statusLine.m_text;
        }
        engine.AbortRun();
        jostrel.Attach(nullptr);
    }
}

namespace {

// A recorded scan: a PolyLine from hits, with a stand-off, a touch and the stand-off again.
ent_tp* ScannedFeature(int number, int constructionCode)
{
    // Built as a line with one hit and then changed into a scan. The construction code is left to
    // the caller because it decides who handles the feature: 521 is offered to the scanning area
    // and 711 is not.
    ent_tp* f = MeasuredFeature(Kind::Line, number, 1);
    f->m_subtype = 521;
    f->m_creationCode = 'S';
    f->m_constructionCode = constructionCode;
    f->m_motionPath = new CPmacArray;
    for (int type : {CPmacPt::typeStandOff, CPmacPt::typeMeasured, CPmacPt::typeStandOff}) {
        auto* p = new CPmacPt(type);
        p->m_position[0] = 5.0;
        p->m_position[1] = 5.0;
        // The stand-offs are at 2.5 and the touch at 2.0, so the path goes down by 0.5 and back up
        // at the same X and Y.
        p->m_position[2] = type == CPmacPt::typeMeasured ? 2.0 : 2.5;
        f->m_motionPath->Add(p);
    }
    return f;
}

} // namespace

TEST_F(RunEngineTest, ARecordedScanGoesToTheScanningAreaWhichDrivesIt)
{
    // What the scanning area answered, and what the engine then did: nothing more while
    // the area drives the scan, the scan measured as any feature when the area does not.
    struct Case {
        const char* name;
        int constructionCode;
        StepReplay replay;
        std::vector<int> asked;         ///< feature numbers the area was asked about
        std::vector<unsigned> measured; ///< commands the engine started itself
        RunPhase after;
    };
    // The answers lead to three outcomes. kWaiting leaves the measuring to the area, kNotBuilt
    // makes the engine start command 521 itself, and kFailed aborts. In the last row the area must
    // not be asked at all.
    const Case cases[] = {
        {"driven by the area", 521, StepReplay::kWaiting, {2}, {}, RunPhase::kMeasuring},
        {"no path to drive: measured by hand", 521, StepReplay::kNotBuilt, {2}, {521}, RunPhase::kMeasuring},
        {"machine not made ready: the run stops", 521, StepReplay::kFailed, {2}, {}, RunPhase::kAborted},
        {"surface tracing keeps its own command", 711, StepReplay::kWaiting, {}, {}, RunPhase::kMeasuring},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ScriptedRunHost host;
        testsupport::FakeMeasuringSession session;
        RunEngine engine(host, session, host.m_motion, host.m_statusLine, host.m_document, host.m_window,
                         host.m_dialogs);
        std::vector<int> asked;
        // Registered for the scanning area alone; nothing else in this program needs a replayer.
        engine.Replayers().Register(StepArea::kScanning, [&](ent_tp& e) {
            asked.push_back(e.m_featureNumber);
            return c.replay;
        });
        host.m_store.AddFeature(host.m_store.CreateHeaderRecord());
        host.m_store.AddFeature(ScannedFeature(2, c.constructionCode));
        engine.OnRunPartProgram();
        host.Deliver(engine, 2);
        EXPECT_EQ(asked, c.asked);
        EXPECT_EQ(session.started, c.measured);
        EXPECT_STREQ(PhaseName(engine.GetPhase()), PhaseName(c.after));
        engine.AbortRun();
    }
}

// In DCC the engine may send the paths of later features ahead of time. A scan is driven by its
// area, so sending ahead has to stop in front of it, and the plane behind it must wait too.
TEST_F(RunEngineTest, TheLookAheadStopsBeforeARecordedScan)
{
    runtest::RecordingController controller;
    CJostrel jostrel;
    jostrel.Attach(&controller);
    m_host.m_motion.controller = &jostrel;
    m_host.m_motion.dccMachine = true;
    m_engine.Context().dccPhase = true;
    int scans = 0;
    m_engine.Replayers().Register(StepArea::kScanning, [&](ent_tp&) {
        ++scans;
        return StepReplay::kWaiting;
    });
    // One hit, matching the single measured point on the path that is added below.
    ent_tp* plane = MeasuredFeature(Kind::Plane, 1, 1);
    plane->m_motionPath = new CPmacArray;
    plane->m_motionPath->Add(new CPmacPt(CPmacPt::typeStandOff));
    plane->m_motionPath->Add(new CPmacPt(CPmacPt::typeMeasured));
    Program({plane, ScannedFeature(2, 521), MeasuredFeature(Kind::Plane, 3, 4)});
    m_engine.OnRunPartProgram();
    m_host.Deliver(m_engine, 2);
    // The plane's path went out; the scan's and everything after it wait for the scan.
    std::vector<int> features;
    // The tag of a call is the number of the feature it belongs to. The stand-off and the touch of
    // the plane give two calls with tag 1.
    for (const auto& call : controller.calls)
        if (call.what == "probe" || call.what == "move")
            features.push_back(static_cast<int>(call.tag));
    EXPECT_EQ(features, (std::vector<int>{1, 1}));
    // Checked before the plane is complete: the area must not be asked early either, or the scan
    // would begin while the plane's path is still running.
    EXPECT_EQ(scans, 0);
    m_engine.AdvanceAfterFeature(); // the plane's hits are in
    m_host.Deliver(m_engine, 1);
    EXPECT_EQ(scans, 1);
    for (const auto& call : controller.calls)
        EXPECT_NE(static_cast<int>(call.tag), 2) << "the scanning area drives the scan";
    m_engine.AbortRun();
    jostrel.Attach(nullptr);
}

// Takes the expected command, hit count and prompt word from the table of feature kinds and runs
// one feature of each measured kind in a single program.
TEST_F(RunEngineTest, EveryMeasuredKindRunsWithItsRowsCommandAndPrompt)
{
    std::vector<const FeatureKindInfo*> kinds;
    for (const FeatureKindInfo& kind : FeatureKinds())
        if (kind.multiCommand != 0)
            kinds.push_back(&kind);
    // Guards against a filter that finds nothing or too little, in which case the loops below
    // would pass without testing much.
    ASSERT_EQ(kinds.size(), 6u);
    Program({});
    int number = 1;
    for (const FeatureKindInfo* kind : kinds) {
        // Two hits more than the default, so a required count taken from the table instead of the
        // feature would show up.
        ent_tp* f = MeasuredFeature(kind->kind, number++, kind->defaultHits + 2);
        f->m_planeCode = '2';
        m_host.m_store.AddFeature(f);
    }
    m_engine.OnRunPartProgram();
    m_host.Deliver(m_engine); // header record
    for (const FeatureKindInfo* kind : kinds) {
        SCOPED_TRACE(kind->name);
        // Cleared for each kind, so the comparison below holds only the command of the feature
        // just delivered.
        m_session.started.clear();
        m_host.Deliver(m_engine);
        EXPECT_EQ(m_session.started, (std::vector<unsigned>{kind->runCommand}));
        EXPECT_EQ(m_session.RequiredHits(), kind->defaultHits + 2);
        const std::string word = LoadString(kind->wordId);
        // Has to stop the test when the text is too short: the unsigned subtraction below would
        // wrap round, and substr would throw.
        ASSERT_GE(m_host.m_statusLine.m_text.size(), word.size());
        EXPECT_EQ(m_host.m_statusLine.m_text.substr(m_host.m_statusLine.m_text.size() - word.size()), word);
        // Completes the feature and queues the step that the next turn of the loop delivers.
        m_engine.AdvanceAfterFeature();
    }
}

namespace {

/// The engine over the machine link's own session and motion, as the main window wires it.
class RunEngineOnTheLinkTest : public ::testing::Test, protected machinetest::ScriptedMachine {
protected:
    ScriptedRunHost m_host;
    // The link and the status line come from the base class, which is constructed before the
    // members, so they exist when the engine takes its references.
    RunEngine m_engine{m_host, m_link.Session(), m_link.Motion(), m_status, m_host.m_document,
                       m_host.m_window, m_host.m_dialogs};
};

} // namespace

// Stopping has to clean up the link as well as the run. No run is started here, so the clearing
// must not depend on one being under way.
TEST_F(RunEngineOnTheLinkTest, EscGivesUpAWaitingDriveErrorAndTheHitDirections)
{
    m_link.OnJostrelError(1, 0.0);
    ASSERT_TRUE(m_link.IsDccErrorDialogOpen());
    // A direction of length one (0.36 + 0.64 = 1) with a Z part other than zero, which the next
    // line uses to prove that there is a sum to clear.
    m_link.AddHitDirection(0.0, 0.6, -0.8);
    ASSERT_NE(m_link.DirectionSum()[2], 0.0);

    m_engine.OnStopAutoRun();

    EXPECT_FALSE(m_link.IsDccErrorDialogOpen());
    EXPECT_FALSE(m_link.DccErrorWaiting()) << "hits are taken again";
    // X was zero from the start; Y and Z are the axes that show the sum was reset.
    for (int axis = 0; axis < 3; ++axis)
        EXPECT_EQ(m_link.DirectionSum()[axis], 0.0) << "axis " << axis;
    EXPECT_EQ(g_hitDirectionMask.m_mask, 0u);
}

TEST_F(RunEngineTest, ATipChangeInThePathWaitsForTheHeadAndTheFeatureGoesOnMeasuring)
{
    // The circle's path changes to tip 2, 30 degrees of A away: the path holds at the coded
    // point until the head stands there, and the activation (which on its own advances the
    // run) leaves the circle waiting for its hits.
    runtest::RecordingController controller;
    CJostrel jostrel;
    jostrel.Attach(&controller);
    m_host.m_motion.controller = &jostrel;
    g_optionFlags.SetOption(optionbit::kIndexingHead);
    ASSERT_TRUE(WriteProfileInt("PROBE SYSTEM", "Probe Head Model", 9));
    auto* tip = new Stylus_tp(2, Stylus_tp::kBall);
    tip->m_angleA = 30.0;
    tip->m_angleB = 0.0;
    g_stylusDb.ReplaceTip(tip);
    Program({MeasuredFeature(Kind::Circle, 1, 4)});
    m_engine.OnRunPartProgram();
    m_host.Deliver(m_engine, 2);
    ASSERT_EQ(m_engine.GetPhase(), RunPhase::kMeasuring);
    // Repeats what an activation does to the run. Unless the engine holds this back during a
    // path's tip change, the circle would count as complete with no hits and the next step would
    // be posted.
    m_host.m_onActivate = [this] { m_engine.AdvanceAfterFeature(); };
    // Makes the host keep the callback of the wait and not answer it, so the test can look at the
    // engine while the head is still turning.
    m_host.m_motion.holdHeadWaits = true;
    const auto continued = [&] {
        int n = 0;
        // The comparison adds 1 for a match and 0 otherwise, so n is the number of continue calls
        // so far.
        for (const auto& call : controller.calls)
            n += call.what == "continue";
        return n;
    };

    // The arrival comes first because the failure aborts the run. Both turns use the same circle,
    // which is why the count of continues is taken anew each time.
    for (const bool arrives : {true, false}) {
        SCOPED_TRACE(arrives ? "the head arrives" : "the head does not get there");
        const int before = continued();
        // A positive path code is the number of the tip to change to, unlike the -4 with which the
        // rack reports a loaded tip.
        m_engine.OnPathCode(2);
        EXPECT_EQ(m_host.m_activated.back(), 2);
        EXPECT_EQ(m_host.m_motion.headA, 30.0);
        EXPECT_EQ(m_engine.GetPhase(), RunPhase::kMeasuring) << "the circle still waits for its hits";
        EXPECT_TRUE(m_host.m_messages.empty()) << "no step was posted";
        EXPECT_EQ(continued(), before) << "the path holds while the head turns";
        ASSERT_TRUE(m_host.m_motion.heldHeadWait);
        if (!arrives)
            m_script.AnswerMessageBox(IDOK);
        // The callback is taken out and the slot set to null before the call. The ASSERT in the
        // next turn can then only be met by a new wait and not by the old one.
        std::exchange(m_host.m_motion.heldHeadWait, nullptr)(arrives);
        if (arrives) {
            EXPECT_EQ(continued(), before + 1);
            EXPECT_EQ(m_engine.GetPhase(), RunPhase::kMeasuring);
        } else {
            // The path must stay held when the head is not in position, since going on would drive
            // it with a tip at the wrong angle.
            EXPECT_EQ(continued(), before);
            EXPECT_EQ(m_engine.GetPhase(), RunPhase::kAborted);
            EXPECT_NE(m_script.LastMessage().find("Feature 1 (circle) cannot be measured"), std::string::npos)
                << m_script.LastMessage();
            EXPECT_NE(m_script.LastMessage().find("A 30.0, B 0.0 for tip 2"), std::string::npos);
        }
    }
    jostrel.Attach(nullptr);
}

// Measuring again clears the hits at once but leaves the completion to the event loop. By then the
// run may have been aborted or the engine destroyed, and in neither case may the callback run.
TEST_F(RunEngineTest, AFeatureMeasuredAgainIsCompletedFromTheEventLoopOnlyWhileItsRunGoesOn)
{
    // Each row: what happens between the request and the event loop's turn, and whether the
    // completion then runs.
    struct Row {
        const char* name;
        // Takes the owning pointer by reference, so that a row can destroy the engine and not only
        // call it.
        std::function<void(std::unique_ptr<RunEngine>&)> between;
        int completions;
    };
    const Row rows[] = {
        {"the run goes on", [](std::unique_ptr<RunEngine>&) {}, 1},
        {"the run was aborted", [](std::unique_ptr<RunEngine>& engine) { engine->AbortRun("stopped by a test"); }, 0},
        {"the engine went away", [](std::unique_ptr<RunEngine>& engine) { engine.reset(); }, 0},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        ScriptedRunHost host;
        testsupport::FakeMeasuringSession session;
        // Held by pointer for the row that resets it. The host and the session are declared
        // earlier and outlive it either way.
        auto engine = std::make_unique<RunEngine>(host, session, host.m_motion, host.m_statusLine, host.m_document,
                                                  host.m_window, host.m_dialogs);
        int completions = 0;
        // Counts in a local variable, so the count can still be read after the engine itself is
        // gone.
        engine->SetFeatureCompletion([&completions] { ++completions; });
        host.m_store.AddFeature(host.m_store.CreateHeaderRecord());
        host.m_store.AddFeature(MeasuredFeature(Kind::Circle, 1, 4));
        engine->OnRunPartProgram();
        host.Deliver(*engine, 2);
        ASSERT_EQ(engine->GetPhase(), RunPhase::kMeasuring);
        session.AddHitsAt(kRunEngineFourHits);
        // Confirms that there are four hits before the request; otherwise the zero count below
        // would prove nothing.
        ASSERT_EQ(session.HitCount(), 4);

        engine->RequestRemeasure();
        engine->AdvanceAfterFeature();
        EXPECT_EQ(completions, 0) << "the completion waits for the event loop";
        EXPECT_TRUE(session.Hits().empty());
        EXPECT_EQ(session.HitCount(), 0) << "measuring again starts from no hits";
        row.between(engine);
        // Gives the waiting completion its turn. In the last row the engine no longer exists at
        // this point, so a completion that still used it would touch freed memory.
        AfxPumpMessages();
        EXPECT_EQ(completions, row.completions);
    }
}
