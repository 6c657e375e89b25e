// The PCS menu in the started program: its keys reach the coordinate-system commands, the
// systems they make are listed as steps, and a saved program brings its table back; the
// read-outs follow the current system while each feature keeps the one it was measured in.
#include "model/feature_store.h"
#include "model/step_table.h"
#include "results/results_view.h"
#include "shell/mainframe.h"

#include "controls/number_pad.h"
#include "devices/simulated_machine.h"
#include "geometry/coordsys/pcs_recall.h"
#include "geometry/coordsys/pcs_translate.h"
#include "geometry/coordsys/rotate_box.h"
#include "machine/controller/jostrel.h"
#include "model/global_data.h"
#include "model/stylus_db.h"
#include "model/stylus_tp.h"
#include "results/result_win.h"
#include "shell/dro.h"
#include "model/command_ids.h"
#include "model/ent_tp.h"
#include "model/globals.h"
#include "model/main_object.h"
#include "platform/ob_list.h"
#include "platform/ui/app.h"
#include "platform/ui/scripted_driver.h"
#include "shell/pcs_link.h"
#include "shell/program_files.h"
#include "support/main_frame_test.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

namespace {

// Starts the whole program for each test and reads results where a user would find them: step
// texts from the program's feature list, coordinates from the text of the results list.
class PcsMainWindowTest : public testsupport::MainFrameTest {
protected:
    PcsMainWindowTest() : MainFrameTest("pcs-mainwin") {}
    // A fatal failure in SetUp keeps googletest from running the test body, so the tests use
    // m_frame without testing it.
    void SetUp() override { ASSERT_NE(StartProgram(), nullptr); }

    // Keeps the texts of program steps whose subId lies from kPcsComplete to kPcsCadFeatures, both
    // ends included, so that measured features and other steps do not disturb the comparison.
    // GetNext advances pos itself, which is why the loop has no increment.
    std::vector<std::string> StepTexts() const
    {
        std::vector<std::string> texts;
        const MainObject* program = m_frame->m_store.Program();
        if (program && program->m_featureList)
            for (POSITION pos = program->m_featureList->GetHeadPosition(); pos;) {
                auto* f = dynamic_cast<const ent_tp*>(program->m_featureList->GetNext(pos));
                if (f && f->m_kind == Kind::ProgramStep && f->m_geometry.step.subId >= ToInt(StepId::kPcsComplete) &&
                    f->m_geometry.step.subId <= ToInt(StepId::kPcsCadFeatures))
                    texts.emplace_back(f->m_geometry.step.text);
            }
        return texts;
    }

