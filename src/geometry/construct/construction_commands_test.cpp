/*
 * Runs the construction commands against a scripted host and checks the records they leave in the
 * program's feature list. A test adds its operands to the host's store, queues the answers the
 * operator would give, calls a command and then reads the last record, the record count, the
 * messages and the run's step count. Where no selection or stored reference names the operands, a
 * command works on the last features of the program, so operands have to be added right before the
 * call. Answers have to be queued before it too, since the commands ask while they run.
 * Program-wide state such as part systems, flags and display precision is reset around each test.
 */
#include "geometry/construct/construction_commands.h"

#include "geometry/construct/construction_test_host.h"
#include "model/attribute_ids.h"
#include "model/cone_services.h"
#include "model/feature_references.h"
#include "model/command_ids.h"
#include "model/data_array.h"
#include "model/global_data.h"
#include "model/globals.h"
#include "model/main_object.h"
#include "model/measure_globals.h"
#include "model/option_bits.h"
#include "model/settings_globals.h"
#include "model/services/run_progress.h"
#include "support/run_stage.h"
#include "platform/ob_list.h"

#include <gtest/gtest.h>

#include <cmath>
#include <deque>
#include <functional>
#include <limits>
#include <numbers>
#include <vector>

namespace {

// Absolute tolerance, used alike for lengths and for angles in degrees. The inputs are small round
// numbers, so a correct result differs from the expected one by rounding alone.
constexpr double kCommandTol = 1e-9;
// A component the reported axis leaves out.
constexpr double kAny = std::numeric_limits<double>::quiet_NaN();

// The fixture holds one host and one command area per test. The helpers store features through the
// same store the commands use, so ids, reference counts and the order of records are the real
// ones.
class ConstructionCommandsTest : public ::testing::Test {
public:
    void SetUp() override
    {
        ResetProgramGlobals();
        // Candidate texts are formatted with this precision: the skew line test expects "2.0000,
        // 0.0000, 0.0000", which needs four decimals.
        g_globalData.Display().SetPrecision(4);
    }
    void TearDown() override { ResetProgramGlobals(); }

    // The code is stored as the plane code while the direction stays +Z whatever the code says. A
    // test that depends on the probing axis of a point therefore sets it through the code.
    // Location and position are equal, as for a point reported in machine coordinates.
    ent_tp* AddPoint(double x, double y, double z, char code)
    {
        const double p[3] = {x, y, z};
        const double up[3] = {0, 0, 1};
        PointFields f;
        f.first = p;
        f.second = p;
        f.direction = up;
        f.location = p;
        f.planeCode = code;
        f.creationCode = 'M';
        return host.store.AddFeature(host.store.CreatePointFeature(f));
    }
    // The arrays are taken by value and the fields point into them, so they stay alive until the
    // record has been created. The first point doubles as the reported location.
    ent_tp* AddLine(std::array<double, 3> a, std::array<double, 3> b, char planeCode, char axisCode = '6')
    {
        LineFields f;
        f.kind = Kind::Line;
        f.first = a.data();
        f.second = b.data();
        f.location = a.data();
        f.planeCode = planeCode;
        f.directionCode = axisCode;
        f.creationCode = 'M';
        return host.store.AddFeature(host.store.CreateLineOrPlaneFeature(f));
    }
    // The normal is +Z even when the plane code names another plane. Tests that pass '6' for a YZ
    // circle thus exercise the code and not the normal.
    ent_tp* AddCircle(double x, double y, double z, double r, char planeCode = '2')
    {
        const double c[3] = {x, y, z};
        const double up[3] = {0, 0, 1};
        CircleFields f;
        f.kind = Kind::Circle;
        f.centre = c;
        f.normal = up;
        f.radius = r;
        f.location = c;
        f.planeCode = planeCode;
        f.sizeCode = '2';
        f.creationCode = 'M';
        return host.store.AddFeature(host.store.CreateCircleFeature(f));
    }
    // Normal and plane code are passed separately and nothing here compares them, so the caller
    // has to keep the two in agreement.
    ent_tp* AddPlane(std::array<double, 3> point, std::array<double, 3> normal, char planeCode)
    {
        PlaneFields f;
        f.point = point.data();
        f.normal = normal.data();
        f.location = point.data();
        f.planeCode = planeCode;
        f.creationCode = 'M';
        return host.store.AddFeature(host.store.CreatePlaneFeature(f));
    }
    // Replaces the selection and keeps the order given. Features created inside the braces are
    // stored from left to right, because a braced list is evaluated in that order.
    void SelectAll(std::initializer_list<const ent_tp*> features)
    {
        host.document.m_selectedIds.clear();
        for (const ent_tp* f : features)
            host.document.m_selectedIds.push_back(f->GetId());
    }
    /// The last record of the program, measurable or not.
    ent_tp* Last() { return static_cast<ent_tp*>(host.store.Program()->m_featureList->GetTail()); }
    // Gives 0 when there is no program or no list, which is the state after
    // ReplaceProgram(nullptr). This lets a test take a count before anything is stored.
    int Count() const
    {
        return host.store.Program() && host.store.Program()->m_featureList ? host.store.Program()->m_featureList->GetCount()
                                                                           : 0;
    }
    // Reads the references by position, counting from 1, until the default -1.0 comes back. The
    // ids keep their stored order and duplicates stay, so a comparison also checks which operand
    // came first.
    static std::vector<double> References(const ent_tp& f)
    {
        std::vector<double> ids;
        const CDataArray& bag = CDataArray::OrEmpty(f.m_attributes);
        for (int n = 1; bag.GetNthScalar(attr::kReferencedFeature, n, -1.0) != -1.0; ++n)
            ids.push_back(bag.GetNthScalar(attr::kReferencedFeature, n, -1.0));
        return ids;
    }

