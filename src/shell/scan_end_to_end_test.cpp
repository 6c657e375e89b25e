// Scanning end to end in the started program on the simulated machine: the operator opens
// the boundary scan from the Measure menu, teaches its corners by hand on the block's top
// face, builds the path and runs it with the pendant's IP button; the scanned points land in the
// program, the results list and the graphic window, and come back from the saved file.
#include "devices/simulated_machine.h"
#include "devices/jostrel_events.h"
#include "devices/simulator_pendant.h"
#include "machine/controller/dcc_error_dlg.h"
#include "machine/measuring_session.h"
#include "machine/paths/home.h"
#include "machine/paths/machine_paths.h"
#include "machine/controller/jostrel.h"
#include "machine/laser/laser_commands.h"
#include "machine/machine_link.h"
#include "model/command_ids.h"
#include "model/ent_tp.h"
#include "model/feature_store.h"
#include "model/global_data.h"
#include "model/main_object.h"
#include "model/option_bits.h"
#include "model/pmac_array.h"
#include "model/stylus_db.h"
#include "model/stylus_tp.h"
#include "platform/ob_list.h"
#include "platform/text.h"
#include "platform/ui/scripted_driver.h"
#include "results/result_win.h"
#include "results/results_view.h"
#include "scanning/four_pt_scan.h"
#include "scanning/radial_contour_scan.h"
#include "scanning/radius_scan.h"
#include "scanning/select_scan.h"
#include "scanning/sp600_2d_scan.h"
#include "scanning/sp600_3d_scan.h"
#include "scanning/two_pt_scan.h"
#include "platform/profile.h"
#include "shell/device_clock.h"
#include "shell/graphic_win.h"
#include "graphics/graphic_view.h"
#include "graphics/graphics_manager.h"
#include "graphics/pick_names.h"
#include "shell/mainframe.h"
#include "shell/program_files.h"
#include "shell/proghead.h"
#include "shell/proghead_prompt.h"
#include "shell/restart.h"
#include "model/globals.h"
#include "model/hit_tp.h"
#include "probes/probes_manager.h"
#include "probes/tip_activation.h"
#include "shell/probes_link.h"
#include "support/main_frame_test.h"
#include "support/test_paths.h"
#include "vectorpoints/vector_dcc_point.h"
#include "vectorpoints/vector_point_commands.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <set>
#include <filesystem>

namespace {

constexpr double kScanTipRadius = 0.0625;
constexpr double kTopFace = 2.0;
constexpr UINT_PTR kDccResumeTimer = 7; // the machine link's wait for the probe to be clear

class ScanEndToEndTest : public testsupport::MainFrameTest {
protected:
    ScanEndToEndTest() : MainFrameTest("scan-e2e") {}

    // The started program's simulator on the example block, with the given tip active, homed
    // (again, unless asked to keep a machine already homed), in joystick mode at test speeds.
    CSimulatedMachine* ReadyBlock(int tipType, bool homeAgain = true)
    {
        return ReadyQuickHands("example:block_with_bore", kScanTipRadius, tipType, homeAgain);
    }

    // The operator presses IP on the simulator's pendant.
    static void PressIp(CSimulatedMachine& machine)
    {
        machine.ShowPendant();
        ASSERT_NE(machine.GetPendant(), nullptr);
        CDialogScript(*machine.GetPendant()).Click(CSimulatorPendant::kSignalIp);
    }

    // The pendant's probing directions, in the order of its list.
    enum PendantDirection { kDown, kUp, kLeft, kRight, kToFront, kToBack };

    // The operator stands the probe at a point by hand and probes from there with the
    // pendant's Probe button.
    static void ProbeFromPendant(CSimulatedMachine& machine, Vec3 from, PendantDirection direction, double travel)
    {
        ASSERT_TRUE(machine.OperatorPlaceProbe(from.x, from.y, from.z));
        ASSERT_TRUE(RunUntilIdle(machine));
        machine.ShowPendant();
        ASSERT_NE(machine.GetPendant(), nullptr);
        CDialogScript pendant(*machine.GetPendant());
        pendant.Select(CSimulatorPendant::kProbeDirection, direction);
        pendant.Type(CSimulatorPendant::kProbeTravel, std::to_string(travel));
        pendant.Click(CSimulatorPendant::kProbe);
        ASSERT_TRUE(RunUntilIdle(machine));
    }

    // ... straight down from above (x, y).
    static void ProbeDownFromPendant(CSimulatedMachine& machine, double x, double y, double fromZ, double travel)
    {
        ProbeFromPendant(machine, {x, y, fromZ}, kDown, travel);
    }

    // Saves the program, opens it again and runs it in DCC from the File menu, the probe first
    // stood at `start`; each scan's "proceed" message is answered. True when the run ended;
    // the machine's call log then holds the run's calls. With `statuses`, the run goes one
    // tick of the clock a turn and they get each status line it shows, and the one under
    // each "proceed" message.
    bool SaveOpenAndRun(CMainFrame& frame, CSimulatedMachine& machine, const std::string& name, Vec3 start,
                        std::size_t scans, std::vector<std::string>* statuses = nullptr)
    {
        const std::string path = m_dir + "/parts/" + name;
        frame.m_files->m_programPath = path;
        if (!frame.m_files->SaveProgram(false))
            return false;
        m_script.OnDialog(CProghead::IDD, [](CDialogScript& d) { d.PressKey(VK_ESCAPE); });
        frame.m_files->NewProgram(cmd::kFileNew);
        if (!frame.m_files->LoadProgram(path, true) || !machine.OperatorPlaceProbe(start.x, start.y, start.z) ||
            !RunUntilIdle(machine))
            return false;
        machine.ClearCallLog(); // from here on the calls are the run's
        m_script.OnDialog(CProgheadPrompt::IDD, [](CDialogScript& d) { d.Click(IDOK); });
        m_script.AnswerMessageBox(IDCANCEL); // "continue manually until PCS 1": no, DCC from the start
        for (std::size_t i = 0; i < scans; ++i) {
            // "Press <OK> to proceed with Program" after each scan
            if (!statuses) {
                m_script.AnswerMessageBox(IDOK);
                continue;
            }
            m_script.HoldMessageBox([this, &frame, statuses] {
                statuses->push_back(frame.GetStatusText());
                (void)m_script.EndMessageBox(IDOK);
            });
        }
        m_script.OnDialog(CRestart::IDD, [](CDialogScript& d) { d.PressKey(VK_ESCAPE); });
        if (!CScriptedDriver::ChooseMenuItem(frame, cmd::kRunProgram))
            return false;
        if (statuses) {
            return PumpUntil([&] { return !TheRun().IsRunning() || frame.m_machine->DccErrorWaiting(); }, [&] {
                const std::string now = frame.GetStatusText();
                if (statuses->empty() || statuses->back() != now)
                    statuses->push_back(now);
            });
        }
        for (int i = 0; i < 2000 && TheRun().IsRunning(); ++i) {
            if (!RunUntilIdle(machine))
                AfxPumpMessages();
        }
        return !TheRun().IsRunning();
    }

    // Where the scan probed: the target of each probing move the machine was sent.
    static std::vector<Vec3> ProbeTargets(const CSimulatedMachine& machine)
    {
        std::vector<Vec3> targets;
        for (const SMachineCall& c : machine.GetCallLog())
            if (c.name == "ProbeAt")
                targets.push_back({c.x, c.y, c.z});
        return targets;
    }

    // Saves, opens and runs the program, then checks the run probed every taught point once more
    // and each scan holds the points it was taught with.
    template <class Cases>
    void RunAgainAndExpectTheTaughtScans(CMainFrame& frame, CSimulatedMachine& machine, const std::string& name,
                                         Vec3 start, const std::vector<std::vector<Vec3>>& taught, const Cases& cases)
    {
        ASSERT_TRUE(SaveOpenAndRun(frame, machine, name, start, std::size(cases))) << frame.GetStatusText();
        EXPECT_EQ(m_script.Remaining(), 0u) << m_script.LastMessage();
        EXPECT_EQ(ProbeTargets(machine).size(), PointCount(taught)) << "the run probed each point again";
        ExpectTheTaughtScans(frame, taught, cases);
    }

    static std::size_t PointCount(const std::vector<std::vector<Vec3>>& scans)
    {
        std::size_t count = 0;
        for (const std::vector<Vec3>& hits : scans)
            count += hits.size();
        return count;
    }

    // The program's scans, one a case, hold the points each held when it was taught.
    template <class Cases>
    static void ExpectTheTaughtScans(const CMainFrame& frame, const std::vector<std::vector<Vec3>>& taught,
                                     const Cases& cases)
    {
        const std::vector<const ent_tp*> run = Scans(frame);
        ASSERT_EQ(run.size(), std::size(cases));
        ASSERT_EQ(taught.size(), std::size(cases));
        for (std::size_t k = 0; k < run.size(); ++k) {
            SCOPED_TRACE(cases[k].name);
            const std::vector<Vec3> runHits = Hits(*run[k]);
            ASSERT_EQ(runHits.size(), taught[k].size());
            for (std::size_t i = 0; i < runHits.size(); ++i)
                EXPECT_NEAR(Distance(runHits[i], taught[k][i]), 0.0, 1e-6) << i;
        }
    }

    static std::vector<const ent_tp*> Scans(const CMainFrame& frame)
    {
        std::vector<const ent_tp*> scans;
        const MainObject* program = frame.m_store.Program();
        for (POSITION pos = program && program->m_featureList ? program->m_featureList->GetHeadPosition() : nullptr; pos;) {
            const auto* f = static_cast<const ent_tp*>(program->m_featureList->GetNext(pos));
            if (f->m_kind == Kind::Line && f->m_subtype == 521)
                scans.push_back(f);
        }
        return scans;
    }

    // A 0.5 in grid over a patch of the top face, taught corner by corner by hand and measured.
    void TeachBoundaryScan(CMainFrame& frame, CSimulatedMachine& machine)
    {
        m_script.OnDialog(C4PtScan::IDD, [&](CDialogScript& d) {
            d.Click(C4PtScan::kTeach);
            for (auto [x, y] : {std::pair{10.2, 10.4}, {11.2, 10.4}, {11.2, 11.2}, {10.2, 11.2}}) {
                ASSERT_TRUE(machine.OperatorPlaceProbe(x, y, 3.0));
                ASSERT_TRUE(RunUntilIdle(machine));
                ASSERT_TRUE(machine.OperatorProbeAt(x, y, 1.0));
                ASSERT_TRUE(RunUntilIdle(machine));
            }
            d.Type(C4PtScan::kGridText, "0.5");
            d.Click(C4PtScan::kBuildPath);
            d.Click(C4PtScan::kExecute);
            ASSERT_TRUE(machine.OperatorPlaceProbe(10.5, 10.5, 3.0));
            ASSERT_TRUE(RunUntilIdle(machine));
            PressIp(machine);
            ASSERT_TRUE(RunUntilIdle(machine));
            if (d.IsOpen())
                d.Click(IDCANCEL);
        });
        ASSERT_TRUE(CScriptedDriver::ChooseMenuItem(frame, cmd::kFourPointBoundaryScan));
        AfxPumpMessages();
    }

    // Saves the program as scan.PDX, starts a new one and opens the saved one again.
    void SaveAndOpenAgain(CMainFrame& frame)
    {
        const std::string path = m_dir + "/parts/scan.PDX";
        frame.m_files->m_programPath = path;
        ASSERT_TRUE(frame.m_files->SaveProgram(false));
        m_script.OnDialog(CProghead::IDD, [](CDialogScript& d) { d.PressKey(VK_ESCAPE); });
        frame.m_files->NewProgram(cmd::kFileNew);
        ASSERT_TRUE(frame.m_files->LoadProgram(path, true));
    }

