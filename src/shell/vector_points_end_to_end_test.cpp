// Vector points end to end in the started program on the simulated machine: a vector-point
// file for the block is imported from the File menu and measured with AutoRun; the points
// lie on the block's true faces within the simulator's noise, in the program, the results
// list and the 3-D view; saved, opened again and run, they are measured again. With the
// block's IGES model, points taken against its picked faces give the same deviations.
#include "devices/simulated_machine.h"
#include "devices/simulator_pendant.h"
#include "graphics/graphics_manager.h"
#include "kernel/brep.h"
#include "kernel/iges_io.h"
#include "devices/jostrel_events.h"
#include "machine/controller/dcc_error_dlg.h"
#include "machine/controller/jostrel.h"
#include "machine/paths/home.h"
#include "machine/machine_link.h"
#include "machine/run/run_engine.h"
#include "model/cad_model.h"
#include "model/characteristic_index.h"
#include "model/command_ids.h"
#include "model/ent_tp.h"
#include "model/feature_store.h"
#include "model/global_data.h"
#include "model/globals.h"
#include "model/hit_tp.h"
#include "model/main_object.h"
#include "model/option_bits.h"
#include "model/step_table.h"
#include "model/stylus_db.h"
#include "model/stylus_tp.h"
#include "platform/ob_list.h"
#include "platform/ui/scripted_driver.h"
#include "results/report/report_renderer.h"
#include "results/report/report_test_support.h"
#include "results/report/report_settings.h"
#include "results/result_win.h"
#include "results/results_view.h"
#include "shell/graphic_win.h"
#include "shell/mainframe.h"
#include "shell/program_files.h"
#include "shell/proghead.h"
#include "shell/proghead_prompt.h"
#include "shell/restart.h"
#include "support/main_frame_test.h"
#include "support/test_paths.h"
#include "vectorpoints/vector_dcc_point.h"
#include "vectorpoints/vector_point_commands.h"
#include "vectorpoints/vector_point_defaults.h"

#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <functional>

namespace {

constexpr double kVectorTipRadius = 0.04;
constexpr double kVectorNoise = 0.0001;
// Four noisy coordinates make one deviation: five standard deviations of their sum.
constexpr double kDeviationLimit = 5 * 2 * kVectorNoise;

// Two points on the top face, one on the left side, one on the front, with clearance
// points around the block's edges; millimetres for the run of the display unit.
constexpr const char* kBlockFile = "U:I\nH:0.002\nL:-0.002\nE:0.001\nS:0.2\nO:0.1\nSTART\nN:BLOCK FACES\n"
                                   "M:TOP FACE\n10.5 11 2 0 0 1\n13 10.8 2 0 0 1\n"
                                   "M:LEFT SIDE\nI:7.5 11 3\n8 11 1 -1 0 0\nI:7.5 9.5 3\n"
                                   "11 10 1 0 -1 0\nSTOP\n";

// The defaults dialog's radio button of a method: its control id is the method's number.
constexpr UINT MethodButton(VpMethod method)
{
    return static_cast<UINT>(method);
}

class VectorPointsEndToEndTest : public testsupport::MainFrameTest {
protected:
    VectorPointsEndToEndTest() : MainFrameTest("vector-points-e2e") {}

    void SetUp() override
    {
        ASSERT_NE(StartProgramChoosingSimulator(), nullptr);
        ASSERT_TRUE(ReadyExampleBlock(kVectorTipRadius, kVectorNoise, 7));
        m_machine = m_readyMachine;
        ASSERT_TRUE(m_machine->OperatorPlaceProbe(10.5, 11.0, 3.0));
        ASSERT_TRUE(RunUntilIdle(*m_machine));
        m_frame->m_machine->Motion().SetDccMachine(1);
        g_optionFlags.SetOption(optionbit::kAutoDirection);
        g_globalData.Motion().SetOverTravel(0.1);
        for (ICommandArea* area : m_frame->CommandAreas()) {
            if (auto* points = dynamic_cast<VectorPointCommands*>(area))
                m_area = points;
            if (auto* engine = dynamic_cast<RunEngine*>(area))
                m_engine = engine;
        }
        ASSERT_NE(m_area, nullptr);
        ASSERT_NE(m_engine, nullptr);
    }

