// The program as the operator meets it, offscreen: start-up with the interface question,
// the main window with its bars and read-outs, the File menu through the command map with
// the dialog driver answering, closing, and a screenshot of the main window.
#include "machine/machine_link.h"
#include "model/feature_fields.h"
#include "model/feature_store.h"
#include "results/results_view.h"
#include "shell/mainframe.h"

#include "devices/controller_table.h"
#include "devices/simulated_machine.h"
#include "machine/controller/jostrel.h"
#include "model/ent_tp.h"
#include "model/global_data.h"
#include "model/option_bits.h"
#include "model/globals.h"
#include "model/hit_source.h"
#include "model/hit_tp.h"
#include "model/main_object.h"
#include "model/text_format.h"
#include "platform/file_io.h"
#include "platform/ob_list.h"
#include "platform/profile.h"
#include "platform/single_instance.h"
#include "platform/string_table.h"
#include "platform/ui/app.h"
#include "platform/ui/dc.h"
#include "platform/ui/gdi_objects.h"
#include "platform/ui/recording_dc.h"
#include "platform/ui/menu.h"
#include "platform/ui/scripted_driver.h"
#include "platform/ui/status_bar.h"
#include "platform/ui/tool_bar.h"
#include "shell/cmm_interface.h"
#include "shell/dro.h"
#include "shell/full_dro.h"
#include "shell/graphic_win.h"
#include "shell/kalvex_app.h"
#include "shell/motor_status.h"
#include "shell/program_files.h"
#include "shell/r_axis.h"
#include "results/result_win.h"
#include "shell/readouts.h"
#include "shell/status_win.h"
#include "controls/window_placement.h"
#include "support/main_frame_test.h"
#include "support/test_paths.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <memory>
#include <vector>

namespace {

namespace fs = std::filesystem;

// The operator's answers to start-up on an empty profile: yes, set the interface up; the
// simulated machine; OK.
void ChooseSimulator(CScriptedDriver& script)
{
    // Queues the answers in the order start-up asks for them, so it has to be called before Start.
    script.AnswerMessageBox(IDYES);
    script.OnDialog(CCmmInterface::kTemplate, [](CDialogScript& d) {
        EXPECT_FALSE(d.IsEnabled(CmmInterfaceButton(10)));
        EXPECT_FALSE(d.IsEnabled(CmmInterfaceButton(15)));
        EXPECT_TRUE(d.IsEnabled(CmmInterfaceButton(16)));
        // Button 16 can be chosen but is not chosen beforehand, so the interface stored afterwards
        // comes from the click below and not from a default.
        EXPECT_EQ(d.GetCheck(CmmInterfaceButton(16)), 0);
        d.Click(CmmInterfaceButton(16));
        d.Click(IDOK);
    });
}

// Runs the whole program against a script of answers. A test queues its answers before the action
// that asks for them; the dialogs then take them in turn.
class CMainWindowTest : public testsupport::MainFrameTest {
protected:
    CMainWindowTest() : MainFrameTest("mainwin") {}
    void TearDown() override
    {
        // The base class closes the program first, so answers used up during closing are counted
        // too. An answer left over means that an expected question never came, and the test fails.
        MainFrameTest::TearDown();
        EXPECT_EQ(m_script.Remaining(), 0u);
    }
    // Start-up as the program runs it, then the start-up command from the event loop,
    // whose new program opens the report header (left with Escape).
    CMainFrame* Start() { return StartProgramAsScripted(); }
    // New opens the report header, so this has to be queued before each choice of New; otherwise
    // the dialog finds no answer waiting.
    void CloseReportHeader()
    {
        m_script.OnDialog(229, [](CDialogScript& d) { d.PressKey(VK_ESCAPE); });
    }

    // Builds a path in the parts folder of the test's own directory, so tests do not touch real
    // programs.
    std::string Part(const std::string& name) const { return m_dir + "/parts/" + name; }

