// Circle, sphere, cylinder and cone computations: tip compensation by side, refusals.
#include "machine/compute/compute_test_support.h"

#include "model/flag_words.h"
#include "model/settings_globals.h"
#include "model/services/run_progress.h"
#include "support/run_stage.h"

#include <cmath>
#include <numbers>

using namespace computetest;

namespace {

// Runs the circle, sphere, cylinder and cone computations on hits constructed from known shapes
// and compares the stored size with the one worked out by hand. The hits stand for ball centres,
// so a measured size must differ from the constructed one by the tip: larger inside, smaller
// outside. The side comes either from m_measuring.inside, set directly, or from the offset hit
// once automatic direction is switched on. The refusal tests check that nothing is stored and
// which message or question appears. Lengths are in inches, and this factor converts millimetres.
constexpr double kMm = 1.0 / 25.4;

// Spreads the points evenly over a full turn in a plane parallel to XY, starting at 0.1 radians.
// With 8 points the first lies at 0.1 and the second at about 0.885 radians, so none falls on a
// coordinate axis through the centre.
std::vector<Point> Ring(const Point& centre, double radius, int count, double z = 0.0)
{
    std::vector<Point> points;
    for (int k = 0; k < count; ++k) {
        const double a = 2 * std::numbers::pi * k / count + 0.1;
        points.push_back({centre[0] + radius * std::cos(a), centre[1] + radius * std::sin(a), centre[2] + z});
    }
    return points;
}

} // namespace

TEST_F(ComputeTest, CircleSizeByTheSideOfTheOffsetHit)
{
    struct Case {
        const char* name;
        double offsetRadius; // where the offset hit lies from the centre
        double expected;
    };
    // Ball centres on radius 0.5, tip radius 0.02.
    const Case cases[] = {{"bore", 0.49, 0.52}, {"boss", 0.51, 0.48}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TearDown();
        SetUp();
        UseTip(0.04);
        g_optionFlags.SetOption(optionbit::kAutoDirection);
        SetHits(Ring({1, 2, 3}, 0.5, 8));
        // The offset hit lies along X from the centre (1, 2). At 0.49 it is within the ball centre
        // circle of 0.5, so the tip radius is added, 0.5 + 0.02 = 0.52; at 0.51 it is subtracted,
        // giving 0.48.
        m_host.offsetHit[0] = 1 + c.offsetRadius;
        m_host.offsetHit[1] = 2;
        m_host.offsetHit[2] = 7; // the height does not count
        m_computations.ComputeCircle(FitMode::kMeasured, false);
        ent_tp* record = LastRecord();
        ASSERT_NE(record, nullptr);
        EXPECT_EQ(record->m_kind, Kind::Circle);
        EXPECT_NEAR(record->m_geometry.circle.radius, c.expected, 1e-12);
        EXPECT_NEAR(record->m_geometry.circle.centre[0], 1.0, 1e-12);
        EXPECT_EQ(record->m_planeCode, '2');
        EXPECT_TRUE(g_formatFlags.IsBitSet(4));
        // The hooks must hear of the stored circle exactly once.
        EXPECT_EQ(m_hooks.stored.size(), 1u);
    }
}