    std::string Write(const std::string& name, const std::string& text) const
    {
        const std::string path = m_dir + "/" + name;
        std::ofstream(path, std::ios::binary) << text;
        return path;
    }

    std::vector<const ent_tp*> VectorPoints() const
    {
        std::vector<const ent_tp*> points;
        const MainObject* program = m_frame->m_store.Program();
        for (POSITION pos = program && program->m_featureList ? program->m_featureList->GetHeadPosition() : nullptr;
             pos;) {
            const auto* f = static_cast<const ent_tp*>(program->m_featureList->GetNext(pos));
            if (f->m_kind == Kind::Point && f->m_creationCode == 'E')
                points.push_back(f);
        }
        return points;
    }

    /// Imports the file from the File menu and measures its block with AutoRun.
    void ImportAndAutoRun(const std::string& path, std::size_t points)
    {
        m_script.ChooseFile(path);
        ASSERT_TRUE(CScriptedDriver::MenuItemEnabled(*m_frame, cmd::kImportVectorPoints));
        ASSERT_TRUE(CScriptedDriver::ChooseMenuItem(*m_frame, cmd::kImportVectorPoints));
        AfxPumpMessages();
        ASSERT_TRUE(m_area->IsFileOpen()) << m_script.LastMessage();
        CVectorDCCPoint* defaults = m_area->DefaultsDialog();
        ASSERT_NE(defaults, nullptr);
        CDialogScript dialog(*defaults);
        EXPECT_EQ(dialog.Text(CVectorDCCPoint::kFieldIds[CVectorDCCPoint::kFileName]), path);
        dialog.Click(CVectorDCCPoint::kAutoRun);
        ASSERT_TRUE(PumpUntil([&] { return VectorPoints().size() >= points && m_machine->IsSettled(); }))
            << m_frame->GetStatusText() << " " << m_script.LastMessage();
        AfxPumpMessages();
    }

    // The operator presses IP on the simulator's pendant where the probe stands.
    void PressIp()
    {
        m_machine->ShowPendant();
        ASSERT_NE(m_machine->GetPendant(), nullptr);
        CDialogScript(*m_machine->GetPendant()).Click(CSimulatorPendant::kSignalIp);
        ASSERT_TRUE(RunUntilIdle(*m_machine));
    }

    CSimulatedMachine* m_machine = nullptr;
    VectorPointCommands* m_area = nullptr;
    RunEngine* m_engine = nullptr;
};

} // namespace

