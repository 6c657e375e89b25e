// Feature geometry queries against features whose answers are worked out by hand.
#include "model/ent_tp.h"

#include "model/global_data.h"
#include "model/globals.h"
#include "model/hit_tp.h"
#include "model/measure_globals.h"
#include "platform/ob_list.h"

#include <gtest/gtest.h>

#include <cmath>
#include <initializer_list>
#include <memory>

namespace {

constexpr double kPi = 3.141592653589793;

// The queries read global state such as the PCS table and the active tip, so the reset runs on
// both sides of a test: nothing is inherited from an earlier one and nothing is passed on.
class EntTpQueriesTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ResetProgramGlobals();
        g_globalData.Reset();
    }
    void TearDown() override
    {
        ResetProgramGlobals();
        g_globalData.Reset();
    }
};

// PCS 0 is the machine itself, so the expected values in these tests can be read directly as
// machine coordinates.
std::unique_ptr<ent_tp> MakeQueriedFeature(std::int16_t kind, char planeCode = 0, char creation = 'M')
{
    auto f = std::make_unique<ent_tp>();
    f->m_kind = kind;
    f->m_planeCode = planeCode;
    f->m_creationCode = creation;
    f->m_pcsNumber = 0;
    return f;
}

void AddHit(ent_tp& f, double x, double y, double z)
{
    // The list is created with the first hit, so a feature that never gets one also exercises the
    // queries without any hits.
    if (!f.m_hitList)
        f.m_hitList = new CObList;
    auto* hit = new hit_tp;
    hit->m_position[0] = x;
    hit->m_position[1] = y;
    hit->m_position[2] = z;
    f.m_hitList->AddTail(hit);
}

// Both lists must hold exactly three values; the copy runs to the end of the list without checking
// the size of the target.
void SetLine(ent_tp& f, std::initializer_list<double> start, std::initializer_list<double> end)
{
    std::copy(start.begin(), start.end(), f.m_geometry.line.start);
    std::copy(end.begin(), end.end(), f.m_geometry.line.end);
}

TEST_F(EntTpQueriesTest, ProjectionPlaneNormalisesTheCodes)
{
    struct Case { char code, plane; };
    // The last two cases check that codes outside the four planes pass through unchanged.
    const Case cases[] = {{'2', 'A'}, {'A', 'A'}, {'4', 'C'}, {'C', 'C'}, {'6', 'B'}, {'B', 'B'},
                          {'5', '5'}, {'D', '5'}, {'9', '9'}, {'1', '1'}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.code);
        EXPECT_EQ(MakeQueriedFeature(Kind::Point, c.code)->GetProjectionPlane(), c.plane);
    }
    // A point depends on its code: '9' is not folded to '5', but 'D' is. The plane below counts as
    // spatial even with 'A', and a distance does not even with '5'.
    EXPECT_FALSE(MakeQueriedFeature(Kind::Point, '9')->IsSpatialFeature());
    EXPECT_TRUE(MakeQueriedFeature(Kind::Point, 'D')->IsSpatialFeature());
    EXPECT_TRUE(MakeQueriedFeature(Kind::Plane, 'A')->IsSpatialFeature());
    EXPECT_FALSE(MakeQueriedFeature(Kind::Distance, '5')->IsSpatialFeature());
    EXPECT_TRUE(MakeQueriedFeature(Kind::Distance, 'B')->IsPlanarDistance());
    // '2' would fold to 'A', so this fails if the query is ever switched to the folded code.
    EXPECT_FALSE(MakeQueriedFeature(Kind::Distance, '2')->IsPlanarDistance());
}

TEST_F(EntTpQueriesTest, CodeQueriesFollowKindAndCodes)
{
    // 'x' is a marker: the refused calls further down must leave it in place.
    char code = 'x';
    EXPECT_TRUE(MakeQueriedFeature(Kind::Point, '8')->GetPointAxisCode(code));
    EXPECT_EQ(code, '8');
    code = 'x';
    EXPECT_FALSE(MakeQueriedFeature(Kind::Point, '5')->GetPointAxisCode(code));
    EXPECT_FALSE(MakeQueriedFeature(Kind::Line, '8')->GetPointAxisCode(code));
    EXPECT_EQ(code, 'x');
    EXPECT_TRUE(MakeQueriedFeature(Kind::Point, 'D')->HasAxisCode());
    EXPECT_FALSE(MakeQueriedFeature(Kind::Point, 'A')->HasAxisCode());
    EXPECT_EQ(MakeQueriedFeature(Kind::Sphere, '5')->GetPlaneCodeOfKind(), '5');
    EXPECT_EQ(MakeQueriedFeature(Kind::Distance, '5')->GetPlaneCodeOfKind(), 0);
    // Passing false does not matter for a circle, since the argument concerns program steps. In
    // the next line true does not help either, because the creation code decides.
    EXPECT_TRUE(MakeQueriedFeature(Kind::Circle, '2', 'R')->IsMeasuredEntry(false));
    EXPECT_FALSE(MakeQueriedFeature(Kind::Circle, '2', 'C')->IsMeasuredEntry(true));
    auto step = MakeQueriedFeature(Kind::ProgramStep);
    // The test depends on the step table holding 750 as a measured entry; the same step then has
    // to flip with the argument.
    step->m_geometry.step.subId = 750;
    EXPECT_TRUE(step->IsMeasuredEntry(true));
    EXPECT_FALSE(step->IsMeasuredEntry(false));
}

