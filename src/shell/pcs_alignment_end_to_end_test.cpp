// A 3-2-1 alignment on the simulated machine: the block stands turned and shifted on the
// table; the operator measures its top face, two points on its front face and one on its
// left face, with Orient, Align and Origin between them. The part system must be the
// block's own corner frame as it was placed.
#include "devices/manual_scheduler.h"
#include "devices/simulated_machine.h"
#include "geometry/coordsys/pcs_commands.h"
#include "machine/controller/jostrel_event_sink.h"
#include "machine/probing/probing_globals.h"
#include "model/command_ids.h"
#include "model/global_data.h"
#include "model/globals.h"
#include "model/measure_globals.h"
#include "model/settings_globals.h"
#include "model/stylus_db.h"
#include "model/stylus_tp.h"
#include "platform/profile.h"
#include "platform/ui/scripted_driver.h"
#include "controls/number_pad.h"
#include "results/result_globals.h"
#include "shell/mainframe.h"
#include "shell/pcs_host.h"
#include "shell/program_compute_hooks.h"
#include "results/result_win.h"
#include "platform/ui/frame_wnd.h"
#include "platform/ui/win_constants.h"
#include "support/test_paths.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <numbers>

namespace {

constexpr double kTipRadius = 0.0625;
constexpr double kRotationDegrees = 23.0;
constexpr double kCentreX = 12.0;  // the table centre the placement turns about
constexpr double kCentreY = 14.0;
const SSimVector kOffset{0.7, -0.45, 0.0};

UINT KeyId(int key)
{
    return CNumberPad::kKeyIds[static_cast<std::size_t>(key - 1)];
}

// A point of the block's file where the placed block has it.
Vec3 Placed(Vec3 p)
{
    const double a = kRotationDegrees * std::numbers::pi / 180.0;
    const double dx = p.x - kCentreX;
    const double dy = p.y - kCentreY;
    return {kCentreX + std::cos(a) * dx - std::sin(a) * dy + kOffset.x,
            kCentreY + std::sin(a) * dx + std::cos(a) * dy + kOffset.y, p.z + kOffset.z};
}

Vec3 PlacedDirection(Vec3 d)
{
    const double a = kRotationDegrees * std::numbers::pi / 180.0;
    return {std::cos(a) * d.x - std::sin(a) * d.y, std::sin(a) * d.x + std::cos(a) * d.y, d.z};
}

class PcsAlignmentEndToEndTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_folder = testsupport::MakeTempDir("pcs-321");
        SetProfileFolder(m_folder);
        ResetProgramGlobals();
        ResetProbingGlobals();
        ResetResultGlobals();
        g_axisScaleX = g_axisScaleY = g_axisScaleZ = g_axisScaleA = 1.0;
        g_optionFlags.SetWord(0);
        g_probeDirection = '5';
        g_planeCode = '3';
        g_multipointErrorLimit = 0.001;
        PcsCommands::ResetCoordinateSystems(false);

        auto* tip = new Stylus_tp(1, Stylus_tp::kBall);
        tip->m_diameter = 2 * kTipRadius;
        g_stylusDb.ReplaceTip(tip);
        g_stylusDb.SetActiveTip(1, Stylus_tp::kBall);

        SSimulatedMachineSettings s;
        s.interfaceType = 1;
        s.startHomed = true;
        s.tipRadius = kTipRadius;
        s.partFile = "example:block_with_bore";
        s.partOffset = kOffset;
        s.partRotation = kRotationDegrees;
        s.tableCentreX = kCentreX;
        s.tableCentreY = kCentreY;
        s.startPosition = {11, 12, 8};
        m_machine = std::make_unique<CSimulatedMachine>(m_clock, s);
        ASSERT_TRUE(m_machine->GetPartError().empty()) << m_machine->GetPartError();
        m_machine->SetEventSink(&m_sink);

