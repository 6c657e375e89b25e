// The first hour as a newcomer walks it, in the real main window (offscreen, the operator's
// answers scripted): a fresh profile, the interface question answered with the simulator,
// the pendant places the example block, the probe jogged and probed from the pendant onto
// a plane, a bore and a sphere, the result lines show the part's geometry; save, exit,
// start again, open, the same lines. A picture of each step goes to the test output.
#include "devices/simulated_machine.h"
#include "devices/simulator_pendant.h"
#include "machine/controller/jostrel.h"
#include "machine/machine_link.h"
#include "model/global_data.h"
#include "model/globals.h"
#include "model/stylus_db.h"
#include "model/command_ids.h"
#include "model/stylus_tp.h"
#include "platform/profile.h"
#include "platform/ui/app.h"
#include "platform/ui/property_page.h"
#include "platform/ui/property_sheet.h"
#include "platform/ui/scripted_driver.h"
#include "platform/ui/win_constants.h"
#include "probes/stylus_capture_pts.h"
#include "probes/stylus_qualify.h"
#include "probes/stylus_select.h"
#include "results/result_win.h"
#include "results/results_view.h"
#include "shell/cmm_interface.h"
#include "controls/number_pad.h"
#include "shell/kalvex_app.h"
#include "shell/mainframe.h"
#include "shell/proghead.h"
#include "shell/status_win.h"
#include "support/main_frame_test.h"
#include "support/test_paths.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

constexpr double kWalkTipRadius = 0.0625;
constexpr double kWalkNoise = 0.0001; // inches, per axis
constexpr double kWalkClearZ = 4.0;   // above the block and its ball
constexpr double kClearGaugeSetZ = 7.0; // above the gauge set's reference sphere
// The gauge set's reference sphere: its centre as the part file places it, inches.
constexpr double kSphereX = 6.0, kSphereY = 20.0, kSphereZ = 6.0;
// Four standard deviations of a fitted value from few hits: the part's geometry within it.
constexpr double kWalkWithinNoise = 4.0 * kWalkNoise;

class NewcomerWalkTest : public testsupport::MainFrameTest {
protected:
    NewcomerWalkTest() : MainFrameTest("newcomer") {}
    void SetUp() override
    {
        m_shots = testsupport::OutputDir() + "/newcomer";
        fs::create_directories(m_shots);
    }
    CMainFrame& Frame() { return *dynamic_cast<CMainFrame*>(theApp.m_pMainWnd); }
    CSimulatedMachine& Machine() { return *dynamic_cast<CSimulatedMachine*>(Frame().m_jostrel->GetControl()); }

    void Shot(const std::string& name, CWnd& window)
    {
        AfxPumpMessages();
        const std::string path = m_shots + "/" + name + ".png";
        EXPECT_TRUE(window.SaveImage(path)) << path;
    }

    bool RunUntilIdle() { return MainFrameTest::RunUntilIdle(Machine()); }

    // The operator takes the probe near a spot by hand, jogs the last step with the
    // pendant, then probes along one of the pendant's directions.
    void ProbeFromPendant(SSimVector near, int jogAxis, int jogSign, int direction, double travel,
                          double clearZ = kWalkClearZ)
    {
        CSimulatorPendant& pendant = *Machine().GetPendant();
        // Up clear of the part, across, down: a move that touched the part would be a hit.
        const SSimVector at = Machine().GetPosition();
        for (const SSimVector step : {SSimVector{at.x, at.y, clearZ}, SSimVector{near.x, near.y, clearZ}, near}) {
            ASSERT_TRUE(Machine().OperatorMoveTo(step.x, step.y, step.z));
            ASSERT_TRUE(RunUntilIdle());
        }
        ASSERT_TRUE(pendant.Jog(jogAxis, jogSign, false));
        ASSERT_TRUE(RunUntilIdle());
        CDialogScript window(pendant);
        window.Select(CSimulatorPendant::kProbeDirection, direction);
        window.Type(CSimulatorPendant::kProbeTravel, std::to_string(travel));
        window.Click(CSimulatorPendant::kProbe);
        ASSERT_TRUE(RunUntilIdle());
    }

