// A part program run as the operator runs it: taught by hand on the simulated machine in
// the main window (a plane, two circles, a comment, a user prompt), saved, a new program,
// opened again, and run in DCC mode from the File menu with the machine fast; the results
// match the taught ones. Esc half way gives the commands back; a missed point is resumed.
#include "machine/machine_link.h"
#include "model/data_array.h"
#include "model/feature_store.h"
#include "shell/mainframe.h"
#include "shell/program_files.h"
#include "shell/run_link.h"

#include "controls/user_prompt_dlg.h"
#include "devices/simulated_machine.h"
#include "kernel/brep.h"
#include "kernel/iges_io.h"
#include "machine/controller/dcc_error_dlg.h"
#include "machine/controller/jostrel.h"
#include "machine/run/dcc_target.h"
#include "machine/run/drive_to_dlg.h"
#include "machine/run/run_engine.h"
#include "model/cad_model.h"
#include "model/command_ids.h"
#include "model/ent_tp.h"
#include "model/global_data.h"
#include "model/globals.h"
#include "model/main_object.h"
#include "model/pmac_array.h"
#include "model/pmac_pt.h"
#include "devices/jostrel_events.h"
#include "model/vec3.h"
#include "model/view_tp.h"
#include "model/stylus_db.h"
#include "model/stylus_tp.h"
#include "platform/ob_list.h"
#include "platform/profile.h"
#include "platform/string_table.h"
#include "platform/text.h"
#include "platform/ui/app.h"
#include "platform/ui/scripted_driver.h"
#include "controls/number_pad.h"
#include "shell/device_clock.h"
#include "shell/dialogs/comment.h"
#include "shell/proghead.h"
#include "shell/proghead_prompt.h"
#include "shell/restart.h"
#include "statsout/varnoq_data.h"
#include "statsout/varnoq_db.h"
#include "statsout/varnoq_object.h"
#include "model/option_bits.h"
#include "model/settings_globals.h"
#include "platform/file_io.h"
#include "support/header_texts.h"
#include "support/main_frame_test.h"
#include "support/test_paths.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cctype>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <functional>
#include <numbers>
#include <vector>

namespace {

constexpr double kRunTipRadius = 0.0625;
constexpr double kRunNoise = 0.0001; // inches per axis

class RunMainWindowTest : public testsupport::MainFrameTest {
protected:
    RunMainWindowTest() : MainFrameTest("run-mainwin") {}

    void SetUp() override
    {
        ASSERT_NE(StartProgramChoosingSimulator(), nullptr);
        // The run's motion at twenty times the machine's pace.
        ASSERT_TRUE(ReadyExampleBlock(kRunTipRadius, kRunNoise, 7));
        m_machine = m_readyMachine;
        m_engine = FindRunEngine();
        ASSERT_NE(m_engine, nullptr);
    }

    // The operator: to a point, the IP key there, then a touch towards the target.
    void Touch(double fx, double fy, double fz, double tx, double ty, double tz)
    {
        ASSERT_TRUE(m_machine->OperatorPlaceProbe(fx, fy, fz));
        ASSERT_TRUE(RunUntilIdle(*m_machine));
        TeachPoint();
        ASSERT_TRUE(m_machine->OperatorProbeAt(tx, ty, tz));
        ASSERT_TRUE(RunUntilIdle(*m_machine));
    }
    void Via(double x, double y, double z)
    {
        ASSERT_TRUE(m_machine->OperatorPlaceProbe(x, y, z));
        ASSERT_TRUE(RunUntilIdle(*m_machine));
        TeachPoint();
    }
    void TeachPoint()
    {
        m_machine->OperatorSignal(2);
        ASSERT_TRUE(RunUntilIdle(*m_machine));
    }
    void AddTextStep(UINT key, bool shift, const char* text)
    {
        m_script.OnDialog(CComment::kTemplate, [text](CDialogScript& d) {
            d.Type(CComment::kText, text);
            d.Click(IDOK);
        });
        CScriptedDriver::PressKeyIn(*m_frame, key, shift);
        AfxPumpMessages();
    }

    /// The plane on the top face, the bore and the ball's equator, a comment and a prompt.
    void TeachProgram()
    {
        TeachTopPlane();
        TeachCirclesAndSteps();
    }
    void TeachTopPlane()
    {
        PressMeasureKey('B', 2); // -Z
        for (const auto& [x, y] : {std::pair{8.5, 10.5}, {13.5, 10.5}, {13.5, 13.5}, {8.5, 13.5}})
            Touch(x, y, 2.3, x, y, 1.9);
    }
    /// The rest of the 3-2-1 alignment after the top plane: two points on the front face
    /// (y = 10), one on the left face (x = 8), with Orient, Align and Origin between.
    void TeachAlignment()
    {
        ChooseCommand(cmd::kOrient);
        ChooseCommand(cmd::kOrigin);
        for (const double x : {9.0, 13.0}) {
            MeasureFromMenu(cmd::kMeasurePoint, 9); // +Y
            ProbeBlock({x, 9.0, 1.0}, {x, 10.5, 1.0});
        }
        ChooseCommand(cmd::kAlign);
        ChooseCommand(cmd::kOrigin);
        MeasureFromMenu(cmd::kMeasurePoint, 6); // +X
        ProbeBlock({7.0, 12.0, 1.0}, {8.5, 12.0, 1.0});
        ChooseCommand(cmd::kOrigin);
        ASSERT_EQ(Pcs().Serial(), 1);
        ASSERT_TRUE(Pcs().CurrentEntry().IsComplete());
    }
    void ChooseCommand(UINT id)
    {
        ASSERT_TRUE(CScriptedDriver::MenuItemEnabled(*m_frame, id)) << id;
        ASSERT_TRUE(CScriptedDriver::ChooseMenuItem(*m_frame, id));
        AfxPumpMessages();
    }
    void MeasureFromMenu(UINT id, int padKey)
    {
        m_script.OnDialog(CNumberPad::IDD, [padKey](CDialogScript& d) {
            d.Click(CNumberPad::kKeyIds[static_cast<std::size_t>(padKey - 1)]);
        });
        ChooseCommand(id);
    }
    /// A touch by hand on the block where it stands now (no motion taught): from a point
    /// of the block's file towards another.
    void ProbeBlock(Vec3 from, Vec3 to)
    {
        const Vec3 a = Placed(from);
        const Vec3 b = Placed(to);
        ASSERT_TRUE(m_machine->OperatorPlaceProbe(a.x, a.y, a.z));
        ASSERT_TRUE(RunUntilIdle(*m_machine));
        ASSERT_TRUE(m_machine->OperatorProbeAt(b.x, b.y, b.z));
        ASSERT_TRUE(RunUntilIdle(*m_machine));
    }
    /// Where a point of the block's file is with the block turned and shifted on the table.
    Vec3 Placed(Vec3 p) const
    {
        const SSimulatedMachineSettings& s = m_machine->GetSettings();
        const double a = m_partTurn * std::numbers::pi / 180.0;
        const double dx = p.x - s.tableCentreX;
        const double dy = p.y - s.tableCentreY;
        return {s.tableCentreX + std::cos(a) * dx - std::sin(a) * dy + m_partShift.x,
                s.tableCentreY + std::sin(a) * dx + std::cos(a) * dy + m_partShift.y, p.z + m_partShift.z};
    }
    void PlacePart(SSimVector shift, double turnDegrees)
    {
        m_partShift = shift;
        m_partTurn = turnDegrees;
        m_machine->SetPartPlacement(shift, turnDegrees);
    }
    void TeachCirclesAndSteps()
    {
        Via(8.5, 13.5, 2.6);
        Via(9.5, 12.0, 2.6);
        PressMeasureKey('Z', 2); // ID
        for (const auto& [dx, dy] : {std::pair{1.0, 0.0}, {0.0, 1.0}, {-1.0, 0.0}, {0.0, -1.0}})
            Touch(9.5 + 0.2 * dx, 12.0 + 0.2 * dy, 1.5, 9.5 + 0.7 * dx, 12.0 + 0.7 * dy, 1.5);
        Via(9.5, 12.0, 1.5);
        Via(9.5, 12.0, 4.0);
        AddTextStep('Y', false, "Check the clamps");
        Via(13.8, 12.0, 4.0);
        PressMeasureKey('Z', 6); // OD
        for (const auto& [dx, dy] : {std::pair{1.0, 0.0}, {0.0, 1.0}, {-1.0, 0.0}, {0.0, -1.0}}) {
            Via(12.5 + 1.3 * dx, 12.0 + 1.3 * dy, 4.0);
            Touch(12.5 + 1.3 * dx, 12.0 + 1.3 * dy, 2.75, 12.5 + 0.4 * dx, 12.0 + 0.4 * dy, 2.75);
            Via(12.5 + 1.3 * dx, 12.0 + 1.3 * dy, 4.0);
        }
        // Construct > Distance between the two circles.
        ASSERT_TRUE(CScriptedDriver::ChooseMenuItem(*m_frame, cmd::kDistance));
        AfxPumpMessages();
        AddTextStep('Y', true, "Turn the part over");
        EXPECT_EQ(m_script.Remaining(), 0u);
    }
    static const ent_tp* FindDistance(const CObList* list)
    {
        for (POSITION pos = list ? list->GetHeadPosition() : nullptr; pos;) {
            const auto* f = dynamic_cast<const ent_tp*>(list->GetNext(pos));
            if (f && f->m_kind == Kind::Distance)
                return f;
        }
        return nullptr;
    }

