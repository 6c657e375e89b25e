// The simulated machine's example block, placed turned and shifted on the table and
// probed by hand through the main frame's measure commands: the set-up of the alignment
// tests, which differ only in how the block stands.
#pragma once

#include "controls/number_pad.h"
#include "devices/manual_scheduler.h"
#include "devices/simulated_machine.h"
#include "geometry/coordsys/pcs_commands.h"
#include "machine/controller/jostrel_event_sink.h"
#include "machine/machine_link.h"
#include "machine/probing/probing_globals.h"
#include "model/command_ids.h"
#include "model/global_data.h"
#include "model/globals.h"
#include "model/settings_globals.h"
#include "model/stylus_db.h"
#include "model/stylus_tp.h"
#include "platform/profile.h"
#include "platform/ui/frame_wnd.h"
#include "platform/ui/scripted_driver.h"
#include "platform/ui/win_constants.h"
#include "results/result_globals.h"
#include "results/result_win.h"
#include "results/results_view.h"
#include "shell/mainframe.h"
#include "shell/pcs_link.h"
#include "shell/services/frame_services.h"
#include "shell/program_compute_hooks.h"
#include "support/test_paths.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <numbers>
#include <string>

namespace testsupport {

// Sets up the simulated machine, a results list and the coordinate-system commands without
// starting the whole program. A derived test gives only the turn and the offset; it then probes in
// the block's own coordinates and compares with Placed and PlacedDirection.
class PlacedBlockTest : public ::testing::Test {
protected:
    static constexpr double kTipRadius = 0.0625;
    static constexpr double kCentreX = 12.0; // the table centre the placement turns about
    static constexpr double kCentreY = 14.0;

    PlacedBlockTest(std::string folderTag, double rotationDegrees, SSimVector offset)
        : m_folderTag(std::move(folderTag)), m_rotationDegrees(rotationDegrees), m_offset(offset)
    {
    }

    // Pad keys count from 1 and the table from 0, so key 2 takes index 1; key 0 would read outside
    // the table.
    static UINT KeyId(int key) { return CNumberPad::kKeyIds[static_cast<std::size_t>(key - 1)]; }

    // A point of the block's file where the placed block has it.
    Vec3 Placed(Vec3 p) const
    {
        // Turns about the table centre, then shifts. With 23 degrees and the offset (0.7, -0.45,
        // 0), the corner (8, 10, 2) lies at (-4, -4) from the centre and lands near (10.581,
        // 8.305, 2).
        const double a = m_rotationDegrees * std::numbers::pi / 180.0;
        const double dx = p.x - kCentreX, dy = p.y - kCentreY;
        return {kCentreX + std::cos(a) * dx - std::sin(a) * dy + m_offset.x,
                kCentreY + std::sin(a) * dx + std::cos(a) * dy + m_offset.y, p.z + m_offset.z};
    }
    Vec3 PlacedDirection(Vec3 d) const
    {
        // A direction is turned but neither centred nor shifted, so a unit vector stays one.
        const double a = m_rotationDegrees * std::numbers::pi / 180.0;
        return {std::cos(a) * d.x - std::sin(a) * d.y, std::sin(a) * d.x + std::cos(a) * d.y, d.z};
    }

