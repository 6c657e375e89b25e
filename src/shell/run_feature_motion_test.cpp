// Each touch of a DCC run belongs to the feature whose path produced it: a program of
// several features (plane, bore, comment, boss, distance, prompt) taught by hand on the
// example block, saved, opened and run in DCC on the simulated machine, with the bore
// measured again, skipped, or the run paused; every stored feature is compared with the
// block's own values (bore 1.0 at 9.5, 12; boss 1.5 at 12.5, 12). Single Step holds in
// every run, and Continue after a trip outside any feature's path goes on.
#include "controls/number_pad.h"
#include "controls/user_prompt_dlg.h"
#include "devices/jostrel_events.h"
#include "devices/simulated_machine.h"
#include "machine/controller/dcc_error_dlg.h"
#include "machine/machine_link.h"
#include "machine/run/run_engine.h"
#include "model/attribute_ids.h"
#include "model/command_ids.h"
#include "model/data_array.h"
#include "model/ent_tp.h"
#include "model/feature_store.h"
#include "model/globals.h"
#include "model/main_object.h"
#include "model/option_bits.h"
#include "model/settings_globals.h"
#include "platform/ob_list.h"
#include "platform/ui/app.h"
#include "platform/ui/scripted_driver.h"
#include "shell/dialogs/comment.h"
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
#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace {

constexpr double kMotionTipRadius = 0.0625;
constexpr double kMotionNoise = 0.0001; // inches per axis
// Four touches of noise kMotionNoise: a fitted size or centre lies within a few sigma.
constexpr double kMotionFitTolerance = 6 * kMotionNoise;
constexpr double kMotionFormLimit = 0.001;

struct MotionHandCircle {
    double x, y, diameter;
};
constexpr MotionHandCircle kMotionBore{9.5, 12.0, 1.0};
constexpr MotionHandCircle kMotionBoss{12.5, 12.0, 1.5};

class RunFeatureMotionTest : public testsupport::MainFrameTest {
protected:
    RunFeatureMotionTest() : MainFrameTest("run-motion") {}

    void SetUp() override
    {
        ASSERT_NE(StartProgram(), nullptr);
        ASSERT_TRUE(ReadyExampleBlock(kMotionTipRadius, kMotionNoise, 5));
        m_machine = m_readyMachine;
        m_engine = FindRunEngine();
        ASSERT_NE(m_engine, nullptr);
        m_frame->m_machine->Motion().SetDccMachine(0);
        g_multipointErrorLimit = kMotionFormLimit;
    }

    void AddTextStep(bool prompt, const char* text)
    {
        m_script.OnDialog(CComment::kTemplate, [text](CDialogScript& d) {
            d.Type(CComment::kText, text);
            d.Click(IDOK);
        });
        CScriptedDriver::PressKeyIn(*m_frame, 'Y', prompt);
        AfxPumpMessages();
    }