    // Three features through the storing functions, as the measuring code stores them.
    static void StoreFeatures(CMainFrame& frame)
    {
        // The coordinates and radii of the three features are sums of binary fractions, so they
        // are held exactly and the comparison after a save and load can ask for equality instead
        // of a tolerance.
        const double centre[3] = {1.25, -2.5, 0.0};
        const double normal[3] = {0.0, 0.0, 1.0};
        HitBuffer hits;
        // Four hits a quarter turn apart on the circle: (1.625, -2.5), (1.25, -2.125), (0.875,
        // -2.5) and (1.25, -2.875), each 0.375 from the centre.
        for (int i = 0; i < 4; ++i) {
            hit_tp hit;
            hit.m_position[0] = centre[0] + (i == 0 ? 0.375 : i == 2 ? -0.375 : 0.0);
            hit.m_position[1] = centre[1] + (i == 1 ? 0.375 : i == 3 ? -0.375 : 0.0);
            hit.m_approachCode = '5';
            hits.Add(hit);
        }
        const Bitflags measured = Bitflags::Of({formatbit::kBilateral, formatbit::kFromHits});
        CircleFields circleFields;
        circleFields.kind = Kind::Circle;
        circleFields.location = centre;
        circleFields.centre = centre;
        circleFields.normal = normal;
        circleFields.radius = 0.375;
        // A full turn in radians, so the feature is a closed circle and not an arc.
        circleFields.secondAngle = 6.283185307179585;
        circleFields.count = 4;
        circleFields.sizeCode = '2';
        circleFields.creationCode = 'M';
        circleFields.planeCode = '2';
        circleFields.axisCode = '2';
        circleFields.format = measured;
        circleFields.hits = &hits;
        ent_tp* circle = frame.m_store.CreateCircleFeature(circleFields);
        // A fatal assertion leaves this function alone, not the calling test, which then goes on
        // with fewer features; the counts the tests check afterwards show it.
        ASSERT_TRUE(circle);
        // Only the circle gets a label, so the comparison covers a feature with a label of its own
        // next to two without one.
        circle->m_label = "Bore A";
        // Creating a feature does not put it into the program; adding it is a separate step for
        // each of the three.
        frame.m_store.AddFeature(circle);

        const double point[3] = {0.0, 0.0, 0.125};
        Bitflags plain;
        PlaneFields planeFields;
        planeFields.point = point;
        planeFields.normal = normal;
        planeFields.location = point;
        planeFields.creationCode = 'C';
        planeFields.format = plain;
        planeFields.planeCode = '2';
        ent_tp* plane = frame.m_store.CreatePlaneFeature(planeFields);
        ASSERT_TRUE(plane);
        frame.m_store.AddFeature(plane);

        const double radius = 0.5;
        const double sphereCentre[3] = {3.0, 4.0, 5.0};
        SphereFields sphereFields;
        sphereFields.centre = sphereCentre;
        sphereFields.location = sphereCentre;
        sphereFields.radius = radius;
        sphereFields.sizeCode = '6';
        sphereFields.creationCode = 'C';
        sphereFields.format = plain;
        sphereFields.planeCode = '9';
        ent_tp* sphere = frame.m_store.CreateSphereFeature(sphereFields);
        ASSERT_TRUE(sphere);
        frame.m_store.AddFeature(sphere);
        // Writes RECOVER.TMP with the three features in it. The Recover command reads it back
        // later, even after New has emptied the program.
        frame.m_files->SaveRecoveryCopy();
    }
};

// Collects the features that carry a number, leaving out program steps and records such as the
// version record at the head. The pointers still belong to the program and are valid only until it
// is replaced. No program gives an empty list.
std::vector<const ent_tp*> Numbered(const MainObject* program)
{
    std::vector<const ent_tp*> features;
    if (program && program->m_featureList)
        for (POSITION pos = program->m_featureList->GetHeadPosition(); pos;) {
            const auto* f = static_cast<const ent_tp*>(program->m_featureList->GetNext(pos));
            if (f->m_featureNumber > 0 && f->m_kind != Kind::ProgramStep)
                features.push_back(f);
        }
    return features;
}

// Compares two features field by field, including the hits. Numbers are compared exactly, since
// saving and loading must not change a single bit.
void ExpectSameFeature(const ent_tp& a, const ent_tp& b)
{
    EXPECT_EQ(a.m_kind, b.m_kind);
    EXPECT_EQ(a.m_creationCode, b.m_creationCode);
    EXPECT_EQ(a.m_label, b.m_label);
    EXPECT_EQ(a.m_featureNumber, b.m_featureNumber);
    EXPECT_EQ(a.m_uniqueId, b.m_uniqueId);
    EXPECT_EQ(a.m_pcsNumber, b.m_pcsNumber);
    EXPECT_EQ(a.m_planeCode, b.m_planeCode);
    EXPECT_EQ(a.m_axisCode, b.m_axisCode);
    EXPECT_EQ(a.m_hitCount, b.m_hitCount);
    EXPECT_EQ(a.m_probeNumber, b.m_probeNumber);
    EXPECT_EQ(a.m_formatFlags.GetWord(), b.m_formatFlags.GetWord());
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(a.m_location[i], b.m_location[i]);
    // Only the bytes that this kind of feature uses are compared; what lies behind them in the
    // geometry has no meaning for the kind.
    EXPECT_EQ(std::memcmp(a.m_geometry.bytes, b.m_geometry.bytes, static_cast<std::size_t>(GeometryBytesForKind(a.m_kind))), 0);
    // Fatal, because one list without the other would lead to a null pointer in the walk below.
    ASSERT_EQ(a.m_hitList != nullptr, b.m_hitList != nullptr);
    if (a.m_hitList) {
        // Equal counts are required before the walk: the loop watches only the first position, so
        // a shorter second list would be read past its end.
        ASSERT_EQ(a.m_hitList->GetCount(), b.m_hitList->GetCount());
        POSITION pa = a.m_hitList->GetHeadPosition();
        POSITION pb = b.m_hitList->GetHeadPosition();
        while (pa) {
            const auto* ha = static_cast<const hit_tp*>(a.m_hitList->GetNext(pa));
            const auto* hb = static_cast<const hit_tp*>(b.m_hitList->GetNext(pb));
            for (int i = 0; i < 3; ++i)
                EXPECT_EQ(ha->m_position[i], hb->m_position[i]);
        }
    }
}

} // namespace

