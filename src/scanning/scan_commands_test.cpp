// The scanning area over fakes of its host and services: its update rules, the stored scan
// method, teaching boundaries and zones, the constant clearance height, the radius scan and
// the scanning-probe set-up, all without windows.
#include "scanning/scan_commands.h"

#include "support/fake_measuring_session.h"
#include "model/global_data.h"
#include "model/globals.h"
#include "model/measure_globals.h"
#include "model/option_bits.h"
#include "model/settings_globals.h"
#include "model/view_tp.h"
#include "platform/profile.h"
#include "platform/ui/scripted_driver.h"
#include "scanning/four_pt_scan.h"
#include "scanning/radial_contour_scan.h"
#include "scanning/radius_scan.h"
#include "scanning/select_scan.h"
#include "scanning/sp600_2d_scan.h"
#include "support/fake_motion_service.h"
#include "support/fake_services.h"
#include "support/test_paths.h"
#include "model/feature_store.h"
#include "model/pmac_array.h"
#include "model/attribute_ids.h"
#include "model/command_ids.h"
#include "model/data_array.h"
#include "model/ent_tp.h"
#include "model/services/run_progress.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

namespace {

// A clock that stands at 0 until a test moves it, so no result depends on real time.
class FakeScanHost : public IScanHost {
public:
    double Now() override { return now; }

    double now = 0.0;
};

// Builds the area over fakes, afresh for each test. The fakes are declared before m_ctx and m_area
// because the context refers to them and the area must be destroyed before they are.
class ScanCommandsTest : public ::testing::Test {
protected:
    ScanCommandsTest()
    {
        // The usual case is a DCC machine that can drive. Tests of manual machines or of a refused
        // readiness change the fake afterwards.
        m_motion.canDrive = true;
        m_motion.dccMachine = true;
        // These are program-wide values and not members, so they would carry over from another
        // test. The stand-off of 0.1 enters the clearance height expected further down.
        g_axisScaleX = g_axisScaleY = g_axisScaleZ = 1.0;
        g_globalData.Motion().SetStandOff(0.1);
        g_globalData.Motion().SetOverTravel(0.1);
        // A folder of its own keeps stored settings from leaking between tests; several tests rely
        // on a setting being absent at the start.
        SetProfileFolder(testsupport::MakeTempDir("scan_commands"));
    }
    ~ScanCommandsTest() override { SetProfileFolder(""); }

    // Plays one touch of the probe: it is stored in the session first and then reported to the
    // area, since the scans read the collected hits from the session.
    void Touch(Vec3 p, int command)
    {
        hit_tp hit;
        p.ToArray(hit.m_position);
        m_session.AddHit(hit);
        // As the hit handler: the radius scan's touches go over once all are in.
        const bool counted = command == CRadiusScan::kTeachCommand || command == CRadiusScan::kScanCommand;
        // With three hits required, the first two touches of a radius teach are only stored and
        // the third reports them together. A corner of a boundary is reported at once, touch by
        // touch.
        if (!counted || m_session.HitCount() >= m_session.RequiredHits())
            m_area.OnScanTouch(command, hit.m_position);
    }

    CScriptedDriver m_script; ///< message boxes get their default answer and are recorded
    FakeScanHost m_host;
    testsupport::FakeMeasuringSession m_session;
    testsupport::FakeMotionService m_motion;
    testsupport::FakeStatusLine m_status;
    testsupport::FakeProgramDocument m_document;
    testsupport::FakeMainWindowService m_window;
    testsupport::FakeOperatorDialogs m_dialogs;
    testsupport::FakeRunProgress m_run;
    ScanContext m_ctx{m_host, m_session, m_motion, m_status, m_document, m_window, m_dialogs, m_run};
    ScanCommands m_area{m_ctx};
};

} // namespace