TEST_F(ComputeTest, ACircleComputedTwiceInAPartSystemKeepsTheSideOfItsOffsetHit)
{
    // PCS 1 lies 5 inches along machine X: the bore's centre (1, 2) is (-4, 2) in it.
    Pcs().Build(1).m_origin[0] = 5.0;
    // Ones on the diagonal keep the PCS parallel to the machine axes, so only the origin shift
    // matters.
    for (int r = 0; r < 3; ++r)
        Pcs().Build(1).m_axes[r][r] = 1.0;
    Pcs().Select(1);
    struct Case {
        const char* name;
        bool newTouches; // measured again: the last new touch sets the offset hit afresh
    };
    const Case cases[] = {{"recomputed from the kept hits", false}, {"measured again", true}};
    // The fixture is not rebuilt between these cases, so PCS 1 stays selected and the records of
    // the first case are still there in the second.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        UseTip(0.04);
        g_optionFlags.SetOption(optionbit::kAutoDirection);
        // Machine coordinates, inside the bore of radius 0.5 about (1, 2).
        const double offset[3] = {1.49, 2.0, 3.0};
        std::copy(offset, offset + 3, m_host.offsetHit);
        // Null in the first case, the last circle of the case before in the second; the passes
        // compare against it to prove that a new record was made.
        const ent_tp* previous = LastRecord();
        for (int pass = 0; pass < 2; ++pass) {
            SCOPED_TRACE(pass + 1);
            // Storing a circle takes the hits, so each pass has to supply them again.
            SetHits(Ring({1, 2, 3}, 0.5, 8));
            // The first pass already has the offset hit from above. In the recomputed case the
            // second pass must work with whatever the first one left behind.
            if (pass > 0 && c.newTouches)
                std::copy(offset, offset + 3, m_host.offsetHit);
            m_computations.ComputeCircle(FitMode::kMeasured, false);
            ent_tp* record = LastRecord();
            ASSERT_NE(record, nullptr);
            ASSERT_NE(record, previous) << "each pass stores its circle";
            previous = record;
            EXPECT_TRUE(m_measuring.inside);
            EXPECT_NEAR(record->m_geometry.circle.radius, 0.52, 1e-12) << "a bore grows by the tip radius";
            for (int i = 0; i < 3; ++i)
                EXPECT_EQ(m_host.offsetHit[i], offset[i]) << "the link's offset hit stays in machine coordinates";
        }
    }
}

TEST_F(ComputeTest, CircleThroughFeaturesIsNotCompensated)
{
    UseTip(0.04);
    // Form 0.01, far above the limit: fitted through features asks nothing.
    std::vector<Point> hits = Ring({0, 0, 0}, 1.0, 8);
    hits[0][0] += 0.01;
    SetHits(hits);
    m_measuring.constructCount = 8;
    m_computations.ComputeCircle(FitMode::kFitted, false);
    ent_tp* record = LastRecord();
    ASSERT_NE(record, nullptr);
    // One hit out of eight moved by 0.01 shifts the fitted radius by only about 0.001. A tip
    // correction would shift it by 0.02 and fall outside the tolerance.
    EXPECT_NEAR(record->m_geometry.circle.radius, 1.0, 0.005);
    EXPECT_TRUE(m_hooks.formQuestions.empty());
    EXPECT_FALSE(record->m_formatFlags.IsBitSet(4));
    // The step parameter takes over the construct count of 8.
    EXPECT_EQ(record->m_stepParameter, 8);
}

