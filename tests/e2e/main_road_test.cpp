// The main road as an operator drives it in the started program (offscreen, the answers
// scripted): the stylus qualified on the reference sphere with the pendant's Test key while
// the Probes/Sensor Manager is open; the example block's top face, front edge and two bores
// measured with the Test key; a 3-2-1 alignment by selecting the features in the results
// list; the distance between the bores; the printed report. Every value is the simulated
// part's true geometry within the simulator's noise.
#include "controls/number_pad.h"
#include "devices/simulated_machine.h"
#include "devices/simulator_pendant.h"
#include "machine/controller/jostrel.h"
#include "machine/machine_link.h"
#include "model/command_ids.h"
#include "model/global_data.h"
#include "model/globals.h"
#include "model/stylus_db.h"
#include "model/stylus_tp.h"
#include "platform/ui/app.h"
#include "platform/ui/property_page.h"
#include "platform/ui/property_sheet.h"
#include "platform/ui/scripted_driver.h"
#include "platform/ui/win_constants.h"
#include "probes/stylus_capture_pts.h"
#include "probes/stylus_qualify.h"
#include "probes/stylus_select.h"
#include "results/report/report_commands.h"
#include "results/report/report_test_support.h"
#include "results/report/report_print_dialog.h"
#include "results/result_win.h"
#include "results/results_view.h"
#include "shell/mainframe.h"
#include "shell/status_win.h"
#include "support/main_frame_test.h"
#include "support/test_paths.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

constexpr double kTipRadius = 0.0625;
constexpr double kNoise = 0.0001; // inches, per axis
// Four standard deviations of a value fitted from few hits: the geometry within it.
constexpr double kWithinNoise = 4.0 * kNoise;
constexpr double kClearZ = 7.5;   // above every example part

class MainRoadTest : public testsupport::MainFrameTest {
protected:
    MainRoadTest() : MainFrameTest("main-road") {}

    CMainFrame& Frame() { return *m_frame; }
    CSimulatedMachine& Machine() { return *dynamic_cast<CSimulatedMachine*>(Frame().m_jostrel->GetControl()); }
    CResultWin& List() { return *Frame().m_resultsView->m_resultWin; }
    bool RunUntilIdle() { return MainFrameTest::RunUntilIdle(Machine()); }

    void Shot(const std::string& name)
    {
        AfxPumpMessages();
        const std::string dir = testsupport::OutputDir() + "/main-road";
        fs::create_directories(dir);
        EXPECT_TRUE(Frame().SaveImage(dir + "/" + name + ".png"));
    }

    // The probe by hand: up clear of the parts, across, down to the spot.
    void MoveProbeTo(double x, double y, double z)
    {
        const SSimVector at = Machine().GetPosition();
        for (const SSimVector step : {SSimVector{at.x, at.y, kClearZ}, SSimVector{x, y, kClearZ}, SSimVector{x, y, z}}) {
            ASSERT_TRUE(Machine().OperatorMoveTo(step.x, step.y, step.z));
            ASSERT_TRUE(RunUntilIdle());
        }
    }

    void PlacePart(int choice)
    {
        CDialogScript window(*Machine().GetPendant());
        window.Select(CSimulatorPendant::kPartChoice, choice);
        window.Click(CSimulatorPendant::kPlacePart);
    }

    // A measure key in the main window, its number pads answered with the keys given.
    void PressMeasureKey(char key, std::vector<int> padKeys)
    {
        for (const int padKey : padKeys)
            m_script.OnDialog(CNumberPad::IDD, [padKey](CDialogScript& d) {
                d.Click(CNumberPad::kKeyIds[static_cast<std::size_t>(padKey - 1)]);
            });
        CScriptedDriver::TypeCharIn(Frame(), key);
        AfxPumpMessages();
    }

    void PressTestKey()
    {
        CScriptedDriver::PressKeyIn(Frame(), '1', true);
        ASSERT_TRUE(RunUntilIdle());
    }

    std::vector<std::string> Lines()
    {
        std::vector<std::string> lines;
        for (int i = 0; i < List().GetCount(); ++i)
            lines.push_back(List().GetText(i));
        return lines;
    }

    // The line index of the n-th feature heading that holds the text.
    int HeadingLine(const std::string& heading, int occurrence = 1)
    {
        for (int i = 0; i < List().GetCount(); ++i)
            if (List().GetItemData(i) > 0 && List().GetText(i).find(heading) != std::string::npos && --occurrence == 0)
                return i;
        ADD_FAILURE() << "no " << heading << " in " << ::testing::PrintToString(Lines());
        return -1;
    }

