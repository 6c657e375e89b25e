/*
 * Feeds hand-built motion paths to a PathSender and checks what reaches a recording controller:
 * the kind of each move, its tag and its path code. The fixture puts a CJostrel on top of that
 * recorder and starts in the DCC phase, so a path goes out unless a test takes one of the
 * conditions away. Operator questions are answered from a script that is filled before the call
 * that asks them. Tests that need a path code handled build a whole RunEngine, because the engine
 * reads what its own sender left in the shared run state.
 */
#include "machine/run/path_sender.h"

#include "devices/jostrel_control.h"
#include "devices/motion_tag.h"
#include "machine/controller/jostrel.h"
#include "machine/run/run_engine.h"
#include "machine/run/run_test_host.h"
#include "model/global_data.h"
#include "model/pmac_array.h"
#include "model/pmac_attrib.h"
#include "model/pmac_pt.h"
#include "model/stylus_db.h"
#include "model/stylus_tp.h"
#include "platform/profile.h"
#include "platform/ui/scripted_driver.h"
#include "support/test_paths.h"

#include "support/fake_measuring_session.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace {

// The point is allocated here and handed to a path array, which is why each array a test fills is
// emptied with DeleteAll when the test is done with it.
CPmacPt* SentPoint(int type, double x, double y, double z, int tip, double angle = 0.0)
{
    auto* p = new CPmacPt(type);
    p->m_position[0] = x;
    p->m_position[1] = y;
    p->m_position[2] = z;
    p->m_probe = tip;
    p->m_rotaryAngle = angle;
    return p;
}

class PathSenderTest : public ::testing::Test {
protected:
    PathSenderTest()
    {
        // A fresh folder for each test keeps a profile value written by one, such as the probe
        // head model, away from the next.
        SetProfileFolder(testsupport::MakeTempDir("path-sender"));
        m_jostrel.Attach(&m_controller);
        m_host.m_motion.controller = &m_jostrel;
        m_host.m_motion.dccMachine = true;
        m_context.dccPhase = true;
        g_globalData.Motion().SetBlending(false);
    }
    ~PathSenderTest() override
    {
        m_path.DeleteAll();
        m_jostrel.Attach(nullptr);
        SetProfileFolder("");
    }
    // Drops only the two speed settings; other calls, such as a rotary turn, stay in the list and
    // would shift the indexes the tests use.
    std::vector<runtest::RecordingController::Call> Moves() const
    {
        std::vector<runtest::RecordingController::Call> moves;
        for (const auto& c : m_controller.calls)
            if (c.what != "traverse speed" && c.what != "probe speed")
                moves.push_back(c);
        return moves;
    }

    CScriptedDriver m_script;
    runtest::RecordingController m_controller;
    CJostrel m_jostrel;
    runtest::ScriptedRunHost m_host;
    testsupport::FakeMeasuringSession m_session;
    RunState m_state;
    RunContext m_context;
    // Bound to the host, state and context above, so it has to be declared after them.
    PathSender m_sender{m_host, m_host.m_motion, m_host.m_statusLine, m_state, m_context};
    CPmacArray m_path;
};

} // namespace

// Records are counted from 1 over the whole array, so the attributes record takes number 1 and the
// first point is tagged 2. Code -1 is a move without a path code, the code 3 at record 5 is the
// new tip's number, and -10 comes from markLast.
TEST_F(PathSenderTest, TagsNameFeatureRecordAndTipAndCodesMarkStylusChanges)
{
    auto* attributes = new CPmacAttrib;
    attributes->m_traverseSpeed = 8.0;
    attributes->m_probeSpeed = 0.25;
    m_path.Add(attributes);                         // record 1
    m_path.Add(SentPoint(CPmacPt::typeStandOff, 1, 1, 2, 1)); // 2
    m_path.Add(SentPoint(CPmacPt::typeMeasured, 1, 1, 1, 1)); // 3
    m_path.Add(SentPoint(CPmacPt::typeStandOff, 1, 1, 2, 1)); // 4
    m_path.Add(SentPoint(CPmacPt::typeStandOff, 2, 1, 2, 3)); // 5: tip 1 to tip 3
    m_path.Add(SentPoint(CPmacPt::typeMeasured, 2, 1, 1, 3)); // 6
    m_path.Add(SentPoint(CPmacPt::typeStandOff, 2, 1, 2, 3)); // 7: last, marked

    ASSERT_EQ(m_sender.SendFeaturePath(&m_path, 12, 0, false, -1, true, false), 1);
    const std::vector<runtest::RecordingController::Call> expected = {
        {"move", EncodeTag(12, 2, 1), -1},   {"probe", EncodeTag(12, 3, 1), -1},
        {"move", EncodeTag(12, 4, 1), -1},   {"move code", EncodeTag(12, 5, 3), 3},
        {"probe", EncodeTag(12, 6, 3), -1},  {"move code", EncodeTag(12, 7, 3), -10},
    };
    const auto moves = Moves();
    ASSERT_EQ(moves.size(), expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(moves[i].what, expected[i].what);
        EXPECT_DOUBLE_EQ(moves[i].tag, expected[i].tag);
        EXPECT_DOUBLE_EQ(moves[i].code, expected[i].code);
    }
    // The third record of feature 12 with tip 3 reads back as such.
    const STagParts third = DecodeTag(12 + 3 * 0.0001 + 3 * 0.000001);
    EXPECT_EQ(third, (STagParts{12, 3, 3}));
    // The attributes record sends no move, but its speeds must be set before the first point goes
    // out. The recorder keeps the speed in the call's tag field.
    EXPECT_EQ(m_controller.calls.front().what, "traverse speed");
    EXPECT_DOUBLE_EQ(m_controller.calls.front().tag, 8.0);
}