TEST_F(VectorPointsEndToEndTest, ImportedFileIsMeasuredOnTheBlockSavedOpenedAndRun)
{
    ImportAndAutoRun(Write("block.txt", kBlockFile), 4);
    std::vector<const ent_tp*> points = VectorPoints();
    ASSERT_EQ(points.size(), 4u);
    const Vec3 nominals[4] = {{10.5, 11, 2}, {13, 10.8, 2}, {8, 11, 1}, {11, 10, 1}};
    for (std::size_t i = 0; i < points.size(); ++i) {
        SCOPED_TRACE(i);
        const ent_tp& p = *points[i];
        EXPECT_NEAR(p.GetTolNominal(0), nominals[i].x, 1e-9);
        EXPECT_NEAR(p.GetTolNominal(2), nominals[i].z, 1e-9);
        EXPECT_NEAR(p.GetTolPlus(9), 0.002, 1e-12);
        EXPECT_NEAR(p.GetCharacteristicValue(charindex::kVectorDeviation, false, true), 0.0, kDeviationLimit);
        ASSERT_NE(p.m_motionPath, nullptr);
    }
    // The file's comments became program steps; every point has its lines in the results.
    int comments = 0;
    for (POSITION pos = m_frame->m_store.Program()->m_featureList->GetHeadPosition(); pos;) {
        const auto* f = static_cast<const ent_tp*>(m_frame->m_store.Program()->m_featureList->GetNext(pos));
        comments += f->m_kind == Kind::ProgramStep && f->m_geometry.step.subId == ToInt(StepId::kComment) ? 1 : 0;
    }
    EXPECT_EQ(comments, 2);
    const CResultWin* list = m_frame->m_resultsView->m_resultWin;
    ASSERT_NE(list, nullptr);
    int deviationLines = 0;
    for (int i = 0; i < list->GetCount(); ++i)
        deviationLines += list->GetText(i).find("N Dev.") != std::string::npos ? 1 : 0;
    EXPECT_EQ(deviationLines, 4);
    // The printed report lists each point with its normal deviation.
    std::vector<std::string> printed;
    reporttest::TextRecordingDevice report(printed);
    ReportRenderer renderer(m_frame->m_store.Program(), ReportSettings{}, ReportHeader{}, {});
    (void)renderer.Print(report, kFullReport);
    int reported = 0;
    for (const std::string& text : printed)
        reported += text.find("N Dev.") != std::string::npos ? 1 : 0;
    EXPECT_EQ(reported, 4);
    m_frame->m_graphicWin->GetGraphics()->ZoomToFit();
    AfxPumpMessages();
    EXPECT_TRUE(m_frame->SaveImage(testsupport::OutputDir() + "/vector_points_measured.png"));

    // Saved, opened again and run DCC: the points are measured again along their paths.
    const std::string path = m_dir + "/parts/vector_points.PDX";
    m_frame->m_files->m_programPath = path;
    ASSERT_TRUE(m_frame->m_files->SaveProgram(false));
    m_script.OnDialog(CProghead::IDD, [](CDialogScript& d) { d.PressKey(VK_ESCAPE); });
    m_frame->m_files->NewProgram(cmd::kFileNew);
    ASSERT_TRUE(m_frame->m_files->LoadProgram(path, true));
    ASSERT_EQ(VectorPoints().size(), 4u);
    m_frame->m_machine->Motion().SetDccMachine(1);
    ASSERT_TRUE(m_machine->OperatorPlaceProbe(10.5, 11.0, 3.0));
    ASSERT_TRUE(RunUntilIdle(*m_machine));
    m_script.OnDialog(CProgheadPrompt::IDD, [](CDialogScript& d) { d.Click(IDOK); });
    m_script.AnswerMessageBox(IDCANCEL); // DCC from the start
    m_script.OnDialog(CRestart::IDD, [](CDialogScript& d) { d.PressKey(VK_ESCAPE); });
    ASSERT_TRUE(CScriptedDriver::ChooseMenuItem(*m_frame, cmd::kRunProgram));
    AfxPumpMessages();
    ASSERT_TRUE(PumpUntil([this] { return !TheRun().IsRunning(); })) << m_frame->GetStatusText();
    EXPECT_EQ(m_engine->GetPhase(), RunPhase::kEnded) << m_engine->GetLastReport();
    points = VectorPoints();
    ASSERT_EQ(points.size(), 4u);
    for (std::size_t i = 0; i < points.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_NEAR(points[i]->GetTolNominal(1), nominals[i].y, 1e-9);
        EXPECT_NEAR(points[i]->GetCharacteristicValue(charindex::kVectorDeviation, false, true), 0.0, kDeviationLimit);
    }
}

