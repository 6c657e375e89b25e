// End to end: features measured on the simulated machine through the main frame appear in
// the results list window with the lines their builder gives; switching the picked
// features to metric rebuilds every line; a screenshot of the list is kept.
#include "machine/machine_link.h"
#include "machine/measure/measure_commands.h"
#include "model/feature_store.h"
#include "results/results_view.h"
#include "shell/mainframe.h"

#include "devices/manual_scheduler.h"
#include "devices/simulated_machine.h"
#include "machine/controller/jostrel_event_sink.h"
#include "machine/probing/probing_globals.h"
#include "model/ent_tp.h"
#include "model/global_data.h"
#include "model/globals.h"
#include "model/main_object.h"
#include "model/measure_globals.h"
#include "model/settings_globals.h"
#include "model/stylus_db.h"
#include "model/stylus_tp.h"
#include "platform/ob_list.h"
#include "platform/profile.h"
#include "platform/ui/frame_wnd.h"
#include "platform/ui/scripted_driver.h"
#include "results/result_dispatch.h"
#include "results/result_globals.h"
#include "results/result_win.h"
#include "machine/compute/compute_hooks.h"
#include "controls/number_pad.h"
#include "shell/program_files.h"
#include "support/main_frame_test.h"
#include "support/test_paths.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace {

constexpr double kResultsTipRadius = 0.125;

// The frame's side of the computations: every stored feature goes to the results list.
class ShowingHooks : public CComputeHooks {
public:
    explicit ShowingHooks(CMainFrame& frame) : m_frame(frame) {}
    void ShowMessage(const std::string& text) override { messages.push_back(text); }
    bool AskFormLimitExceeded(double) override { return false; }
    int AskPierceAxis(const AxisButtonLabels&, const std::string&) override { return 0; }
    ent_tp* EditFeatureTolerance(ent_tp* record) override { return record; }
    void FeatureStored(ent_tp* record) override { m_frame.m_resultsView->ShowFeatureResult(record); }
    int EvaluateSizeAveraging(double&) override { return -1; }
    void Refresh() override {}
    std::vector<std::string> messages;

private:
    CMainFrame& m_frame;
};

class ResultsEndToEndTest : public testsupport::MainFrameTest {
protected:
    ResultsEndToEndTest() : MainFrameTest("results-e2e") {}
    void SetUp() override
    {
        // The recovery copy the refresh writes goes to a scratch folder.
        g_inspectionDir = testsupport::MakeTempDir("results-e2e-parts");
        ResetProbingGlobals();
        ResetResultGlobals();
        g_axisScaleX = g_axisScaleY = g_axisScaleZ = g_axisScaleA = 1.0;
        g_globalData.Options().Take(0);
        g_inchPrecision[0] = 4;
        g_metricPrecision[0] = 3;
        g_anglePrecision[0] = 2;
        g_multipointErrorLimit = 0.01;
        auto* tip = new Stylus_tp(1, Stylus_tp::kBall);
        tip->m_diameter = 2 * kResultsTipRadius;
        g_stylusDb.ReplaceTip(tip);
        g_stylusDb.SetActiveTip(1, Stylus_tp::kBall);

        ASSERT_TRUE(m_window.Create(nullptr, "Kalvex", WS_OVERLAPPEDWINDOW | WS_VISIBLE, CRect(0, 0, 900, 420),
                                    nullptr, 0));
        ASSERT_TRUE(m_list.Create(&m_window, CRect(0, 0, 880, 380)));
        m_list.CreateFonts();
        m_frame->m_resultsView->AttachResultList(&m_list);
        m_frame->m_computeHooks = &m_hooks;
        m_frame->m_store.AddFeature(m_frame->m_store.CreateHeaderRecord());

        SSimulatedMachineSettings s;
        s.interfaceType = 1; // a manual machine: the operator moves the probe
        s.tipRadius = kResultsTipRadius;
        s.startHomed = true;
        s.startPosition = {11, 12, 6};
        s.partFile = "example:block_with_bore"; // top face at z = 2, bore of diameter 1 at (9.5, 12)
        m_machine = std::make_unique<CSimulatedMachine>(m_clock, s);
        ASSERT_TRUE(m_machine->GetPartError().empty()) << m_machine->GetPartError();
        m_machine->SetEventSink(&m_sink);
    }
    void TearDown() override
    {
        if (m_machine)
            m_machine->SetEventSink(nullptr);
        m_frame->m_machine->CloseGenMsgBox();
        m_frame->m_resultsView->AttachResultList(nullptr);
        m_frame->m_computeHooks = nullptr;
        if (m_window.GetSafeHwnd())
            m_window.DestroyWindow();
        ResetProbingGlobals();
        ResetResultGlobals();
        MainFrameTest::TearDown();
    }

    // The operator lifts the probe to the start and probes towards the target.
    void Probe(double fx, double fy, double fz, double tx, double ty, double tz)
    {
        ASSERT_TRUE(m_machine->OperatorPlaceProbe(fx, fy, fz));
        ASSERT_TRUE(m_clock.RunUntilIdle(600000));
        ASSERT_TRUE(m_machine->OperatorProbeAt(tx, ty, tz));
        ASSERT_TRUE(m_clock.RunUntilIdle(600000));
    }