    static const ent_tp* LastScan(const CMainFrame& frame)
    {
        const ent_tp* scan = nullptr;
        const MainObject* program = frame.m_store.Program();
        if (!program || !program->m_featureList)
            return nullptr;
        for (POSITION pos = program->m_featureList->GetHeadPosition(); pos;) {
            const auto* f = static_cast<const ent_tp*>(program->m_featureList->GetNext(pos));
            if (f->m_kind == Kind::Line && f->m_subtype == 521)
                scan = f;
        }
        return scan;
    }
    static std::vector<Vec3> Hits(const ent_tp& f)
    {
        std::vector<Vec3> points;
        for (POSITION pos = f.m_hitList ? f.m_hitList->GetHeadPosition() : nullptr; pos;)
            points.push_back(Vec3::FromArray(static_cast<const hit_tp*>(f.m_hitList->GetNext(pos))->m_position));
        return points;
    }
};

} // namespace

// Taught, saved, opened again and run in DCC mode from the File menu: the run drives the
// recorded scan touch by touch and gets the same points, asking no skip question.
TEST_F(ScanEndToEndTest, ARecordedBoundaryScanIsRunAgainWithTheSamePoints)
{
    CMainFrame* frame = StartProgramChoosingSimulator();
    ASSERT_NE(frame, nullptr);
    CSimulatedMachine* machine = ReadyBlock(Stylus_tp::kBall);
    ASSERT_NE(machine, nullptr);
    frame->m_machine->Motion().SetDccMachine(1);

    ASSERT_NO_FATAL_FAILURE(TeachBoundaryScan(*frame, *machine));
    const ent_tp* taught = LastScan(*frame);
    ASSERT_NE(taught, nullptr);
    const std::vector<Vec3> taughtHits = Hits(*taught);

    ASSERT_NO_FATAL_FAILURE(SaveAndOpenAgain(*frame));

    frame->m_machine->Motion().SetDccMachine(1);
    ASSERT_TRUE(machine->OperatorPlaceProbe(10.5, 10.5, 3.0));
    ASSERT_TRUE(RunUntilIdle(*machine));
    machine->ClearCallLog();
    const std::size_t shown = m_script.MessageBoxes().size();
    m_script.OnDialog(CProgheadPrompt::IDD, [](CDialogScript& d) { d.Click(IDOK); });
    m_script.AnswerMessageBox(IDCANCEL); // "continue manually until PCS 1": no, DCC from the start
    m_script.AnswerMessageBox(IDOK);     // "Press <OK> to proceed with Program" after the scan
    m_script.OnDialog(CRestart::IDD, [](CDialogScript& d) { d.PressKey(VK_ESCAPE); });
    ASSERT_TRUE(CScriptedDriver::ChooseMenuItem(*frame, cmd::kRunProgram));
    for (int i = 0; i < 1000 && TheRun().IsRunning(); ++i) {
        if (!RunUntilIdle(*machine))
            AfxPumpMessages();
    }
    EXPECT_FALSE(TheRun().IsRunning()) << frame->GetStatusText();
    EXPECT_EQ(m_script.Remaining(), 0u);
    EXPECT_EQ(m_script.MessageBoxes().size(), shown + 2) << m_script.LastMessage();
    int probes = 0;
    for (const SMachineCall& c : machine->GetCallLog())
        probes += c.name == "ProbeAt" ? 1 : 0;
    EXPECT_EQ(probes, static_cast<int>(taughtHits.size()));
    const ent_tp* run = LastScan(*frame);
    ASSERT_NE(run, nullptr);
    const std::vector<Vec3> runHits = Hits(*run);
    ASSERT_EQ(runHits.size(), taughtHits.size());
    // No noise on this machine: the same touches give the same ball centres.
    for (std::size_t i = 0; i < runHits.size(); ++i)
        EXPECT_NEAR(Distance(runHits[i], taughtHits[i]), 0.0, 1e-6) << i;
}

// The run's "Press <OK> to proceed with Program" after a scan is answered with the pendant's
// OK, as the guide says; afterwards the 3-D view draws the scan the run measured, as it
// drew the taught one.
TEST_F(ScanEndToEndTest, TheRunsScanIsAnsweredFromThePendantAndDrawnAfterTheRun)
{
    CMainFrame* frame = StartProgramChoosingSimulator();
    ASSERT_NE(frame, nullptr);
    CSimulatedMachine* machine = ReadyBlock(Stylus_tp::kBall);
    ASSERT_NE(machine, nullptr);
    frame->m_machine->Motion().SetDccMachine(1);
    ASSERT_NO_FATAL_FAILURE(TeachBoundaryScan(*frame, *machine));
    GraphicsManager* graphics = frame->m_graphicWin->GetGraphics();
    ASSERT_NE(graphics, nullptr);
    // Whether a click on the scan's middle hit picks the scan in the view.
    const auto picked = [&](const ent_tp& scan) {
        graphics->RefreshIfProgramChanged();
        graphics->ZoomToFit();
        const std::vector<Vec3> hits = Hits(scan);
        if (hits.empty())
            return false;
        const WindowPoint w = ProjectToWindow(graphics->View(), hits[hits.size() / 2], graphics->ImageWidth(),
                                              graphics->ImageHeight());
        graphics->OnLButtonDown({true, false, false}, static_cast<int>(std::lround(w.x)),
                                static_cast<int>(std::lround(w.y)));
        graphics->OnLButtonUp({}, 0, 0);
        for (const PickName& n : graphics->GetSelection())
            if (n.kind == PickKind::Feature && n.name == scan.GetId() * 10000)
                return true;
        return false;
    };
    const ent_tp* taught = LastScan(*frame);
    ASSERT_NE(taught, nullptr);
    EXPECT_TRUE(picked(*taught)) << "the taught scan is drawn";

    ASSERT_NO_FATAL_FAILURE(SaveAndOpenAgain(*frame));
    frame->m_machine->Motion().SetDccMachine(1);
    ASSERT_TRUE(machine->OperatorPlaceProbe(10.5, 10.5, 3.0));
    ASSERT_TRUE(RunUntilIdle(*machine));
    m_script.OnDialog(CProgheadPrompt::IDD, [](CDialogScript& d) { d.Click(IDOK); });
    m_script.AnswerMessageBox(IDCANCEL); // "continue manually until PCS 1": no, DCC from the start
    m_script.HoldMessageBox([&] {
        // "Press <OK> to proceed with Program": the operator presses OK on the pendant.
        machine->ShowPendant();
        ASSERT_NE(machine->GetPendant(), nullptr);
        CDialogScript(*machine->GetPendant()).Click(CSimulatorPendant::kKeyOk);
        (void)RunUntilIdle(*machine);
        AfxPumpMessages();
    });
    m_script.OnDialog(CRestart::IDD, [](CDialogScript& d) { d.PressKey(VK_ESCAPE); });
    ASSERT_TRUE(CScriptedDriver::ChooseMenuItem(*frame, cmd::kRunProgram));
    for (int i = 0; i < 1000 && TheRun().IsRunning(); ++i) {
        if (!RunUntilIdle(*machine))
            AfxPumpMessages();
    }
    EXPECT_FALSE(TheRun().IsRunning()) << frame->GetStatusText();
    EXPECT_EQ(m_script.Remaining(), 0u);
    EXPECT_TRUE(m_script.Errors().empty()) << (m_script.Errors().empty() ? "" : m_script.Errors().front());
    ASSERT_FALSE(m_script.MessageBoxes().empty());
    EXPECT_EQ(m_script.MessageBoxes().back().answer, IDOK);

    const ent_tp* run = LastScan(*frame);
    ASSERT_NE(run, nullptr);
    ASSERT_FALSE(Hits(*run).empty());
    AfxPumpMessages();
    // The view built its lists without the scans' hits during the run and was never told the
    // run ended: the PolyLines stayed away until another feature came. Built again at the end.
    EXPECT_FALSE(graphics->RefreshIfProgramChanged()) << "the view caught up when the run ended";
    EXPECT_TRUE(picked(*run)) << "the scan the run measured is drawn too";
    EXPECT_TRUE(frame->SaveImage(testsupport::OutputDir() + "/scan_after_run.png"));
}

TEST_F(ScanEndToEndTest, BoundaryScanTaughtByHandRunsAndLandsInTheProgram)
{
    CMainFrame* frame = StartProgramChoosingSimulator();
    ASSERT_NE(frame, nullptr);
    CSimulatedMachine* machine = ReadyBlock(Stylus_tp::kBall, false);
    ASSERT_NE(machine, nullptr);
    frame->m_machine->Motion().SetDccMachine(1); // a machine that drives its axes, as the DCC settings say

    std::size_t pathSize = 0;
    m_script.OnDialog(C4PtScan::IDD, [&](CDialogScript& d) {
        d.Click(C4PtScan::kTeach);
        // Four corners of a patch of the top face behind the bores, probed from above.
        for (auto [x, y] : {std::pair{10.2, 12.6}, {11.2, 12.6}, {11.2, 13.4}, {10.2, 13.4}}) {
            ASSERT_TRUE(machine->OperatorPlaceProbe(x, y, 3.0));
            ASSERT_TRUE(RunUntilIdle(*machine));
            ASSERT_TRUE(machine->OperatorProbeAt(x, y, 1.0));
            ASSERT_TRUE(RunUntilIdle(*machine));
        }
        d.Type(C4PtScan::kGridText, "0.25");
        d.Click(C4PtScan::kBuildPath);
        pathSize = static_cast<std::size_t>(std::stoi(d.Text(C4PtScan::kCloudSize)));
        ASSERT_GT(pathSize, 4u);
        d.Click(C4PtScan::kExecute);
        ASSERT_TRUE(machine->OperatorPlaceProbe(10.5, 12.9, 3.0));
        ASSERT_TRUE(RunUntilIdle(*machine));
        PressIp(*machine);
        ASSERT_TRUE(RunUntilIdle(*machine));
        EXPECT_FALSE(d.IsOpen()); // the last point closed the dialog
        if (d.IsOpen())
            d.Click(IDCANCEL);
    });
    ASSERT_TRUE(CScriptedDriver::MenuItemEnabled(*frame, cmd::kFourPointBoundaryScan));
    ASSERT_TRUE(CScriptedDriver::ChooseMenuItem(*frame, cmd::kFourPointBoundaryScan));
    AfxPumpMessages();

    const ent_tp* scan = LastScan(*frame);
    ASSERT_NE(scan, nullptr);
    const std::vector<Vec3> hits = Hits(*scan);
    ASSERT_EQ(hits.size(), pathSize);
    EXPECT_EQ(frame->GetStatusText(), Format("Scan complete: %d points taken.", static_cast<int>(pathSize)));
    for (const Vec3& h : hits) {
        EXPECT_NEAR(h.z, kTopFace + kScanTipRadius, 1e-6);
        EXPECT_GE(h.x, 10.2 - 1e-6);
        EXPECT_LE(h.x, 11.2 + 1e-6);
    }
    // Its motion path holds the first stand-off and each touch, for a run to repeat.
    ASSERT_NE(scan->m_motionPath, nullptr);
    EXPECT_GE(scan->m_motionPath->GetSize(), static_cast<int>(pathSize));
    // Listed in the results and drawn in the graphic window.
    const CResultWin* list = frame->m_resultsView->m_resultWin;
    ASSERT_NE(list, nullptr);
    bool listed = false;
    for (int i = 0; i < list->GetCount(); ++i)
        listed = listed || list->GetText(i).find(std::to_string(scan->m_featureNumber)) != std::string::npos;
    EXPECT_TRUE(listed);
    AfxPumpMessages();
    EXPECT_TRUE(frame->SaveImage(testsupport::OutputDir() + "/scan_boundary_result.png"));
}

