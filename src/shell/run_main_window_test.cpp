// A part program run as the operator runs it: taught by hand on the simulated machine in
// the main window (a plane, two circles, a comment, a user prompt), saved, a new program,
// opened again, and run in DCC mode from the File menu with the machine fast; the results
// match the taught ones. Esc half way gives the commands back; a missed point is resumed.
#include "shell/mainframe.h"

#include "controls/user_prompt_dlg.h"
#include "devices/simulated_machine.h"
#include "machine/controller/dcc_error_dlg.h"
#include "machine/controller/jostrel.h"
#include "machine/probing/probing_globals.h"
#include "machine/run/run_engine.h"
#include "model/command_ids.h"
#include "model/ent_tp.h"
#include "model/global_data.h"
#include "model/globals.h"
#include "model/main_object.h"
#include "model/stylus_db.h"
#include "model/stylus_tp.h"
#include "platform/ob_list.h"
#include "platform/profile.h"
#include "platform/ui/app.h"
#include "platform/ui/scripted_driver.h"
#include "controls/number_pad.h"
#include "shell/dialogs/comment.h"
#include "shell/proghead.h"
#include "shell/proghead_prompt.h"
#include "shell/restart.h"
#include "support/main_frame_test.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <cstring>
#include <functional>
#include <thread>
#include <vector>

namespace {

constexpr double kTipRadius = 0.0625;
constexpr double kNoise = 0.0001; // inches per axis

class RunMainWindowTest : public testsupport::MainFrameTest {
protected:
    RunMainWindowTest() : MainFrameTest("run-mainwin") {}

    void SetUp() override
    {
        ASSERT_NE(StartProgramChoosingSimulator(), nullptr);
        m_machine = dynamic_cast<CSimulatedMachine*>(m_frame->m_jostrel->GetControl());
        ASSERT_NE(m_machine, nullptr);
        SSimulatedMachineSettings settings = m_machine->GetSettings();
        settings.partFile = "example:block_with_bore";
        settings.tipRadius = kTipRadius;
        settings.stepMs = 1;
        settings.timeScale = 20.0; // the run's motion at twenty times the machine's pace
        ASSERT_EQ(m_machine->ApplySettings(settings), "");
        m_machine->SetNoise(kNoise, 7);
        auto* tip = new Stylus_tp(1, Stylus_tp::kBall);
        tip->m_diameter = 2 * kTipRadius;
        g_stylusDb.ReplaceTip(tip);
        g_stylusDb.SetActiveTip(1, Stylus_tp::kBall);
        m_machine->MotorsOn();
        m_machine->StartHoming();
        ASSERT_TRUE(RunUntilIdle(*m_machine));
        m_machine->ModeJOY();
        m_machine->SetProbeSpeed(2.0);
        m_machine->SetTraverseSpeed(10.0);
        for (ICommandArea* area : m_frame->CommandAreas())
            if (auto* engine = dynamic_cast<RunEngine*>(area))
                m_engine = engine;
        ASSERT_NE(m_engine, nullptr);
    }

    // The operator: to a point, the IP key there, then a touch towards the target.
    void Touch(double fx, double fy, double fz, double tx, double ty, double tz)
    {
        ASSERT_TRUE(m_machine->OperatorPlaceProbe(fx, fy, fz));
        ASSERT_TRUE(RunUntilIdle(*m_machine));
        TeachPoint();
        ASSERT_TRUE(m_machine->OperatorProbeAt(tx, ty, tz));
        ASSERT_TRUE(RunUntilIdle(*m_machine));
    }
    void Via(double x, double y, double z)
    {
        ASSERT_TRUE(m_machine->OperatorPlaceProbe(x, y, z));
        ASSERT_TRUE(RunUntilIdle(*m_machine));
        TeachPoint();
    }
    void TeachPoint()
    {
        m_machine->OperatorSignal(2);
        ASSERT_TRUE(RunUntilIdle(*m_machine));
    }
    void PressMeasureKey(UINT key, int padKey)
    {
        m_script.OnDialog(CNumberPad::IDD, [padKey](CDialogScript& d) {
            d.Click(CNumberPad::kKeyIds[static_cast<std::size_t>(padKey - 1)]);
        });
        CScriptedDriver::PressKeyIn(*m_frame, key, false);
        AfxPumpMessages();
    }
    void AddTextStep(UINT key, bool shift, const char* text)
    {
        m_script.OnDialog(CComment::kTemplate, [text](CDialogScript& d) {
            d.Type(CComment::kText, text);
            d.Click(IDOK);
        });
        CScriptedDriver::PressKeyIn(*m_frame, key, shift);
        AfxPumpMessages();
    }