    // A measure key in the main window, the number pad answered with padKey.
    void PressMeasureKey(char key, int padKey)
    {
        m_script.OnDialog(CNumberPad::IDD, [padKey](CDialogScript& d) {
            d.Click(CNumberPad::kKeyIds[static_cast<std::size_t>(padKey - 1)]);
        });
        CScriptedDriver::TypeCharIn(Frame(), key);
        AfxPumpMessages();
    }

    std::vector<std::string> ResultLines()
    {
        std::vector<std::string> lines;
        for (int i = 0; i < Frame().m_resultsView->m_resultWin->GetCount(); ++i)
            lines.push_back(Frame().m_resultsView->m_resultWin->GetText(i));
        return lines;
    }

    // The value of the first line after the feature's heading that holds the label.
    static double ValueAfter(const std::vector<std::string>& lines, const std::string& heading,
                             const std::string& label)
    {
        bool inFeature = false;
        for (const std::string& line : lines) {
            size_t from = 0;
            if (!inFeature) {
                from = line.find(heading);
                if (from == std::string::npos)
                    continue;
                inFeature = true; // the feature's own line may hold its size
            }
            if (const size_t at = line.find(label, from); at != std::string::npos)
                return std::strtod(line.c_str() + at + label.size(), nullptr);
        }
        ADD_FAILURE() << "no " << label << " after " << heading << " in " << ::testing::PrintToString(lines);
        return NAN;
    }

    // The lines from the table's column titles on.
    static std::vector<std::string> FeatureLines(const std::vector<std::string>& lines)
    {
        for (size_t i = 0; i < lines.size(); ++i) {
            if (lines[i].rfind(" No.|", 0) == 0)
                return {lines.begin() + static_cast<std::ptrdiff_t>(i), lines.end()};
        }
        return {};
    }

    void Start()
    {
        ASSERT_TRUE(theApp.InitInstance());
        AfxPumpMessages();
        ASSERT_NE(dynamic_cast<CMainFrame*>(theApp.m_pMainWnd), nullptr);
        Frame().MoveWindow(0, 0, 1280, 800);
        ASSERT_TRUE(RunUntilIdle()); // the pendant the profile asks for opens from the loop
    }

    static UINT ActivePage(CDialogScript& d)
    {
        auto* sheet = dynamic_cast<CPropertySheet*>(&d.Window());
        return sheet && sheet->GetActivePage() ? sheet->GetActivePage()->m_nIDTemplate : 0;
    }

    void PlacePart(int choice)
    {
        CDialogScript window(*Machine().GetPendant());
        window.Select(CSimulatorPendant::kPartChoice, choice);
        window.Type(CSimulatorPendant::kPartX, "0");
        window.Click(CSimulatorPendant::kPlacePart);
    }

    std::string m_shots;
};

} // namespace

