// A scan taken by hand on the simulated machine and its profile: the Feature Profiler
// shows the scan's points while it is taken and, from the results list, once it is stored.
#include "devices/simulated_machine.h"
#include "machine/machine_link.h"
#include "model/command_ids.h"
#include "model/ent_tp.h"
#include "model/feature_store.h"
#include "model/main_object.h"
#include "platform/ob_list.h"
#include "platform/ui/app.h"
#include "platform/ui/scripted_driver.h"
#include "profiles/feature_profiler.h"
#include "results/result_win.h"
#include "results/results_view.h"
#include "shell/mainframe.h"
#include "support/main_frame_test.h"

#include <gtest/gtest.h>

#include <string>

namespace {

constexpr int kManualScanHits = 6;

class ManualScanProfileMainWindowTest : public testsupport::MainFrameTest {
protected:
    ManualScanProfileMainWindowTest() : MainFrameTest("manual-scan-profile") {}

    void SetUp() override
    {
        ASSERT_NE(StartProgram(), nullptr);
        ASSERT_TRUE(ReadyExampleBlock(0.04, 0.0, 9));
        m_machine = m_readyMachine;
        m_frame->m_machine->Motion().SetDccMachine(0); // a manual machine: the free-surface scan
    }

    void MoveProbeTo(double x, double y, double z)
    {
        ASSERT_TRUE(m_machine->OperatorPlaceProbe(x, y, z));
        ASSERT_TRUE(RunUntilIdle(*m_machine));
    }

    /// Six hits along the top face (z = 2), away from the bores and the ball.
    void ScanTopFace()
    {
        MoveProbeTo(13.5, 10.3, 2.5);
        for (int i = 0; i < kManualScanHits; ++i) {
            const double y = 10.3 + 0.5 * i;
            MoveProbeTo(13.6, y, 2.3);
            ASSERT_TRUE(m_machine->OperatorProbeAt(13.6, y, 1.8));
            ASSERT_TRUE(RunUntilIdle(*m_machine));
            MoveProbeTo(13.6, y, 2.3);
        }
        AfxPumpMessages();
    }

    CFeatureProfiler* Profiler() const { return dynamic_cast<CFeatureProfiler*>(m_frame->m_profiler); }

    const ent_tp* LastFeature() const
    {
        const CObList* list = m_frame->m_store.Program()->m_featureList;
        return list && !list->IsEmpty() ? static_cast<const ent_tp*>(list->GetTail()) : nullptr;
    }

    void ChooseOnMenuOf(const ent_tp& feature, unsigned command)
    {
        m_frame->m_resultsView->m_pickNames = {feature.GetId() * 10000};
        m_script.ChooseMenuCommand(command);
        MSG msg{};
        msg.message = WM_RBUTTONDOWN;
        msg.lParam = (10 << 16) | 10;
        m_frame->m_resultsView->m_resultWin->PreTranslateMessage(&msg);
        AfxPumpMessages();
    }

    CSimulatedMachine* m_machine = nullptr;
};

} // namespace

TEST_F(ManualScanProfileMainWindowTest, TheProfilerShowsTheScansPointsWhileTakenAndOnceStored)
{
    ASSERT_TRUE(CScriptedDriver::ChooseMenuItem(*m_frame, cmd::kPerformSelectedScan));
    AfxPumpMessages();
    ASSERT_TRUE(CScriptedDriver::ChooseMenuItem(*m_frame, cmd::kFeatureProfiler));
    AfxPumpMessages();
    ASSERT_NE(Profiler(), nullptr);
    ScanTopFace();
    EXPECT_EQ(Profiler()->RowValue(4), std::to_string(kManualScanHits)) << "the live profile follows the hits";

    CScriptedDriver::PressKeyIn(*m_frame, VK_F5, false);
    AfxPumpMessages();
    const ent_tp* scan = LastFeature();
    ASSERT_NE(scan, nullptr);
    ASSERT_NE(scan->m_hitList, nullptr);
    EXPECT_EQ(scan->m_hitList->GetCount(), kManualScanHits);

    // The stored scan's own profile, from its line in the results list.
    ASSERT_TRUE(CScriptedDriver::ChooseMenuItem(*m_frame, cmd::kFeatureProfiler)); // the live one closes
    AfxPumpMessages();
    ChooseOnMenuOf(*scan, cmd::kFeatureProfiler);
    EXPECT_EQ(m_script.Remaining(), 0u) << "the scan's menu offers its profile";
    ASSERT_NE(Profiler(), nullptr);
    EXPECT_EQ(Profiler()->RowLabel(4), "Points in Profile");
    EXPECT_EQ(Profiler()->RowValue(4), std::to_string(kManualScanHits));
    EXPECT_TRUE(m_script.Errors().empty());
}