    // Has to be declared before the commands: members are initialised in declaration order, and
    // the commands bind references to parts of the host. Destruction runs in reverse, so the host
    // also outlives them.
    ScriptedConstructionHost host;
    ConstructionCommands commands{host, host.status, host.document, host.window, host.dialogs, host.run, host.measured};
};

TEST_F(ConstructionCommandsTest, DistanceBetweenTwoCirclesInXy)
{
    // The expected vector is first minus second: 1 - 4 = -3 and 2 - (-2) = 4. The z gap of 3 - 7 =
    // -4 must not appear, because both circles lie in XY.
    ent_tp* a = AddCircle(1, 2, 3, 0.5);
    ent_tp* b = AddCircle(4, -2, 7, 0.5);
    bool enabled = false;
    // The return value tells whether the id belongs to this area, and the flag tells whether the
    // command can start now. The two are checked separately for that reason.
    ASSERT_TRUE(commands.OnUpdateCommand(cmd::kDistance, enabled));
    EXPECT_TRUE(enabled);
    ASSERT_TRUE(commands.OnCommand(cmd::kDistance));

    ent_tp* d = Last();
    ASSERT_EQ(d->m_kind, Kind::Distance);
    EXPECT_EQ(d->m_planeCode, 'A');
    EXPECT_EQ(d->m_constructionCode, 68);
    // Signed, in the XY plane, z dropped.
    EXPECT_NEAR(d->m_geometry.distance.vector[0], -3.0, kCommandTol);
    EXPECT_NEAR(d->m_geometry.distance.vector[1], 4.0, kCommandTol);
    EXPECT_NEAR(d->m_geometry.distance.vector[2], 0.0, kCommandTol);
    // The older feature is the first operand, so its id comes first. A swapped order would turn
    // the sign of the distance when a run rebuilds it from these references.
    EXPECT_EQ(References(*d), (std::vector<double>{static_cast<double>(a->GetId()), static_cast<double>(b->GetId())}));
    EXPECT_EQ(a->m_referenceCount, 1);
    EXPECT_EQ(b->m_referenceCount, 1);
    EXPECT_EQ(host.shown.back(), d);
    // A finished construction moves the run on exactly once; a second advance would skip a step.
    EXPECT_EQ(host.run.advances, 1);
    EXPECT_TRUE(host.dialogs.m_messages.empty());
}

// Each row builds two operands and gives the plane code and vector expected from their pairing of
// codes. A component of kAny is left unchecked.
TEST_F(ConstructionCommandsTest, DistanceCases)
{
    struct Case {
        const char* name;
        std::function<void(ConstructionCommandsTest&)> build;
        char code;
        std::array<double, 3> vector;
    };
    const Case cases[] = {
        {"points along X and -X: axial, absolute", [](ConstructionCommandsTest& t) {
             // The gaps are |1 - 4| = 3, |5 - 1| = 4 and |2 - 0| = 2. Unlike the two XY circles of
             // the test before, this pair gives no negative component.
             t.AddPoint(1, 5, 2, '6');
             t.AddPoint(4, 1, 0, '4');
         }, '6', {3, 4, 2}},
        {"circles in XY and YZ: along Y", [](ConstructionCommandsTest& t) {
             // XY and YZ have the Y axis in common, so just the y gap between 1 and 6 counts, and
             // it comes out as +5 although the second circle lies higher.
             t.AddCircle(0, 1, 0, 1, '2');
             t.AddCircle(0, 6, 0, 1, '6');
         }, '9', {0, 5, 0}},
        {"plane z=5 and point along Z: only the z gap", [](ConstructionCommandsTest& t) {
             // The plane fixes z alone, so the result is 5 - 1 = 4 and the x and y of the point
             // say nothing about the distance.
             t.AddPlane({0, 0, 5}, {0, 0, 1}, '8');
             t.AddPoint(3, 3, 1, '8');
         }, '8', {kAny, kAny, 4}},
        {"line along X in XY and a point: the perpendicular distance", [](ConstructionCommandsTest& t) {
             // The line runs along X at y = 1 and the point lies at y = 4, which gives 3 along Y.
             // The z gap of 3 between line and point is dropped, as both carry the XY code.
             t.AddLine({0, 1, 3}, {5, 1, 3}, 'A', '6');
             t.AddPoint(2, 4, 0, 'A');
         }, '9', {0, 3, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // An empty program for each row makes the two features built next the last two, with no
        // record of an earlier row in reach.
        host.store.ReplaceProgram(nullptr);
        c.build(*this);
        commands.OnConstructDistance(cmd::kDistance);
        const ent_tp* d = Last();
        ASSERT_EQ(d->m_kind, Kind::Distance);
        EXPECT_EQ(d->m_planeCode, c.code);
        for (int i = 0; i < 3; ++i) {
            // NaN marks a component to skip. It has to be found with isnan, since NaN compares
            // unequal even to itself.
            if (!std::isnan(c.vector[static_cast<std::size_t>(i)])) {
                EXPECT_NEAR(d->m_geometry.distance.vector[i], c.vector[static_cast<std::size_t>(i)], kCommandTol) << i;
            }
        }
    }
}

TEST_F(ConstructionCommandsTest, RefusalStoresNothingAndGoesOn)
{
    AddPoint(0, 0, 0, '6');
    AddPoint(0, 1, 0, '9');  // along X and along Y: no distance
    // Starts as true so that the false below must have been written by the call.
    bool enabled = true;
    ASSERT_TRUE(commands.OnUpdateCommand(cmd::kDistance, enabled));
    EXPECT_FALSE(enabled);
    const int before = Count();
    // Calls the handler directly although the command is greyed. The handler has to check its
    // operands itself, because a run reaches it without going through the menu state.
    commands.OnConstructDistance(cmd::kDistance);
    EXPECT_EQ(Count(), before);
    EXPECT_EQ(host.dialogs.m_messages, std::vector<unsigned>{1242});
    // A refusal advances the run as well; otherwise a run would wait for ever on a step that
    // cannot be built.
    EXPECT_EQ(host.run.advances, 1);
}

TEST_F(ConstructionCommandsTest, GreyedTwoFeatureConstructionsSayWhy)
{
    // An empty expectation needs its own comparison, because a search for an empty text succeeds
    // in every string and would let any reason pass.
    const auto says = [this](unsigned id, const char* text) {
        const std::string why = commands.WhyDisabled(id);
        if (*text == 0)
            EXPECT_EQ(why, "") << id;
        else
            EXPECT_NE(why.find(text), std::string::npos) << id << ": " << why;
    };
    says(cmd::kDistance, "Distance: measure a feature first");
    ent_tp* a = AddCircle(9.5, 12, 2, 0.5);
    says(cmd::kDistance, "it takes two features");
    ent_tp* b = AddCircle(11, 11, 2, 0.25);
    says(cmd::kDistance, "");
    // The same two circles make a valid pair for Distance but not for Angle, so the reason depends
    // on the command and not just on the number of features.
    says(cmd::kAngle, "Angle: the last two features are not a pair");
    // A command outside the five two-operand constructions gives no reason, whatever the state of
    // the program.
    says(cmd::kOrient, "");
    // Both circles measured before the part system 1 became current: machine values.
    Pcs().Select(1);
    says(cmd::kDistance, "were not measured in the current part system");
    says(cmd::kExtendedDistances, "Construct > Recall Feat");
    // With a selection the reason has to speak of the selected features, since those and not the
    // last two are now the operands.
    SelectAll({a, b});
    says(cmd::kDistance, "Distance: the selected features were not measured in the current part system");
    // Giving both circles the number of the current part system removes the reason, which shows
    // that the mismatch of numbers was what caused it.
    a->m_pcsNumber = b->m_pcsNumber = 1;
    says(cmd::kDistance, "");
    g_formatFlags.SetFormat(formatbit::kPcsPending);
    says(cmd::kDistance, "the part system under way is not complete");
    // Cleared again so that the edit lock below is the one reason left to report.
    g_formatFlags.ClearFormat(formatbit::kPcsPending);
    g_optionFlags.SetOption(optionbit::kEditLock);
    says(cmd::kIntersect, "locked for editing");
}

// Ordinary limit checks let NaN through, because every ordered comparison with it is false. Each
// row therefore hides a NaN in a different place, apart from the last, which has finite but
// unusable geometry, and expects one refusal and no new record.
TEST_F(ConstructionCommandsTest, RefusesOperandsThatGiveNoTrueResult)
{
    const double nan = std::numeric_limits<double>::quiet_NaN();
    struct Case {
        const char* name;
        std::function<void(ConstructionCommandsTest&)> build;
        std::function<void(ConstructionCommands&)> construct;
    };
    const auto distance = [](ConstructionCommands& c) { c.OnConstructDistance(cmd::kDistance); };
    const auto intersect = [](ConstructionCommands& c) { c.OnConstructIntersect(); };
    // Makes a handler for one math command. The id is captured by value, since the returned
    // function is called long after this one has ended.
    const auto math = [](unsigned id) { return [id](ConstructionCommands& c) { c.OnMathFunction(id); }; };
    const Case cases[] = {
        {"distance to a circle whose centre is not a number", [nan](ConstructionCommandsTest& t) {
             t.AddCircle(0, 0, 0, 1);
             t.AddCircle(nan, 2, 0, 1);
         }, distance},
        {"intersection with a plane whose point is not a number", [nan](ConstructionCommandsTest& t) {
             t.AddLine({0, 0, 0}, {1, 1, 0}, '5');
             t.AddPlane({nan, 0, 0}, {1, 0, 0}, '6');
         }, intersect},
        {"angle of a line whose end is not a number", [nan](ConstructionCommandsTest& t) {
             t.AddLine({0, 0, 0}, {1, 0, 0}, 'A');
             t.AddLine({0, 0, 0}, {nan, 2, 0}, 'A');
         }, [](ConstructionCommands& c) { c.OnConstructAngle(); }},
        {"bisector of points, one not a number", [nan](ConstructionCommandsTest& t) {
             t.AddPoint(0, 0, 0, '5');
             t.AddPoint(nan, 2, 0, '5');
         }, [](ConstructionCommands& c) { c.OnConstructBisector(); }},
        {"bisector of lines, one starting at no number", [nan](ConstructionCommandsTest& t) {
             t.AddLine({0, 0, 0}, {1, 0, 0}, 'A');
             t.AddLine({nan, 0, 0}, {0, 1, 0}, 'A');
         }, [](ConstructionCommands& c) { c.OnConstructBisector(); }},
        {"mean of points, one not a number", [nan](ConstructionCommandsTest& t) {
             t.SelectAll({t.AddPoint(1, 2, 3, '8'), t.AddPoint(nan, -2, 1, '8')});
         }, math(cmd::kMathFunctionFirst)},
        {"maximum of points, one not a number", [nan](ConstructionCommandsTest& t) {
             // NaN comes first here on purpose: a running maximum seeded with it would never be
             // replaced, as no later value compares greater.
             t.SelectAll({t.AddPoint(nan, 2, 3, '8'), t.AddPoint(0, -2, 1, '8')});
         }, math(cmd::kMathFunctionFirst + 1)},
        {"minimum of points, one not a number", [nan](ConstructionCommandsTest& t) {
             // The NaN is in y of the last point. A minimum found by comparing would pass over it
             // and report a plausible number from the other two points.
             t.SelectAll({t.AddPoint(1, 2, 3, '8'), t.AddPoint(0, 0, 0, '8'), t.AddPoint(4, nan, 1, '8')});
         }, math(cmd::kMathFunctionFirst + 2)},
        {"spread of points, one not a number", [nan](ConstructionCommandsTest& t) {
             t.SelectAll({t.AddPoint(1, 2, 3, '8'), t.AddPoint(nan, -2, 1, '8')});
         }, math(cmd::kMathFunctionLast)},
        {"mean of circles, one radius not a number", [nan](ConstructionCommandsTest& t) {
             // Both centres are finite and just one radius is broken, so checking positions alone
             // would not catch this operand.
             ent_tp* broken = t.AddCircle(3, 2, 0, 1);
             broken->m_geometry.circle.radius = nan;
             t.SelectAll({t.AddCircle(1, 2, 0, 1), broken});
         }, math(cmd::kMathFunctionFirst)},
        {"intersection of concentric circles", [](ConstructionCommandsTest& t) {
             // With equal centres there is no direction from one to the other along which
             // crossings could be found, and radii 1 and 3 never meet.
             t.AddCircle(1, 1, 0, 1);
             t.AddCircle(1, 1, 0, 3);
         }, intersect},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        host.store.ReplaceProgram(nullptr);
        host.dialogs.m_messages.clear();
        c.build(*this);
        // Counted after the build step, so the operands themselves do not hide or imitate a stored
        // result.
        const int before = Count();
        c.construct(commands);
        EXPECT_EQ(Count(), before) << "nothing stored";
        EXPECT_EQ(host.dialogs.m_messages, std::vector<unsigned>{1242});
    }
}

TEST_F(ConstructionCommandsTest, AngleBetweenPerpendicularLines)
{
    // Directions (1, 0, 0) and (0, 2, 0) are at right angles; their different lengths must not
    // affect the 90 degrees.
    AddLine({0, 0, 0}, {1, 0, 0}, 'A');
    AddLine({0, 0, 0}, {0, 2, 0}, 'A');
    commands.OnConstructAngle();
    const ent_tp* angle = Last();
    ASSERT_EQ(angle->m_kind, Kind::Angle);
    EXPECT_NEAR(angle->m_geometry.angle.angle, 90.0, kCommandTol);
    EXPECT_NEAR(angle->m_location[0], 90.0, kCommandTol) << "the XY projected difference";
    EXPECT_EQ(angle->m_planeCode, 'A');

    // Parallel planes with opposite normals: 180 degrees, in space.
    AddPlane({0, 0, 0}, {0, 0, 1}, '8');
    // The opposite normals count: the angle is 180 and is not folded to 0 as it would be for
    // planes without a side. The new planes follow the stored angle in the list and so become the
    // last two features.
    AddPlane({0, 0, 4}, {0, 0, -1}, '2');
    commands.OnConstructAngle();
    EXPECT_NEAR(Last()->m_geometry.angle.angle, 180.0, kCommandTol);
    EXPECT_EQ(Last()->m_planeCode, '5');
}

// The first line is the X axis and the second runs along Y at x = 2, z = 3. Their nearest points
// are (2, 0, 0) and (2, 0, 3), 3 apart, with the midpoint at z = 1.5. The candidates are numbered
// from 0: on the first line, on the second, midway.
TEST_F(ConstructionCommandsTest, IntersectSkewLinesAsksAndMarksTheGap)
{
    AddLine({0, 0, 0}, {1, 0, 0}, '5');
    AddLine({2, -1, 3}, {2, 1, 3}, '5');
    host.intersectChoices = {2};
    commands.OnConstructIntersect();
    EXPECT_EQ(host.intersectPicture, 144u);
    EXPECT_TRUE(host.intersectEnabled[0] && host.intersectEnabled[1] && host.intersectEnabled[2]);
    EXPECT_EQ(host.intersectTexts[0], "2.0000, 0.0000, 0.0000");
    const ent_tp* p = Last();
    ASSERT_EQ(p->m_kind, Kind::Point);
    EXPECT_NEAR(p->m_geometry.point.position[2], 1.5, kCommandTol) << "the midpoint";
    // The mark records that the lines do not really meet, and the mark value holds the gap between
    // them.
    EXPECT_EQ(p->m_geometry.point.mark, 1);
    EXPECT_NEAR(p->m_geometry.point.markValue, 3.0, kCommandTol);
    EXPECT_EQ(p->m_constructionCode, 84);
    // The choice is stored with the point so that a run can pick the same candidate without
    // asking.
    EXPECT_EQ(p->m_constructionChoice, 2);
}

TEST_F(ConstructionCommandsTest, IntersectLineParallelToPlaneIsRefused)
{
    // The line runs along X and the plane's normal along Z, so their dot product is 0. Dividing by
    // it would give no finite point, hence the refusal.
    AddLine({0, 0, 1}, {5, 0, 1}, '5');
    AddPlane({0, 0, 0}, {0, 0, 1}, '8');
    const int before = Count();
    commands.OnConstructIntersect();
    EXPECT_EQ(Count(), before) << "no point far along the line";
    EXPECT_EQ(host.dialogs.m_messages, std::vector<unsigned>{1242});
}

// The planes z = 2 and x = 3 meet in a line parallel to Y. It needs a start point, which is where
// it pierces the base plane chosen on the pad: for ZX, where y = 0, that is (3, 0, 2).
TEST_F(ConstructionCommandsTest, IntersectTwoPlanesAsksTheBasePlane)
{
    AddPlane({0, 0, 2}, {0, 0, 1}, '8');
    AddPlane({3, 0, 0}, {1, 0, 0}, '6');
    host.padKeys = {'4'};  // ZX
    commands.OnConstructIntersect();
    const ent_tp* line = Last();
    ASSERT_EQ(line->m_kind, Kind::Line);
    EXPECT_NEAR(line->m_geometry.line.start[0], 3.0, kCommandTol);
    EXPECT_NEAR(line->m_geometry.line.start[1], 0.0, kCommandTol) << "pierces the ZX plane";
    EXPECT_NEAR(line->m_geometry.line.start[2], 2.0, kCommandTol);
    EXPECT_EQ(line->m_directionCode, 'C');

    host.padKeys = {'8'};  // not a base plane: nothing, no message
    // Taken before the two planes are added, so the count may grow by those two operands and no
    // more.
    const int before = Count();
    AddPlane({0, 0, 2}, {0, 0, 1}, '8');
    AddPlane({3, 0, 0}, {1, 0, 0}, '6');
    commands.OnConstructIntersect();
    EXPECT_EQ(Count(), before + 2);
    // An answer that names no base plane ends the command quietly, unlike operands that cannot be
    // used, which bring message 1242.
    EXPECT_TRUE(host.dialogs.m_messages.empty());
}

TEST_F(ConstructionCommandsTest, BisectorOfParallelAndCrossingLines)
{
    // Parallel lines at y = 0 and y = 10 have a single bisector halfway, at y = 5. With nothing to
    // choose, the stored choice stays 0.
    AddLine({0, 0, 0}, {1, 0, 0}, 'A');
    AddLine({0, 10, 0}, {1, 10, 0}, 'A');
    host.pierceAxes = {'9'};
    commands.OnConstructBisector();
    const ent_tp* mid = Last();
    ASSERT_EQ(mid->m_kind, Kind::Line);
    EXPECT_NEAR(mid->m_geometry.line.start[1], 5.0, kCommandTol);
    EXPECT_NEAR(mid->m_geometry.line.end[1], 5.0, kCommandTol);
    EXPECT_EQ(mid->m_constructionChoice, 0);
    EXPECT_TRUE(host.bisectorKinds.empty()) << "no dialog for parallel lines";

    // Crossing lines whose first point lies on the other line are not coincident.
    AddLine({0, 0, 0}, {1, 0, 0}, 'A');
    AddLine({0, -1, 0}, {0, 1, 0}, 'A');
    // Crossing lines have two bisectors, and this takes the second. Its direction is the
    // difference of the unit directions, (1, 0) - (0, 1) = (1, -1); without scaling the second
    // line's length of 2 to 1, it would be (1, -2).
    host.bisectorChoices = {2};
    host.pierceAxes = {0};
    commands.OnConstructBisector();
    const ent_tp* second = Last();
    ASSERT_EQ(second->m_kind, Kind::Line);
    EXPECT_EQ(second->m_constructionChoice, 2);
    EXPECT_EQ(host.bisectorKinds.size(), 2u);
    const double dx = second->m_geometry.line.end[0] - second->m_geometry.line.start[0];
    const double dy = second->m_geometry.line.end[1] - second->m_geometry.line.start[1];
    EXPECT_NEAR(dx, 1.0, kCommandTol);
    EXPECT_NEAR(dy, -1.0, kCommandTol);
}

// The midpoint takes its plane code from the pairing of its operands: X with -X keeps the first
// one's '6', while circles in XY and YZ give 'D'.
TEST_F(ConstructionCommandsTest, BisectorMidpointCodes)
{
    AddPoint(0, 0, 0, '6');
    AddPoint(4, 2, 0, '4');
    commands.OnConstructBisector();
    EXPECT_EQ(Last()->m_planeCode, '6');
    EXPECT_NEAR(Last()->m_geometry.point.position[0], 2.0, kCommandTol);

    AddCircle(0, 0, 0, 1, '2');
    AddCircle(0, 4, 4, 1, '6');
    commands.OnConstructBisector();
    EXPECT_EQ(Last()->m_planeCode, 'D');
}

// A replay must take its operands from the ids in the record and its answer from the stored
// choice. Candidate 1 is the nearest point on the second line, at z = 3.
TEST_F(ConstructionCommandsTest, ReplayUsesStoredReferencesAndChoice)
{
    ent_tp* a = AddLine({0, 0, 0}, {1, 0, 0}, '5');
    ent_tp* b = AddLine({2, -1, 3}, {2, 1, 3}, '5');
    // These two points are now the last features. If the replay ignored the stored references it
    // would use them, and the result would not lie at z = 3.
    AddPoint(9, 9, 9, '5');
    AddPoint(8, 8, 8, '5');
    ent_tp stored;
    stored.m_kind = Kind::Point;
    stored.m_creationCode = 'C';
    stored.m_constructionCode = 84;
    stored.m_constructionChoice = 1;
    stored.m_attributes = new CDataArray;
    stored.m_attributes->AddScalar(attr::kReferencedFeature, a->GetId());
    stored.m_attributes->AddScalar(attr::kReferencedFeature, b->GetId());
    EXPECT_EQ(ConstructionCommands::ReplayCommandOf(stored), cmd::kIntersect);
    ASSERT_TRUE(commands.ReplayFeature(stored));
    const ent_tp* p = Last();
    ASSERT_EQ(p->m_kind, Kind::Point);
    EXPECT_NEAR(p->m_geometry.point.position[2], 3.0, kCommandTol) << "candidate 1, on the second line";
    EXPECT_EQ(host.intersectPicture, 0u) << "a replay asks nothing";

    // A stored choice that names no candidate asks whether to abort the run.
    stored.m_constructionChoice = 4;
    const int before = Count();
    // True here means that the record was recognised as a construction, not that a feature was
    // built: the count stays the same.
    ASSERT_TRUE(commands.ReplayFeature(stored));
    EXPECT_EQ(Count(), before);
    // In a replay the refusal takes the form of the abort question, so message 1242 must stay
    // away.
    EXPECT_EQ(host.abortQuestions, 1);
    EXPECT_TRUE(host.dialogs.m_messages.empty());

    ent_tp measured;
    measured.m_kind = Kind::Point;
    measured.m_creationCode = 'M';
    // The creation code 'M' marks a measured feature. The replay declines it and leaves it to
    // others, although its kind, a point, can also be constructed.
    EXPECT_FALSE(commands.ReplayFeature(measured));
}

TEST_F(ConstructionCommandsTest, ReplayWithoutReferencesTakesTheLastTwo)
{
    AddCircle(0, 0, 0, 1);
    AddCircle(3, 4, 0, 1);
    // The record carries no reference attribute, so the replay falls back to the last two circles:
    // 0 - 3 = -3 in x.
    ent_tp stored;
    stored.m_kind = Kind::Distance;
    stored.m_creationCode = 'C';
    stored.m_constructionCode = 68;
    ASSERT_TRUE(commands.ReplayFeature(stored));
    EXPECT_NEAR(Last()->m_geometry.distance.vector[0], -3.0, kCommandTol);
}

TEST_F(ConstructionCommandsTest, FitLineThroughPointsChecksOrientation)
{
    AddPoint(0, 0, 1, '8');
    AddPoint(3, 4, 2, '8');
    // Answers the question for how many features to fit through.
    host.dialogs.m_values = {2};
    host.padKeys = {'2'};
    commands.OnConstructFit(cmd::kConstructLine);
    EXPECT_EQ(host.fits, std::vector<std::int16_t>{Kind::Line});
    ASSERT_EQ(host.measured.added.size(), 2u);
    // Points are collected from the end of the program backwards, so (3, 4, 2) comes before (0, 0,
    // 1).
    EXPECT_EQ(host.measured.added[0].m_position[0], 3.0) << "the last feature first";
    EXPECT_EQ(host.measured.measuring.constructCount, 2);

    AddPoint(0, 0, 1, '6');
    AddPoint(3, 4, 2, '9');
    host.dialogs.m_values = {2};
    commands.OnConstructFit(cmd::kConstructLine);
    // Still the one fit from above: the refusal has to come before the fit is started.
    EXPECT_EQ(host.fits.size(), 1u) << "points along X and Y make no line";
    EXPECT_EQ(host.dialogs.m_messages, std::vector<unsigned>{1242});
    // The two points of the first fit are gone too, so a refused construction leaves nothing
    // behind that a later fit could pick up.
    EXPECT_TRUE(host.measured.added.empty());
}

TEST_F(ConstructionCommandsTest, FitCircleAndSphereMasks)
{
    // The points (0, 0), (1, 1) and (2, 4) are not in a row and would define a circle. The refusal
    // comes from their plane code and not from their positions.
    for (int i = 0; i < 3; ++i)
        AddPoint(i, i * i, 0, '8');
    host.dialogs.m_values = {3};
    commands.OnConstructFit(cmd::kConstructCircle);
    EXPECT_TRUE(host.fits.empty()) << "points probed along Z";
    EXPECT_EQ(host.dialogs.m_messages.size(), 1u);

    for (int i = 0; i < 3; ++i)
        AddCircle(i, i * i, 0, 0.5, '2');
    // Three features again, counted from the end, so the circles are used and the points probed
    // along Z before them stay out.
    host.dialogs.m_values = {3};
    host.padKeys = {'8'};
    commands.OnConstructFit(cmd::kConstructCircle);
    EXPECT_EQ(host.fits, std::vector<std::int16_t>{Kind::Circle});
    EXPECT_FALSE(host.measured.measuring.inside);
    EXPECT_TRUE(host.measured.measuring.radius);
}

TEST_F(ConstructionCommandsTest, MathFunctionsOverTheSelection)
{
    // The mean is (1 + 5 + 0) / 3 = 2 in x and (3 + 1 + 8) / 3 = 4 in z.
    ent_tp* a = AddPoint(1, 2, 3, '8');
    ent_tp* b = AddPoint(5, -2, 1, '8');
    ent_tp* c = AddPoint(0, 0, 8, '8');
    host.document.m_selectedIds = {a->GetId(), b->GetId(), c->GetId()};
    commands.OnMathFunction(cmd::kMathFunctionFirst);
    const ent_tp* mean = Last();
    EXPECT_EQ(mean->m_creationCode, 'A');
    EXPECT_EQ(mean->m_planeCode, '8');
    EXPECT_NEAR(mean->m_location[0], 2.0, kCommandTol);
    EXPECT_NEAR(mean->m_location[2], 4.0, kCommandTol);
    EXPECT_EQ(References(*mean).size(), 3u);
    EXPECT_EQ(a->m_referenceCount, 1);

    commands.OnMathFunction(cmd::kMathFunctionLast);
    const ent_tp* spread = Last();
    ASSERT_EQ(spread->m_kind, Kind::Distance);
    EXPECT_EQ(spread->m_creationCode, 's');
    // The spread is largest minus smallest on each axis: 5 - 0 = 5, 2 - (-2) = 4 and 8 - 1 = 7. No
    // single pair of points has to be that far apart.
    EXPECT_NEAR(spread->m_geometry.distance.vector[0], 5.0, kCommandTol);
    EXPECT_NEAR(spread->m_geometry.distance.vector[1], 4.0, kCommandTol);
    EXPECT_NEAR(spread->m_geometry.distance.vector[2], 7.0, kCommandTol);

    // One id exists and 9999 does not. The function has to stop altogether; a mean over the
    // features that remain would look valid but leave out an operand.
    host.document.m_selectedIds = {a->GetId(), 9999};
    const int before = Count();
    commands.OnMathFunction(cmd::kMathFunctionFirst);
    EXPECT_EQ(Count(), before) << "a selection entry naming no feature";
}

TEST_F(ConstructionCommandsTest, MathFunctionsConvertOperandsIntoOnePcs)
{
    // PCS 2 is the machine moved by (10, 0, 0): both points are at machine x = 10.
    Pcs().Build(2).m_origin[0] = 10.0;
    // Unit axes make the part system a pure shift, so a location in it is the machine position
    // minus the origin.
    for (int i = 0; i < 3; ++i)
        Pcs().Build(2).m_axes[i][i] = 1.0;
    ent_tp* a = AddPoint(10, 0, 0, '5');
    ent_tp* b = AddPoint(10, 0, 0, '5');
    // AddPoint writes the machine position as the location, so number and location are changed by
    // hand to describe the same point in PCS 2: 10 - 10 = 0. Averaging the raw locations would
    // give (10 + 0) / 2 = 5 instead of 10.
    b->m_pcsNumber = 2;
    b->m_location[0] = 0.0;
    host.document.m_selectedIds = {a->GetId(), b->GetId()};
    commands.OnMathFunction(cmd::kMathFunctionFirst);
    EXPECT_NEAR(Last()->m_location[0], 10.0, kCommandTol) << "never the mean of raw numbers of two systems";
}

TEST_F(ConstructionCommandsTest, ConeOffsetKeepsReportModeAfterTheGeometryCopy)
{
    const double p1[3] = {0, 0, 1};
    const double p2[3] = {0, 0, 3};
    ConeFields f;
    f.axisPoint1 = p1;
    f.axisPoint2 = p2;
    f.radius1 = 1.0;
    f.radius2 = 2.0;
    f.includedAngle = 53.13010235415598;
    f.location = p2;
    f.creationCode = 'M';
    ent_tp* cone = host.store.AddFeature(host.store.CreateConeFeature(f));
    bool enabled = false;
    ASSERT_TRUE(commands.OnUpdateCommand(cmd::kConeOffset, enabled));
    EXPECT_TRUE(enabled);
    host.dialogs.m_values = {1.5};
    commands.OnConeOffset();
    // The apex lies at z = -1, one inch below the base plane z = 0: offsets from -1 up.
    ASSERT_EQ(host.dialogs.m_valueAsks.size(), 1u);
    EXPECT_NEAR(host.dialogs.m_valueAsks.back().minimum, -1.0, kCommandTol);
    EXPECT_EQ(host.dialogs.m_valueAsks.back().maximum, 32767.0);
    const ent_tp* report = Last();
    ASSERT_NE(report, cone);
    EXPECT_EQ(report->m_creationCode, 'R');
    // The form code tells an offset report (1) from a diameter report (2). It has to be set after
    // the cone's geometry is copied in, or the copy would overwrite it.
    EXPECT_EQ(report->m_geometry.cone.formCode, 1);
    EXPECT_NEAR(report->m_geometry.cone.gaugeValue, 1.5, kCommandTol);
    EXPECT_NEAR(report->m_geometry.cone.radius2, 2.0, kCommandTol);

    // Asked as a diameter but stored as a radius: 3.0 becomes the gauge value 1.5.
    host.dialogs.m_values = {3.0};
    commands.OnConeDiameter();
    EXPECT_EQ(Last()->m_geometry.cone.formCode, 2);
    EXPECT_NEAR(Last()->m_geometry.cone.gaugeValue, 1.5, kCommandTol) << "half the diameter";
}

TEST_F(ConstructionCommandsTest, AReportConeHoldsTheConeItReports)
{
    const double p1[3] = {0, 0, 1};
    const double p2[3] = {0, 0, 3};
    ConeFields f;
    f.axisPoint1 = p1;
    f.axisPoint2 = p2;
    f.radius1 = 1.0;
    f.radius2 = 2.0;
    f.includedAngle = 53.13010235415598;
    f.location = p2;
    f.creationCode = 'M';
    ent_tp* cone = host.store.AddFeature(host.store.CreateConeFeature(f));
    host.dialogs.m_values = {1.5};
    commands.OnConeOffset();
    const ent_tp* report = Last();
    ASSERT_NE(report, cone);
    // Undo gives the reference back and a reopened file counts it: so it must be taken.
    EXPECT_EQ(ReferencedIds(*report), std::vector<std::uint32_t>{cone->GetId()});
    // The reference is counted on the measured cone, and while it is held the cone cannot be
    // deleted from under its report.
    EXPECT_EQ(cone->m_referenceCount, 1);
    EXPECT_FALSE(cone->CanDelete());
}

// A cone ends at its apex, so the offset range has to stop there on one side and is open up to
// 32767 on the other. Which side is open depends on where the cone widens, not on which end is
// stored first; each position is therefore run with both orders.
TEST_F(ConstructionCommandsTest, ConeOffsetStopsAtTheApexWhicheverEndIsStoredFirst)
{
    // Half angle 30 degrees; sections one and three inches from the apex along the axis.
    const double slope = std::tan(std::numbers::pi / 6);
    struct Case {
        const char* name;
        double apexZ, axisSign; // axis from the apex into the cone: +Z or -Z
        bool largeEndFirst;     // as a measured cone stores it
        double minimum, maximum;
    };
    const Case cases[] = {
        {"hanging, large end first", 4.0, -1.0, true, -32767.0, 4.0},
        {"hanging, small end first", 4.0, -1.0, false, -32767.0, 4.0},
        {"standing, large end first", -1.0, 1.0, true, -1.0, 32767.0},
        {"standing, small end first", -1.0, 1.0, false, -1.0, 32767.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // For the hanging cone the sections lie at z = 3 and z = 1 below the apex at 4; for the
        // standing one at z = 0 and z = 2 above the apex at -1.
        double small[3] = {10, 6, c.apexZ + c.axisSign};
        double large[3] = {10, 6, c.apexZ + 3 * c.axisSign};
        ConeFields f;
        f.axisPoint1 = c.largeEndFirst ? large : small;
        f.axisPoint2 = c.largeEndFirst ? small : large;
        // Radius is distance from the apex times slope, so each radius has to be swapped together
        // with its axis point.
        f.radius1 = (c.largeEndFirst ? 3 : 1) * slope;
        f.radius2 = (c.largeEndFirst ? 1 : 3) * slope;
        f.includedAngle = 60.0;
        f.location = f.axisPoint2;
        f.creationCode = 'M';
        host.store.AddFeature(host.store.CreateConeFeature(f));
        // Cones and reports of earlier rows stay in the program, but the questions are cleared so
        // that the single one checked belongs to this row.
        host.dialogs.m_valueAsks.clear();
        host.dialogs.m_values = {0.5};
        commands.OnConeOffset();
        ASSERT_EQ(host.dialogs.m_valueAsks.size(), 1u);
        EXPECT_NEAR(host.dialogs.m_valueAsks.back().minimum, c.minimum, kCommandTol);
        EXPECT_NEAR(host.dialogs.m_valueAsks.back().maximum, c.maximum, kCommandTol);
        const ent_tp* report = Last();
        ASSERT_EQ(report->m_creationCode, 'R');
        // Half an inch off the base plane z = 0 the section lies |apexZ - 0.5| from the apex.
        EXPECT_NEAR(ConeRadiusAtOffset(report->m_geometry.cone, 0.5, 0), std::fabs(c.apexZ - 0.5) * slope, 1e-9);
        // Characteristic values 40 to 42 of the report must give the apex as x, y and z, whichever
        // end was stored first.
        const double apex[3] = {10, 6, c.apexZ};
        for (int i = 0; i < 3; ++i)
            EXPECT_NEAR(report->GetCharacteristicValue(40 + i, false, true), apex[i], 1e-9);
    }
}

TEST_F(ConstructionCommandsTest, CommandsAreDisabledDuringARunOrUnderTheEditLock)
{
    AddCircle(0, 0, 0, 1);
    // Two XY circles are a usable pair, so whatever greys the commands below is the run or the
    // lock and not the operands.
    AddCircle(3, 4, 0, 1);
    bool enabled = false;
    ASSERT_TRUE(commands.OnUpdateCommand(cmd::kBisector, enabled));
    EXPECT_TRUE(enabled);
    SetRunning(host.run.context, true);
    ASSERT_TRUE(commands.OnUpdateCommand(cmd::kBisector, enabled));
    EXPECT_FALSE(enabled);
    // The run is ended first, so that the lock alone has to grey Distance.
    SetRunning(host.run.context, false);
    g_optionFlags.SetOption(optionbit::kEditLock);
    ASSERT_TRUE(commands.OnUpdateCommand(cmd::kDistance, enabled));
    EXPECT_FALSE(enabled);
    EXPECT_FALSE(commands.OnUpdateCommand(cmd::kFileSave, enabled)) << "not the area's id";
}

// Each row gives the operands, the answers to queue and the expected result. Rows without answers
// have a single solution and should need no question.
TEST_F(ConstructionCommandsTest, IntersectionCases)
{
    struct Case {
        const char* name;
        std::function<void(ConstructionCommandsTest&)> build;
        std::deque<int> choices;
        std::int16_t kind;
        std::array<double, 3> point;
    };
    const Case cases[] = {
        {"crossing lines in XY", [](ConstructionCommandsTest& t) {
             // The lines y = 1 and x = 2 cross inside both segments, at (2, 1, 0).
             t.AddLine({0, 1, 0}, {4, 1, 0}, 'A');
             t.AddLine({2, -3, 0}, {2, 5, 0}, 'A');
         }, {}, Kind::Point, {2, 1, 0}},
        {"line through a tilted plane", [](ConstructionCommandsTest& t) {
             // The line y = x reaches the plane x = 2 at (2, 2, 0), beyond its stored end at (1,
             // 1, 0): a line counts as endless.
             t.AddLine({0, 0, 0}, {1, 1, 0}, '5');
             t.AddPlane({2, 0, 0}, {1, 0, 0}, '6');
         }, {}, Kind::Point, {2, 2, 0}},
        {"line through a sphere, the second crossing", [](ConstructionCommandsTest& t) {
             // The stored line stops at x = -8, short of the sphere. Extended, it crosses the
             // radius 3 sphere at x = -3 and x = 3, and answer 4 takes the second one.
             t.AddLine({-10, 0, 0}, {-8, 0, 0}, '5');
             const double c[3] = {0, 0, 0};
             SphereFields f;
             f.centre = c;
             f.location = c;
             f.radius = 3;
             f.planeCode = '5';
             f.creationCode = 'M';
             t.host.store.AddFeature(t.host.store.CreateSphereFeature(f));
         }, {4}, Kind::Point, {3, 0, 0}},
        {"circles touching from outside", [](ConstructionCommandsTest& t) {
             // The centres are 3 apart and the radii add up to 1 + 2 = 3, so the circles share the
             // one point (1, 0, 0).
             t.AddCircle(0, 0, 0, 1);
             t.AddCircle(3, 0, 0, 2);
         }, {}, Kind::Point, {1, 0, 0}},
        {"crossing circles, the upper crossing", [](ConstructionCommandsTest& t) {
             // The crossings lie halfway between the centres at x = 4, with y = ±sqrt(25 - 16) =
             // ±3; answer 3 takes the upper one.
             t.AddCircle(0, 0, 0, 5);
             t.AddCircle(8, 0, 0, 5);
         }, {3}, Kind::Point, {4, 3, 0}},
        {"plane through a sphere: a circle", [](ConstructionCommandsTest& t) {
             // The plane passes the sphere's centre at a distance of 3, so the cut is a circle of
             // radius sqrt(25 - 9) = 4 around the centre's projection (1, 1, 3).
             t.AddPlane({0, 0, 3}, {0, 0, 1}, '8');
             const double c[3] = {1, 1, 0};
             SphereFields f;
             f.centre = c;
             f.location = c;
             f.radius = 5;
             f.planeCode = '5';
             f.creationCode = 'M';
             t.host.store.AddFeature(t.host.store.CreateSphereFeature(f));
         }, {}, Kind::Circle, {1, 1, 3}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        host.store.ReplaceProgram(nullptr);
        c.build(*this);
        host.intersectChoices = c.choices;
        commands.OnConstructIntersect();
        // An answer left in the queue would mean that a question expected for this row was not
        // asked.
        EXPECT_TRUE(host.intersectChoices.empty()) << "the choices scripted were asked";
        const ent_tp* f = Last();
        ASSERT_EQ(f->m_kind, c.kind);
        // The position is read from the part of the geometry that belongs to the result's kind,
        // which the line above has already confirmed.
        const double* p = c.kind == Kind::Circle ? f->m_geometry.circle.centre : f->m_geometry.point.position;
        for (int i = 0; i < 3; ++i)
            EXPECT_NEAR(p[i], c.point[static_cast<std::size_t>(i)], kCommandTol) << i;
        if (c.kind == Kind::Circle) {
            EXPECT_NEAR(f->m_geometry.circle.radius, 4.0, kCommandTol);
        }
    }
}

} // namespace