TEST_F(NewcomerWalkTest, FromTheFirstStartToTheReopenedProgram)
{
    // The first start: the interface question, answered with the simulated machine; the
    // report header of the new program, accepted.
    m_script.AnswerMessageBox(IDYES);
    m_script.OnDialog(CCmmInterface::kTemplate, [](CDialogScript& d) {
        d.Click(CmmInterfaceButton(16));
        d.Click(IDOK);
    });
    m_script.OnDialog(CProghead::IDD, [this](CDialogScript& d) {
        EXPECT_TRUE(d.SaveImage(m_shots + "/01-report-header.png"));
        d.Click(IDOK);
    });
    Start();
    Shot("02-main-window", Frame());

    // The pendant came up with the program.
    CSimulatorPendant* pendant = Machine().GetPendant();
    ASSERT_NE(pendant, nullptr);
    EXPECT_TRUE(pendant->IsWindowVisible());

    // Quick hands and a little noise.
    SSimulatedMachineSettings settings = Machine().GetSettings();
    settings.tipRadius = kWalkTipRadius;
    settings.stepMs = 1;
    settings.noise = kWalkNoise;
    settings.seed = 7;
    ASSERT_EQ(Machine().ApplySettings(settings), "");
    Machine().SetProbeSpeed(20.0);
    Machine().SetTraverseSpeed(50.0);

    // The stylus qualified as the operator does it: the gauge set on the table, Qualify >
    // Stylus Manager, Next, a ball, Qualify, then the reference sphere probed from the
    // pendant, once from above and four times round its equator; the tip set active.
    PlacePart(3); // gauge_set
    EXPECT_EQ(Machine().GetSettings().partFile, "example:gauge_set");
    Shot("03-pendant-gauge-set", *pendant);
    int hitsTaken = 0;
    m_script.OnDialog([&](CDialogScript& d) {
        ASSERT_EQ(ActivePage(d), StylusSelect::IDD);
        d.Click(ID_WIZNEXT);
        d.Select(StylusQualify::kType, 0); // ball
        d.Click(ID_WIZNEXT);
        ASSERT_EQ(ActivePage(d), StylusCapturePts::IDD);
        EXPECT_TRUE(d.SaveImage(m_shots + "/04-qualify.png"));
        ProbeFromPendant({kSphereX, kSphereY, kSphereZ + 0.9}, 2, -1, 0, 1.0, kClearGaugeSetZ);
        ++hitsTaken;
        const struct { double dx, dy; int direction; } round[] = {{1, 0, 2}, {-1, 0, 3}, {0, 1, 4}, {0, -1, 5}};
        for (const auto& r : round) {
            if (ActivePage(d) != StylusCapturePts::IDD)
                break;
            ProbeFromPendant({kSphereX + 0.9 * r.dx, kSphereY + 0.9 * r.dy, kSphereZ}, r.dx != 0 ? 0 : 1,
                             -static_cast<int>(r.dx + r.dy), r.direction, 1.0, kClearGaugeSetZ);
            ++hitsTaken;
        }
        EXPECT_EQ(ActivePage(d), StylusSelect::IDD) << "a stored qualification goes back to the select page";
        d.Select(StylusSelect::kList, 0);
        d.Click(StylusSelect::kSetActive);
    });
    ASSERT_TRUE(CScriptedDriver::ChooseMenuItem(Frame(), cmd::kStylusManager));
    AfxPumpMessages();
    EXPECT_EQ(hitsTaken, 5);
    const Stylus_tp* tip = g_stylusDb.GetCurrentTip();
    ASSERT_NE(tip, nullptr);
    // The qualified ball is the simulated one within the noise of a sphere from five hits;
    // what it is off by carries into every size and face measured with it below.
    const double tipError = std::abs(tip->m_diameter - 2 * kWalkTipRadius);
    EXPECT_LT(tipError, 2 * kWalkWithinNoise);
    EXPECT_NEAR(tip->m_centre[0], kSphereX, kWalkWithinNoise);
    EXPECT_NEAR(tip->m_centre[1], kSphereY, kWalkWithinNoise);
    EXPECT_NEAR(tip->m_centre[2], kSphereZ, kWalkWithinNoise);

    // The block goes on the table to be measured; the probe up out of the way first.
    ASSERT_TRUE(Machine().OperatorMoveTo(Machine().GetPosition().x, Machine().GetPosition().y, kClearGaugeSetZ));
    ASSERT_TRUE(RunUntilIdle());
    PlacePart(1); // block_with_bore
    EXPECT_EQ(Machine().GetSettings().partFile, "example:block_with_bore");
    Shot("05-pendant-block", *pendant);

    // b: the top face as a plane, probed from above (pad key 2: -Z).
    PressMeasureKey('b', 2);
    ASSERT_EQ(Frame().m_machine->Session().Command(), cmd::kMeasurePlane);
    for (const auto& [x, y] : {std::pair{10.5, 10.5}, {13.5, 10.5}, {13.5, 13.5}, {10.5, 13.5}})
        ProbeFromPendant({x, y, 2.6}, 2, -1, 0, 1.0);
    Shot("06-plane", Frame());

    // z: the bore as a circle, an inch below the top face (pad key 2: ID).
    PressMeasureKey('z', 2);
    ASSERT_EQ(Frame().m_machine->Session().Command(), cmd::kMeasureCircle);
    const struct { double dx, dy; int direction; } sides[] = {{1, 0, 3}, {0, 1, 5}, {-1, 0, 2}, {0, -1, 4}};
    for (const auto& s : sides)
        ProbeFromPendant({9.5 - 0.1 * s.dx, 12.0 - 0.1 * s.dy, 1.0}, s.dx != 0 ? 0 : 1,
                         static_cast<int>(s.dx + s.dy), s.direction, 1.0);
    Shot("07-bore", Frame());

    // v: the ball on the top face as a sphere (pad key 6: OD): the top, then four sides.
    PressMeasureKey('v', 6);
    ASSERT_EQ(Frame().m_machine->Session().Command(), cmd::kMeasureSphere);
    ProbeFromPendant({12.5, 12.0, 3.9}, 2, -1, 0, 1.0);
    const struct { double dx, dy; int direction; } around[] = {{1, 0, 2}, {-1, 0, 3}, {0, 1, 4}, {0, -1, 5}};
    for (const auto& a : around)
        ProbeFromPendant({12.5 + 1.1 * a.dx, 12.0 + 1.1 * a.dy, 2.75}, a.dx != 0 ? 0 : 1,
                         -static_cast<int>(a.dx + a.dy), a.direction, 1.0);
    Shot("08-sphere", Frame());

    const std::vector<std::string> lines = ResultLines();
    // The plane's pierce point lies at X = Y = 0, about 12 inches from hits 3 inches apart:
    // its noise is the hits' noise times that lever. The ball's radius is off by half the
    // tip's error, and the face with it; a bore's size by the whole error.
    EXPECT_NEAR(ValueAfter(lines, "Plane", " Z="), 2.0, kWalkWithinNoise * (1.0 + 12.0 / 3.0) + tipError / 2);
    EXPECT_NEAR(ValueAfter(lines, "Circle", " ID="), 1.0, kWalkWithinNoise + tipError);
    EXPECT_NEAR(ValueAfter(lines, "Circle", " X="), 9.5, kWalkWithinNoise);
    EXPECT_NEAR(ValueAfter(lines, "Circle", " Y="), 12.0, kWalkWithinNoise);
    EXPECT_NEAR(ValueAfter(lines, "Sphere", " X="), 12.5, kWalkWithinNoise);
    EXPECT_NEAR(ValueAfter(lines, "Sphere", " Y="), 12.0, kWalkWithinNoise);
    EXPECT_NEAR(ValueAfter(lines, "Sphere", " Z="), 2.75, kWalkWithinNoise);

    // Save, exit.
    const std::string path = m_dir + "/parts/FIRST.PDX";
    m_script.ChooseFile(path);
    ASSERT_TRUE(CScriptedDriver::ChooseMenuItem(Frame(), cmd::kFileSaveAs));
    ASSERT_TRUE(fs::exists(path));
    ASSERT_TRUE(CScriptedDriver::ChooseMenuItem(Frame(), cmd::kAppExit));
    AfxPumpMessages();
    theApp.ExitInstance();
    ResetProgramGlobals();

    // Start again: no question this time; open the saved program: the same lines.
    m_script.OnDialog(CProghead::IDD, [](CDialogScript& d) { d.PressKey(VK_ESCAPE); });
    Start();
    m_script.ChooseFile(path);
    ASSERT_TRUE(CScriptedDriver::ChooseMenuItem(Frame(), cmd::kFileOpen));
    AfxPumpMessages();
    Shot("09-reopened", Frame());
    // The same feature lines; the header now names the file.
    EXPECT_EQ(FeatureLines(ResultLines()), FeatureLines(lines));
    EXPECT_FALSE(FeatureLines(lines).empty());
}

