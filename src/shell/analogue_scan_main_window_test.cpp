// The analogue probe's 2-D scan from the Measure menu on the simulated machine: the scan
// shows on the status line while it runs and, however it ends (its end, F5, Esc), gives the
// machine back in the mode it had, with no empty feature left behind.
#include "devices/simulated_machine.h"
#include "devices/simulator_pendant.h"
#include "machine/controller/jostrel.h"
#include "machine/machine_link.h"
#include "model/command_ids.h"
#include "model/ent_tp.h"
#include "model/feature_store.h"
#include "model/global_data.h"
#include "model/hit_tp.h"
#include "model/main_object.h"
#include "model/stylus_db.h"
#include "model/stylus_tp.h"
#include "platform/ob_list.h"
#include "platform/profile.h"
#include "platform/ui/scripted_driver.h"
#include "model/globals.h"
#include "shell/mainframe.h"
#include "shell/program_files.h"
#include "shell/proghead.h"
#include "shell/proghead_prompt.h"
#include "shell/restart.h"
#include "support/main_frame_test.h"
#include "support/test_paths.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace {

class AnalogueScanMainWindowTest : public testsupport::MainFrameTest {
protected:
    static constexpr double kTipRadius = 0.04;
    // The example block's bore: axis at X 9.5, Y 12, radius 0.5, from Z 0 to the top at Z 2.
    static constexpr double kBoreX = 9.5;
    static constexpr double kBoreY = 12.0;
    static constexpr double kBoreRadius = 0.5;
    static constexpr int kScanningProbeModel = 6; // "SP600" on the Probes / Sensors page

    AnalogueScanMainWindowTest() : MainFrameTest("analogue-scan", testsupport::StartProfile::kEmpty) {}

    // The program on the simulator with DCC motors and the analogue probe named in the
    // options, the example block on the table and the probe in the bore, in joystick mode.
    CSimulatedMachine* StartInTheBore()
    {
        (void)WriteProfileInt("DCC Settings", "DCC", 1);
        (void)WriteProfileInt("PROBE SYSTEM", "Probe Model", kScanningProbeModel);
        if (!StartProgramChoosingSimulator() || !ReadyExampleBlock(kTipRadius, 0.0, 1))
            return nullptr;
        auto* tip = new Stylus_tp(1, Stylus_tp::kSp600);
        tip->m_diameter = 2 * kTipRadius;
        g_stylusDb.ReplaceTip(tip);
        g_stylusDb.SetActiveTip(1, Stylus_tp::kSp600);
        EXPECT_TRUE(m_readyMachine->GetSettings().scanningProbe);
        EXPECT_TRUE(m_readyMachine->OperatorPlaceProbe(kBoreX, kBoreY, 1.0));
        EXPECT_TRUE(RunUntilIdle(*m_readyMachine));
        return m_readyMachine;
    }

    std::vector<const ent_tp*> Scans() const
    {
        std::vector<const ent_tp*> scans;
        const MainObject* program = m_frame->m_store.Program();
        for (POSITION pos = program && program->m_featureList ? program->m_featureList->GetHeadPosition() : nullptr;
             pos;) {
            const auto* f = static_cast<const ent_tp*>(program->m_featureList->GetNext(pos));
            if (f->m_kind == Kind::Line && f->m_subtype == 521)
                scans.push_back(f);
        }
        return scans;
    }

    int Command() const { return m_frame->m_machine->Session().Command(); }

    static std::vector<Vec3> Points(const ent_tp& f)
    {
        std::vector<Vec3> points;
        for (POSITION pos = f.m_hitList ? f.m_hitList->GetHeadPosition() : nullptr; pos;)
            points.push_back(Vec3::FromArray(static_cast<const hit_tp*>(f.m_hitList->GetNext(pos))->m_position));
        return points;
    }

    // File > Run of the open program from the start in DCC; true when the run ended.
    bool RunProgram(CSimulatedMachine& machine, int scans)
    {
        m_script.OnDialog(CProgheadPrompt::IDD, [](CDialogScript& d) { d.Click(IDOK); });
        m_script.AnswerMessageBox(IDCANCEL); // "continue manually until PCS 1": no, DCC from the start
        for (int i = 0; i < scans; ++i)
            m_script.AnswerMessageBox(IDOK); // "Press <OK> to proceed with Program" after each scan
        m_script.OnDialog(CRestart::IDD, [](CDialogScript& d) { d.PressKey(VK_ESCAPE); });
        if (!CScriptedDriver::ChooseMenuItem(*m_frame, cmd::kRunProgram))
            return false;
        for (int i = 0; i < 1000 && TheRun().IsRunning(); ++i)
            if (!RunUntilIdle(machine))
                AfxPumpMessages();
        return !TheRun().IsRunning();
    }
};

} // namespace