    /// The plane on the top face, the bore and the ball's equator, a comment and a prompt.
    void TeachProgram()
    {
        PressMeasureKey('B', 2); // -Z
        for (const auto& [x, y] : {std::pair{8.5, 10.5}, {13.5, 10.5}, {13.5, 13.5}, {8.5, 13.5}})
            Touch(x, y, 2.3, x, y, 1.9);
        Via(8.5, 13.5, 2.6);
        Via(9.5, 12.0, 2.6);
        PressMeasureKey('Z', 2); // ID
        for (const auto& [dx, dy] : {std::pair{1.0, 0.0}, {0.0, 1.0}, {-1.0, 0.0}, {0.0, -1.0}})
            Touch(9.5 + 0.2 * dx, 12.0 + 0.2 * dy, 1.5, 9.5 + 0.7 * dx, 12.0 + 0.7 * dy, 1.5);
        Via(9.5, 12.0, 1.5);
        Via(9.5, 12.0, 4.0);
        AddTextStep('Y', false, "Check the clamps");
        Via(13.8, 12.0, 4.0);
        PressMeasureKey('Z', 6); // OD
        for (const auto& [dx, dy] : {std::pair{1.0, 0.0}, {0.0, 1.0}, {-1.0, 0.0}, {0.0, -1.0}}) {
            Via(12.5 + 1.3 * dx, 12.0 + 1.3 * dy, 4.0);
            Touch(12.5 + 1.3 * dx, 12.0 + 1.3 * dy, 2.75, 12.5 + 0.4 * dx, 12.0 + 0.4 * dy, 2.75);
            Via(12.5 + 1.3 * dx, 12.0 + 1.3 * dy, 4.0);
        }
        // Construct > Distance between the two circles.
        ASSERT_TRUE(CScriptedDriver::ChooseMenuItem(*m_frame, cmd::kDistance));
        AfxPumpMessages();
        AddTextStep('Y', true, "Turn the part over");
        EXPECT_EQ(m_script.Remaining(), 0u);
    }
    static const ent_tp* FindDistance(const CObList* list)
    {
        for (POSITION pos = list ? list->GetHeadPosition() : nullptr; pos;) {
            const auto* f = dynamic_cast<const ent_tp*>(list->GetNext(pos));
            if (f && f->m_kind == Kind::Distance)
                return f;
        }
        return nullptr;
    }

    std::vector<const ent_tp*> Features(const CObList* list) const
    {
        std::vector<const ent_tp*> features;
        for (POSITION pos = list ? list->GetHeadPosition() : nullptr; pos;) {
            const auto* f = dynamic_cast<const ent_tp*>(list->GetNext(pos));
            if (f && (f->m_kind == Kind::Plane || f->m_kind == Kind::Circle))
                features.push_back(f);
        }
        return features;
    }

    void SaveNewOpen()
    {
        const std::string path = m_dir + "/parts/run.PDX";
        m_frame->m_files->m_programPath = path;
        ASSERT_TRUE(m_frame->m_files->SaveProgram(false));
        m_script.OnDialog(CProghead::IDD, [](CDialogScript& d) { d.PressKey(VK_ESCAPE); });
        m_frame->m_files->NewProgram(cmd::kFileNew);
        ASSERT_TRUE(m_frame->m_files->LoadProgram(path, true));
        ASSERT_EQ(m_script.Remaining(), 0u);
    }

