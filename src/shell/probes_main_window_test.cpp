// The stylus manager in the started program: the Qualify command opens it, a ball of
// 2.998 mm is qualified on the 1-inch reference sphere by hand on the simulated machine,
// made active, and the database is in the configuration folder.
#include "machine/machine_link.h"
#include "machine/measure/measure_commands.h"
#include "shell/mainframe.h"

#include "controls/number_pad.h"
#include "devices/simulated_machine.h"
#include "machine/controller/jostrel.h"
#include "model/command_ids.h"
#include "model/global_data.h"
#include "model/globals.h"
#include "model/stylus_db.h"
#include "model/stylus_tp.h"
#include "platform/file_io.h"
#include "platform/profile.h"
#include "platform/ui/app.h"
#include "platform/ui/property_page.h"
#include "platform/ui/property_sheet.h"
#include "platform/ui/scripted_driver.h"
#include "platform/ui/win_constants.h"
#include "probes/stylus_db_store.h"
#include "probes/stylus_select.h"
#include "shell/cmm_interface.h"
#include "shell/kalvex_app.h"
#include "shell/probes_link.h"
#include "support/main_frame_test.h"
#include "support/test_paths.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

constexpr double kBall = 2.998 / 25.4;  // inches

UINT ActivePage(CDialogScript& d)
{
    auto* sheet = dynamic_cast<CPropertySheet*>(&d.Window());
    return sheet && sheet->GetActivePage() ? sheet->GetActivePage()->m_nIDTemplate : 0;
}

class ProbesMainWindowTest : public testsupport::MainFrameTest {
protected:
    ProbesMainWindowTest() : MainFrameTest("probes-mainwin") {}

    // The reference sphere, 25.4 mm, on the table; the probe carries a 2.998 mm ball; the
    // machine homed and in jog mode.
    void PutSphereUnderTheBall(CMainFrame& frame, CSimulatedMachine*& machine)
    {
        machine = dynamic_cast<CSimulatedMachine*>(frame.m_jostrel->GetControl());
        ASSERT_NE(machine, nullptr);
        const std::string part = m_dir + "/parts/sphere.part";
        WriteFileAtomically(part, std::string("sphere at 10 12 3 radius 0.5\n"));
        SSimulatedMachineSettings settings = machine->GetSettings();
        settings.partFile = part;
        settings.tipRadius = kBall / 2;
        settings.stepMs = 1;
        ASSERT_EQ(machine->ApplySettings(settings), "");
        if (!machine->IsHomed()) {
            machine->MotorsOn();
            machine->StartHoming();
            ASSERT_TRUE(RunUntilIdle(*machine));
        }
        machine->ModeJOY();
        machine->SetProbeSpeed(20.0);
        machine->SetTraverseSpeed(50.0);
    }

    // The qualification's five touches on the sphere: from above and from four sides at 45
    // degrees, each approached from 1 in above its start; `afterTouch` runs after each.
    static void TouchTheSphereFiveTimes(CSimulatedMachine& machine, const std::function<void()>& afterTouch = {})
    {
        const double c[3] = {10, 12, 3};
        const double dirs[5][3] = {{0, 0, 1}, {0.7071, 0, 0.7071}, {0, 0.7071, 0.7071}, {-0.7071, 0, 0.7071},
                                   {0, -0.7071, 0.7071}};
        for (const auto& w : dirs) {
            ASSERT_TRUE(machine.OperatorPlaceProbe(c[0] + 1.0 * w[0], c[1] + 1.0 * w[1], c[2] + 1.0 * w[2] + 1.0));
            ASSERT_TRUE(RunUntilIdle(machine));
            ASSERT_TRUE(machine.OperatorPlaceProbe(c[0] + 1.0 * w[0], c[1] + 1.0 * w[1], c[2] + 1.0 * w[2]));
            ASSERT_TRUE(RunUntilIdle(machine));
            ASSERT_TRUE(machine.OperatorProbeAt(c[0], c[1], c[2]));
            ASSERT_TRUE(RunUntilIdle(machine));
            if (afterTouch)
                afterTouch();
        }
    }
};

} // namespace