TEST_F(AnalogueScanMainWindowTest, ATwoDScanInTheBoreEndsAndGivesTheMachineBack)
{
    CSimulatedMachine* machine = StartInTheBore();
    ASSERT_NE(machine, nullptr);
    ASSERT_EQ(machine->GetMode(), 0);

    StartTwoDScan();
    EXPECT_EQ(Command(), cmd::kSp600ScanComplete);
    EXPECT_NE(m_frame->GetStatusText().find("Scanning"), std::string::npos)
        << "the scan under way shows: " << m_frame->GetStatusText();
    ASSERT_TRUE(RunUntilIdle(*machine));

    const std::vector<const ent_tp*> scans = Scans();
    ASSERT_EQ(scans.size(), 1u) << m_frame->GetStatusText();
    ASSERT_GT(scans[0]->m_hitCount, 100);
    // Ball centres on the bore's wall less the tip radius; no noise on this machine, so
    // only the contour's pitch between reported points limits the fit.
    for (POSITION pos = scans[0]->m_hitList->GetHeadPosition(); pos;) {
        const auto* hit = static_cast<const hit_tp*>(scans[0]->m_hitList->GetNext(pos));
        EXPECT_NEAR(std::hypot(hit->m_position[0] - kBoreX, hit->m_position[1] - kBoreY), kBoreRadius - kTipRadius,
                    1e-3);
    }
    EXPECT_EQ(machine->GetMode(), 0) << "back in joystick mode, as before the scan";
    EXPECT_EQ(Command(), 0);
    EXPECT_NE(m_frame->GetStatusText().find("Scanned"), std::string::npos) << m_frame->GetStatusText();

    // The pendant jogs again, and F5 adds no empty feature.
    machine->ShowPendant();
    ASSERT_NE(machine->GetPendant(), nullptr);
    EXPECT_TRUE(machine->GetPendant()->Jog(2, 1, false)) << machine->GetPendant()->GetStatus();
    ASSERT_TRUE(RunUntilIdle(*machine));
    CScriptedDriver::PressKeyIn(*m_frame, VK_F5);
    AfxPumpMessages();
    EXPECT_EQ(Scans().size(), 1u);
}

TEST_F(AnalogueScanMainWindowTest, EscAbandonsATwoDScanAndGivesTheMachineBack)
{
    CSimulatedMachine* machine = StartInTheBore();
    ASSERT_NE(machine, nullptr);
    StartTwoDScan();
    ASSERT_EQ(machine->GetMode(), 1);
    CScriptedDriver::PressKeyIn(*m_frame, VK_ESCAPE);
    AfxPumpMessages();
    (void)RunUntilIdle(*machine);
    EXPECT_TRUE(Scans().empty());
    EXPECT_EQ(Command(), 0);
    EXPECT_EQ(machine->GetMode(), 0);
    EXPECT_NE(m_frame->GetStatusText().find("abandoned"), std::string::npos) << m_frame->GetStatusText();
}

TEST_F(AnalogueScanMainWindowTest, FiveBeforeTheFirstPointEndsTheScanWithoutAFeature)
{
    CSimulatedMachine* machine = StartInTheBore();
    ASSERT_NE(machine, nullptr);
    StartTwoDScan();
    CScriptedDriver::PressKeyIn(*m_frame, VK_F5);
    AfxPumpMessages();
    (void)RunUntilIdle(*machine);
    EXPECT_TRUE(Scans().empty());
    EXPECT_EQ(Command(), 0);
    EXPECT_EQ(machine->GetMode(), 0);
}

// Taught in the bore, saved, opened again and run: the run sends the scan's set-up again from
// where it started and gets the same points, instead of waiting for hits nothing brings.
TEST_F(AnalogueScanMainWindowTest, ATwoDScanIsSavedOpenedAndRunAgainWithTheSamePoints)
{
    CSimulatedMachine* machine = StartInTheBore();
    ASSERT_NE(machine, nullptr);
    StartTwoDScan();
    ASSERT_TRUE(RunUntilIdle(*machine));
    ASSERT_EQ(Scans().size(), 1u);
    const std::vector<Vec3> taught = Points(*Scans()[0]);
    ASSERT_GT(taught.size(), 100u);

    const std::string path = m_dir + "/parts/bore_scan.PDX";
    m_frame->m_files->m_programPath = path;
    ASSERT_TRUE(m_frame->m_files->SaveProgram(false));
    m_script.OnDialog(CProghead::IDD, [](CDialogScript& d) { d.PressKey(VK_ESCAPE); });
    m_frame->m_files->NewProgram(cmd::kFileNew);
    ASSERT_TRUE(m_frame->m_files->LoadProgram(path, true));
    ASSERT_TRUE(machine->OperatorPlaceProbe(kBoreX, kBoreY, 3.0)); // above the bore
    ASSERT_TRUE(RunUntilIdle(*machine));
    machine->ClearCallLog();

    ASSERT_TRUE(RunProgram(*machine, 1)) << m_frame->GetStatusText();
    EXPECT_EQ(m_script.Remaining(), 0u) << m_script.LastMessage();
    int starts = 0;
    for (const SMachineCall& c : machine->GetCallLog())
        starts += c.name == "SendScanCode" && c.x == 10.0 ? 1 : 0; // start of a 2-D scan along +X
    EXPECT_EQ(starts, 1) << "the run scanned again";
    const std::vector<const ent_tp*> scans = Scans();
    ASSERT_FALSE(scans.empty());
    const std::vector<Vec3> run = Points(*scans.back());
    ASSERT_EQ(run.size(), taught.size());
    // No noise on this machine: the same start gives the same contour.
    for (std::size_t i = 0; i < run.size(); ++i)
        EXPECT_NEAR(Distance(run[i], taught[i]), 0.0, 1e-6) << i;
}