    std::vector<const ent_tp*> Features(const CObList* list) const
    {
        std::vector<const ent_tp*> features;
        for (POSITION pos = list ? list->GetHeadPosition() : nullptr; pos;) {
            const auto* f = dynamic_cast<const ent_tp*>(list->GetNext(pos));
            if (f && (f->m_kind == Kind::Plane || f->m_kind == Kind::Circle))
                features.push_back(f);
        }
        return features;
    }

    void SaveNewOpen()
    {
        const std::string path = m_dir + "/parts/run.PDX";
        m_frame->m_files->m_programPath = path;
        ASSERT_TRUE(m_frame->m_files->SaveProgram(false));
        m_script.OnDialog(CProghead::IDD, [](CDialogScript& d) { d.PressKey(VK_ESCAPE); });
        m_frame->m_files->NewProgram(cmd::kFileNew);
        ASSERT_TRUE(m_frame->m_files->LoadProgram(path, true));
        ASSERT_EQ(m_script.Remaining(), 0u);
    }

    /// Starts the run from the File menu in DCC mode (the operator lets it run DCC from
    /// the start), with the probe put above the part first.
    void StartRun(bool restartOptions, bool byHandUntilPcs1 = false)
    {
        m_frame->m_machine->Motion().SetDccMachine(1);
        ASSERT_TRUE(m_machine->OperatorPlaceProbe(8.5, 10.5, 3.0));
        ASSERT_TRUE(RunUntilIdle(*m_machine));
        m_script.OnDialog(CProgheadPrompt::IDD, [](CDialogScript& d) { d.Click(IDOK); });
        // "Continue manually until PCS 1": OK, or Cancel for DCC from the start.
        m_script.AnswerMessageBox(byHandUntilPcs1 ? IDOK : IDCANCEL);
        if (restartOptions)
            m_script.OnDialog(CRestart::IDD, [](CDialogScript& d) { d.PressKey(VK_ESCAPE); });
        ASSERT_TRUE(CScriptedDriver::MenuItemEnabled(*m_frame, cmd::kRunProgram));
        ASSERT_TRUE(CScriptedDriver::ChooseMenuItem(*m_frame, cmd::kRunProgram));
        AfxPumpMessages();
        ASSERT_TRUE(TheRun().IsProceeding()) << m_script.LastMessage();
    }

    /// Pumps the event loop until the condition holds, answering the run's user prompts once
    /// the machine stands; false after a minute.
    bool PumpUntil(const std::function<bool()>& done)
    {
        return MainFrameTest::PumpUntil(done, [this] {
            if (CUserPromptDlg* prompt = m_engine->GetUserPrompt(); prompt && prompt->GetSafeHwnd() && !m_machineMoving()) {
                CDialogScript script(*prompt);
                script.Click(IDOK);
            }
        });
    }
    std::function<bool()> m_machineMoving = [this] { return !m_machine->IsSettled(); };

    /// The run waits for the operator's hits of a feature of this kind.
    bool WaitForRunFeature(std::int16_t kind)
    {
        return PumpUntil([&] {
            return TheRun().Feature() && TheRun().Feature()->m_kind == kind && m_frame->m_machine->Session().Command() != 0 &&
                   m_frame->m_machine->Session().HitCount() == 0 && m_machine->IsSettled();
        });
    }

    /// The sub-ids of a list's coordinate-system, comment and prompt steps, in order (the
    /// report header's lines are left out: the run stores its own).
    static std::vector<int> StepIds(const CObList* list)
    {
        std::vector<int> ids;
        for (POSITION pos = list ? list->GetHeadPosition() : nullptr; pos;) {
            const auto* f = dynamic_cast<const ent_tp*>(list->GetNext(pos));
            if (f && f->m_kind == Kind::ProgramStep && f->m_geometry.step.subId < 1000)
                ids.push_back(f->m_geometry.step.subId);
        }
        return ids;
    }

    /// Appends the given steps (sub-id and text), a CAD alignment record without datums
    /// (a run refuses a program of steps only) and a comment to the program.
    void AddSteps(const std::vector<std::pair<int, std::string>>& steps)
    {
        m_frame->m_run->engine.DeleteRunList(); // else the next run repeats the last run's list
        for (const auto& [subId, text] : steps)
            m_frame->m_store.AddFeature(m_frame->m_store.CreateSpecialRecord(static_cast<std::int16_t>(subId), text,
                                                                            0, 'C', g_formatFlags));
        auto* alignment = new ent_tp;
        alignment->m_kind = Kind::CadTransformStep;
        alignment->m_creationCode = 'C';
        m_frame->m_store.AddFeature(alignment);
        m_frame->m_store.AddFeature(
            m_frame->m_store.CreateSpecialRecord(750, "After the CAD steps", 0, 'C', g_formatFlags));
    }

