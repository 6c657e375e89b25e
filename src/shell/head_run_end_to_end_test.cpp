// A part program taught with two tips at two angles of the motorised head, on the simulated
// machine with the head turning on the device clock: tip 1 at A 0, tip 2 at A 30, the bore
// taught with each, saved, opened again and run in DCC. The run turns the head to each tip's
// angle before its path goes on, and both circles of the run measure the same bore.
#include "devices/simulated_head.h"
#include "devices/simulated_machine.h"
#include "machine/controller/jostrel.h"
#include "machine/controller/pivorel.h"
#include "machine/machine_link.h"
#include "machine/run/run_engine.h"
#include "controls/number_pad.h"
#include "model/command_ids.h"
#include "model/ent_tp.h"
#include "model/feature_store.h"
#include "model/global_data.h"
#include "model/globals.h"
#include "model/main_object.h"
#include "model/option_bits.h"
#include "model/pmac_array.h"
#include "model/pmac_pt.h"
#include "model/stylus_db.h"
#include "model/stylus_tp.h"
#include "platform/ob_list.h"
#include "platform/profile.h"
#include "platform/typed_profile.h"
#include "platform/ui/app.h"
#include "platform/ui/list_ctrl.h"
#include "platform/ui/scripted_driver.h"
#include "platform/ui/win_constants.h"
#include "probes/stylus_select.h"
#include "shell/device_clock.h"
#include "shell/mainframe.h"
#include "shell/proghead.h"
#include "shell/proghead_prompt.h"
#include "shell/program_files.h"
#include "shell/restart.h"
#include "support/main_frame_test.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace {

constexpr double kHeadRunTipRadius = 0.0625;
constexpr double kHeadRunNoise = 0.0001; // inches per axis
constexpr double kTip2AngleA = 30.0;
// Where every tip's ball centre stood on the reference sphere, as its qualification found it.
const double kHeadRunSphere[3] = {6.0, 7.0, 3.0};
// The bore of the example block and the height its hits are taken at (ball centres).
constexpr double kHeadRunBoreX = 9.5;
constexpr double kHeadRunBoreY = 12.0;
constexpr double kHeadRunBoreZ = 1.5;

class HeadRunEndToEndTest : public testsupport::MainFrameTest {
protected:
    HeadRunEndToEndTest() : MainFrameTest("head-run") {}

    void SetUp() override
    {
        // A motorised indexing head.
        ASSERT_TRUE(WriteProfileDouble("SYSTEM SETTINGS", "cflags", 4098.0 + (1 << optionbit::kIndexingHead), 1));
        ASSERT_TRUE(WriteProfileInt("PROBE SYSTEM", "Probe Head Model", 9));
        ASSERT_NE(StartProgramChoosingSimulator(), nullptr);
        ASSERT_TRUE(ReadyExampleBlock(kHeadRunTipRadius, kHeadRunNoise, 7));
        m_machine = m_readyMachine;
        m_head = dynamic_cast<CSimulatedHead*>(m_frame->m_pivorel->GetControl());
        ASSERT_NE(m_head, nullptr);
        m_clock = CDeviceClock::Simulated();
        ASSERT_NE(m_clock, nullptr) << "the head turns in simulated time";
        m_engine = FindRunEngine();
        ASSERT_NE(m_engine, nullptr);

        // The two tips, qualified at their angles: each one's sphere centre stands off by
        // where the head puts the ball.
        const double angles[2] = {0.0, kTip2AngleA};
        for (int n = 1; n <= 2; ++n) {
            ASSERT_TRUE(m_head->MoveHeadTo(angles[n - 1], 0.0));
            ASSERT_TRUE(RunHeadToRest());
            const SSimVector ball = m_machine->ProbeOffset();
            auto* tip = new Stylus_tp(n, Stylus_tp::kBall);
            tip->m_diameter = 2.0 * kHeadRunTipRadius;
            tip->m_angleA = angles[n - 1];
            tip->m_angleB = 0.0;
            tip->m_headIndexed = 1;
            tip->m_centre[0] = kHeadRunSphere[0] - ball.x;
            tip->m_centre[1] = kHeadRunSphere[1] - ball.y;
            tip->m_centre[2] = kHeadRunSphere[2] - ball.z;
            g_stylusDb.ReplaceTip(tip);
        }
        ASSERT_TRUE(m_head->MoveHeadTo(0.0, 0.0));
        ASSERT_TRUE(RunHeadToRest());
    }