    void SetUp() override
    {
        m_folder = MakeTempDir(m_folderTag);
        SetProfileFolder(m_folder);
        // These globals are shared by all tests in the process, so they are reset here as well as
        // in TearDown.
        ResetProgramGlobals();
        ResetProbingGlobals();
        ResetResultGlobals();
        g_axisScaleX = g_axisScaleY = g_axisScaleZ = g_axisScaleA = 1.0;
        g_globalData.Options().Take(0);
        m_frame.m_machine->Session().Measuring().SetApproach('5');
        m_frame.m_machine->Session().Measuring().SetWorkingPlane('3');
        g_multipointErrorLimit = 0.001;
        PcsCommands::ResetCoordinateSystems(false);

        auto* tip = new Stylus_tp(1, Stylus_tp::kBall);
        // The tip database and the simulator settings below both take their size from kTipRadius;
        // if they differed, the measured points would be corrected by the wrong radius.
        tip->m_diameter = 2 * kTipRadius;
        g_stylusDb.ReplaceTip(tip);
        g_stylusDb.SetActiveTip(1, Stylus_tp::kBall);

        SSimulatedMachineSettings s;
        s.interfaceType = 1;
        s.startHomed = true;
        s.tipRadius = kTipRadius;
        s.partFile = "example:block_with_bore";
        // Offset, turn and centre must be the ones Placed uses, or the probed points would no
        // longer lie on the simulated block.
        s.partOffset = m_offset;
        s.partRotation = m_rotationDegrees;
        s.tableCentreX = kCentreX;
        s.tableCentreY = kCentreY;
        s.startPosition = {11, 12, 8};
        m_machine = std::make_unique<CSimulatedMachine>(m_clock, s);
        ASSERT_TRUE(m_machine->GetPartError().empty()) << m_machine->GetPartError();
        m_machine->SetEventSink(&m_sink);

        // Measured features are fitted and listed, and the list records each one's
        // command, as in the program.
        ASSERT_TRUE(m_window.Create(nullptr, "Kalvex", WS_OVERLAPPEDWINDOW | WS_VISIBLE, CRect(0, 0, 900, 480),
                                    nullptr, 0));
        ASSERT_TRUE(m_list.Create(&m_window, CRect(0, 0, 880, 440)));
        m_list.CreateFonts();
        m_frame.m_resultsView->AttachResultList(&m_list);
        m_hooks = InstallProgramComputeHooks(m_frame);
    }
    void TearDown() override
    {
        // Googletest also calls this after a failed SetUp, hence the test of the window handle
        // below. The view lets go of the list before its window is destroyed.
        m_frame.m_resultsView->AttachResultList(nullptr);
        // The hooks are declared after the frame and so are destroyed first; the frame must not
        // keep a pointer to them.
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
        // Starts one unit in front of the face and aims half a unit behind it: for the top face at
        // z = 2, from 3 down to 1.5. The direction must have unit length for these distances to
        // hold.
        const Vec3 from = at - 1.0 * dir;
        const Vec3 towards = at + 0.5 * dir;
        ASSERT_TRUE(m_machine->OperatorPlaceProbe(from.x, from.y, from.z));
        // The clock is driven by hand, so the machine moves only while it is run; each move has to
        // finish before the next is ordered.
        ASSERT_TRUE(m_clock.RunUntilIdle(600000));
        ASSERT_TRUE(m_machine->OperatorProbeAt(towards.x, towards.y, towards.z));
        ASSERT_TRUE(m_clock.RunUntilIdle(600000));
    }
    // A point measured with the number pad's direction key.
    void MeasurePoint(int key, Vec3 p, Vec3 d)
    {
        // Queued first, because the measure command asks for the direction as it starts.
        m_script.OnDialog(CNumberPad::IDD, [key](CDialogScript& dlg) { dlg.Click(KeyId(key)); });
        m_frame.m_measure.OnMeasureFeature(cmd::kMeasurePoint);
        Probe(p, d);
    }

    const std::string m_folderTag;
    const double m_rotationDegrees;
    const SSimVector m_offset;
    std::string m_folder;
    CScriptedDriver m_script;
    // Members are built in this order and destroyed in reverse: the clock and the frame must stand
    // above the machine, the sink, the host and the commands that refer to them.
    CManualScheduler m_clock;
    CMainFrame m_frame;
    CJostrelEventSink m_sink{*m_frame.m_machine};
    std::unique_ptr<CSimulatedMachine> m_machine;
    CFrameWnd m_window;
    CResultWin m_list;
    std::unique_ptr<CProgramComputeHooks> m_hooks;
    CPcsHost m_host{m_frame};
    PcsCommands m_pcs{m_host, m_frame.m_services->status, m_frame.m_services->document, m_frame.m_services->window,
                      m_frame.m_services->dialogs, m_frame.m_machine->Session(), m_frame.m_services->run};
};

} // namespace testsupport
