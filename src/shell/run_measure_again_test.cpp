// A run's feature measured again, in the started program on the simulated machine: a bore
// run by hand whose form is out of the limit, measured again at the operator's word, is
// stored once from the new touches; a DCC run that goes along the bore's path again for its
// size starts it from no hits and stores it once.
#include "devices/jostrel_events.h"
#include "devices/simulated_machine.h"
#include "machine/machine_link.h"
#include "machine/run/run_engine.h"
#include "controls/actual_list.h"
#include "controls/number_pad.h"
#include "model/attribute_ids.h"
#include "model/command_ids.h"
#include "model/data_array.h"
#include "model/ent_tp.h"
#include "model/feature_store.h"
#include "model/globals.h"
#include "model/hit_tp.h"
#include "model/main_object.h"
#include "model/option_bits.h"
#include "model/settings_globals.h"
#include "platform/ob_list.h"
#include "platform/profile.h"
#include "platform/ui/app.h"
#include "platform/ui/scripted_driver.h"
#include "shell/mainframe.h"
#include "shell/proghead.h"
#include "shell/proghead_prompt.h"
#include "shell/program_files.h"
#include "shell/restart.h"
#include "support/main_frame_test.h"
#include "tolerance/out_of_tol.h"
#include "tolerance/tolerance_items.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <string>
#include <vector>

namespace {

constexpr double kAgainTipRadius = 0.04;
constexpr double kAgainNoise = 0.0001; // inches per axis
constexpr double kAgainFormLimit = 0.001;
constexpr int kBoreTouches = 5;

class RunMeasureAgainTest : public testsupport::MainFrameTest {
protected:
    RunMeasureAgainTest() : MainFrameTest("run-again") {}

    void SetUp() override
    {
        ASSERT_NE(StartProgram(), nullptr);
        ASSERT_TRUE(ReadyExampleBlock(kAgainTipRadius, kAgainNoise, 11));
        m_machine = m_readyMachine;
        m_engine = FindRunEngine();
        ASSERT_NE(m_engine, nullptr);
        m_frame->m_machine->Motion().SetDccMachine(0);
        g_multipointErrorLimit = kAgainFormLimit;
        g_formatFlags.ClearFormat(formatbit::kSkipMultiPointCheck);
    }