TEST_F(EntTpQueriesTest, FixedAxesByKind)
{
    struct Case { const char* name; std::int16_t kind; char plane, creation; bool x, y, z; };
    // The same code '2' appears for a point and for a circle on purpose: it fixes z for the first,
    // x and y for the second.
    const Case cases[] = {{"3-D point", Kind::Point, '5', 'M', true, true, true},
                          {"-Z point", Kind::Point, '2', 'M', false, false, true},
                          {"XY point", Kind::Point, 'A', 'M', true, true, false},
                          {"sphere", Kind::Sphere, 0, 'M', true, true, true},
                          {"XY circle", Kind::Circle, '2', 'M', true, true, false},
                          {"4-point on ZX", Kind::Intersect4, '4', 'I', true, false, true},
                          {"distance", Kind::Distance, '5', 'M', false, false, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each output starts as the opposite of what is expected, so an axis that is never
        // assigned fails the test. This matters for the distance, where all three must be cleared.
        bool x = !c.x, y = !c.y, z = !c.z;
        MakeQueriedFeature(c.kind, c.plane, c.creation)->GetFixedAxes(x, y, z);
        EXPECT_EQ(x, c.x);
        EXPECT_EQ(y, c.y);
        EXPECT_EQ(z, c.z);
    }
    auto plane = MakeQueriedFeature(Kind::Plane);
    // A negative component shows that the choice goes by magnitude. The other two components keep
    // the values they had from construction.
    plane->m_geometry.plane.normal[1] = -1.0;
    bool x, y, z;
    plane->GetFixedAxes(x, y, z);
    EXPECT_FALSE(x);
    EXPECT_TRUE(y);
    EXPECT_FALSE(z);
}

TEST_F(EntTpQueriesTest, ProjectedLineInTheXYPlane)
{
    struct Case { const char* name; std::initializer_list<double> a, b; double px, py; short axis; double angle; };
    // The first and third cases are the same line run in opposite directions: the slope is 0.5 in
    // both, but backwards d[a] is -2, so pi is subtracted. The steep case has slope 4 and b = -4,
    // hence the intercept 1 on the X axis.
    const Case cases[] = {{"shallow", {0, 0, 0}, {2, 1, 0}, 0, 0, 1, std::atan(0.5)},
                          {"vertical", {1, 0, 0}, {1, 5, 0}, 1, 0, 0, kPi / 2},
                          {"shallow backwards", {2, 1, 0}, {0, 0, 0}, 0, 0, 1, std::atan(0.5) - kPi},
                          {"steep", {1, 0, 0}, {2, 4, 0}, 1, 0, 0, std::atan(4.0)},
                          {"horizontal", {0, 3, 0}, {5, 3, 0}, 0, 3, 1, 0.0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto line = MakeQueriedFeature(Kind::Line, 'A');
        SetLine(*line, c.a, c.b);
        // Starting from 9 proves that coordinates outside the intercept are cleared and not merely
        // left alone.
        double p[3] = {9, 9, 9};
        short axis = -1;
        double angle = 9;
        line->GetProjectedLine(p, axis, angle, false, 0);
        EXPECT_NEAR(p[0], c.px, 1e-15);
        EXPECT_NEAR(p[1], c.py, 1e-15);
        EXPECT_EQ(p[2], 0.0);
        EXPECT_EQ(axis, c.axis);
        EXPECT_NEAR(angle, c.angle, 1e-15);
    }
}

TEST_F(EntTpQueriesTest, ProjectedLineInTheYZPlane)
{
    auto line = MakeQueriedFeature(Kind::Line, 'B');
    // In this plane Y is the abscissa and Z the ordinate. The line rises 1 over 2, so the
    // intercept on Z is 1 - 0.5 * 0 = 1.
    SetLine(*line, {0, 0, 1}, {0, 2, 2});
    double p[3];
    short axis;
    double angle;
    line->GetProjectedLine(p, axis, angle, false, 0);
    EXPECT_NEAR(p[2], 1.0, 1e-15);
    EXPECT_EQ(axis, 2);
    // Now the slope is 4 and b = 0 - 4 * 1 = -4, which moves the intercept to the Y axis at 4 / 4
    // = 1. The outputs are reused, so the old p[2] must be cleared as well.
    SetLine(*line, {0, 1, 0}, {0, 2, 4});
    line->GetProjectedLine(p, axis, angle, false, 0);
    EXPECT_NEAR(p[1], 1.0, 1e-15);
    EXPECT_EQ(axis, 1);
    EXPECT_NEAR(angle, std::atan(4.0), 1e-15);
}

TEST_F(EntTpQueriesTest, ProjectedLineOfASpatialLineAndACylinderAxis)
{
    auto line = MakeQueriedFeature(Kind::Line, '5');
    SetLine(*line, {1, 1, 1}, {5, 3, 2}); // mostly along X: meets x = 0 at (0, 0.5, 0.75)
    double p[3];
    short axis;
    double angle;
    line->GetProjectedLine(p, axis, angle, false, 0);
    EXPECT_EQ(axis, 0);
    EXPECT_NEAR(p[0], 0.0, 1e-15);
    EXPECT_NEAR(p[1], 0.5, 1e-15);
    EXPECT_NEAR(p[2], 0.75, 1e-15);
    // The direction is (4, 2, 1); Y outweighs Z, so the angle is atan(2 / 4).
    EXPECT_NEAR(angle, std::atan(0.5), 1e-15);

    auto cylinder = MakeQueriedFeature(Kind::Cylinder, '2');
    const double a1[3] = {2, 3, 4}, a2[3] = {2, 3, 9}; // along Z, crossing z = 0 at (2, 3)
    std::copy(a1, a1 + 3, cylinder->m_geometry.cylinder.axisPoint1);
    std::copy(a2, a2 + 3, cylinder->m_geometry.cylinder.axisPoint2);
    cylinder->GetProjectedLine(p, axis, angle, false, 0);
    EXPECT_NEAR(p[0], 2.0, 1e-15);
    EXPECT_NEAR(p[1], 3.0, 1e-15);
    EXPECT_NEAR(p[2], 0.0, 1e-15);
    EXPECT_EQ(axis, 1); // largest coordinate of the crossing point
    // The variable still holds atan(0.5) from the line above, so this also checks that the angle
    // is reset for a cylinder.
    EXPECT_EQ(angle, 0.0);
}

TEST_F(EntTpQueriesTest, HitLinesAngle)
{
    struct Case { const char* name; double h[4][3]; double degrees; };
    // In the opposite case the dot product is -1 and the cross product is zero, so the sign step
    // does not apply and 180 is kept instead of being folded to 0. The first and last cases have a
    // positive cross product along Z.
    const Case cases[] = {{"right angle", {{0, 0, 0}, {1, 0, 0}, {0, 0, 0}, {0, 1, 0}}, 90.0},
                          {"same direction", {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {2, 1, 0}}, 0.0},
                          {"opposite direction", {{0, 0, 0}, {1, 0, 0}, {2, 1, 0}, {0, 1, 0}}, 180.0},
                          {"45 degrees", {{0, 0, 0}, {1, 0, 0}, {0, 0, 0}, {1, 1, 0}}, 45.0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto f = MakeQueriedFeature(Kind::Intersect4, '2', 'I');
        for (const auto& h : c.h)
            AddHit(*f, h[0], h[1], h[2]);
        EXPECT_NEAR(f->GetHitLinesAngle(), c.degrees, 1e-12);
    }
    // Two hits make one line and no angle, for which an exact 0 is expected.
    auto few = MakeQueriedFeature(Kind::Intersect4, '2', 'I');
    AddHit(*few, 0, 0, 0);
    AddHit(*few, 1, 0, 0);
    EXPECT_EQ(few->GetHitLinesAngle(), 0.0);
}

TEST_F(EntTpQueriesTest, FourPointIntersectMeetsTheTwoHitLines)
{
    auto f = MakeQueriedFeature(Kind::Intersect4, '2', 'I');
    // The two lines lie at heights 0.5 and 0.7 and would pass each other in space. They meet only
    // because the hits are flattened into the XY plane first.
    AddHit(*f, 0, 1, 0.5); // line 1: y = 1
    AddHit(*f, 2, 1, 0.5);
    AddHit(*f, 3, 0, 0.7); // line 2: x = 3
    AddHit(*f, 3, 2, 0.7);
    ASSERT_TRUE(f->ComputeFourPointIntersect('9', '6')); // no active tip: no radius shift
    EXPECT_NEAR(f->m_location[0], 3.0, 1e-14);
    EXPECT_NEAR(f->m_location[1], 1.0, 1e-14);
    // The height comes back as exactly 0, not as the mean of 0.5 and 0.7.
    EXPECT_EQ(f->m_location[2], 0.0);
    EXPECT_NEAR(f->m_geometry.slot.point[0], 3.0, 1e-14);
    EXPECT_NEAR(f->m_geometry.slot.point[1], 1.0, 1e-14);
    EXPECT_EQ(f->m_geometry.slot.approach1, '9');
    EXPECT_EQ(f->m_geometry.slot.approach2, '6');
}

TEST_F(EntTpQueriesTest, FourPointIntersectOfParallelLinesLeavesTheFeature)
{
    auto f = MakeQueriedFeature(Kind::Intersect4, '2', 'I');
    AddHit(*f, 0, 1, 0);
    AddHit(*f, 2, 1, 0);
    AddHit(*f, 0, 3, 0);
    AddHit(*f, 2, 3, 0);
    // The two markers stand for the PCS and machine copies of the result; both must survive the
    // failed call on the lines y = 1 and y = 3.
    f->m_location[0] = 7.0;
    f->m_geometry.slot.point[0] = 8.0;
    EXPECT_FALSE(f->ComputeFourPointIntersect('9', '6'));
    EXPECT_EQ(f->m_location[0], 7.0);
    EXPECT_EQ(f->m_geometry.slot.point[0], 8.0);
    // Three hits stop at the count check, before any line is built.
    auto three = MakeQueriedFeature(Kind::Intersect4, '2', 'I');
    for (int i = 0; i < 3; ++i)
        AddHit(*three, i, 0, 0);
    EXPECT_FALSE(three->ComputeFourPointIntersect('9', '6'));
}

TEST_F(EntTpQueriesTest, SlotFromHitsTakesTheMidpointAndSpan)
{
    auto f = MakeQueriedFeature(Kind::Intersect4, '2', 'W');
    AddHit(*f, 1, 2, 0);
    AddHit(*f, 5, 2, 0);
    ASSERT_TRUE(f->ComputeSlotFromHits('4', '6'));
    // The midpoint of x = 1 and x = 5 is 3, and the span is 1 - 5 = -4. The span also shows that
    // no tip radius was applied to the two hits.
    EXPECT_DOUBLE_EQ(f->m_geometry.slot.point[0], 3.0);
    EXPECT_DOUBLE_EQ(f->m_geometry.slot.point[1], 2.0);
    EXPECT_DOUBLE_EQ(f->m_geometry.slot.span[0], -4.0);
    EXPECT_DOUBLE_EQ(f->m_location[0], 3.0);
    // Head and tail are the first and second hit, so this checks that each code reaches its own
    // hit in the order passed.
    EXPECT_EQ(dynamic_cast<hit_tp*>(f->m_hitList->GetHead())->m_approachCode, '4');
    EXPECT_EQ(dynamic_cast<hit_tp*>(f->m_hitList->GetTail())->m_approachCode, '6');
}

TEST_F(EntTpQueriesTest, SlotFromOneHitIsRefused)
{
    // Regression: a slot with a single hit read a second hit that did not exist.
    auto f = MakeQueriedFeature(Kind::Intersect4, '2', 'W');
    AddHit(*f, 1, 2, 0);
    // The marker shows that the refusal comes before anything is written to the record.
    f->m_location[0] = 7.0;
    EXPECT_FALSE(f->ComputeSlotFromHits('4', '6'));
    EXPECT_EQ(f->m_location[0], 7.0);
    // A feature to which no hit was ever added takes the same early exit.
    auto none = MakeQueriedFeature(Kind::Intersect4, '2', 'W');
    EXPECT_FALSE(none->ComputeSlotFromHits('4', '6'));
}

TEST_F(EntTpQueriesTest, ValueInPcsCutsTheChosenAxis)
{
    auto plane = MakeQueriedFeature(Kind::Plane);
    const double point[3] = {3, 0, 0}, normal[3] = {1, 0, 0.1};
    std::copy(point, point + 3, plane->m_geometry.plane.point);
    std::copy(normal, normal + 3, plane->m_geometry.plane.normal);
    // With -1 the larger normal component picks X, and on the X axis z is 0, so the plane is met
    // at x = 3.
    EXPECT_NEAR(plane->GetValueInPcs(0, false, false, -1), 3.0, 1e-14);
    // Forced onto Z although the normal runs along X: x + 0.1 z = 3 meets the Z axis at 30.
    EXPECT_NEAR(plane->GetValueInPcs(0, false, false, 2), 30.0, 1e-12);
    // Code '6' selects the first offset. Adding before scaling gives 3.5 * 25.4 = 88.9; the other
    // order would give 3 * 25.4 + 0.5 = 76.7.
    plane->m_directionCode = '6';
    plane->m_reportOffsets[0] = 0.5;
    plane->m_formatFlags.SetFormat(formatbit::kMetric);
    EXPECT_NEAR(plane->GetValueInPcs(0, true, true, -1), 3.5 * 25.4, 1e-12);
    // An axis parallel to the plane has no crossing.
    const double flat[3] = {1, 0, 0};
    std::copy(flat, flat + 3, plane->m_geometry.plane.normal);
    EXPECT_EQ(plane->GetValueInPcs(0, false, false, 2), 0.0);
}

TEST_F(EntTpQueriesTest, AxisAlignedPlanesAndTheirNormalCode)
{
    struct Case { const char* name; double p[3], n[3]; bool aligned; char code; };
    // The normal of -2 covers both normalisation and an ignored sign. The plane z = 1 has a
    // perfect normal but misses the origin, while the slanted one passes through the origin with a
    // normal of about (0.707, 0.707, 0), so each fails on one condition only.
    const Case cases[] = {{"x = 0", {0, 4, 5}, {-2, 0, 0}, true, '6'},
                          {"y = 0", {4, 0, 5}, {0, 1, 0}, true, '4'},
                          {"z = 0", {4, 5, 0}, {0, 0, 3}, true, '2'},
                          {"z = 1", {0, 0, 1}, {0, 0, 1}, false, '2'},
                          {"slanted through the origin", {0, 0, 0}, {1, 1, 0}, false, '6'}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto plane = MakeQueriedFeature(Kind::Plane);
        std::copy(c.p, c.p + 3, plane->m_geometry.plane.point);
        std::copy(c.n, c.n + 3, plane->m_geometry.plane.normal);
        EXPECT_EQ(plane->IsAxisAligned(), c.aligned);
        EXPECT_EQ(plane->GetNormalPlaneCode(), c.code);
    }
}

TEST_F(EntTpQueriesTest, MachineReferencePointByKind)
{
    auto line = MakeQueriedFeature(Kind::Line, 'A');
    SetLine(*line, {1, 2, 3}, {4, 5, 6});
    double p[3] = {9, 9, 9};
    // The start point is the reference for a line; the end point has no influence.
    line->GetMachineReferencePoint(p, 0);
    EXPECT_EQ(p[0], 1.0);
    EXPECT_EQ(p[2], 3.0);

    auto plane = MakeQueriedFeature(Kind::Plane);
    const double point[3] = {7, 7, 2}, normal[3] = {0, 0, 1};
    std::copy(point, point + 3, plane->m_geometry.plane.point);
    std::copy(normal, normal + 3, plane->m_geometry.plane.normal);
    plane->GetMachineReferencePoint(p, 0); // along Z from the origin to z = 2
    EXPECT_NEAR(p[0], 0.0, 1e-15);
    EXPECT_NEAR(p[1], 0.0, 1e-15);
    EXPECT_NEAR(p[2], 2.0, 1e-15);

    auto distance = MakeQueriedFeature(Kind::Distance, '5');
    // A distance has no reference point, so the marker has to come back unchanged.
    double untouched[3] = {9, 9, 9};
    distance->GetMachineReferencePoint(untouched, 0);
    EXPECT_EQ(untouched[0], 9.0);
}

TEST_F(EntTpQueriesTest, EdgeValueAddsOrSubtractsTheSize)
{
    auto circle = MakeQueriedFeature(Kind::Circle, '2');
    circle->m_location[0] = 2.0;
    circle->m_geometry.circle.radius = 0.25;
    // With the size switched off, plus and minus must agree even though the circle has a radius.
    EXPECT_DOUBLE_EQ(circle->GetEdgeValue(0, false, true), 2.0);
    EXPECT_DOUBLE_EQ(circle->GetEdgeValue(0, false, false), 2.0);
    // Index 0 reads the location's X, so the edges are 2 + 0.25 and 2 - 0.25.
    EXPECT_DOUBLE_EQ(circle->GetEdgeValue(0, true, true), 2.25);
    EXPECT_DOUBLE_EQ(circle->GetEdgeValue(0, true, false), 1.75);
}

} // namespace