    /// A 4 x 3 x 2 in block in an IGES file (inches) in the configured CAD folder.
    std::string WriteBlockIges()
    {
        const std::string folder = m_dir + "/cad";
        std::filesystem::create_directories(folder);
        (void)WriteProfileString("SYSTEM SETTINGS", "Default CAD Import Dir", folder + "/");
        std::unique_ptr<IwBrep> block;
        EXPECT_EQ(IwBrep::CreateBlock({0, 0, 0}, {4, 3, 2}, block), IW_SUCCESS);
        HwIgesWriter writer;
        writer.AddBrep(*block);
        const std::string path = folder + "/block.igs";
        EXPECT_EQ(writer.Write(path), IW_SUCCESS);
        return path;
    }

    /// Runs the current program by hand from the File menu, answering the run's questions;
    /// a run that ends offers the restart options.
    void RunWithAnswers(const std::vector<int>& answers, bool ends = true)
    {
        m_frame->m_machine->Motion().SetDccMachine(0);
        m_script.OnDialog(CProgheadPrompt::IDD, [](CDialogScript& d) { d.Click(IDOK); });
        for (int answer : answers)
            m_script.AnswerMessageBox(answer);
        if (ends)
            m_script.OnDialog(CRestart::IDD, [](CDialogScript& d) { d.PressKey(VK_ESCAPE); });
        ASSERT_TRUE(CScriptedDriver::ChooseMenuItem(*m_frame, cmd::kRunProgram));
        ASSERT_TRUE(PumpUntil([this] { return !TheRun().IsRunning(); })) << m_frame->GetStatusText();
    }

    /// The sub-ids of a list's comment and CAD steps, in order.
    static std::vector<int> CadStepIds(const CObList* list)
    {
        std::vector<int> ids;
        for (POSITION pos = list ? list->GetHeadPosition() : nullptr; pos;) {
            const auto* f = dynamic_cast<const ent_tp*>(list->GetNext(pos));
            const int subId = f ? f->m_geometry.step.subId : 0;
            if (f && f->m_kind == Kind::ProgramStep && (subId == 750 || subId == 950 || (subId >= 1924 && subId <= 1935)))
                ids.push_back(f->m_geometry.step.subId);
        }
        return ids;
    }

    CSimulatedMachine* m_machine = nullptr;
    RunEngine* m_engine = nullptr;
    SSimVector m_partShift{};
    double m_partTurn = 0.0;
};

} // namespace

TEST_F(RunMainWindowTest, ATaughtProgramRunsInDccModeAndRepeatsItsResults)
{
    TeachProgram();
    const std::vector<const ent_tp*> taught = Features(m_frame->m_store.Program()->m_featureList);
    ASSERT_EQ(taught.size(), 3u);
    const double taughtPlaneZ = taught[0]->m_geometry.plane.point[2];
    const double taughtBoreRadius = taught[1]->m_geometry.circle.radius;
    const double taughtBallRadius = taught[2]->m_geometry.circle.radius;
    const double taughtBallX = taught[2]->m_geometry.circle.centre[0];
    EXPECT_NEAR(taughtBoreRadius, 0.5, 0.001);
    EXPECT_NEAR(taughtBallRadius, 0.75, 0.001);
    const ent_tp* taughtDistance = FindDistance(m_frame->m_store.Program()->m_featureList);
    ASSERT_NE(taughtDistance, nullptr);
    const double taughtDx = taughtDistance->m_geometry.distance.vector[0];
    EXPECT_NEAR(std::fabs(taughtDx), 3.0, 0.001) << "bore at x 9.5, ball at x 12.5";

    SaveNewOpen();
    StartRun(true);
    ASSERT_TRUE(PumpUntil([this] { return !TheRun().IsRunning(); })) << "the run did not end; status "
                                                           << m_frame->GetStatusText();
    EXPECT_EQ(m_script.Remaining(), 0u) << "the restart options closed the run";
    EXPECT_EQ(m_engine->GetPhase(), RunPhase::kEnded);

    const std::vector<const ent_tp*> run = Features(m_frame->m_store.Program()->m_featureList);
    ASSERT_EQ(run.size(), 3u);
    // Four noisy hits of sigma kNoise: the results agree within a few sigma.
    const double tolerance = 6 * kRunNoise;
    EXPECT_NEAR(run[0]->m_geometry.plane.point[2], taughtPlaneZ, tolerance);
    EXPECT_NEAR(run[1]->m_geometry.circle.radius, taughtBoreRadius, tolerance);
    EXPECT_NEAR(run[2]->m_geometry.circle.radius, taughtBallRadius, tolerance);
    EXPECT_NEAR(run[2]->m_geometry.circle.centre[0], taughtBallX, tolerance);
    // The distance is built again from the circles of this run.
    const ent_tp* distance = FindDistance(m_frame->m_store.Program()->m_featureList);
    ASSERT_NE(distance, nullptr);
    EXPECT_NEAR(distance->m_geometry.distance.vector[0], taughtDx, 2 * tolerance);
    // The comment and the prompt are steps of the result, shown in the results list.
    std::vector<std::string> texts;
    for (POSITION pos = m_frame->m_store.Program()->m_featureList->GetHeadPosition(); pos;) {
        const auto* f = dynamic_cast<const ent_tp*>(m_frame->m_store.Program()->m_featureList->GetNext(pos));
        if (f && f->m_kind == Kind::ProgramStep && std::strlen(f->m_geometry.step.text) > 0 &&
            (f->m_geometry.step.subId == 750 || f->m_geometry.step.subId == 755))
            texts.emplace_back(f->m_geometry.step.text);
    }
    EXPECT_EQ(texts, (std::vector<std::string>{"Check the clamps", "Turn the part over"}));
    EXPECT_EQ(m_frame->m_machine->Session().Command(), 0);
    EXPECT_FALSE(g_optionFlags.IsBitSet(30)) << "automatic direction is back in its place";
}

