#include "machine/machine_link.h"
#include "shell/mainframe.h"

#include "model/global_data.h"
#include "model/globals.h"
#include "model/hit_tp.h"
#include "platform/ob_list.h"
#include "machine/hit_observer.h"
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
    m_frame->m_machine->Session().AddHit(hit_tp());
    g_hitDirectionMask.m_mask = 9;
    m_frame->SetStatusText("Take a hit");
    m_frame->m_machine->ClearHits();
    EXPECT_TRUE(m_frame->m_machine->Session().Hits().empty());
    EXPECT_EQ(g_hitDirectionMask.m_mask, 0u);
    EXPECT_EQ(m_frame->m_machine->Session().HitCount(), 0);
    EXPECT_EQ(m_frame->GetStatusText(), "");
    EXPECT_TRUE(profiler.calls.empty());
    m_frame->m_machine->Session().Subscribe(profiler);
    m_frame->m_machine->ClearHits();
    EXPECT_EQ(profiler.calls, std::vector<bool>{false});
    m_frame->m_machine->Session().Unsubscribe(profiler);
}