// The inspector's round with a linear and a radius scan: DCC set in the profile as System
// Options leave it, both scans taught and run from the Measure menu, listed and drawn, the
// program saved, opened again and run: each scan comes back with the same points.
TEST_F(ScanEndToEndTest, LinearAndRadiusScansAreTaughtSavedOpenedAndRunAgain)
{
    (void)WriteProfileInt("DCC Settings", "DCC", 1); // "Enable DCC Motors" ticked
    CMainFrame* frame = StartProgramChoosingSimulator();
    ASSERT_NE(frame, nullptr);
    CSimulatedMachine* machine = ReadyBlock(Stylus_tp::kBall);
    ASSERT_NE(machine, nullptr);
    ASSERT_EQ(frame->m_machine->Motion().GetDccMachine(), 1);
    auto touch = [&](Vec3 from, Vec3 to) {
        ASSERT_TRUE(machine->OperatorPlaceProbe(from.x, from.y, from.z));
        ASSERT_TRUE(RunUntilIdle(*machine));
        ASSERT_TRUE(machine->OperatorProbeAt(to.x, to.y, to.z));
        ASSERT_TRUE(RunUntilIdle(*machine));
    };

    // The linear scan along the block's left face (x = 8), probing along +X.
    m_script.OnDialog(C2PtScan::IDD, [&](CDialogScript& d) {
        d.Click(C2PtScan::kTeach);
        touch({7.5, 10.5, 1.0}, {8.5, 10.5, 1.0});
        touch({7.5, 13.5, 1.0}, {8.5, 13.5, 1.0});
        d.Type(C2PtScan::kGridText, "0.5");
        d.Click(C2PtScan::kBuildPath);
        d.Click(C2PtScan::kExecute);
        ASSERT_TRUE(machine->OperatorPlaceProbe(7.5, 10.5, 1.0));
        ASSERT_TRUE(RunUntilIdle(*machine));
        PressIp(*machine);
        ASSERT_TRUE(RunUntilIdle(*machine));
        EXPECT_FALSE(d.IsOpen());
        if (d.IsOpen())
            d.Click(IDCANCEL);
    });
    ASSERT_TRUE(CScriptedDriver::MenuItemEnabled(*frame, cmd::kTwoPointLinearScan));
    ASSERT_TRUE(CScriptedDriver::ChooseMenuItem(*frame, cmd::kTwoPointLinearScan));
    AfxPumpMessages();
    const ent_tp* linear = LastScan(*frame);
    ASSERT_NE(linear, nullptr);
    const std::vector<Vec3> linearHits = Hits(*linear);
    ASSERT_GE(linearHits.size(), 6u);
    EXPECT_EQ(frame->GetStatusText(), Format("Scan complete: %d points taken.", static_cast<int>(linearHits.size())))
        << "the status line says how many points the scan took";
    for (const Vec3& h : linearHits) {
        EXPECT_NEAR(h.x, 8.0 - kScanTipRadius, 1e-6);
        EXPECT_NEAR(h.z, 1.0, 1e-6);
    }
    const int linearNumber = linear->m_featureNumber;

    // The radius scan: an arc of radius 0.6 about (11, 11) on the top face, probing down.
    m_script.OnDialog(CRadiusScan::IDD, [&](CDialogScript& d) {
        d.Select(CRadiusScan::kDirection, 5); // - Z
        d.Click(CRadiusScan::kTeach);
        for (auto [x, y] : {std::pair{11.6, 11.0}, {11.0, 11.6}, {10.4, 11.0}})
            touch({x, y, 2.5}, {x, y, 1.5});
        d.Type(CRadiusScan::kHitsText, "8");
        d.Type(CRadiusScan::kStandOffText, "0.2");
        d.Click(CRadiusScan::kExecute);
    });
    ASSERT_TRUE(CScriptedDriver::MenuItemEnabled(*frame, cmd::kAutoRadiusScan));
    ASSERT_TRUE(CScriptedDriver::ChooseMenuItem(*frame, cmd::kAutoRadiusScan));
    AfxPumpMessages();
    ASSERT_TRUE(RunUntilIdle(*machine));
    const ent_tp* radius = LastScan(*frame);
    ASSERT_NE(radius, nullptr);
    ASSERT_NE(radius->m_featureNumber, linearNumber) << m_script.LastMessage();
    const std::vector<Vec3> radiusHits = Hits(*radius);
    ASSERT_EQ(radiusHits.size(), 8u);
    EXPECT_EQ(frame->GetStatusText(), "Scan complete: 8 points taken.");
    for (const Vec3& h : radiusHits) {
        EXPECT_NEAR(h.z, kTopFace + kScanTipRadius, 1e-6);
        EXPECT_NEAR(std::hypot(h.x - 11.0, h.y - 11.0), 0.6, 1e-3);
    }
    const int radiusNumber = radius->m_featureNumber;
    // Both in the results list and drawn in the graphic window.
    const CResultWin* list = frame->m_resultsView->m_resultWin;
    ASSERT_NE(list, nullptr);
    for (int number : {linearNumber, radiusNumber}) {
        bool listed = false;
        for (int i = 0; i < list->GetCount(); ++i)
            listed = listed || list->GetText(i).find(std::to_string(number)) != std::string::npos;
        EXPECT_TRUE(listed) << number;
    }
    AfxPumpMessages();
    EXPECT_TRUE(frame->SaveImage(testsupport::OutputDir() + "/scan_linear_radius_result.png"));

    const std::string path = m_dir + "/parts/scans.PDX";
    frame->m_files->m_programPath = path;
    ASSERT_TRUE(frame->m_files->SaveProgram(false));
    m_script.OnDialog(CProghead::IDD, [](CDialogScript& d) { d.PressKey(VK_ESCAPE); });
    frame->m_files->NewProgram(cmd::kFileNew);
    ASSERT_TRUE(frame->m_files->LoadProgram(path, true));

    ASSERT_TRUE(machine->OperatorPlaceProbe(7.5, 10.5, 3.0));
    ASSERT_TRUE(RunUntilIdle(*machine));
    m_script.OnDialog(CProgheadPrompt::IDD, [](CDialogScript& d) { d.Click(IDOK); });
    m_script.AnswerMessageBox(IDCANCEL); // DCC from the start
    m_script.AnswerMessageBox(IDOK);     // after the linear scan
    m_script.AnswerMessageBox(IDOK);     // after the radius scan
    m_script.OnDialog(CRestart::IDD, [](CDialogScript& d) { d.PressKey(VK_ESCAPE); });
    ASSERT_TRUE(CScriptedDriver::ChooseMenuItem(*frame, cmd::kRunProgram));
    for (int i = 0; i < 1000 && TheRun().IsRunning(); ++i) {
        if (!RunUntilIdle(*machine))
            AfxPumpMessages();
    }
    EXPECT_FALSE(TheRun().IsRunning()) << frame->GetStatusText();
    EXPECT_EQ(m_script.Remaining(), 0u) << m_script.LastMessage();

    std::vector<const ent_tp*> scans;
    for (POSITION pos = frame->m_store.Program()->m_featureList->GetHeadPosition(); pos;) {
        const auto* f = static_cast<const ent_tp*>(frame->m_store.Program()->m_featureList->GetNext(pos));
        if (f->m_kind == Kind::Line && f->m_subtype == 521)
            scans.push_back(f);
    }
    ASSERT_EQ(scans.size(), 2u);
    for (const auto& [run, taught] : {std::pair{scans[0], &linearHits}, {scans[1], &radiusHits}}) {
        const std::vector<Vec3> runHits = Hits(*run);
        ASSERT_EQ(runHits.size(), taught->size());
        for (std::size_t i = 0; i < runHits.size(); ++i)
            EXPECT_NEAR(Distance(runHits[i], (*taught)[i]), 0.0, 1e-6) << i;
    }
}

// The scanning probe's 3-D scan: its ends taught on the top face in the set-up dialog, the
// scan streamed by the controller and closed at its end, listed and drawn, saved, opened and
// run again with the same points.
TEST_F(ScanEndToEndTest, ThreeDAnalogueScanIsTaughtSavedOpenedAndRunAgain)
{
    (void)WriteProfileInt("DCC Settings", "DCC", 1);
    (void)WriteProfileInt("PROBE SYSTEM", "Probe Model", 6); // System Options: the scanning probe
    CMainFrame* frame = StartProgramChoosingSimulator();
    ASSERT_NE(frame, nullptr);
    CSimulatedMachine* machine = ReadyBlock(Stylus_tp::kSp600);
    ASSERT_NE(machine, nullptr);
    ASSERT_TRUE(machine->GetSettings().scanningProbe);
    auto touch = [&](Vec3 from, Vec3 to) {
        ASSERT_TRUE(machine->OperatorPlaceProbe(from.x, from.y, from.z));
        ASSERT_TRUE(RunUntilIdle(*machine));
        ASSERT_TRUE(machine->OperatorProbeAt(to.x, to.y, to.z));
        ASSERT_TRUE(RunUntilIdle(*machine));
    };

    // Along the top face in front of the bores, from x = 9 to x = 12.
    constexpr double kY = 10.4;
    const double z = kTopFace + kScanTipRadius;
    m_script.OnDialog(CSP600_3DScanning::IDD, [&](CDialogScript& d) {
        EXPECT_EQ(d.Text(CSP600_3DScanning::kPrompt),
                  "To start the setup process for 3D scanning, press the <Start Setup> button.");
        d.Click(CSP600_3DScanning::kStartSetup);
        EXPECT_EQ(frame->GetStatusText(), "Capture the End Point");
        touch({12.0, kY, 2.5}, {12.0, kY, 1.5});
        EXPECT_EQ(d.GetCheck(CSP600_3DScanning::kStopCaptured), BST_CHECKED);
        EXPECT_EQ(d.GetCheck(CSP600_3DScanning::kStartCaptured), BST_UNCHECKED);
        EXPECT_EQ(frame->GetStatusText(), "Capture Start Point");
        touch({9.0, kY, 2.5}, {9.0, kY, 1.5});
        EXPECT_EQ(d.GetCheck(CSP600_3DScanning::kStartCaptured), BST_CHECKED);
        // The ticks read as captured, not greyed; a click on a box changes nothing.
        for (UINT box : {CSP600_3DScanning::kStopCaptured, CSP600_3DScanning::kStartCaptured}) {
            EXPECT_TRUE(d.IsEnabled(box)) << box;
            d.Click(box);
            EXPECT_EQ(d.GetCheck(box), BST_CHECKED) << box;
        }
        d.Type(CSP600_3DScanning::kSpeed, "0.8"); // 20.32 mm/s
        d.Click(IDOK);
    });
    ASSERT_TRUE(CScriptedDriver::MenuItemEnabled(*frame, cmd::kSp600ThreeDScan));
    ASSERT_TRUE(CScriptedDriver::ChooseMenuItem(*frame, cmd::kSp600ThreeDScan));
    AfxPumpMessages();
    ASSERT_TRUE(RunUntilIdle(*machine));
    AfxPumpMessages();
    EXPECT_EQ(machine->GetAnalogueScan().speedMm, 20.0);
    // The controller's end of the scan closes it: no F5.
    const ent_tp* scan = LastScan(*frame);
    ASSERT_NE(scan, nullptr) << frame->GetStatusText();
    EXPECT_EQ(scan->m_constructionCode, 825);
    const std::vector<Vec3> taught = Hits(*scan);
    ASSERT_NEAR(static_cast<double>(taught.size()), 3.0 / CSimulatedMachine::kScanPitch + 1.0, 1.5);
    for (const Vec3& h : taught) {
        EXPECT_NEAR(h.z, z, 1e-6);
        EXPECT_NEAR(h.y, kY, 1e-6);
    }
    EXPECT_NEAR(taught.front().x, 9.0, 1e-6);
    EXPECT_NEAR(taught.back().x, 12.0, 1e-6);
    const int number = scan->m_featureNumber;
    const CResultWin* list = frame->m_resultsView->m_resultWin;
    ASSERT_NE(list, nullptr);
    bool listed = false;
    for (int i = 0; i < list->GetCount(); ++i)
        listed = listed || list->GetText(i).find(std::to_string(number)) != std::string::npos;
    EXPECT_TRUE(listed);
    EXPECT_TRUE(frame->SaveImage(testsupport::OutputDir() + "/scan_analogue_3d_result.png"));

    const std::string path = m_dir + "/parts/analogue.PDX";
    frame->m_files->m_programPath = path;
    ASSERT_TRUE(frame->m_files->SaveProgram(false));
    m_script.OnDialog(CProghead::IDD, [](CDialogScript& d) { d.PressKey(VK_ESCAPE); });
    frame->m_files->NewProgram(cmd::kFileNew);
    ASSERT_TRUE(frame->m_files->LoadProgram(path, true));

    ASSERT_TRUE(machine->OperatorPlaceProbe(10.5, kY, 3.0));
    ASSERT_TRUE(RunUntilIdle(*machine));
    m_script.OnDialog(CProgheadPrompt::IDD, [](CDialogScript& d) { d.Click(IDOK); });
    m_script.AnswerMessageBox(IDCANCEL); // DCC from the start
    m_script.AnswerMessageBox(IDOK);     // after the scan
    m_script.OnDialog(CRestart::IDD, [](CDialogScript& d) { d.PressKey(VK_ESCAPE); });
    ASSERT_TRUE(CScriptedDriver::ChooseMenuItem(*frame, cmd::kRunProgram));
    for (int i = 0; i < 1000 && TheRun().IsRunning(); ++i) {
        if (!RunUntilIdle(*machine))
            AfxPumpMessages();
    }
    EXPECT_FALSE(TheRun().IsRunning()) << frame->GetStatusText();
    EXPECT_EQ(m_script.Remaining(), 0u) << m_script.LastMessage();
    const ent_tp* run = LastScan(*frame);
    ASSERT_NE(run, nullptr);
    const std::vector<Vec3> runHits = Hits(*run);
    ASSERT_EQ(runHits.size(), taught.size());
    for (std::size_t i = 0; i < runHits.size(); ++i)
        EXPECT_NEAR(Distance(runHits[i], taught[i]), 0.0, 1e-6) << i;
}