    /// X and Y of every point in the results list, in list order.
    std::vector<std::pair<double, double>> PointReadings() const
    {
        std::vector<std::pair<double, double>> points;
        const CResultWin& list = *m_frame->m_resultsView->m_resultWin;
        bool inPoint = false;
        for (int i = 0; i < list.GetCount(); ++i) {
            const std::string line = list.GetText(i);
            // A line with "Point" in it opens a new pair, the lines after it fill that pair, and a
            // blank line closes it, so coordinates of other features are not taken for a point's.
            // The pair starts as NAN: a coordinate that is not found then fails the later
            // comparison instead of passing as 0.
            if (line.find("Point") != std::string::npos) {
                points.emplace_back(NAN, NAN);
                inPoint = true;
            } else if (line.find_first_not_of(' ') == std::string::npos) {
                inPoint = false;
            } else if (inPoint) {
                // Both labels are three characters long, so at + 3 is the first character behind
                // the equals sign; strtod skips the blanks before the number. The leading blank in
                // the label keeps a longer name that ends in X or Y from matching.
                for (const auto& [label, value] : {std::pair{" X=", &points.back().first}, {" Y=", &points.back().second}})
                    if (const size_t at = line.find(label); at != std::string::npos)
                        *value = std::strtod(line.c_str() + at + 3, nullptr);
            }
        }
        return points;
    }
};

TEST_F(PcsMainWindowTest, KeysMakeSystemsThatASavedProgramBringsBack)
{
    ASSERT_NE(FindPcsCommands(*m_frame), nullptr);
    // A new program starts at the machine system; the next entry is 9.
    EXPECT_EQ(Pcs().Max(), 8);
    ASSERT_TRUE(CScriptedDriver::MenuItemEnabled(*m_frame, cmd::kIcsToPcs));
    CScriptedDriver::TypeCharIn(*m_frame, '"');
    AfxPumpMessages();
    EXPECT_EQ(Pcs().Current(), 9);
    EXPECT_EQ(Pcs().Serial(), 1);
    EXPECT_FALSE(CScriptedDriver::MenuItemEnabled(*m_frame, cmd::kIcsToPcs));

    // The answer is queued before the key is typed, because the dialog opens while the key's
    // message is handled and is answered from the queue.
    m_script.OnDialog(CRotateBox::IDD, [](CDialogScript& d) {
        d.Type(CRotateBox::kAngleZ, "30");
        d.Click(IDOK);
    });
    CScriptedDriver::TypeCharIn(*m_frame, ':');
    AfxPumpMessages();
    m_script.OnDialog(CPcsTranslate::IDD, [](CDialogScript& d) {
        d.Type(CPcsTranslate::kX, "1.5");
        d.Type(CPcsTranslate::kY, "-2");
        d.Type(CPcsTranslate::kZ, "");
        // An emptied Z field must not stop the translation: the checks below still expect a third
        // system.
        d.Click(IDOK);
    });
    CScriptedDriver::TypeCharIn(*m_frame, ';');
    AfxPumpMessages();
    EXPECT_EQ(m_script.Remaining(), 0u);
    // Starting from 8, the three commands add entries 9, 10 and 11, which carry the serials 1, 2
    // and 3.
    ASSERT_EQ(Pcs().Max(), 11);
    EXPECT_EQ(Pcs().Serial(), 3);
    // Three commands leave four steps, since setting the ICS lists its own step ahead of the one
    // for PCS 1.
    const std::vector<std::string> expected = {"Set ICS to PCS", "PCS 1 Established", "PCS 2 Established",
                                               "PCS 3 Established"};
    EXPECT_EQ(StepTexts(), expected);

    // Copies taken before the table is reset. The array holds entries 0 to 11 and must grow if the
    // test makes more systems.
    view_tp saved[12];
    for (int e = 0; e <= 11; ++e)
        saved[e] = Pcs().Entry(e);
    m_frame->m_files->m_programPath = m_dir + "/parts/systems.PDX";
    ASSERT_TRUE(m_frame->m_files->SaveProgram(false));
    // Resetting between saving and loading makes the checks below see what the file brought back,
    // not what was still in memory.
    PcsCommands::ResetCoordinateSystems(false);
    ASSERT_TRUE(m_frame->m_files->LoadProgram(m_dir + "/parts/systems.PDX", true));
    EXPECT_EQ(Pcs().Max(), 11);
    EXPECT_EQ(Pcs().Serial(), 3);
    EXPECT_EQ(Pcs().Current(), 11);
    for (int e = 9; e <= 11; ++e) {
        SCOPED_TRACE(e);
        EXPECT_EQ(Pcs().Entry(e).m_serial, saved[e].m_serial);
        EXPECT_TRUE(Pcs().Entry(e).IsComplete());
        for (int i = 0; i < 3; ++i) {
            // Compared without a tolerance: a file that rounded the numbers would fail here.
            EXPECT_EQ(Pcs().Entry(e).m_origin[i], saved[e].m_origin[i]);
            for (int j = 0; j < 3; ++j)
                EXPECT_EQ(Pcs().Entry(e).m_axes[i][j], saved[e].m_axes[i][j]);
        }
    }
    EXPECT_EQ(StepTexts(), expected);
}

} // namespace

