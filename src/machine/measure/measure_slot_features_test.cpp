// Four-point intersect, slot / web and oval slot through the machine link.
#include "machine/measure/measure_test_support.h"

#include "model/data_array.h"
#include "model/global_data.h"
#include "model/text_format.h"
#include "model/services/run_progress.h"
#include "support/run_stage.h"
#include "platform/profile.h"
#include "platform/ui/scripted_driver.h"
#include "platform/ui/win_constants.h"
#include "controls/number_pad.h"
#include "support/test_paths.h"

#include <cmath>
#include <numbers>

using namespace computetest;

namespace {

// Half of this, 0.05, is the tip radius by which the oval slot's radii differ from the fitted
// ones.
constexpr double kSlotTipDiameter = 0.1;

UINT SlotKeyId(int key)
{
    // Keys count from 1 and the table from 0, so key 9 reads entry 8. Key 0 has no entry, which is
    // why the cancelled case presses Escape instead of calling this.
    return CNumberPad::kKeyIds[static_cast<std::size_t>(key - 1)];
}

class MeasureSlotFeaturesTest : public MachineComputeTest {
protected:
    void SetUp() override
    {
        // The base set-up goes first: it puts the default measuring state into the link's session
        // and connects the scripted hooks, and the lines below then adjust that state.
        MachineComputeTest::SetUp();
        SetProfileFolder(testsupport::MakeTempDir("slots"));
        g_globalData.Options().Take(0);
        UseTip(kSlotTipDiameter);
        // Starting without a program makes LastRecord() return null until a feature is stored, so
        // a refusal can be told from a success.
        m_machineHost.m_store.ReplaceProgram(nullptr);
        m_link.Session().SetCommand(0);
        m_link.Session().Complete();
    }
    void TearDown() override
    {
        SetProfileFolder("");
        MachineComputeTest::TearDown();
    }
    // Each hit carries the approach the session holds at that moment, so a test sets the approach
    // before calling this. The tests then call the completion themselves.
    void Take(const std::vector<Point>& points)
    {
        for (const Point& p : points)
            m_link.AddHit(1, m_link.Session().Measuring().Approach(), p.data(), false);
    }
};

} // namespace

TEST_F(MeasureSlotFeaturesTest, FourPointIntersectInTheYzPlane)
{
    CScriptedDriver script;
    // The two pads are answered in the order they are scripted: 9 for the first direction, then 8
    // for the second.
    script.OnDialog(CNumberPad::IDD, [](CDialogScript& d) { d.Click(SlotKeyId(9)); });
    script.OnDialog(CNumberPad::IDD, [](CDialogScript& d) { d.Click(SlotKeyId(8)); });
    m_measure.OnFourPointIntersect();
    EXPECT_EQ(m_link.Session().Command(), 342);
    EXPECT_EQ(m_link.Session().Measuring().Approach(), '9');
    EXPECT_EQ(m_link.Session().Measuring().SecondApproach(), '8');
    EXPECT_EQ(m_status.m_text, "4 Point Intersect, Probe +Y [ 1 of 4 ]");
    EXPECT_EQ(m_link.HitsToGo(), 4);

    // Two lines at x = 3: along Y at z = 0, and along Z at y = 5.
    Take({{3, 0, 0}, {3, 2, 0}, {3, 5, 1}, {3, 5, 3}});
    m_measure.CompleteFourPointIntersect();
    ent_tp* record = LastRecord();
    ASSERT_NE(record, nullptr);
    EXPECT_EQ(record->m_kind, 4096);
    EXPECT_EQ(record->m_creationCode, 'I');
    EXPECT_EQ(record->m_planeCode, '6');
    EXPECT_EQ(record->m_hitCount, 4);
    // Outside a run the command is ready for the next one.
    EXPECT_EQ(m_link.Session().Command(), 342);
    EXPECT_EQ(m_link.Session().HitCount(), 0);
    EXPECT_EQ(m_link.HitsToGo(), 4);
    EXPECT_TRUE(script.Errors().empty());
}

TEST_F(MeasureSlotFeaturesTest, ParallelLinesAreRefusedAndMeasuredAgain)
{
    CScriptedDriver script;
    script.AnswerMessageBox(IDOK);
    m_link.Session().SetCommand(342);
    m_link.Session().SetRequiredHits(4);
    // Both lines run along Y in the plane z = 0, at x = 0 and x = 1. A plane can be fitted through
    // the hits, but the lines never cross, so the refusal comes from the intersection itself.
    Take({{0, 0, 0}, {0, 2, 0}, {1, 0, 0}, {1, 2, 0}});
    m_measure.CompleteFourPointIntersect();
    EXPECT_EQ(LastRecord(), nullptr);
    EXPECT_EQ(script.LastMessage(), LoadResString(534));
    EXPECT_TRUE(m_link.Session().Hits().empty());
    EXPECT_EQ(m_link.Session().Command(), 342);
    EXPECT_EQ(m_link.HitsToGo(), 4);
}

