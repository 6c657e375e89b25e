// End to end on the simulated machine: the operator starts the measure commands of the
// real main frame, answers the number pad, and drives the simulated probe by hand against
// a block with a bore and a ball on it. The hits come from the machine's own events; the
// program's compute hooks put the results in the list of a main window; the stored
// features must match the part, and come back unchanged from the saved file.
#include "devices/manual_scheduler.h"
#include "devices/simulated_machine.h"
#include "machine/controller/jostrel_event_sink.h"
#include "machine/machine_link.h"
#include "machine/measure/measure_commands.h"
#include "model/feature_store.h"
#include "results/results_view.h"
#include "shell/program_compute_hooks.h"
#include "machine/probing/gen_msg_box.h"
#include "machine/probing/probing_globals.h"
#include "model/ent_tp.h"
#include "model/global_data.h"
#include "model/globals.h"
#include "model/main_object.h"
#include "model/settings_globals.h"
#include "model/stylus_db.h"
#include "model/stylus_tp.h"
#include "platform/ob_list.h"
#include "platform/profile.h"
#include "platform/ui/frame_wnd.h"
#include "platform/ui/scripted_driver.h"
#include "platform/ui/win_constants.h"
#include "results/result_globals.h"
#include "results/result_win.h"
#include "controls/number_pad.h"
#include "shell/mainframe.h"
#include "shell/program_files.h"
#include "support/test_paths.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <memory>
#include <numbers>
#include <vector>

namespace {

using P3 = std::array<double, 3>;

constexpr double kMeasureTipRadius = 0.0625;
constexpr double kTolerance = 1e-6;

UINT KeyId(int key)
{
    return CNumberPad::kKeyIds[static_cast<std::size_t>(key - 1)];
}

class MeasureEndToEndTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_folder = testsupport::MakeTempDir("measure-e2e");
        SetProfileFolder(m_folder);  // an empty profile
        ResetProgramGlobals();
        ResetProbingGlobals();
        ResetResultGlobals();
        g_inspectionDir = m_folder + "/";
        g_axisScaleX = g_axisScaleY = g_axisScaleZ = g_axisScaleA = 1.0;
        g_globalData.Options().Take(0);
        m_frame.m_machine->Session().Measuring().SetApproach('5');
        m_frame.m_machine->Session().Measuring().SetWorkingPlane('3');
        m_frame.m_machine->Session().Measuring().inside = true;
        g_multipointErrorLimit = 0.001;
        Pcs().RestoreNumbers({.current = Pcs().Current(), .active = Pcs().Active(), .max = Pcs().Max(), .serial = 1});

        // The one qualified tip is the simulated probe's ball.
        auto* tip = new Stylus_tp(1, Stylus_tp::kBall);
        tip->m_diameter = 2 * kMeasureTipRadius;
        g_stylusDb.ReplaceTip(tip);
        g_stylusDb.SetActiveTip(1, Stylus_tp::kBall);

        SSimulatedMachineSettings s;
        s.interfaceType = 1;  // a manual machine: the operator moves the probe
        s.startHomed = true;
        s.tipRadius = kMeasureTipRadius;
        s.partFile = "example:block_with_bore";
        s.startPosition = {11, 12, 8};
        m_machine = std::make_unique<CSimulatedMachine>(m_clock, s);
        ASSERT_TRUE(m_machine->GetPartError().empty()) << m_machine->GetPartError();
        m_machine->SetEventSink(&m_sink);