        // The results list records the command of each shown feature, as in the program.
        ASSERT_TRUE(m_window.Create(nullptr, "Kalvex", WS_OVERLAPPEDWINDOW | WS_VISIBLE, CRect(0, 0, 900, 480),
                                    nullptr, 0));
        ASSERT_TRUE(m_list.Create(&m_window, CRect(0, 0, 880, 440)));
        m_list.CreateFonts();
        m_frame.m_resultsView->AttachResultList(&m_list);
        m_hooks = InstallProgramComputeHooks(m_frame);
    }
    void TearDown() override
    {
        m_frame.m_resultsView->AttachResultList(nullptr);
        m_frame.m_computeHooks = nullptr;
        if (m_window.GetSafeHwnd())
            m_window.DestroyWindow();
        m_machine->SetEventSink(nullptr);
        g_stylusDb.Reset();
        ResetProgramGlobals();
        ResetProbingGlobals();
        ResetResultGlobals();
        SetProfileFolder("");
    }

    // The operator probes the placed block at the file point p, coming along direction d.
    void Probe(Vec3 p, Vec3 d)
    {
        const Vec3 at = Placed(p);
        const Vec3 dir = PlacedDirection(d);
        const Vec3 from = at - 1.0 * dir;
        const Vec3 towards = at + 0.5 * dir;
        ASSERT_TRUE(m_machine->OperatorPlaceProbe(from.x, from.y, from.z));
        ASSERT_TRUE(m_clock.RunUntilIdle(600000));
        ASSERT_TRUE(m_machine->OperatorProbeAt(towards.x, towards.y, towards.z));
        ASSERT_TRUE(m_clock.RunUntilIdle(600000));
    }
    // A point measured with the number pad's direction key.
    void MeasurePoint(int key, Vec3 p, Vec3 d)
    {
        m_script.OnDialog(CNumberPad::IDD, [key](CDialogScript& dlg) { dlg.Click(KeyId(key)); });
        m_frame.m_measure.OnMeasureFeature(cmd::kMeasurePoint);
        Probe(p, d);
    }

    std::string m_folder;
    CScriptedDriver m_script;
    CManualScheduler m_clock;
    CMainFrame m_frame;
    CJostrelEventSink m_sink{*m_frame.m_machine};
    std::unique_ptr<CSimulatedMachine> m_machine;
    CFrameWnd m_window;
    CResultWin m_list;
    std::unique_ptr<CProgramComputeHooks> m_hooks;
    CPcsHost m_host{m_frame};
    PcsCommands m_pcs{m_frame.m_store, m_host};
};

} // namespace

TEST_F(PcsAlignmentEndToEndTest, ThreeTwoOneRecoversTheBlocksPlacement)
{
    // Primary: the top face (z = 2), probed from above.
    m_script.OnDialog(CNumberPad::IDD, [](CDialogScript& d) { d.Click(KeyId(2)); });
    m_frame.m_measure.OnMeasureFeature(cmd::kMeasurePlane);
    for (const Vec3 p : {Vec3{8.5, 10.5, 2}, Vec3{13.5, 10.5, 2}, Vec3{13.5, 13.5, 2}, Vec3{10.5, 13.5, 2}})
        Probe(p, {0, 0, -1});
    m_pcs.OnPcsOrient();
    m_pcs.EstablishOrigin(0);

    // Secondary: two points on the front face (y = 10), probed towards +Y.
    MeasurePoint(9, {9, 10, 1}, {0, 1, 0});
    MeasurePoint(9, {13, 10, 1}, {0, 1, 0});
    m_pcs.OnPcsAlign(cmd::kAlign);
    m_pcs.EstablishOrigin(0);

    // Tertiary: one point on the left face (x = 8), probed towards +X.
    MeasurePoint(6, {8, 12, 1}, {1, 0, 0});
    m_pcs.EstablishOrigin(0);

    EXPECT_TRUE(m_script.Errors().empty());
    EXPECT_EQ(m_script.Remaining(), 0u);
    EXPECT_TRUE(m_script.MessageBoxes().empty()) << m_script.LastMessage();
    ASSERT_EQ(g_pcsSerial, 1);
    const view_tp& pcs = g_pcsTable[g_currentPcs];
    EXPECT_TRUE(pcs.IsComplete());
    EXPECT_EQ(pcs.m_serial, 1);

    const Vec3 x = PlacedDirection({1, 0, 0});
    const Vec3 y = PlacedDirection({0, 1, 0});
    const Vec3 origin = Placed({8, 10, 2});
    const Vec3 rows[3] = {x, y, {0, 0, 1}};
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        // Angles: the rows are unit vectors, so a component error is the angle in radians.
        EXPECT_NEAR(pcs.m_axes[i][0], rows[i].x, 1e-9);
        EXPECT_NEAR(pcs.m_axes[i][1], rows[i].y, 1e-9);
        EXPECT_NEAR(pcs.m_axes[i][2], rows[i].z, 1e-9);
    }
    EXPECT_NEAR(pcs.m_origin[0], origin.x, 1e-9);
    EXPECT_NEAR(pcs.m_origin[1], origin.y, 1e-9);
    EXPECT_NEAR(pcs.m_origin[2], origin.z, 1e-9);
}