// Covers the three conditions one at a time. Selecting a method is open under the edit lock and
// Perform Selected Scan on a manual machine, the two places where the commands differ from the
// plain rule.
TEST_F(ScanCommandsTest, CommandsRespectTheRunStateTheEditLockAndTheMachine)
{
    struct Case {
        const char* name;
        unsigned id;
        int runState;
        bool editLock;
        bool dcc;
        bool enabled;
    };
    const Case cases[] = {
        {"boundary scan, idle DCC", 566, 0, false, true, true},
        {"boundary scan, manual machine", 566, 0, false, false, false},
        {"linear scan during a run", 576, 2, false, true, false},
        {"radial scan with the edit lock", 77, 0, true, true, false},
        {"radius scan, idle DCC", 578, 0, false, true, true},
        {"perform selected scan with the edit lock", 568, 0, true, true, false},
        {"perform selected scan on a manual machine", 568, 0, false, false, true},
        {"select method during a run", 567, 2, false, true, false},
        {"select method with the edit lock", 567, 0, true, true, true},
        {"2D set-up during a run", 824, 1, false, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The states 1 and 2 in the table both count as running; only 0 is idle.
        SetRunning(m_run.context, c.runState != 0);
        g_optionFlags.SetOption(optionbit::kEditLock, c.editLock);
        m_motion.dccMachine = c.dcc;
        // Starts as the opposite of what is expected, so a rule that leaves the value untouched
        // fails.
        bool enabled = !c.enabled;
        ASSERT_TRUE(m_area.OnUpdateCommand(c.id, enabled));
        EXPECT_EQ(enabled, c.enabled);
        // A key or a posted command while refused does nothing.
        if (!c.enabled && c.id == 568) {
            // This command shows its effect without a dialog: had the refusal not held, the fake
            // window would have recorded a posted command.
            EXPECT_TRUE(m_area.OnCommand(c.id));
            EXPECT_TRUE(m_window.m_postedCommands.empty());
        }
    }
    SetRunning(m_run.context, false);
    // The edit lock is a global flag and would grey the commands in later tests.
    g_optionFlags.SetOption(optionbit::kEditLock, false);
    bool enabled = false;
    // An id of another area must be reported as not ours.
    EXPECT_FALSE(m_area.OnUpdateCommand(10050, enabled));
}

// Follows the way from the stored method to the posted command. An unusable stored value of 6
// falls back to the boundary scan 566, the method id 823 becomes command 824, and a manual machine
// posts 149 whatever is stored.
TEST_F(ScanCommandsTest, PerformSelectedScanPostsARealScanCommand)
{
    struct Case {
        const char* name;
        int stored; ///< 0: nothing stored
        bool dcc;
        unsigned posted;
    };
    const Case cases[] = {{"fresh installation", 0, true, 566},   {"stored 6 of old", 6, true, 566},
                          {"stored linear scan", 576, true, 576}, {"stored radius scan", 578, true, 578},
                          {"manual machine", 576, false, 149},    {"scanning probe 2D", 823, true, 824}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The profile keeps its value from one case to the next, so the case with nothing stored
        // has to come first in the table.
        if (c.stored)
            WriteProfileInt("SYSTEM SETTINGS", "Last Scan Method", c.stored);
        m_motion.dccMachine = c.dcc;
        // Cleared for each case; otherwise the count of one posted command would hold for the
        // first case only.
        m_window.m_postedCommands.clear();
        EXPECT_TRUE(m_area.OnCommand(568));
        ASSERT_EQ(m_window.m_postedCommands.size(), 1u);
        EXPECT_EQ(m_window.m_postedCommands[0], c.posted);
    }
}

// Runs the dialog's handlers directly, without a window. A manual machine gets the manual method
// 590 though nothing is stored, and a DCC machine takes up the stored method.
TEST_F(ScanCommandsTest, ChooseScanMethodKeepsAValidMethodForTheMachine)
{
    CSelectScan manual;
    manual.m_dccMachine = false;
    manual.OnInitDialog();
    EXPECT_EQ(manual.m_methodIndex, CSelectScan::kManualMethod);
    EXPECT_EQ(manual.m_selectedCommand, 590);

    WriteProfileInt("SYSTEM SETTINGS", "Last Scan Method", 77);
    CSelectScan dcc;
    dcc.m_dccMachine = true;
    dcc.OnInitDialog();
    EXPECT_EQ(dcc.m_selectedCommand, 77);
    // Command 77 is found again as method index 6. Choosing index 1 instead and pressing OK leaves
    // 578 in the profile.
    EXPECT_EQ(dcc.m_methodIndex, 6);
    dcc.m_methodIndex = 1;
    dcc.OnMethodChanged();
    dcc.OnOK();
    EXPECT_EQ(GetProfileInt("SYSTEM SETTINGS", "Last Scan Method", 0), 578);
}

// Checks the enabled methods and their explanations for the three kinds of machine. The facts are
// set on the motion fake, because the command handler copies them from there into the dialog
// before it opens.
TEST_F(ScanCommandsTest, ChooseScanMethodSaysWhyAMethodIsGreyed)
{
    struct Case {
        const char* name;
        bool dcc;
        bool scanningProbe;
        std::vector<int> enabled; ///< method indexes that can be chosen
        std::vector<std::pair<int, std::string>> reasons; ///< greyed method and a word of its tip
    };
    const Case cases[] = {
        {"a machine moved by hand", false, false, {CSelectScan::kManualMethod},
         {{0, "DCC machine"}, {6, "DCC machine"}, {8, "scanning probe"}, {2, "version"}}},
        {"DCC without a scanning probe", true, false, {0, 1, 5, 6},
         {{CSelectScan::kManualMethod, "moved by hand"}, {9, "scanning probe"}, {3, "version"}}},
        {"DCC with a scanning probe", true, true, {0, 1, 5, 6, 8, 9},
         {{CSelectScan::kManualMethod, "moved by hand"}, {4, "version"}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        m_motion.dccMachine = c.dcc;
        m_motion.scanningProbe = c.scanningProbe;
        std::vector<bool> enabled(CSelectScan::kMethodCount);
        std::vector<std::string> tips(CSelectScan::kMethodCount);
        std::string summary;
        // The script runs while the dialog is open, inside OnCommand below. It copies what it sees
        // into local variables, and the expectations are checked after the dialog has closed.
        m_script.OnDialog(CSelectScan::IDD, [&](CDialogScript& d) {
            for (int i = 0; i < CSelectScan::kMethodCount; ++i) {
                enabled[static_cast<std::size_t>(i)] = d.IsEnabled(CSelectScan::RadioOf(i));
                // The tip is read right after hovering, so each text belongs to the radio button
                // of this index.
                d.Hover(CSelectScan::RadioOf(i));
                tips[static_cast<std::size_t>(i)] = d.ShownToolTip();
            }
            summary = d.Text(CSelectScan::kWhyGreyed);
            d.Click(IDCANCEL);
        });
        ASSERT_TRUE(m_area.OnCommand(cmd::kSelectScanMethod));
        for (int i = 0; i < CSelectScan::kMethodCount; ++i) {
            SCOPED_TRACE(i);
            const bool expected = std::find(c.enabled.begin(), c.enabled.end(), i) != c.enabled.end();
            EXPECT_EQ(enabled[static_cast<std::size_t>(i)], expected);
            if (!expected) {
                EXPECT_FALSE(tips[static_cast<std::size_t>(i)].empty()) << "a greyed method says why";
            }
        }
        // The table lists a sample of the greyed methods with a word that must appear in the tip.
        // The summary line has to contain the same tip in full, so both places give one reason.
        for (const auto& [index, word] : c.reasons) {
            SCOPED_TRACE(index);
            const std::string& tip = tips[static_cast<std::size_t>(index)];
            EXPECT_NE(tip.find(word), std::string::npos) << tip;
            EXPECT_NE(summary.find(tip), std::string::npos) << "the line below the methods: " << summary;
        }
        EXPECT_TRUE(m_script.Errors().empty());
    }
}

// A zone is taught with the same command and the same four touches as the boundary. The test makes
// sure that the second teach fills the zone and leaves the boundary's corners, centre, bearing and
// level as they were.
TEST_F(ScanCommandsTest, BoxZoneKeepsTheBoundaryApart)
{
    C4PtScan& dialog = m_area.Boundary();
    m_area.SetActiveDialog(&dialog);
    dialog.m_gridDistance = 0.25;
    dialog.OnTeach();
    for (Vec3 p : {Vec3{0, 0, 1}, Vec3{2, 0, 1}, Vec3{2, 1, 1}, Vec3{0, 1, 1}})
        Touch(p, CScanSubClass::kTeachCorners);
    ASSERT_TRUE(dialog.m_taught);
    EXPECT_EQ(m_session.Command(), 0);
    // A copy, taken before the zone is taught, to compare the dialog's boundary with afterwards.
    const FourCornerArea boundary = dialog.m_boundary;
    dialog.OnBuildPath();
    const std::size_t full = dialog.Path().size();
    ASSERT_GT(full, 0u);

    // A small box zone taught at another height, in the middle of the boundary.
    dialog.OnTeachBoxZone();
    EXPECT_EQ(m_session.Command(), CScanSubClass::kTeachCorners);
    // The zone is 0.2 square about (1, 0.5). With the grid at 0.25 just one grid point falls
    // inside it, which makes the effect of removing the zone countable.
    for (Vec3 p : {Vec3{0.9, 0.4, 3}, Vec3{1.1, 0.4, 3}, Vec3{1.1, 0.6, 3}, Vec3{0.9, 0.6, 3}})
        Touch(p, CScanSubClass::kTeachCorners);
    for (std::size_t i = 0; i < 4; ++i)
        EXPECT_EQ(dialog.m_boundary.corners[i], boundary.corners[i]);
    EXPECT_EQ(dialog.m_boundary.centroid, boundary.centroid);
    EXPECT_EQ(dialog.m_boundary.bearing01, boundary.bearing01);
    // The zone was touched at Z 3, yet the scan level must stay at the boundary's Z 1.
    EXPECT_DOUBLE_EQ(dialog.m_scanLevel, 1.0);
    dialog.OnRemoveZone();
    EXPECT_EQ(dialog.Path().size(), full - 1); // the grid point (1, 0.5) lies in the zone
    // Building again builds over the boundary, not over the zone.
    dialog.OnBuildPath();
    // The removed point is back, so the full boundary was the base of the new path and not the
    // thinned one.
    EXPECT_EQ(dialog.Path().size(), full);
}

TEST_F(ScanCommandsTest, TheBoundaryAndRadialDialogsShowEveryPromptWhole)
{
    // Their prompts of three and four lines lost their first line at the top.
    struct Prompt { unsigned id; bool withCount; };
    const Prompt prompts[] = {{83, false},  {103, false}, {104, false}, {106, false}, {107, false},
                              {110, false}, {118, false}, {120, false}, {141, false}, {142, true},
                              {144, false}, {150, false}, {151, true}};
    // Both dialogs show the same set of prompts, so one loop serves them. The dialog is made
    // active by hand because DoModal is called directly, past RunScanDialog.
    for (CScanSubClass* dialog : {static_cast<CScanSubClass*>(&m_area.Boundary()),
                                  static_cast<CScanSubClass*>(&m_area.Radial())}) {
        SCOPED_TRACE(dialog == &m_area.Boundary() ? "boundary" : "radial contour");
        m_area.SetActiveDialog(dialog);
        // The checks run in the open dialog, since whether a text fits can only be judged against
        // the real size of its control.
        m_script.OnDialog([&](CDialogScript& d) {
            for (const Prompt& p : prompts) {
                SCOPED_TRACE(p.id);
                // Prompts with a count get a six-digit number, to try the line with a wide value.
                if (p.withCount)
                    dialog->ShowPromptFormat(p.id, 123456);
                else
                    dialog->ShowPrompt(p.id);
                EXPECT_FALSE(d.Text(CDialogDefault::kPromptLine).empty());
                EXPECT_TRUE(d.ShowsWholeText(CDialogDefault::kPromptLine)) << d.Text(CDialogDefault::kPromptLine);
            }
            d.SaveImage(testsupport::OutputDir() + (dialog == &m_area.Boundary() ? "/scan_boundary.png"
                                                                                   : "/scan_radial_contour.png"));
            d.Click(IDCANCEL);
        });
        dialog->DoModal();
        EXPECT_TRUE(m_script.Errors().empty());
    }
}

// One valid grid is built first, as the measure for the refusals: after each bad text the path
// must have the same size and the focus must be back on the grid.
TEST_F(ScanCommandsTest, AGridTypedAsNoNumberBuildsNoPath)
{
    // "0,25" was read as 0 and the last grid kept; "0.5in" as 0.5. Build Path and Execute
    // now ask for a number, and the path stays as it was.
    C4PtScan& dialog = m_area.Boundary();
    m_area.SetActiveDialog(&dialog);
    dialog.m_gridDistance = 0.25;
    std::size_t built = 0;
    std::vector<std::size_t> afterRefusals;
    std::vector<UINT> focus;
    m_script.OnDialog(C4PtScan::IDD, [&](CDialogScript& d) {
        // Teach is called on the object while the rest goes through the window. Both act on the
        // same dialog, so the touches fill the boundary that Build Path then uses.
        dialog.OnTeach();
        for (Vec3 p : {Vec3{0, 0, 1}, Vec3{2, 0, 1}, Vec3{2, 1, 1}, Vec3{0, 1, 1}})
            Touch(p, CScanSubClass::kTeachCorners);
        d.Type(C4PtScan::kGridText, "0.25");
        d.Click(C4PtScan::kBuildPath);
        built = dialog.Path().size();
        // A decimal comma, a number followed by a unit, and plain letters: each must be refused
        // whole, without taking the part that reads as a number.
        for (const char* text : {"0,5", "0.5in", "abc"}) {
            d.Type(C4PtScan::kGridText, text);
            d.Click(C4PtScan::kBuildPath);
            afterRefusals.push_back(dialog.Path().size());
            focus.push_back(d.FocusId());
        }
        d.Click(IDCANCEL);
    });
    dialog.DoModal();
    EXPECT_TRUE(m_script.Errors().empty());
    ASSERT_GT(built, 0u);
    EXPECT_EQ(afterRefusals, std::vector<std::size_t>(3, built));
    EXPECT_EQ(focus, std::vector<UINT>(3, C4PtScan::kGridText));
    EXPECT_DOUBLE_EQ(dialog.m_gridDistance, 0.25);
    // Three boxes for three bad texts also shows that the valid 0.25 brought up none.
    ASSERT_EQ(m_script.MessageBoxes().size(), 3u);
    for (const auto& box : m_script.MessageBoxes())
        EXPECT_EQ(box.text, "Please enter a number.");
}

TEST_F(ScanCommandsTest, ConstantClearanceRunsAtTheScanLevelInMachineCoordinates)
{
    // PCS 1: moved 5 up, so the taught level Z 1 of the PCS is machine Z 6.
    view_tp& pcs = Pcs().Build(1);
    // With unit axes and an origin at Z 5, a machine point at Z 6 reads as Z 1 in the PCS. The two
    // levels differ, so a mix-up of the coordinate systems cannot pass unnoticed.
    pcs.m_origin[0] = pcs.m_origin[1] = 0.0;
    pcs.m_origin[2] = 5.0;
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 3; ++c)
            pcs.m_axes[r][c] = r == c ? 1.0 : 0.0;
    Pcs().Select(1);

    C4PtScan& dialog = m_area.Boundary();
    m_area.SetActiveDialog(&dialog);
    dialog.m_gridDistance = 0.5;
    dialog.OnTeach();
    for (Vec3 p : {Vec3{0, 0, 6}, Vec3{2, 0, 6}, Vec3{2, 1, 6}, Vec3{0, 1, 6}})
        Touch(p, CScanSubClass::kTeachCorners);
    // The dialog keeps the level twice, in the PCS and in machine coordinates. The clearance
    // height below has to be built on the machine value.
    EXPECT_DOUBLE_EQ(dialog.m_scanLevel, 1.0);
    EXPECT_DOUBLE_EQ(dialog.m_levelMachineZ, 6.0);
    dialog.OnBuildPath();
    dialog.m_constantClearance = true;
    dialog.OnExecute();
    // Execute drives nothing yet: it waits for the IP button, which the signal below stands for.
    EXPECT_EQ(m_session.Command(), ScanEngine::kWaitForIp);
    const double ip[3] = {0, 0, 9};
    EXPECT_TRUE(m_area.OnScanSignal(ScanEngine::kWaitForIp, ip));
    // Three calls for each point of the path have gone out after one press of the button.
    ASSERT_EQ(m_motion.calls.size(), 3 * dialog.Path().size());
    // The machine level 6.0 plus the stand-off 0.1 gives 6.1. A height taken from the PCS level
    // would come to 1.1.
    const double clearance = 6.0 + dialog.Path().size() * 0.0 + 0.1; // tip radius 0 + stand-off 0.1
    for (const auto& call : m_motion.calls)
        if (call.kind == testsupport::FakeMotionService::Call::kMove) {
            EXPECT_DOUBLE_EQ(call.point[2], clearance);
        }
    // The selected PCS is program-wide, so the machine's own is put back for the tests that
    // follow.
    Pcs().Select(0);
}

// A refused readiness must pause the scan, not end it: the path and the position in it are kept,
// and Continue takes the scan up from there.
TEST_F(ScanCommandsTest, CancelledReadinessSendsNoMoveAndPauses)
{
    C4PtScan& dialog = m_area.Boundary();
    m_area.SetActiveDialog(&dialog);
    dialog.OnTeach();
    for (Vec3 p : {Vec3{0, 0, 1}, Vec3{2, 0, 1}, Vec3{2, 1, 1}, Vec3{0, 1, 1}})
        Touch(p, CScanSubClass::kTeachCorners);
    dialog.OnBuildPath();
    dialog.OnExecute();
    // Withdrawn after Execute and before the IP button, the moment at which the first point would
    // be driven.
    m_motion.ready = false;
    const double ip[3] = {0, 0, 9};
    m_area.OnScanSignal(ScanEngine::kWaitForIp, ip);
    // Asked once for the press of the button, with no second try behind the operator's back.
    EXPECT_EQ(m_motion.readinessChecks, 1);
    EXPECT_TRUE(m_motion.calls.empty());
    EXPECT_TRUE(dialog.Engine().IsPaused());
    // Continue asks again; now the machine may move.
    m_motion.ready = true;
    dialog.Engine().Continue();
    // The three calls of the first point, which show that the refusal skipped nothing.
    EXPECT_EQ(m_motion.calls.size(), 3u);
}

// A drive error's Continue goes to the scan only while it scans; then the point under way
// is driven again (an unexpected trip) from its stand-off.
TEST_F(ScanCommandsTest, ADriveErrorsContinueGoesToTheScanUnderWay)
{
    C4PtScan& dialog = m_area.Boundary();
    m_area.SetActiveDialog(&dialog);
    dialog.OnTeach();
    for (Vec3 p : {Vec3{0, 0, 1}, Vec3{2, 0, 1}, Vec3{2, 1, 1}, Vec3{0, 1, 1}})
        Touch(p, CScanSubClass::kTeachCorners);
    dialog.OnBuildPath();
    dialog.OnExecute();
    EXPECT_FALSE(m_area.IsScanDriving()) << "waiting for the IP button, nothing is driven";
    const double ip[3] = {0, 0, 9};
    m_area.OnScanSignal(ScanEngine::kWaitForIp, ip);
    ASSERT_TRUE(m_area.IsScanDriving());
    ASSERT_EQ(m_motion.calls.size(), 3u);
    // A copy of the first point's calls, because the fake's list is cleared before the error is
    // answered.
    const auto first = m_motion.calls;

    m_motion.calls.clear();
    // Error 2 is not the missed point, which is 1, so the engine is told of an interruption and
    // drives the same point again. Kind and position of all three calls must repeat.
    m_area.ResumeAfterDccError(2);
    ASSERT_EQ(m_motion.calls.size(), 3u);
    for (std::size_t i = 0; i < 3; ++i) {
        EXPECT_EQ(m_motion.calls[i].kind, first[i].kind) << i;
        EXPECT_EQ(m_motion.calls[i].point, first[i].point) << i;
    }
    EXPECT_EQ(dialog.Engine().Index(), 1) << "the same point, not the next";

    // The engine itself was not stopped. The area no longer counts it as driving because it looks
    // at the engine of the active dialog only.
    m_area.SetActiveDialog(nullptr);
    EXPECT_FALSE(m_area.IsScanDriving());
}

// Uses the boundary dialog, since the area passes clip points to any active dialog but the linear
// one. The point comes in through OnScanSignal and not as a touch.
TEST_F(ScanCommandsTest, ClippingPlaneIsTaughtByThePointEventAndClearedByTheButton)
{
    C4PtScan& dialog = m_area.Boundary();
    m_area.SetActiveDialog(&dialog);
    dialog.OnClippingPlane();
    EXPECT_EQ(m_session.Command(), CScanSubClass::kTeachClipPlane);
    const double touch[3] = {1, 1, 1.0};
    EXPECT_TRUE(m_area.OnScanSignal(CScanSubClass::kTeachClipPlane, touch));
    EXPECT_TRUE(dialog.m_clipSet);
    // The plane lies 0.005 above the touched Z of 1.0.
    EXPECT_DOUBLE_EQ(dialog.m_clipZ, 1.005);
    // With a plane already set, the first press starts a new teach and the second cancels it.
    // Cancelling also drops the old plane: the height goes back to -100000 and the session has no
    // command left.
    dialog.OnClippingPlane();
    dialog.OnClippingPlane(); // pressed twice: the teach is cancelled
    EXPECT_FALSE(dialog.m_clipSet);
    EXPECT_EQ(m_session.Command(), 0);
    EXPECT_DOUBLE_EQ(dialog.m_clipZ, -100000.0);
}

// Takes the radius scan from the teach to the stored feature without a window: the handlers are
// called in the order in which the operator would press the buttons.
TEST_F(ScanCommandsTest, RadiusScanLaysTheNominalArcIntoAFeature)
{
    CRadiusScan& dialog = m_area.Radius();
    // Called by hand since no window is created; the fields set below would otherwise be written
    // over by it if it came later.
    dialog.OnInitDialog();
    dialog.m_directionIndex = 5; // - Z
    dialog.OnTeach();
    EXPECT_EQ(m_session.Command(), CRadiusScan::kTeachCommand);
    // Three touches on a flat face along an arc of radius 2 about (5, 5).
    const double r = 2.0;
    // The divisor turns degrees into radians. The touches fall on (7, 5), about (6.414, 6.414),
    // and (5, 7), which is a quarter of the circle.
    for (double deg : {0.0, 45.0, 90.0})
        Touch({5 + r * std::cos(deg / 57.29577951308232), 5 + r * std::sin(deg / 57.29577951308232), 1.0},
              CRadiusScan::kTeachCommand);
    ASSERT_TRUE(dialog.m_taught);
    EXPECT_NEAR(dialog.m_radius, r, 1e-9);
    // The sign of the sweep depends on the direction, so only its size is compared.
    EXPECT_NEAR(std::fabs(dialog.m_stopSweep - dialog.m_startSweep), 90.0, 1e-6);
    dialog.m_method = 0;
    dialog.m_hitsText = "7";
    dialog.m_standOffText = "0.1";
    dialog.OnOK();
    ASSERT_EQ(m_session.scanFeatures.size(), 1u);
    EXPECT_EQ(m_session.scanFeatures[0].code, CRadiusScan::kScanCommand);
    // The hits are computed points on the arc, there before the machine has probed anything. Each
    // one must lie 2 from the centre and at the touched height of 1.
    ASSERT_EQ(m_session.scanFeatures[0].hits.size(), 7u);
    for (const hit_tp& h : m_session.scanFeatures[0].hits) {
        EXPECT_NEAR(std::hypot(h.m_position[0] - 5, h.m_position[1] - 5), r, 1e-9);
        EXPECT_NEAR(h.m_position[2], 1.0, 1e-9);
    }
    // Three motion points a point: stand-off, measure, stand-off.
    ASSERT_NE(m_document.GetStore().FindTaughtPath(), nullptr);
    // Seven hits with three motion points each make 21.
    EXPECT_EQ(m_document.GetStore().FindTaughtPath()->GetSize(), 21);
}

// The arc runs the way the three touches went, so a counter-clockwise teach never goes the
// long way round through the part; the operator may still choose the other way.
TEST_F(ScanCommandsTest, RadiusScanFollowsTheDirectionOfTheTaughtTouches)
{
    struct Case { const char* name; double first, middle, last; int rotation; double sweep; };
    // A rotation of 1 is counter-clockwise and 0 clockwise. The last two cases cross 180 and 0
    // degrees, where the angles jump and a plain comparison of first and last would choose the
    // wrong way.
    const Case cases[] = {
        {"counter-clockwise quarter", 0.0, 45.0, 90.0, 1, 90.0},
        {"clockwise quarter", 90.0, 45.0, 0.0, 0, 90.0},
        {"counter-clockwise across 180", 150.0, 180.0, 210.0, 1, 60.0},
        {"clockwise across 0", 20.0, 0.0, -20.0, 0, 40.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The cases share one session, so the feature of the case before has to go.
        m_session.scanFeatures.clear();
        CRadiusScan& dialog = m_area.Radius();
        dialog.OnInitDialog();
        // Set to the opposite of the expected value, so that the right rotation can only come from
        // the touches.
        dialog.m_rotation = 1 - c.rotation; // the other way before the teach
        dialog.m_directionIndex = 5;        // - Z
        dialog.OnTeach();
        const double r = 2.0;
        for (double deg : {c.first, c.middle, c.last})
            Touch({5 + r * std::cos(deg / 57.29577951308232), 5 + r * std::sin(deg / 57.29577951308232), 1.0},
                  CRadiusScan::kTeachCommand);
        ASSERT_TRUE(dialog.m_taught);
        EXPECT_EQ(dialog.m_rotation, c.rotation);
        dialog.m_method = 0;
        dialog.m_hitsText = "5";
        dialog.m_standOffText = "0.1";
        dialog.OnOK();
        ASSERT_EQ(m_session.scanFeatures.size(), 1u);
        const auto& hits = m_session.scanFeatures[0].hits;
        ASSERT_EQ(hits.size(), 5u);
        // Every point on the taught arc: the middle point is the middle touch, and the
        // path's ends are the first and last touches.
        auto angleOf = [](const hit_tp& h) {
            return std::atan2(h.m_position[1] - 5, h.m_position[0] - 5) * 57.29577951308232;
        };
        // Compares angles modulo a full turn. The touch at 210 comes back from atan2 as -150, and
        // the difference of 360 is reduced to 0.
        auto near = [](double a, double b) { return std::fabs(std::remainder(a - b, 360.0)) < 1e-6; };
        EXPECT_TRUE(near(angleOf(hits.front()), c.first)) << angleOf(hits.front());
        // An odd number of hits puts one exactly in the middle: from 150 to 210 the five lie at
        // 150, 165, 180, 195 and 210. On the long way round the middle one would be at 0.
        EXPECT_TRUE(near(angleOf(hits[2]), c.middle)) << angleOf(hits[2]);
        EXPECT_TRUE(near(angleOf(hits.back()), c.last)) << angleOf(hits.back());
    }
}

// The teach itself is valid, so the typed stand-off of 0.001 is the one thing to refuse. The
// message has to name the limit, and no feature may be stored.
TEST_F(ScanCommandsTest, RadiusScanRefusesAStandOffBelowTheLimit)
{
    CRadiusScan& dialog = m_area.Radius();
    dialog.OnInitDialog();
    dialog.m_directionIndex = 5;
    dialog.OnTeach();
    for (double deg : {0.0, 45.0, 90.0})
        Touch({std::cos(deg / 57.29577951308232), std::sin(deg / 57.29577951308232), 0.0}, CRadiusScan::kTeachCommand);
    dialog.m_hitsText = "5";
    dialog.m_standOffText = "0.001";
    dialog.OnOK();
    EXPECT_TRUE(m_session.scanFeatures.empty());
    ASSERT_EQ(m_script.MessageBoxes().size(), 1u);
    EXPECT_NE(m_script.MessageBoxes()[0].text.find(".005 inch"), std::string::npos);
}

// In the open dialog: the teach waits for its three touches and, once they make an arc,
// leaves nothing to go and an empty status line; a refused field keeps the dialog open
// with the focus on that field, and nothing is laid down.
TEST_F(ScanCommandsTest, RadiusScanTeachesInTheDialogAndFocusesARefusedField)
{
    using D = CRadiusScan;
    struct Case { const char* name; const char* hits; const char* start; const char* standOff; UINT focus; const char* says; };
    // Each row spoils one field and keeps the others valid. A null start leaves the taught angle
    // in place; typing 90 puts the start on the stop, as the touches run from 0 to 90 degrees.
    const Case cases[] = {
        {"a stand-off below the limit", "5", nullptr, "0.001", D::kStandOffText, ".005 inch"},
        {"fewer than two points", "1", nullptr, "0.1", D::kHitsText, ""},
        {"start on the stop", "5", "90", "0.1", D::kStartText, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The script collects the boxes of all cases, so each case counts from where the one
        // before ended.
        const std::size_t shown = m_script.MessageBoxes().size();
        m_script.OnDialog(D::IDD, [&](CDialogScript& d) {
            d.Select(D::kDirection, 5); // - Z
            d.Click(D::kTeach);
            EXPECT_EQ(m_session.Command(), D::kTeachCommand);
            EXPECT_EQ(m_session.RequiredHits(), 3);
            // All three touches are still to go after Teach. Once they are in, the count is -1,
            // which means that no touches are asked for, and not 0.
            EXPECT_EQ(m_session.HitsToGo(), 3);
            for (double deg : {0.0, 45.0, 90.0})
                Touch({5 + 2 * std::cos(deg / 57.29577951308232), 5 + 2 * std::sin(deg / 57.29577951308232), 1.0},
                      D::kTeachCommand);
            EXPECT_EQ(m_session.HitsToGo(), -1);
            EXPECT_EQ(m_status.m_text, "");
            EXPECT_TRUE(d.IsVisible(IDOK)) << "taught";
            // The refused field is typed first, so that the focus is elsewhere until OK.
            std::vector<std::pair<UINT, const char*>> typed = {{D::kHitsText, c.hits}, {D::kStandOffText, c.standOff}};
            if (c.start)
                typed.emplace_back(D::kStartText, c.start);
            std::stable_partition(typed.begin(), typed.end(), [&](const auto& t) { return t.first == c.focus; });
            for (const auto& [id, text] : typed)
                d.Type(id, text);
            // Guards the check after OK: if the focus were on the field already, finding it there
            // would prove nothing.
            EXPECT_NE(d.FocusId(), c.focus);
            d.Click(IDOK);
            EXPECT_TRUE(d.IsOpen());
            EXPECT_EQ(d.FocusId(), c.focus);
            d.Click(IDCANCEL);
        });
        ASSERT_TRUE(m_area.OnCommand(cmd::kAutoRadiusScan));
        EXPECT_TRUE(m_script.Errors().empty());
        ASSERT_EQ(m_script.MessageBoxes().size(), shown + 1);
        EXPECT_NE(m_script.MessageBoxes().back().text.find(c.says), std::string::npos) << m_script.LastMessage();
        EXPECT_TRUE(m_session.scanFeatures.empty());
    }
}

// The fields are checked together before anything is sent, so one bad speed holds back the probe
// diameter, all the codes and the stored settings.
TEST_F(ScanCommandsTest, AnalogueSetupSendsNothingForAFieldOutOfItsBand)
{
    CSP600_2DScan setup(m_ctx);
    setup.OnInitDialog();
    setup.m_speedText = "1500"; // inches per second: far beyond the probe
    setup.OnOK();
    EXPECT_TRUE(m_motion.scanCodes.empty());
    EXPECT_TRUE(m_motion.probeDiameters.empty());
    EXPECT_EQ(m_script.MessageBoxes().size(), 1u);
    EXPECT_EQ(GetProfileInt("SP600", "Scan Step Count", -1), -1); // nothing stored

    // The same object is used again with valid fields, as when the operator corrects the entry and
    // presses OK a second time.
    setup.m_speedText = "0.5";
    setup.m_stepText = "0.04";
    setup.m_countText = "3";
    setup.m_pitchIndex = 2;
    setup.OnOK();
    EXPECT_EQ(m_motion.probeDiameters.size(), 1u);
    // The order is speed, pitch, step, count and tip. Pitch index 2 gives 202, a count of 3 gives
    // 403, and tip 0 gives 2000. The start code is not among them yet.
    EXPECT_EQ(m_motion.scanCodes, (std::vector<short>{1013, 202, 301, 403, 2000}));
    EXPECT_EQ(GetProfileInt("SP600", "Scan Step Count", -1), 3);
    // No command was current: the scan starts in the approach direction (+Y).
    EXPECT_EQ(m_session.Command(), cmd::kSp600ScanComplete);
    // Sent by a separate call, as the area does once the dialog has closed. Approach 1 makes it
    // 11.
    setup.SendStartCode();
    EXPECT_EQ(m_motion.scanCodes.back(), 11);
}

TEST_F(ScanCommandsTest, AnalogueSetupTakesTheProbeDiameterWithOrWithoutItsUnit)
{
    // The edit shows the diameter with its unit; "2,03mm" was sent as 2 mm and "x" as 0.
    struct Case {
        const char* text;
        bool metric;
        double sentMm; // < 0: refused, nothing sent
    };
    // Both unit systems end in millimetres: 0.08 inch times 25.4 is 2.032. The unit may be missing
    // or be the one shown, with blanks around the number, but a decimal comma or another spelling
    // of the unit is refused.
    const Case cases[] = {
        {"0.08000\"", false, 2.032}, {"0.08", false, 2.032}, {"2.0320mm", true, 2.032}, {" 2.5 ", true, 2.5},
        {"2,03mm", true, -1},         {"x", false, -1},       {"0.08in", false, -1},     {"", true, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        g_formatFlags.SetFormat(formatbit::kMetric, c.metric);
        m_motion.probeDiameters.clear();
        m_motion.scanCodes.clear();
        const std::size_t shown = m_script.MessageBoxes().size();
        CSP600_2DScan setup(m_ctx);
        setup.OnInitDialog();
        // Speed and step are given in the units of the case, so that they are valid and only the
        // diameter can be the cause of a refusal.
        setup.m_speedText = c.metric ? "13" : "0.5";
        setup.m_stepText = c.metric ? "1" : "0.04";
        setup.m_countText = "3";
        setup.m_probeDiameterText = c.text;
        setup.OnOK();
        if (c.sentMm < 0) {
            EXPECT_TRUE(m_motion.probeDiameters.empty());
            EXPECT_TRUE(m_motion.scanCodes.empty());
            ASSERT_EQ(m_script.MessageBoxes().size(), shown + 1);
            EXPECT_EQ(m_script.MessageBoxes().back().text, "Please enter a number.");
        } else {
            ASSERT_EQ(m_motion.probeDiameters.size(), 1u);
            EXPECT_NEAR(m_motion.probeDiameters[0], c.sentMm, 1e-9);
            EXPECT_EQ(m_script.MessageBoxes().size(), shown);
        }
    }
    // The unit flag is global; left on metric it would change how later tests read their lengths.
    g_formatFlags.ClearFormat(formatbit::kMetric);
}

// Goes through the whole 3-D set-up. The operator captures the end first and then the start, while
// the controller gets the start first; the two positions have different X values, so an exchange
// would show.
TEST_F(ScanCommandsTest, ThreeDSetupCapturesTheEndsThenSendsThemAndStartsTheScan)
{
    using D = CSP600_3DScanning;
    bool enabled = false;
    ASSERT_TRUE(m_area.OnUpdateCommand(cmd::kSp600ThreeDScan, enabled));
    EXPECT_TRUE(enabled);
    const double end[3] = {12.0, 10.4, 2.0625};
    const double start[3] = {9.0, 10.4, 2.0625};
    m_script.OnDialog(D::IDD, [&](CDialogScript& d) {
        EXPECT_EQ(d.Text(D::kSpeed), "1.00");
        EXPECT_TRUE(d.ShowsWholeText(D::kPrompt)) << "the opening prompt: " << d.Text(D::kPrompt);
        d.Click(D::kStartSetup);
        EXPECT_EQ(m_session.Command(), D::kCaptureEnd);
        EXPECT_EQ(m_status.m_text, "Capture the End Point");
        // The session is waiting for the end point, so a capture reported as the start must not
        // tick its box or move the set-up on.
        m_area.OnScanTouch(D::kCaptureStart, start); // not asked for yet: nothing happens
        EXPECT_EQ(d.GetCheck(D::kStartCaptured), BST_UNCHECKED);
        m_area.OnScanTouch(D::kCaptureEnd, end);
        EXPECT_EQ(d.GetCheck(D::kStopCaptured), BST_CHECKED);
        EXPECT_EQ(m_session.Command(), D::kCaptureStart);
        EXPECT_EQ(m_status.m_text, "Capture Start Point");
        m_area.OnScanTouch(D::kCaptureStart, start);
        EXPECT_EQ(d.GetCheck(D::kStartCaptured), BST_CHECKED);
        EXPECT_EQ(m_status.m_text, d.Text(D::kPrompt)) << "the start point is no longer asked for";
        EXPECT_TRUE(d.ShowsWholeText(D::kPrompt)) << d.Text(D::kPrompt);
        // Both points are captured by now, so the speed alone stands in the way. The positions
        // must not go out before it has passed.
        d.Type(D::kSpeed, "900"); // beyond the probe: refused, nothing sent
        d.Click(IDOK);
        EXPECT_TRUE(d.IsOpen());
        EXPECT_TRUE(m_motion.calls.empty());
        d.Type(D::kSpeed, "0.5");
        d.Click(IDOK);
    });
    ASSERT_TRUE(m_area.OnCommand(cmd::kSp600ThreeDScan));
    EXPECT_TRUE(m_script.Errors().empty());
    ASSERT_EQ(m_motion.calls.size(), 2u);
    const double mm = 25.4;
    EXPECT_EQ(m_motion.calls[0].kind, testsupport::FakeMotionService::Call::kScanPosition);
    // The positions are sent in millimetres: X 9.0 becomes 228.6. The tags tell them apart, -997
    // for the start and -998 for the end.
    EXPECT_EQ(m_motion.calls[0].point, (std::vector<double>{9.0 * mm, 10.4 * mm, 2.0625 * mm}));
    EXPECT_EQ(m_motion.calls[0].tag, -997.0);
    EXPECT_EQ(m_motion.calls[1].point, (std::vector<double>{12.0 * mm, 10.4 * mm, 2.0625 * mm}));
    EXPECT_EQ(m_motion.calls[1].tag, -998.0);
    // Tip 0, then the speed, then the 3-D start code. The start has to be last, for the scan
    // begins with it.
    EXPECT_EQ(m_motion.scanCodes, (std::vector<short>{2000, 1013, 40}));
    ASSERT_EQ(m_motion.analogueScans.size(), 1u);
    EXPECT_TRUE(m_motion.analogueScans[0].threeD);
    EXPECT_EQ(m_motion.analogueScans[0].speedCode, 1013);
    // The set-up handed to the motion service keeps the end in inches as captured, 12.0, while the
    // controller was sent 304.8.
    EXPECT_EQ(m_motion.analogueScans[0].end[0], 12.0);
    EXPECT_EQ(m_session.Command(), cmd::kSp600ScanComplete);
    EXPECT_EQ(GetProfileString("SP600", "Scan Speed", "absent"), "0.5000");
}

// Two ways out of the dialog without a scan. The failed readiness leaves it open, and Cancel then
// has to end the capture that Start Setup began.
TEST_F(ScanCommandsTest, ThreeDSetupSendsNothingWhenTheMachineIsNotMadeReadyOrOnCancel)
{
    using D = CSP600_3DScanning;
    m_motion.ready = false;
    m_script.OnDialog(D::IDD, [](CDialogScript& d) {
        d.Click(IDOK); // the operator cancelled the homing prompt: the dialog stays
        EXPECT_TRUE(d.IsOpen());
        d.Click(D::kStartSetup);
        d.Click(IDCANCEL);
    });
    ASSERT_TRUE(m_area.OnCommand(cmd::kSp600ThreeDScan));
    EXPECT_TRUE(m_script.Errors().empty());
    // One check only, from OK; neither starting the capture nor cancelling asks for a ready
    // machine.
    EXPECT_EQ(m_motion.readinessChecks, 1);
    EXPECT_TRUE(m_motion.calls.empty());
    EXPECT_TRUE(m_motion.scanCodes.empty());
    EXPECT_TRUE(m_motion.analogueScans.empty());
    EXPECT_EQ(m_session.Command(), 0) << "the capture under way ends";
    // The speed is kept only after a successful OK, so the setting is still missing.
    EXPECT_EQ(GetProfileString("SP600", "Scan Speed", "absent"), "absent");
}

TEST_F(ScanCommandsTest, ARecordedThreeDScanIsSentAgainInARun)
{
    ent_tp entry;
    entry.m_kind = Kind::Line;
    entry.m_subtype = 521;
    entry.m_constructionCode = 825;
    entry.m_hitCount = 42;
    // The tip recorded with the feature, not the current one, must be sent: 2000 plus 3 gives
    // 2003.
    entry.m_probeNumber = 3;
    entry.m_attributes = new CDataArray;
    // Start and end together make this a 3-D scan for ReplayAnalogueScan; the 2-D test below
    // leaves the end out.
    entry.m_attributes->SetTriple(attr::kAnalogueScanStart, attr::kAnalogueScanStart, 1.0, 2.0, 3.0);
    entry.m_attributes->SetTriple(attr::kAnalogueScanEnd, attr::kAnalogueScanEnd, 4.0, 5.0, 6.0);
    entry.m_attributes->SetScalar(attr::kAnalogueScanSpeed, 1020);
    SetRunning(m_run.context, true);
    // Both are needed, the run's DCC phase and a DCC machine. Without them the operator would be
    // asked instead.
    m_run.Context().dccPhase = true;
    EXPECT_EQ(m_area.ReplayStep(entry), StepReplay::kWaiting);
    // Just the two scan positions: the entry has no motion path, so no approach moves come before
    // them.
    ASSERT_EQ(m_motion.calls.size(), 2u);
    EXPECT_EQ(m_motion.calls[0].point, (std::vector<double>{1.0 * 25.4, 2.0 * 25.4, 3.0 * 25.4}));
    EXPECT_EQ(m_motion.calls[1].tag, -998.0);
    EXPECT_EQ(m_motion.scanCodes, (std::vector<short>{2003, 1020, 40}));
    ASSERT_EQ(m_motion.analogueScans.size(), 1u);
    EXPECT_EQ(m_motion.analogueScans[0].pointLimit, AnalogueScanSetup().pointLimit)
        << "the controller's end of the scan closes it, not the recorded count";
    EXPECT_EQ(m_session.Command(), 825);

    // Not made ready: nothing goes out and the run stops.
    m_motion.ready = false;
    m_motion.calls.clear();
    m_motion.scanCodes.clear();
    EXPECT_EQ(m_area.ReplayStep(entry), StepReplay::kFailed);
    EXPECT_TRUE(m_motion.calls.empty());
    EXPECT_TRUE(m_motion.scanCodes.empty());
    SetRunning(m_run.context, false);
    m_run.Context().dccPhase = false;
}

// An analogue scan a run cannot send again (no set-up kept, or no DCC) never leaves the run
// waiting for points: the operator skips it or ends the run.
TEST_F(ScanCommandsTest, AnAnalogueScanARunCannotSendAskToSkipInsteadOfWaiting)
{
    struct Case { const char* name; bool setupKept; int dcc; int answer; StepReplay result; };
    // In the first two rows only the answer differs, and with it the result. The third has a
    // complete set-up and still asks, because a run that does not drive the machine cannot send
    // it.
    const Case cases[] = {
        {"no set-up kept, skipped", false, 1, IDYES, StepReplay::kDone},
        {"no set-up kept, run ended", false, 1, IDNO, StepReplay::kFailed},
        {"manual run, skipped", true, 0, IDYES, StepReplay::kDone},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ent_tp entry;
        entry.m_kind = Kind::Line;
        entry.m_subtype = 521;
        entry.m_constructionCode = 825;
        entry.m_hitCount = 42;
        entry.m_attributes = new CDataArray;
        entry.m_attributes->AddScalar(825, 0.0);
        if (c.setupKept) {
            // A start without an end, plus the two 2-D triples: all that the replay needs, so only
            // the missing DCC phase stands in its way.
            entry.m_attributes->SetTriple(attr::kAnalogueScanStart, attr::kAnalogueScanStart, 1.0, 2.0, 3.0);
            entry.m_attributes->SetTriple(attr::kAnalogueTwoDSetup, attr::kAnalogueTwoDSetup, 0, 2.0, 1025);
            entry.m_attributes->SetTriple(attr::kAnalogueTwoDCodes, attr::kAnalogueTwoDCodes, 200, 301, 401);
        }
        SetRunning(m_run.context, true);
        m_run.Context().dccPhase = c.dcc;
        const std::size_t shown = m_script.MessageBoxes().size();
        // The answer is laid ready beforehand, since the message box is put up and answered within
        // ReplayStep.
        m_script.AnswerMessageBox(c.answer);
        EXPECT_EQ(m_area.ReplayStep(entry), c.result);
        ASSERT_EQ(m_script.MessageBoxes().size(), shown + 1);
        EXPECT_NE(m_script.LastMessage().find("Feature"), std::string::npos) << m_script.LastMessage();
        EXPECT_TRUE(m_motion.scanCodes.empty());
        // The session must not be left waiting for the end of an analogue scan that was never
        // started.
        EXPECT_NE(m_session.Command(), 825);
    }
    SetRunning(m_run.context, false);
    m_run.Context().dccPhase = false;
}

TEST_F(ScanCommandsTest, ARecordedTwoDScanIsSentAgainFromWhereItStarted)
{
    ent_tp entry;
    entry.m_kind = Kind::Line;
    entry.m_subtype = 521;
    entry.m_constructionCode = 825;
    entry.m_hitCount = 42;
    entry.m_probeNumber = 3;
    entry.m_attributes = new CDataArray;
    entry.m_attributes->AddScalar(825, 0.0);
    // With no end position recorded, the replay turns to the 2-D set-up kept in the next two
    // triples: approach, diameter in millimetres and speed code, then the pitch, step and count
    // codes.
    entry.m_attributes->SetTriple(attr::kAnalogueScanStart, attr::kAnalogueScanStart, 9.5, 12.0, 1.0);
    entry.m_attributes->SetTriple(attr::kAnalogueTwoDSetup, attr::kAnalogueTwoDSetup, 2, 2.032, 1025);
    entry.m_attributes->SetTriple(attr::kAnalogueTwoDCodes, attr::kAnalogueTwoDCodes, 201, 301, 403);
    SetRunning(m_run.context, true);
    m_run.Context().dccPhase = true;
    EXPECT_EQ(m_area.ReplayStep(entry), StepReplay::kWaiting);
    ASSERT_FALSE(m_motion.calls.empty());
    // An ordinary move in the recorded units, so 9.5 stays 9.5. The 3-D scan's positions are
    // multiplied by 25.4 instead.
    EXPECT_EQ(m_motion.calls[0].point, (std::vector<double>{9.5, 12.0, 1.0})) << "back to its start, inches";
    // The same order as on OK in the set-up dialog, with the recorded tip 3 as 2003, and the start
    // code behind it: approach 2 gives 12.
    EXPECT_EQ(m_motion.scanCodes, (std::vector<short>{1025, 201, 301, 403, 2003, 12})) << "-X starts with 12";
    ASSERT_EQ(m_motion.analogueScans.size(), 1u);
    EXPECT_TRUE(m_motion.analogueScans[0].twoD);
    EXPECT_EQ(m_session.Command(), 825);
    SetRunning(m_run.context, false);
    m_run.Context().dccPhase = false;
}

TEST_F(ScanCommandsTest, BoundaryTeachKeepsTheTypedGridAndStartsItsCornersOver)
{
    // The grid typed before Teach was written over with the stored one when the fourth
    // corner came in; a new Teach went on showing the corners of the one before.
    C4PtScan& dialog = m_area.Boundary();
    m_area.SetActiveDialog(&dialog);
    std::string gridAfterTeach;
    std::string cornerX;
    std::string cornerY;
    std::vector<std::string> cornerAfterNewTeach;
    // Two teaches in one opening: a complete one after typing the grid, and a second one that
    // stops after its first corner.
    m_script.OnDialog(C4PtScan::IDD, [&](CDialogScript& d) {
        d.Type(C4PtScan::kGridText, "0.3");
        d.Click(C4PtScan::kTeach);
        for (Vec3 p : {Vec3{1, 2, 1}, Vec3{3, 2, 1}, Vec3{3, 4, 1}, Vec3{1, 4, 1}})
            Touch(p, CScanSubClass::kTeachCorners);
        gridAfterTeach = d.Text(C4PtScan::kGridText);
        cornerX = d.Text(C4PtScan::kCornerX);
        cornerY = d.Text(C4PtScan::kCornerY);
        d.Click(C4PtScan::kTeach);
        // One corner makes no boundary yet, so the fields must show zeros: neither the corners of
        // the first teach nor this single touch.
        Touch(Vec3{7, 7, 1}, CScanSubClass::kTeachCorners);
        cornerAfterNewTeach = {d.Text(C4PtScan::kCornerX), d.Text(C4PtScan::kCornerY)};
        d.Click(IDCANCEL);
    });
    dialog.RunModal();
    EXPECT_TRUE(m_script.Errors().empty());
    EXPECT_EQ(gridAfterTeach, "0.3");
    EXPECT_DOUBLE_EQ(dialog.m_gridDistance, 0.3);
    EXPECT_EQ(dialog.m_cornerChoice, 0);
    EXPECT_FALSE(dialog.m_taught) << "the second Teach starts over";
    // Corner #1 of the taught boundary, whichever of the four it is.
    EXPECT_TRUE((cornerX == "1.0000" || cornerX == "3.0000") && (cornerY == "2.0000" || cornerY == "4.0000"))
        << cornerX << " " << cornerY;
    EXPECT_EQ(cornerAfterNewTeach, (std::vector<std::string>{"0.0000", "0.0000"}));

    // Opened again after that cancelled teach: no corner of the earlier boundary.
    std::vector<std::string> cornerOnReopen;
    // Opens the same object again. The grid is kept, now shown with four decimals, but the
    // broken-off teach must not bring the old corners back.
    m_script.OnDialog(C4PtScan::IDD, [&](CDialogScript& d) {
        cornerOnReopen = {d.Text(C4PtScan::kCornerX), d.Text(C4PtScan::kCornerY)};
        EXPECT_EQ(d.Text(C4PtScan::kGridText), "0.3000") << "the grid is kept from one opening to the next";
        d.Click(IDCANCEL);
    });
    dialog.RunModal();
    EXPECT_EQ(cornerOnReopen, (std::vector<std::string>{"0.0000", "0.0000"}));
}

// The two analogue set-ups keep one scan speed: what the 2-D one keeps the 3-D one shows,
// and in either a refused speed keeps the dialog open with the focus on the speed.
TEST_F(ScanCommandsTest, AnalogueSetupsShareTheKeptSpeedAndFocusARefusedOne)
{
    using Two = CSP600_2DScan;
    using Three = CSP600_3DScanning;
    // Metric display makes the conversion visible: 12.7 mm/s is 0.5 inch per second, which is what
    // the profile keeps, and the other dialog shows it as 12.70 again.
    g_formatFlags.SetFormat(formatbit::kMetric);
    m_script.OnDialog(Two::IDD, [](CDialogScript& d) {
        // Step and count are filled in validly first, so that the speed is the field refused.
        d.Type(Two::kStep, "1");
        d.Type(Two::kCount, "3");
        d.Type(Two::kSpeed, "900000"); // mm/s, far beyond the probe
        d.Click(IDOK);
        EXPECT_TRUE(d.IsOpen());
        EXPECT_EQ(d.FocusId(), Two::kSpeed);
        d.Type(Two::kSpeed, "12.7");
        d.Click(IDOK);
    });
    // Opened through the area's command, so the speed is stored on the same way as in use, and the
    // second dialog has only the profile to read it from.
    ASSERT_TRUE(m_area.OnCommand(cmd::kSp600TwoDScan));
    EXPECT_EQ(GetProfileString("SP600", "Scan Speed", "absent"), "0.5000");
    m_script.OnDialog(Three::IDD, [](CDialogScript& d) {
        EXPECT_EQ(d.Text(Three::kSpeed), "12.70");
        d.Type(Three::kSpeed, "fast");
        d.Click(IDOK);
        EXPECT_TRUE(d.IsOpen());
        EXPECT_EQ(d.FocusId(), Three::kSpeed);
        d.Click(IDCANCEL);
    });
    ASSERT_TRUE(m_area.OnCommand(cmd::kSp600ThreeDScan));
    EXPECT_TRUE(m_script.Errors().empty());
    // One box for the speed beyond the limit in the 2-D set-up and one for the word in the 3-D
    // set-up; the valid 12.7 brought up none.
    EXPECT_EQ(m_script.MessageBoxes().size(), 2u);
    EXPECT_EQ(GetProfileString("SP600", "Scan Speed", "absent"), "0.5000") << "Cancel keeps nothing";
    g_formatFlags.ClearFormat(formatbit::kMetric);
}