TEST_F(RunMainWindowTest, AFeatureThatGetsNoHitsIsNeverPassedOverSilently)
{
    // A feature of the taught program gets no hit in the run: in DCC its path holds no
    // probing move; by hand the End signal ends it before its first touch. The run stops
    // there with a message and the skip offer; it never reaches "Program Complete" with the
    // feature missing.
    struct Case {
        const char* name;
        bool dcc;     ///< the bore's path loses its touches; else the plane is ended at once
        int answer;
        const char* said;
        RunPhase phase;
        std::size_t features; ///< planes and circles in the result
    };
    const Case cases[] = {
        {"a DCC path of no probing move, skipped", true, IDYES, "has no probing move", RunPhase::kEnded, 2},
        {"a DCC path of no probing move, aborted", true, IDNO, "has no probing move", RunPhase::kAborted, 1},
        {"ended by hand before its first touch, aborted", false, IDNO, "got no hits", RunPhase::kAborted, 0},
    };
    TeachProgram();
    const std::string path = m_dir + "/parts/run.PDX";
    m_frame->m_files->m_programPath = path;
    ASSERT_TRUE(m_frame->m_files->SaveProgram(false));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        if (m_frame->m_store.Program() && m_frame->m_store.Program()->m_modified == 1)
            m_script.AnswerMessageBox(IDNO); // the last run's result is not saved
        m_script.OnDialog(CProghead::IDD, [](CDialogScript& d) { d.PressKey(VK_ESCAPE); });
        m_frame->m_files->NewProgram(cmd::kFileNew);
        ASSERT_TRUE(m_frame->m_files->LoadProgram(path, true));
        ASSERT_EQ(m_script.Remaining(), 0u) << m_script.LastMessage();
        const std::vector<const ent_tp*> taught = Features(m_frame->m_store.Program()->m_featureList);
        ASSERT_EQ(taught.size(), 3u);
        const ent_tp* missing = c.dcc ? taught[1] : taught[0];
        const int missingNumber = missing->m_featureNumber;
        if (c.dcc) {
            ASSERT_NE(missing->m_motionPath, nullptr);
            CPmacArray& motion = *missing->m_motionPath;
            for (int i = motion.GetSize() - 1; i >= 0; --i) {
                auto* point = dynamic_cast<CPmacPt*>(motion.GetAt(i));
                if (point && point->GetType() == CPmacPt::typeMeasured) {
                    delete point;
                    motion.RemoveAt(i);
                }
            }
        }
        const std::size_t before = m_script.MessageBoxes().size();
        m_engine->Context().dccPhase = false; // each run asks again whether to go by hand until PCS 1
        m_frame->m_machine->Motion().SetDccMachine(c.dcc ? 1 : 0);
        ASSERT_TRUE(m_machine->OperatorPlaceProbe(8.5, 10.5, 3.0));
        ASSERT_TRUE(RunUntilIdle(*m_machine));
        m_script.OnDialog(CProgheadPrompt::IDD, [](CDialogScript& d) { d.Click(IDOK); });
        if (c.dcc) {
            m_script.AnswerMessageBox(IDCANCEL); // DCC from the start
            m_script.AnswerMessageBox(c.answer);
            // The distance between the circles cannot be built without the bore: go on.
            if (c.answer == IDYES)
                m_script.AnswerMessageBox(IDNO);
        }
        if (c.phase == RunPhase::kEnded)
            m_script.OnDialog(CRestart::IDD, [](CDialogScript& d) { d.PressKey(VK_ESCAPE); });
        ASSERT_TRUE(CScriptedDriver::ChooseMenuItem(*m_frame, cmd::kRunProgram));
        if (!c.dcc) {
            ASSERT_TRUE(WaitForRunFeature(Kind::Plane));
            m_script.AnswerMessageBox(c.answer);
            m_machine->OperatorSignal(JostrelHitCode::kFinishFeature);
        }
        ASSERT_TRUE(PumpUntil([this] { return !TheRun().IsRunning(); })) << m_frame->GetStatusText();
        m_machine->AbortMotion();
        ASSERT_TRUE(RunUntilIdle(*m_machine));
        EXPECT_EQ(m_script.Remaining(), 0u);
        EXPECT_EQ(m_engine->GetPhase(), c.phase) << m_engine->GetLastReport();
        const auto& shown = m_script.MessageBoxes();
        ASSERT_GT(shown.size(), before + (c.dcc ? 1 : 0));
        const std::string& asked = shown[before + (c.dcc ? 1 : 0)].text;
        EXPECT_NE(asked.find(c.said), std::string::npos) << asked;
        EXPECT_NE(asked.find(std::to_string(missingNumber) + " "), std::string::npos) << asked;
        EXPECT_NE(asked.find("skips"), std::string::npos) << asked;
        if (c.phase == RunPhase::kAborted) {
            EXPECT_NE(m_frame->GetStatusText().find(c.said), std::string::npos) << m_frame->GetStatusText();
        }
        EXPECT_EQ(Features(m_frame->m_store.Program()->m_featureList).size(), c.features);
    }
}

TEST_F(RunMainWindowTest, TheRunsHeaderCarriesTheDateOfTheRun)
{
    TeachProgram();
    SaveNewOpen();
    // The program was taught long ago: its header keeps that date.
    const std::string taughtDate = "01/02/2003, 04:05:06";
    ent_tp* stored = nullptr;
    for (POSITION pos = m_frame->m_store.Program()->m_featureList->GetHeadPosition(); pos;) {
        auto* f = dynamic_cast<ent_tp*>(m_frame->m_store.Program()->m_featureList->GetNext(pos));
        if (f && f->m_kind == Kind::ProgramStep && f->m_geometry.step.subId == 1074)
            stored = f;
    }
    ASSERT_NE(stored, nullptr) << "the program holds a date step";
    stored->m_label = taughtDate;
    testsupport::SetHeaderText(ReportHeaderTexts::kInspectionDate, taughtDate);

    StartRun(true);
    ASSERT_TRUE(PumpUntil([this] { return !TheRun().IsRunning(); })) << m_frame->GetStatusText();
    std::vector<std::string> dates;
    for (POSITION pos = m_frame->m_store.Program()->m_featureList->GetHeadPosition(); pos;) {
        const auto* f = dynamic_cast<const ent_tp*>(m_frame->m_store.Program()->m_featureList->GetNext(pos));
        if (f && f->m_kind == Kind::ProgramStep && f->m_geometry.step.subId == 1074)
            dates.push_back(f->m_label);
    }
    ASSERT_EQ(dates.size(), 1u) << "one date step in the run's header";
    EXPECT_NE(dates[0], taughtDate);
    // The run's own date and time, as "mm/dd/yyyy, hh:mm:ss" (or day first).
    ASSERT_EQ(dates[0].size(), taughtDate.size()) << dates[0];
    for (std::size_t i = 0; i < dates[0].size(); ++i)
        EXPECT_EQ(std::isdigit(static_cast<unsigned char>(dates[0][i])) != 0,
                  std::isdigit(static_cast<unsigned char>(taughtDate[i])) != 0) << dates[0];
    EXPECT_EQ(g_globalData.Header().InspectionDate(), dates[0]) << "the printed report's date is the same";
}

