#include "shell/mainframe.h"

#include "model/global_data.h"
#include "model/globals.h"
#include "model/hit_tp.h"
#include "platform/ob_list.h"
#include "scanning/profiler.h"
#include "support/main_frame_test.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

class FakeProfiler : public CProfiler {
public:
    void UpdateProfile(bool keepData) override { calls.push_back(keepData); }
    std::vector<bool> calls;
};

class CMainFrameFeaturesTest : public testsupport::MainFrameTest {
protected:
    CMainFrameFeaturesTest() : MainFrameTest("features") {}
};

} // namespace

TEST_F(CMainFrameFeaturesTest, ClearHitsForgetsTheCollectedHits)
{
    FakeProfiler profiler;
    g_hitList = new CObList;
    g_hitList->AddTail(new hit_tp);
    g_hitDirectionMask.m_mask = 9;
    m_frame->m_machine->m_hitCount = 1;
    m_frame->SetStatusText("Take a hit");
    m_frame->m_machine->ClearHits();
    EXPECT_EQ(g_hitList, nullptr);
    EXPECT_EQ(g_hitDirectionMask.m_mask, 0u);
    EXPECT_EQ(m_frame->m_machine->m_hitCount, 0);
    EXPECT_EQ(m_frame->GetStatusText(), "");
    EXPECT_TRUE(profiler.calls.empty());
    m_frame->m_profiler = &profiler;
    m_frame->m_machine->ClearHits();
    EXPECT_EQ(profiler.calls, std::vector<bool>{false});
    m_frame->m_profiler = nullptr;
}