TEST_F(CMainWindowTest, FirstStartAsksForTheInterfaceAndRunsTheSimulatedMachine)
{
    ChooseSimulator(m_script);
    CMainFrame* frame = Start();
    ASSERT_NE(frame, nullptr);
    ASSERT_FALSE(m_script.MessageBoxes().empty());
    EXPECT_EQ(m_script.MessageBoxes()[0].text, "The CMM interface has not been set.\nDo you want to setup at this time?");
    EXPECT_EQ(GetProfileInt("SYSTEM SETTINGS", "Interface", 0), kSimulatorInterface);
    EXPECT_EQ(GetProfileString("SYSTEM SETTINGS", "Version"), "500000001.0");

    ASSERT_NE(frame->m_jostrel, nullptr);
    // The cast succeeds only for the simulator, which proves that the choice in the dialog decided
    // which controller was made.
    EXPECT_NE(dynamic_cast<CSimulatedMachine*>(frame->m_jostrel->GetControl()), nullptr);
    EXPECT_EQ(g_jostrel, frame->m_jostrel);
    EXPECT_EQ(frame->GetWindowText(), LoadString(101));
    ASSERT_NE(frame->m_statusWin, nullptr);
    EXPECT_EQ(frame->m_statusWin->GetDlgCtrlID(), 6);
    ASSERT_NE(frame->GetDlgItem(7), nullptr);
    EXPECT_EQ(frame->m_graphicWin->GetDlgCtrlID(), 8);
    EXPECT_EQ(frame->m_graphicWin->GetWindowText(), "Graphic Window");
    // Each bar is looked up by id, and a missing one is named in the failure.
    for (UINT bar : {879u, 308u, 310u, 312u, 314u, 316u, 792u, 840u, static_cast<UINT>(AFX_IDW_STATUS_BAR)})
        EXPECT_NE(frame->GetControlBar(bar), nullptr) << bar;
    auto* status = dynamic_cast<CStatusBar*>(frame->GetControlBar(AFX_IDW_STATUS_BAR));
    ASSERT_NE(status, nullptr);
    EXPECT_EQ(status->GetCount(), 6);
    EXPECT_EQ(status->GetItemID(1), 51u);
    EXPECT_EQ(status->GetItemID(2), 737u);

    // The start-up command made the first, empty program.
    ASSERT_NE(frame->m_store.Program(), nullptr);
    // Empty means without features: a new program already holds a version record at the head of
    // its list.
    EXPECT_EQ(static_cast<const ent_tp*>(frame->m_store.Program()->m_featureList->GetHead())->m_kind, Kind::Version);
    EXPECT_EQ(frame->m_statusWin->GetStatusText(), "Kalvex Ready...");
}

TEST_F(CMainWindowTest, DecliningTheInterfaceQuestionEndsWithoutAWindow)
{
    // Answering No ends the start before any dialog opens, so no dialog step is queued.
    m_script.AnswerMessageBox(IDNO);
    EXPECT_EQ(Start(), nullptr);
    EXPECT_EQ(theApp.m_pMainWnd, nullptr);
    // The default of 99 tells a missing entry from a stored one: getting 99 back proves that
    // nothing was written.
    EXPECT_EQ(GetProfileInt("SYSTEM SETTINGS", "Interface", 99), 99);

    // OK with no interface chosen stores -1 and ends as well; the next start asks again.
    m_script.AnswerMessageBox(IDYES);
    m_script.OnDialog(CCmmInterface::kTemplate, [](CDialogScript& d) { d.Click(IDOK); });
    EXPECT_EQ(Start(), nullptr);
    EXPECT_EQ(GetProfileInt("SYSTEM SETTINGS", "Interface", 99), -1);
    // The stored -1 counts as not set, so the third start asks the question again and can succeed.
    ChooseSimulator(m_script);
    EXPECT_NE(Start(), nullptr);
}

TEST_F(CMainWindowTest, AnInterfaceWithoutAControllerIsReportedAndAskedAgainNextTime)
{
    // A stored interface skips the set-up question, so this start goes straight to looking for a
    // controller, and none registers for 5.
    WriteProfileInt("SYSTEM SETTINGS", "Interface", 5);
    EXPECT_EQ(Start(), nullptr);
    ASSERT_EQ(m_script.MessageBoxes().size(), 1u);
    EXPECT_EQ(m_script.MessageBoxes()[0].text, "The Interface Controller did not register");
    EXPECT_EQ(m_script.MessageBoxes()[0].caption, "AutoReg Error");
    // The failed choice is overwritten with -1. Without that, each start would end with the same
    // error and the operator could not choose another interface.
    EXPECT_EQ(GetProfileInt("SYSTEM SETTINGS", "Interface", 99), -1);

    m_script.AnswerMessageBox(IDNO);
    EXPECT_EQ(Start(), nullptr);
    EXPECT_EQ(m_script.MessageBoxes().back().text,
              "The CMM interface has not been set.\nDo you want to setup at this time?");
}

TEST_F(CMainWindowTest, ASecondStartEndsSilently)
{
    WriteProfileInt("SYSTEM SETTINGS", "Interface", kSimulatorInterface);
    // The test holds the lock itself and so plays the part of a program that is already running.
    CSingleInstanceLock first;
    ASSERT_TRUE(first.Acquire(kInstanceLockName));
    EXPECT_EQ(Start(), nullptr);
    EXPECT_TRUE(m_script.MessageBoxes().empty());
    // The version entry is still missing, so the second start ended before it wrote to the
    // profile.
    EXPECT_EQ(GetProfileString("SYSTEM SETTINGS", "Version", "none"), "none");
}