TEST_F(RunMainWindowTest, FiveRunsAppendTheirValuesToTheStatisticsDatabaseAndTheSpcFile)
{
    TeachProgram();
    SaveNewOpen();
    m_frame->m_files->m_titlePath = m_dir + "/parts/run.PDX"; // as File > Open leaves it
    const std::string vnqFolder = m_dir + "/vnq";
    std::filesystem::create_directories(vnqFolder);
    ASSERT_TRUE(WriteProfileString("SYSTEM SETTINGS", "Default Varnoq Dir", vnqFolder));
    const std::vector<const ent_tp*> taught = Features(m_frame->m_store.Program()->m_featureList);
    ASSERT_EQ(taught.size(), 3u);
    const auto boreId = static_cast<std::int32_t>(taught[1]->GetId());
    const auto ballId = static_cast<std::int32_t>(taught[2]->GetId());
    // Three characteristics tagged: the bore's X and diameter, the ball's diameter.
    struct Tag { const char* name; std::int32_t id; char code; };
    const Tag tags[] = {{"2 X", boreId, '6'}, {"2 D", boreId, '2'}, {"3 D", ballId, '2'}};
    const std::string database = StatisticsDatabasePath(m_frame->m_files->m_titlePath);
    {
        CVarnoqDb db;
        for (const Tag& t : tags) {
            auto* h = new CVarnoqObject;
            h->m_name = t.name;
            h->m_featureId = t.id;
            h->m_characteristic = static_cast<std::uint8_t>(t.code);
            db.AddHeader(h);
        }
        const VarnoqResult saved = db.Save(database);
        ASSERT_TRUE(saved.ok()) << saved.error;
    }
    g_optionFlags.SetOption(optionbit::kStatistics, true);
    // The bore's X goes to the SPC file too, a line per run.
    const std::string spcFolder = m_dir + "/spc";
    std::filesystem::create_directories(spcFolder);
    ASSERT_TRUE(WriteProfileString("SYSTEM SETTINGS", "Default SPC Dir", spcFolder + "/"));
    ASSERT_TRUE(WriteProfileInt("SYSTEM SETTINGS", "SPC Output Format", 0));
    ASSERT_TRUE(WriteProfileInt("SYSTEM SETTINGS", "SPC RealTime Record", 1));
    const_cast<ent_tp*>(taught[1])->m_spcFlags.Select(charbit::kX);

    std::vector<std::vector<double>> measured(3);
    std::vector<CTime> starts;
    for (int run = 0; run < 5; ++run) {
        SCOPED_TRACE(run + 1);
        ASSERT_TRUE(PumpUntil([this] { return m_machine->IsSettled(); }));
        if (run == 0) {
            StartRun(true);
        } else {
            // The run goes on in DCC from the start, as the operator chose the first time.
            m_script.OnDialog(CProgheadPrompt::IDD, [](CDialogScript& d) { d.Click(IDOK); });
            m_script.OnDialog(CRestart::IDD, [](CDialogScript& d) { d.PressKey(VK_ESCAPE); });
            ASSERT_TRUE(CScriptedDriver::ChooseMenuItem(*m_frame, cmd::kRunProgram));
            AfxPumpMessages();
            ASSERT_TRUE(TheRun().IsProceeding()) << m_script.LastMessage();
        }
        starts.push_back(m_engine->Context().startTime);
        EXPECT_NE(m_engine->Context().startTime.GetTime(), 0) << "the run keeps its start";
        ASSERT_TRUE(PumpUntil([this] { return !TheRun().IsRunning(); })) << m_frame->GetStatusText();
        ASSERT_EQ(m_engine->GetPhase(), RunPhase::kEnded);
        const std::vector<const ent_tp*> result = Features(m_frame->m_store.Program()->m_featureList);
        ASSERT_EQ(result.size(), 3u);
        EXPECT_EQ(static_cast<std::int32_t>(result[1]->GetId()), boreId) << "the run keeps the program's ids";
        measured[0].push_back(result[1]->GetCharacteristicValue(0, true, false));
        measured[1].push_back(result[1]->GetDiameter(false));
        measured[2].push_back(result[2]->GetDiameter(false));
    }
    EXPECT_EQ(m_script.Remaining(), 0u) << m_script.LastMessage();
    EXPECT_NE(measured[1][0], measured[1][1]) << "the simulator's noise differs from run to run";

    // What the statistics program opens: five subgroups of one, the runs' values in order.
    CVarnoqDb opened;
    ASSERT_TRUE(opened.Load(database).ok());
    for (std::size_t t = 0; t < std::size(tags); ++t) {
        SCOPED_TRACE(tags[t].name);
        const CVarnoqObject* h = opened.FindHeader(tags[t].name);
        ASSERT_NE(h, nullptr);
        ASSERT_EQ(h->GetCount(), 5);
        for (int i = 0; i < 5; ++i) {
            const CVarnoqData& m = *h->GetMeasurement(i);
            EXPECT_EQ(m.m_value, measured[t][static_cast<std::size_t>(i)]);
            EXPECT_EQ(m.m_runIndex, i + 1);
            const CTime& start = starts[static_cast<std::size_t>(i)];
            EXPECT_EQ(m.m_timeStamp.Format("%m/%d/%Y %H:%M:%S"), start.Format("%m/%d/%Y %H:%M:%S"));
        }
    }
    EXPECT_NEAR(opened.FindHeader("3 D")->GetMeasurement(4)->m_value, 1.5, 0.001);

    // The SPC file: its header, then the bore's X of each run in the file's precision.
    const std::vector<std::uint8_t> bytes = ReadFileBytes(spcFolder + "/run.SPC");
    const std::string spc(bytes.begin(), bytes.end());
    std::vector<std::string> lines;
    for (std::size_t at = 0, end; (end = spc.find('\n', at)) != std::string::npos; at = end + 1)
        lines.push_back(spc.substr(at, end - at));
    ASSERT_EQ(lines.size(), 6u) << spc;
    EXPECT_EQ(lines[0], "M01:");
    const int decimals = g_inchPrecision[g_globalData.Display().ToleranceColumn()] + 1;
    for (int i = 0; i < 5; ++i) {
        const std::string& line = lines[static_cast<std::size_t>(i) + 1];
        EXPECT_EQ(line.substr(0, 5), Format("%4.4d,", taught[1]->m_featureNumber)) << line;
        EXPECT_NE(line.find(",   X,"), std::string::npos) << line;
        const std::string value = Format("%5.*lf", decimals, measured[0][static_cast<std::size_t>(i)]);
        EXPECT_EQ(line.substr(line.size() - value.size()), value) << line;
    }

    // The real-time record: a tab-separated line per run with the bore's X.
    const std::vector<std::uint8_t> rts = ReadFileBytes(spcFolder + "/run.RTS");
    const std::string record(rts.begin(), rts.end());
    std::vector<std::string> records;
    for (std::size_t at = 0, end; (end = record.find('\n', at)) != std::string::npos; at = end + 1)
        records.push_back(record.substr(at, end - at));
    ASSERT_EQ(records.size(), 5u) << record;
    for (int i = 0; i < 5; ++i) {
        const std::string& line = records[static_cast<std::size_t>(i)];
        EXPECT_NE(line.find("\t\"PROG NAME\"\t\"                         run.PDX\"\t"), std::string::npos) << line;
        const std::string item = Format("\t\"%d", taught[1]->m_featureNumber);
        const std::string value = Format("_X\"\t%.*lf", g_globalData.Display().Precision(), measured[0][static_cast<std::size_t>(i)]);
        EXPECT_NE(line.find(item), std::string::npos) << line;
        EXPECT_EQ(line.substr(line.size() - value.size()), value) << line;
    }
}

TEST_F(RunMainWindowTest, EscapeHalfWayStopsTheRunAndTheCommandsWorkAgain)
{
    TeachProgram();
    SaveNewOpen();
    StartRun(false);
    ASSERT_TRUE(PumpUntil([this] { return TheRun().Feature() && TheRun().Feature()->m_kind == Kind::Circle; }));
    CScriptedDriver::PressKeyIn(*m_frame, VK_ESCAPE);
    AfxPumpMessages();
    EXPECT_FALSE(TheRun().IsRunning());
    EXPECT_EQ(GetProfileInt("SYSTEM SETTINGS", "AutoCycle Mode", -1), 0);
    EXPECT_EQ(m_frame->GetStatusText(), "*** Program Stopped ***");
    ASSERT_TRUE(RunUntilIdle(*m_machine));
    EXPECT_NE(m_machine->GetMachineMode(), EMachineMode::Dcc);
    // The operator measures again at once.
    EXPECT_TRUE(CScriptedDriver::MenuItemEnabled(*m_frame, cmd::kMeasurePlane));
    EXPECT_TRUE(CScriptedDriver::MenuItemEnabled(*m_frame, cmd::kRunProgram));
    PressMeasureKey('B', 2);
    EXPECT_EQ(m_frame->m_machine->Session().Command(), 10056);
}