    // The device clock runs until the head stands still.
    bool RunHeadToRest()
    {
        for (int i = 0; i < 1000 && m_head->IsMoving(); ++i) {
            if (!m_clock->RunNext())
                return false;
            AfxPumpMessages();
        }
        return !m_head->IsMoving();
    }

    // The operator puts the ball at a point (the machine is moved by its reference point).
    void PlaceBall(double x, double y, double z)
    {
        const SSimVector b = m_machine->ProbeOffset();
        ASSERT_TRUE(m_machine->OperatorPlaceProbe(x - b.x, y - b.y, z - b.z));
        ASSERT_TRUE(RunUntilIdle(*m_machine));
    }
    void Via(double x, double y, double z)
    {
        PlaceBall(x, y, z);
        m_machine->OperatorSignal(2);
        ASSERT_TRUE(RunUntilIdle(*m_machine));
    }
    void Touch(double fx, double fy, double fz, double tx, double ty, double tz)
    {
        Via(fx, fy, fz);
        const SSimVector b = m_machine->ProbeOffset();
        ASSERT_TRUE(m_machine->OperatorProbeAt(tx - b.x, ty - b.y, tz - b.z));
        ASSERT_TRUE(RunUntilIdle(*m_machine));
    }

    // Qualify > Stylus Manager: the tip's row, Set Active; a turn of the head is agreed to.
    void MakeActive(int tipNumber, bool turns)
    {
        PlaceBall(kHeadRunBoreX, kHeadRunBoreY, 6.0);
        m_script.OnDialog([tipNumber](CDialogScript& d) {
            auto* list = dynamic_cast<CListCtrl*>(d.Item(StylusSelect::kList));
            ASSERT_NE(list, nullptr);
            int row = -1;
            for (int i = 0; i < list->GetItemCount(); ++i)
                if (static_cast<int>(list->GetItemData(i)) == tipNumber)
                    row = i;
            ASSERT_GE(row, 0) << "tip " << tipNumber << " is listed";
            d.Select(StylusSelect::kList, row);
            d.Click(StylusSelect::kSetActive);
        });
        if (turns)
            m_script.AnswerMessageBox(IDOK); // "Move your probe to a safe location ..."
        ASSERT_TRUE(CScriptedDriver::ChooseMenuItem(*m_frame, cmd::kStylusManager));
        AfxPumpMessages();
        ASSERT_TRUE(RunHeadToRest());
        ASSERT_TRUE(RunUntilIdle(*m_machine));
        ASSERT_EQ(m_script.Remaining(), 0u) << m_script.LastMessage();
        m_machine->ModeJOY();
    }

    // The bore, ID, four hits at mid-depth, in and out through its middle.
    void TeachBore()
    {
        Via(kHeadRunBoreX, kHeadRunBoreY, 2.6);
        m_script.OnDialog(CNumberPad::IDD, [](CDialogScript& d) { d.Click(CNumberPad::kKeyIds[1]); });
        CScriptedDriver::PressKeyIn(*m_frame, 'Z', false);
        AfxPumpMessages();
        for (const auto& [dx, dy] : {std::pair{1.0, 0.0}, {0.0, 1.0}, {-1.0, 0.0}, {0.0, -1.0}})
            Touch(kHeadRunBoreX + 0.2 * dx, kHeadRunBoreY + 0.2 * dy, kHeadRunBoreZ, kHeadRunBoreX + 0.7 * dx, kHeadRunBoreY + 0.7 * dy, kHeadRunBoreZ);
        Via(kHeadRunBoreX, kHeadRunBoreY, kHeadRunBoreZ);
        Via(kHeadRunBoreX, kHeadRunBoreY, 4.0);
    }