TEST_F(ProbesMainWindowTest, QualifyMenuOpensTheManagerAndABallIsQualifiedOnTheSphere)
{
    CMainFrame* frame = StartProgramChoosingSimulator();
    ASSERT_NE(frame, nullptr);
    CSimulatedMachine* machine = nullptr;
    ASSERT_NO_FATAL_FAILURE(PutSphereUnderTheBall(*frame, machine));

    m_script.OnDialog([&](CDialogScript& d) {
        ASSERT_EQ(ActivePage(d), 403u);
        d.Click(ID_WIZNEXT);
        d.Select(5557, 0);
        d.Click(ID_WIZNEXT);
        ASSERT_EQ(ActivePage(d), 485u);
        EXPECT_EQ(frame->m_machine->Session().Command(), 10017);
        EXPECT_TRUE(d.SaveImage(testsupport::OutputDir() + "/probes_capture_in_main_window.png"));
        // Five hits by hand: the pole and four round the sphere 45 degrees down.
        const double c[3] = {10, 12, 3};
        const double dirs[5][3] = {{0, 0, 1}, {0.7071, 0, 0.7071}, {0, 0.7071, 0.7071}, {-0.7071, 0, 0.7071},
                                   {0, -0.7071, 0.7071}};
        for (const auto& w : dirs) {
            if (ActivePage(d) != 485u)
                break;
            ASSERT_TRUE(machine->OperatorPlaceProbe(c[0] + 1.0 * w[0], c[1] + 1.0 * w[1], c[2] + 1.0 * w[2] + 1.0));
            ASSERT_TRUE(RunUntilIdle(*machine));
            ASSERT_TRUE(machine->OperatorPlaceProbe(c[0] + 1.0 * w[0], c[1] + 1.0 * w[1], c[2] + 1.0 * w[2]));
            ASSERT_TRUE(RunUntilIdle(*machine));
            ASSERT_TRUE(machine->OperatorProbeAt(c[0], c[1], c[2]));
            ASSERT_TRUE(RunUntilIdle(*machine));
        }
        EXPECT_EQ(ActivePage(d), 403u) << "a stored qualification goes back to the select page";
        d.Click(StylusSelect::kSetActive);
    });
    CScriptedDriver::PressKeyIn(*frame, 'W');
    AfxPumpMessages();

    const Stylus_tp* tip = g_stylusDb.FindTip(1);
    ASSERT_NE(tip, nullptr);
    EXPECT_NEAR(tip->m_diameter, kBall, 1e-6);
    EXPECT_NEAR(tip->m_centre[2], 3.0, 1e-6);
    EXPECT_EQ(g_stylusDb.GetCurrentTipNumber(), 1);
    EXPECT_EQ(g_stylusDb.m_masterTip, tip);
    EXPECT_TRUE(fs::exists(GetProfileFolder() + "/Stylus.db"));
}

// After a qualification the manager could only be left with Cancel (a run that opened it
// then did not start), showed nothing of the result, and the main window's hit counter
// stood still while the hits came in.
TEST_F(ProbesMainWindowTest, AQualificationCountsItsHitsShowsItsResultAndFinishes)
{
    CMainFrame* frame = StartProgramChoosingSimulator();
    ASSERT_NE(frame, nullptr);
    CSimulatedMachine* machine = nullptr;
    ASSERT_NO_FATAL_FAILURE(PutSphereUnderTheBall(*frame, machine));

    std::vector<int> counter;
    std::vector<std::string> status;
    std::string prompt;
    m_script.OnDialog([&](CDialogScript& d) {
        d.Click(ID_WIZNEXT);
        d.Select(5557, 0);
        d.Click(ID_WIZNEXT);
        ASSERT_EQ(ActivePage(d), 485u);
        ASSERT_NO_FATAL_FAILURE(TouchTheSphereFiveTimes(*machine, [&] {
            if (ActivePage(d) == 485u) {
                counter.push_back(frame->m_machine->HitsToGo());
                status.push_back(frame->GetStatusText());
            }
        }));
        ASSERT_EQ(ActivePage(d), 403u);
        prompt = d.Text(StylusSelect::kPrompt);
        EXPECT_TRUE(d.IsVisible(ID_WIZFINISH) && d.IsEnabled(ID_WIZFINISH)) << "the manager can be finished";
        EXPECT_TRUE(d.IsVisible(ID_WIZNEXT)) << "or go on with another tip";
        d.Click(ID_WIZFINISH);
    });
    CScriptedDriver::PressKeyIn(*frame, 'W');
    AfxPumpMessages();
    EXPECT_EQ(m_script.Remaining(), 0u);
    EXPECT_TRUE(m_script.Errors().empty());
    EXPECT_EQ(counter, (std::vector<int>{4, 3, 2, 1}));
    EXPECT_EQ(status, std::vector<std::string>(4, "Qualify Stylus (Ball)")) << "the status line repaints the counter";
    // Diameter and form in the display's units and precision.
    EXPECT_NE(prompt.find("Tip 1 qualified: diameter 0.1180"), std::string::npos) << prompt;
    EXPECT_NE(prompt.find("form 0.0000"), std::string::npos) << prompt;
    EXPECT_FALSE(frame->m_probes->manager.WasCancelled()) << "Finish is no Cancel";
    EXPECT_EQ(g_stylusDb.GetCurrentTipNumber(), 1);
}

