// A probe hit while the number pad is up: a direction or plane question gives way to the
// hit; any other question keeps the pad and drops the hit.
#include "machine/machine_link.h"
#include "shell/mainframe.h"

#include "model/globals.h"
#include "model/settings_globals.h"
#include "platform/ob_list.h"
#include "platform/profile.h"
#include "platform/ui/scripted_driver.h"
#include "controls/number_pad.h"
#include "support/main_frame_test.h"

#include <gtest/gtest.h>

namespace {

class CMainFrameNumberPadTest : public testsupport::MainFrameTest {
protected:
    CMainFrameNumberPadTest() : MainFrameTest("pad-hit") {}
    void SetUp() override
    {
        g_axisScaleX = g_axisScaleY = g_axisScaleZ = 1.0;
        m_frame->m_machine->Session().SetCommand(77);  // hits stay in the list
        m_frame->m_machine->Session().SetRequiredHits(10);
    }
    void Hit() { m_frame->m_machine->OnJostrelProbeHit(1, 2, 3, 0, 1, 0.0, 0, 0, -1); }
};

} // namespace

TEST_F(CMainFrameNumberPadTest, HitEndsTheDirectionPadAndCounts)
{
    CScriptedDriver script;
    script.OnDialog([this](CDialogScript&) { Hit(); });
    EXPECT_EQ(CNumberPad::AskDirection(10052, false), -2);
    EXPECT_EQ(m_frame->m_machine->Session().HitCount(), 1);
    EXPECT_EQ(m_frame->m_machine->Session().Hits().size(), 1u);
    EXPECT_TRUE(script.Errors().empty());
}

TEST_F(CMainFrameNumberPadTest, HitWhileThePadAsksForAChoiceIsDropped)
{
    CScriptedDriver script;
    script.OnDialog([this](CDialogScript& d) {
        Hit();
        EXPECT_TRUE(d.IsOpen());
        d.Click(CNumberPad::kKeyIds[3]);
    });
    EXPECT_EQ(CNumberPad::AskChoice(false), 0);
    EXPECT_EQ(m_frame->m_machine->Session().HitCount(), 0);
    EXPECT_TRUE(m_frame->m_machine->Session().Hits().empty());
    EXPECT_TRUE(script.Errors().empty());
}