    // Teaches the two bores, saves the program and opens it again.
    void TeachSaveOpen()
    {
        MakeActive(1, false);
        TeachBore();
        MakeActive(2, true);
        EXPECT_DOUBLE_EQ(m_head->GetAngleA(), kTip2AngleA);
        TeachBore();
        const std::vector<const ent_tp*> taught = Circles();
        ASSERT_EQ(taught.size(), 2u);
        m_secondBore = taught[1]->m_featureNumber;
        m_taughtDiameter = taught[0]->GetDiameter(true);
        for (int i = 0; i < 3; ++i)
            m_taughtCentre[i] = taught[0]->m_location[i];
        ASSERT_NEAR(taught[1]->GetDiameter(true), m_taughtDiameter, 0.001) << "both tips measure the same bore";
        for (int i = 0; i < 3; ++i)
            ASSERT_NEAR(taught[1]->m_location[i], m_taughtCentre[i], 0.001) << i;

        const std::string path = m_dir + "/parts/two_angles.PDX";
        m_frame->m_files->m_programPath = path;
        ASSERT_TRUE(m_frame->m_files->SaveProgram(false));
        m_script.OnDialog(CProghead::IDD, [](CDialogScript& d) { d.PressKey(VK_ESCAPE); });
        m_frame->m_files->NewProgram(cmd::kFileNew);
        ASSERT_TRUE(m_frame->m_files->LoadProgram(path, true));
        ASSERT_EQ(m_script.Remaining(), 0u) << m_script.LastMessage();
    }

    // Starts the program in DCC from the start with the head at A 0; the operator's further
    // answers are scripted by scriptTheRun.
    void StartRunInDcc(const std::function<void()>& scriptTheRun)
    {
        ASSERT_TRUE(m_head->MoveHeadTo(0.0, 0.0));
        ASSERT_TRUE(RunHeadToRest());
        m_frame->m_machine->Motion().SetDccMachine(1);
        PlaceBall(kHeadRunBoreX, kHeadRunBoreY, 6.0);
        m_script.OnDialog(CProgheadPrompt::IDD, [](CDialogScript& d) { d.Click(IDOK); });
        m_script.AnswerMessageBox(IDCANCEL); // DCC from the start
        scriptTheRun();
        ASSERT_TRUE(CScriptedDriver::ChooseMenuItem(*m_frame, cmd::kRunProgram));
        AfxPumpMessages();
        ASSERT_TRUE(TheRun().IsProceeding()) << m_script.LastMessage();
    }

    // The device clock tick by tick, the program's messages after each, as the event loop
    // interleaves them, until `done` holds or the run has ended; ten simulated minutes at most.
    bool RunClockUntil(const std::function<bool()>& done)
    {
        const std::int64_t start = m_clock->SimulatedMs();
        while (TheRun().IsRunning() && !done() && m_clock->SimulatedMs() - start < 600000) {
            if (m_clock->RunNext()) {
                AfxPumpMessages();
                continue;
            }
            // Nothing on the clock: the program's posted messages may still give it work.
            for (int i = 0; i < 50 && m_clock->PendingCount() == 0 && TheRun().IsRunning(); ++i)
                AfxPumpMessages();
            if (m_clock->PendingCount() == 0)
                break; // the run waits for something that never comes
        }
        AfxPumpMessages();
        return done();
    }
    bool RunToEnd()
    {
        return RunClockUntil([this] { return !TheRun().IsRunning(); });
    }

    CSimulatedMachine* m_machine = nullptr;
    CSimulatedHead* m_head = nullptr;
    CDeviceClock* m_clock = nullptr;
    RunEngine* m_engine = nullptr;
    int m_secondBore = 0; ///< the feature number of the bore taught with tip 2
    double m_taughtDiameter = 0.0;
    double m_taughtCentre[3] = {};
};

} // namespace

TEST_F(HeadRunEndToEndTest, TheHeadReachesEachTipsAngleBeforeItsBoreIsMeasured)
{
    TeachSaveOpen();
    StartRunInDcc([this] { m_script.OnDialog(CRestart::IDD, [](CDialogScript& d) { d.PressKey(VK_ESCAPE); }); });
    ASSERT_TRUE(RunToEnd()) << "the run did not end; status " << m_frame->GetStatusText();
    EXPECT_EQ(m_engine->GetPhase(), RunPhase::kEnded) << m_engine->GetLastReport();
    EXPECT_EQ(m_script.Remaining(), 0u) << m_script.LastMessage();
    EXPECT_DOUBLE_EQ(m_head->GetAngleA(), kTip2AngleA) << "the head turned all the way to tip 2";

    const std::vector<const ent_tp*> run = Circles();
    ASSERT_EQ(run.size(), 2u) << "the bore measured with tip 2 is in the results";
    for (std::size_t n = 0; n < 2; ++n) {
        SCOPED_TRACE(n + 1);
        EXPECT_EQ(run[n]->m_hitCount, 4);
        EXPECT_NEAR(run[n]->GetDiameter(true), m_taughtDiameter, 0.001);
        for (int i = 0; i < 3; ++i)
            EXPECT_NEAR(run[n]->m_location[i], m_taughtCentre[i], 0.001) << i;
    }
    EXPECT_NE(run[0]->GetDiameter(true), run[1]->GetDiameter(true)) << "two measurements, each with its noise";
}