    // The operator clicks the features' lines in the results list (Ctrl for more).
    void Select(const std::vector<int>& lines)
    {
        List().SetSel(-1, FALSE);
        for (const int line : lines)
            List().SetSel(line, TRUE);
        Frame().SendMessage(WM_COMMAND, MAKEWPARAM(CResultWin::kControlId, LBN_SELCHANGE),
                            reinterpret_cast<LPARAM>(List().m_hWnd));
        AfxPumpMessages();
    }

    // The value after the label in the lines from the feature's heading on.
    double ValueAfter(int headingLine, const std::string& label)
    {
        for (int i = headingLine; i >= 0 && i < List().GetCount(); ++i) {
            const std::string line = List().GetText(i);
            if (i > headingLine && List().GetItemData(i) > 0 && List().GetItemData(i) != List().GetItemData(headingLine))
                break;
            if (const size_t at = line.find(label); at != std::string::npos)
                return std::strtod(line.c_str() + at + label.size(), nullptr);
        }
        ADD_FAILURE() << "no " << label << " from line " << headingLine << " in " << ::testing::PrintToString(Lines());
        return NAN;
    }

    // The value printed before the label in the printed block of the feature whose list
    // heading is at headingLine: the report draws a value, then its label.
    double PrintedValue(const std::vector<std::string>& printed, int headingLine, const std::string& label)
    {
        const std::string number = std::to_string(std::atoi(List().GetText(headingLine).c_str()));
        const auto isNumber = [](const std::string& t) {
            return !t.empty() && t.find_first_not_of("0123456789") == std::string::npos;
        };
        auto at = std::find(printed.begin(), printed.end(), number);
        for (auto it = at == printed.end() ? at : at + 1; it != printed.end() && !isNumber(*it); ++it)
            if (*it == label)
                return std::strtod((it - 1)->c_str(), nullptr);
        ADD_FAILURE() << "no " << label << " printed for feature " << number << " in "
                      << ::testing::PrintToString(printed);
        return NAN;
    }

    static UINT ActivePage(CDialogScript& d)
    {
        auto* sheet = dynamic_cast<CPropertySheet*>(&d.Window());
        return sheet && sheet->GetActivePage() ? sheet->GetActivePage()->m_nIDTemplate : 0;
    }
};

} // namespace