TEST_F(CMainWindowTest, StoreSaveNewOpenThroughTheMenu)
{
    ChooseSimulator(m_script);
    CMainFrame* frame = Start();
    ASSERT_NE(frame, nullptr);
    EXPECT_FALSE(CScriptedDriver::MenuItemEnabled(*frame, 57604)) << "Save As needs a feature";
    StoreFeatures(*frame);
    // Copies are kept because New and Open replace the program that the pointers from Numbered
    // lead into.
    std::vector<std::unique_ptr<ent_tp>> expected;
    for (const ent_tp* f : Numbered(frame->m_store.Program()))
        expected.push_back(std::make_unique<ent_tp>(*f));
    ASSERT_EQ(expected.size(), 3u);
    EXPECT_TRUE(fs::exists(Part("RECOVER.TMP")));

    EXPECT_TRUE(CScriptedDriver::MenuItemEnabled(*frame, 57603));
    // The name is given without an extension; the file that appears is bracket.PDX.
    m_script.ChooseFile(Part("bracket"));
    ASSERT_TRUE(CScriptedDriver::ChooseMenuItem(*frame, 57603));
    EXPECT_TRUE(fs::exists(Part("bracket.PDX")));
    EXPECT_FALSE(CScriptedDriver::MenuItemEnabled(*frame, 57603)) << "a saved program keeps Save greyed";
    EXPECT_TRUE(CScriptedDriver::MenuItemEnabled(*frame, 57604));
    // The title shows a path of up to 40 characters in full. A longer one keeps its last 40 behind
    // three dots, so a path of 50 characters shows as 43.
    const std::string shown = Part("bracket.PDX").size() <= 40 ? Part("bracket.PDX")
                                                               : "..." + Part("bracket.PDX").substr(Part("bracket.PDX").size() - 40);
    EXPECT_EQ(frame->GetWindowText(), LoadString(101) + " < " + shown + " >");
    // The recent-file entry now stands in the File menu.
    ASSERT_TRUE(frame->GetMenu());
    EXPECT_EQ(frame->GetMenu()->GetMenuString(57616, MF_BYCOMMAND).substr(0, 3), "&1 ");

    CloseReportHeader();
    // No save question is queued: the program was just saved and counts as unchanged, so New asks
    // nothing.
    ASSERT_TRUE(CScriptedDriver::ChooseMenuItem(*frame, 57600));
    EXPECT_TRUE(Numbered(frame->m_store.Program()).empty());
    EXPECT_EQ(frame->GetWindowText(), LoadString(101));

    m_script.ChooseFile(Part("bracket.PDX"));
    ASSERT_TRUE(CScriptedDriver::ChooseMenuItem(*frame, 57601));
    const std::vector<const ent_tp*> loaded = Numbered(frame->m_store.Program());
    // Fatal, since the loop below uses the same index for both lists.
    ASSERT_EQ(loaded.size(), expected.size());
    for (std::size_t i = 0; i < loaded.size(); ++i) {
        SCOPED_TRACE(i);
        ExpectSameFeature(*loaded[i], *expected[i]);
    }

    // Recover brings back the program as it stood at the last change. The program just
    // opened is unchanged, so New asks nothing about saving it.
    CloseReportHeader();
    ASSERT_TRUE(CScriptedDriver::ChooseMenuItem(*frame, 57600));
    ASSERT_TRUE(CScriptedDriver::ChooseMenuItem(*frame, 10014));
    EXPECT_EQ(Numbered(frame->m_store.Program()).size(), 3u);
    // A recovered program counts as changed, unlike one opened from a file, so closing it will ask
    // whether to save.
    EXPECT_EQ(frame->m_store.Program()->m_modified, 1);
}

TEST_F(CMainWindowTest, DamagedFileLeavesTheOpenProgram)
{
    ChooseSimulator(m_script);
    CMainFrame* frame = Start();
    ASSERT_NE(frame, nullptr);
    StoreFeatures(*frame);
    // The address is remembered so that the test can tell the original program from an equal one
    // loaded in its place.
    MainObject* program = frame->m_store.Program();
    std::vector<std::uint8_t> damaged(100, 0);
    // The two bytes form one number, low byte first: 0x270F is 39 times 256 plus 15, which is
    // 9999. The rest of the file is zero.
    damaged[2] = 0x0F; // highest PCS 9999
    damaged[3] = 0x27;
    WriteFileAtomically(Part("damaged.PDX"), damaged);

    // The order matters: the question about the unsaved program comes first, then the file choice,
    // then the error message.
    m_script.AnswerMessageBox(IDNO); // keep the open program unsaved
    m_script.ChooseFile(Part("damaged.PDX"));
    m_script.AnswerMessageBox(IDOK);
    ASSERT_TRUE(CScriptedDriver::ChooseMenuItem(*frame, 57601));
    EXPECT_EQ(m_script.LastMessage(), Part("damaged.PDX") + "\nThe file is damaged or is not an inspection file.");
    // The same address means that the file was judged before the open program was given up.
    // Answering No to saving did not cost the operator the features.
    EXPECT_EQ(frame->m_store.Program(), program);
    EXPECT_EQ(Numbered(frame->m_store.Program()).size(), 3u);
    // Trying to open a bad file must not alter it, so its bytes are compared with what was
    // written.
    EXPECT_EQ(ReadFileBytes(Part("damaged.PDX")), damaged);
}

TEST_F(CMainWindowTest, CancelInTheExitQuestionKeepsTheWindow)
{
    ChooseSimulator(m_script);
    CMainFrame* frame = Start();
    ASSERT_NE(frame, nullptr);
    StoreFeatures(*frame);
    // Cancel has to be honoured before anything is torn down: the window and the three features
    // are checked right after it.
    m_script.AnswerMessageBox(IDCANCEL);
    ASSERT_TRUE(CScriptedDriver::ChooseMenuItem(*frame, 57665));
    EXPECT_EQ(m_script.LastMessage(), "Save File Before Exit?");
    ASSERT_NE(frame->GetSafeHwnd(), nullptr);
    EXPECT_EQ(Numbered(frame->m_store.Program()).size(), 3u);

    // No: the window goes, the placement and settings are kept.
    m_script.AnswerMessageBox(IDNO);
    ASSERT_TRUE(CScriptedDriver::ChooseMenuItem(*frame, 57665));
    // The frame object outlives its window here, so its handle and its program can still be read:
    // both are gone.
    EXPECT_EQ(frame->GetSafeHwnd(), nullptr);
    EXPECT_EQ(frame->m_store.Program(), nullptr);
    CWindowPlacement placement;
    EXPECT_TRUE(ReadWindowPlacement(placement, "Settings", "WindowPos"));
    EXPECT_FALSE(GetProfileString("SYSTEM SETTINGS", "cflags").empty());
}

