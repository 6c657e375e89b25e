/*
 * Checks the path functions against small hand-built paths, with a fake motion service that
 * records calls in order instead of moving a machine. Most tests run a table of cases, each named
 * through SCOPED_TRACE so that a failure shows its row. Points and attributes come from the two
 * builder functions, and a Path deletes them when it goes out of scope. Tests that depend on
 * g_globalData set the values they need first, since that object is shared by the whole test
 * program.
 */
#include "editing/motion_path_edit.h"

#include "model/ent_tp.h"
#include "model/global_data.h"
#include "model/option_bits.h"
#include "model/pmac_array.h"
#include "model/pmac_attrib.h"
#include "model/pmac_pt.h"
#include "model/settings_globals.h"
#include "support/fake_motion_service.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

using Call = testsupport::FakeMotionService::Call;

// Returns a raw pointer that the caller must own, through a Path or a unique_ptr. The unit,
// reference, PCS and probe stay as the constructor leaves them.
CPmacPt* MotionPoint(int type, double x, double y, double z, double angle = 0.0)
{
    auto* p = new CPmacPt(type);
    p->m_position[0] = x;
    p->m_position[1] = y;
    p->m_position[2] = z;
    p->m_rotaryAngle = angle;
    return p;
}

// All four settings are arguments, so a test can tell from the values which of them reached the
// machine or the global settings.
CPmacAttrib* Attribute(double speed, double probeSpeed, double overTravel, int blend)
{
    auto* a = new CPmacAttrib;
    a->m_traverseSpeed = speed;
    a->m_probeSpeed = probeSpeed;
    a->m_overTravel = overTravel;
    a->m_blend = blend;
    return a;
}

// A path that owns its items for the length of a test.
struct Path {
    Path() = default;
    Path(std::initializer_list<CObject*> items)
    {
        for (CObject* item : items)
            path.Add(item);
    }
    ~Path() { path.DeleteAll(); }
    CPmacArray path;
};

// Describes both the points laid down before the hit and those that should follow it.
struct Expected {
    int type;
    double x, y, z;
};

} // namespace