        // The main window with its results list, and the program's side of the computations.
        ASSERT_TRUE(m_window.Create(nullptr, "Kalvex", WS_OVERLAPPEDWINDOW | WS_VISIBLE, CRect(0, 0, 900, 480),
                                    nullptr, 0));
        ASSERT_TRUE(m_list.Create(&m_window, CRect(0, 0, 880, 440)));
        m_list.CreateFonts();
        m_frame.m_resultsView->AttachResultList(&m_list);
        m_hooks = InstallProgramComputeHooks(m_frame);
    }
    void TearDown() override
    {
        m_frame.m_machine->CloseGenMsgBox();
        m_frame.m_resultsView->AttachResultList(nullptr);
        m_frame.m_computeHooks = nullptr;
        if (m_window.GetSafeHwnd())
            m_window.DestroyWindow();
        ResetResultGlobals();
        m_machine->SetEventSink(nullptr);
        g_stylusDb.Reset();
        ResetProgramGlobals();
        ResetProbingGlobals();
        SetProfileFolder("");
    }

    // The operator lifts the probe to the start and probes towards the target.
    void Probe(const P3& from, const P3& towards)
    {
        ASSERT_TRUE(m_machine->OperatorPlaceProbe(from[0], from[1], from[2]));
        ASSERT_TRUE(m_clock.RunUntilIdle(600000));
        ASSERT_TRUE(m_machine->OperatorProbeAt(towards[0], towards[1], towards[2]));
        ASSERT_TRUE(m_clock.RunUntilIdle(600000));
    }

    std::vector<ent_tp*> Features() const
    {
        std::vector<ent_tp*> out;
        if (!m_frame.m_store.Program() || !m_frame.m_store.Program()->m_featureList)
            return out;
        for (POSITION pos = m_frame.m_store.Program()->m_featureList->GetHeadPosition(); pos;) {
            auto* record = static_cast<ent_tp*>(m_frame.m_store.Program()->m_featureList->GetNext(pos));
            if (record->m_kind == Kind::Plane || record->m_kind == Kind::Cylinder || record->m_kind == Kind::Sphere)
                out.push_back(record);
        }
        return out;
    }

    std::string m_folder;
    CManualScheduler m_clock;
    CMainFrame m_frame;
    CJostrelEventSink m_sink{*m_frame.m_machine};
    std::unique_ptr<CSimulatedMachine> m_machine;
    CFrameWnd m_window;
    CResultWin m_list;
    std::unique_ptr<CProgramComputeHooks> m_hooks;
};

} // namespace