namespace {

// A taught program of hand features and one scan of the scanning probe, run by itself.
class TaughtScanRunTest : public ScanEndToEndTest {
protected:
    // The example block's features, as its part file places them (inches, machine axes).
    static constexpr double kBoreX = 9.5, kBoreY = 12.0, kBoreRadius = 0.5;
    static constexpr double kClearZ = 2.6; // above the top face

    // The started program's simulator with the scanning probe, DCC on, on the example block.
    void SetUp() override
    {
        (void)WriteProfileInt("DCC Settings", "DCC", 1);
        (void)WriteProfileInt("PROBE SYSTEM", "Probe Model", 6); // the scanning probe
        m_taughtFrame = StartProgramChoosingSimulator();
        ASSERT_NE(m_taughtFrame, nullptr);
        m_machine = ReadyBlock(Stylus_tp::kSp600);
        ASSERT_NE(m_machine, nullptr);
        m_readyMachine = m_machine; // the operator's helpers drive this machine
    }

    // The top face: four pendant touches down, each from an IP point above it.
    void TeachTopFace()
    {
        PressMeasureKey('B', 2); // -Z plane
        for (const auto& [x, y] : {std::pair{13.5, 10.5}, {13.5, 13.5}, {8.5, 13.5}, {8.5, 10.5}})
            ASSERT_NO_FATAL_FAILURE(Touch(x, y, 2.3, x, y, 1.9));
    }

    // Up to a safe height, over to the ball and round its equator by four pendant touches,
    // with IP points above each; the circle that starts by itself after it ends with Esc.
    void TeachBallAndEnd(double fromX, double fromY)
    {
        ASSERT_NO_FATAL_FAILURE(Via(fromX, fromY, 4.0));
        ASSERT_NO_FATAL_FAILURE(TeachBallEquator());
        CScriptedDriver::PressKeyIn(*m_frame, VK_ESCAPE);
        AfxPumpMessages();
        ASSERT_EQ(m_script.Remaining(), 0u) << m_script.LastMessage();
    }

    // A circle's centre x, y and radius, or a plane's point z, as the program holds them.
    struct Value {
        std::int16_t kind;
        double a, b, c;
    };
    std::vector<Value> Values() const
    {
        std::vector<Value> found;
        const CObList* list = m_frame->m_store.Program()->m_featureList;
        for (POSITION pos = list->GetHeadPosition(); pos;) {
            const auto* f = dynamic_cast<const ent_tp*>(list->GetNext(pos));
            if (f && f->m_kind == Kind::Circle)
                found.push_back({f->m_kind, f->m_geometry.circle.centre[0], f->m_geometry.circle.centre[1],
                                 f->m_geometry.circle.radius});
            else if (f && f->m_kind == Kind::Plane)
                found.push_back({f->m_kind, f->m_geometry.plane.point[2], 0.0, 0.0});
        }
        return found;
    }

    // Saved, opened, run in DCC after Cancel with the probe at `start`: no DCC error, the scan
    // as many points as taught, each on the surface (`offSurface`: its distance off it,
    // inches), and every other feature's value (`handFeatures` of them) that of the hand run.
    void RunAndCompare(Vec3 start, std::size_t handFeatures, const std::function<double(const Vec3&)>& offSurface)
    {
        const ent_tp* taughtScan = LastScan(*m_frame);
        ASSERT_NE(taughtScan, nullptr) << m_frame->GetStatusText();
        const std::size_t scanPoints = Hits(*taughtScan).size();
        ASSERT_GE(scanPoints, 10u);
        const int scanNumber = taughtScan->m_featureNumber;
        const std::vector<Value> byHand = Values();
        ASSERT_EQ(byHand.size(), handFeatures);

        std::vector<std::string> statuses;
        const bool ended = SaveOpenAndRun(*m_frame, *m_machine, "taught-scan.PDX", start, 1, &statuses);
        ASSERT_FALSE(m_frame->m_machine->DccErrorWaiting()) << "the run stopped in a DCC error: " << m_frame->GetStatusText();
        ASSERT_TRUE(ended) << m_frame->GetStatusText();
        EXPECT_EQ(m_script.Remaining(), 0u) << m_script.LastMessage();
        const ent_tp* scan = LastScan(*m_frame);
        ASSERT_NE(scan, nullptr);
        const std::vector<Vec3> runPoints = Hits(*scan);
        EXPECT_EQ(runPoints.size(), scanPoints);
        // The status line says the scan under way, and under "proceed" what it took.
        const std::string scanning =
            Format("Scanning feature %d: the scan closes at its end position.", scanNumber);
        EXPECT_NE(std::find(statuses.begin(), statuses.end(), scanning), statuses.end()) << ::testing::PrintToString(statuses);
        EXPECT_EQ(std::find(statuses.begin(), statuses.end(), "Perform surface tracing."), statuses.end());
        EXPECT_NE(std::find(statuses.begin(), statuses.end(), Format("Scanned: %d points.", static_cast<int>(scanPoints))),
                  statuses.end())
            << ::testing::PrintToString(statuses);
        for (std::size_t i = 0; i < runPoints.size(); ++i)
            EXPECT_NEAR(offSurface(runPoints[i]), 0.0, 1e-4) << i;
        const std::vector<Value> run = Values();
        ASSERT_EQ(run.size(), byHand.size());
        for (std::size_t i = 0; i < run.size(); ++i) {
            SCOPED_TRACE(i);
            EXPECT_EQ(run[i].kind, byHand[i].kind);
            EXPECT_NEAR(run[i].a, byHand[i].a, 1e-4);
            EXPECT_NEAR(run[i].b, byHand[i].b, 1e-4);
            EXPECT_NEAR(run[i].c, byHand[i].c, 1e-4);
        }
    }

    CMainFrame* m_taughtFrame = nullptr;
    CSimulatedMachine* m_machine = nullptr;
};

} // namespace

// Taught as the guide says: the bore with the Test key, IP points up out of it and over the
// scan's start, a 3-D scan along the top face set up with pendant touches, an IP point above
// its end, the top face and the ball's equator by pendant touches. Run by itself in DCC, the
// scan goes from the bore by the IP points, not through the bore's wall.
TEST_F(TaughtScanRunTest, AThreeDScanAfterABoreRunsByItselfInDcc)
{
    constexpr double kY = 10.4, kScanFromX = 9.0, kScanToX = 12.0;
    ASSERT_NO_FATAL_FAILURE(PlaceProbe(kBoreX, kBoreY, 1.0));
    PressMeasureKey('Z', 2); // ID circle
    ASSERT_NO_FATAL_FAILURE(PressTestKey());
    ASSERT_NO_FATAL_FAILURE(Via(kBoreX, kBoreY, 1.0));
    ASSERT_NO_FATAL_FAILURE(Via(kBoreX, kBoreY, kClearZ));
    ASSERT_NO_FATAL_FAILURE(Via(kScanFromX, kY, kClearZ));
    m_script.OnDialog(CSP600_3DScanning::IDD, [&](CDialogScript& d) {
        d.Click(CSP600_3DScanning::kStartSetup);
        for (double x : {kScanToX, kScanFromX}) { // its end, then its start
            ASSERT_NO_FATAL_FAILURE(PlaceProbe(x, kY, kClearZ));
            ASSERT_TRUE(m_machine->OperatorProbeAt(x, kY, 1.5));
            ASSERT_TRUE(RunUntilIdle(*m_machine));
        }
        d.Type(CSP600_3DScanning::kSpeed, "0.8");
        d.Click(IDOK);
    });
    ASSERT_TRUE(CScriptedDriver::ChooseMenuItem(*m_frame, cmd::kSp600ThreeDScan));
    AfxPumpMessages();
    ASSERT_TRUE(RunUntilIdle(*m_machine));
    AfxPumpMessages();
    ASSERT_NO_FATAL_FAILURE(Via(kScanToX, kY, kClearZ));
    ASSERT_NO_FATAL_FAILURE(TeachTopFace());
    ASSERT_NO_FATAL_FAILURE(TeachBallAndEnd(8.5, 10.5));

    RunAndCompare({kBoreX, kBoreY, 1.0}, 3, [&](const Vec3& p) {
        // On the face along the line from start to end.
        return std::abs(p.z - (kTopFace + kScanTipRadius)) + std::abs(p.y - kY) +
               std::max({0.0, kScanFromX - p.x, p.x - kScanToX});
    });
}

// The same with the scanning probe's 2-D scan of the bore after the top face: IP points above
// the bore and down in it before the scan, one up out of it after. Run by itself, the scan
// sets off from where it was taught by those points, not through the top face.
TEST_F(TaughtScanRunTest, ATwoDScanOfTheBoreAfterTheTopFaceRunsByItselfInDcc)
{
    ASSERT_NO_FATAL_FAILURE(TeachTopFace());
    CScriptedDriver::PressKeyIn(*m_frame, VK_ESCAPE); // the next plane, started by itself
    AfxPumpMessages();
    ASSERT_NO_FATAL_FAILURE(Via(8.5, 10.5, kClearZ));
    ASSERT_NO_FATAL_FAILURE(Via(kBoreX, kBoreY, kClearZ));
    ASSERT_NO_FATAL_FAILURE(Via(kBoreX, kBoreY, 1.0));
    ASSERT_NO_FATAL_FAILURE(StartTwoDScan());
    ASSERT_TRUE(RunUntilIdle(*m_machine));
    AfxPumpMessages();
    ASSERT_NO_FATAL_FAILURE(Via(kBoreX, kBoreY, kClearZ));
    ASSERT_NO_FATAL_FAILURE(TeachBallAndEnd(kBoreX, kBoreY));

    RunAndCompare({8.5, 10.5, 3.0}, 2, [](const Vec3& p) {
        // On the wall at the height it was scanned.
        return std::abs(std::hypot(p.x - kBoreX, p.y - kBoreY) - (kBoreRadius - kScanTipRadius)) +
               std::abs(p.z - 1.0);
    });
}

