// Measure commands and feature completion through the machine link: the completion by
// command, the cylinder and cone guidance, the repeated measure key, the point keys and
// taking back the last hit.
#include "machine/measure/measure_test_support.h"

#include "machine/probing/gen_msg_box.h"
#include "model/data_array.h"
#include "model/feature_kinds.h"
#include "model/global_data.h"
#include "model/pmac_array.h"
#include "model/pmac_pt.h"
#include "model/text_format.h"
#include "model/services/run_progress.h"
#include "support/run_stage.h"
#include "platform/profile.h"
#include "platform/ui/scripted_driver.h"
#include "platform/ui/win_constants.h"
#include "controls/data_entry.h"
#include "controls/number_pad.h"
#include "support/test_paths.h"

#include <cmath>
#include <numbers>

using namespace computetest;

namespace {

// A radius of 0.125 comes out of this diameter, large enough that a missing tip compensation
// cannot hide within the 1e-12 tolerances.
constexpr double kTipDiameter = 0.25;
constexpr double kMeasureTipRadius = kTipDiameter / 2;

// The hits are spread evenly over the circle and turned by 0.3 rad, which keeps them off the axes.
// With count 4 the angles are about 0.30, 1.87, 3.44 and 5.01. The z argument is added to the
// centre's own height.
std::vector<Point> RingOfHits(const Point& centre, double radius, int count, double z = 0.0)
{
    std::vector<Point> points;
    for (int k = 0; k < count; ++k) {
        const double a = 2 * std::numbers::pi * k / count + 0.3;
        points.push_back({centre[0] + radius * std::cos(a), centre[1] + radius * std::sin(a), centre[2] + z});
    }
    return points;
}

// The first list is taken by value and extended, so the caller's list stays as it was. The order
// matters to the tests that take only the beginning of the result.
std::vector<Point> Concat(std::vector<Point> a, const std::vector<Point>& b)
{
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

// Keys are numbered from 1 as printed on the pad, and key 0 is not allowed: it would index before
// the start of the table.
UINT KeyId(int key)
{
    return CNumberPad::kKeyIds[static_cast<std::size_t>(key - 1)];
}

// Drives the measure commands against a link that starts with no program, no command and no hits.
// Tests with a case table call TearDown and SetUp themselves between rows, so both must stay
// repeatable within one test.
class MeasureCommandsTest : public MachineComputeTest {
protected:
    void SetUp() override
    {
        MachineComputeTest::SetUp();
        SetProfileFolder(testsupport::MakeTempDir("measure"));
        g_globalData.Options().Take(0);
        g_globalData.Format().Take(0);
        UseTip(kTipDiameter);
        // A frame as started: no program, no measurement, nothing taught.
        m_machineHost.m_store.ReplaceProgram(nullptr);
        m_machineHost.m_store.ResetNumbering();
        m_link.Session().SetCommand(0);
        m_link.Session().Complete();
        // With no command waiting the hits to go stand at -1, not 0; the completion table expects
        // the same value for its rows that end without a command.
        m_link.SetHitsToGo(-1);
        m_machineHost.m_store.DiscardTaughtPath();
    }
    void TearDown() override
    {
        // The guidance box is reached through a global pointer, so a box left open would still be
        // there for the next test or table row.
        m_link.CloseGenMsgBox();
        SetProfileFolder("");
        MachineComputeTest::TearDown();
    }
    // Hits taken by the link's own hit intake, as the probe-hit event adds them.
    void Take(const std::vector<Point>& points)
    {
        // Tip number and approach are read anew for each hit, so a test can switch the stylus or
        // the direction between two calls and get hits that differ in them.
        for (const Point& p : points)
            m_link.AddHit(static_cast<std::int16_t>(g_stylusDb.GetCurrentTipNumber()), m_link.Session().Measuring().Approach(), p.data(),
                           false);
    }
    // Without a program or a feature list the count is 0, which is the state SetUp leaves, so a
    // test can ask before anything was stored.
    int StoredCount() const
    {
        return m_machineHost.m_store.Program() && m_machineHost.m_store.Program()->m_featureList ? m_machineHost.m_store.Program()->m_featureList->GetCount()
                                                                     : 0;
    }
    int HitCount() const { return static_cast<int>(m_link.Session().Hits().size()); }
    // The result is empty both when there is no box and when its first line is blank; a test that
    // must tell these apart has to look at the pointer itself.
    static std::string GuidanceLine()
    {
        return g_genMsgBox ? g_genMsgBox->GetDlgItemText(static_cast<int>(CGenMsgBox::kLine1)) : std::string();
    }
};

} // namespace

// Calls the completion once for each row and compares what is stored, prompted and still to go. A
// row whose hits reach the required number stores one feature and keeps its command waiting for
// the next one; a row that is short keeps its hits.
TEST_F(MeasureCommandsTest, CompletionByCommand)
{
    struct Case {
        const char* name;
        int command;
        int required;
        std::vector<Point> hits;
        std::int16_t kind;          // kind of the stored feature; 0 for none
        std::string prompt;
        int commandAfter;
        int hitsAfter;
        // Required hits less hits taken, so a line wanting 3 with 2 taken shows 1, and a circle
        // wanting 6 with 4 taken shows 2. After a completion the hits are gone and the full number
        // is to go again.
        int hitsToGoAfter;
    };
    const std::vector<Point> line = {{0, 0, 1}, {2, 0, 1}};
    const std::vector<Point> plane = {{0, 0, 1}, {2, 0, 1}, {2, 2, 1}, {0, 2, 1}};
    // Five points at distance 1 from the centre (0.5, 0, 0), the number the sphere rows require.
    const std::vector<Point> sphere = {{1.5, 0, 0}, {-0.5, 0, 0}, {0.5, 1, 0}, {0.5, -1, 0}, {0.5, 0, 1}};
    const std::vector<Point> cylinder = Concat(RingOfHits({0, 0, 0}, 1, 3), RingOfHits({0, 0, 2}, 1, 3));
    // Four hits at radius 1 and three at radius 0.5 one unit higher give the seven a cone needs,
    // with the taper in the data.
    const std::vector<Point> cone = Concat(RingOfHits({0, 0, 0}, 1, 4), RingOfHits({0, 0, 1}, 0.5, 3));
    const Case cases[] = {
        {"point completes at any hit", 10050, 1, {{1, 2, 3}}, Kind::Point, "Measure  -Z Point", 10050, 0, 1},
        {"IR point names itself", 211, 1, {{1, 2, 3}}, Kind::Point, "Measure  -Z IR Point", 211, 0, 1},
        {"point without a hit", 10050, 1, {}, 0, "Measure  -Z Point", 10050, 0, 1},
        {"line at its hits", 10052, 2, line, Kind::Line, "Measure  -Z Line", 10052, 0, 2},
        {"line missing a hit", 10053, 3, line, 0, "Measure  -Z Line", 10053, 2, 1},
        {"plane at its hits", 10056, 4, plane, Kind::Plane, "Measure  -Z Plane", 10056, 0, 4},
        {"circle at its hits", 10054, 4, RingOfHits({1, 1, 0}, 0.5, 4), Kind::Circle, "Measure  ID Circle", 10054, 0, 4},
        {"circle missing hits", 10055, 6, RingOfHits({1, 1, 0}, 0.5, 4), 0, "Measure  ID Circle", 10055, 4, 2},
        {"sphere at its hits", 10058, 5, sphere, Kind::Sphere, "Measure  ID Sphere", 10058, 0, 5},
        {"cylinder at its hits", 10060, 6, cylinder, Kind::Cylinder, "Measure  ID Cylinder", 10060, 0, 6},
        {"cone at its hits", 10062, 7, cone, Kind::Cone, "Measure  ID Cone", 10062, 0, 7},
        // A cloud counts its points taken: the next cloud has none yet.
        {"digitized points", 149, 3, plane, Kind::PointCloud, "Digitized Point Cloud", 149, 0, 0},
        {"two-hit step ends here", 574, 2, line, 0, "", 0, 0, -1},
        {"no command ends here", 0, 0, {}, 0, "", 0, 0, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The fixture is rebuilt for each row. Otherwise a record stored by the row before would
        // still be the last one, and the rows that expect none would fail.
        TearDown();
        SetUp();
        // Approach '2' reads as "-Z" in the point, line and plane prompts and as "ID" in those of
        // circle, sphere, cylinder and cone.
        m_link.Session().Measuring().SetApproach('2');
        m_link.Session().Measuring().SetWorkingPlane('2');
        // Command and required hits are set directly, without the measure key, so no pad is asked
        // and the rows test the completion alone.
        m_link.Session().SetCommand(c.command);
        m_link.Session().SetRequiredHits(c.required);
        Take(c.hits);
        m_link.OnCompleteFeature();

        ent_tp* record = LastRecord();
        if (c.kind == 0) {
            EXPECT_EQ(record, nullptr);
        } else {
            // The assertion stops the test here, since the next line reads through the pointer.
            ASSERT_NE(record, nullptr);
            EXPECT_EQ(record->m_kind, c.kind);
            EXPECT_EQ(StoredCount(), 1);
        }
        EXPECT_EQ(m_status.m_text, c.prompt);
        EXPECT_EQ(m_link.Session().Command(), c.commandAfter);
        // The hit list and the session's own hit count are checked separately, because a
        // completion has to clear both.
        EXPECT_EQ(HitCount(), c.hitsAfter);
        EXPECT_EQ(m_link.Session().HitCount(), c.hitsAfter);
        EXPECT_EQ(m_link.HitsToGo(), c.hitsToGoAfter);
    }
}

// With approach '2' the probe moves along -Z, so only the z coordinate is corrected: 3.0 less the
// radius 0.125 gives 2.875, while x and y stay as hit.
TEST_F(MeasureCommandsTest, MeasuredPointIsCompensatedTowardsTheSurface)
{
    m_link.Session().Measuring().SetApproach('2');
    m_link.Session().SetCommand(10050);
    m_link.Session().SetRequiredHits(1);
    Take({{1, 2, 3}});
    m_link.OnCompleteFeature();
    ent_tp* record = LastRecord();
    ASSERT_NE(record, nullptr);
    // The ball centre lies one tip radius above the surface it touched from above.
    EXPECT_NEAR(record->m_location[0], 1.0, 1e-12);
    EXPECT_NEAR(record->m_location[1], 2.0, 1e-12);
    EXPECT_NEAR(record->m_location[2], 3.0 - kMeasureTipRadius, 1e-12);
    EXPECT_TRUE(g_formatFlags.IsBitSet(7));  // a single-axis point is toleranced both ways
    // One completed point opens the tolerance sheet once.
    EXPECT_EQ(m_hooks.toleranceSheets, 1);
}

// Ending by hand lowers the required hits from 8 to the 4 already taken, and with that the
// ordinary completion sees a full set and stores the circle.
TEST_F(MeasureCommandsTest, EndMeasurementCompletesWithTheHitsTaken)
{
    m_link.Session().Measuring().SetApproach('2');
    m_link.Session().SetCommand(10054);
    m_link.Session().SetRequiredHits(8);
    Take(RingOfHits({1, 1, 0}, 0.5, 4));
    m_link.OnEndMeasurement();
    EXPECT_EQ(m_link.Session().RequiredHits(), 4);
    ASSERT_NE(LastRecord(), nullptr);
    EXPECT_EQ(LastRecord()->m_kind, Kind::Circle);
    EXPECT_EQ(HitCount(), 0);

    // F5 on a point command without a hit completes nothing and still prompts.
    m_link.Session().SetCommand(10050);
    m_link.Session().SetRequiredHits(1);
    m_link.OnEndMeasurement();
    // The one feature is still the circle from above; the point command added nothing.
    EXPECT_EQ(StoredCount(), 1);
    EXPECT_EQ(m_status.m_text, "Measure  -Z Point");
}

// The first call is used up by leaving single step mode: the four hits and the required 8 stay
// untouched. Only the second call, with the mode off, ends the measurement.
TEST_F(MeasureCommandsTest, EndMeasurementWithSingleStepOnOnlySwitchesItOff)
{
    m_link.Session().Measuring().SetApproach('2');
    m_link.Session().SetCommand(10054);
    m_link.Session().SetRequiredHits(8);
    Take(RingOfHits({1, 1, 0}, 0.5, 4));
    m_machineHost.m_singleStepMode = true;
    m_link.OnEndMeasurement();
    EXPECT_FALSE(m_machineHost.m_singleStepMode);
    EXPECT_EQ(StoredCount(), 0) << "the feature is not completed";
    EXPECT_EQ(HitCount(), 4);
    EXPECT_EQ(m_link.Session().RequiredHits(), 8);

    m_link.OnEndMeasurement();
    ASSERT_NE(LastRecord(), nullptr);
    EXPECT_EQ(LastRecord()->m_kind, Kind::Circle);
}

TEST_F(MeasureCommandsTest, EscapeEndsAWaitingCommandOutsideARun)
{
    m_link.Session().Measuring().SetApproach('1');
    m_link.Session().SetCommand(10050);
    m_link.Session().SetRequiredHits(1);
    // The text is put there so that the empty status line checked below is the work of the
    // command.
    m_status.SetStatusText("Measure  -Y Point");
    ASSERT_TRUE(m_measure.OnMeasureCommand(10188));
    EXPECT_EQ(m_link.Session().Command(), 0);
    EXPECT_EQ(m_status.m_text, "");

    SetRunning(m_link.Run().Context(), true);
    m_link.Session().SetCommand(10050);
    bool enabled = true;
    // The return value is what counts here: in a run this id is not answered at all, unlike the
    // measure commands that answer true and report themselves disabled.
    EXPECT_FALSE(m_measure.GetMeasureCommandState(10188, enabled)) << "a run stops by its own command";
    // The run flag is cleared again so that the fixture is taken down outside a run.
    SetRunning(m_link.Run().Context(), false);
}

// With eight hits required, the box asks for the first end up to 2 hits, shows no line at 3 and 4,
// and asks for the other end from 5 on. The cone rows expect the same two texts under their own
// title.
TEST_F(MeasureCommandsTest, CylinderGuidanceByHitCount)
{
    struct Case {
        const char* name;
        int command;
        int hits;
        std::string line;
    };
    const std::string first = "Take 3 points at one end, approximately perpendicular to its axis.";
    const std::string other = "Take 3 points at the other end, approximately perpendicular to its axis.";
    const Case cases[] = {
        {"cylinder, no hit", 10061, 0, first}, {"cylinder, 2 hits", 10061, 2, first},
        {"cylinder, 3 hits", 10061, 3, ""},    {"cylinder, 4 hits", 10061, 4, ""},
        {"cylinder, 5 hits", 10061, 5, other}, {"cylinder, 7 hits", 10061, 7, other},
        {"cone, 1 hit", 10063, 1, first},      {"cone, 6 hits", 10063, 6, other},
    };
    // Four hits at z 0 are followed by four at z 2, so a row's first hits always fill one end
    // before the other begins.
    const std::vector<Point> ring = Concat(RingOfHits({0, 0, 0}, 1, 4), RingOfHits({0, 0, 2}, 1, 4));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TearDown();
        SetUp();
        m_link.Session().SetCommand(c.command);
        // Eight is more than the largest row takes, so no row can complete and the stored count
        // stays 0.
        m_link.Session().SetRequiredHits(8);
        Take(std::vector<Point>(ring.begin(), ring.begin() + c.hits));
        m_link.OnCompleteFeature();
        EXPECT_EQ(GuidanceLine(), c.line);
        // The title is checked only when a box exists, because the guidance line alone would also
        // be empty without one.
        if (g_genMsgBox) {
            EXPECT_EQ(g_genMsgBox->GetDlgItemText(static_cast<int>(CGenMsgBox::kLine2)),
                      c.command == 10061 ? "Cylinder Measurement" : "Cone Measurement");
        }
        EXPECT_EQ(StoredCount(), 0);
    }

    // At the eighth hit the box goes and the cylinder is computed.
    TearDown();
    SetUp();
    m_link.Session().SetCommand(10061);
    m_link.Session().SetRequiredHits(8);
    Take(std::vector<Point>(ring.begin(), ring.begin() + 7));
    m_link.OnCompleteFeature();
    // The box has to be open at seven hits; otherwise finding it gone after the eighth would prove
    // nothing.
    ASSERT_NE(g_genMsgBox, nullptr);
    // ring[7] is the eighth hit and brings the count to the required number.
    Take({ring[7]});
    m_link.OnCompleteFeature();
    EXPECT_EQ(g_genMsgBox, nullptr);
    ASSERT_NE(LastRecord(), nullptr);
    EXPECT_EQ(LastRecord()->m_kind, Kind::Cylinder);
}

// One hit of eight would ask for the first end when no run is active. Here the run flag is on, and
// the box must not appear.
TEST_F(MeasureCommandsTest, NoGuidanceDuringARun)
{
    SetRunning(m_link.Run().Context(), true);
    m_link.Session().SetCommand(10060);
    m_link.Session().SetRequiredHits(8);
    Take({{1, 0, 0}});
    m_link.OnCompleteFeature();
    EXPECT_EQ(g_genMsgBox, nullptr);
    SetRunning(m_link.Run().Context(), false);
}

// Follows the hits through three key presses: a new command, the same command again, then a
// different one. Only the change of command drops what was taken.
TEST_F(MeasureCommandsTest, RepeatedKeyAsksForOneMoreHit)
{
    CScriptedDriver script;
    // One pad answer is queued for the two presses of the line key, since the second press must
    // not ask for a direction.
    script.OnDialog(CNumberPad::IDD, [](CDialogScript& d) { d.Click(KeyId(2)); });
    EXPECT_TRUE(m_measure.OnMeasureFeature(10052));
    EXPECT_EQ(m_link.Session().Command(), 10052);
    EXPECT_EQ(m_link.Session().RequiredHits(), 2);
    EXPECT_EQ(m_link.Session().Measuring().Approach(), '2');
    EXPECT_EQ(m_status.m_text, "Measure  -Z Line");
    Take({{0, 0, 1}});

    // The same key again, no pad: one more hit, the hit kept.
    EXPECT_TRUE(m_measure.OnMeasureFeature(10052));
    EXPECT_EQ(m_link.Session().RequiredHits(), 3);
    // Three hits are now required and one is taken, which leaves two.
    EXPECT_EQ(m_link.HitsToGo(), 2);
    EXPECT_EQ(HitCount(), 1);

    // Another key starts anew.
    script.OnDialog(CNumberPad::IDD, [](CDialogScript& d) { d.Click(KeyId(8)); });
    EXPECT_TRUE(m_measure.OnMeasureFeature(10056));
    EXPECT_EQ(m_link.Session().RequiredHits(), 4);
    // The hit taken for the line does not carry over into the plane.
    EXPECT_EQ(HitCount(), 0);
    EXPECT_TRUE(script.Errors().empty());
}

// With this tip type the second press is no request for one more hit: the required number stays 2
// instead of rising to 3, and the hit already taken is dropped.
TEST_F(MeasureCommandsTest, RepeatedKeyWithAScanningTipStartsAnew)
{
    g_stylusDb.SetActiveTip(6, Stylus_tp::kSp600);
    g_optionFlags.SetOption(optionbit::kAutoDirection);  // no pad
    m_measure.OnMeasureFeature(10052);
    Take({{0, 0, 1}});
    m_measure.OnMeasureFeature(10052);
    EXPECT_EQ(m_link.Session().RequiredHits(), 2);
    EXPECT_EQ(HitCount(), 0);
}

TEST_F(MeasureCommandsTest, MultiPointCircleRefusesTooFewHitsAndCancelLeavesNoCommand)
{
    CScriptedDriver script;
    // The number of hits is asked before the size pad, so the answers are queued in that order.
    // The first entry, 2, is refused with the dialog still open, and the second, 9, is accepted.
    script.OnDialog([](CDialogScript& d) {
        d.Type(CDataEntry::kEntry, "2");
        d.Click(IDOK);
        EXPECT_TRUE(d.IsOpen());  // below the minimum of 3
        d.Type(CDataEntry::kEntry, "9");
        d.Click(IDOK);
    });
    script.OnDialog(CNumberPad::IDD, [](CDialogScript& d) { d.Click(KeyId(6)); });
    m_measure.OnMeasureFeature(10055);
    EXPECT_EQ(m_link.Session().Command(), 10055);
    EXPECT_EQ(m_link.Session().RequiredHits(), 9);
    // Key 6 is kept as the size mode and is what the prompt shows as "OD".
    EXPECT_EQ(GetCircleSizeMode(m_link.Session().Measuring()), '6');
    EXPECT_EQ(m_status.m_text, "Measure  OD Circle");

    // The multi-point circle is still waiting at this point. Cancelling the number of hits for
    // another feature leaves command 0 and does not go back to the circle.
    script.OnDialog([](CDialogScript& d) { d.Click(IDCANCEL); });
    m_measure.OnMeasureFeature(10059);
    EXPECT_EQ(m_link.Session().Command(), 0);
    EXPECT_TRUE(script.Errors().empty());
}

// A line with no plane set has to ask for one when it completes. Escape at that question must
// leave everything as it was, so that the operator can complete again without new hits.
TEST_F(MeasureCommandsTest, LinePlaneQuestionCancelledKeepsHitsAndCommand)
{
    CScriptedDriver script;
    script.OnDialog(CNumberPad::IDD, [](CDialogScript& d) { d.PressKey(VK_ESCAPE); });
    // Clearing the plane is what makes the completion ask.
    m_link.Session().Measuring().ClearPlane();
    m_link.Session().SetCommand(10052);
    m_link.Session().SetRequiredHits(2);
    // A text that no prompt uses shows that the status line was not written.
    m_status.SetStatusText("before");
    Take({{0, 0, 1}, {1, 0, 1}});
    m_link.OnCompleteFeature();
    EXPECT_EQ(StoredCount(), 0);
    EXPECT_EQ(HitCount(), 2);
    EXPECT_EQ(m_link.Session().Command(), 10052);
    EXPECT_EQ(m_status.m_text, "before");
}

// Keys without a pad put their own digit into the approach and leave the plane alone. Keys that
// ask for a plane set a letter as the approach and take the plane from the pad: key 5 with answer
// 4 gives 'C', plane '4' and the prompt "ZX".
TEST_F(MeasureCommandsTest, PointKeysSetTheDirection)
{
    struct Case {
        const char* name;
        unsigned id;
        int padKey;  // 0: no pad
        char direction;
        char planeCode;
        int command;
        std::string prompt;
    };
    const Case cases[] = {
        {"key 1", 40009, 0, '1', '2', 10050, "Measure  -Y Point"},
        {"key 8", 40017, 0, '8', '2', 10050, "Measure  +Z Point"},
        {"key 5, plane 4", 40014, 4, 'C', '4', 10050, "Measure  ZX Point"},
        {"key 3, plane 2", 40012, 2, 'A', '2', 211, "Measure  XY IR Point"},
        {"key 7, plane 6", 40016, 6, 'B', '6', 212, "Measure  YZ OR Point"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CScriptedDriver script;
        if (c.padKey)
            script.OnDialog(CNumberPad::IDD, [&c](CDialogScript& d) { d.Click(KeyId(c.padKey)); });
        // A row that answers the pad leaves its own plane behind, '4' or '6', so the plane is set
        // back to '2' before each row.
        m_link.Session().Measuring().SetWorkingPlane('2');
        EXPECT_TRUE(m_measure.OnMeasurePointType(c.id));
        EXPECT_EQ(m_link.Session().Measuring().Approach(), c.direction);
        EXPECT_EQ(m_link.Session().Measuring().Plane(), c.planeCode);
        EXPECT_EQ(m_link.Session().Command(), c.command);
        EXPECT_EQ(m_link.Session().RequiredHits(), 1);
        EXPECT_EQ(m_status.m_text, c.prompt);
        EXPECT_TRUE(script.Errors().empty());
    }
    // This id lies between the accepted ones but is not handled, which shows as false.
    EXPECT_FALSE(m_measure.OnMeasurePointType(40010));
}

// Key 8 would set approach '8' and prompt "+Z". With the option on, the key's own direction gives
// way to 'E' and no plane or direction is asked.
TEST_F(MeasureCommandsTest, PointKeyWithAutoDirectionMeasuresInTheHitsDirection)
{
    g_optionFlags.SetOption(optionbit::kAutoDirection);
    m_measure.OnMeasurePointType(40017);
    EXPECT_EQ(m_link.Session().Measuring().Approach(), 'E');
    EXPECT_EQ(m_link.Session().Command(), 10050);
    EXPECT_EQ(m_status.m_text, "Measure  Auto-Dir Point");
}

TEST_F(MeasureCommandsTest, TakingBackTheLastHit)
{
    // One hit of a four-hit circle: the list empties and four hits are to go again.
    m_link.Session().SetCommand(10054);
    m_link.Session().SetRequiredHits(4);
    Take({{1, 0, 0}});
    m_measure.OnAbortDccPoint();
    EXPECT_EQ(HitCount(), 0);
    EXPECT_EQ(m_link.Session().HitCount(), 0);
    EXPECT_EQ(m_link.HitsToGo(), 4);
    EXPECT_EQ(m_status.m_text, "Measure  ID Circle");

    // Of three hits exactly the last goes.
    Take({{1, 0, 0}, {0, 1, 0}, {-1, 0, 0}});
    // The list was empty again after the first part, so this takes it from three hits to two, and
    // two of the required four remain to go.
    m_measure.OnAbortDccPoint();
    ASSERT_EQ(HitCount(), 2);
    const auto* tail = (&m_link.Session().Hits().back());
    // Only the second hit, (0, 1, 0), has y = 1, so this value shows that the third one went and
    // the order was kept.
    EXPECT_EQ(tail->m_position[1], 1.0);
    EXPECT_EQ(m_link.HitsToGo(), 2);

    // Nothing to take back, or no command: nothing happens.
    m_link.Session().SetCommand(0);
    m_measure.OnAbortDccPoint();
    EXPECT_EQ(HitCount(), 2);
}

// Two hits are taken with tip 1 and a third with tip 2. Once the third is taken back, the last hit
// left belongs to tip 1, and that tip has to be the active one again.
TEST_F(MeasureCommandsTest, TakingBackAHitMakesTheStylusOfTheLastHitActive)
{
    auto* second = new Stylus_tp(2, Stylus_tp::kBall);
    second->m_diameter = 0.1;
    g_stylusDb.ReplaceTip(second);
    m_link.Session().SetCommand(10056);
    m_link.Session().SetRequiredHits(4);
    Take({{0, 0, 0}, {1, 0, 0}});
    // The switch comes between the two calls of Take because each hit records the tip that is
    // active at that moment.
    g_stylusDb.SetActiveTip(2, Stylus_tp::kBall);
    Take({{1, 1, 0}});
    m_measure.OnAbortDccPoint();
    EXPECT_EQ(g_stylusDb.GetCurrentTipNumber(), 1);
}

// A taken-back hit removes the last point of type 1, all that follows it, and the points before it
// back to the previous type 1. From 1 2 1 2 2 1 2 the last 2, the 1 and the two 2s before it go,
// and 1 2 1 stays.
TEST_F(MeasureCommandsTest, TakingBackAHitRemovesItsTaughtPoints)
{
    struct Case {
        const char* name;
        std::vector<int> types;   // the taught path before F2
        std::vector<int> remaining;
    };
    const Case cases[] = {
        {"one measured point", {1}, {}},
        {"usual pattern", {1, 2, 1, 2, 2, 1, 2}, {1, 2, 1}},
        {"interim before the hit", {1, 0, 2, 1, 2}, {1}},
        {"interim after the hit stays uncounted", {1, 2, 1, 2, 0}, {1}},
        {"an earlier hit's measured point stays", {1, 2, 1, 2}, {1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TearDown();
        SetUp();
        m_link.Session().SetCommand(10056);
        m_link.Session().SetRequiredHits(4);
        // One hit is enough, since the command does nothing without one; how much of the path goes
        // depends on the path's own types.
        Take({{0, 0, 0}});
        // SetUp discards the taught path, so a new one has to be started before points can be
        // added to it.
        m_machineHost.m_store.RestartTaughtPath();
        for (const int type : c.types) {
            auto* point = new CPmacPt;
            point->SetType(type);
            m_machineHost.m_store.FindTaughtPath()->Add(point);
        }
        m_measure.OnAbortDccPoint();
        // The size is asserted first because the loop below reads the path by the expected
        // indexes.
        ASSERT_EQ(m_machineHost.m_store.FindTaughtPath()->GetSize(), static_cast<int>(c.remaining.size()));
        for (std::size_t n = 0; n < c.remaining.size(); ++n)
            EXPECT_EQ(static_cast<CPmacPt*>(m_machineHost.m_store.FindTaughtPath()->GetAt(static_cast<int>(n)))->GetType(),
                      c.remaining[n]);
    }
}

// The path holds a point of type 1 and then one of type 0. The first call removes the type 0
// point, the second finds type 1 at the end and leaves it.
TEST_F(MeasureCommandsTest, IntermediatePointTakeBackKeepsAMeasuredPoint)
{
    m_machineHost.m_store.RestartTaughtPath();
    for (const int type : {1, 0}) {
        auto* point = new CPmacPt;
        point->SetType(type);
        m_machineHost.m_store.FindTaughtPath()->Add(point);
    }
    m_measure.OnAbortDccIntermediatePoint();
    EXPECT_EQ(m_machineHost.m_store.FindTaughtPath()->GetSize(), 1);
    m_measure.OnAbortDccIntermediatePoint();
    EXPECT_EQ(m_machineHost.m_store.FindTaughtPath()->GetSize(), 1);  // a measured point is never taken back
}

// The answer depends on id and class together: 321 may start with class 'G' but not with 'X', and
// within class 'B' 543 may start while 10019 may not.
TEST_F(MeasureCommandsTest, QualificationCommandsStartWithoutAStylus)
{
    struct Case {
        unsigned id;
        char commandClass;
        bool expected;
    };
    const Case cases[] = {
        {10015, 0, true}, {1483, 0, true}, {10052, 0, false}, {543, 'B', true}, {10019, 'B', false},
        {145, 'C', true}, {10026, 'T', true}, {145, 'V', true}, {321, 'G', true}, {321, 'X', false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.id);
        EXPECT_EQ(MeasureCommands::CanStartCommand(c.id, c.commandClass), c.expected);
    }
}

// With all coordinates below zero, a maximum that began its search at 0 would wrongly stay at 0.
// For x the hits -3, -2 and -4 give high -2 and low -4; the corners come from different hits on
// the three axes.
TEST_F(MeasureCommandsTest, DigitizedBoundingBoxOfNegativeCoordinates)
{
    m_link.Session().SetCommand(149);
    m_link.Session().SetRequiredHits(3);
    Take({{-3, -5, -1}, {-2, -7, -4}, {-4, -6, -2}});
    m_link.OnCompleteFeature();
    ent_tp* record = LastRecord();
    ASSERT_NE(record, nullptr);
    // The box is kept among the record's attributes, 5644 for the high corner and 5643 for the low
    // one.
    ASSERT_NE(record->m_attributes, nullptr);
    double high[3], low[3];
    ASSERT_TRUE(record->m_attributes->GetTriple(5644, 0, high));
    ASSERT_TRUE(record->m_attributes->GetTriple(5643, 0, low));
    EXPECT_EQ(high[0], -2.0);
    EXPECT_EQ(high[1], -5.0);
    EXPECT_EQ(high[2], -1.0);
    EXPECT_EQ(low[0], -4.0);
    EXPECT_EQ(low[1], -7.0);
    EXPECT_EQ(low[2], -4.0);
}

TEST_F(MeasureCommandsTest, CompletedFeatureHandsBackToTheRun)
{
    SetRunning(m_link.Run().Context(), true);
    m_link.Session().Measuring().SetApproach('2');
    // The counter is cleared here so that only advances caused by the completions below are
    // counted.
    m_run.advances = 0;
    m_link.Session().SetCommand(10056);
    m_link.Session().SetRequiredHits(4);
    Take({{0, 0, 1}, {2, 0, 1}, {2, 2, 1}});
    m_link.OnCompleteFeature();
    EXPECT_EQ(m_run.advances, 0);  // a hit is still missing
    Take({{0, 2, 1}});
    m_link.OnCompleteFeature();
    // At least one advance is required; the exact number is left open.
    EXPECT_GT(m_run.advances, 0);
    ASSERT_NE(LastRecord(), nullptr);
    EXPECT_EQ(LastRecord()->m_kind, Kind::Plane);
    SetRunning(m_link.Run().Context(), false);
}

// The display is metric while the profile keeps inches: 0.0254 mm divided by 25.4 is 0.001 inch,
// written with ten decimals.
TEST_F(MeasureCommandsTest, RequalificationZoneTypedInMillimetresIsStoredInInches)
{
    g_formatFlags.SetFormat(formatbit::kMetric);  // metric display
    CScriptedDriver script;
    script.OnDialog([](CDialogScript& d) {
        EXPECT_EQ(d.Item(CDataEntry::kEntry)->GetWindowText(), "0.01270");  // 0.0005" shown in mm
        d.Type(CDataEntry::kEntry, "0.0254");
        d.Click(IDOK);
    });
    m_measure.OnReQualPositionZone();
    EXPECT_EQ(GetProfileString("PROBE SYSTEM", "ReQual Pos Zone"), "0.0010000000");

    // A cancelled dialog must leave the stored value from the first round as it was.
    script.OnDialog([](CDialogScript& d) { d.Click(IDCANCEL); });
    m_measure.OnReQualPositionZone();
    EXPECT_EQ(GetProfileString("PROBE SYSTEM", "ReQual Pos Zone"), "0.0010000000");
    EXPECT_TRUE(script.Errors().empty());
}

// Switching the probe off is what ends the tracing: the three hits become one stored record, and
// tracing is armed again with an empty hit list.
TEST_F(MeasureCommandsTest, SpaceEndsSurfaceTracingIntoAScannedFeatureAndStartsAgain)
{
    m_measure.OnPerformSurfaceTracing();
    EXPECT_EQ(m_link.Session().Command(), 711);
    Take({{0, 0, 0}, {1, 0, 0}, {2, 0, 0}});
    m_measure.OnToggleProbeEnable();
    EXPECT_TRUE(m_link.ProbeDisabled());
    ent_tp* record = LastRecord();
    ASSERT_NE(record, nullptr);
    EXPECT_EQ(record->m_kind, Kind::Line);
    EXPECT_EQ(record->m_subtype, 521);
    // Kind line and creation code 'S' are the marks CreateScanFeature gives a record.
    EXPECT_EQ(record->m_creationCode, 'S');
    EXPECT_EQ(record->m_hitCount, 3);
    EXPECT_EQ(m_link.Session().Command(), 711);  // tracing set up again
    EXPECT_EQ(m_link.Session().HitCount(), 0);

    // Space again switches the probe back on; nothing more is stored.
    m_measure.OnToggleProbeEnable();
    EXPECT_FALSE(m_link.ProbeDisabled());
    // The same pointer as before shows that switching the probe on stored no second record.
    EXPECT_EQ(LastRecord(), record);
}

TEST_F(MeasureCommandsTest, ReferenceSphereRecoveryAsksFirst)
{
    CScriptedDriver script;
    script.AnswerMessageBox(IDCANCEL);
    m_measure.OnMeasureCommand(1483);
    EXPECT_EQ(m_link.Session().Command(), 0);
    ASSERT_EQ(script.MessageBoxes().size(), 1u);
    // Searching backwards from position 0 finds the text only at the very start, so this checks
    // the beginning of the message and leaves the rest free.
    EXPECT_EQ(script.LastMessage().rfind("You are about to update the location of the reference sphere.", 0), 0u);

    script.AnswerMessageBox(IDOK);
    m_measure.OnMeasureCommand(1483);
    EXPECT_EQ(m_link.Session().Command(), 1483);
    EXPECT_EQ(m_link.Session().RequiredHits(), 5);
    EXPECT_EQ(m_link.HitsToGo(), 5);
    EXPECT_EQ(g_stylusDb.GetCurrentTipNumber(), 1);
    // The ball is touched from outside, so the inside flag has to be off.
    EXPECT_FALSE(m_link.Session().Measuring().inside);
    EXPECT_EQ(m_status.m_text, "Qualify Stylus (Ball)");
}

TEST_F(MeasureCommandsTest, PointFromTheMenuTakesItsDirectionFromThePad)
{
    CScriptedDriver script;
    script.OnDialog(CNumberPad::IDD, [](CDialogScript& d) { d.Click(KeyId(8)); });
    m_measure.OnMeasureFeature(10050);
    EXPECT_EQ(m_link.Session().Command(), 10050);
    EXPECT_EQ(m_link.Session().Measuring().Approach(), '8');
    EXPECT_EQ(m_link.Session().RequiredHits(), 1);
    EXPECT_EQ(m_status.m_text, "Measure  +Z Point");

    // A cancelled pad leaves no command.
    script.OnDialog(CNumberPad::IDD, [](CDialogScript& d) { d.PressKey(VK_ESCAPE); });
    // The point command is still waiting here, yet the pad is asked again: unlike the line key, a
    // repeated point key does not add a hit. Escape then clears the command.
    m_measure.OnMeasureFeature(10050);
    EXPECT_EQ(m_link.Session().Command(), 0);
    EXPECT_TRUE(script.Errors().empty());
}

// Runs through the table of feature kinds itself, so a row added there with a hits key is tested
// here too and only the final count has to be raised.
TEST_F(MeasureCommandsTest, EveryFittedKindMeasuresAsItsRowSays)
{
    // Key 2 of the pad: the -Z approach on the direction pad, inside diameter on the size pad.
    CScriptedDriver script;
    auto keyTwo = [](CDialogScript& d) { d.Click(KeyId(2)); };
    int measured = 0;
    for (const FeatureKindInfo& kind : FeatureKinds()) {
        // A kind that names no profile entry for its hits is not measured by this scheme.
        if (!kind.hitsKey)
            continue;
        SCOPED_TRACE(kind.name);
        ++measured;
        // The row's default holds until the profile entry it names sets the hits.
        script.OnDialog(CNumberPad::IDD, keyTwo);
        EXPECT_TRUE(m_measure.OnMeasureFeature(kind.measureCommand));
        EXPECT_EQ(m_link.Session().RequiredHits(), kind.defaultHits);
        // The command is dropped so that the next press of the same key starts anew and reads the
        // profile, where a repeat would only add one hit.
        m_link.AbortCommand();
        // Three more than the default can be confused neither with the default nor with the single
        // extra hit of a repeated key.
        ASSERT_TRUE(WriteProfileInt("SYSTEM SETTINGS", kind.hitsKey, kind.defaultHits + 3));
        script.OnDialog(CNumberPad::IDD, keyTwo);
        EXPECT_TRUE(m_measure.OnMeasureFeature(kind.measureCommand));
        EXPECT_EQ(m_link.Session().Command(), static_cast<int>(kind.measureCommand));
        EXPECT_EQ(m_link.Session().RequiredHits(), kind.defaultHits + 3);
        // The prompt names the kind's word after its label.
        const std::string word = LoadResString(kind.wordId);
        const std::string prompt = m_status.m_text;
        // The label depends on the row: kinds with a size mode show "ID" for key 2, the others
        // "-Z". Two blanks follow "Measure".
        EXPECT_EQ(prompt, "Measure  " + std::string(kind.measureLabel == KindLabel::kSizeMode ? "ID" : "-Z") + " " + word);
        m_link.AbortCommand();
    }
    // A fixed count fails when a row loses its hits key, which the loop alone would skip without
    // notice.
    EXPECT_EQ(measured, 6);
    EXPECT_TRUE(script.Errors().empty());
}