TEST_F(RunMainWindowTest, AMissedPointIsResumedWithContinue)
{
    TeachProgram();
    SaveNewOpen();
    StartRun(true);
    ASSERT_TRUE(PumpUntil([this] {
        return TheRun().Feature() && TheRun().Feature()->m_kind == Kind::Circle && m_frame->m_machine->Session().HitCount() == 1;
    }));
    m_machine->InjectError(1);
    ASSERT_TRUE(PumpUntil([this] { return m_frame->m_machine->IsDccErrorDialogOpen(); }));
    EXPECT_TRUE(TheRun().IsProceeding()) << "a missed point does not stop the run";
    m_frame->m_machine->DccErrorDialog()->ContinueIfOpen();
    ASSERT_TRUE(PumpUntil([this] { return !TheRun().IsRunning(); })) << m_frame->GetStatusText();
    EXPECT_EQ(m_engine->GetPhase(), RunPhase::kEnded);
    const std::vector<const ent_tp*> run = Features(m_frame->m_store.Program()->m_featureList);
    ASSERT_EQ(run.size(), 3u);
    EXPECT_NEAR(run[1]->m_geometry.circle.radius, 0.5, 0.001);
}

TEST_F(RunMainWindowTest, AnAlignedProgramFollowsThePartTurnedAndShiftedAfterTheManualAlignment)
{
    TeachTopPlane();
    TeachAlignment();
    TeachCirclesAndSteps();
    const CObList* taughtList = m_frame->m_store.Program()->m_featureList;
    const std::vector<const ent_tp*> taught = Features(taughtList);
    ASSERT_EQ(taught.size(), 3u);
    const std::vector<int> taughtSteps = StepIds(taughtList);
    const view_tp taughtPcs = Pcs().CurrentEntry();
    struct Circle {
        double radius;
        Vec3 location;
    };
    const Circle taughtBore{taught[1]->m_geometry.circle.radius, Vec3::FromArray(taught[1]->m_location)};
    const Circle taughtBall{taught[2]->m_geometry.circle.radius, Vec3::FromArray(taught[2]->m_location)};
    EXPECT_NEAR(taughtBore.location.x, 1.5, 0.001) << "the bore 1.5 in from the left face";
    EXPECT_NEAR(taughtBore.location.y, 2.0, 0.001);
    const int taughtCount = taughtList->GetCount();

    SaveNewOpen();
    PlacePart({2.0 / 25.4, 0.0, 0.0}, 5.0);
    StartRun(true, true);

    // The manual phase: the operator measures the alignment's features where the part is now.
    ASSERT_TRUE(WaitForRunFeature(Kind::Plane)) << m_frame->GetStatusText();
    for (const auto& [x, y] : {std::pair{8.5, 10.5}, {13.5, 10.5}, {13.5, 13.5}, {8.5, 13.5}})
        ProbeBlock({x, y, 2.3}, {x, y, 1.9});
    for (const double x : {9.0, 13.0}) {
        ASSERT_TRUE(WaitForRunFeature(Kind::Point)) << m_frame->GetStatusText();
        ProbeBlock({x, 9.0, 1.0}, {x, 10.5, 1.0});
    }
    ASSERT_TRUE(WaitForRunFeature(Kind::Point)) << m_frame->GetStatusText();
    ProbeBlock({7.0, 12.0, 1.0}, {8.5, 12.0, 1.0});

    // PCS 1 again: the Target dialog shows where DCC begins; the operator drives there.
    ASSERT_TRUE(PumpUntil([this] { return m_engine->GetPhase() == RunPhase::kTarget; }))
        << m_frame->GetStatusText() << " / " << m_script.LastMessage();
    const double* target = m_engine->GetTarget()->m_target;
    ASSERT_TRUE(m_machine->OperatorPlaceProbe(target[0], target[1], target[2]));
    ASSERT_TRUE(PumpUntil([this] { return !TheRun().IsRunning(); })) << "the run did not end; status "
                                                           << m_frame->GetStatusText();
    EXPECT_EQ(m_engine->GetPhase(), RunPhase::kEnded) << m_engine->GetLastReport();
    EXPECT_EQ(m_script.Remaining(), 0u);
    EXPECT_TRUE(m_frame->SaveImage(testsupport::OutputDir() + "/run_aligned_program_result.png"));

    // The new system turned with the part.
    const view_tp& pcs = Pcs().CurrentEntry();
    const double turn = std::atan2(pcs.m_axes[0][1], pcs.m_axes[0][0]) -
                        std::atan2(taughtPcs.m_axes[0][1], taughtPcs.m_axes[0][0]);
    // Two front-face hits 4 in apart with kNoise each: the turn is good to a few kNoise/4 rad.
    EXPECT_NEAR(turn, 5.0 * std::numbers::pi / 180.0, 6 * kRunNoise / 4.0);

    // The circles measured in DCC on the moved part agree with the taught ones in the part's system.
    const std::vector<const ent_tp*> run = Features(m_frame->m_store.Program()->m_featureList);
    ASSERT_EQ(run.size(), 3u);
    const double tolerance = 6 * kRunNoise; // plus the alignment's own noise, within the same bound
    for (const auto& [name, result, expected] :
         {std::tuple{"bore", run[1], taughtBore}, std::tuple{"ball", run[2], taughtBall}}) {
        SCOPED_TRACE(name);
        EXPECT_NEAR(result->m_geometry.circle.radius, expected.radius, tolerance);
        EXPECT_NEAR(result->m_location[0], expected.location.x, 2 * tolerance);
        EXPECT_NEAR(result->m_location[1], expected.location.y, 2 * tolerance);
    }
    // Each coordinate-system step is in the result once, as taught: the replay records it,
    // nothing records it a second time, and the program the run worked on did not grow.
    EXPECT_EQ(StepIds(m_frame->m_store.Program()->m_featureList), taughtSteps);
    ASSERT_NE(m_frame->m_run->engine.State().runList, nullptr);
    EXPECT_EQ(m_frame->m_run->engine.State().runList->GetCount(), taughtCount);
}