// The head turns where the tip changes, also when the change falls between two features'
// paths; a new pass starts without a tip known from before.
TEST_F(PathSenderTest, ATipChangeAcrossPathsCarriesTheTipsCode)
{
    struct Case {
        const char* name;
        bool newPassBetween;
        std::vector<double> codes;
    };
    // In the first case tip 1 is still known when the second path starts, so its first point
    // carries code 2 and the next, with the same tip, -1. After ClearSent no tip is known and the
    // same point counts as no change.
    const Case cases[] = {
        {"tip 1 then tip 2 in the next feature", false, {-1, 2, -1}},
        {"a new pass before the second feature", true, {-1, -1, -1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        m_controller.calls.clear();
        // The sender outlives the loop: without this, tip 2 from the case before would turn the
        // first point into a tip change.
        m_sender.ClearSent();
        CPmacArray first;
        first.Add(SentPoint(CPmacPt::typeStandOff, 1, 1, 2, 1));
        CPmacArray second;
        second.Add(SentPoint(CPmacPt::typeStandOff, 3, 1, 2, 2));
        second.Add(SentPoint(CPmacPt::typeStandOff, 3, 2, 2, 2));
        m_sender.SendFeaturePath(&first, 1, 0, false, -1, false, false);
        if (c.newPassBetween)
            m_sender.ClearSent();
        m_sender.SendFeaturePath(&second, 2, 0, false, -1, false, false);
        first.DeleteAll();
        second.DeleteAll();
        std::vector<double> codes;
        for (const auto& call : Moves())
            codes.push_back(call.code);
        EXPECT_EQ(codes, c.codes);
    }
}

TEST_F(PathSenderTest, RotaryTurnsOnlyFromTheSmallestStep)
{
    struct Case {
        const char* name;
        double angle;
        bool turns;
    };
    const Case cases[] = {{"0.0044 stays", 0.0044, false}, {"0.0045 turns", 0.0045, true}, {"-0.0045 turns", -0.0045, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        m_controller.calls.clear();
        // Each angle is measured from zero; left at 0.0045 by the second case, the third would
        // test a step of 0.009 instead of the limit.
        m_state.lastRotaryAngle = 0.0;
        CPmacArray path;
        path.Add(SentPoint(CPmacPt::typeStandOff, 1, 1, 2, 1, c.angle));
        m_sender.SendFeaturePath(&path, 1, 0, false, -1, false, false);
        path.DeleteAll();
        int turns = 0;
        for (const auto& call : m_controller.calls)
            turns += call.what == "rotate";
        EXPECT_EQ(turns, c.turns ? 1 : 0);
        // An angle too small to turn must not be remembered as reached, since the table did not
        // move.
        EXPECT_DOUBLE_EQ(m_state.lastRotaryAngle, c.turns ? c.angle : 0.0);
    }
}

TEST_F(PathSenderTest, NothingIsSentWhenTheMachineIsNotReadyOrThePathCannotBeTagged)
{
    m_path.Add(SentPoint(CPmacPt::typeStandOff, 1, 1, 2, 1));
    struct Case {
        const char* name;
        std::function<void()> arrange;
        bool paused;
    };
    CPmacArray longPath;
    // 10000 records, one more than the four decimals of a tag can number.
    for (int i = 0; i < PathSender::kMaxPathRecords + 1; ++i)
        longPath.Add(SentPoint(CPmacPt::typeStandOff, 1, 1, 2, 1));
    const CPmacArray* path = &m_path;
    // Only a failed readiness check pauses the run; the manual phase and an overlong path send
    // nothing but leave it unpaused.
    const Case cases[] = {
        {"manual phase", [&] { m_context.dccPhase = false; }, false},
        {"motors off, operator cancels", [&] { m_controller.motorsOn = false; m_script.AnswerMessageBox(IDCANCEL); }, true},
        {"not homed, operator cancels", [&] { m_controller.homed = false; m_script.AnswerMessageBox(IDCANCEL); }, true},
        {"longer than a tag can name", [&] { path = &longPath; m_script.AnswerMessageBox(IDOK); }, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Everything a case may change is put back before arrange runs, so no refusal can come
        // from the case before.
        m_context.dccPhase = true;
        m_controller.calls.clear();
        m_controller.homed = true;
        m_controller.motorsOn = true;
        m_state.paused = false;
        path = &m_path;
        c.arrange();
        EXPECT_EQ(m_sender.SendFeaturePath(path, 7, 0, false, -1, false, false), 0);
        EXPECT_TRUE(Moves().empty());
        EXPECT_EQ(m_state.paused, c.paused);
    }
    longPath.DeleteAll();
}

TEST_F(PathSenderTest, AResentPathSkipsItsLeadingInterimPoints)
{
    m_path.Add(SentPoint(CPmacPt::typeInterim, 5, 5, 5, 1));
    m_path.Add(SentPoint(CPmacPt::typeInterim, 4, 4, 4, 1));
    m_path.Add(SentPoint(CPmacPt::typeStandOff, 1, 1, 2, 1));
    m_path.Add(SentPoint(CPmacPt::typeMeasured, 1, 1, 1, 1));
    m_path.Add(SentPoint(CPmacPt::typeInterim, 2, 2, 2, 1));
    m_sender.SendFeaturePath(&m_path, 3, 0, false, -1, false, true);
    const auto moves = Moves();
    ASSERT_EQ(moves.size(), 3u);
    // Skipping does not renumber: the first point sent is still record 3 of the path.
    EXPECT_DOUBLE_EQ(moves[0].tag, EncodeTag(3, 3, 1)) << "starts at the first stand-off";
    EXPECT_EQ(moves[1].what, "probe");
    EXPECT_DOUBLE_EQ(moves[2].tag, EncodeTag(3, 5, 1)) << "later interim points are sent";
}

// With a manual indexing head the tip change carries -11 instead of the tip's number, so the tip
// itself travels in stylusChangeTip until the path code comes back.
TEST_F(PathSenderTest, ManualIndexingHeadIsToldTheNewTipAndActivatesIt)
{
    (void)WriteProfileInt("PROBE SYSTEM", "Probe Head Model", 17);
    auto* tip1 = new Stylus_tp(1, Stylus_tp::kBall);
    tip1->m_diameter = 0.1;
    auto* tip2 = new Stylus_tp(2, Stylus_tp::kBall);
    tip2->m_diameter = 0.2;
    g_stylusDb.ReplaceTip(tip1);
    g_stylusDb.ReplaceTip(tip2);
    m_path.Add(SentPoint(CPmacPt::typeStandOff, 1, 1, 2, 1));
    m_path.Add(SentPoint(CPmacPt::typeStandOff, 2, 1, 2, 2));
    // The engine's own sender: the engine reads the tip the sender found in its state.
    RunEngine engine(m_host, m_session, m_host.m_motion, m_host.m_statusLine, m_host.m_document, m_host.m_window,
                     m_host.m_dialogs);
    // The engine has its own context; the phase set in the fixture does not reach it.
    engine.Context().dccPhase = true;
    engine.Paths().SendFeaturePath(&m_path, 4, 0, false, -1, false, false);
    const auto moves = Moves();
    ASSERT_EQ(moves.size(), 2u);
    EXPECT_EQ(moves[1].what, "move code");
    EXPECT_DOUBLE_EQ(moves[1].code, -11);
    EXPECT_EQ(engine.State().stylusChangeTip, 2);

    // The answer must be waiting before OnPathCode, which opens the message box itself.
    m_script.AnswerMessageBox(IDOK);
    engine.OnPathCode(-11);
    EXPECT_NE(m_script.LastMessage().find("tip number 2"), std::string::npos) << m_script.LastMessage();
    EXPECT_EQ(m_host.m_activated, (std::vector<int>{2}));
    // The path is released last, after the operator has confirmed and the tip is active.
    EXPECT_EQ(m_controller.calls.back().what, "continue");
}

// Exactly one call is expected: code 0 changes no tip and no mode, yet the controller still waits
// for its continue.
TEST_F(PathSenderTest, PathCodeZeroOnlyLetsThePathGoOn)
{
    RunEngine engine(m_host, m_session, m_host.m_motion, m_host.m_statusLine, m_host.m_document, m_host.m_window,
                     m_host.m_dialogs);
    engine.OnPathCode(0);
    ASSERT_EQ(m_controller.calls.size(), 1u);
    EXPECT_EQ(m_controller.calls.front().what, "continue");
}

// Not homed and motors off would each raise a question on a DCC machine; here neither counts.
TEST_F(PathSenderTest, ReadinessOnAManualMachineAsksNothing)
{
    m_host.m_motion.dccMachine = false;
    m_controller.homed = false;
    m_controller.motorsOn = false;
    EXPECT_TRUE(m_sender.CheckDccReady());
    EXPECT_TRUE(m_script.MessageBoxes().empty());
}