    // Starts the measure command, answering the number pad with the key.
    void Measure(unsigned command, int key)
    {
        m_script.OnDialog(CNumberPad::IDD, [key](CDialogScript& d) {
            d.Click(CNumberPad::kKeyIds[static_cast<std::size_t>(key - 1)]);
        });
        m_frame->m_measure.OnMeasureFeature(command);
        ASSERT_EQ(m_frame->m_machine->Session().Command(), command);
    }

    // The top face, touched from above at four corners (direction key 2: -Z).
    void MeasureTopPlane()
    {
        Measure(10056, 2);
        for (const auto& [x, y] : {std::pair{10.5, 10.5}, {13.5, 10.5}, {13.5, 13.5}, {10.5, 13.5}})
            Probe(x, y, 3.0, x, y, 1.5);
    }

    // The bore, touched from its centre half an inch below the top face (size key 2: ID).
    void MeasureBore()
    {
        Measure(10054, 2);
        for (const auto& [dx, dy] : {std::pair{1.0, 0.0}, {0.0, 1.0}, {-1.0, 0.0}, {0.0, -1.0}})
            Probe(9.5, 12.0, 1.5, 9.5 + dx, 12.0 + dy, 1.5);
    }

    std::vector<std::string> Texts() const
    {
        std::vector<std::string> texts;
        for (int i = 0; i < m_list.GetCount(); ++i)
            texts.push_back(m_list.GetText(i));
        return texts;
    }

    // The lines the builder gives for the program as it stands, in a list of their own.
    std::vector<std::string> BuilderLines()
    {
        CResultWin fresh;
        int counters[5] = {};
        fresh.SetZoneCounters(counters);
        for (POSITION pos = m_frame->m_store.Program()->m_featureList->GetHeadPosition(); pos;) {
            auto* f = static_cast<ent_tp*>(m_frame->m_store.Program()->m_featureList->GetNext(pos));
            if (f->m_kind == Kind::Version)
                continue;
            fresh.GetBuilder().ClearResultColumns();
            ShowFeatureLines(fresh.GetBuilder(), *f, m_frame->m_store.Program(), m_frame->m_files->m_titlePath);
        }
        std::vector<std::string> texts;
        for (int i = 0; i < fresh.GetCount(); ++i)
            texts.push_back(fresh.GetText(i));
        return texts;
    }

    CManualScheduler m_clock;
    ShowingHooks m_hooks{*m_frame};
    CJostrelEventSink m_sink{*m_frame->m_machine};
    std::unique_ptr<CSimulatedMachine> m_machine;
    CFrameWnd m_window;
    CResultWin m_list;
};

bool Contains(const std::vector<std::string>& lines, const std::string& text)
{
    for (const std::string& line : lines)
        if (line.find(text) != std::string::npos)
            return true;
    return false;
}

TEST_F(ResultsEndToEndTest, MeasuredFeaturesShowTheirLinesAndSwitchToMetric)
{
    MeasureTopPlane();
    MeasureBore();
    ASSERT_TRUE(m_hooks.messages.empty()) << m_hooks.messages.front();
    EXPECT_TRUE(m_script.Errors().empty());
    ASSERT_EQ(m_frame->m_store.Program()->m_featureList->GetCount(), 3);

    const std::vector<std::string> inch = Texts();
    EXPECT_EQ(inch, BuilderLines());
    // The plane pierced in Z at the top face; the bore's diameter and centre.
    EXPECT_TRUE(Contains(inch, "             Z=   2.0000\"")) << ::testing::PrintToString(inch);
    EXPECT_TRUE(Contains(inch, "            ID=   1.0000\"")) << ::testing::PrintToString(inch);
    EXPECT_TRUE(Contains(inch, "             X=   9.5000\"")) << ::testing::PrintToString(inch);
    EXPECT_TRUE(Contains(inch, "             Y=  12.0000\"")) << ::testing::PrintToString(inch);

    // The operator selects every line and chooses Metric on the list's menu.
    m_list.SetSel(-1, TRUE);
    m_frame->m_resultsView->OnResultListSelChange();
    ASSERT_EQ(m_frame->m_resultsView->m_pickNames.size(), 2u);
    m_list.SendMessage(WM_COMMAND, 40155);

    const std::vector<std::string> metric = Texts();
    EXPECT_EQ(metric, BuilderLines());
    ASSERT_EQ(metric.size(), inch.size());
    for (const std::string& line : metric)
        EXPECT_EQ(line.find('"'), std::string::npos) << line; // no inch mark anywhere
    EXPECT_TRUE(Contains(metric, "             Z=  50.800")) << ::testing::PrintToString(metric);
    EXPECT_TRUE(Contains(metric, "            ID=  25.400")) << ::testing::PrintToString(metric);
    EXPECT_TRUE(Contains(metric, "             X= 241.300")) << ::testing::PrintToString(metric);
    EXPECT_TRUE(m_list.IsRedrawOn());

    const std::string path = testsupport::OutputDir() + "/results_list_metric.png";
    ASSERT_TRUE(m_list.SaveImage(path));
    EXPECT_GT(std::filesystem::file_size(path), 0u);
}

} // namespace