// Each case builds a path, teaches one hit and compares only the items added behind it. The cases
// cover full, shortened and zero approach lengths, a trailing attribute, an empty path and a code
// other than 1.
TEST(AppendTaughtHitTest, TeachesStandOffMeasuredStandOffTriples)
{
    struct Case {
        const char* name;
        std::vector<Expected> before;
        bool attributeLast;
        double hit[3];
        short code;
        double standOff;
        std::vector<Expected> appended;
    };
    // In the first case the hit is 1 away with a stand-off of 0.2, so the stand-off point lies at
    // 0.8 of the way, z = -0.8. In the second the distance is 0.1, less than 0.2, so the stand-off
    // falls on the last point.
    const Case cases[] = {
        {"a touch a unit away stands off before the hit", {{CPmacPt::typeInterim, 0, 0, 0}}, false, {0, 0, -1}, 1, 0.2,
         {{CPmacPt::typeStandOff, 0, 0, -0.8}, {CPmacPt::typeMeasured, 0, 0, -1}, {CPmacPt::typeStandOff, 0, 0, -0.8}}},
        {"a touch nearer than the stand-off stands off on the last point", {{CPmacPt::typeInterim, 1, 2, 3}}, false,
         {1.1, 2, 3}, 1, 0.2,
         {{CPmacPt::typeStandOff, 1, 2, 3}, {CPmacPt::typeMeasured, 1.1, 2, 3}, {CPmacPt::typeStandOff, 1, 2, 3}}},
        {"a diagonal touch", {{CPmacPt::typeInterim, 0, 0, 0}}, false, {3, 4, 0}, 1, 1.0,
         {{CPmacPt::typeStandOff, 2.4, 3.2, 0}, {CPmacPt::typeMeasured, 3, 4, 0}, {CPmacPt::typeStandOff, 2.4, 3.2, 0}}},
        {"a touch on the last point itself", {{CPmacPt::typeInterim, 1, 1, 1}}, false, {1, 1, 1}, 1, 0.2,
         {{CPmacPt::typeStandOff, 1, 1, 1}, {CPmacPt::typeMeasured, 1, 1, 1}, {CPmacPt::typeStandOff, 1, 1, 1}}},
        {"an attribute last: the point before it counts", {{CPmacPt::typeInterim, 0, 0, 0}}, true, {2, 0, 0}, 1, 0.5,
         {{CPmacPt::typeStandOff, 1.5, 0, 0}, {CPmacPt::typeMeasured, 2, 0, 0}, {CPmacPt::typeStandOff, 1.5, 0, 0}}},
        {"a touch on an empty path adds nothing", {}, false, {1, 1, 1}, 1, 0.2, {}},
        {"another code adds an interim point", {}, false, {4, 5, 6}, 2, 0.2, {{CPmacPt::typeInterim, 4, 5, 6}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Path p;
        for (const Expected& e : c.before)
            p.path.Add(MotionPoint(e.type, e.x, e.y, e.z));
        if (c.attributeLast)
            p.path.Add(Attribute(1, 1, 1, 0));
        // Counts a trailing attribute too, so the added points are found from this index on in
        // every case.
        const int first = p.path.GetSize();
        // PCS 3 and probe 7 differ from each other and from the zero defaults, so a swapped or
        // forgotten field shows up below.
        const TaughtPointSettings settings{3, 7, true, c.standOff};
        EXPECT_EQ(AppendTaughtHit(p.path, c.hit, 12.5, c.code, settings), static_cast<int>(c.appended.size()));
        ASSERT_EQ(p.path.GetSize(), first + static_cast<int>(c.appended.size()));
        for (std::size_t i = 0; i < c.appended.size(); ++i) {
            const auto* point = dynamic_cast<const CPmacPt*>(p.path.GetAt(first + static_cast<int>(i)));
            ASSERT_NE(point, nullptr);
            const Expected& e = c.appended[i];
            EXPECT_EQ(point->GetType(), e.type) << i;
            // Coordinates are compared with a tolerance because the stand-off comes from a square
            // root and a division; the angle is copied and must match exactly.
            EXPECT_NEAR(point->m_position[0], e.x, 1e-12) << i;
            EXPECT_NEAR(point->m_position[1], e.y, 1e-12) << i;
            EXPECT_NEAR(point->m_position[2], e.z, 1e-12) << i;
            EXPECT_EQ(point->m_rotaryAngle, 12.5);
            EXPECT_EQ(point->m_pcs, 3);
            EXPECT_EQ(point->m_probe, 7);
            EXPECT_EQ(point->m_rotary, 1);
        }
    }
}

TEST(MotionRowTextsTest, ShowsPointsInTheirUnitAndAttributesAsAtt)
{
    // Fixes the linear and the angle decimals separately: three for coordinates, two for angles
    // through column 0 of the table.
    g_globalData.Display().SetPrecision(3);
    g_globalData.Display().ChooseToleranceColumn(0);
    g_anglePrecision[0] = 2;
    Path p{MotionPoint(CPmacPt::typeMeasured, 1, -2, 0.5, 30), Attribute(5, 1, 0.1, 1), MotionPoint(CPmacPt::typeGeneral, 1, 0, 0)};
    // Item 0 is known to be a point because it was just built as one, so a static_cast is enough.
    auto* metric = static_cast<CPmacPt*>(p.path.GetAt(0));
    metric->SetMetric(true);
    metric->m_probe = 4;
    static_cast<CPmacPt*>(p.path.GetAt(2))->SetAbsolute(false);
    // The inch values 1, -2 and 0.5 are multiplied by 25.4 for display, while the angle 30 is left
    // unscaled.
    EXPECT_EQ(MotionRowTexts(p.path.GetAt(0), 0),
              (std::vector<std::string>{"1", "MP", "25.400", "-50.800", "12.700", "30.00", "Absolute", "mm", "4"}));
    EXPECT_EQ(MotionRowTexts(p.path.GetAt(1), 1), (std::vector<std::string>{"2", "ATT", "", "", "", "", "", "", ""}));
    EXPECT_EQ(MotionRowTexts(p.path.GetAt(2), 2),
              (std::vector<std::string>{"3", "GP", "1.000", "0.000", "0.000", "0.00", "Relative", "in", "0"}));
}

// Entry and exit are recognised by their x values, which differ for every point in the path. A
// second part checks that a path without points is refused and left whole.
TEST(BeginReTeachTest, TakesEntryAndExitAndCutsThePathFromTheSelection)
{
    struct Case {
        const char* name;
        int selected;
        double entryX;
        // How many items remain in front of the cut.
        int left;
    };
    // Row 4 has the attribute at row 3 before it, so the entry goes back to row 2, where x is 3.
    // The cut still starts at row 4 and leaves four items, the attribute included.
    const Case cases[] = {
        {"no selection starts from item 0", -1, 1, 0},
        {"row 0 starts from item 0", 0, 1, 0},
        {"row 2 enters at row 1", 2, 2, 2},
        {"an attribute before the row: the point before it", 4, 3, 4},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Path p{MotionPoint(0, 1, 0, 0, 5), MotionPoint(0, 2, 0, 0), MotionPoint(2, 3, 0, 0), Attribute(1, 1, 1, 0), MotionPoint(0, 9, 0, 0, 45)};
        MachineTarget entry, exit;
        ASSERT_TRUE(BeginReTeach(p.path, c.selected, entry, exit));
        EXPECT_EQ(entry.x, c.entryX);
        EXPECT_EQ(exit.x, 9);
        EXPECT_EQ(exit.angle, 45);
        EXPECT_EQ(p.path.GetSize(), c.left);
    }
    Path onlyAttribute{Attribute(1, 1, 1, 0)};
    MachineTarget entry, exit;
    EXPECT_FALSE(BeginReTeach(onlyAttribute.path, 0, entry, exit));
    EXPECT_EQ(onlyAttribute.path.GetSize(), 1) << "nothing to re-teach: the path stays";
}

// Runs one path twice, from the start in DCC mode and from row 3 without it, and checks the order
// of the calls, the turns and the settings taken from the attribute.
TEST(RunPathFromTest, DrivesProbesAndTurnsAsThePathSays)
{
    // Cleared first, so that the overtravel and blending seen after the run can only come from the
    // attribute.
    g_globalData.Motion().SetOverTravel(0.0);
    g_globalData.Motion().SetBlending(false);
    // The angles straddle the 0.0045 threshold: 0.004 is too near the starting 0 to turn, 10
    // turns, and 10.004 is too near 10.
    Path p{MotionPoint(CPmacPt::typeMeasured, 0, 0, 0, 0.004), MotionPoint(CPmacPt::typeStandOff, 0, 0, 1, 0.004),
           Attribute(8, 0.3, 0.05, 1), MotionPoint(CPmacPt::typeMeasured, 0, 0, 2, 10), MotionPoint(CPmacPt::typeInterim, 0, 0, 3, 10.004)};
    testsupport::FakeMotionService motion;
    motion.motionMode = 0;
    RunPathFrom(p.path, 0, motion, true);
    // The fake records a MoveTo as kStop, so kStop in the lists below stands for a plain move.
    std::vector<int> kinds;
    for (const Call& call : motion.calls)
        kinds.push_back(call.kind);
    // A measured point is probed, the others driven to; the table turns only for 10 degrees.
    EXPECT_EQ(kinds, (std::vector<int>{Call::kProbe, Call::kStop, Call::kProbe, Call::kRotate, Call::kStop}));
    // A recorded turn carries its angle in the first coordinate.
    EXPECT_EQ(motion.calls[3].point[0], 10.0);
    EXPECT_EQ(motion.traverseSpeed, 8.0);
    EXPECT_EQ(motion.probeSpeed, 0.3);
    EXPECT_EQ(g_globalData.Motion().OverTravel(), 0.05);
    EXPECT_TRUE(g_globalData.Motion().Blending());
    EXPECT_EQ(motion.motionMode, 0) << "joystick motion again";

    // A new run measures turns from 0 again, so the point at 10 degrees turns the table here as
    // well.
    testsupport::FakeMotionService manual;
    RunPathFrom(p.path, 3, manual, false);
    ASSERT_EQ(manual.calls.size(), 3u) << "from row 3: a probe, the first turn, a move";
    EXPECT_EQ(manual.calls[1].kind, Call::kRotate);
    EXPECT_EQ(manual.traverseSpeed, 0.0) << "no speeds without DCC";
}

// The motors-off case asks for the rotary option as well, which shows that the early return stops
// the turn and not just the move.
TEST(StepToPointTest, MovesOnlyInterimAndStandOffPointsWithTheMotorsOn)
{
    struct Case {
        const char* name;
        int type;
        bool motorsOn;
        bool rotary;
        std::vector<int> calls;
    };
    const Case cases[] = {
        {"interim", CPmacPt::typeInterim, true, false, {Call::kStop}},
        {"stand-off with the table", CPmacPt::typeStandOff, true, true, {Call::kStop, Call::kRotate}},
        {"measured: no move", CPmacPt::typeMeasured, true, false, {}},
        {"motors off", CPmacPt::typeInterim, false, true, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // No Path holds this point, so the unique_ptr deletes it.
        std::unique_ptr<CPmacPt> point(MotionPoint(c.type, 1, 2, 3, 15));
        testsupport::FakeMotionService motion;
        motion.motorsOn = c.motorsOn;
        StepToPoint(*point, motion, c.rotary);
        std::vector<int> kinds;
        for (const Call& call : motion.calls)
            kinds.push_back(call.kind);
        EXPECT_EQ(kinds, c.calls);
    }
}

TEST(FindPathFeatureTest, SkipsFeaturesWithoutAPathAndDeletedOnes)
{
    CObList list;
    std::vector<POSITION> at;
    // Feature numbers run one ahead of the indexes: index 1 is feature 2, without a path, and
    // index 3 is feature 4, marked deleted. That leaves 0, 2 and 4 to be found.
    for (int i = 0; i < 5; ++i) {
        auto* f = new ent_tp;
        f->m_featureNumber = i + 1;
        if (i != 1)
            f->m_motionPath = new CPmacArray;
        if (i == 3)
            f->m_formatFlags.SetFormat(formatbit::kDeleted);
        at.push_back(list.AddTail(f));
    }
    EXPECT_EQ(FindPathFeature(list, at[0], true), at[2]) << "2 has no path";
    EXPECT_EQ(FindPathFeature(list, at[2], true), at[4]) << "4 is deleted";
    EXPECT_EQ(FindPathFeature(list, at[4], true), nullptr);
    EXPECT_EQ(FindPathFeature(list, at[4], false), at[2]);
    EXPECT_EQ(FindPathFeature(list, at[2], false), at[0]);
    EXPECT_EQ(FindPathFeature(list, at[0], false), nullptr);
    // The list holds plain pointers, so each feature is deleted by hand; its path goes first and
    // the pointer is cleared, leaving the feature no deleted path to refer to.
    while (!list.IsEmpty()) {
        auto* f = static_cast<ent_tp*>(list.RemoveHead());
        delete f->m_motionPath;
        f->m_motionPath = nullptr;
        delete f;
    }
}