// A probe trip in the middle of a radius scan (something in the probe's way), then each way
// the operator has back: the error dialog's Continue goes on with the points still to come;
// its Abort, Esc in the main window and the Abort of System > Home the System ("Motor
// Controls") end the scan with the points taken. Each way leaves the pendant free to jog.
TEST_F(ScanEndToEndTest, AProbeTripDuringARadiusScanAlwaysGivesThePendantBack)
{
    enum class Way { kContinue, kAbort, kEsc, kMotorControlsAbort };
    struct Case {
        const char* name;
        Way way;
        std::size_t points; // in the scan's feature
    };
    constexpr std::size_t kPlanned = 8;
    constexpr std::size_t kTakenBefore = 3;
    const Case cases[] = {
        {"Continue", Way::kContinue, kPlanned},
        {"Abort", Way::kAbort, kTakenBefore},
        {"Esc", Way::kEsc, kTakenBefore},
        {"Motor Controls Abort", Way::kMotorControlsAbort, kTakenBefore},
    };
    (void)WriteProfileInt("DCC Settings", "DCC", 1);
    CMainFrame* frame = StartProgramChoosingSimulator();
    ASSERT_NE(frame, nullptr);
    CSimulatedMachine* machine = ReadyBlock(Stylus_tp::kBall);
    ASSERT_NE(machine, nullptr);
    machine->ShowPendant();
    CSimulatorPendant* pendant = machine->GetPendant();
    ASSERT_NE(pendant, nullptr);
    CDeviceClock* clock = CDeviceClock::Simulated();
    ASSERT_NE(clock, nullptr);
    auto touch = [&](Vec3 from, Vec3 to) {
        ASSERT_TRUE(machine->OperatorPlaceProbe(from.x, from.y, from.z));
        ASSERT_TRUE(RunUntilIdle(*machine));
        ASSERT_TRUE(machine->OperatorProbeAt(to.x, to.y, to.z));
        ASSERT_TRUE(RunUntilIdle(*machine));
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const ent_tp* before = LastScan(*frame);
        // An arc of radius 0.6 about (11, 11) on the top face, probing down.
        m_script.OnDialog(CRadiusScan::IDD, [&](CDialogScript& d) {
            d.Select(CRadiusScan::kDirection, 5); // - Z
            d.Click(CRadiusScan::kTeach);
            for (auto [x, y] : {std::pair{11.6, 11.0}, {11.0, 11.6}, {10.4, 11.0}})
                touch({x, y, 2.5}, {x, y, 1.5});
            d.Type(CRadiusScan::kHitsText, std::to_string(kPlanned));
            d.Type(CRadiusScan::kStandOffText, "0.2");
            d.Click(CRadiusScan::kExecute);
        });
        ASSERT_TRUE(CScriptedDriver::ChooseMenuItem(*frame, cmd::kAutoRadiusScan));
        const IMeasuringSession& session = frame->m_machine->Session();
        for (int i = 0; i < 100000 && session.HitCount() < static_cast<int>(kTakenBefore); ++i) {
            ASSERT_TRUE(clock->RunNext());
            AfxPumpMessages();
        }
        ASSERT_EQ(session.HitCount(), static_cast<int>(kTakenBefore));
        machine->InjectError(JostrelErrorCode::kUnexpectedTrip);
        auto errorShown = [&] { return frame->m_machine->IsDccErrorDialogOpen(); };
        for (int i = 0; i < 100 && !errorShown(); ++i) {
            (void)clock->RunNext();
            AfxPumpMessages();
        }
        ASSERT_TRUE(frame->m_machine->IsDccErrorDialogOpen());
        CDccErrorDlg& error = *frame->m_machine->DccErrorDialog();
        // The box asks for the probe to be moved to a safe location: the pendant moves it.
        const SSimVector tripped = machine->GetPosition();
        CDialogScript(*pendant).Click(CSimulatorPendant::kJogXMinus + 5); // Z+
        ASSERT_TRUE(RunUntilIdle(*machine));
        EXPECT_GT(machine->GetPosition().z, tripped.z) << "while the error box is open: " << pendant->GetStatus();

        switch (c.way) {
        case Way::kContinue:
            CDialogScript(error).Click(CDccErrorDlg::kContinue);
            // A tick of the frame's timer that waits for the machine to be clear.
            EXPECT_TRUE(frame->m_machine->DccResumePending());
            frame->SendMessage(WM_TIMER, kDccResumeTimer);
            break;
        case Way::kAbort: CDialogScript(error).Click(IDOK); break;
        case Way::kEsc: CScriptedDriver::PressKeyIn(*frame, VK_ESCAPE); break;
        case Way::kMotorControlsAbort:
            m_script.OnDialog(CHome::IDD, [](CDialogScript& d) {
                d.Click(CHome::kAbort);
                d.Click(IDOK);
            });
            ASSERT_TRUE(CScriptedDriver::ChooseMenuItem(*frame, cmd::kHomeSystem));
            break;
        }
        AfxPumpMessages();
        ASSERT_TRUE(RunUntilIdle(*machine));
        AfxPumpMessages();

        EXPECT_FALSE(frame->m_machine->IsDccErrorDialogOpen());
        EXPECT_EQ(session.Command(), 0);
        const ent_tp* scan = LastScan(*frame);
        ASSERT_NE(scan, nullptr);
        ASSERT_NE(scan, before) << frame->GetStatusText();
        const std::vector<Vec3> hits = Hits(*scan);
        EXPECT_EQ(hits.size(), c.points);
        for (const Vec3& h : hits) {
            EXPECT_NEAR(h.z, kTopFace + kScanTipRadius, 1e-6);
            EXPECT_NEAR(std::hypot(h.x - 11.0, h.y - 11.0), 0.6, 1e-3);
        }
        // The pendant jogs again.
        const SSimVector at = machine->GetPosition();
        CDialogScript(*pendant).Click(CSimulatorPendant::kJogXMinus + 5); // Z+
        ASSERT_TRUE(RunUntilIdle(*machine));
        EXPECT_GT(machine->GetPosition().z, at.z) << pendant->GetStatus();
        frame->m_machine->FreeClosedDccErrorDialog();
    }
}

// With the analogue probe named in the System Options, the simulated DCC machine offers the
// analogue probe's two scans in Choose Scan Method, as Measure > Scans offers their set-ups.
TEST_F(ScanEndToEndTest, TheSimulatorWithAnAnalogueProbeOffersItsScansInChooseScanMethod)
{
    (void)WriteProfileInt("DCC Settings", "DCC", 1);
    (void)WriteProfileInt("PROBE SYSTEM", "Probe Model", 6);
    CMainFrame* frame = StartProgramChoosingSimulator();
    ASSERT_NE(frame, nullptr);
    ASSERT_NE(ReadyBlock(Stylus_tp::kSp600), nullptr);
    EXPECT_TRUE(CScriptedDriver::MenuItemEnabled(*frame, cmd::kSp600TwoDScan));
    EXPECT_TRUE(CScriptedDriver::MenuItemEnabled(*frame, cmd::kSp600ThreeDScan));
    constexpr int kAnalogueMethods[] = {8, 9};
    std::vector<bool> enabled;
    std::string why;
    m_script.OnDialog(CSelectScan::IDD, [&](CDialogScript& d) {
        for (int index : kAnalogueMethods)
            enabled.push_back(d.IsEnabled(CSelectScan::RadioOf(index)));
        why = d.Text(CSelectScan::kWhyGreyed);
        d.Click(IDCANCEL);
    });
    ASSERT_TRUE(CScriptedDriver::ChooseMenuItem(*frame, cmd::kSelectScanMethod));
    EXPECT_EQ(enabled, std::vector<bool>({true, true}));
    EXPECT_EQ(why.find("scanning probe"), std::string::npos) << why;
}

// The 3-D set-up's end captured with the pendant's own Probe button (-Z, 1 in of travel)
// while the motors are on, as the operator teaches it.
TEST_F(ScanEndToEndTest, ThreeDSetUpCapturesAnEndProbedFromThePendant)
{
    (void)WriteProfileInt("DCC Settings", "DCC", 1);
    (void)WriteProfileInt("PROBE SYSTEM", "Probe Model", 6);
    CMainFrame* frame = StartProgramChoosingSimulator();
    ASSERT_NE(frame, nullptr);
    CSimulatedMachine* machine = ReadyBlock(Stylus_tp::kSp600);
    ASSERT_NE(machine, nullptr);
    machine->ShowPendant();
    CSimulatorPendant* pendant = machine->GetPendant();
    ASSERT_NE(pendant, nullptr);
    m_script.OnDialog(CSP600_3DScanning::IDD, [&](CDialogScript& d) {
        d.Click(CSP600_3DScanning::kStartSetup);
        ASSERT_TRUE(machine->OperatorPlaceProbe(12.0, 10.4, 2.5));
        ASSERT_TRUE(RunUntilIdle(*machine));
        CDialogScript p(*pendant);
        p.Select(CSimulatorPendant::kProbeDirection, 0);
        p.Type(CSimulatorPendant::kProbeTravel, "1.0");
        p.Click(CSimulatorPendant::kProbe);
        ASSERT_TRUE(RunUntilIdle(*machine));
        EXPECT_EQ(d.GetCheck(CSP600_3DScanning::kStopCaptured), BST_CHECKED) << pendant->GetStatus();
        d.Click(IDCANCEL);
    });
    ASSERT_TRUE(CScriptedDriver::ChooseMenuItem(*frame, cmd::kSp600ThreeDScan));
}