TEST_F(RunMainWindowTest, DriveToMovesTheMachineToTheTypedTarget)
{
    m_frame->m_machine->Motion().SetDccMachine(1);
    // A part system shifted by (1, 2, -3) from the machine's, made current.
    Pcs().Build(1) = Pcs().Entry(0);
    const double shift[3] = {1.0, 2.0, -3.0};
    for (int i = 0; i < 3; ++i)
        Pcs().Build(1).m_origin[i] = Pcs().Entry(0).m_origin[i] + shift[i];
    Pcs().Select(1);
    struct Case {
        const char* name;
        UINT system;
        UINT reference;
        Vec3 typed;
        Vec3 start;
        Vec3 expected; ///< machine coordinates
    };
    const Case cases[] = {
        {"absolute in machine coordinates", CDriveToDlg::kMcs, CDriveToDlg::kAbsolute, {10.0, 12.5, 5.0}, {8.0, 9.0, 6.0},
         {10.0, 12.5, 5.0}},
        {"relative to the probe in machine coordinates", CDriveToDlg::kMcs, CDriveToDlg::kRelative, {1.5, -2.0, 0.5},
         {8.0, 9.0, 6.0}, {9.5, 7.0, 6.5}},
        {"absolute in the part system", CDriveToDlg::kPcs, CDriveToDlg::kAbsolute, {9.0, 10.0, 8.0}, {8.0, 9.0, 6.0},
         {10.0, 12.0, 5.0}},
        {"relative to the probe in the part system", CDriveToDlg::kPcs, CDriveToDlg::kRelative, {-1.0, 1.0, 0.0},
         {8.0, 9.0, 6.0}, {7.0, 10.0, 6.0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(m_machine->OperatorPlaceProbe(c.start.x, c.start.y, c.start.z));
        ASSERT_TRUE(RunUntilIdle(*m_machine));
        CScriptedDriver::PressKeyIn(*m_frame, VK_F4);
        AfxPumpMessages();
        CDriveToDlg* dialog = m_engine->GetDriveTo();
        ASSERT_NE(dialog, nullptr);
        ASSERT_NE(dialog->GetSafeHwnd(), nullptr);
        CDialogScript d(*dialog);
        // The other system first: the choice takes the probe's position in the new one.
        d.Click(c.system == CDriveToDlg::kMcs ? CDriveToDlg::kPcs : CDriveToDlg::kMcs);
        d.Click(c.system);
        d.Click(c.reference);
        d.Type(CDriveToDlg::kTargetX, Format("%.4f", c.typed.x));
        d.Type(CDriveToDlg::kTargetY, Format("%.4f", c.typed.y));
        d.Type(CDriveToDlg::kTargetZ, Format("%.4f", c.typed.z));
        d.Click(CDriveToDlg::kMove);
        ASSERT_TRUE(PumpUntil([this] { return m_machine->IsSettled(); }));
        const SSimVector at = m_machine->GetPosition();
        EXPECT_NEAR(at.x, c.expected.x, 1e-6);
        EXPECT_NEAR(at.y, c.expected.y, 1e-6);
        EXPECT_NEAR(at.z, c.expected.z, 1e-6);
        EXPECT_NE(m_machine->GetMachineMode(), EMachineMode::Dcc) << "back under the joystick";
        // Cancel closes it; F4 opens it afresh for the next case.
        d.Click(IDCANCEL);
        AfxPumpMessages();
        EXPECT_EQ(m_engine->GetDriveTo(), nullptr);
    }
}

TEST_F(RunMainWindowTest, DriveToRefusesATargetThatIsNoNumberAndTheMachineStays)
{
    m_frame->m_machine->Motion().SetDccMachine(1);
    struct Case { const char* name; UINT field; const char* text; };
    const Case cases[] = {{"a decimal comma", CDriveToDlg::kTargetX, "10,5"},
                          {"letters after the number", CDriveToDlg::kTargetZ, "5in"},
                          {"infinity", CDriveToDlg::kTargetY, "inf"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(m_machine->OperatorPlaceProbe(8.0, 9.0, 6.0));
        ASSERT_TRUE(RunUntilIdle(*m_machine));
        CScriptedDriver::PressKeyIn(*m_frame, VK_F4);
        AfxPumpMessages();
        CDriveToDlg* dialog = m_engine->GetDriveTo();
        ASSERT_NE(dialog, nullptr);
        CDialogScript d(*dialog);
        d.Click(CDriveToDlg::kMcs);
        d.Click(CDriveToDlg::kAbsolute);
        d.Type(CDriveToDlg::kTargetX, "10.0");
        d.Type(CDriveToDlg::kTargetY, "12.0");
        d.Type(CDriveToDlg::kTargetZ, "5.0");
        d.Type(c.field, c.text);
        const size_t before = m_script.MessageBoxes().size();
        d.Click(CDriveToDlg::kMove);
        AfxPumpMessages();
        ASSERT_EQ(m_script.MessageBoxes().size(), before + 1);
        EXPECT_EQ(m_script.LastMessage(), "Please enter a number.");
        EXPECT_EQ(d.FocusId(), c.field);
        ASSERT_TRUE(PumpUntil([this] { return m_machine->IsSettled(); }));
        const SSimVector at = m_machine->GetPosition();
        EXPECT_NEAR(at.x, 8.0, 1e-9);
        EXPECT_NEAR(at.y, 9.0, 1e-9);
        EXPECT_NEAR(at.z, 6.0, 1e-9);
        d.Click(IDCANCEL);
        AfxPumpMessages();
    }
}

TEST_F(RunMainWindowTest, StepsNoAreaOfThisVersionCarriesOutAreReportedAndSkipped)
{
    // One entry of each family the run meets but cannot carry out yet; the run asks about
    // each (Yes skips it) and never waits on one. The profile prints are carried out: with
    // no feature to print they tell the operator and go on without asking.
    struct Family {
        const char* name;
        std::int16_t kind;
        int subId;
        std::string named; ///< what the question names
        bool asks = true;  ///< a Yes/No question; else a message that the step is skipped
    };
    const Family families[] = {
        {"a step of a later version", Kind::ProgramStep, 4711, "step 4711"},
        {"feature profile print without its feature", Kind::PlanarProfileStep, 0, "profile", false},
        {"circular profile print without its feature", Kind::CircleProfileStep, 0, "circular profile", false},
    };
    MainObject* program = m_frame->m_store.Program();
    ASSERT_NE(program, nullptr);
    for (const Family& f : families) {
        auto* entry = new ent_tp;
        entry->m_kind = f.kind;
        entry->m_creationCode = 'C';
        entry->m_geometry.step.subId = static_cast<std::int16_t>(f.subId);
        m_frame->m_store.AddFeature(entry);
    }
    ent_tp* comment = m_frame->m_store.CreateSpecialRecord(750, "After the skipped steps", 0, 'C', g_formatFlags);
    m_frame->m_store.AddFeature(comment);

    m_frame->m_machine->Motion().SetDccMachine(0);
    const std::size_t before = m_script.MessageBoxes().size(); // start-up's own questions
    m_script.OnDialog(CProgheadPrompt::IDD, [](CDialogScript& d) { d.Click(IDOK); });
    for (const Family& f : families)
        m_script.AnswerMessageBox(f.asks ? IDYES : IDOK);
    m_script.OnDialog(CRestart::IDD, [](CDialogScript& d) { d.PressKey(VK_ESCAPE); });
    ASSERT_TRUE(CScriptedDriver::ChooseMenuItem(*m_frame, cmd::kRunProgram));
    ASSERT_TRUE(PumpUntil([this] { return !TheRun().IsRunning(); })) << m_frame->GetStatusText();
    EXPECT_EQ(m_engine->GetPhase(), RunPhase::kEnded) << m_engine->GetLastReport();
    EXPECT_EQ(m_script.Remaining(), 0u);

    const auto& shown = m_script.MessageBoxes();
    ASSERT_EQ(shown.size(), before + std::size(families));
    for (std::size_t i = 0; i < std::size(families); ++i) {
        SCOPED_TRACE(families[i].name);
        const std::string& text = shown[before + i].text;
        EXPECT_NE(text.find(families[i].named), std::string::npos) << text;
        EXPECT_NE(text.find(families[i].asks ? "skips" : "the step is skipped"), std::string::npos) << text;
    }
    std::vector<int> steps = StepIds(m_frame->m_store.Program()->m_featureList);
    EXPECT_EQ(steps, (std::vector<int>{750})) << "only the comment was carried out";
}

TEST_F(RunMainWindowTest, ARequalificationStepRequalifiesTheTipAndACadPickWithoutItsModelIsReported)
{
    m_frame->m_run->engine.DeleteRunList();
    ent_tp* requalify = m_frame->m_store.CreateSpecialRecord(200, "", 0, 'C', g_formatFlags);
    requalify->m_hitCount = 5;
    m_frame->m_store.AddFeature(requalify);
    ent_tp* cadPicks = m_frame->m_store.CreateSpecialRecord(144, "", 0, 'C', g_formatFlags);
    cadPicks->m_attributes = new CDataArray();
    for (int id = 973; id <= 975; ++id)
        cadPicks->m_attributes->SetTripleById(id, 5000 + id - 973, 1.0, 0.0);
    m_frame->m_store.AddFeature(cadPicks);
    m_frame->m_store.AddFeature(m_frame->m_store.CreateSpecialRecord(750, "After the steps", 0, 'C', g_formatFlags));
    const double diameterBefore = g_stylusDb.GetCurrentTip()->m_diameter;

    m_frame->m_machine->Motion().SetDccMachine(0);
    m_script.OnDialog(CProgheadPrompt::IDD, [](CDialogScript& d) { d.Click(IDOK); });
    m_script.AnswerMessageBox(IDOK);  // no CAD model: the pick cannot be found
    m_script.AnswerMessageBox(IDYES); // skip the step
    m_script.OnDialog(CRestart::IDD, [](CDialogScript& d) { d.PressKey(VK_ESCAPE); });
    ASSERT_TRUE(CScriptedDriver::ChooseMenuItem(*m_frame, cmd::kRunProgram));
    ASSERT_TRUE(PumpUntil([this] { return m_frame->m_machine->Session().Command() == 278; }))
        << m_frame->GetStatusText();
    EXPECT_EQ(m_frame->m_machine->Session().RequiredHits(), 5) << "the taught step's hits";
    const double polar[] = {1.2, 1.2, 1.2, 0.6, 0.0};
    const double azimuth[] = {0.0, 2.1, 4.2, 1.0, 0.0};
    for (int i = 0; i < 5; ++i) {
        const double d[3] = {std::sin(polar[i]) * std::cos(azimuth[i]), std::sin(polar[i]) * std::sin(azimuth[i]),
                             std::cos(polar[i])};
        m_frame->m_machine->OnJostrelProbeHit(4.0 + 0.55 * d[0], 3.0 + 0.55 * d[1], 2.0 + 0.55 * d[2], 0.0, 1, 0.0,
                                              -d[0], -d[1], -d[2]);
    }
    ASSERT_TRUE(PumpUntil([this] { return !TheRun().IsRunning(); })) << m_frame->GetStatusText();
    EXPECT_EQ(m_engine->GetPhase(), RunPhase::kEnded) << m_engine->GetLastReport();
    EXPECT_EQ(m_script.Remaining(), 0u);
    EXPECT_NE(m_script.MessageBoxes().back().text.find("step 144"), std::string::npos);
    EXPECT_NE(g_stylusDb.GetCurrentTip()->m_diameter, diameterBefore) << "the tip was re-qualified";
    EXPECT_EQ(StepIds(m_frame->m_store.Program()->m_featureList), (std::vector<int>{200, 750}));
}

TEST_F(RunMainWindowTest, ARunImportsTheCadModelOnceAndTurnsItAsTaught)
{
    const std::string iges = WriteBlockIges();
    const int turnZ = static_cast<int>(cmd::kMirrorCadYz) + 5; // 180 deg about the Z axis
    AddSteps({{950, iges}, {turnZ, ""}});
    const int programCount = m_frame->m_store.Program()->m_featureList->GetCount();
    const std::size_t before = m_script.MessageBoxes().size();

    RunWithAnswers({});
    EXPECT_EQ(m_engine->GetPhase(), RunPhase::kEnded) << m_engine->GetLastReport();
    EXPECT_EQ(m_script.Remaining(), 0u);
    EXPECT_EQ(m_script.MessageBoxes().size(), before) << m_script.LastMessage();

    // One block, in inches (the file's unit), turned half round Z once.
    const IwBrep* model = GetCadModel();
    ASSERT_NE(model, nullptr);
    EXPECT_EQ(model->GetFaceCount(), 6) << "read once, not merged twice";
    IwVector3d low, high;
    ASSERT_TRUE(model->GetBoundingBox(low, high));
    EXPECT_NEAR(low.x, -4, 1e-6);
    EXPECT_NEAR(low.y, -3, 1e-6);
    EXPECT_NEAR(high.x, 0, 1e-6);
    EXPECT_NEAR(high.z - low.z, 2, 1e-6);
    // Each step in the result once, with the file's path; the program run did not grow.
    EXPECT_EQ(CadStepIds(m_frame->m_store.Program()->m_featureList), (std::vector<int>{950, turnZ, 750}));
    ASSERT_NE(m_frame->m_run->engine.State().runList, nullptr);
    EXPECT_EQ(m_frame->m_run->engine.State().runList->GetCount(), programCount);
    EXPECT_EQ(m_frame->m_store.Program()->m_featureList->GetCount(), programCount) << "the alignment record too";
}

TEST_F(RunMainWindowTest, ACadFileThatCannotBeReadIsReportedAndOffersSkipOrAbort)
{
    (void)WriteBlockIges(); // the CAD folder; the step names a file that is not in it
    const std::string missing = m_dir + "/cad/gone.igs";
    // Each case runs the result of the one before with the step and a comment added.
    struct Case {
        const char* name;
        int answer;
        RunPhase phase;
        std::vector<int> steps; ///< in the result program
    };
    const Case cases[] = {
        {"skipped: the comment after it runs", IDYES, RunPhase::kEnded, {750}},
        {"aborted: the earlier comment runs, the one after it not", IDNO, RunPhase::kAborted, {750}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        AddSteps({{950, missing}});
        const std::size_t before = m_script.MessageBoxes().size();
        RunWithAnswers({IDOK, c.answer}, c.phase == RunPhase::kEnded);
        EXPECT_EQ(m_engine->GetPhase(), c.phase) << m_engine->GetLastReport();
        EXPECT_EQ(m_script.Remaining(), 0u);
        const auto& shown = m_script.MessageBoxes();
        ASSERT_EQ(shown.size(), before + 2);
        EXPECT_EQ(shown[before].text, LoadString(993u));
        EXPECT_NE(shown[before + 1].text.find("step 950"), std::string::npos) << shown[before + 1].text;
        EXPECT_NE(shown[before + 1].text.find("skips"), std::string::npos) << shown[before + 1].text;
        EXPECT_EQ(GetCadModel(), nullptr);
        EXPECT_EQ(CadStepIds(m_frame->m_store.Program()->m_featureList), c.steps);
    }
}