TEST_F(ProbesMainWindowTest, MessageAboutNoStylusOpensTheManagerOnYes)
{
    CMainFrame* frame = StartProgramChoosingSimulator();
    ASSERT_NE(frame, nullptr);
    ASSERT_EQ(g_stylusDb.GetCurrentTip(), nullptr);

    // A measure command without a tip: message 178, Yes, the manager; an entered-diameter
    // tip defined there is set active, and the command goes on.
    m_script.AnswerMessageBox(IDYES);
    bool managerShown = false;
    m_script.OnDialog([&](CDialogScript& d) {
        managerShown = ActivePage(d) == 403u;
        d.Click(ID_WIZNEXT);
        d.Select(5557, 3);
        d.Click(ID_WIZNEXT);
        d.Type(5564, "0.125");
        d.Click(ID_WIZNEXT);
        ASSERT_EQ(ActivePage(d), 403u);
        d.Select(StylusSelect::kList, 0);
        d.Click(StylusSelect::kSetActive);
    });
    // The point command then asks its direction; the operator leaves it.
    m_script.OnDialog(102, [](CDialogScript& d) { d.PressKey(VK_ESCAPE); });
    frame->m_measure.OnMeasureFeature(10050);
    AfxPumpMessages();
    EXPECT_TRUE(managerShown);
    EXPECT_NE(m_script.MessageBoxes().back().text.find("Stylus Manager"), std::string::npos);
    ASSERT_NE(g_stylusDb.GetCurrentTip(), nullptr);
    EXPECT_EQ(g_stylusDb.GetCurrentTip()->m_diameter, 0.125);
}

// File > Recover > Ref Sphere on a fresh profile makes tip 1 active before any tip is
// defined. That placeholder, never probed, was the master at the origin, and the ball then
// qualified in the manager measured every hit shifted by the sphere's position. The
// qualified ball is the master now, stored so, and its hits are not moved.
TEST_F(ProbesMainWindowTest, ABallQualifiedAfterAPlaceholderWasActiveIsTheMaster)
{
    CMainFrame* frame = StartProgramChoosingSimulator();
    ASSERT_NE(frame, nullptr);
    CSimulatedMachine* machine = nullptr;
    ASSERT_NO_FATAL_FAILURE(PutSphereUnderTheBall(*frame, machine));

    m_script.AnswerMessageBox(IDOK);
    ASSERT_TRUE(CScriptedDriver::ChooseMenuItem(*frame, cmd::kRecoverRefSphere));
    AfxPumpMessages();
    ASSERT_NE(g_stylusDb.GetCurrentTip(), nullptr) << "the recovery made a tip active";
    const int placeholder = g_stylusDb.GetCurrentTipNumber();

    int qualified = -1;
    m_script.OnDialog([&](CDialogScript& d) {
        d.Click(ID_WIZNEXT);
        d.Select(5557, 0);
        d.Click(ID_WIZNEXT);
        ASSERT_EQ(ActivePage(d), 485u);
        ASSERT_NO_FATAL_FAILURE(TouchTheSphereFiveTimes(*machine));
        ASSERT_EQ(ActivePage(d), 403u);
        qualified = g_stylusDb.GetCurrentTipNumber();
        d.Click(ID_WIZFINISH);
    });
    ASSERT_TRUE(CScriptedDriver::ChooseMenuItem(*frame, cmd::kStylusManager));
    AfxPumpMessages();
    EXPECT_TRUE(m_script.Errors().empty());

    ASSERT_NE(qualified, placeholder);
    const Stylus_tp* ball = g_stylusDb.FindTip(qualified);
    ASSERT_NE(ball, nullptr);
    EXPECT_NEAR(ball->m_diameter, kBall, 1e-6);
    EXPECT_EQ(g_stylusDb.m_masterTip, ball);
    double offset[3] = {9, 9, 9};
    g_stylusDb.GetCurrentTipOffset(offset);
    EXPECT_EQ(offset[0], 0.0);
    EXPECT_EQ(offset[1], 0.0);
    EXPECT_EQ(offset[2], 0.0);
    double hit[3] = {10, 12, 3.6};
    double moved[3];
    g_stylusDb.ApplyTipOffset(hit, moved, qualified, false, true);
    EXPECT_NEAR(moved[2], 3.6, 1e-12) << "a hit of the qualified ball stays where it was";

    // As stored: the file names the qualified ball as master.
    StylusDb reread;
    ASSERT_EQ(LoadStylusDb(reread), StylusLoad::Loaded);
    ASSERT_NE(reread.m_masterTip, nullptr);
    EXPECT_EQ(reread.m_masterTip->m_tipNumber, qualified);
}