// The pendant's probing move runs the travel in its field from where the probe stands and no
// further: started at Z 4.1355 over the top face with the 2 in the field holds, it stops at
// Z 2.1355, short of the face (the ball touches it at 2.0625). Nothing is captured and the
// 3-D set-up still waits for its end; the pendant says that no surface was found within the
// travel, and the next press, from there, captures the end.
TEST_F(ScanEndToEndTest, ThreeDSetUpProbeThatRunsOutOfTravelSaysSoAndTheNextPressCaptures)
{
    (void)WriteProfileInt("DCC Settings", "DCC", 1);
    (void)WriteProfileInt("PROBE SYSTEM", "Probe Model", 6);
    CMainFrame* frame = StartProgramChoosingSimulator();
    ASSERT_NE(frame, nullptr);
    CSimulatedMachine* machine = ReadyBlock(Stylus_tp::kSp600);
    ASSERT_NE(machine, nullptr);
    machine->ShowPendant();
    CSimulatorPendant* pendant = machine->GetPendant();
    ASSERT_NE(pendant, nullptr);
    m_script.OnDialog(CSP600_3DScanning::IDD, [&](CDialogScript& d) {
        d.Click(CSP600_3DScanning::kStartSetup);
        ASSERT_TRUE(machine->OperatorPlaceProbe(12.0, 10.4, 4.1355));
        ASSERT_TRUE(RunUntilIdle(*machine));
        CDialogScript p(*pendant);
        p.Select(CSimulatorPendant::kProbeDirection, kDown);
        EXPECT_EQ(p.Text(CSimulatorPendant::kProbeTravel), "2.0");
        p.Click(CSimulatorPendant::kProbe);
        ASSERT_TRUE(RunUntilIdle(*machine));
        EXPECT_NEAR(machine->GetPosition().z, 2.1355, 1e-9) << "the whole travel and no further";
        EXPECT_EQ(d.GetCheck(CSP600_3DScanning::kStopCaptured), BST_UNCHECKED);
        EXPECT_EQ(frame->m_machine->Session().Command(), CSP600_3DScanning::kCaptureEnd) << "still waiting for the end";
        EXPECT_NE(pendant->GetStatus().find("No surface found"), std::string::npos) << pendant->GetStatus();
        EXPECT_EQ(pendant->GetStatus().find("Probing"), std::string::npos) << pendant->GetStatus();
        p.Click(CSimulatorPendant::kProbe);
        ASSERT_TRUE(RunUntilIdle(*machine));
        EXPECT_EQ(d.GetCheck(CSP600_3DScanning::kStopCaptured), BST_CHECKED) << pendant->GetStatus();
        EXPECT_NEAR(frame->m_machine->RefPoint2()[2], kTopFace + kScanTipRadius, 1e-6) << "the end on the face";
        d.Click(IDCANCEL);
    });
    ASSERT_TRUE(CScriptedDriver::ChooseMenuItem(*frame, cmd::kSp600ThreeDScan));
    EXPECT_EQ(m_script.Remaining(), 0u);
}

// The radial contour scan from the Measure menu, its area taught with the pendant's Probe
// button and ended with F5, in four ways: a plain grid with depth prediction, a grid about
// the small bore with the bore taken out as an exclusion circle, a grid on the ball's cap
// with a clipping plane taught with IP (only the points above it are kept), and the flat
// grid run at one clearance height. Every point lies on the
// block's true surface; the program is saved, opened and run, and each scan comes back with
// the same points.
TEST_F(ScanEndToEndTest, RadialContourScansAreTaughtFromThePendantSavedAndRunAgain)
{
    (void)WriteProfileInt("DCC Settings", "DCC", 1);
    CMainFrame* frame = StartProgramChoosingSimulator();
    ASSERT_NE(frame, nullptr);
    CSimulatedMachine* machine = ReadyBlock(Stylus_tp::kBall);
    ASSERT_NE(machine, nullptr);
    ASSERT_EQ(frame->m_machine->Motion().GetDccMachine(), 1);
    // Longer steps of the simulated clock: a hundred touches, each found exactly whatever
    // the step.
    SSimulatedMachineSettings coarse = machine->GetSettings();
    coarse.stepMs = 20;
    ASSERT_EQ(machine->ApplySettings(coarse), "");
    const double rt = kScanTipRadius;
    constexpr double kBallRadius = 0.75;
    const Vec3 ball{12.5, 12.0, 2.75};
    // Where a ball probing straight down at (x, y) stops: on the top face or on the ball.
    const auto surfaceZ = [&](double x, double y) {
        const double d = std::hypot(x - ball.x, y - ball.y);
        const double reach = kBallRadius + rt;
        const double onBall = d < reach ? ball.z + std::sqrt(reach * reach - d * d) : -1e9;
        return std::max(kTopFace + rt, onBall);
    };

    struct Case {
        const char* name;
        Vec3 centre;    // of the taught area, on the top face
        double radius;  // of the taught area
        double zoneRadius; // an exclusion circle about the centre (0: none)
        double clipAt;  // the probe's height when IP sets the clipping plane (0: none)
        bool constantClearance;
    };
    const Case cases[] = {
        {"a flat area, depth predicted", {10.5, 13.3, kTopFace}, 0.5, 0.0, 0.0, false},
        {"the small bore taken out as an exclusion circle", {11.0, 11.0, kTopFace}, 0.6, 0.35, 0.0, false},
        {"the ball's cap, clipped near its top", ball, 0.4, 0.0, 3.5, false},
        {"a flat area at one clearance height", {10.5, 13.3, kTopFace}, 0.5, 0.0, 0.0, true},
    };
    std::vector<std::vector<Vec3>> taught;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::size_t before = Scans(*frame).size();
        std::size_t planned = 0;
        m_script.OnDialog(CRadialContourScan::IDD, [&](CDialogScript& d) {
            d.Click(CRadialContourScan::kTeach);
            for (int i = 0; i < 4; ++i) {
                const double a = i * M_PI / 2.0 + 0.3;
                ProbeDownFromPendant(*machine, c.centre.x + c.radius * std::cos(a), c.centre.y + c.radius * std::sin(a),
                                     4.0, 2.5);
            }
            d.PressKey(VK_F5);
            EXPECT_NEAR(std::stod(d.Text(CRadialContourScan::kRadius)), c.radius, 1e-3);
            d.Type(CRadialContourScan::kGridText, "0.25");
            d.Click(CRadialContourScan::kBuildPath);
            planned = static_cast<std::size_t>(std::stoi(d.Text(CRadialContourScan::kCloudSize)));
            ASSERT_GT(planned, 4u);
            if (c.zoneRadius > 0.0) {
                d.Click(CRadialContourScan::kTeachCircle);
                for (int i = 0; i < 3; ++i) {
                    const double a = i * 2.0 * M_PI / 3.0;
                    ProbeDownFromPendant(*machine, c.centre.x + c.zoneRadius * std::cos(a),
                                         c.centre.y + c.zoneRadius * std::sin(a), 4.0, 2.5);
                }
                d.PressKey(VK_F5);
                d.Click(CRadialContourScan::kRemove);
                const auto left = static_cast<std::size_t>(std::stoi(d.Text(CRadialContourScan::kCloudSize)));
                EXPECT_LT(left, planned);
                planned = left;
            }
            if (c.clipAt > 0.0) {
                d.Click(CRadialContourScan::kClipPlane);
                ASSERT_TRUE(machine->OperatorPlaceProbe(c.centre.x + c.radius + 0.5, c.centre.y, c.clipAt));
                ASSERT_TRUE(RunUntilIdle(*machine));
                PressIp(*machine);
                ASSERT_TRUE(RunUntilIdle(*machine));
                EXPECT_NEAR(std::stod(d.Text(CRadialContourScan::kClipText)), c.clipAt, 0.01);
            }
            if (c.constantClearance != (d.GetCheck(CRadialContourScan::kConstantClearance) == BST_CHECKED))
                d.Click(CRadialContourScan::kConstantClearance);
            EXPECT_EQ(d.IsVisible(CRadialContourScan::kPause), !c.constantClearance);
            d.Click(CRadialContourScan::kExecute);
            ASSERT_TRUE(machine->OperatorPlaceProbe(c.centre.x, c.centre.y, 4.0));
            ASSERT_TRUE(RunUntilIdle(*machine));
            machine->ClearCallLog();
            PressIp(*machine);
            ASSERT_TRUE(RunUntilIdle(*machine));
            AfxPumpMessages();
            EXPECT_FALSE(d.IsOpen()) << "the last point closes the dialog";
            if (d.IsOpen())
                d.Click(IDCANCEL);
        });
        ASSERT_TRUE(CScriptedDriver::MenuItemEnabled(*frame, cmd::kRadialContourScan));
        ASSERT_TRUE(CScriptedDriver::ChooseMenuItem(*frame, cmd::kRadialContourScan));
        AfxPumpMessages();
        EXPECT_EQ(m_script.Remaining(), 0u) << m_script.LastMessage();
        const std::vector<const ent_tp*> scans = Scans(*frame);
        ASSERT_EQ(scans.size(), before + 1) << frame->GetStatusText();
        const std::vector<Vec3> hits = Hits(*scans.back());
        ASSERT_FALSE(hits.empty());
        if (c.clipAt == 0.0) {
            EXPECT_EQ(hits.size(), planned);
        } else {
            EXPECT_LT(hits.size(), planned) << "the points below the plane are dropped";
        }
        for (const Vec3& h : hits) {
            const double d = std::hypot(h.x - c.centre.x, h.y - c.centre.y);
            EXPECT_LE(d, c.radius + 1e-6);
            EXPECT_GE(d, c.zoneRadius - 1e-6);
            EXPECT_NEAR(h.z, surfaceZ(h.x, h.y), 1e-6) << h.x << ", " << h.y;
            if (c.clipAt > 0.0) {
                EXPECT_GT(h.z, c.clipAt);
            }
        }
        if (c.constantClearance) {
            // Every stand-off of the path at one height: the level plus the stand-off.
            std::set<long> heights;
            for (const SMachineCall& call : machine->GetCallLog())
                if (call.name == "MoveToBlended")
                    heights.insert(std::lround(call.z * 1e6));
            EXPECT_EQ(heights.size(), 1u);
        }
        taught.push_back(hits);
    }

    const std::string path = m_dir + "/parts/radial.PDX";
    frame->m_files->m_programPath = path;
    ASSERT_TRUE(frame->m_files->SaveProgram(false));
    m_script.OnDialog(CProghead::IDD, [](CDialogScript& d) { d.PressKey(VK_ESCAPE); });
    frame->m_files->NewProgram(cmd::kFileNew);
    ASSERT_TRUE(frame->m_files->LoadProgram(path, true));
    ASSERT_TRUE(machine->OperatorPlaceProbe(10.5, 13.3, 4.0));
    ASSERT_TRUE(RunUntilIdle(*machine));
    m_script.OnDialog(CProgheadPrompt::IDD, [](CDialogScript& d) { d.Click(IDOK); });
    m_script.AnswerMessageBox(IDCANCEL); // DCC from the start
    for (std::size_t i = 0; i < std::size(cases); ++i)
        m_script.AnswerMessageBox(IDOK); // after each scan
    m_script.OnDialog(CRestart::IDD, [](CDialogScript& d) { d.PressKey(VK_ESCAPE); });
    ASSERT_TRUE(CScriptedDriver::ChooseMenuItem(*frame, cmd::kRunProgram));
    for (int i = 0; i < 2000 && TheRun().IsRunning(); ++i) {
        if (!RunUntilIdle(*machine))
            AfxPumpMessages();
    }
    EXPECT_FALSE(TheRun().IsRunning()) << frame->GetStatusText();
    EXPECT_EQ(m_script.Remaining(), 0u) << m_script.LastMessage();
    ExpectTheTaughtScans(*frame, taught, cases);
}

