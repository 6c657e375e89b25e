/*
 * Checks BuildNominalFeatures from the outside: each test fills a NominalEntry, runs the build
 * against a scripted host and reads back the stored features, hits or fit requests. The fixture
 * resets the program globals around every test, because the builder reads the active PCS and the
 * format flags from them. Tests with a rotated PCS tell entry coordinates and machine coordinates
 * apart, which would be equal without one.
 */
#include "geometry/nominal/nominal_builder.h"

#include "geometry/construct/construction_test_host.h"
#include "model/global_data.h"
#include "model/globals.h"
#include "model/main_object.h"
#include "model/option_bits.h"
#include "model/pcs_transform.h"
#include "platform/ob_list.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace {

constexpr double kNominalTol = 1e-9;

// Holds the scripted host, which stands in for every service the builder needs, along with helpers
// to list the stored features and to activate a PCS.
class NominalBuilderTest : public ::testing::Test {
protected:
    void SetUp() override { ResetProgramGlobals(); }
    void TearDown() override
    {
        // The hits are cleared while the globals are still those of the test that made them.
        host.measured.ClearHits();
        ResetProgramGlobals();
    }

    std::vector<ent_tp*> Features() const
    {
        std::vector<ent_tp*> out;
        // Before anything is stored there may be no program or no list; both count as no features,
        // so the refusal tests can call this as well.
        if (!host.store.Program() || !host.store.Program()->m_featureList)
            return out;
        // GetNext returns the current element and moves pos on, which becomes null after the last
        // one. The result is in list order, so the tests can index array items by number.
        for (POSITION pos = host.store.Program()->m_featureList->GetHeadPosition(); pos;)
            out.push_back(static_cast<ent_tp*>(host.store.Program()->m_featureList->GetNext(pos)));
        return out;
    }

    /// PCS 1: turned 90 degrees about Z (machine X is the PCS's -Y), origin (10, 20, 30).
    static void RotatedPcs()
    {
        view_tp& e = Pcs().Build(1);
        // Each row is one PCS axis in machine coordinates. A PCS point (5, 0, 2) becomes origin +
        // 5 * (0, 1, 0) + 2 * (0, 0, 1) = (10, 25, 32).
        const double rows[3][3] = {{0, 1, 0}, {-1, 0, 0}, {0, 0, 1}};
        for (int i = 0; i < 3; ++i)
            for (int j = 0; j < 3; ++j)
                e.m_axes[i][j] = rows[i][j];
        e.m_origin[0] = 10;
        e.m_origin[1] = 20;
        e.m_origin[2] = 30;
        Pcs().Select(1);
    }

    ScriptedConstructionHost host;
};

// The values 5 and 7 differ so that swapped axes would show: in ZX the first value is z and the
// second is x.
TEST_F(NominalBuilderTest, TwoDimensionalPointInTheZxPlane)
{
    NominalEntry e;
    e.kind = Kind::Point;
    e.plane = 2;
    e.rows[0][0] = 5;
    e.rows[0][1] = 7;
    ASSERT_TRUE(BuildNominalFeatures(e, host, host.document, host.window, host.dialogs, host.measured));
    const auto features = Features();
    ASSERT_EQ(features.size(), 1u);
    const ent_tp& p = *features[0];
    EXPECT_EQ(p.m_planeCode, 'C');
    EXPECT_NEAR(p.m_location[0], 7, kNominalTol);
    EXPECT_NEAR(p.m_location[1], 0, kNominalTol);
    EXPECT_NEAR(p.m_location[2], 5, kNominalTol);
    // One stored feature means one report to the host.
    EXPECT_EQ(host.shown.size(), 1u);
}

// In YZ the typed pairs are (y, z), so the ends are (0, 1, 2) and (0, 3, 4), and x stays 0.
TEST_F(NominalBuilderTest, TwoDimensionalLineInTheYzPlane)
{
    NominalEntry e;
    e.kind = Kind::Line;
    e.plane = 1;
    e.rows[0][0] = 1, e.rows[0][1] = 2;
    e.rows[1][0] = 3, e.rows[1][1] = 4;
    ASSERT_TRUE(BuildNominalFeatures(e, host, host.document, host.window, host.dialogs, host.measured));
    const auto features = Features();
    ASSERT_EQ(features.size(), 1u);
    const LineGeometry& g = features[0]->m_geometry.line;
    EXPECT_NEAR(g.start[0], 0, kNominalTol);
    EXPECT_NEAR(g.start[1], 1, kNominalTol);
    EXPECT_NEAR(g.start[2], 2, kNominalTol);
    EXPECT_NEAR(g.end[1], 3, kNominalTol);
    EXPECT_NEAR(g.end[2], 4, kNominalTol);
    EXPECT_EQ(features[0]->m_planeCode, 'B');
}