    void MoveTo(double x, double y, double z)
    {
        ASSERT_TRUE(m_machine->OperatorPlaceProbe(x, y, z));
        ASSERT_TRUE(RunUntilIdle(*m_machine));
    }
    /// Touches of the block's bore (centre 9.5, 12, diameter 1) at height z, evenly round it
    /// from the +X side, entered from above; each point of the way in and out is taught as
    /// well when teaching.
    void TouchBore(double z, int touches, bool teachPath = false)
    {
        const auto via = [&](double x, double y, double h) {
            MoveTo(x, y, h);
            if (teachPath) {
                m_machine->OperatorSignal(2);
                ASSERT_TRUE(RunUntilIdle(*m_machine));
            }
        };
        via(9.5, 12.0, 4.0);
        via(9.5, 12.0, z);
        for (int i = 0; i < touches; ++i) {
            const double a = 2.0 * std::numbers::pi * i / kBoreTouches;
            const double dx = std::cos(a);
            const double dy = std::sin(a);
            via(9.5 + 0.2 * dx, 12.0 + 0.2 * dy, z);
            ASSERT_TRUE(m_machine->OperatorProbeAt(9.5 + 0.7 * dx, 12.0 + 0.7 * dy, z));
            ASSERT_TRUE(RunUntilIdle(*m_machine));
        }
        via(9.5, 12.0, z);
        via(9.5, 12.0, 4.0);
    }
    /// Teaches the bore by hand (inside diameter, five touches) and saves the program.
    void TeachBoreProgram(bool teachPath)
    {
        ASSERT_TRUE(WriteProfileInt("SYSTEM SETTINGS", "Min. Pts Circle", kBoreTouches));
        m_script.OnDialog(CNumberPad::IDD, [](CDialogScript& d) { d.Click(CNumberPad::kKeyIds[1]); });
        CScriptedDriver::PressKeyIn(*m_frame, 'Z', false);
        AfxPumpMessages();
        TouchBore(1.5, kBoreTouches, teachPath);
        CScriptedDriver::PressKeyIn(*m_frame, VK_ESCAPE, false); // the circle command stops repeating
        AfxPumpMessages();
        ASSERT_EQ(Circles().size(), 1u) << m_frame->GetStatusText();
        ASSERT_EQ(Circles()[0]->m_hitCount, kBoreTouches);
        m_frame->m_files->m_programPath = m_dir + "/parts/bore.PDX";
        ASSERT_TRUE(m_frame->m_files->SaveProgram(false));
    }
    /// The saved program opened again, the last run's result not kept.
    void OpenTaughtProgram()
    {
        if (m_frame->m_store.Program() && m_frame->m_store.Program()->m_modified == 1)
            m_script.AnswerMessageBox(IDNO);
        m_script.OnDialog(CProghead::IDD, [](CDialogScript& d) { d.PressKey(VK_ESCAPE); });
        m_frame->m_files->NewProgram(cmd::kFileNew);
        ASSERT_TRUE(m_frame->m_files->LoadProgram(m_dir + "/parts/bore.PDX", true));
        ASSERT_EQ(m_script.Remaining(), 0u) << m_script.LastMessage();
    }
    // The run's posted steps until it waits for hits or an operator, or has ended.
    void PumpRunSteps()
    {
        for (int i = 0; i < 100 && m_engine->GetPhase() == RunPhase::kStepQueued; ++i)
            AfxPumpMessages();
    }
    static std::vector<double> HitHeights(const ent_tp& feature)
    {
        std::vector<double> heights;
        for (POSITION pos = feature.m_hitList ? feature.m_hitList->GetHeadPosition() : nullptr; pos;)
            if (const auto* hit = dynamic_cast<const hit_tp*>(feature.m_hitList->GetNext(pos)))
                heights.push_back(hit->m_position[2]);
        return heights;
    }

    CSimulatedMachine* m_machine = nullptr;
    RunEngine* m_engine = nullptr;
};

} // namespace

TEST_F(RunMeasureAgainTest, ACircleOutOfFormMeasuredAgainByHandIsStoredOnceFromTheNewTouches)
{
    struct Case {
        const char* name;
        int touches;   ///< touches before the form error, the End signal after them when short
    };
    const Case cases[] = {
        {"all the bore's touches", kBoreTouches},
        {"ended with the End signal one touch short", kBoreTouches - 1},
    };
    TeachBoreProgram(false);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        OpenTaughtProgram();
        m_script.OnDialog(CProgheadPrompt::IDD, [](CDialogScript& d) { d.Click(IDOK); });
        ASSERT_TRUE(CScriptedDriver::ChooseMenuItem(*m_frame, cmd::kRunProgram));
        PumpRunSteps();
        ASSERT_EQ(m_engine->GetPhase(), RunPhase::kMeasuring) << m_frame->GetStatusText();
        ASSERT_TRUE(TheRun().Feature() && TheRun().Feature()->m_kind == Kind::Circle);
        const std::string prompt = m_frame->GetStatusText();
        ASSERT_FALSE(prompt.empty());

        // Any form is out of a limit this tight: the operator measures again.
        g_multipointErrorLimit = kAgainNoise / 1000.0;
        m_script.OnDialog(COutOfTol::IDD, [](CDialogScript& d) { d.Click(COutOfTol::kReMeasure); });
        TouchBore(1.6, c.touches);
        if (c.touches < kBoreTouches) {
            m_machine->OperatorSignal(JostrelHitCode::kFinishFeature);
            ASSERT_TRUE(RunUntilIdle(*m_machine));
        }
        AfxPumpMessages();
        ASSERT_EQ(m_script.Remaining(), 0u) << "the form error was shown";
        EXPECT_EQ(m_engine->GetPhase(), RunPhase::kMeasuring);
        EXPECT_TRUE(Circles().empty()) << "nothing is stored";
        EXPECT_EQ(m_frame->m_machine->Session().HitCount(), 0) << "measuring again starts from no hits";
        EXPECT_EQ(m_frame->m_machine->HitsToGo(), kBoreTouches) << "all the circle's hits to go";
        EXPECT_EQ(m_frame->GetStatusText(), prompt);

        g_multipointErrorLimit = kAgainFormLimit;
        m_script.OnDialog(CRestart::IDD, [](CDialogScript& d) { d.PressKey(VK_ESCAPE); });
        TouchBore(1.4, kBoreTouches);
        PumpRunSteps();
        ASSERT_EQ(m_engine->GetPhase(), RunPhase::kEnded) << m_engine->GetLastReport();
        ASSERT_EQ(m_script.Remaining(), 0u) << m_script.LastMessage();
        const std::vector<const ent_tp*> circles = Circles();
        ASSERT_EQ(circles.size(), 1u) << "one circle, stored once";
        EXPECT_NEAR(circles[0]->m_geometry.circle.radius, 0.5, 6 * kAgainNoise);
        const std::vector<double> heights = HitHeights(*circles[0]);
        EXPECT_EQ(heights.size(), static_cast<std::size_t>(kBoreTouches)) << "the new touches, all of them";
        for (double z : heights)
            EXPECT_NEAR(z, 1.4, 6 * kAgainNoise) << "the new touches only";
    }
}