TEST_F(ComputeTest, CircleRefusals)
{
    struct Case {
        const char* name;
        std::vector<Point> hits;
        const char* message;
    };
    // The three cases stop at different points: too few hits and no convergence right after the
    // fit, the small circle only after compensation, where 0.01 - 0.02 = -0.01.
    const Case cases[] = {
        {"two hits", {{0, 0, 0}, {1, 0, 0}}, "The resulting solution is equal to or less than 0.000"},
        {"hits on a line", {{0, 0, 0}, {1, 1, 0}, {2, 2, 0}}, "The least-squares solution did not converge!"},
        {"outside circle smaller than the tip", Ring({0, 0, 0}, 0.01, 6),
         "The resulting solution is equal to or less than 0.000"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TearDown();
        SetUp();
        UseTip(0.04);
        // The last case depends on this: taken as a bore, its radius would be 0.01 + 0.02 = 0.03
        // and the circle would be stored.
        m_measuring.inside = false;
        SetHits(c.hits);
        m_computations.ComputeCircle(FitMode::kMeasured, false);
        EXPECT_EQ(LastRecord(), nullptr);
        ASSERT_EQ(m_hooks.messages.size(), 1u);
        EXPECT_EQ(m_hooks.messages[0], c.message);
        EXPECT_FALSE(m_host.hits.Hits().empty()); // the hits stay
    }
}

TEST_F(ComputeTest, FormBeyondTheLimitAsksAndReMeasureStoresNothing)
{
    UseTip(0.04);
    std::vector<Point> hits = Ring({0, 0, 0}, 1.0, 8);
    // The third hit lies almost on the Y axis, so moving it along Y changes its distance from the
    // centre by nearly the whole 0.01.
    hits[2][1] += 0.01;
    SetHits(hits);
    m_hooks.remeasure = true;
    // With a run in progress, choosing to measure again must also reach the run as a request,
    // which is checked below.
    SetRunning(m_computeRun.context, true);
    m_computations.ComputeCircle(FitMode::kMeasured, false);
    EXPECT_EQ(m_hooks.formQuestions.size(), 1u);
    EXPECT_EQ(LastRecord(), nullptr);
    EXPECT_TRUE(m_computeRun.remeasureRequest);
    // The computation returns at the form question, before the closing refresh.
    EXPECT_EQ(m_hooks.refreshes, 0);
}

TEST_F(ComputeTest, SphereSizeByTheSideOfTheOffsetHit)
{
    struct Case {
        const char* name;
        double offsetHeight;
        double expected;
    };
    const Case cases[] = {{"inside a ball socket", 0.99, 1.02}, {"on a ball", 1.01, 0.98}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TearDown();
        SetUp();
        UseTip(0.04);
        g_optionFlags.SetOption(optionbit::kAutoDirection);
        // Six hits, two on each axis, all at distance 1 from the centre (0, 2, 3). With the tip
        // radius of 0.02 the expected radius is 1.02 or 0.98.
        SetHits({{1, 2, 3}, {-1, 2, 3}, {0, 3, 3}, {0, 1, 3}, {0, 2, 4}, {0, 2, 2}});
        m_host.offsetHit[0] = 0;
        m_host.offsetHit[1] = 2;
        m_host.offsetHit[2] = 3 + c.offsetHeight;
        m_computations.ComputeSphere(FitMode::kMeasured);
        ent_tp* record = LastRecord();
        ASSERT_NE(record, nullptr);
        EXPECT_EQ(record->m_kind, Kind::Sphere);
        EXPECT_NEAR(record->m_geometry.sphere.radius, c.expected, 1e-12);
    }
}

TEST_F(ComputeTest, SphereOfNoSizeIsNotStored)
{
    // Three hits do not determine a sphere. The computation is expected to give up silently, hence
    // the empty message list.
    SetHits({{0, 0, 0}, {1, 0, 0}, {0, 1, 0}});
    m_computations.ComputeSphere(FitMode::kMeasured);
    EXPECT_EQ(LastRecord(), nullptr);
    EXPECT_TRUE(m_hooks.messages.empty());
}

TEST_F(ComputeTest, CylinderOfTwentyMillimetresWithATwoMillimetreTip)
{
    struct Case {
        const char* name;
        bool inside;
        double expectedDiameter;
    };
    const Case cases[] = {{"bore", true, 22 * kMm}, {"shaft", false, 18 * kMm}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TearDown();
        SetUp();
        UseTip(2 * kMm);
        // The side is set by hand here. The 2 mm tip has a radius of 1 mm, which changes the 20 mm
        // diameter by 2 mm either way.
        m_measuring.inside = c.inside;
        // Axis along Y through (1, *, 2): sections at y = 0 and y = 1.
        std::vector<Point> hits;
        for (double y : {0.0, 0.5, 1.0})
            for (int k = 0; k < 3; ++k) {
                // Adding y turns each section against the one below, so the hits do not line up in
                // rows along the axis.
                const double a = 2 * std::numbers::pi * k / 3 + y;
                hits.push_back({1 + 10 * kMm * std::cos(a), y, 2 + 10 * kMm * std::sin(a)});
            }
        SetHits(hits);
        m_computations.ComputeCylinder(FitMode::kMeasured);
        ent_tp* record = LastRecord();
        ASSERT_NE(record, nullptr);
        EXPECT_EQ(record->m_kind, Kind::Cylinder);
        EXPECT_NEAR(2 * record->m_geometry.cylinder.radius, c.expectedDiameter, 1e-12);
        // Axis along PCS Y: plane code '4', located on the XZ plane through the origin.
        EXPECT_EQ(record->m_planeCode, '4');
        // The location is where the axis meets y = 0, so its X and Z are those of the axis itself.
        EXPECT_NEAR(record->m_location[0], 1.0, 1e-12);
        EXPECT_NEAR(record->m_location[1], 0.0, 1e-12);
        EXPECT_NEAR(record->m_location[2], 2.0, 1e-12);
    }
}

TEST_F(ComputeTest, CylinderThatCannotBeFittedShowsItsMessage)
{
    // All five hits lie in the plane z = 0, which gives the fit nothing to determine a cylinder
    // from.
    SetHits({{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {1, 1, 0}, {2, 2, 0}});
    m_computations.ComputeCylinder(FitMode::kMeasured);
    EXPECT_EQ(LastRecord(), nullptr);
    ASSERT_EQ(m_hooks.messages.size(), 1u);
    EXPECT_EQ(m_hooks.messages[0], "Unable to produce a well defined cylinder from gathered points.");
}

TEST_F(ComputeTest, NinetyDegreeConeWithAOneMillimetreTip)
{
    struct Case {
        const char* name;
        bool inside;
        double sign;
    };
    const Case cases[] = {{"countersink", true, 1.0}, {"cone point", false, -1.0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TearDown();
        SetUp();
        UseTip(2 * kMm);
        m_measuring.inside = c.inside;
        // Apex at the origin, axis +Z, half angle 45 degrees: sections at z = 1 and 2.
        std::vector<Point> hits;
        for (double z : {1.0, 1.5, 2.0})
            for (int k = 0; k < 3; ++k) {
                const double a = 2 * std::numbers::pi * k / 3 + z;
                // With a half angle of 45 degrees the radius equals the height, so the
                // uncompensated end radii are 1 and 2.
                hits.push_back({z * std::cos(a), z * std::sin(a), z});
            }
        SetHits(hits);
        m_computations.ComputeCone(FitMode::kMeasured);
        ent_tp* record = LastRecord();
        ASSERT_NE(record, nullptr);
        EXPECT_EQ(record->m_kind, Kind::Cone);
        // The 1 mm tip radius divided by the sine of 45 degrees is about 1.414 mm, added in the
        // countersink and taken off on the cone point. Both ends shift equally and the included
        // angle stays at 90 degrees.
        const double offset = c.sign * kMm / std::sin(std::numbers::pi / 4);
        EXPECT_NEAR(record->m_geometry.cone.radius1, 2.0 + offset, 1e-12); // large end first
        EXPECT_NEAR(record->m_geometry.cone.radius2, 1.0 + offset, 1e-12);
        EXPECT_NEAR(record->m_geometry.cone.includedAngle, 90.0, 1e-9);
    }
}

// The hits start one inch away from the apex, so the reported apex has to be extrapolated along
// the axis. The characteristics 40, 41 and 42 are expected to return its X, Y and Z, for cones
// that open either way and away from the origin.
TEST_F(ComputeTest, MeasuredConeReportsItsTrueApex)
{
    struct Case {
        const char* name;
        Point apex;
        double axisSign; // +1 opens upwards from the apex, -1 hangs down from it
        double halfAngle;
    };
    const Case cases[] = {{"opening up from the origin", {0, 0, 0}, 1.0, std::numbers::pi / 4},
                          {"hanging down from (10, 6, 4)", {10, 6, 4}, -1.0, std::numbers::pi / 6},
                          {"opening up, narrow", {-2, 3, 1}, 1.0, std::numbers::pi / 12}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TearDown();
        SetUp();
        // A tip of no size leaves the end radii uncompensated, so the apex is compared with
        // exactly the cone the hits were built on.
        UseTip(0.0);
        std::vector<Point> hits;
        for (double h : {1.0, 2.0, 3.0})
            for (int k = 0; k < 3; ++k) {
                const double a = 2 * std::numbers::pi * k / 3 + h;
                const double r = h * std::tan(c.halfAngle);
                // For the hanging cone with its apex at z = 4, the sections lie at z = 3, 2 and 1.
                // The first has the radius tan(30 degrees), about 0.577, and the radii grow
                // downwards.
                hits.push_back({c.apex[0] + r * std::cos(a), c.apex[1] + r * std::sin(a), c.apex[2] + c.axisSign * h});
            }
        SetHits(hits);
        m_computations.ComputeCone(FitMode::kMeasured);
        ent_tp* record = LastRecord();
        ASSERT_NE(record, nullptr);
        ASSERT_EQ(record->m_kind, Kind::Cone);
        // The fit is exact on exact hits; its tolerance is the solver's.
        for (int i = 0; i < 3; ++i)
            EXPECT_NEAR(record->GetCharacteristicValue(40 + i, false, true), c.apex[i], 1e-7) << "axis " << i;
    }
}