TEST_F(VectorPointsEndToEndTest, PointsAgainstPickedFacesOfTheIgesModelMeasureTheSameDeviations)
{
    // The block's model where the block stands (x 8..14, y 10..14, z 0..2).
    std::unique_ptr<IwBrep> block;
    ASSERT_EQ(IwBrep::CreateBlock({8, 10, 0}, {14, 14, 2}, block), IW_SUCCESS);
    HwIgesWriter writer;
    writer.AddBrep(*block);
    const std::string iges = m_dir + "/block.igs";
    ASSERT_EQ(writer.Write(iges), IW_SUCCESS);
    m_script.ChooseFile(iges);
    ASSERT_TRUE(CScriptedDriver::ChooseMenuItem(*m_frame, cmd::kImportIges));
    AfxPumpMessages();
    const IwBrep* model = GetCadModel();
    ASSERT_NE(model, nullptr);
    const auto faceFacing = [&](IwVector3d normal) {
        for (int i = 0; i < model->GetFaceCount(); ++i) {
            IwCanonicalSurface s;
            if (model->GetFaceCanonical(i, s) == IW_SUCCESS && s.kind == IwSurfaceKind::Plane &&
                s.placement.GetZAxis().Dot(normal) > 0.99)
                return static_cast<std::uint32_t>(5000 + i);
        }
        return 0u;
    };
    GraphicsManager* graphics = m_frame->m_graphicWin->GetGraphics();
    ASSERT_NE(graphics, nullptr);

    struct Touch {
        IwVector3d faceNormal;
        Vec3 above;
        Vec3 through;
        Vec3 nominal;
    };
    const Touch touches[] = {{{0, 0, 1}, {10.5, 11, 2.5}, {10.5, 11, 1.5}, {10.5, 11, 2}},
                             {{-1, 0, 0}, {7.5, 11, 1}, {8.5, 11, 1}, {8, 11, 1}}};
    for (const Touch& t : touches) {
        const std::uint32_t face = faceFacing(t.faceNormal);
        ASSERT_NE(face, 0u);
        graphics->ClearSelection();
        graphics->AddPick(PickName{PickKind::CadFace, face}, false);
        ASSERT_TRUE(CScriptedDriver::ChooseMenuItem(*m_frame, cmd::kVectorPoint));
        ASSERT_NE(m_area->DefaultsDialog(), nullptr);
        CDialogScript dialog(*m_area->DefaultsDialog());
        dialog.Click(MethodButton(VpMethod::kCadModel));
        dialog.Click(IDOK);
        ASSERT_EQ(m_frame->m_machine->Session().Command(), cmd::kInspectAgainstCad) << m_script.LastMessage();
        ASSERT_TRUE(m_machine->OperatorPlaceProbe(t.above.x, t.above.y, 3.0));
        ASSERT_TRUE(RunUntilIdle(*m_machine));
        PressIp(); // clear of the block: the run's path goes this way round
        ASSERT_TRUE(m_machine->OperatorPlaceProbe(t.above.x, t.above.y, t.above.z));
        ASSERT_TRUE(RunUntilIdle(*m_machine));
        const std::size_t before = VectorPoints().size();
        ASSERT_TRUE(m_machine->OperatorProbeAt(t.through.x, t.through.y, t.through.z));
        ASSERT_TRUE(RunUntilIdle(*m_machine));
        AfxPumpMessages();
        ASSERT_EQ(VectorPoints().size(), before + 1) << m_script.LastMessage();
        const ent_tp& p = *VectorPoints().back();
        SCOPED_TRACE(p.m_featureNumber);
        // The nominal is the face's point nearest the touch: on the face, under the probe.
        EXPECT_NEAR(p.GetTolNominal(0), t.nominal.x, 2 * kVectorNoise + 1e-6);
        EXPECT_NEAR(p.GetTolNominal(2), t.nominal.z, 2 * kVectorNoise + 1e-6);
        EXPECT_NEAR(p.GetCharacteristicValue(charindex::kVectorDeviation, false, true), 0.0, kDeviationLimit);
        ASSERT_TRUE(m_machine->OperatorPlaceProbe(t.above.x, t.above.y, t.above.z));
        ASSERT_TRUE(RunUntilIdle(*m_machine));
        ASSERT_TRUE(m_machine->OperatorPlaceProbe(t.above.x, t.above.y, 3.0));
        ASSERT_TRUE(RunUntilIdle(*m_machine));
        PressIp();
    }
    EXPECT_TRUE(m_frame->SaveImage(testsupport::OutputDir() + "/vector_points_cad.png"));

    // Saved, opened again and run DCC: each point is probed again where it was taken, with
    // the nominal and the deviation it had.
    std::vector<Vec3> taught;
    std::vector<Vec3> nominals;
    for (const ent_tp* p : VectorPoints()) {
        ASSERT_NE(p->m_hitList, nullptr);
        taught.push_back(Vec3::FromArray(static_cast<const hit_tp*>(p->m_hitList->GetTail())->m_position));
        nominals.push_back({p->GetTolNominal(0), p->GetTolNominal(1), p->GetTolNominal(2)});
    }
    ASSERT_EQ(taught.size(), std::size(touches));
    const std::string path = m_dir + "/parts/cad_points.PDX";
    m_frame->m_files->m_programPath = path;
    ASSERT_TRUE(m_frame->m_files->SaveProgram(false));
    m_script.OnDialog(CProghead::IDD, [](CDialogScript& d) { d.PressKey(VK_ESCAPE); });
    m_frame->m_files->NewProgram(cmd::kFileNew);
    ASSERT_TRUE(m_frame->m_files->LoadProgram(path, true));
    m_frame->m_machine->Motion().SetDccMachine(1);
    ASSERT_TRUE(m_machine->OperatorPlaceProbe(10.5, 11.0, 3.0));
    ASSERT_TRUE(RunUntilIdle(*m_machine));
    m_machine->ClearCallLog();
    m_script.OnDialog(CProgheadPrompt::IDD, [](CDialogScript& d) { d.Click(IDOK); });
    m_script.AnswerMessageBox(IDCANCEL); // DCC from the start
    m_script.OnDialog(CRestart::IDD, [](CDialogScript& d) { d.PressKey(VK_ESCAPE); });
    ASSERT_TRUE(CScriptedDriver::ChooseMenuItem(*m_frame, cmd::kRunProgram));
    AfxPumpMessages();
    ASSERT_TRUE(PumpUntil([this] { return !TheRun().IsRunning(); })) << m_frame->GetStatusText();
    EXPECT_EQ(m_engine->GetPhase(), RunPhase::kEnded) << m_engine->GetLastReport();
    int probes = 0;
    for (const SMachineCall& c : m_machine->GetCallLog())
        probes += c.name == "ProbeAt" ? 1 : 0;
    EXPECT_EQ(probes, static_cast<int>(taught.size())) << "the run probed each point again";
    const std::vector<const ent_tp*> run = VectorPoints();
    ASSERT_EQ(run.size(), taught.size());
    for (std::size_t i = 0; i < run.size(); ++i) {
        SCOPED_TRACE(i);
        ASSERT_NE(run[i]->m_hitList, nullptr);
        const Vec3 hit = Vec3::FromArray(static_cast<const hit_tp*>(run[i]->m_hitList->GetTail())->m_position);
        EXPECT_NEAR(Distance(hit, taught[i]), 0.0, 10 * kVectorNoise);
        EXPECT_NEAR(Distance({run[i]->GetTolNominal(0), run[i]->GetTolNominal(1), run[i]->GetTolNominal(2)}, nominals[i]),
                    0.0, 1e-9);
        EXPECT_NEAR(run[i]->GetCharacteristicValue(charindex::kVectorDeviation, false, true), 0.0, kDeviationLimit);
    }
}

