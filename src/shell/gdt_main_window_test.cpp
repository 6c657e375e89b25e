// The geometric tolerance wizard as the operator reaches it: a plane measured on the
// simulated machine, Tolerances > Vordel Form Tolerance, Flatness, Finish; the result
// step joins the program and the results list.
#include "model/feature_store.h"
#include "results/results_view.h"
#include "shell/mainframe.h"

#include "controls/number_pad.h"
#include "devices/simulated_machine.h"
#include "machine/controller/jostrel.h"
#include "machine/probing/gen_msg_box.h"
#include "model/command_ids.h"
#include "model/ent_tp.h"
#include "model/global_data.h"
#include "model/main_object.h"
#include "model/stylus_db.h"
#include "model/stylus_tp.h"
#include "platform/ob_list.h"
#include "platform/ui/app.h"
#include "platform/ui/scripted_driver.h"
#include "platform/ui/win_constants.h"
#include "results/result_win.h"
#include "support/main_frame_test.h"
#include "support/test_paths.h"
#include "tolerance/gdt/gdt_record.h"
#include "tolerance/gdt/vordel_compat.h"
#include "tolerance/gdt/vordel_pages.h"

#include <gtest/gtest.h>

namespace {

constexpr double kGdtTipRadius = 0.0625;

// Adds a single probing stroke to the shared main frame fixture, which supplies the started
// program and the scripted dialog answers.
class GdtMainWindowTest : public testsupport::MainFrameTest {
protected:
    GdtMainWindowTest() : MainFrameTest("gdt-mainwin") {}

    // Makes one hit: the probe is placed at height `from`, then driven towards `to`, so the
    // surface must lie between the two. Each move is run to idle before the next, or the following
    // command would meet a machine still moving. A failed ASSERT leaves this helper only, not the
    // test calling it.
    void Probe(CSimulatedMachine& machine, double x, double y, double from, double to)
    {
        ASSERT_TRUE(machine.OperatorPlaceProbe(x, y, from));
        ASSERT_TRUE(RunUntilIdle(machine));
        ASSERT_TRUE(machine.OperatorProbeAt(x, y, to));
        ASSERT_TRUE(RunUntilIdle(machine));
    }
};

} // namespace

TEST_F(GdtMainWindowTest, FlatnessOfAMeasuredPlaneFromTheTolerancesMenu)
{
    CMainFrame* frame = StartProgramChoosingSimulator();
    ASSERT_NE(frame, nullptr);
    auto* machine = ReadyQuickHands("example:block_with_bore", kGdtTipRadius, Stylus_tp::kBall);
    ASSERT_NE(machine, nullptr);

    EXPECT_FALSE(CScriptedDriver::MenuItemEnabled(*frame, cmd::kVordelFormTolerance)) << "no feature yet";
    // The answer is scripted before the key is pressed, so that it is ready when the number pad
    // opens.
    m_script.OnDialog(CNumberPad::IDD, [](CDialogScript& d) { d.Click(CNumberPad::kKeyIds[1]); });
    CScriptedDriver::PressKeyIn(*frame, 'B', false);
    AfxPumpMessages();
    // The corners of a 3 by 3 square, each approached from 2.2 down to 1.9. Three points always
    // fit a plane exactly; the fourth gives the flatness something to measure.
    for (const auto& [x, y] : {std::pair{10.5, 10.5}, {13.5, 10.5}, {13.5, 13.5}, {10.5, 13.5}})
        Probe(*machine, x, y, 2.2, 1.9);
    ASSERT_TRUE(CScriptedDriver::MenuItemEnabled(*frame, cmd::kVordelFormTolerance));

    // Counted after the plane is measured, so that any growth found later comes from the wizard.
    const int linesBefore = frame->m_resultsView->m_resultWin->GetCount();
    // Both start at the opposite of what is expected, so the checks fail if the handler never
    // runs.
    bool flatnessOffered = false, straightnessOffered = true;
    m_script.OnDialog([&](CDialogScript& d) {
        // Button ids follow the characteristic codes, which count from 1: code 1 is the first id,
        // hence the minus one.
        flatnessOffered = d.IsEnabled(vordel::kFirstCharacteristic + gdt::kFlatness - 1);
        straightnessOffered = d.IsEnabled(vordel::kFirstCharacteristic + gdt::kStraightness - 1);
        d.Click(vordel::kFirstCharacteristic + gdt::kFlatness - 1);
        d.Click(ID_WIZFINISH);
    });
    ASSERT_TRUE(CScriptedDriver::ChooseMenuItem(*frame, cmd::kVordelFormTolerance));
    AfxPumpMessages();
    EXPECT_TRUE(m_script.Errors().empty()) << (m_script.Errors().empty() ? "" : m_script.Errors().front());
    EXPECT_TRUE(flatnessOffered);
    EXPECT_FALSE(straightnessOffered);

    // The newest step is at the tail; its kind is checked before its step data is read.
    const auto* last = static_cast<const ent_tp*>(frame->m_store.Program()->m_featureList->GetTail());
    ASSERT_EQ(last->m_kind, Kind::ProgramStep);
    EXPECT_EQ(last->m_geometry.step.subId, gdt::kFlatnessStep);
    // The first location slot of this step carries the flatness found, which cannot be negative.
    EXPECT_GE(last->m_location[0], 0.0);
    EXPECT_LT(last->m_location[0], 1e-6) << "the simulated top face is flat";
    EXPECT_GT(frame->m_resultsView->m_resultWin->GetCount(), linesBefore);
    ASSERT_NE(g_genMsgBox, nullptr) << "four hits: the 16-point notice";
    frame->MoveWindow(0, 0, 1280, 800);
    AfxPumpMessages();
    EXPECT_TRUE(frame->SaveImage(testsupport::OutputDir() + "/main_window_flatness_result.png"));
}
