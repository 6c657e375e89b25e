// Kalvex as the operator starts it: an empty profile, the simulated machine chosen, the
// block with its bore on the table; the measure keys reach the frame through its
// accelerators and command map, the probe is driven by hand, and the measured features
// show in the main window.
#include "machine/machine_link.h"
#include "model/feature_store.h"
#include "results/results_view.h"
#include "shell/mainframe.h"

#include "devices/controller_table.h"
#include "devices/simulated_machine.h"
#include "machine/controller/jostrel.h"
#include "model/ent_tp.h"
#include "model/global_data.h"
#include "model/globals.h"
#include "model/main_object.h"
#include "model/option_bits.h"
#include "model/stylus_db.h"
#include "model/stylus_tp.h"
#include "platform/ob_list.h"
#include "model/command_ids.h"
#include "platform/profile.h"
#include "platform/ui/app.h"
#include "platform/ui/scripted_driver.h"
#include "platform/ui/win_constants.h"
#include "results/result_win.h"
#include "shell/cmm_interface.h"
#include "controls/number_pad.h"
#include "shell/kalvex_app.h"
#include "support/main_frame_test.h"
#include "support/test_paths.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <vector>

namespace {

namespace fs = std::filesystem;

constexpr double kMeasureWindowTipRadius = 0.0625;

class MeasureMainWindowTest : public testsupport::MainFrameTest {
protected:
    MeasureMainWindowTest() : MainFrameTest("measure-mainwin") {}

    void Probe(CSimulatedMachine& machine, double fx, double fy, double fz, double tx, double ty, double tz)
    {
        ASSERT_TRUE(machine.OperatorPlaceProbe(fx, fy, fz));
        ASSERT_TRUE(RunUntilIdle(machine));
        ASSERT_TRUE(machine.OperatorProbeAt(tx, ty, tz));
        ASSERT_TRUE(RunUntilIdle(machine));
    }
    // A measure key pressed in the main window, the number pad answered with padKey.
    void PressMeasureKey(CMainFrame& frame, UINT key, bool shift, int padKey)
    {
        m_script.OnDialog(CNumberPad::IDD, [padKey](CDialogScript& d) {
            d.Click(CNumberPad::kKeyIds[static_cast<std::size_t>(padKey - 1)]);
        });
        CScriptedDriver::PressKeyIn(frame, key, shift);
        AfxPumpMessages();
    }
};

} // namespace

TEST_F(MeasureMainWindowTest, MeasuringFromTheKeyboardOnTheSimulatedMachine)
{
    // Start-up on an empty profile: set the interface up, the simulated machine.
    CMainFrame* frame = StartProgramChoosingSimulator();
    ASSERT_NE(frame, nullptr);
    ASSERT_NE(frame->m_computeHooks, nullptr);
    ASSERT_NE(frame->m_jostrel, nullptr);
    // The block on the table, and the probe's ball as the qualified tip.
    auto* machine = ReadyQuickHands("example:block_with_bore", kMeasureWindowTipRadius, Stylus_tp::kBall);
    ASSERT_NE(machine, nullptr);

    // b: a plane of the top face, probed from above (pad key 2: -Z).
    PressMeasureKey(*frame, 'B', false, 2);
    ASSERT_EQ(frame->m_machine->Session().Command(), 10056);
    for (const auto& [x, y] : {std::pair{10.5, 10.5}, {13.5, 10.5}, {13.5, 13.5}, {10.5, 13.5}})
        Probe(*machine, x, y, 2.2, x, y, 1.9);
    // z: the bore as a circle half an inch below the top face (pad key 2: ID).
    PressMeasureKey(*frame, 'Z', false, 2);
    ASSERT_EQ(frame->m_machine->Session().Command(), 10054);
    for (const auto& [dx, dy] : {std::pair{1.0, 0.0}, {0.0, 1.0}, {-1.0, 0.0}, {0.0, -1.0}})
        Probe(*machine, 9.5 + 0.3 * dx, 12.0 + 0.3 * dy, 1.5, 9.5 + 0.6 * dx, 12.0 + 0.6 * dy, 1.5);
    EXPECT_TRUE(m_script.MessageBoxes().size() == 1) << m_script.LastMessage();

    std::vector<const ent_tp*> features;
    for (POSITION pos = frame->m_store.Program()->m_featureList->GetHeadPosition(); pos;) {
        const auto* f = static_cast<const ent_tp*>(frame->m_store.Program()->m_featureList->GetNext(pos));
        if (f->m_kind == Kind::Plane || f->m_kind == Kind::Circle)
            features.push_back(f);
    }
    ASSERT_EQ(features.size(), 2u);
    EXPECT_NEAR(features[0]->m_geometry.plane.point[2], 2.0, 1e-6);
    EXPECT_NEAR(features[1]->m_geometry.circle.radius, 0.5, 1e-6);
    EXPECT_NEAR(features[1]->m_geometry.circle.centre[0], 9.5, 1e-6);
    EXPECT_NEAR(features[1]->m_geometry.circle.centre[1], 12.0, 1e-6);
    EXPECT_GT(frame->m_resultsView->m_resultWin->GetCount(), 0);
    EXPECT_EQ(frame->GetStatusText(), "Measure  ID Circle");

    frame->MoveWindow(0, 0, 1280, 800);
    AfxPumpMessages();
    const std::string path = testsupport::OutputDir() + "/main_window_after_measuring.png";
    ASSERT_TRUE(frame->SaveImage(path));
    EXPECT_GT(fs::file_size(path), 1000u);
}

