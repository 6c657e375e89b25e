// "Manual Test Points" offscreen: each "Add / Cont." is one hit through the machine link's
// probe-hit handler, and the typed values stay for the next one.
#include "machine/measure/test_point.h"

#include "machine/probing/probing_globals.h"
#include "model/global_data.h"
#include "model/globals.h"
#include "model/hit_tp.h"
#include "model/settings_globals.h"
#include "platform/ob_list.h"
#include "platform/profile.h"
#include "platform/ui/scripted_driver.h"
#include "machine/machine_test_support.h"
#include "support/test_paths.h"

#include <gtest/gtest.h>

namespace {

// Each test gets a fresh scripted machine, with the program's globals put back before and after so
// that no test sees another's settings.
class CTestPointTest : public ::testing::Test, public machinetest::ScriptedMachine {
protected:
    void SetUp() override
    {
        SetProfileFolder(testsupport::MakeTempDir("test-point"));
        ResetProgramGlobals();
        ResetProbingGlobals();
        // Scales of 1.0, set after the resets, let the tests compare stored positions with the
        // typed numbers exactly.
        g_axisScaleX = g_axisScaleY = g_axisScaleZ = g_axisScaleA = 1.0;
        m_link.Session().SetCommand(77);  // hits stay in the list
    }
    void TearDown() override
    {
        ResetProgramGlobals();
        SetProfileFolder("");
    }
    // The index is not checked, so a test asserts the number of hits before it calls this.
    const hit_tp& HitAt(int index) const { return m_link.Session().Hits()[static_cast<size_t>(index)]; }

};

} // namespace

// The two hits come by different ways: the first from "Add / Cont.", the second from OK. Only Z is
// retyped in between, so the second hit also shows that the members were written back to the
// boxes.
TEST_F(CTestPointTest, EachAddSendsOneHitAndKeepsTheValues)
{
    CScriptedDriver script;
    script.OnDialog(CTestPoint::IDD, [](CDialogScript& d) {
        EXPECT_EQ(d.Window().GetWindowText(), "Manual Test Points");
        EXPECT_EQ(d.Text(CTestPoint::kX), "");
        EXPECT_EQ(d.Text(CTestPoint::kProbe), "0");
        EXPECT_EQ(d.FocusId(), CTestPoint::kX);
        d.Type(CTestPoint::kX, "1.5");
        d.Type(CTestPoint::kY, "2");
        d.Type(CTestPoint::kZ, "-3");
        d.Click(CTestPoint::kAddPoint);
        EXPECT_TRUE(d.IsOpen());
        EXPECT_EQ(d.Text(CTestPoint::kX), "1.5");
        EXPECT_EQ(d.FocusId(), CTestPoint::kX);
        // X and Y are left alone: the second reading is 1.5, 2, 4.
        d.Type(CTestPoint::kZ, "4");
        d.Click(IDOK);
    });
    // The script has to be in place by now, because the dialog opens and is played through inside
    // this call.
    m_link.OnManualTestPoints();
    EXPECT_TRUE(script.Errors().empty());
    ASSERT_FALSE(m_link.Session().Hits().empty());
    ASSERT_EQ(m_link.Session().Hits().size(), 2u);
    EXPECT_EQ(HitAt(0).m_position[0], 1.5);
    EXPECT_EQ(HitAt(0).m_position[1], 2.0);
    EXPECT_EQ(HitAt(0).m_position[2], -3.0);
    EXPECT_EQ(HitAt(1).m_position[2], 4.0);
}

TEST_F(CTestPointTest, CancelSendsNothing)
{
    CScriptedDriver script;
    script.OnDialog(CTestPoint::IDD, [](CDialogScript& d) {
        // With a value typed, an empty hit list shows that Cancel bypasses OnOK and its sending.
        d.Type(CTestPoint::kX, "7");
        d.Click(IDCANCEL);
    });
    m_link.OnManualTestPoints();
    EXPECT_TRUE(script.Errors().empty());
    EXPECT_TRUE(m_link.Session().Hits().empty());
}
