// The measure commands reached by id, as the menu and the keys send them.
#include "machine/measure/measure_test_support.h"

#include "model/command_ids.h"
#include "model/global_data.h"
#include "model/services/run_progress.h"
#include "support/run_stage.h"
#include "platform/profile.h"
#include "platform/ui/scripted_driver.h"
#include "controls/number_pad.h"
#include "support/test_paths.h"

#include <algorithm>

using namespace computetest;

namespace {

class MeasureCommandsRoutingTest : public MachineComputeTest {
protected:
    // The base fixture is set up first because the lines after it work on state it prepares. The
    // profile folder then points at a fresh temporary directory, so settings written by one test
    // cannot change the hit counts or answers another one reads.
    void SetUp() override
    {
        MachineComputeTest::SetUp();
        SetProfileFolder(testsupport::MakeTempDir("measure-commands"));
        g_globalData.Options().Take(0);
        UseTip(0.1);
    }
    void TearDown() override
    {
        // The profile folder is put back before the base fixture goes, the reverse of the order in
        // SetUp.
        SetProfileFolder("");
        MachineComputeTest::TearDown();
    }
};

} // namespace

TEST_F(MeasureCommandsRoutingTest, KeysReachTheirHandlers)
{
    struct Case {
        const char* name;
        unsigned id;
        int padKey;       // the number pad's answer, 0 when none is asked
        int command;      // current command afterwards
        int requiredHits;
    };
    const Case cases[] = {
        {"m: line", 10052, 2, 10052, 2},     {"b: plane", 10056, 8, 10056, 4},
        {"z: circle", 10054, 2, 10054, 4},   {"v: sphere", 10058, 6, 10058, 5},
        {"c: cylinder", 10060, 2, 10060, 6}, {"n: cone", 10062, 6, 10062, 7},
        {"key 8: point", 40017, 0, 10050, 1}, {".: 4 point intersect", 342, 4, 342, 4},
        {",: slot / web", 436, 4, 436, 2},   {"<: oval slot", 441, 2, 441, 6},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CScriptedDriver script;
        if (c.padKey) {
            auto press = [&c](CDialogScript& d) {
                // The pad's keys count from 1 and the id table from 0, so key 2 clicks kKeyIds[1].
                d.Click(CNumberPad::kKeyIds[static_cast<std::size_t>(c.padKey - 1)]);
            };
            script.OnDialog(CNumberPad::IDD, press);
            // The 4 point intersect asks the pad twice, so the same answer is queued a second
            // time.
            if (c.id == 342)
                script.OnDialog(CNumberPad::IDD, press);
        }
        // Each row has to start with no command waiting, because a measure key that matches the
        // current command can count as a repeat and ask for one more hit.
        m_link.Session().SetCommand(0);
        EXPECT_TRUE(m_measure.OnMeasureCommand(c.id));
        EXPECT_EQ(m_link.Session().Command(), c.command);
        EXPECT_EQ(m_link.Session().RequiredHits(), c.requiredHits);
        EXPECT_TRUE(script.Errors().empty());
        // Nothing may be left in the queue: a row that names a pad key fails here if the pad was
        // not asked.
        EXPECT_EQ(script.Remaining(), 0u);
    }
    EXPECT_FALSE(m_measure.OnMeasureCommand(57600));
}

TEST_F(MeasureCommandsRoutingTest, UpdateRules)
{
    struct Case {
        const char* name;
        unsigned id;
        int runState;
        bool editLock;
        int tipType;
        bool enabled;
    };
    const Case cases[] = {
        {"point, idle", 10050, 0, false, 0, true},
        {"point during a run", 10050, 2, false, 0, false},
        {"point with the edit lock", 10050, 0, true, 0, false},
        {"key 1 with an SP600 tip", 40009, 0, false, 6, false},
        {"key 5 with an SP600 tip", 40014, 0, false, 6, true},
        {"requalify during a run", 40192, 2, false, 0, false},
        {"requalify idle", 40192, 0, false, 0, true},
        {"F2", 10189, 0, false, 0, true},
        {"a feature's completion, idle", cmd::kCompleteFeature, 0, false, 0, true},
        {"a feature's completion during a run", cmd::kCompleteFeature, 2, false, 0, true},
        {"a scanning probe's scan end, idle", cmd::kSp600ScanComplete, 0, false, 0, true},
        {"a scanning probe's scan end during a run", cmd::kSp600ScanComplete, 2, false, 0, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SetRunning(m_link.Run().Context(), c.runState != 0);
        g_optionFlags.SetOption(optionbit::kEditLock, c.editLock);
        // A row with tip type 6 activates tip number 6, the others activate tip 1 with the type
        // they name.
        g_stylusDb.SetActiveTip(c.tipType == 6 ? 6 : 1, c.tipType);
        // The flag starts as the opposite of the expected answer, so a call that returns true
        // without writing it fails the row.
        bool enabled = !c.enabled;
        ASSERT_TRUE(m_measure.GetMeasureCommandState(c.id, enabled));
        EXPECT_EQ(enabled, c.enabled);
    }
    // The last row leaves the run flag on; it is cleared so that the ids below are refused for
    // being foreign and not because of a run.
    SetRunning(m_link.Run().Context(), false);
    bool enabled = false;
    EXPECT_FALSE(m_measure.GetMeasureCommandState(57600, enabled));
    // The scan commands belong to the scanning area, the Auto-Line to the machine paths.
    for (unsigned id : {567u, 568u, 576u, 566u, 77u, 578u, 824u, 333u}) {
        SCOPED_TRACE(id);
        EXPECT_FALSE(m_measure.GetMeasureCommandState(id, enabled));
    }
}