TEST_F(PcsMainWindowTest, TranslateAndRotateOpenWithoutAMessageAndWithTheirEntriesAsMade)
{
    ASSERT_TRUE(CScriptedDriver::MenuItemEnabled(*m_frame, cmd::kTranslatePcs));
    const int current = Pcs().Current();
    struct Opened {
        std::string x, y, z, pcs;
    } translate;
    m_script.OnDialog(CPcsTranslate::IDD, [&translate](CDialogScript& d) {
        // The texts are copied out while the dialog is open; by the time of the checks below it
        // has been closed.
        translate = {d.Text(CPcsTranslate::kX), d.Text(CPcsTranslate::kY), d.Text(CPcsTranslate::kZ),
                     d.Text(CPcsTranslate::kCurrentPcs)};
        d.Click(IDCANCEL);
    });
    CScriptedDriver::TypeCharIn(*m_frame, ';');
    AfxPumpMessages();
    EXPECT_EQ(m_script.Remaining(), 0u);
    EXPECT_TRUE(m_script.MessageBoxes().empty()) << m_script.LastMessage();
    EXPECT_EQ(translate.x, "0.0");
    EXPECT_EQ(translate.y, "0.0");
    EXPECT_EQ(translate.z, "0.0");
    EXPECT_EQ(translate.pcs, std::to_string(current));

    // Rotate takes one axis at a time: typing beside a value empties it and keeps the new one.
    const std::vector<std::string> none = {"", "", ""};
    std::vector<std::string> opened;
    std::vector<std::string> typed;
    m_script.OnDialog(CRotateBox::IDD, [&](CDialogScript& d) {
        const auto texts = [&d] {
            return std::vector<std::string>{d.Text(CRotateBox::kAngleX), d.Text(CRotateBox::kAngleY),
                                            d.Text(CRotateBox::kAngleZ)};
        };
        opened = texts();
        // Y is filled first and X second, so the boxes must end as "5", "", "": the 30 goes when
        // the 5 is typed, and only the last axis keeps a value.
        d.Type(CRotateBox::kAngleY, "30");
        d.Type(CRotateBox::kAngleX, "5");
        typed = texts();
        d.Click(IDCANCEL);
    });
    CScriptedDriver::TypeCharIn(*m_frame, ':');
    AfxPumpMessages();
    EXPECT_EQ(m_script.Remaining(), 0u);
    EXPECT_TRUE(m_script.MessageBoxes().empty()) << m_script.LastMessage();
    EXPECT_EQ(opened, none);
    EXPECT_EQ(typed, (std::vector<std::string>{"5", "", ""}));
    EXPECT_EQ(Pcs().Current(), current) << "both were cancelled";
}