// The units the status line names, the report header's "Dimensions" line and the values
// agree after Shift+E switches to millimetres, and again after the program is reopened.
TEST_F(NewcomerWalkTest, StatusLineAndReportHeaderAgreeOnTheUnits)
{
    m_script.AnswerMessageBox(IDYES);
    m_script.OnDialog(CCmmInterface::kTemplate, [](CDialogScript& d) {
        d.Click(CmmInterfaceButton(16));
        d.Click(IDOK);
    });
    m_script.OnDialog(CProghead::IDD, [](CDialogScript& d) { d.Click(IDOK); });
    Start();
    PlacePart(1); // block_with_bore
    SSimulatedMachineSettings settings = Machine().GetSettings();
    settings.tipRadius = kWalkTipRadius;
    ASSERT_EQ(Machine().ApplySettings(settings), "");
    auto* tip = new Stylus_tp(1, Stylus_tp::kBall);
    tip->m_diameter = 2 * kWalkTipRadius;
    g_stylusDb.ReplaceTip(tip);
    g_stylusDb.SetActiveTip(1, Stylus_tp::kBall);

    // The bore by the Test key, once in inches and, the circle command still running, once
    // after the switch.
    PressMeasureKey('z', 2);
    auto measureBore = [this] {
        CScriptedDriver::PressKeyIn(Frame(), '1', true);
        AfxPumpMessages();
    };
    auto unitsShown = [this](const char* status, const char* header) {
        EXPECT_NE(Frame().m_statusWin->BuildStatusSummary().find(status), std::string::npos)
            << Frame().m_statusWin->BuildStatusSummary();
        const std::vector<std::string> lines = ResultLines();
        const auto dimensions = std::find_if(lines.begin(), lines.end(),
                                             [](const std::string& l) { return l.rfind("Dimensions", 0) == 0; });
        ASSERT_NE(dimensions, lines.end());
        EXPECT_NE(dimensions->find(header), std::string::npos) << *dimensions;
    };
    measureBore();
    unitsShown("/ IN /", "IN/Cart");
    CScriptedDriver::PressKeyIn(Frame(), 'E', true);
    AfxPumpMessages();
    unitsShown("/ MM /", "MM/Cart");
    measureBore();
    Shot("units-metric", Frame());

    // The bore in millimetres after the switch, without the inch mark the first one has.
    const std::vector<std::string> lines = FeatureLines(ResultLines());
    const auto inMillimetres = std::find_if(lines.begin(), lines.end(), [](const std::string& l) {
        return l.find("Switched To MM") != std::string::npos;
    });
    ASSERT_NE(inMillimetres, lines.end());
    const std::vector<std::string> before(lines.begin(), inMillimetres);
    const std::vector<std::string> after(inMillimetres, lines.end());
    EXPECT_NEAR(ValueAfter(before, "Circle", " X="), 9.5, 1e-4);
    EXPECT_NEAR(ValueAfter(after, "Circle", " X="), 9.5 * 25.4, 1e-3);
    EXPECT_NEAR(ValueAfter(after, "Circle", " ID="), 25.4, 1e-3);
    const auto lineWith = [](const std::vector<std::string>& part, const char* label) {
        const auto at = std::find_if(part.begin(), part.end(),
                                     [label](const std::string& l) { return l.find(label) != std::string::npos; });
        return at == part.end() ? std::string() : *at;
    };
    ASSERT_FALSE(lineWith(after, " X=").empty());
    EXPECT_NE(lineWith(before, " X=").find('"'), std::string::npos);
    EXPECT_EQ(lineWith(after, " X=").find('"'), std::string::npos);

    // Saved, the program ended; a new start is in inches until the file is opened again.
    const std::string path = m_dir + "/parts/UNITS.PDX";
    m_script.ChooseFile(path);
    ASSERT_TRUE(CScriptedDriver::ChooseMenuItem(Frame(), cmd::kFileSaveAs));
    ASSERT_TRUE(CScriptedDriver::ChooseMenuItem(Frame(), cmd::kAppExit));
    AfxPumpMessages();
    theApp.ExitInstance();
    ResetProgramGlobals();
    m_script.OnDialog(CProghead::IDD, [](CDialogScript& d) { d.PressKey(VK_ESCAPE); });
    Start();
    unitsShown("/ IN /", "IN/Cart");
    m_script.ChooseFile(path);
    ASSERT_TRUE(CScriptedDriver::ChooseMenuItem(Frame(), cmd::kFileOpen));
    AfxPumpMessages();
    unitsShown("/ MM /", "MM/Cart");
    EXPECT_EQ(FeatureLines(ResultLines()), lines);
}