TEST_F(MeasureSlotFeaturesTest, SlotWebNeedsOpposingWalls)
{
    struct Case {
        const char* name;
        int key;
        int command;
        char second;
    };
    const Case cases[] = {
        {"-X faces +X", 4, 436, '6'},
        {"+Y faces -Y", 9, 436, '1'},
        {"cancelled pad keeps 3-D, which ends the command", 0, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CScriptedDriver script;
        script.OnDialog(CNumberPad::IDD, [&c](CDialogScript& d) {
            if (c.key)
                d.Click(SlotKeyId(c.key));
            else
                d.PressKey(VK_ESCAPE);
        });
        // The approach is put back on every pass because the case before leaves its own behind.
        // With '9' still held, the cancelled pad would find '1' facing it and start the command.
        m_link.Session().Measuring().SetApproach('5');
        m_link.Session().SetCommand(0);
        m_measure.OnSlotWeb();
        EXPECT_EQ(m_link.Session().Command(), c.command);
        if (c.command) {
            EXPECT_EQ(m_link.Session().Measuring().SecondApproach(), c.second);
            EXPECT_EQ(m_link.Session().RequiredHits(), 2);
            EXPECT_EQ(m_status.m_text,
                      "Slot / Web [ " + ApproachDirText(m_link.Session().Measuring().Approach()) + " ]");
        }
    }
}

TEST_F(MeasureSlotFeaturesTest, SlotFromTwoWallsAndNoRestartDuringARun)
{
    m_link.Session().Measuring().SetApproach('4');
    m_link.Session().Measuring().SetSecondApproach('6');
    m_link.Session().SetCommand(436);
    m_link.Session().SetRequiredHits(2);
    Take({{1, 0, 0}, {3, 0, 0}});
    // The run flag is on only around the completion, so the hits are taken as outside a run and
    // just the last step sees the run.
    SetRunning(m_link.Run().Context(), true);
    m_measure.CompleteSlotWeb();
    SetRunning(m_link.Run().Context(), false);
    ent_tp* record = LastRecord();
    ASSERT_NE(record, nullptr);
    EXPECT_EQ(record->m_creationCode, 'W');
    EXPECT_EQ(record->m_geometry.slot.approach1, '4');
    EXPECT_EQ(record->m_geometry.slot.approach2, '6');
    EXPECT_EQ(record->m_planeCode, '2');
    // A restart would have set this to 2.
    EXPECT_EQ(m_link.HitsToGo(), -1);  // not started again
}

TEST_F(MeasureSlotFeaturesTest, OvalSlotInsideAndOutside)
{
    struct Case {
        const char* name;
        bool inside;
        char code;
        double sign;
    };
    const Case cases[] = {{"inside", true, '3', 1.0}, {"outside", false, '7', -1.0}};
    const double tip = kSlotTipDiameter / 2;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The framework calls these once per test, not once per case. Doing it by hand gives the
        // second case an empty program and a new session, and the calls stay paired with the
        // framework's own.
        TearDown();
        SetUp();
        m_link.Session().Measuring().inside = c.inside;
        m_link.Session().SetCommand(441);
        m_link.Session().SetRequiredHits(6);
        std::vector<Point> hits;
        for (const double cx : {-2.0, 2.0}) {
            for (int k = 0; k < 3; ++k) {
                // Three hits 120 degrees apart, turned by 0.4 radians, on a circle of radius 0.5.
                // The centres are (-2, 1) and (2, 1), so the slot's centre must come out at (0,
                // 1).
                const double a = 2 * std::numbers::pi * k / 3 + 0.4;
                hits.push_back({cx + 0.5 * std::cos(a), 1 + 0.5 * std::sin(a), 0});
            }
        }
        Take(hits);
        m_measure.CompleteOvalSlot();
        ent_tp* record = LastRecord();
        ASSERT_NE(record, nullptr);
        EXPECT_EQ(record->m_creationCode, 'O');
        EXPECT_EQ(record->m_axisCode, c.code);
        EXPECT_NEAR(record->m_location[0], 0.0, 1e-9);
        EXPECT_NEAR(record->m_location[1], 1.0, 1e-9);
        ASSERT_NE(record->m_attributes, nullptr);
        const double r1 = record->m_attributes->GetScalar(923);
        const double r2 = record->m_attributes->GetScalar(924);
        // The expected radius is 0.5 + 0.05 = 0.55 inside and 0.5 - 0.05 = 0.45 outside.
        EXPECT_NEAR(r1, 0.5 + c.sign * tip, 1e-9);
        EXPECT_NEAR(r2, 0.5 + c.sign * tip, 1e-9);
        EXPECT_EQ(m_link.Session().Command(), 441);
        EXPECT_EQ(m_link.HitsToGo(), 6);
    }
}