TEST_F(PcsMainWindowTest, ReadOutsFollowTheCurrentSystemAndEachPointKeepsItsOwn)
{
    constexpr double kTipRadius = 0.0625;
    auto* machine = ReadyQuickHands("example:block_with_bore", kTipRadius, Stylus_tp::kBall); // top face at z = 2
    ASSERT_NE(machine, nullptr);
    ASSERT_TRUE(CScriptedDriver::ChooseMenuItem(*m_frame, cmd::kOnScreenDro));
    ASSERT_NE(g_dro, nullptr);

    // A 3-D point on the top face at machine (12, 11), probed straight down.
    auto measurePoint = [&] {
        // Pad key 5, a 3-D point. The pad is asked a second time while the first answer
        // starts the point (the measure area's doing); Esc leaves that one.
        m_script.OnDialog(CNumberPad::IDD, [](CDialogScript& d) { d.Click(CNumberPad::kKeyIds[4]); });
        m_script.OnDialog(CNumberPad::IDD, [](CDialogScript& d) { d.PressKey(VK_ESCAPE); });
        ASSERT_TRUE(CScriptedDriver::ChooseMenuItem(*m_frame, cmd::kMeasurePoint));
        AfxPumpMessages();
        ASSERT_EQ(m_script.Remaining(), 0u);
        // The probe stands half a unit above the face at z = 2 and is then sent to half a unit
        // below it, so it must touch on the way. With a tip radius of 0.0625 the ball's centre is
        // near 2.0625 at contact.
        ASSERT_TRUE(machine->OperatorPlaceProbe(12, 11, 2.5));
        ASSERT_TRUE(RunUntilIdle(*machine));
        ASSERT_TRUE(machine->OperatorProbeAt(12, 11, 1.5));
        ASSERT_TRUE(RunUntilIdle(*machine));
        // Esc: the point command waits for no further point.
        CScriptedDriver::PressKeyIn(*m_frame, VK_ESCAPE);
        AfxPumpMessages();
        ASSERT_EQ(m_script.Remaining(), 0u);
    };
    auto dro = [] {
        return std::pair{std::strtod(g_dro->m_values[0].c_str(), nullptr), std::strtod(g_dro->m_values[1].c_str(), nullptr)};
    };
    // Rounding to three decimals moves a value by at most half of 0.001.
    const double readoutStep = 0.0005;  // three decimals on the read-out
    using XY = std::pair<double, double>;
    auto expectNear = [](const std::vector<XY>& got, const std::vector<XY>& want, double tolerance) {
        // The sizes must agree before the loop indexes both lists; on failure this leaves only the
        // lambda, and the test goes on.
        ASSERT_EQ(got.size(), want.size());
        for (size_t i = 0; i < got.size(); ++i) {
            SCOPED_TRACE(i);
            EXPECT_NEAR(got[i].first, want[i].first, tolerance);
            EXPECT_NEAR(got[i].second, want[i].second, tolerance);
        }
    };

    measurePoint();
    // The read-out is compared with the machine's own position rather than with (12, 11), so the
    // check does not depend on where the probe comes to rest after the touch.
    const double mx = g_machinePosition[0], my = g_machinePosition[1];
    expectNear({dro()}, {{mx, my}}, readoutStep);
    expectNear(PointReadings(), {{12, 11}}, 1e-4);

    // Rotate 90 degrees about Z: the standing probe reads (y, -x) at once; the first point
    // keeps the system it was measured in, the same spot measured again reads turned.
    m_script.OnDialog(CRotateBox::IDD, [](CDialogScript& d) {
        d.Type(CRotateBox::kAngleZ, "90");
        d.Click(IDOK);
    });
    CScriptedDriver::TypeCharIn(*m_frame, ':');
    AfxPumpMessages();
    ASSERT_EQ(Pcs().Serial(), 1);
    expectNear({dro()}, {{my, -mx}}, readoutStep);
    measurePoint();
    // After the turn the new X axis points along machine +Y and the new Y axis along machine -X,
    // so the spot (12, 11) reads (11, -12). The first entry must still be (12, 11).
    expectNear(PointReadings(), {{12, 11}, {11, -12}}, 1e-4);

    // Recall the machine system: the read-out comes back, the list keeps every point's own.
    m_script.OnDialog(CPcsRecall::IDD, [](CDialogScript& d) {
        // No choice is clicked first: the dialog has to open ready to recall the machine system,
        // and the prompt is checked to say so.
        EXPECT_EQ(d.Text(CPcsRecall::kPrompt), "Press < OK > to recall the MCS.");
        d.Click(IDOK);
    });
    CScriptedDriver::TypeCharIn(*m_frame, '\'');
    AfxPumpMessages();
    ASSERT_EQ(Pcs().Current(), 0);
    // Read again, because the second measurement has moved the probe since mx and my were taken.
    const double nx = g_machinePosition[0], ny = g_machinePosition[1];
    expectNear({dro()}, {{nx, ny}}, readoutStep);
    measurePoint();
    expectNear(PointReadings(), {{12, 11}, {11, -12}, {12, 11}}, 1e-4);

    // And PCS 1 again.
    m_script.OnDialog(CPcsRecall::IDD, [](CDialogScript& d) {
        d.Click(CPcsRecall::kPcs);
        // The number typed is the serial, not the table index; in the first test above, PCS 1 sits
        // in entry 9.
        d.Type(CPcsRecall::kNumber, "1");
        d.Click(IDOK);
    });
    CScriptedDriver::TypeCharIn(*m_frame, '\'');
    AfxPumpMessages();
    EXPECT_EQ(Pcs().CurrentEntry().m_serial, 1);
    expectNear({dro()}, {{g_machinePosition[1], -g_machinePosition[0]}}, readoutStep);
    // A recall measures nothing, so the list must hold the same three points with unchanged
    // readings.
    expectNear(PointReadings(), {{12, 11}, {11, -12}, {12, 11}}, 1e-4);
    EXPECT_EQ(m_script.Remaining(), 0u);
}