// The point starts at distance 10 and angle 0, so steps of 90 degrees put the four items on the
// +X, +Y, -X and -Y axes in turn.
TEST_F(NominalBuilderTest, PolarArrayOfFourPoints)
{
    NominalEntry e;
    e.kind = Kind::Point;
    e.threeD = true;
    e.rows[0][0] = 10;
    e.arraySet = true;
    e.array.polar = 1;
    e.array.angleStep = 90;
    e.array.count = 4;
    ASSERT_TRUE(BuildNominalFeatures(e, host, host.document, host.window, host.dialogs, host.measured));
    const auto features = Features();
    ASSERT_EQ(features.size(), 4u);
    const double expected[4][2] = {{10, 0}, {0, 10}, {-10, 0}, {0, -10}};
    for (std::size_t i = 0; i < 4; ++i) {
        SCOPED_TRACE(i);
        // A tolerance is needed because the cosine of 90 degrees in floating point is not exactly
        // 0.
        EXPECT_NEAR(features[i]->m_location[0], expected[i][0], 1e-12);
        EXPECT_NEAR(features[i]->m_location[1], expected[i][1], 1e-12);
        // No PCS is active, so the machine position must equal the location.
        EXPECT_NEAR(features[i]->m_geometry.point.position[0], expected[i][0], 1e-12);
    }
}

// The first centre is the origin, as row 0 is left at zero, so a step of 1 puts the spheres at x =
// 0, 1 and 2.
TEST_F(NominalBuilderTest, CartesianArrayOfSpheresAndAnEmptyCount)
{
    NominalEntry e;
    e.kind = Kind::Sphere;
    e.rows[1][0] = 0.5;
    e.arraySet = true;
    e.array.dx = 1;
    e.array.count = 3;
    ASSERT_TRUE(BuildNominalFeatures(e, host, host.document, host.window, host.dialogs, host.measured));
    auto features = Features();
    ASSERT_EQ(features.size(), 3u);
    EXPECT_NEAR(features[2]->m_geometry.sphere.centre[0], 2.0, kNominalTol);

    // The entry is used again with only the count changed; the total staying at 3 shows that the
    // second build added nothing.
    e.array.count = 0;
    ASSERT_TRUE(BuildNominalFeatures(e, host, host.document, host.window, host.dialogs, host.measured)) << "a count of 0 is done, with nothing made";
    EXPECT_EQ(Features().size(), 3u);
}

// Tries sizes at or below the limit, then one just above it to show that the limit itself is what
// refuses.
TEST_F(NominalBuilderTest, RefusesInsufficientData)
{
    struct Case {
        const char* name;
        std::int16_t kind;
        double radius;
        bool metric;
    };
    // The first case sits exactly on the limit, which is refused as well. The metric case is 0.25
    // / 25.4, about 0.0098 inch, so it fails only if the radius is converted before the test.
    const Case cases[] = {
        {"circle radius 0.01", Kind::Circle, 0.01, false},
        {"negative circle radius", Kind::Circle, -0.5, false},
        {"sphere radius 0", Kind::Sphere, 0.0, false},
        {"0.25 mm in metric display", Kind::Circle, 0.25, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Has to be set before the build, since the builder reads the unit scale when it is
        // constructed.
        g_formatFlags.SetFormat(formatbit::kMetric, c.metric);
        NominalEntry e;
        e.kind = c.kind;
        e.threeD = true;
        e.rows[1][0] = c.radius;
        EXPECT_FALSE(BuildNominalFeatures(e, host, host.document, host.window, host.dialogs, host.measured));
        EXPECT_TRUE(Features().empty());
    }
    // The last case leaves metric display on, and 0.0101 would then be read as millimetres and
    // refused.
    g_formatFlags.ClearFormat(formatbit::kMetric);
    NominalEntry e;
    e.kind = Kind::Circle;
    e.threeD = true;
    e.rows[1][0] = 0.0101;
    EXPECT_TRUE(BuildNominalFeatures(e, host, host.document, host.window, host.dialogs, host.measured)) << "just above 0.01 inch";

    // Row 0 stays at zero, so the ends are 0.005 apart in x.
    NominalEntry line;
    line.kind = Kind::Line;
    line.threeD = true;
    line.rows[1][0] = 0.005;
    EXPECT_FALSE(BuildNominalFeatures(line, host, host.document, host.window, host.dialogs, host.measured)) << "line ends within 0.01 inch";
}

TEST_F(NominalBuilderTest, TypedPlaneUnderARotatedPcsGivesMachineHits)
{
    RotatedPcs();
    NominalEntry e;
    e.kind = Kind::Plane;
    // The plane z = 2 of the PCS, through three typed points.
    const double rows[3][3] = {{0, 0, 2}, {5, 0, 2}, {0, 5, 2}};
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 3; ++c)
            e.rows[r][c] = rows[r][c];
    // threeD is left false: the plane build reads all three columns of each row whatever its
    // value.
    ASSERT_TRUE(BuildNominalFeatures(e, host, host.document, host.window, host.dialogs, host.measured));
    // A plane is not stored by the builder itself, so the test looks at the fit the host was asked
    // for and the hits it would use.
    EXPECT_EQ(host.fits, std::vector<std::int16_t>{Kind::Plane});
    EXPECT_EQ(host.fitModes, std::vector<FitMode>{FitMode::kConstructed});
    ASSERT_EQ(host.measured.added.size(), 3u);
    for (int r = 0; r < 3; ++r) {
        SCOPED_TRACE(r);
        double expected[3];
        // The expected hits come from the same PCS with the conversion called directly, so a hit
        // left in PCS coordinates would fail.
        PcsToMachine(expected, rows[r], 1, true);
        for (int c = 0; c < 3; ++c)
            EXPECT_NEAR(host.measured.added[static_cast<std::size_t>(r)].m_position[static_cast<std::size_t>(c)],
                        expected[c], kNominalTol);
    }
    EXPECT_NEAR(host.measured.added[1].m_position[1], 25.0, kNominalTol) << "PCS x = 5 is machine y = 20 + 5";
}