TEST_F(RunMeasureAgainTest, ADccRunMeasuringTheBoreAgainForItsSizeStartsItFromNoHitsAndStoresItOnce)
{
    // The bore's size is averaged over two passes: a first size just under its limits
    // sends the run along its path again.
    TeachBoreProgram(true);
    auto* bore = const_cast<ent_tp*>(Circles()[0]);
    const char sizeCode = bore->m_geometry.circle.sizeMode;
    const double size = bore->m_geometry.circle.radius * (sizeCode == '2' || sizeCode == '6' ? 2.0 : 1.0);
    ASSERT_TRUE(SetTolerance(bore, 'R', size + 0.0015, 0.001, -0.001));
    bore->m_attributes = bore->m_attributes ? bore->m_attributes : new CDataArray;
    bore->m_attributes->SetInt(attr::kAveraging, 1);
    bore->m_attributes->SetInt(attr::kRerunCycles, 2);
    bore->m_attributes->SetScalar(attr::kEvaluationLimit, 0.002);
    ASSERT_TRUE(bore->IsReRunCandidate(true));
    ASSERT_TRUE(m_frame->m_files->SaveProgram(false));
    OpenTaughtProgram();

    m_frame->m_machine->Motion().SetDccMachine(1);
    MoveTo(9.5, 12.0, 4.0);
    m_script.OnDialog(CProgheadPrompt::IDD, [](CDialogScript& d) { d.Click(IDOK); });
    m_script.AnswerMessageBox(IDCANCEL); // DCC from the start, not by hand until PCS 1
    ASSERT_TRUE(CScriptedDriver::ChooseMenuItem(*m_frame, cmd::kRunProgram));
    AfxPumpMessages();
    ASSERT_TRUE(TheRun().IsProceeding()) << m_script.LastMessage();
    double first = 0.0;
    ASSERT_TRUE(PumpUntil([&] { return g_actualList && g_actualList->GetRowValue(0, first); }))
        << m_frame->GetStatusText();
    const std::string prompt = m_frame->GetStatusText();

    // The path goes out again and the bore's completion is due: it runs before the machine
    // reaches the first touch.
    AfxPumpMessages();
    AfxPumpMessages();
    EXPECT_FALSE(m_machine->IsIdle()) << "the bore's path runs again";
    EXPECT_EQ(m_engine->GetPhase(), RunPhase::kMeasuring);
    EXPECT_TRUE(Circles().empty()) << "nothing is computed from the hits that were let go";
    EXPECT_EQ(m_frame->m_machine->Session().HitCount(), 0);
    EXPECT_EQ(m_frame->m_machine->HitsToGo(), kBoreTouches) << "all the bore's hits to go";
    EXPECT_EQ(m_frame->GetStatusText(), prompt);

    m_script.OnDialog(CRestart::IDD, [](CDialogScript& d) { d.PressKey(VK_ESCAPE); });
    ASSERT_TRUE(PumpUntil([this] { return !TheRun().IsRunning(); })) << m_frame->GetStatusText();
    EXPECT_EQ(m_engine->GetPhase(), RunPhase::kEnded) << m_engine->GetLastReport();
    EXPECT_EQ(m_script.Remaining(), 0u) << m_script.LastMessage();
    const std::vector<const ent_tp*> circles = Circles();
    ASSERT_EQ(circles.size(), 1u) << "the bore stored once, with the average of its two passes";
    EXPECT_EQ(HitHeights(*circles[0]).size(), static_cast<std::size_t>(kBoreTouches)) << "the second pass's touches";
}