    /// Starts the run from the File menu in DCC mode (the operator lets it run DCC from
    /// the start), with the probe put above the part first.
    void StartRun(bool restartOptions)
    {
        m_frame->m_dccMachine = 1;
        ASSERT_TRUE(m_machine->OperatorPlaceProbe(8.5, 10.5, 3.0));
        ASSERT_TRUE(RunUntilIdle(*m_machine));
        m_script.OnDialog(CProgheadPrompt::IDD, [](CDialogScript& d) { d.Click(IDOK); });
        m_script.AnswerMessageBox(IDCANCEL); // "continue manually until PCS 1": no, DCC now
        if (restartOptions)
            m_script.OnDialog(CRestart::IDD, [](CDialogScript& d) { d.PressKey(VK_ESCAPE); });
        ASSERT_TRUE(CScriptedDriver::MenuItemEnabled(*m_frame, cmd::kRunProgram));
        ASSERT_TRUE(CScriptedDriver::ChooseMenuItem(*m_frame, cmd::kRunProgram));
        AfxPumpMessages();
        ASSERT_GT(g_runState, 0) << m_script.LastMessage();
    }

    /// Pumps the event loop until the condition holds; false after a minute.
    bool PumpUntil(const std::function<bool()>& done)
    {
        const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(60);
        while (std::chrono::steady_clock::now() < end) {
            AfxPumpMessages();
            if (CUserPromptDlg* prompt = m_engine->GetUserPrompt(); prompt && prompt->GetSafeHwnd() && !m_machineMoving()) {
                CDialogScript script(*prompt);
                script.Click(IDOK);
            }
            if (done())
                return true;
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return false;
    }
    std::function<bool()> m_machineMoving = [this] { return !m_machine->IsSettled(); };

    CSimulatedMachine* m_machine = nullptr;
    RunEngine* m_engine = nullptr;
};

} // namespace

TEST_F(RunMainWindowTest, ATaughtProgramRunsInDccModeAndRepeatsItsResults)
{
    TeachProgram();
    const std::vector<const ent_tp*> taught = Features(m_frame->m_store.m_program->m_featureList);
    ASSERT_EQ(taught.size(), 3u);
    const double taughtPlaneZ = taught[0]->m_geometry.plane.point[2];
    const double taughtBoreRadius = taught[1]->m_geometry.circle.radius;
    const double taughtBallRadius = taught[2]->m_geometry.circle.radius;
    const double taughtBallX = taught[2]->m_geometry.circle.centre[0];
    EXPECT_NEAR(taughtBoreRadius, 0.5, 0.001);
    EXPECT_NEAR(taughtBallRadius, 0.75, 0.001);
    const ent_tp* taughtDistance = FindDistance(m_frame->m_store.m_program->m_featureList);
    ASSERT_NE(taughtDistance, nullptr);
    const double taughtDx = taughtDistance->m_geometry.distance.vector[0];
    EXPECT_NEAR(std::fabs(taughtDx), 3.0, 0.001) << "bore at x 9.5, ball at x 12.5";

    SaveNewOpen();
    StartRun(true);
    ASSERT_TRUE(PumpUntil([] { return g_runState == 0; })) << "the run did not end; status "
                                                           << m_frame->GetStatusText();
    EXPECT_EQ(m_script.Remaining(), 0u) << "the restart options closed the run";
    EXPECT_EQ(m_engine->GetPhase(), RunPhase::kEnded);

    const std::vector<const ent_tp*> run = Features(m_frame->m_store.m_program->m_featureList);
    ASSERT_EQ(run.size(), 3u);
    // Four noisy hits of sigma kNoise: the results agree within a few sigma.
    const double tolerance = 6 * kNoise;
    EXPECT_NEAR(run[0]->m_geometry.plane.point[2], taughtPlaneZ, tolerance);
    EXPECT_NEAR(run[1]->m_geometry.circle.radius, taughtBoreRadius, tolerance);
    EXPECT_NEAR(run[2]->m_geometry.circle.radius, taughtBallRadius, tolerance);
    EXPECT_NEAR(run[2]->m_geometry.circle.centre[0], taughtBallX, tolerance);
    // The distance is built again from the circles of this run.
    const ent_tp* distance = FindDistance(m_frame->m_store.m_program->m_featureList);
    ASSERT_NE(distance, nullptr);
    EXPECT_NEAR(distance->m_geometry.distance.vector[0], taughtDx, 2 * tolerance);
    // The comment and the prompt are steps of the result, shown in the results list.
    std::vector<std::string> texts;
    for (POSITION pos = m_frame->m_store.m_program->m_featureList->GetHeadPosition(); pos;) {
        const auto* f = dynamic_cast<const ent_tp*>(m_frame->m_store.m_program->m_featureList->GetNext(pos));
        if (f && f->m_kind == Kind::ProgramStep && std::strlen(f->m_geometry.step.text) > 0 &&
            (f->m_geometry.step.subId == 750 || f->m_geometry.step.subId == 755))
            texts.emplace_back(f->m_geometry.step.text);
    }
    EXPECT_EQ(texts, (std::vector<std::string>{"Check the clamps", "Turn the part over"}));
    EXPECT_EQ(m_frame->m_machine->m_currentCommand, 0);
    EXPECT_FALSE(g_optionFlags.IsBitSet(30)) << "automatic direction is back in its place";
}

TEST_F(RunMainWindowTest, EscapeHalfWayStopsTheRunAndTheCommandsWorkAgain)
{
    TeachProgram();
    SaveNewOpen();
    StartRun(false);
    ASSERT_TRUE(PumpUntil([this] { return g_runFeature && g_runFeature->m_kind == Kind::Circle; }));
    CScriptedDriver::PressKeyIn(*m_frame, VK_ESCAPE);
    AfxPumpMessages();
    EXPECT_EQ(g_runState, 0);
    EXPECT_EQ(GetProfileInt("SYSTEM SETTINGS", "AutoCycle Mode", -1), 0);
    EXPECT_EQ(m_frame->GetStatusText(), "*** Program Stopped ***");
    ASSERT_TRUE(RunUntilIdle(*m_machine));
    EXPECT_NE(m_machine->GetMachineMode(), EMachineMode::Dcc);
    // The operator measures again at once.
    EXPECT_TRUE(CScriptedDriver::MenuItemEnabled(*m_frame, cmd::kMeasurePlane));
    EXPECT_TRUE(CScriptedDriver::MenuItemEnabled(*m_frame, cmd::kRunProgram));
    PressMeasureKey('B', 2);
    EXPECT_EQ(m_frame->m_machine->m_currentCommand, 10056);
}

TEST_F(RunMainWindowTest, AMissedPointIsResumedWithContinue)
{
    TeachProgram();
    SaveNewOpen();
    StartRun(true);
    ASSERT_TRUE(PumpUntil([this] {
        return g_runFeature && g_runFeature->m_kind == Kind::Circle && m_frame->m_machine->m_hitCount == 1;
    }));
    m_machine->InjectError(1);
    ASSERT_TRUE(PumpUntil([this] { return m_frame->m_machine->m_dccErrorDlg && m_frame->m_machine->m_dccErrorDlg->m_open; }));
    EXPECT_GT(g_runState, 0) << "a missed point does not stop the run";
    m_frame->m_machine->m_dccErrorDlg->ContinueIfOpen();
    ASSERT_TRUE(PumpUntil([] { return g_runState == 0; })) << m_frame->GetStatusText();
    EXPECT_EQ(m_engine->GetPhase(), RunPhase::kEnded);
    const std::vector<const ent_tp*> run = Features(m_frame->m_store.m_program->m_featureList);
    ASSERT_EQ(run.size(), 3u);
    EXPECT_NEAR(run[1]->m_geometry.circle.radius, 0.5, 0.001);
}