// PCS (1, 2, 3) is machine x = 10 - 2 = 8 and y = 20 + 1 = 21. The hit and the geometry must hold
// these machine values, while the location keeps the typed ones.
TEST_F(NominalBuilderTest, TypedPointUnderARotatedPcsCarriesAMachineHit)
{
    RotatedPcs();
    NominalEntry e;
    e.kind = Kind::Point;
    e.threeD = true;
    e.rows[0][0] = 1, e.rows[0][1] = 2, e.rows[0][2] = 3;
    ASSERT_TRUE(BuildNominalFeatures(e, host, host.document, host.window, host.dialogs, host.measured));
    const auto features = Features();
    ASSERT_EQ(features.size(), 1u);
    // Stops the test here if there is no list, since the next line reads its head.
    ASSERT_NE(features[0]->m_hitList, nullptr);
    const auto* hit = static_cast<const hit_tp*>(features[0]->m_hitList->GetHead());
    EXPECT_NEAR(hit->m_position[0], features[0]->m_geometry.point.position[0], kNominalTol);
    EXPECT_NEAR(hit->m_position[1], features[0]->m_geometry.point.position[1], kNominalTol);
    EXPECT_NEAR(features[0]->m_geometry.point.position[0], 8.0, kNominalTol);
    EXPECT_NEAR(features[0]->m_geometry.point.position[1], 21.0, kNominalTol);
    EXPECT_NEAR(features[0]->m_location[0], 1.0, kNominalTol);

    // Reference geometry carries no hits.
    e.referenceGeometry = true;
    // The second build adds another feature to the same program, so the new one is at the back of
    // the list.
    ASSERT_TRUE(BuildNominalFeatures(e, host, host.document, host.window, host.dialogs, host.measured));
    EXPECT_EQ(Features().back()->m_hitList, nullptr);
    EXPECT_FALSE(g_formatFlags.IsBitSet(formatbit::kFromHits));
}

// Runs one array through three kinds. The machine member picks the position out of each kind's own
// geometry, so one loop can check them all.
TEST_F(NominalBuilderTest, CartesianArraysUnderARotatedPcsStepAlongThePcsAxes)
{
    struct Case {
        const char* name;
        std::int16_t kind;
        const double* (*machine)(const ent_tp&);
    };
    const Case cases[] = {
        {"points", Kind::Point, [](const ent_tp& f) -> const double* { return f.m_geometry.point.position; }},
        {"circles", Kind::Circle, [](const ent_tp& f) -> const double* { return f.m_geometry.circle.centre; }},
        {"spheres", Kind::Sphere, [](const ent_tp& f) -> const double* { return f.m_geometry.sphere.centre; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each kind starts afresh: without dropping the program, the features of the previous kind
        // would be counted too. The PCS is set up after the reset so that it is still active for
        // the build.
        ResetProgramGlobals();
        host.measured.ClearHits();
        host.store.ReplaceProgram(nullptr);
        RotatedPcs();
        NominalEntry e;
        e.kind = c.kind;
        e.threeD = true;
        e.rows[0][0] = 1, e.rows[0][1] = 2, e.rows[0][2] = 3;
        e.rows[1][0] = 0.5; // the radius of circles and spheres
        e.arraySet = true;
        e.array.dx = 1;
        e.array.count = 3;
        ASSERT_TRUE(BuildNominalFeatures(e, host, host.document, host.window, host.dialogs, host.measured));
        const auto features = Features();
        ASSERT_EQ(features.size(), 3u);
        for (std::size_t i = 0; i < features.size(); ++i) {
            SCOPED_TRACE(i);
            // Item 2 is PCS (3, 2, 3), which is machine (8, 23, 33): a step along PCS x moves the
            // machine y. An increment added to the machine point would change x instead and fail.
            const double pcs[3] = {1.0 + static_cast<double>(i), 2.0, 3.0};
            double expected[3];
            PcsToMachine(expected, pcs, 1, true);
            for (int a = 0; a < 3; ++a) {
                EXPECT_NEAR(features[i]->m_location[a], pcs[a], kNominalTol);
                EXPECT_NEAR(c.machine(*features[i])[a], expected[a], kNominalTol);
            }
        }
    }
}

} // namespace