TEST_F(CMainWindowTest, LargeReadoutOptionPicksTheBars)
{
    WriteProfileInt("SYSTEM SETTINGS", "Interface", kSimulatorInterface);
    for (bool large : {false, true}) {
        SCOPED_TRACE(large);
        // The loop starts the program twice in one process. Ending it and resetting the globals
        // makes the second start read its options from the profile instead of finding those of the
        // first.
        theApp.ExitInstance();
        ResetProgramGlobals();
        WriteProfileString("SYSTEM SETTINGS", "Default Inspection Dir", m_dir + "/parts/");
        // Default options, to which the second round adds just the large read-out bit, so nothing
        // else differs between the two starts.
        const CMMflags options;
        WriteProfileInt("SYSTEM SETTINGS", "cflags",
                        static_cast<int>(large ? options.GetWord() | CMMflags::kLargeReadout : options.GetWord()));
        CMainFrame* frame = Start();
        ASSERT_NE(frame, nullptr);
        // Exactly one of the bars 792 and 879 shows, depending on the option. Comparing with FALSE
        // turns the BOOL into a bool that can be matched with large.
        EXPECT_EQ(frame->GetControlBar(792)->IsWindowVisible() != FALSE, large);
        EXPECT_EQ(frame->GetControlBar(879)->IsWindowVisible() != FALSE, !large);
        // Ctrl+D never opens the on-screen DRO with the large read-out.
        ASSERT_TRUE(CScriptedDriver::ChooseMenuItem(*frame, 10141));
        EXPECT_EQ(g_dro != nullptr, !large);
        EXPECT_EQ(g_droOn, !large);
    }
}

TEST_F(CMainWindowTest, ShortWindowPlacementIsIgnored)
{
    WriteProfileInt("SYSTEM SETTINGS", "Interface", kSimulatorInterface);
    // Eight numbers where a full placement has ten. The window must still open and be visible
    // instead of taking a half-read rectangle.
    WriteProfileString("Settings", "WindowPos", "0,1,-1,-1,-1,-1,40,50");
    CMainFrame* frame = Start();
    ASSERT_NE(frame, nullptr);
    EXPECT_TRUE(frame->IsWindowVisible());
    theApp.ExitInstance();
    // The last four numbers are left, top, right and bottom: 840 less 40 gives the width of 800,
    // and 650 less 50 the height of 600.
    WriteProfileString("Settings", "WindowPos", "0,1,-1,-1,-1,-1,40,50,840,650");
    frame = Start();
    ASSERT_NE(frame, nullptr);
    CRect rect;
    frame->GetWindowRect(&rect);
    EXPECT_EQ(rect.Width(), 800);
    EXPECT_EQ(rect.Height(), 600);
}

TEST_F(CMainWindowTest, PositionReportsReachTheReadouts)
{
    WriteProfileInt("SYSTEM SETTINGS", "Interface", kSimulatorInterface);
    CMainFrame* frame = Start();
    ASSERT_NE(frame, nullptr);
    ASSERT_TRUE(CScriptedDriver::ChooseMenuItem(*frame, 10141));
    ASSERT_NE(g_dro, nullptr);
    // Sets the axes to 1.5, 3.0 and 4.5. The read-outs take the position from this global; the
    // argument of UpdateReadouts is the table angle, which ends up in the dial.
    for (int i = 0; i < 3; ++i)
        g_machinePosition[i] = 1.5 * (i + 1);
    frame->m_readouts->UpdateReadouts(12.5);
    EXPECT_EQ(g_dro->m_values[0], "1.500");
    EXPECT_EQ(g_dro->m_values[2], "4.500");
    EXPECT_EQ(g_dro->GetDlgItemText(2141), "4.500");
    EXPECT_EQ(frame->m_statusWin->GetDial()->GetTableAngle(), 12.5);
    // Choosing "4" in the read-out's menu keeps four decimals.
    g_dro->SendMessage(WM_COMMAND, 40217);
    EXPECT_EQ(g_dro->m_values[0], "1.5000");
    EXPECT_EQ(GetProfileInt("SYSTEM SETTINGS", "DRO", 0), 4);
}

// A read-out opened, or the large read-out switched on, while the machine stands still shows
// where the probe stands, and opening it leaves the machine position alone.
TEST_F(CMainWindowTest, ReadoutsOpenOnTheStandingPosition)
{
    WriteProfileInt("SYSTEM SETTINGS", "Interface", kSimulatorInterface);
    CMainFrame* frame = Start();
    ASSERT_NE(frame, nullptr);
    const double standing[3] = {24.0, 28.0, 20.0};
    // The position is written without a report to the read-outs, as it is when the machine has
    // stopped moving. Opening the read-out must fetch it by itself.
    std::copy(std::begin(standing), std::end(standing), std::begin(g_machinePosition));
    ASSERT_TRUE(CScriptedDriver::ChooseMenuItem(*frame, 10141));
    ASSERT_NE(g_dro, nullptr);
    EXPECT_EQ(g_machinePosition[0], 24.0);
    EXPECT_EQ(g_machinePosition[2], 20.0);
    EXPECT_EQ(g_dro->GetDlgItemText(2139), "24.000");
    EXPECT_EQ(g_dro->GetDlgItemText(2140), "28.000");

    ASSERT_NE(frame->m_fullDro, nullptr);
    g_optionFlags.SetOption(optionbit::kLargeReadout, true);
    frame->m_readouts->ShowLargeReadout(true);
    EXPECT_TRUE(frame->m_readouts->IsLargeReadoutVisible());
    // The large read-out gets the same position when it is switched on, again with no report in
    // between.
    for (int axis = 0; axis < 3; ++axis)
        EXPECT_EQ(frame->m_fullDro->m_position[axis], standing[axis]) << "axis " << axis;
    frame->m_readouts->ShowLargeReadout(false);
    EXPECT_FALSE(frame->m_readouts->IsLargeReadoutVisible());
}