    /// Plane on the top face, the bore, a comment, the boss, the distance between the
    /// two circles and a prompt, each circle's way in taught with it; saved.
    void TeachAndSave()
    {
        PressMeasureKey('B', 2); // -Z
        for (const auto& [x, y] : {std::pair{8.5, 10.5}, {13.5, 10.5}, {13.5, 13.5}, {8.5, 13.5}})
            Touch(x, y, 2.3, x, y, 1.9);
        Via(8.5, 13.5, 2.6);
        Via(kMotionBore.x, kMotionBore.y, 2.6);
        PressMeasureKey('Z', 2); // ID
        for (const auto& [dx, dy] : kCompass)
            Touch(kMotionBore.x + 0.2 * dx, kMotionBore.y + 0.2 * dy, 1.5, kMotionBore.x + 0.7 * dx, kMotionBore.y + 0.7 * dy, 1.5);
        Via(kMotionBore.x, kMotionBore.y, 1.5);
        Via(kMotionBore.x, kMotionBore.y, 4.0);
        AddTextStep(false, "Check the clamps");
        Via(13.8, 12.0, 4.0);
        PressMeasureKey('Z', 6); // OD
        for (const auto& [dx, dy] : kCompass) {
            Via(kMotionBoss.x + 1.3 * dx, kMotionBoss.y + 1.3 * dy, 4.0);
            Touch(kMotionBoss.x + 1.3 * dx, kMotionBoss.y + 1.3 * dy, 2.75, kMotionBoss.x + 0.4 * dx, kMotionBoss.y + 0.4 * dy, 2.75);
            Via(kMotionBoss.x + 1.3 * dx, kMotionBoss.y + 1.3 * dy, 4.0);
        }
        ASSERT_TRUE(CScriptedDriver::ChooseMenuItem(*m_frame, cmd::kDistance));
        AfxPumpMessages();
        AddTextStep(true, "Turn the part over");
        ASSERT_EQ(m_script.Remaining(), 0u);
        ASSERT_EQ(Circles().size(), 2u);
        m_frame->m_files->m_programPath = m_dir + "/parts/motion.PDX";
        ASSERT_TRUE(m_frame->m_files->SaveProgram(false));
    }
    void Open()
    {
        if (m_frame->m_store.Program() && m_frame->m_store.Program()->m_modified == 1)
            m_script.AnswerMessageBox(IDNO); // the last run's result is not kept
        m_script.OnDialog(CProghead::IDD, [](CDialogScript& d) { d.PressKey(VK_ESCAPE); });
        m_frame->m_files->NewProgram(cmd::kFileNew);
        ASSERT_TRUE(m_frame->m_files->LoadProgram(m_dir + "/parts/motion.PDX", true));
        ASSERT_EQ(m_script.Remaining(), 0u) << m_script.LastMessage();
    }
    ent_tp* OpenBore() { return const_cast<ent_tp*>(Circles().at(0)); }

    /// File > Run on the DCC machine with the probe above the block, DCC from the start.
    void StartRun()
    {
        m_frame->m_machine->Motion().SetDccMachine(1);
        m_engine->Context().dccPhase = false; // each run asks again whether to go by hand until PCS 1
        ASSERT_TRUE(m_machine->OperatorPlaceProbe(8.5, 10.5, 3.0));
        ASSERT_TRUE(RunUntilIdle(*m_machine));
        m_script.OnDialog(CProgheadPrompt::IDD, [](CDialogScript& d) { d.Click(IDOK); });
        m_script.AnswerMessageBox(IDCANCEL); // "Continue manually until PCS 1": DCC from the start
        ASSERT_TRUE(CScriptedDriver::MenuItemEnabled(*m_frame, cmd::kRunProgram));
        ASSERT_TRUE(CScriptedDriver::ChooseMenuItem(*m_frame, cmd::kRunProgram));
        AfxPumpMessages();
        ASSERT_TRUE(TheRun().IsProceeding()) << m_script.LastMessage() << " / " << m_frame->GetStatusText();
    }
    /// Pumps until `done`, answering the run's user prompt once the machine stands.
    bool Pump(const std::function<bool()>& done)
    {
        return PumpUntil(done, [this] {
            if (CUserPromptDlg* prompt = m_engine->GetUserPrompt();
                prompt && prompt->GetSafeHwnd() && m_machine->IsSettled()) {
                CDialogScript script(*prompt);
                script.Click(IDOK);
            }
        });
    }
    /// Turns of the event loop and the device clock, whatever they bring.
    void PumpTicks(int turns)
    {
        int turn = 0;
        (void)Pump([&turn, turns] { return ++turn > turns; });
    }
    /// The Pause/Continue button of the machine tool bar.
    void PressPauseContinue() { m_frame->SendMessage(WM_COMMAND, cmd::kPauseContinue, 0); }
    bool RunToEnd()
    {
        m_script.OnDialog(CRestart::IDD, [](CDialogScript& d) { d.PressKey(VK_ESCAPE); });
        return Pump([this] { return !TheRun().IsRunning(); });
    }
    bool MeasuringBore()
    {
        return TheRun().Feature() && TheRun().Feature()->m_kind == Kind::Circle &&
               TheRun().Feature()->m_featureNumber == m_boreNumber && m_frame->m_machine->Session().Command() != 0;
    }
    void ExpectCircle(const ent_tp* circle, const MotionHandCircle& hand, const char* name)
    {
        SCOPED_TRACE(name);
        ASSERT_NE(circle, nullptr);
        EXPECT_NEAR(2.0 * circle->m_geometry.circle.radius, hand.diameter, 2 * kMotionFitTolerance);
        EXPECT_NEAR(circle->m_geometry.circle.centre[0], hand.x, kMotionFitTolerance);
        EXPECT_NEAR(circle->m_geometry.circle.centre[1], hand.y, kMotionFitTolerance);
    }
    /// The run stored the bore and the boss with their own values and built the distance.
    void ExpectBothCircles()
    {
        const std::vector<const ent_tp*> circles = Circles();
        ASSERT_EQ(circles.size(), 2u) << "each circle stored once";
        ExpectCircle(circles[0], kMotionBore, "bore");
        ExpectCircle(circles[1], kMotionBoss, "boss");
        const std::vector<const ent_tp*> distances = FeaturesOfKind(Kind::Distance);
        ASSERT_EQ(distances.size(), 1u);
        EXPECT_NEAR(std::fabs(distances[0]->m_geometry.distance.vector[0]), kMotionBoss.x - kMotionBore.x, 2 * kMotionFitTolerance);
    }