// The operator's DCC vector point with the search pattern: the probe stands above the
// block's top face, the method is chosen in the defaults dialog (with the target typed for
// XYZ, or touched for No Data), IP on the pendant starts the search. The point found lies
// on the top face with its normal, and the pendant jogs afterwards.
TEST_F(VectorPointsEndToEndTest, SearchAtTheTopFaceFindsItsNormalAndGivesThePendantBack)
{
    struct Case {
        const char* name;
        VpMethod method;
        bool typedTarget;
    };
    const Case cases[] = {{"XYZ typed target", VpMethod::kXyz, true}, {"No Data touched target", VpMethod::kNoData, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(m_machine->OperatorPlaceProbe(8.96, 11.01, 2.34));
        ASSERT_TRUE(RunUntilIdle(*m_machine));
        ASSERT_TRUE(CScriptedDriver::ChooseMenuItem(*m_frame, cmd::kVectorPoint));
        ASSERT_NE(m_area->DefaultsDialog(), nullptr);
        CDialogScript dialog(*m_area->DefaultsDialog());
        dialog.Click(MethodButton(c.method));
        if (c.typedTarget) {
            dialog.Type(CVectorDCCPoint::kFieldIds[CVectorDCCPoint::kX], "9");
            dialog.Type(CVectorDCCPoint::kFieldIds[CVectorDCCPoint::kY], "11");
            dialog.Type(CVectorDCCPoint::kFieldIds[CVectorDCCPoint::kZ], "2");
        }
        dialog.Click(IDOK);
        AfxPumpMessages();
        if (!c.typedTarget) {
            // The target: a touch on the face below the probe.
            ASSERT_TRUE(m_machine->OperatorProbeAt(8.96, 11.01, 1.5));
            ASSERT_TRUE(RunUntilIdle(*m_machine));
            AfxPumpMessages();
            ASSERT_TRUE(m_machine->OperatorPlaceProbe(8.96, 11.01, 2.34));
            ASSERT_TRUE(RunUntilIdle(*m_machine));
        }
        const std::size_t before = VectorPoints().size();
        PressIp();
        ASSERT_TRUE(PumpUntil([&] { return VectorPoints().size() > before && m_machine->IsSettled(); }))
            << m_frame->GetStatusText() << " " << m_script.LastMessage();
        AfxPumpMessages();
        const ent_tp& p = *VectorPoints().back();
        const Vec3 normal = Vec3::FromArray(p.m_geometry.point.direction);
        EXPECT_NEAR(normal.z, 1.0, 1e-3) << normal.x << " " << normal.y << " " << normal.z;
        EXPECT_NEAR(p.GetTolNominal(2), 2.0, 0.01);
        EXPECT_NEAR(p.GetCharacteristicValue(charindex::kVectorDeviation, false, true), 0.0, kDeviationLimit);
        ASSERT_NE(m_machine->GetPendant(), nullptr);
        EXPECT_TRUE(m_machine->GetPendant()->Jog(2, +1, true)) << m_machine->GetPendant()->GetStatus();
        ASSERT_TRUE(RunUntilIdle(*m_machine));
    }
}

// A second tip qualified against a master tip whose sphere centre lies elsewhere: hits come
// in moved by the tip's offset, so the block's top face reads 6, 20, 6 lower than where the
// ball touches it. The search, and the targeted point with its IJK, drive the active tip:
// each finds the face's normal and the point on it, with no move out of the machine's limits.
TEST_F(VectorPointsEndToEndTest, AnOffsetTipDrivesToThePointsItsHitsGive)
{
    auto* tip = new Stylus_tp(2, Stylus_tp::kBall);
    tip->m_diameter = 2 * kVectorTipRadius;
    tip->m_centre[0] = 6.0;
    tip->m_centre[1] = 20.0;
    tip->m_centre[2] = 6.0;
    g_stylusDb.ReplaceTip(tip);
    g_stylusDb.SetActiveTip(2, Stylus_tp::kBall);
    double offset[3];
    g_stylusDb.GetCurrentTipOffset(offset);
    ASSERT_EQ(Vec3::FromArray(offset), (Vec3{-6.0, -20.0, -6.0})) << "tip 1, at the origin, is the master";
    struct Case {
        const char* name;
        VpMethod method;
        bool typedTarget;
        bool typedIjk;
    };
    // The target in the frame of the hits: the face at z = 2 - 6.
    const Case cases[] = {{"XYZ typed target", VpMethod::kXyz, true, false},
                          {"No Data touched target", VpMethod::kNoData, false, false},
                          {"IJK and XYZ typed", VpMethod::kIjkXyz, true, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(m_machine->OperatorPlaceProbe(8.96, 11.01, 2.34));
        ASSERT_TRUE(RunUntilIdle(*m_machine));
        ASSERT_TRUE(CScriptedDriver::ChooseMenuItem(*m_frame, cmd::kVectorPoint));
        ASSERT_NE(m_area->DefaultsDialog(), nullptr);
        CDialogScript dialog(*m_area->DefaultsDialog());
        dialog.Click(MethodButton(c.method));
        if (c.typedTarget) {
            dialog.Type(CVectorDCCPoint::kFieldIds[CVectorDCCPoint::kX], "3");
            dialog.Type(CVectorDCCPoint::kFieldIds[CVectorDCCPoint::kY], "-9");
            dialog.Type(CVectorDCCPoint::kFieldIds[CVectorDCCPoint::kZ], "-4");
        }
        if (c.typedIjk) {
            dialog.Type(CVectorDCCPoint::kFieldIds[CVectorDCCPoint::kI], "0");
            dialog.Type(CVectorDCCPoint::kFieldIds[CVectorDCCPoint::kJ], "0");
            dialog.Type(CVectorDCCPoint::kFieldIds[CVectorDCCPoint::kK], "1");
        }
        const std::size_t before = VectorPoints().size();
        if (c.typedIjk) {
            dialog.Click(CVectorDCCPoint::kAutoRun);
        } else {
            dialog.Click(IDOK);
            AfxPumpMessages();
            if (!c.typedTarget) {
                ASSERT_TRUE(m_machine->OperatorProbeAt(8.96, 11.01, 1.5));
                ASSERT_TRUE(RunUntilIdle(*m_machine));
                AfxPumpMessages();
                ASSERT_TRUE(m_machine->OperatorPlaceProbe(8.96, 11.01, 2.34));
                ASSERT_TRUE(RunUntilIdle(*m_machine));
            }
            PressIp();
        }
        ASSERT_TRUE(PumpUntil([&] {
            return (VectorPoints().size() > before || m_frame->m_machine->IsDccErrorDialogOpen()) &&
                   m_machine->IsSettled();
        })) << m_frame->GetStatusText() << " " << m_script.LastMessage();
        AfxPumpMessages();
        ASSERT_FALSE(m_frame->m_machine->IsDccErrorDialogOpen())
            << m_frame->m_machine->DccErrorDialog()->GetDlgItemText(CDccErrorDlg::kTitle);
        ASSERT_GT(VectorPoints().size(), before);
        const ent_tp& p = *VectorPoints().back();
        const Vec3 normal = Vec3::FromArray(p.m_geometry.point.direction);
        EXPECT_NEAR(normal.z, 1.0, 1e-3) << normal.x << " " << normal.y << " " << normal.z;
        EXPECT_NEAR(p.GetTolNominal(2), -4.0, 0.01);
        EXPECT_NEAR(p.GetCharacteristicValue(charindex::kVectorDeviation, false, true), 0.0, kDeviationLimit);
        const Vec3 hit = Vec3::FromArray(static_cast<const hit_tp*>(p.m_hitList->GetTail())->m_position);
        EXPECT_NEAR(hit.z, 2.0 - 6.0 + kVectorTipRadius, 10 * kVectorNoise);
    }
}

// A vector-point AutoRun whose clearance move runs into the block: the DCC error box asks
// the operator to move the probe clear, and the pendant does so while the box is open.
// Every way out of the error leaves the pendant free to jog.
TEST_F(VectorPointsEndToEndTest, EveryWayOutOfAProbeTripInAVectorPointAutoRunGivesThePendantBack)
{
    enum class Way { kContinue, kAbort, kCancel, kEsc, kAbortPoint, kMotorControlsAbort };
    struct Case {
        const char* name;
        Way way;
    };
    const Case cases[] = {{"Continue", Way::kContinue},       {"the error's Abort", Way::kAbort},
                          {"the dialog's Cancel", Way::kCancel}, {"Esc", Way::kEsc},
                          {"pendant Abort Point", Way::kAbortPoint}, {"Motor Controls Abort", Way::kMotorControlsAbort}};
    // The clearance point lies inside the block: the move to it trips the probe.
    const std::string path = Write("trip.txt", "U:I\nH:0.002\nL:-0.002\nE:0.001\nS:0.2\nO:0.1\nSTART\nN:TRIP\nM:TOP FACE\nI:10.5 11 1\n"
                                               "10.5 11 2 0 0 1\nSTOP\n");
    m_machine->ShowPendant();
    CSimulatorPendant* pendant = m_machine->GetPendant();
    ASSERT_NE(pendant, nullptr);
    const auto jogs = [&] {
        const SSimVector at = m_machine->GetPosition();
        if (!pendant->Jog(2, +1, false))
            return false;
        return RunUntilIdle(*m_machine) && m_machine->GetPosition().z > at.z + 0.05;
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(m_machine->OperatorPlaceProbe(10.5, 11.0, 3.0));
        ASSERT_TRUE(RunUntilIdle(*m_machine));
        m_script.ChooseFile(path);
        ASSERT_TRUE(CScriptedDriver::ChooseMenuItem(*m_frame, cmd::kImportVectorPoints));
        AfxPumpMessages();
        ASSERT_NE(m_area->DefaultsDialog(), nullptr);
        CDialogScript dialog(*m_area->DefaultsDialog());
        dialog.Click(CVectorDCCPoint::kAutoRun);
        ASSERT_TRUE(PumpUntil([&] { return m_frame->m_machine->IsDccErrorDialogOpen() && m_machine->IsSettled(); }))
            << m_frame->GetStatusText() << " " << m_script.LastMessage();
        CDccErrorDlg& error = *m_frame->m_machine->DccErrorDialog();
        EXPECT_EQ(error.GetDlgItemText(CDccErrorDlg::kTitle), "Unexpected Probe Trip");
        EXPECT_TRUE(m_script.Errors().empty()) << "before: " << m_script.Errors().front();
        // The box says to move the probe to a safe location: the pendant does.
        EXPECT_TRUE(jogs()) << pendant->GetStatus();

        switch (c.way) {
        case Way::kContinue: CDialogScript(error).Click(CDccErrorDlg::kContinue); break;
        case Way::kAbort: CDialogScript(error).Click(IDOK); break;
        case Way::kCancel: dialog.Click(IDCANCEL); break;
        case Way::kEsc: CScriptedDriver::PressKeyIn(*m_frame, VK_ESCAPE); break;
        case Way::kAbortPoint: CDialogScript(*pendant).Click(CSimulatorPendant::kKeyAbortPoint); break;
        case Way::kMotorControlsAbort:
            m_script.OnDialog(CHome::IDD, [](CDialogScript& d) {
                d.Click(CHome::kAbort);
                d.Click(IDOK);
            });
            ASSERT_TRUE(CScriptedDriver::ChooseMenuItem(*m_frame, cmd::kHomeSystem));
            break;
        }
        AfxPumpMessages();
        ASSERT_TRUE(RunUntilIdle(*m_machine));
        AfxPumpMessages();
        EXPECT_TRUE(m_script.Errors().empty()) << m_script.Errors().front();
        EXPECT_TRUE(jogs()) << pendant->GetStatus();
        // Leave the error box and the vector point for the next way.
        if (CDccErrorDlg* open = m_frame->m_machine->DccErrorDialog(); open && open->m_open)
            CDialogScript(*open).Click(IDOK);
        AfxPumpMessages();
        m_frame->m_machine->FreeClosedDccErrorDialog();
        if (m_area->DefaultsDialog() && m_area->DefaultsDialog()->GetSafeHwnd())
            CDialogScript(*m_area->DefaultsDialog()).Click(IDCANCEL);
        CScriptedDriver::PressKeyIn(*m_frame, VK_ESCAPE);
        AfxPumpMessages();
        ASSERT_TRUE(RunUntilIdle(*m_machine));
    }
}

// Continue after the trip takes the tripped point again: it is stored with the file's
// other point, and the data group ends after both.
TEST_F(VectorPointsEndToEndTest, ContinueAfterAProbeTripInAVectorPointAutoRunTakesThePointAgain)
{
    const std::string path = Write("trip-again.txt", "U:I\nH:0.002\nL:-0.002\nE:0.001\nS:0.2\nO:0.1\nSTART\nN:TRIP\n"
                                                     "M:TOP FACE\nI:10.5 11 1\n10.5 11 2 0 0 1\n13 10.8 2 0 0 1\nSTOP\n");
    m_script.ChooseFile(path);
    ASSERT_TRUE(CScriptedDriver::ChooseMenuItem(*m_frame, cmd::kImportVectorPoints));
    AfxPumpMessages();
    ASSERT_NE(m_area->DefaultsDialog(), nullptr);
    CDialogScript(*m_area->DefaultsDialog()).Click(CVectorDCCPoint::kAutoRun);
    ASSERT_TRUE(PumpUntil([&] { return m_frame->m_machine->IsDccErrorDialogOpen() && m_machine->IsSettled(); }))
        << m_frame->GetStatusText();
    ASSERT_TRUE(VectorPoints().empty());

    // The operator moves the probe clear and presses Continue on the pendant.
    ASSERT_TRUE(m_machine->OperatorPlaceProbe(10.5, 11.0, 3.0));
    ASSERT_TRUE(RunUntilIdle(*m_machine));
    m_machine->OperatorPressKey(JostrelKey::kAccept);
    ASSERT_TRUE(PumpUntil([&] { return VectorPoints().size() >= 2 && m_machine->IsSettled(); }))
        << m_frame->GetStatusText();
    const std::vector<const ent_tp*> points = VectorPoints();
    ASSERT_EQ(points.size(), 2u);
    const double nominal[2][2] = {{10.5, 11.0}, {13.0, 10.8}};
    for (std::size_t i = 0; i < points.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_NEAR(points[i]->GetCharacteristicValue(charindex::kVectorDeviation, false, true), 0.0, kDeviationLimit);
        const Vec3 hit = Vec3::FromArray(static_cast<const hit_tp*>(points[i]->m_hitList->GetTail())->m_position);
        EXPECT_NEAR(hit.x, nominal[i][0], 10 * kVectorNoise);
        EXPECT_NEAR(hit.y, nominal[i][1], 10 * kVectorNoise);
    }
    EXPECT_FALSE(m_area->Autorun()) << "the data group ended after its last point";
}