TEST_F(CMainWindowTest, ScreenshotOfTheMainWindow)
{
    ChooseSimulator(m_script);
    CMainFrame* frame = Start();
    ASSERT_NE(frame, nullptr);
    StoreFeatures(*frame);
    // The features went straight into the store, so the results list is rebuilt from it before the
    // picture is taken.
    frame->m_resultsView->RebuildResultList(false, false);
    EXPECT_GT(frame->m_resultsView->m_resultWin->GetCount(), 0);
    frame->SetStatusText("Measure a Circle");
    frame->MoveWindow(0, 0, 1280, 800);
    // Lets the waiting paint messages run, so that the picture shows the window at its new size.
    AfxPumpMessages();
    const std::string path = testsupport::OutputDir() + "/main_window.png";
    std::error_code ec;
    // An image left by an earlier run would satisfy the checks below; removing it makes them prove
    // that this run wrote one.
    fs::remove(path, ec);
    ASSERT_TRUE(frame->SaveImage(path));
    ASSERT_TRUE(fs::exists(path));
    EXPECT_GT(fs::file_size(path), 1000u);
}

namespace {

// The status window reads the global flags and coordinate systems, so they are reset before and
// after each test to keep one test's settings out of the next.
class CStatusWinTest : public ::testing::Test {
protected:
    void SetUp() override { ResetProgramGlobals(); }
    void TearDown() override { ResetProgramGlobals(); }
};

} // namespace

TEST_F(CStatusWinTest, StatusTextFallsBackToTheLastOne)
{
    CStatusWin win;
    EXPECT_EQ(win.GetStatusText(), "Status is Initializing");
    // An empty text clears the initial message, because no earlier text has been set to fall back
    // on. After a real text, as below, an empty one brings that text back.
    win.SetStatusText("");
    EXPECT_EQ(win.GetStatusText(), "");
    win.SetStatusText("Measure a Point");
    win.SetStatusText("");
    EXPECT_EQ(win.GetStatusText(), "Measure a Point");
    EXPECT_EQ(win.GetCounter(), -1);
    // Zero is a real count and has to be kept apart from -1, which means that no counter is set.
    win.SetCounter(0);
    EXPECT_EQ(win.GetCounter(), 0);
}

TEST_F(CStatusWinTest, SummaryLine)
{
    struct Case { const char* name; short pcs; char type; short serial; std::uint32_t format; bool tolerance; const char* text; };
    // The cases fix the choices in the line: the number shown is the serial and not the index
    // (system 2 with serial 5 reads PCS 5), a serial of -1 reads ICS, type F adds the FCS prefix,
    // and tolerancing without a type leaves its field blank.
    const Case cases[] = {
        {"machine, inch, Cartesian, tolerances off", 0, 'P', 0, Bitflags::kBilateral, false,
         "Current Status: MCS / IN / Cart / Tol Off / No Stylus  "},
        {"part system, metric, polar, bilateral", 2, 'P', 5, Bitflags::kMetric | Bitflags::kPolar | Bitflags::kBilateral,
         true, "Current Status: PCS 5 / MM / Polar / BiLat / No Stylus  "},
        {"ICS", 2, 'P', -1, 0, true, "Current Status: ICS / IN / Cart /  / No Stylus  "},
        {"fixture system", 3, 'F', 3, Bitflags::kOffline, false,
         "Current Status: (FCS)PCS 3 / IN / Cart / Tol Off / No Stylus  CAD Select"},
        {"MMC and LMC: the last wins", 0, 'P', 0, Bitflags::kMmc | Bitflags::kLmc, true,
         "Current Status: MCS / IN / Cart / LMC  / No Stylus  "},
    };
    CStatusWin win;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The system is selected first and then given its type and serial, because the summary
        // describes the selected one.
        Pcs().Select(c.pcs);
        Pcs().Build(c.pcs).m_type = c.type;
        Pcs().Build(c.pcs).m_serial = c.serial;
        g_globalData.Format().Take(c.format);
        g_globalData.Display().SetTolerancing(c.tolerance);
        EXPECT_EQ(win.BuildStatusSummary(), c.text);
    }
    CMainFrame frame;
    // With the probe disabled, the warning replaces the whole line, whatever the last case left in
    // the flags. The frame needs no window for this.
    frame.m_machine->SetProbeDisabled(true);
    win.SetFrame(&frame);
    EXPECT_EQ(win.BuildStatusSummary(), "Current Status: *** Probe Disabled ***");
}

TEST_F(CStatusWinTest, DialIgnoresChangesBelowAHundredthOfADegree)
{
    CRAxis dial;
    dial.SetAngle(10.0);
    // The dial turns against the table, so the shown angle is the table angle with its sign
    // changed.
    EXPECT_EQ(dial.GetShownAngle(), -10.0);
    dial.SetAngle(10.005);
    EXPECT_EQ(dial.GetTableAngle(), 10.0);
    // The change is measured from the angle kept, 10.0, not from the last one offered. Measured
    // from 10.005 it would be only 0.005 and would be dropped, and a slow rotation would never
    // reach the dial.
    dial.SetAngle(10.01);
    EXPECT_EQ(dial.GetTableAngle(), 10.01);
    EXPECT_EQ(dial.GetShownAngle(), -10.01);
}