TEST_F(HeadRunEndToEndTest, ABoreLeftBeforeItsFirstTouchIsNotPassedOverSilently)
{
    // The run measures the first bore; before its first touch the operator pauses the run
    // and goes on: the run leaves the bore without a hit. It asks before it does; No
    // aborts the run with the bore named.
    TeachSaveOpen();
    StartRunInDcc([] {});
    ASSERT_TRUE(RunClockUntil([this] {
        return m_engine->GetPhase() == RunPhase::kMeasuring && TheRun().Feature() &&
               TheRun().Feature()->m_kind == Kind::Circle;
    })) << m_frame->GetStatusText();
    ASSERT_EQ(m_frame->m_machine->Session().HitCount(), 0);
    const int bore = TheRun().Feature()->m_featureNumber;
    const std::size_t before = m_script.MessageBoxes().size();
    m_script.AnswerMessageBox(IDNO);
    // The run tool bar's Pause/Continue button, twice.
    m_frame->SendMessage(WM_COMMAND, cmd::kPauseContinue, 0);
    m_frame->SendMessage(WM_COMMAND, cmd::kPauseContinue, 0);
    ASSERT_TRUE(RunToEnd()) << m_frame->GetStatusText();
    EXPECT_EQ(m_script.Remaining(), 0u) << m_script.LastMessage();
    EXPECT_EQ(m_engine->GetPhase(), RunPhase::kAborted);
    const auto& shown = m_script.MessageBoxes();
    ASSERT_GT(shown.size(), before);
    const std::string& asked = shown[before].text;
    EXPECT_NE(asked.find("Feature " + std::to_string(bore) + " (circle) got no hits"), std::string::npos) << asked;
    EXPECT_NE(asked.find("skips"), std::string::npos) << asked;
    EXPECT_NE(m_frame->GetStatusText().find("got no hits"), std::string::npos) << m_frame->GetStatusText();
}

TEST_F(HeadRunEndToEndTest, AHeadThatCannotTurnToTheTipStopsTheRunNamingTheBore)
{
    // Tip 2's angle was changed after teaching to one off the head's index grid: the head
    // refuses it, and the run stops there naming the bore, instead of measuring it at the
    // wrong angle or leaving it out.
    TeachSaveOpen();
    g_stylusDb.FindTip(2)->m_angleA = kTip2AngleA + 1.0;
    StartRunInDcc([this] { m_script.AnswerMessageBox(IDOK); });
    const std::size_t before = m_script.MessageBoxes().size();
    ASSERT_TRUE(RunToEnd()) << m_frame->GetStatusText();
    EXPECT_EQ(m_script.Remaining(), 0u) << m_script.LastMessage();
    EXPECT_EQ(m_engine->GetPhase(), RunPhase::kAborted);
    const auto& shown = m_script.MessageBoxes();
    // The tip's activation asks for a safe place for the turn (answered OK); the head's
    // refusal is said last, once.
    ASSERT_GT(shown.size(), before);
    const std::string& said = shown.back().text;
    for (std::size_t i = before; i + 1 < shown.size(); ++i)
        EXPECT_NE(shown[i].text.find("safe location"), std::string::npos) << shown[i].text;
    EXPECT_NE(said.find("Feature " + std::to_string(m_secondBore) + " (circle) cannot be measured"), std::string::npos) << said;
    EXPECT_NE(said.find("A 31.0, B 0.0 for tip 2"), std::string::npos) << said;
    EXPECT_EQ(m_frame->GetStatusText(), said);
    EXPECT_DOUBLE_EQ(m_head->GetAngleA(), 0.0) << "the head stayed where it was";
    EXPECT_EQ(Circles().size(), 1u) << "the first bore was measured";
}