    static constexpr std::pair<double, double> kCompass[] = {{1.0, 0.0}, {0.0, 1.0}, {-1.0, 0.0}, {0.0, -1.0}};
    CSimulatedMachine* m_machine = nullptr;
    RunEngine* m_engine = nullptr;
    int m_boreNumber = 0;
};

} // namespace

TEST_F(RunFeatureMotionTest, ABoreMeasuredAgainKeepsItsOwnTouchesAndTheBossItsOwn)
{
    enum class Again { kOutOfForm, kSizeAveraging };
    struct Case {
        const char* name;
        Again again;
    };
    const Case cases[] = {
        {"Re-Meas. Feature in the Out of Form box", Again::kOutOfForm},
        {"size averaged over two passes", Again::kSizeAveraging},
    };
    TeachAndSave();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Open();
        ent_tp* bore = OpenBore();
        m_boreNumber = bore->m_featureNumber;
        int formBoxes = 0;
        if (c.again == Again::kSizeAveraging) {
            // A first size just under its limits sends the run along the bore's path again.
            const char sizeCode = bore->m_geometry.circle.sizeMode;
            const double size = bore->m_geometry.circle.radius * (sizeCode == '2' || sizeCode == '6' ? 2.0 : 1.0);
            ASSERT_TRUE(SetTolerance(bore, 'R', size + 0.0015, 0.001, -0.001));
            bore->m_attributes = bore->m_attributes ? bore->m_attributes : new CDataArray;
            bore->m_attributes->SetInt(attr::kAveraging, 1);
            bore->m_attributes->SetInt(attr::kRerunCycles, 2);
            bore->m_attributes->SetScalar(attr::kEvaluationLimit, 0.002);
            ASSERT_TRUE(bore->IsReRunCandidate(true));
        }
        StartRun();
        if (c.again == Again::kOutOfForm) {
            // Any form is out of a limit this tight; the operator measures the bore again
            // and the second pass meets the usual limit.
            g_formatFlags.ClearFormat(formatbit::kSkipMultiPointCheck);
            g_multipointErrorLimit = kMotionNoise / 1000.0;
            m_script.OnDialog(COutOfTol::IDD, [&formBoxes](CDialogScript& d) {
                ++formBoxes;
                g_multipointErrorLimit = kMotionFormLimit;
                d.Click(COutOfTol::kReMeasure);
            });
        }
        ASSERT_TRUE(RunToEnd()) << m_frame->GetStatusText();
        EXPECT_EQ(m_engine->GetPhase(), RunPhase::kEnded) << m_engine->GetLastReport();
        EXPECT_EQ(m_script.Remaining(), 0u) << m_script.LastMessage();
        if (c.again == Again::kOutOfForm) {
            EXPECT_EQ(formBoxes, 1) << "the bore went out of form once";
        }
        ExpectBothCircles();
        g_multipointErrorLimit = kMotionFormLimit;
    }
}