// The set-up panel's caption reads down the screen, bottom-right aligned in its own frame:
// it ends 12 pixels below the last row and stands right of the origin column.
TEST_F(CStatusWinTest, PcsSetupCaptionStandsRightOfTheOriginColumn)
{
    const int width = 1000, height = 130, x0 = width - 200;
    CWnd parent;
    ASSERT_TRUE(parent.Create(nullptr, "Frame", WS_OVERLAPPED | WS_VISIBLE, CRect(0, 0, width, height), nullptr, 0));
    CStatusWin win;
    ASSERT_TRUE(win.Create(nullptr, "Status Window", WS_CHILD | WS_VISIBLE, CRect(0, 0, width, height), &parent, 1));
    Pcs().Select(0); // every set-up flag of the machine system is clear: the panel shows
    CBitmap shot;
    ASSERT_TRUE(win.PrintWindow(shot));

    CDC measure;
    ASSERT_TRUE(measure.CreateCompatibleDC(nullptr));
    CFont captionFont, panelFont;
    // The escapement is in tenths of a degree, so -900 turns the text a quarter turn clockwise and
    // it reads downwards.
    ASSERT_TRUE(captionFont.CreateFont(13, 0, -900, 0, 700, 0, 0, 0, 0, 0, 0, 0, 0, "Arial"));
    ASSERT_TRUE(panelFont.CreateFont(18, 0, 0, 0, 700, 0, 0, 0, 0, 0, 0, 0, 0, "Arial"));
    measure.SelectObject(&panelFont);
    // Row height and caption size are measured, not written as numbers, so the limits below hold
    // for whatever font stands in for Arial.
    const int rowHeight = measure.GetTextExtent("MCS").cy;
    measure.SelectObject(&captionFont);
    const CSize caption = measure.GetTextExtent("PCS SETUP");
    const int lastRow = 5 + 3 * rowHeight;

    // Ink right of the origin column, below the header line.
    int left = width, right = -1, top = height, bottom = -1;
    for (int y = 5 + rowHeight; y < height; ++y)
        for (int x = x0 + 40; x < width; ++x)
            if (shot.GetPixel(x, y) != RGB(192, 192, 192)) {
                left = std::min(left, x);
                right = std::max(right, x);
                top = std::min(top, y);
                bottom = std::max(bottom, y);
            }
    ASSERT_GE(right, 0) << "no caption right of the origin column";
    EXPECT_GE(left, x0 + 62);
    // Extents are measured as if the text ran level, so for the turned caption its height, cy, is
    // the width it takes on the screen.
    EXPECT_LE(right, x0 + 62 + caption.cy);
    EXPECT_LE(bottom, lastRow + 12);
    EXPECT_GE(bottom, lastRow + 12 - 4); // the last letter reaches down to its end
    EXPECT_GT(bottom - top, right - left) << "the caption reads down the screen";
}

// The rotary dial stands left of the set-up panel's header at any width, and keeps its size.
TEST_F(CStatusWinTest, TheDialLeavesTheSetupHeaderInView)
{
    CDC measure;
    ASSERT_TRUE(measure.CreateCompatibleDC(nullptr));
    CFont panelFont;
    ASSERT_TRUE(panelFont.CreateFont(18, 0, 0, 0, 700, 0, 0, 0, 0, 0, 0, 0, 0, "Arial"));
    measure.SelectObject(&panelFont);
    // The header is centred 200 pixels from the right edge, so half its width is enough to find
    // its left end in the check below.
    const int headerWidth = measure.GetTextExtent("AXIS  ORIGIN").cx;
    Pcs().Select(0);
    for (const int width : {1000, 1400}) {
        SCOPED_TRACE(width);
        const int height = 130;
        CWnd parent;
        ASSERT_TRUE(
            parent.Create(nullptr, "Frame", WS_OVERLAPPED | WS_VISIBLE, CRect(0, 0, width, height), nullptr, 0));
        CStatusWin win;
        ASSERT_TRUE(
            win.Create(nullptr, "Status Window", WS_CHILD | WS_VISIBLE, CRect(0, 0, width, height), &parent, 1));
        CBitmap shot;
        ASSERT_TRUE(win.PrintWindow(shot)); // the first paint places the dial
        ASSERT_NE(win.GetDial(), nullptr);
        ASSERT_NE(win.GetDial()->GetSafeHwnd(), nullptr);
        CRect dial;
        win.GetDial()->GetWindowRect(&dial);
        // The window rectangle comes in screen coordinates; the limit below counts from the left
        // edge of the status window.
        win.ScreenToClient(&dial);
        EXPECT_LT(dial.right, width - 200 - headerWidth / 2) << "the dial covers the header";
        // The dial is a square of 120 pixels at this height of 130, and stays so at both widths:
        // it moves aside but does not shrink.
        EXPECT_EQ(dial.Width(), height - 10);
        EXPECT_EQ(dial.Height(), height - 10);
    }
}

TEST(FormatPositionalTest, FillsNumberedInserts)
{
    // Inserts may come in any order; %3 has no argument and gives nothing, and a percent sign
    // without a digit stays as it is.
    EXPECT_EQ(FormatPositional("%2-%1 %3%", {"a", "b"}), "b-a %");
}

TEST_F(CMainWindowTest, ClosingTheWindowEndsTheEventLoop)
{
    WriteProfileInt("SYSTEM SETTINGS", "Interface", kSimulatorInterface);
    CMainFrame* frame = Start();
    ASSERT_NE(frame, nullptr);
    // The program is unchanged, so no question comes up. The close leads through OnClose to
    // OnDestroy, which posts the quit message with 0, and that becomes the result of Run.
    frame->PostMessage(WM_CLOSE);
    EXPECT_EQ(theApp.Run(), 0);
    EXPECT_EQ(theApp.m_pMainWnd, nullptr);
}