// Esc ends a measurement under way: its prompt and its hits-to-go go with it.
TEST_F(MeasureMainWindowTest, EscEndsThePlaneUnderWayAndItsPrompt)
{
    CMainFrame* frame = StartProgramChoosingSimulator();
    ASSERT_NE(frame, nullptr);
    auto* machine = ReadyQuickHands("example:block_with_bore", kMeasureWindowTipRadius, Stylus_tp::kBall);
    ASSERT_NE(machine, nullptr);
    PressMeasureKey(*frame, 'B', false, 9); // a plane probed along +Y
    ASSERT_EQ(frame->m_machine->Session().Command(), 10056);
    const std::string prompt = frame->GetStatusText();
    EXPECT_NE(prompt, "");
    CScriptedDriver::PressKeyIn(*frame, VK_ESCAPE);
    AfxPumpMessages();
    EXPECT_EQ(frame->m_machine->Session().Command(), 0);
    EXPECT_EQ(frame->GetStatusText(), "") << "was: " << prompt;
    EXPECT_EQ(frame->m_machine->HitsToGo(), -1);
}

// A cloud of digitized points ended with F5 is stored and the next cloud begins: the count
// beside the prompt is the new cloud's, not the six points of the one just stored.
TEST_F(MeasureMainWindowTest, TheDigitizedCloudEndedWithF5StartsTheCountAgain)
{
    CMainFrame* frame = StartProgramChoosingSimulator();
    ASSERT_NE(frame, nullptr);
    auto* machine = ReadyQuickHands("example:block_with_bore", kMeasureWindowTipRadius, Stylus_tp::kBall);
    ASSERT_NE(machine, nullptr);
    ASSERT_TRUE(CScriptedDriver::ChooseMenuItem(*frame, cmd::kDigitizedSurfacePoints));
    AfxPumpMessages();
    for (const auto& [x, y] : {std::pair{10.5, 10.5}, {11.5, 10.5}, {12.5, 10.5}, {10.5, 11.5}, {11.5, 11.5}, {12.5, 11.5}})
        Probe(*machine, x, y, 2.2, x, y, 1.9);
    EXPECT_EQ(frame->m_machine->HitsToGo(), 6) << "the points taken so far";
    const int before = frame->m_store.Program()->m_featureList->GetCount();
    CScriptedDriver::PressKeyIn(*frame, VK_F5);
    AfxPumpMessages();
    EXPECT_EQ(frame->m_store.Program()->m_featureList->GetCount(), before + 1) << "the cloud is stored";
    EXPECT_EQ(frame->m_machine->Session().Command(), cmd::kDigitizedSurfacePoints) << "the next cloud";
    EXPECT_EQ(frame->m_machine->HitsToGo(), 0);
}

// The Test key took a point of the face nearest the probe wherever it lay: with Auto
// Sensing on, a -Z point typed from habit came out at Z 2 (the top face, above the ball)
// while the probe stood at Z 1 in the through bore. A point is a touch from where the
// probe stands; where it cannot touch the part, nothing is taken and the status line says why.
TEST_F(MeasureMainWindowTest, TheTestKeyTakesAPointOnlyWhereTheProbeCanTouch)
{
    CMainFrame* frame = StartProgramChoosingSimulator();
    ASSERT_NE(frame, nullptr);
    auto* machine = ReadyQuickHands("example:block_with_bore", kMeasureWindowTipRadius, Stylus_tp::kBall);
    ASSERT_NE(machine, nullptr);
    struct Case {
        const char* name;
        bool autoSensing;
        char key;       ///< the point's digit key
        bool touches;   ///< a point comes out, below the probe on the table
    };
    const Case cases[] = {{"sensed: down through the bore onto the table", true, '2', true},
                          {"-Z: down through the bore onto the table", false, '2', true},
                          {"+Z: up the open bore, nothing within reach", false, '8', false},
                          {"+X: the bore's wall is a cylinder, not missed", false, '6', true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        g_optionFlags.SetOption(optionbit::kAutoDirection, c.autoSensing);
        ASSERT_TRUE(machine->OperatorPlaceProbe(9.5, 12.0, 1.0)); // the bore's axis, half-way down
        ASSERT_TRUE(RunUntilIdle(*machine));
        const std::size_t before = FeaturesOfKind(Kind::Point).size();
        CScriptedDriver::TypeCharIn(*frame, c.key);
        AfxPumpMessages();
        ASSERT_EQ(frame->m_machine->Session().Command(), static_cast<int>(cmd::kMeasurePoint)) << frame->GetStatusText();
        CScriptedDriver::PressKeyIn(*frame, '1', true);
        ASSERT_TRUE(RunUntilIdle(*machine));
        const std::vector<const ent_tp*> points = FeaturesOfKind(Kind::Point);
        if (!c.touches) {
            EXPECT_EQ(points.size(), before);
            EXPECT_NE(frame->GetStatusText().find("touches nothing"), std::string::npos) << frame->GetStatusText();
            CScriptedDriver::PressKeyIn(*frame, VK_ESCAPE);
            AfxPumpMessages();
            continue;
        }
        ASSERT_EQ(points.size(), before + 1) << frame->GetStatusText();
        const double* at = points.back()->m_geometry.point.position;
        if (c.key == '6') {
            EXPECT_NEAR(at[0], 10.0, 1e-6) << "the wall at the probe's height";
            EXPECT_NEAR(at[2], 1.0, 1e-6);
        } else {
            EXPECT_NEAR(at[2], 0.0, 1e-6) << "the table under the bore, not the top face at Z 2";
            EXPECT_NEAR(at[0], 9.5, 1e-6);
        }
        CScriptedDriver::PressKeyIn(*frame, VK_ESCAPE);
        AfxPumpMessages();
    }
}