// The vector-point methods a DCC machine offers, each started from Measure > Vector Point and
// its defaults dialog and finished with the pendant: "No Data" (the target captured with a
// touch, then IP above it starts the search pattern), "XYZ" (the target typed, IP above it),
// "IJK / XYZ" (targeted, the pendant's Accept probes it) and "IJK" (one touch by hand along
// the typed normal). Each makes one vector point on the block's top face where it was asked
// for, with the face's normal.
TEST_F(ScanEndToEndTest, EachVectorPointMethodMakesItsPointFromTheDialogAndThePendant)
{
    (void)WriteProfileInt("DCC Settings", "DCC", 1);
    CMainFrame* frame = StartProgramChoosingSimulator();
    ASSERT_NE(frame, nullptr);
    CSimulatedMachine* machine = ReadyBlock(Stylus_tp::kBall);
    ASSERT_NE(machine, nullptr);
    ASSERT_EQ(frame->m_machine->Motion().GetDccMachine(), 1);
    g_optionFlags.SetOption(optionbit::kAutoDirection); // "Enable Auto Sensing"
    VectorPointCommands* area = nullptr;
    for (ICommandArea* a : frame->CommandAreas())
        if (auto* points = dynamic_cast<VectorPointCommands*>(a))
            area = points;
    ASSERT_NE(area, nullptr);
    const auto vectorPoints = [&] {
        std::vector<const ent_tp*> points;
        const MainObject* program = frame->m_store.Program();
        for (POSITION pos = program && program->m_featureList ? program->m_featureList->GetHeadPosition() : nullptr;
             pos;) {
            const auto* f = static_cast<const ent_tp*>(program->m_featureList->GetNext(pos));
            if (f->m_kind == Kind::Point && f->m_creationCode == 'E')
                points.push_back(f);
        }
        return points;
    };
    const double rt = kScanTipRadius;
    using D = CVectorDCCPoint;

    enum class Finish { CaptureThenIp, Ip, Accept, TouchByHand };
    struct Case {
        const char* name;
        int method;      // index of the method radio
        bool typedTarget; // the target's XYZ typed in the dialog
        bool typedNormal; // the normal's IJK typed in the dialog
        Finish finish;
        Vec3 at;          // on the top face
    };
    const Case cases[] = {
        {"No Data", 0, false, false, Finish::CaptureThenIp, {10.4, 13.2, kTopFace}},
        {"XYZ", 2, true, false, Finish::Ip, {10.7, 13.4, kTopFace}},
        {"IJK / XYZ", 3, true, true, Finish::Accept, {10.9, 13.1, kTopFace}},
        {"IJK", 1, false, true, Finish::TouchByHand, {10.3, 13.5, kTopFace}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::size_t before = vectorPoints().size();
        ASSERT_TRUE(machine->OperatorPlaceProbe(c.at.x, c.at.y, 3.0));
        ASSERT_TRUE(RunUntilIdle(*machine));
        ASSERT_TRUE(CScriptedDriver::MenuItemEnabled(*frame, cmd::kVectorPoint));
        ASSERT_TRUE(CScriptedDriver::ChooseMenuItem(*frame, cmd::kVectorPoint));
        AfxPumpMessages();
        ASSERT_NE(area->DefaultsDialog(), nullptr);
        CDialogScript d(*area->DefaultsDialog());
        d.Click(D::kMethods[c.method]);
        if (c.typedTarget) {
            d.Type(D::kFieldIds[D::kX], std::to_string(c.at.x));
            d.Type(D::kFieldIds[D::kY], std::to_string(c.at.y));
            d.Type(D::kFieldIds[D::kZ], std::to_string(c.at.z));
        }
        if (c.typedNormal) {
            d.Type(D::kFieldIds[D::kI], "0");
            d.Type(D::kFieldIds[D::kJ], "0");
            d.Type(D::kFieldIds[D::kK], "1");
        }
        d.Click(IDOK);
        AfxPumpMessages();
        EXPECT_EQ(m_script.Remaining(), 0u) << m_script.LastMessage();
        switch (c.finish) {
        case Finish::CaptureThenIp:
            ProbeDownFromPendant(*machine, c.at.x, c.at.y, 3.0, 2.0);
            [[fallthrough]];
        case Finish::Ip:
            ASSERT_TRUE(machine->OperatorPlaceProbe(c.at.x, c.at.y, c.at.z + 0.6));
            ASSERT_TRUE(RunUntilIdle(*machine));
            PressIp(*machine);
            break;
        case Finish::Accept:
            machine->ShowPendant();
            CDialogScript(*machine->GetPendant()).Click(CSimulatorPendant::kKeyAccept);
            break;
        case Finish::TouchByHand:
            ProbeDownFromPendant(*machine, c.at.x, c.at.y, 3.0, 2.0);
            break;
        }
        for (int i = 0; i < 50 && vectorPoints().size() == before; ++i)
            if (!RunUntilIdle(*machine))
                AfxPumpMessages();
        AfxPumpMessages();
        const std::vector<const ent_tp*> points = vectorPoints();
        ASSERT_EQ(points.size(), before + 1) << frame->GetStatusText() << " | " << m_script.LastMessage();
        const std::vector<Vec3> hits = Hits(*points.back());
        ASSERT_FALSE(hits.empty());
        const Vec3 centre = hits.back();
        EXPECT_NEAR(centre.x, c.at.x, 1e-3);
        EXPECT_NEAR(centre.y, c.at.y, 1e-3);
        EXPECT_NEAR(centre.z, kTopFace + rt, 1e-6) << "the ball's centre on the top face";
        EXPECT_NEAR(points.back()->GetTolNominal(2), kTopFace, 1e-3) << "the nominal lies on the face";
        EXPECT_NEAR(points.back()->GetCharacteristicValue(38, false, true), 0.0, 1e-3) << "no normal deviation";
        ASSERT_TRUE(RunUntilIdle(*machine));
        EXPECT_TRUE(machine->GetPendant()->Jog(2, 1, false)) << "the pendant has the machine again";
        ASSERT_TRUE(RunUntilIdle(*machine));
    }

    // Saved, opened again and run: each point is measured again where it was taken.
    std::vector<std::vector<Vec3>> taught;
    for (const ent_tp* p : vectorPoints())
        taught.push_back(Hits(*p));
    ASSERT_EQ(taught.size(), std::size(cases));
    ASSERT_TRUE(SaveOpenAndRun(*frame, *machine, "vector_points.PDX", {10.5, 13.3, 3.0}, 0)) << frame->GetStatusText();
    EXPECT_EQ(m_script.Remaining(), 0u) << m_script.LastMessage();
    EXPECT_GE(ProbeTargets(*machine).size(), taught.size()) << "the run probed each point again";
    const std::vector<const ent_tp*> run = vectorPoints();
    ASSERT_EQ(run.size(), taught.size());
    for (std::size_t i = 0; i < run.size(); ++i) {
        SCOPED_TRACE(cases[i].name);
        const std::vector<Vec3> hits = Hits(*run[i]);
        ASSERT_EQ(hits.size(), taught[i].size());
        EXPECT_NEAR(Distance(hits.back(), taught[i].back()), 0.0, 1e-6);
        EXPECT_NEAR(run[i]->GetCharacteristicValue(38, false, true), 0.0, 1e-3) << "no normal deviation";
    }
}

// The linear scan from its own dialog where the surface bends away from the line between the
// taught ends: inside the bore along its wall, which lies up to 0.175 beyond that line (more
// than the over-travel), and along the ball's front at its equator. The ends are probed with
// the pendant's Probe button, the scan started with IP: each probing move aims at the depth
// predicted from the hits before it and reaches past the true surface; every point lies on
// it; the program saved, opened and run gives the same points.
TEST_F(ScanEndToEndTest, LinearScansFollowACurvedSurfaceByPredictionAndRunAgain)
{
    (void)WriteProfileInt("DCC Settings", "DCC", 1);
    CMainFrame* frame = StartProgramChoosingSimulator();
    ASSERT_NE(frame, nullptr);
    CSimulatedMachine* machine = ReadyBlock(Stylus_tp::kBall);
    ASSERT_NE(machine, nullptr);
    SSimulatedMachineSettings coarse = machine->GetSettings();
    coarse.stepMs = 20;
    ASSERT_EQ(machine->ApplySettings(coarse), "");
    const double overTravel = g_globalData.Motion().OverTravel();
    ASSERT_GT(overTravel, 0.0);

    struct Case {
        const char* name;
        int direction; // the dialog's list: 0 +X, 1 -X, 2 +Y, 3 -Y
        PendantDirection touch;
        Vec3 ends[2];  // where each end is probed from
        const char* grid;
        Vec3 axis;     // the surface's axis (X, Y) at the scan's height (Z)
        double reach;  // the ball centre's distance from that axis on the surface
    };
    const Case cases[] = {
        {"inside the bore along its wall, probing +X", 0, kRight, {{9.5, 11.65, 1.0}, {9.5, 12.35, 1.0}}, "0.05",
         {9.5, 12.0, 1.0}, 0.5 - kScanTipRadius},
        {"along the ball's front at its equator, probing +Y", 2, kToBack, {{12.0, 10.5, 2.75}, {13.0, 10.5, 2.75}},
         "0.1", {12.5, 12.0, 2.75}, 0.75 + kScanTipRadius},
    };
    std::vector<std::vector<Vec3>> taught;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::size_t before = Scans(*frame).size();
        const std::size_t axis = c.touch == kRight ? 0 : 1;
        std::size_t planned = 0;
        m_script.OnDialog(C2PtScan::IDD, [&](CDialogScript& d) {
            d.Select(C2PtScan::kDirection, c.direction);
            d.Click(C2PtScan::kTeach);
            for (const Vec3& from : c.ends)
                ProbeFromPendant(*machine, from, c.touch, 1.5);
            d.Type(C2PtScan::kGridText, c.grid);
            d.Click(C2PtScan::kBuildPath);
            planned = static_cast<std::size_t>(std::stoi(d.Text(CScanSubClass::kCloudSize)));
            ASSERT_GT(planned, 5u);
            d.Click(C2PtScan::kExecute);
            ASSERT_TRUE(machine->OperatorPlaceProbe(c.ends[0].x, c.ends[0].y, c.ends[0].z));
            ASSERT_TRUE(RunUntilIdle(*machine));
            machine->ClearCallLog();
            PressIp(*machine);
            ASSERT_TRUE(RunUntilIdle(*machine));
            AfxPumpMessages();
            EXPECT_FALSE(d.IsOpen()) << "the last point closes the dialog";
            if (d.IsOpen())
                d.Click(IDCANCEL);
        });
        ASSERT_TRUE(CScriptedDriver::MenuItemEnabled(*frame, cmd::kTwoPointLinearScan));
        ASSERT_TRUE(CScriptedDriver::ChooseMenuItem(*frame, cmd::kTwoPointLinearScan));
        AfxPumpMessages();
        EXPECT_EQ(m_script.Remaining(), 0u) << m_script.LastMessage();
        const std::vector<const ent_tp*> scans = Scans(*frame);
        ASSERT_EQ(scans.size(), before + 1) << frame->GetStatusText();
        const std::vector<Vec3> hits = Hits(*scans.back());
        ASSERT_EQ(hits.size(), planned);
        for (const Vec3& h : hits) {
            EXPECT_NEAR(std::hypot(h.x - c.axis.x, h.y - c.axis.y), c.reach, 1e-6) << h.x << ", " << h.y;
            EXPECT_NEAR(h.z, c.axis.z, 1e-6);
        }
        // From the third point on each probing move aims the over-travel past where the last
        // two hits lead: it ends that far beyond the surface it finds, within half a grid
        // step, all along the curve.
        const std::vector<Vec3> targets = ProbeTargets(*machine);
        ASSERT_EQ(targets.size(), hits.size());
        const double grid = std::stod(c.grid);
        double farthest = 0.0; // of the surface from the line between the taught ends
        for (std::size_t i = 0; i < hits.size(); ++i) {
            if (i >= 2) {
                EXPECT_NEAR(targets[i][axis] - hits[i][axis], overTravel, grid / 2) << i;
            }
            farthest = std::max(farthest, std::abs(hits[i][axis] - hits.front()[axis]));
        }
        if (c.touch == kRight) {
            EXPECT_GT(farthest, overTravel) << "the straight line's probing moves would have ended short of the wall";
        }
        taught.push_back(hits);
    }

    RunAgainAndExpectTheTaughtScans(*frame, *machine, "linear.PDX", {10.5, 10.5, 4.0}, taught, cases);
}