TEST_F(CMainWindowTest, TheSimulatedMachineMovesTheReadouts)
{
    WriteProfileInt("SYSTEM SETTINGS", "Interface", kSimulatorInterface);
    CMainFrame* frame = Start();
    ASSERT_NE(frame, nullptr);
    ASSERT_TRUE(CScriptedDriver::ChooseMenuItem(*frame, 10141));
    ASSERT_NE(g_dro, nullptr);
    auto* machine = dynamic_cast<CSimulatedMachine*>(frame->m_jostrel->GetControl());
    ASSERT_NE(machine, nullptr);
    ASSERT_TRUE(machine->OperatorPlaceProbe(5.0, 6.0, 7.0));
    // The move takes place over time; the read-outs are compared only after the simulator has come
    // to rest.
    ASSERT_TRUE(RunUntilIdle(*machine));
    EXPECT_NE(g_machinePosition[0], 0.0);
    const std::string x = g_dro->m_values[0];
    // The expected text is made from the position the machine reports, so the test checks that the
    // read-out follows it to three decimals, not where the probe ends up.
    EXPECT_EQ(x, FormatValue(g_machinePosition[0], 3));
    EXPECT_EQ(g_dro->GetDlgItemText(2139), x);
    // The measure commands reach their handlers through the frame's routing.
    EXPECT_TRUE(CScriptedDriver::MenuItemEnabled(*frame, 10052));
    // Without a stylus the line command asks for one first: the question shows it ran.
    const std::size_t shown = m_script.MessageBoxes().size();
    m_script.AnswerMessageBox(IDNO);
    ASSERT_TRUE(CScriptedDriver::ChooseMenuItem(*frame, 10052));
    EXPECT_EQ(m_script.MessageBoxes().size(), shown + 1);
}

TEST_F(CMainWindowTest, TheReadoutsCloseBoxSwitchesItOffAndKeepsItsPlace)
{
    WriteProfileInt("SYSTEM SETTINGS", "Interface", kSimulatorInterface);
    CMainFrame* frame = Start();
    ASSERT_NE(frame, nullptr);
    ASSERT_TRUE(CScriptedDriver::ChooseMenuItem(*frame, 10141));
    ASSERT_NE(g_dro, nullptr);
    EXPECT_TRUE(g_droOn);
    g_dro->MoveWindow(30, 40, 260, 180);
    // Closing takes effect in two steps: the message is handled here, and the pump below runs
    // whatever was posted meanwhile. The checks have to wait for both.
    g_dro->SendMessage(WM_CLOSE);
    AfxPumpMessages();
    EXPECT_EQ(g_dro, nullptr);
    EXPECT_FALSE(g_droOn);
    CWindowPlacement placement;
    ASSERT_TRUE(ReadWindowPlacement(placement, "Settings", "DRO"));
    // The read-out was moved to 30 with a width of 260, so right less left must give 260 again.
    EXPECT_EQ(placement.right - placement.left, 260);
    // The menu's tick follows the switch.
    EXPECT_TRUE(CScriptedDriver::MenuItemEnabled(*frame, 10141));
    EXPECT_FALSE(frame->GetMenu()->GetMenuState(10141, MF_BYCOMMAND) & MF_CHECKED);
}

// A long prompt ("Report written to" a deep path, a long message) is written inside the room
// left of the dial: broken at word ends, in a smaller font when needed, or cut short with an
// ellipsis; a short one keeps the large font.
TEST(StatusTextTest, ALongPromptStaysInsideItsRoom)
{
    struct Case {
        const char* name;
        std::string text;
        bool largeFont;
    };
    const std::string path = "/home/inspector/Kalvex/Reports/Customer Acme/Line 4/BRACKET-REV-C-2026-12-16-0932.pdf";
    // The last text has a run of 300 letters without a space, so breaking at word ends alone
    // cannot make it fit.
    const Case cases[] = {
        {"the ready text", "Kalvex Ready...", true},
        {"a report's path", "Report written to " + path, false},
        {"a message of many lines' worth", std::string(40, 'x') + " " + std::string(300, 'y') + " and more", false},
    };
    // The room is 550 pixels wide and 70 high.
    const CRect room(10, 10, 560, 80);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CStatusWin status;
        status.SetStatusText(c.text);
        // This device context keeps a list of the drawing calls, so the test can look at the text,
        // font height and format that were really used.
        CRecordingDC dc(96, CSize(800, 200));
        status.PaintStatusText(dc, room);
        std::vector<DrawOp> texts;
        for (const DrawOp& op : dc.Ops())
            if (op.kind == DrawOp::Kind::Text)
                texts.push_back(op);
        // A text of several lines is still one drawing call, so exactly one is expected.
        ASSERT_EQ(texts.size(), 1u);
        const DrawOp& op = texts[0];
        EXPECT_EQ(op.fontHeight == 36, c.largeFont) << op.fontHeight;
        CFont font;
        ASSERT_TRUE(font.CreateFont(op.fontHeight, 0, 0, 0, 700, 0, 0, 0, 0, 0, 0, 0, 0, "Arial"));
        CFont* old = dc.SelectObject(&font);
        // A copy, because the measuring call writes its result into the rectangle. The room's
        // width goes in as the limit for line breaks, and the needed size comes out.
        CRect needed = room;
        dc.DrawText(op.text, &needed, op.format | DT_CALCRECT);
        dc.SelectObject(old);
        // A text cut short with an ellipsis is fitted to the width by the drawing itself, so only
        // the height of its line is left to check.
        if (op.format & DT_END_ELLIPSIS) {
            EXPECT_LE(dc.GetTextExtent(op.text).cy, room.Height());
        } else {
            EXPECT_LE(needed.Height(), room.Height()) << op.text;
            EXPECT_LE(needed.Width(), room.Width()) << op.text;
        }
    }
}