TEST_F(RunFeatureMotionTest, PauseHoldsTheMachineAfterTheBoreAndContinueMeasuresTheBossFromItsOwnPath)
{
    TeachAndSave();
    Open();
    m_boreNumber = OpenBore()->m_featureNumber;
    StartRun();
    ASSERT_TRUE(Pump([this] { return MeasuringBore(); })) << m_frame->GetStatusText();
    PressPauseContinue();

    // The bore is finished, then the run holds: nothing of the boss's path runs.
    ASSERT_TRUE(Pump([this] { return Circles().size() == 1 && m_machine->IsSettled(); })) << m_frame->GetStatusText();
    PumpTicks(50);
    EXPECT_EQ(m_engine->GetPhase(), RunPhase::kPaused);
    EXPECT_TRUE(m_machine->IsIdle()) << "the machine holds";
    const SSimVector at = m_machine->GetPosition() + m_machine->ProbeOffset();
    EXPECT_LT(std::hypot(at.x - kMotionBore.x, at.y - kMotionBore.y), kMotionBore.diameter / 2.0)
        << "the probe stays in the bore, at " << at.x << ", " << at.y << ", " << at.z;

    PressPauseContinue();
    ASSERT_TRUE(RunToEnd()) << m_frame->GetStatusText();
    EXPECT_EQ(m_engine->GetPhase(), RunPhase::kEnded) << m_engine->GetLastReport();
    ExpectBothCircles();
}

TEST_F(RunFeatureMotionTest, ABoreSkippedWithoutHitsTakesItsTouchesAlongAndTheBossGetsItsOwn)
{
    TeachAndSave();
    Open();
    m_boreNumber = OpenBore()->m_featureNumber;
    StartRun();
    // The probe has gone down into the bore and not touched it yet.
    ASSERT_TRUE(Pump([this] {
        return MeasuringBore() && m_frame->m_machine->Session().HitCount() == 0 &&
               m_machine->GetPosition().z + m_machine->ProbeOffset().z < 1.6;
    })) << m_frame->GetStatusText();
    const std::size_t before = m_script.MessageBoxes().size();
    m_script.AnswerMessageBox(IDYES); // skip the bore
    m_script.AnswerMessageBox(IDNO);  // the distance cannot be built without it: go on
    PressPauseContinue();
    PressPauseContinue();
    ASSERT_TRUE(RunToEnd()) << m_frame->GetStatusText();
    EXPECT_EQ(m_engine->GetPhase(), RunPhase::kEnded) << m_engine->GetLastReport();
    EXPECT_EQ(m_script.Remaining(), 0u) << m_script.LastMessage();
    ASSERT_GT(m_script.MessageBoxes().size(), before);
    EXPECT_NE(m_script.MessageBoxes()[before].text.find("got no hits"), std::string::npos)
        << m_script.MessageBoxes()[before].text;

    const std::vector<const ent_tp*> circles = Circles();
    ASSERT_EQ(circles.size(), 1u) << "the boss alone";
    ExpectCircle(circles[0], kMotionBoss, "boss");
}