// The boundary scan from its own dialog with its exclusion zones: a grid over the ball's cap,
// whose height each probing move predicts from the hits before it, with the cap's top taken
// out by a circle taught with the pendant and ended with F5; and a grid about the small bore
// with the bore taken out by a four-corner zone. Corners and zones are probed with the
// pendant's Probe button, the scan started with IP; every point lies on the true surface
// outside the zone; the program saved, opened and run gives the same points.
TEST_F(ScanEndToEndTest, BoundaryScansPredictTheDepthLeaveTheirZonesOutAndRunAgain)
{
    (void)WriteProfileInt("DCC Settings", "DCC", 1);
    CMainFrame* frame = StartProgramChoosingSimulator();
    ASSERT_NE(frame, nullptr);
    CSimulatedMachine* machine = ReadyBlock(Stylus_tp::kBall);
    ASSERT_NE(machine, nullptr);
    SSimulatedMachineSettings coarse = machine->GetSettings();
    coarse.stepMs = 20;
    ASSERT_EQ(machine->ApplySettings(coarse), "");
    const double overTravel = g_globalData.Motion().OverTravel();
    const double rt = kScanTipRadius;
    constexpr double kBallRadius = 0.75;
    const Vec3 ball{12.5, 12.0, 2.75};
    // Where a ball probing straight down at (x, y) stops: on the top face or on the ball.
    const auto surfaceZ = [&](double x, double y) {
        const double d = std::hypot(x - ball.x, y - ball.y);
        const double reach = kBallRadius + rt;
        const double onBall = d < reach ? ball.z + std::sqrt(reach * reach - d * d) : -1e9;
        return std::max(kTopFace + rt, onBall);
    };

    enum class Zone { kCircle, kBox };
    struct Case {
        const char* name;
        Vec3 centre;       // of the taught square, on the surface
        double half;       // of its side
        const char* grid;
        Zone zone;
        double zoneHalf;   // the circle's radius or the box's half side, about the centre
    };
    const Case cases[] = {
        {"the ball's cap, its top taken out by a circle", ball, 0.45, "0.1", Zone::kCircle, 0.2},
        {"the face about the small bore, the bore taken out by a box", {11.0, 11.0, kTopFace}, 0.6, "0.2", Zone::kBox,
         0.36},
    };
    std::vector<std::vector<Vec3>> taught;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::size_t before = Scans(*frame).size();
        std::size_t planned = 0;
        m_script.OnDialog(C4PtScan::IDD, [&](CDialogScript& d) {
            d.Click(C4PtScan::kTeach);
            for (auto [sx, sy] : {std::pair{1, 1}, {1, -1}, {-1, -1}, {-1, 1}})
                ProbeDownFromPendant(*machine, c.centre.x + sx * c.half, c.centre.y + sy * c.half, 4.0, 2.5);
            d.Type(C4PtScan::kGridText, c.grid);
            d.Click(C4PtScan::kBuildPath);
            planned = static_cast<std::size_t>(std::stoi(d.Text(CScanSubClass::kCloudSize)));
            ASSERT_GT(planned, 10u);
            if (c.zone == Zone::kCircle) {
                d.Click(C4PtScan::kTeachCircle);
                for (int i = 0; i < 3; ++i) {
                    const double a = i * 2.0 * M_PI / 3.0 + 0.2;
                    ProbeDownFromPendant(*machine, c.centre.x + c.zoneHalf * std::cos(a),
                                         c.centre.y + c.zoneHalf * std::sin(a), 4.0, 2.5);
                }
                d.PressKey(VK_F5);
            } else {
                d.Click(C4PtScan::kTeachBox);
                for (auto [sx, sy] : {std::pair{1, 1}, {1, -1}, {-1, -1}, {-1, 1}})
                    ProbeDownFromPendant(*machine, c.centre.x + sx * c.zoneHalf, c.centre.y + sy * c.zoneHalf, 4.0,
                                         2.5);
            }
            d.Click(C4PtScan::kRemove);
            const auto left = static_cast<std::size_t>(std::stoi(d.Text(CScanSubClass::kCloudSize)));
            EXPECT_LT(left, planned);
            EXPECT_GT(left, 0u);
            planned = left;
            d.Click(C4PtScan::kExecute);
            ASSERT_TRUE(machine->OperatorPlaceProbe(c.centre.x, c.centre.y, 4.0));
            ASSERT_TRUE(RunUntilIdle(*machine));
            machine->ClearCallLog();
            PressIp(*machine);
            ASSERT_TRUE(RunUntilIdle(*machine));
            AfxPumpMessages();
            EXPECT_FALSE(d.IsOpen()) << "the last point closes the dialog";
            if (d.IsOpen())
                d.Click(IDCANCEL);
        });
        ASSERT_TRUE(CScriptedDriver::ChooseMenuItem(*frame, cmd::kFourPointBoundaryScan));
        AfxPumpMessages();
        EXPECT_EQ(m_script.Remaining(), 0u) << m_script.LastMessage();
        const std::vector<const ent_tp*> scans = Scans(*frame);
        ASSERT_EQ(scans.size(), before + 1) << frame->GetStatusText();
        const std::vector<Vec3> hits = Hits(*scans.back());
        ASSERT_EQ(hits.size(), planned);
        for (const Vec3& h : hits) {
            EXPECT_NEAR(h.z, surfaceZ(h.x, h.y), 1e-6) << h.x << ", " << h.y;
            EXPECT_LE(std::max(std::abs(h.x - c.centre.x), std::abs(h.y - c.centre.y)), c.half + 1e-6);
            if (c.zone == Zone::kCircle) {
                EXPECT_GE(std::hypot(h.x - c.centre.x, h.y - c.centre.y), c.zoneHalf - 1e-6);
            } else {
                EXPECT_GT(std::max(std::abs(h.x - c.centre.x), std::abs(h.y - c.centre.y)), c.zoneHalf);
            }
        }
        // Along a row each probing move aims the over-travel below where the last two hits
        // lead: it ends that far below the surface it finds, within half a grid step, over
        // the cap as on the face.
        const std::vector<Vec3> targets = ProbeTargets(*machine);
        ASSERT_EQ(targets.size(), hits.size());
        const double grid = std::stod(c.grid);
        std::size_t alongRows = 0;
        for (std::size_t i = 2; i < hits.size(); ++i) {
            if (hits[i - 2].x != hits[i].x || hits[i - 1].x != hits[i].x)
                continue; // a new row goes on from the last one's slope
            ++alongRows;
            EXPECT_NEAR(hits[i].z - targets[i].z, overTravel, grid / 2) << i;
        }
        EXPECT_GT(alongRows, hits.size() / 2);
        taught.push_back(hits);
    }

    RunAgainAndExpectTheTaughtScans(*frame, *machine, "boundary.PDX", {11.0, 11.0, 4.0}, taught, cases);
}

// The laser touches nothing, so the raster's corners are taught with the IP key: with the
// laser tip active, Setup 3D Scan's Start Setup waits for the end corner, then the start
// corner, each taken where the scanner stands when the pendant's IP is pressed; OK keeps them
// without starting an analogue scan, and Laser Raster Scan sweeps between them, each line
// on the block's top face.
TEST_F(ScanEndToEndTest, LaserRasterCornersAreTaughtWithTheIpKeyAndTheRasterSweepsBetweenThem)
{
    (void)WriteProfileInt("DCC Settings", "DCC", 1);
    (void)WriteProfileString("PROBE SETTINGS", "Raster Step", "0.2");
    CMainFrame* frame = StartProgramChoosingSimulator();
    ASSERT_NE(frame, nullptr);
    CSimulatedMachine* machine = ReadyBlock(Stylus_tp::kLaser);
    ASSERT_NE(machine, nullptr);
    ASSERT_TRUE(ActivateTip(frame->m_probes->manager.Context(), 1, true));
    ASSERT_TRUE(machine->CarriesLaser());
    LaserCommands* laser = nullptr;
    for (ICommandArea* a : frame->CommandAreas())
        if (auto* paths = dynamic_cast<MachinePaths*>(a))
            laser = &paths->Laser();
    ASSERT_NE(laser, nullptr);
    const std::size_t before = frame->m_store.Program()->m_featureList->GetCount();

    // The scanner a little above the top face: the start corner, then 0.6 further in +Y.
    const Vec3 start{10.0, 13.0, 2.3};
    const Vec3 end{10.0, 13.6, 2.3};
    m_script.OnDialog(CSP600_3DScanning::IDD, [&](CDialogScript& d) {
        d.Click(CSP600_3DScanning::kStartSetup);
        EXPECT_NE(d.Text(CSP600_3DScanning::kPrompt).find("IP"), std::string::npos)
            << "the laser touches nothing: the prompt names the key that takes the corner";
        ASSERT_TRUE(machine->OperatorPlaceProbe(end.x, end.y, end.z));
        ASSERT_TRUE(RunUntilIdle(*machine));
        PressIp(*machine);
        ASSERT_TRUE(RunUntilIdle(*machine));
        EXPECT_EQ(d.GetCheck(CSP600_3DScanning::kStopCaptured), BST_CHECKED) << frame->GetStatusText();
        ASSERT_TRUE(machine->OperatorPlaceProbe(start.x, start.y, start.z));
        ASSERT_TRUE(RunUntilIdle(*machine));
        PressIp(*machine);
        ASSERT_TRUE(RunUntilIdle(*machine));
        EXPECT_EQ(d.GetCheck(CSP600_3DScanning::kStartCaptured), BST_CHECKED) << frame->GetStatusText();
        machine->ClearCallLog();
        d.Click(IDOK);
        EXPECT_FALSE(d.IsOpen());
    });
    ASSERT_TRUE(CScriptedDriver::MenuItemEnabled(*frame, cmd::kSp600ThreeDScan));
    ASSERT_TRUE(CScriptedDriver::ChooseMenuItem(*frame, cmd::kSp600ThreeDScan));
    AfxPumpMessages();
    EXPECT_EQ(m_script.Remaining(), 0u) << m_script.LastMessage();
    for (const SMachineCall& c : machine->GetCallLog())
        EXPECT_NE(c.name, "SendScanCode") << "no analogue scan is started for a laser";
    EXPECT_EQ(frame->m_machine->Session().Command(), 0);
    EXPECT_EQ(machine->GetMode(), 0) << "the pendant has the machine";

    ASSERT_TRUE(CScriptedDriver::MenuItemEnabled(*frame, cmd::kLaserRasterScan));
    ASSERT_TRUE(CScriptedDriver::ChooseMenuItem(*frame, cmd::kLaserRasterScan));
    ASSERT_TRUE(laser->IsRasterActive()) << m_script.LastMessage();
    for (int tick = 0; tick < 400 && laser->IsRasterActive(); ++tick) {
        (void)RunUntilIdle(*machine);
        frame->SendMessage(WM_TIMER, LaserCommands::kRasterTimer);
    }
    EXPECT_FALSE(laser->IsRasterActive());
    // Lines from y 13.0 to 13.6 or 13.8, 0.2 apart, in two passes 0.45 apart: all on the face.
    std::vector<const ent_tp*> lines;
    for (POSITION pos = frame->m_store.Program()->m_featureList->FindIndex(static_cast<int>(before)); pos;)
        lines.push_back(static_cast<const ent_tp*>(frame->m_store.Program()->m_featureList->GetNext(pos)));
    ASSERT_GE(lines.size(), 8u);
    ASSERT_LE(lines.size(), 10u);
    for (const ent_tp* line : lines) {
        ASSERT_NE(line->m_hitList, nullptr);
        ASSERT_GT(line->m_hitList->GetCount(), 1);
        for (POSITION pos = line->m_hitList->GetHeadPosition(); pos;) {
            const Vec3 h = Vec3::FromArray(static_cast<const hit_tp*>(line->m_hitList->GetNext(pos))->m_position);
            EXPECT_NEAR(h.z, kTopFace, 1e-3);
            EXPECT_GE(h.y, start.y - 1e-6);
            EXPECT_LE(h.y, end.y + 0.2 + 1e-6);
        }
    }
    EXPECT_EQ(machine->GetMode(), 0) << "the raster's end gives the pendant the machine";
}