TEST_F(MainRoadTest, QualifyMeasureAlignConstructAndPrintAsAnOperator)
{
    ASSERT_NE(StartProgramChoosingSimulator(), nullptr);
    Frame().MoveWindow(0, 0, 1280, 800);
    ASSERT_TRUE(RunUntilIdle()); // the pendant opens from the loop
    CSimulatorPendant* pendant = Machine().GetPendant();
    ASSERT_NE(pendant, nullptr);
    SSimulatedMachineSettings settings = Machine().GetSettings();
    settings.tipRadius = kTipRadius;
    settings.stepMs = 1;
    settings.noise = kNoise;
    settings.seed = 11;
    ASSERT_EQ(Machine().ApplySettings(settings), "");
    Machine().SetProbeSpeed(20.0);
    Machine().SetTraverseSpeed(50.0);

    // The gauge set on the table, the probe above its reference sphere (centre 6, 20, 6;
    // diameter 1); the manager open on the capture page; the pendant's Test key.
    PlacePart(3);
    ASSERT_EQ(Machine().GetSettings().partFile, "example:gauge_set");
    MoveProbeTo(6.0, 20.0, 6.8);
    bool qualified = false;
    m_script.OnDialog([&](CDialogScript& d) {
        ASSERT_EQ(ActivePage(d), StylusSelect::IDD);
        d.Click(ID_WIZNEXT);
        d.Select(StylusQualify::kType, 0); // ball
        d.Click(ID_WIZNEXT);
        ASSERT_EQ(ActivePage(d), StylusCapturePts::IDD);
        CDialogScript pendantWindow(*pendant);
        pendantWindow.Click(CSimulatorPendant::kTestHits);
        ASSERT_TRUE(RunUntilIdle());
        qualified = ActivePage(d) == StylusSelect::IDD;
        d.Select(StylusSelect::kList, 0);
        d.Click(StylusSelect::kSetActive);
    });
    ASSERT_TRUE(CScriptedDriver::ChooseMenuItem(Frame(), cmd::kStylusManager));
    AfxPumpMessages();
    ASSERT_TRUE(qualified) << "the Test key's hits complete the qualification";
    const Stylus_tp* tip = g_stylusDb.GetCurrentTip();
    ASSERT_NE(tip, nullptr);
    const double tipError = std::abs(tip->m_diameter - 2 * kTipRadius);
    EXPECT_LT(tipError, 2 * kWithinNoise);
    EXPECT_NEAR(tip->m_centre[0], 6.0, kWithinNoise);
    EXPECT_NEAR(tip->m_centre[1], 20.0, kWithinNoise);
    EXPECT_NEAR(tip->m_centre[2], 6.0, kWithinNoise);

    // The block: top face z = 2, front face y = 10, bores of diameter 1 at (9.5, 12) and of
    // diameter 0.5 at (11, 11), each measured with the Test key where the probe stands.
    MoveProbeTo(6.0, 20.0, kClearZ);
    PlacePart(1);
    ASSERT_EQ(Machine().GetSettings().partFile, "example:block_with_bore");
    MoveProbeTo(12.0, 13.0, 2.5);
    PressMeasureKey('b', {2});
    PressTestKey();
    MoveProbeTo(11.0, 9.5, 1.0);
    PressMeasureKey('m', {9, 2}); // probed toward +Y; the line in the XY plane
    PressTestKey();
    MoveProbeTo(9.5, 12.0, 1.0);
    PressMeasureKey('z', {2}); // ID
    PressTestKey();
    MoveProbeTo(11.0, 11.0, 1.0);
    PressTestKey(); // the circle command goes on with the next bore
    Shot("01-measured");
    ASSERT_EQ(m_script.Remaining(), 0u) << "every number pad was asked";
    const int plane = HeadingLine("Plane");
    const int line = HeadingLine("Line");
    const int bore = HeadingLine("Circle", 1);
    const int smallBore = HeadingLine("Circle", 2);
    ASSERT_GE(smallBore, 0) << ::testing::PrintToString(Lines());
    // The plane's pierce point lies at X = Y = 0, about 12 inches from hits 3.6 inches
    // apart: its noise is the hits' noise times that lever.
    EXPECT_NEAR(ValueAfter(plane, "Z="), 2.0, kWithinNoise * (1.0 + 12.0 / 3.6) + tipError / 2);
    EXPECT_NEAR(ValueAfter(line, "Y="), 10.0, kWithinNoise + tipError / 2);
    EXPECT_NEAR(ValueAfter(bore, "ID="), 1.0, kWithinNoise + tipError);
    EXPECT_NEAR(ValueAfter(bore, "X="), 9.5, kWithinNoise);
    EXPECT_NEAR(ValueAfter(bore, "Y="), 12.0, kWithinNoise);
    EXPECT_NEAR(ValueAfter(smallBore, "ID="), 0.5, kWithinNoise + tipError);
    EXPECT_NEAR(ValueAfter(smallBore, "X="), 11.0, kWithinNoise);
    EXPECT_NEAR(ValueAfter(smallBore, "Y="), 11.0, kWithinNoise);

    // 3-2-1: the plane selected, Orient and Origin (Z); the line, Align and Origin (Y);
    // the large bore, Origin (X only).
    Select({plane});
    ASSERT_TRUE(CScriptedDriver::ChooseMenuItem(Frame(), cmd::kOrient));
    ASSERT_TRUE(CScriptedDriver::ChooseMenuItem(Frame(), cmd::kOrigin));
    Select({line});
    ASSERT_TRUE(CScriptedDriver::ChooseMenuItem(Frame(), cmd::kAlign));
    ASSERT_TRUE(CScriptedDriver::ChooseMenuItem(Frame(), cmd::kOrigin));
    Select({bore});
    m_script.AnswerMessageBox(IDYES).AnswerMessageBox(IDNO);
    ASSERT_TRUE(CScriptedDriver::ChooseMenuItem(Frame(), cmd::kOrigin));
    EXPECT_TRUE(Pcs().CurrentEntry().IsComplete());
    EXPECT_EQ(m_script.Remaining(), 0u) << "Origin asked X and Y for the bore";

    // Measured again in the new system, the bores show where they sit from the large bore
    // (X), the front edge (Y) and the top face.
    MoveProbeTo(9.5, 12.0, 1.0);
    PressMeasureKey('z', {2});
    PressTestKey();
    MoveProbeTo(11.0, 11.0, 1.0);
    PressTestKey();
    const int boreInPcs = HeadingLine("Circle", 3);
    const int smallBoreInPcs = HeadingLine("Circle", 4);
    ASSERT_GE(smallBoreInPcs, 0);
    EXPECT_NEAR(ValueAfter(boreInPcs, "X="), 0.0, kWithinNoise);
    EXPECT_NEAR(ValueAfter(boreInPcs, "Y="), 2.0, kWithinNoise);
    EXPECT_NEAR(ValueAfter(smallBoreInPcs, "X="), 1.5, kWithinNoise);
    EXPECT_NEAR(ValueAfter(smallBoreInPcs, "Y="), 1.0, kWithinNoise);

    // The distance between them, selected.
    Select({boreInPcs, smallBoreInPcs});
    ASSERT_TRUE(CScriptedDriver::ChooseMenuItem(Frame(), cmd::kDistance));
    AfxPumpMessages();
    Shot("02-aligned");
    const int distance = HeadingLine("Distance");
    ASSERT_GE(distance, 0);
    EXPECT_NEAR(std::abs(ValueAfter(distance, "X=")), 1.5, 2 * kWithinNoise);
    EXPECT_NEAR(std::abs(ValueAfter(distance, "Y=")), 1.0, 2 * kWithinNoise);

    // After the alignment a 2-hit line on the front edge is measured in the new system,
    // where the edge is the Y origin.
    MoveProbeTo(11.0, 9.5, 1.0);
    PressMeasureKey('m', {9, 2});
    PressTestKey();
    const int lineInPcs = HeadingLine("Line", 2);
    ASSERT_GE(lineInPcs, 0) << ::testing::PrintToString(Lines());
    EXPECT_NEAR(ValueAfter(lineInPcs, "Y="), 0.0, kWithinNoise + tipError / 2);

    // The report, printed to a PDF file.
    const std::string pdf = m_dir + "/parts/ROAD.pdf";
    m_script.OnDialog(CReportPrintDialog::IDD, [&](CDialogScript& d) {
        d.Click(CReportPrintDialog::kToFile);
        d.Type(CReportPrintDialog::kPath, pdf);
        d.Click(IDOK);
    });
    ASSERT_TRUE(CScriptedDriver::ChooseMenuItem(Frame(), cmd::kFilePrint));
    AfxPumpMessages();
    EXPECT_TRUE(fs::exists(pdf));
    EXPECT_GT(fs::file_size(pdf), 1000u);

    // And on the printer: the printed texts.
    std::vector<std::string> printed;
    for (ICommandArea* area : Frame().CommandAreas())
        if (auto* report = dynamic_cast<ReportCommands*>(area)) {
            report->SetPrinterSource([] { return std::vector<std::string>{"Shop printer"}; });
            report->SetPrinterDeviceFactory([&printed](const std::string&, int) {
                return std::make_unique<reporttest::TextRecordingDevice>(printed);
            });
        }
    m_script.OnDialog(CReportPrintDialog::IDD, [&](CDialogScript& d) {
        d.Click(CReportPrintDialog::kToPrinter);
        d.Click(IDOK);
    });
    ASSERT_TRUE(CScriptedDriver::ChooseMenuItem(Frame(), cmd::kFilePrint));
    AfxPumpMessages();
    ASSERT_FALSE(printed.empty());
    // Every printed value is the part's true geometry, as the list showed it.
    struct Printed { const char* name; int heading; const char* label; double truth; double within; };
    const Printed values[] = {
        {"top face", plane, "Z", 2.0, kWithinNoise * (1.0 + 12.0 / 3.6) + tipError / 2},
        {"front edge", line, "Y", 10.0, kWithinNoise + tipError / 2},
        {"large bore size", bore, "ID", 1.0, kWithinNoise + tipError},
        {"large bore X", bore, "X", 9.5, kWithinNoise},
        {"large bore Y", bore, "Y", 12.0, kWithinNoise},
        {"small bore size", smallBore, "ID", 0.5, kWithinNoise + tipError},
        {"small bore X", smallBore, "X", 11.0, kWithinNoise},
        {"small bore Y", smallBore, "Y", 11.0, kWithinNoise},
        {"large bore X in the PCS", boreInPcs, "X", 0.0, kWithinNoise},
        {"large bore Y in the PCS", boreInPcs, "Y", 2.0, kWithinNoise},
        {"small bore X in the PCS", smallBoreInPcs, "X", 1.5, kWithinNoise},
        {"small bore Y in the PCS", smallBoreInPcs, "Y", 1.0, kWithinNoise},
        {"distance X", distance, "X", -1.5, 2 * kWithinNoise},
        {"distance Y", distance, "Y", 1.0, 2 * kWithinNoise},
        {"front edge in the PCS", lineInPcs, "Y", 0.0, kWithinNoise + tipError / 2},
    };
    for (const Printed& v : values) {
        SCOPED_TRACE(v.name);
        const double value = PrintedValue(printed, v.heading, v.label);
        EXPECT_NEAR(value, v.truth, v.within);
        EXPECT_NEAR(value, ValueAfter(v.heading, std::string(v.label) + "="), 0.00005) << "as the list shows it";
    }
    // The coordinate-system steps print their names.
    for (const char* step : {"Z Axis Oriented", "Z Origin Set", "X / Y Axes Aligned", "Y Origin Set", "X Origin Set",
                             "PCS 1 Established"})
        EXPECT_NE(std::find(printed.begin(), printed.end(), step), printed.end()) << step;
}