TEST_F(RunFeatureMotionTest, SingleStepHoldsEveryMoveInTheSecondDccRunToo)
{
    TeachAndSave();
    Open();
    m_frame->m_machine->Motion().SetDccMachine(1);
    ASSERT_TRUE(CScriptedDriver::ChooseMenuItem(*m_frame, cmd::kSingleStep));
    AfxPumpMessages();
    // The first run stops half way; the second starts in DCC at once and resets the
    // controller.
    StartRun();
    ASSERT_TRUE(m_machine->IsSingleStep());
    CScriptedDriver::PressKeyIn(*m_frame, VK_ESCAPE);
    AfxPumpMessages();
    ASSERT_FALSE(TheRun().IsRunning());
    ASSERT_TRUE(TheRun().dccPhase);
    ASSERT_TRUE(RunUntilIdle(*m_machine));

    m_frame->m_machine->Motion().SetDccMachine(1);
    m_script.OnDialog(CProgheadPrompt::IDD, [](CDialogScript& d) { d.Click(IDOK); });
    ASSERT_TRUE(CScriptedDriver::ChooseMenuItem(*m_frame, cmd::kRunProgram));
    AfxPumpMessages();
    ASSERT_TRUE(TheRun().IsProceeding()) << m_script.LastMessage();
    EXPECT_TRUE(m_machine->IsSingleStep()) << "after the run's reset";

    // Nothing moves until the pendant's OK; then one move.
    const SSimVector start = m_machine->GetPosition();
    PumpTicks(200);
    EXPECT_EQ(m_machine->GetPosition(), start) << "the machine waits for the pendant";
    m_machine->OperatorPressKey(JostrelKey::kOkDialogs);
    ASSERT_TRUE(Pump([&] { return !(m_machine->GetPosition() == start); }));
    EXPECT_TRUE(m_machine->IsSingleStep());
}

TEST_F(RunFeatureMotionTest, ContinueAfterATripThatNamesNoFeatureMeasuresTheBoreAgainAndTheRunGoesOn)
{
    TeachAndSave();
    Open();
    m_boreNumber = OpenBore()->m_featureNumber;
    StartRun();
    ASSERT_TRUE(Pump([this] {
        return MeasuringBore() && m_frame->m_machine->Session().HitCount() == 1;
    })) << m_frame->GetStatusText();
    // The controller reports a trip with the tag of no path ("Feature 0, Step 0") and
    // drops its queue.
    ASSERT_TRUE(m_frame->m_machine->OnJostrelError(JostrelErrorCode::kUnexpectedTrip, 0.0));
    CDccErrorDlg* error = m_frame->m_machine->DccErrorDialog();
    ASSERT_TRUE(error && error->m_open);
    EXPECT_EQ(error->GetFeatureNumber(), 0);
    ASSERT_TRUE(RunUntilIdle(*m_machine));

    // The operator jogs clear, up out of the bore, and presses Continue on the pendant.
    const SSimVector at = m_machine->GetPosition();
    ASSERT_TRUE(m_machine->OperatorPlaceProbe(at.x, at.y, 4.0));
    ASSERT_TRUE(RunUntilIdle(*m_machine));
    m_machine->OperatorPressKey(JostrelKey::kAccept);
    ASSERT_TRUE(RunToEnd()) << m_frame->GetStatusText();
    EXPECT_EQ(m_engine->GetPhase(), RunPhase::kEnded) << m_engine->GetLastReport();
    EXPECT_EQ(m_script.Remaining(), 0u) << m_script.LastMessage();
    ExpectBothCircles();
}

TEST_F(RunFeatureMotionTest, ATouchTaggedWithAnotherFeatureIsRefusedAndNeverStored)
{
    TeachAndSave();
    Open();
    m_boreNumber = OpenBore()->m_featureNumber;
    const int bossNumber = Circles().at(1)->m_featureNumber;
    StartRun();
    ASSERT_TRUE(Pump([this] { return MeasuringBore() && m_frame->m_machine->Session().HitCount() == 0; }));
    // A touch of the boss's path, as the controller reports it, while the run measures the bore.
    const double bossTag = bossNumber + 3 * 0.0001 + 0.000001;
    ASSERT_TRUE(m_frame->m_machine->OnJostrelProbeHit(kMotionBoss.x + 0.75, kMotionBoss.y, 2.75, 0.0,
                                                     JostrelHitCode::kTrigger, bossTag, -1.0, 0.0, 0.0));
    EXPECT_EQ(m_frame->m_machine->Session().HitCount(), 0) << "not counted with the bore";
    EXPECT_NE(m_frame->GetStatusText().find("not stored"), std::string::npos) << m_frame->GetStatusText();
    ASSERT_TRUE(RunToEnd()) << m_frame->GetStatusText();
    EXPECT_EQ(m_engine->GetPhase(), RunPhase::kEnded) << m_engine->GetLastReport();
    ExpectBothCircles();
}