TEST_F(MeasureEndToEndTest, MeasuresThePlaneTheBoreAndTheBallOfThePart)
{
    CScriptedDriver script;

    // Plane of the top face (z = 2), probed from above: direction key 2 (-Z).
    script.OnDialog(CNumberPad::IDD, [](CDialogScript& d) { d.Click(KeyId(2)); });
    m_frame.m_measure.OnMeasureFeature(10056);
    ASSERT_EQ(m_frame.m_machine->Session().Command(), 10056);
    ASSERT_EQ(m_frame.m_machine->Session().RequiredHits(), 4);
    EXPECT_EQ(m_frame.m_machine->HitsToGo(), 4);
    const P3 top[] = {{8.5, 10.5, 2}, {13.5, 10.5, 2}, {13.5, 13.5, 2}, {10.5, 13.5, 2}};
    for (const P3& p : top)
        Probe({p[0], p[1], 3}, {p[0], p[1], 1.5});
    // The bore: an inside cylinder of 6 hits, size key 2 (inside diameter).
    script.OnDialog(CNumberPad::IDD, [](CDialogScript& d) { d.Click(KeyId(2)); });
    m_frame.m_measure.OnMeasureFeature(10060);
    ASSERT_EQ(m_frame.m_machine->Session().RequiredHits(), 6);
    for (const double z : {1.6, 0.4}) {
        for (int k = 0; k < 3; ++k) {
            const double a = 2 * std::numbers::pi * k / 3 + (z > 1 ? 0.2 : 0.9);
            Probe({9.5, 12, z}, {9.5 + std::cos(a), 12 + std::sin(a), z});
            if (m_frame.m_machine->Session().HitCount() == 3) {
                // The first end is done: the box asks for the other.
                ASSERT_NE(g_genMsgBox, nullptr);
                EXPECT_EQ(g_genMsgBox->GetDlgItemText(static_cast<int>(CGenMsgBox::kLine1)),
                          "Take 3 points at the other end, approximately perpendicular to its axis.");
            }
        }
    }
    // The ball: an outside sphere of 5 hits, size key 6 (outside diameter).
    script.OnDialog(CNumberPad::IDD, [](CDialogScript& d) { d.Click(KeyId(6)); });
    m_frame.m_measure.OnMeasureFeature(10058);
    const P3 centre = {12.5, 12, 2.75};
    const P3 around[] = {{1, 0, 0}, {0, 1, 0}, {-1, 0, 0}, {0, -1, 0}};
    for (const P3& d : around)
        Probe({centre[0] + 1.5 * d[0], centre[1] + 1.5 * d[1], centre[2] + 0.3},
              {centre[0], centre[1], centre[2] + 0.3});
    Probe({centre[0] + 0.2, centre[1], centre[2] + 1.5}, {centre[0] + 0.2, centre[1], centre[2]});
    EXPECT_TRUE(script.Errors().empty());
    EXPECT_TRUE(script.MessageBoxes().empty()) << script.LastMessage();

    // The results list shows the three features; the window is kept as a picture.
    EXPECT_GT(m_list.GetCount(), 6);
    const std::string shot = testsupport::OutputDir() + "/measured_features_results.png";
    ASSERT_TRUE(m_window.SaveImage(shot));
    EXPECT_GT(std::filesystem::file_size(shot), 0u);

    const std::vector<ent_tp*> features = Features();
    ASSERT_EQ(features.size(), 3u);
    const ent_tp& plane = *features[0];
    ASSERT_EQ(plane.m_kind, Kind::Plane);
    EXPECT_NEAR(std::abs(plane.m_geometry.plane.normal[2]), 1.0, kTolerance);
    EXPECT_NEAR(plane.m_geometry.plane.point[2], 2.0, kTolerance);
    EXPECT_EQ(plane.m_hitCount, 4);

    const ent_tp& bore = *features[1];
    ASSERT_EQ(bore.m_kind, Kind::Cylinder);
    EXPECT_NEAR(bore.m_geometry.cylinder.radius, 0.5, kTolerance);
    for (const double* end : {bore.m_geometry.cylinder.axisPoint1, bore.m_geometry.cylinder.axisPoint2}) {
        EXPECT_NEAR(end[0], 9.5, kTolerance);
        EXPECT_NEAR(end[1], 12.0, kTolerance);
    }
    EXPECT_EQ(bore.m_hitCount, 6);

    const ent_tp& ball = *features[2];
    ASSERT_EQ(ball.m_kind, Kind::Sphere);
    EXPECT_NEAR(ball.m_geometry.sphere.radius, 0.75, kTolerance);
    for (int i = 0; i < 3; ++i)
        EXPECT_NEAR(ball.m_geometry.sphere.centre[i], centre[static_cast<std::size_t>(i)], kTolerance);
    EXPECT_EQ(ball.m_hitCount, 5);

    // The sphere command stays ready for the next ball.
    EXPECT_EQ(m_frame.m_machine->Session().Command(), 10058);
    EXPECT_EQ(m_frame.m_machine->HitsToGo(), 5);
    EXPECT_TRUE(m_frame.m_machine->Session().Hits().empty());

    // Saved and opened again, the program holds the same features.
    m_frame.m_files->m_programPath = m_folder + "/measured.PDX";
    m_frame.m_files->m_untitled = false;
    ASSERT_TRUE(m_frame.m_files->SaveProgram(false));
    CMainFrame reopened;
    ASSERT_TRUE(reopened.m_files->LoadProgram(m_frame.m_files->m_programPath, true));
    ASSERT_NE(reopened.m_store.Program(), nullptr);
    std::vector<ent_tp*> loaded;
    for (POSITION pos = reopened.m_store.Program()->m_featureList->GetHeadPosition(); pos;) {
        auto* record = static_cast<ent_tp*>(reopened.m_store.Program()->m_featureList->GetNext(pos));
        if (record->m_kind == Kind::Plane || record->m_kind == Kind::Cylinder || record->m_kind == Kind::Sphere)
            loaded.push_back(record);
    }
    ASSERT_EQ(loaded.size(), features.size());
    for (std::size_t n = 0; n < loaded.size(); ++n) {
        SCOPED_TRACE(n);
        EXPECT_EQ(loaded[n]->m_kind, features[n]->m_kind);
        EXPECT_EQ(loaded[n]->m_featureNumber, features[n]->m_featureNumber);
        EXPECT_EQ(loaded[n]->m_hitCount, features[n]->m_hitCount);
        EXPECT_EQ(loaded[n]->m_creationCode, 'M');
        EXPECT_EQ(std::memcmp(&loaded[n]->m_geometry, &features[n]->m_geometry, sizeof(GeometryBlock)), 0);
        for (int i = 0; i < 3; ++i)
            EXPECT_EQ(loaded[n]->m_location[i], features[n]->m_location[i]);
    }
}