TEST_F(RunMeasureAgainTest, TheCompletionPostedToTheMainWindowReachesTheMeasuring)
{
    ASSERT_TRUE(WriteProfileInt("SYSTEM SETTINGS", "Min. Pts Circle", kBoreTouches));
    m_script.OnDialog(CNumberPad::IDD, [](CDialogScript& d) { d.Click(CNumberPad::kKeyIds[1]); });
    CScriptedDriver::PressKeyIn(*m_frame, 'Z', false);
    AfxPumpMessages();
    TouchBore(1.5, 2);
    ASSERT_EQ(m_frame->m_machine->HitsToGo(), kBoreTouches - 2);
    const std::string prompt = m_frame->GetStatusText();
    ASSERT_FALSE(prompt.empty());
    m_frame->m_machine->SetHitsToGo(-1);
    m_frame->SetStatusText("");

    ASSERT_TRUE(m_frame->PostMessage(WM_COMMAND, cmd::kCompleteFeature));
    AfxPumpMessages();
    EXPECT_EQ(m_frame->m_machine->HitsToGo(), kBoreTouches - 2) << "the completion ran";
    EXPECT_EQ(m_frame->GetStatusText(), prompt);
    EXPECT_EQ(m_frame->m_machine->Session().HitCount(), 2);
    EXPECT_TRUE(Circles().empty());
}

TEST_F(RunMeasureAgainTest, ADccRunsBoreOutOfFormMeasuredAgainGoesAlongItsPathAgainAndIsStoredOnce)
{
    TeachBoreProgram(true);
    OpenTaughtProgram();
    m_frame->m_machine->Motion().SetDccMachine(1);
    MoveTo(9.5, 12.0, 4.0);
    m_script.OnDialog(CProgheadPrompt::IDD, [](CDialogScript& d) { d.Click(IDOK); });
    m_script.AnswerMessageBox(IDCANCEL); // DCC from the start, not by hand until PCS 1
    // The first pass's form is out of a limit this tight; the operator measures again, and
    // the second pass is judged by the usual limit.
    g_multipointErrorLimit = kAgainNoise / 1000.0;
    int asked = 0;
    m_script.OnDialog(COutOfTol::IDD, [&asked](CDialogScript& d) {
        ++asked;
        g_multipointErrorLimit = kAgainFormLimit;
        d.Click(COutOfTol::kReMeasure);
    });
    m_script.OnDialog(CRestart::IDD, [](CDialogScript& d) { d.PressKey(VK_ESCAPE); });
    ASSERT_TRUE(CScriptedDriver::ChooseMenuItem(*m_frame, cmd::kRunProgram));
    AfxPumpMessages();
    ASSERT_TRUE(TheRun().IsProceeding()) << m_script.LastMessage();
    ASSERT_TRUE(PumpUntil([this] { return !TheRun().IsRunning(); })) << m_frame->GetStatusText();
    EXPECT_EQ(asked, 1) << "the form error was shown once";
    EXPECT_EQ(m_engine->GetPhase(), RunPhase::kEnded) << m_engine->GetLastReport();
    EXPECT_EQ(m_script.Remaining(), 0u) << m_script.LastMessage();
    const std::vector<const ent_tp*> circles = Circles();
    ASSERT_EQ(circles.size(), 1u) << "the bore measured again is in the result, once";
    EXPECT_EQ(HitHeights(*circles[0]).size(), static_cast<std::size_t>(kBoreTouches)) << "the second pass's touches";
}
