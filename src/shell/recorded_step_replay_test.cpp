// Steps recorded as the results view records them (command code to step) and replayed by
// the run engine: what the record keeps is what the replay reads.
#include "results/program_step_table.h"

#include "machine/run/run_engine.h"
#include "machine/run/run_test_host.h"
#include "model/ent_tp.h"
#include "model/global_data.h"
#include "model/globals.h"
#include "model/option_bits.h"
#include "model/step_settings.h"
#include "model/step_table.h"
#include "platform/profile.h"
#include "platform/ui/scripted_driver.h"
#include "support/step_setting_state.h"
#include "support/test_paths.h"

#include "support/fake_measuring_session.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace {

using runtest::MeasuredFeature;
using runtest::ScriptedRunHost;

// The step the plan of the code describes, as a record of the program.
ent_tp* RecordedStep(int code, double value, int number)
{
    ProgramStepPlan plan;
    EXPECT_TRUE(MakeProgramStepPlan(code, value, std::string(), number - 1, plan));
    auto* step = runtest::ProgramStep(plan.subId, number, plan.text);
    step->m_geometry.step.value = plan.value;
    return step;
}

// A run engine on a scripted host, with a profile of its own that neither cycles nor
// counts runs down.
class RecordedStepReplayTest : public ::testing::Test {
protected:
    RecordedStepReplayTest()
    {
        SetProfileFolder(testsupport::MakeTempDir("recorded-steps"));
        (void)WriteProfileInt("SYSTEM SETTINGS", "AutoCycle Mode", 0);
        (void)WriteProfileInt("Showcode", "Showmode", 0);
    }
    ~RecordedStepReplayTest() override
    {
        engine.AbortRun();
        SetProfileFolder("");
    }

    CScriptedDriver script;
    ScriptedRunHost host;
    testsupport::FakeMeasuringSession session;
    RunEngine engine{host, session, host.m_motion, host.m_statusLine, host.m_document, host.m_window,
                     host.m_dialogs};
};

TEST_F(RecordedStepReplayTest, TheLoopStepStartsTheNextRunAtItsTarget)
{
    host.m_store.AddFeature(host.m_store.CreateHeaderRecord());
    host.m_store.AddFeature(MeasuredFeature(Kind::Plane, 1, 4));
    host.m_store.AddFeature(MeasuredFeature(Kind::Circle, 2, 4));
    host.m_store.AddFeature(MeasuredFeature(Kind::Cylinder, 3, 6));
    host.m_store.AddFeature(RecordedStep(10120, 3.0, 4)); // "Loop to # 3"
    script.AnswerMessageBox(IDYES);                        // loop to the beginning

    engine.OnRunPartProgram();
    // Each measure command is answered by the feature being finished.
    for (int i = 0; i < 20 && session.started.size() < 4; ++i)
        if (host.Deliver(engine) == 0)
            engine.AdvanceAfterFeature();
    EXPECT_EQ(session.started, (std::vector<unsigned>{10057, 10055, 10061, 10061}))
        << "the second run starts at feature 3";
    EXPECT_EQ(script.Remaining(), 0u) << "the loop question was asked";
}

TEST_F(RecordedStepReplayTest, SettingAndTextStepsRecordTheirOwnStepAgainInTheRun)
{
    // Each recorded as the results view records it; the run records the same step again.
    struct Case {
        int code;
        const char* text;     ///< given with the command
        const char* recorded; ///< what the result program keeps
    };
    const Case cases[] = {
        {1644, "", "Set Auto Cycle Mode to On."},
        {135, "", "Automatically saves the file at the end of a inspection."},
        {1422, "", "Prompt to save file."},
        {1148, "check the clamps", "check the clamps"},
        {218, "first library text", "first library text"},
        {219, "second library text", "second library text"},
        {1625, "a note", "a note"},
        {1645, "", "Set Auto Cycle Mode to Off."},
    };
    host.m_store.AddFeature(host.m_store.CreateHeaderRecord());
    int number = 0;
    for (const Case& c : cases) {
        ProgramStepPlan plan;
        ASSERT_TRUE(MakeProgramStepPlan(c.code, 0.0, c.text, number, plan)) << c.code;
        host.m_store.AddFeature(runtest::ProgramStep(plan.subId, ++number, plan.text));
    }
    host.m_store.AddFeature(MeasuredFeature(Kind::Plane, ++number, 4));

    engine.OnRunPartProgram();
    for (int i = 0; i < 40 && session.started.empty(); ++i)
        if (host.Deliver(engine) == 0)
            break;
    ASSERT_EQ(session.started.size(), 1u) << "the run reached the plane after the steps";
    std::vector<int> codes;
    std::vector<std::string> texts;
    for (const Case& c : cases) {
        codes.push_back(c.code);
        texts.emplace_back(c.recorded);
    }
    EXPECT_EQ(host.m_recorded, codes);
    EXPECT_EQ(host.m_recordedTexts, texts);
    EXPECT_EQ(GetProfileInt("SYSTEM SETTINGS", "AutoCycle Mode", -1), 0) << "switched on, then off again";
    EXPECT_TRUE(script.MessageBoxes().empty()) << script.LastMessage();
}

TEST_F(RecordedStepReplayTest, EveryStepThatSwitchesASettingPutsItInForceInTheRunAndUndoGivesItBack)
{
    int rows = 0;
    for (const StepInfo& row : StepTable()) {
        if (row.setting == StepSetting::kNone || row.area != StepArea::kRun)
            continue;
        SCOPED_TRACE(row.text);
        ++rows;
        // A run of its own: the program is the header, the step and a plane.
        ScriptedRunHost host;
        testsupport::FakeMeasuringSession session;
        RunEngine engine{host, session, host.m_motion, host.m_statusLine, host.m_document, host.m_window,
                         host.m_dialogs};
        // The other state first: the opposite switch, or for a tolerance format another one.
        ASSERT_TRUE(testsupport::PutOppositeOfStepSetting(row, host.m_document, host.m_window));
        ASSERT_NE(testsupport::StepSettingIsOn(row.setting), row.settingOn);
        host.m_store.AddFeature(host.m_store.CreateHeaderRecord());
        host.m_store.AddFeature(runtest::ProgramStep(ToInt(row.id), 1, row.text));
        host.m_store.AddFeature(MeasuredFeature(Kind::Plane, 2, 4));
        // What is in force when the run records the step (the next feature takes its own word).
        std::vector<bool> inForce;
        auto makeStep = host.m_document.m_makeStep;
        host.m_document.m_makeStep = [&](int code, double value, const std::string& text) {
            inForce.push_back(testsupport::StepSettingIsOn(row.setting));
            return makeStep(code, value, text);
        };

        engine.OnRunPartProgram();
        for (int i = 0; i < 40 && session.started.empty(); ++i)
            if (host.Deliver(engine) == 0)
                break;
        host.m_document.m_makeStep = makeStep;
        ASSERT_EQ(session.started.size(), 1u) << "the run reached the plane after the step";
        EXPECT_EQ(host.m_recorded, std::vector<int>{RecordingCode(row.id)});
        EXPECT_EQ(inForce, std::vector<bool>{row.settingOn});
        engine.AbortRun();

        if (row.undo == StepUndo::kSwitchBack) {
            ASSERT_TRUE(ApplyStepSetting(row, !row.settingOn, host.m_document, host.m_window));
            EXPECT_NE(testsupport::StepSettingIsOn(row.setting), row.settingOn) << "undo switches it back";
        }
    }
    EXPECT_GE(rows, 14);
    (void)WriteProfileInt("SYSTEM SETTINGS", "AutoCycle Mode", 0);
}

} // namespace
