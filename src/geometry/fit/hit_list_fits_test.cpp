// Fits of hit lists: hit lists in, PCS and plane codes, outputs kept on failure.
#include "geometry/fit/hit_list_fits.h"

#include "geometry/fit/fit_test_support.h"
#include "geometry/fit/hit_fits.h"
#include "model/flag_words.h"
#include "model/global_data.h"
#include "model/globals.h"
#include "model/hit_tp.h"
#include "platform/ob_list.h"

#include <gtest/gtest.h>

#include <numbers>

using namespace fittest;

namespace {

// Resets the program globals around each test, because the fits read the current PCS and the
// option flags from them and a leftover setting would change the next result. The hits live in the
// fixture; the helpers fill them and PCS 1.
class HitListFitsTest : public ::testing::Test {
protected:
    void SetUp() override { ResetProgramGlobals(); }
    void TearDown() override { ResetProgramGlobals(); }

    // Replaces the measured hits with hits at the points (machine coordinates).
    void SetHits(const std::vector<Vec3>& points)
    {
        // The reset covers the PCS selection and the options as well, so a test calls SetPcs or
        // sets a flag after SetHits, not before.
        ResetProgramGlobals();
        m_hits.assign(points.size(), hit_tp());
        for (size_t i = 0; i < points.size(); ++i)
            points[i].ToArray(m_hits[i].m_position);
    }

    std::vector<hit_tp> m_hits;

    // PCS 1: the frame's origin and axes.
    static void SetPcs(const Frame& frame)
    {
        // Entry 1 is filled before it is selected; row 0 of m_axes holds u, row 1 v and row 2 w,
        // in machine coordinates.
        view_tp& entry = Pcs().Build(1);
        for (size_t i = 0; i < 3; ++i) {
            entry.m_origin[i] = frame.origin[i];
            entry.m_axes[0][i] = frame.u[i];
            entry.m_axes[1][i] = frame.v[i];
            entry.m_axes[2][i] = frame.w[i];
        }
        Pcs().Select(1);
    }
};

// Evenly spaced hits on a full circle about local (1, 2, 3); the different offsets show up a
// swapped axis or a lost height.
std::vector<Vec3> CirclePoints(const Frame& frame, double radius, int count)
{
    std::vector<Vec3> points;
    for (int k = 0; k < count; ++k) {
        const double a = 2 * std::numbers::pi * k / count;
        points.push_back(frame.Point(1 + radius * std::cos(a), 2 + radius * std::sin(a), 3));
    }
    return points;
}

} // namespace

TEST_F(HitListFitsTest, FitsTheCircleInThePlaneOfTheCurrentPcs)
{
    const Frame pcs = TurnedFrame({100, 50, -20}, 0.3, 0.2, 0.9);
    SetHits(CirclePoints(pcs, 0.75, 8));
    SetPcs(pcs);
    double radius = 0.0;
    double centre[3] = {};
    PlaneCode plane = PlaneCode::YZ;
    ASSERT_EQ(FitCircle(m_hits, radius, centre, plane), 1);
    EXPECT_EQ(plane, PlaneCode::XY);
    EXPECT_NEAR(radius, 0.75, 1e-12);
    // The centre lies in the PCS plane z = 0, not at the hits' height 3.
    const Vec3 expected = pcs.Point(1, 2, 0);
    EXPECT_LT(Distance({centre[0], centre[1], centre[2]}, expected), 1e-12);
}

TEST_F(HitListFitsTest, CircleFailuresLeaveTheOutputs)
{
    double radius = 5.0;
    double centre[3] = {5, 5, 5};
    PlaneCode plane = PlaneCode::LetterSpatial;
    EXPECT_EQ(FitCircle({}, radius, centre, plane), -1);
    SetHits({{0, 0, 0}, {1, 0, 0}});
    EXPECT_EQ(FitCircle(m_hits, radius, centre, plane), -1);
    // Enough hits, but all on the line x = y, so the count test passes and the fit itself fails,
    // with 0 instead of -1.
    SetHits({{0, 0, 0}, {1, 1, 0}, {2, 2, 0}, {3, 3, 0}});
    EXPECT_EQ(FitCircle(m_hits, radius, centre, plane), 0);
    EXPECT_EQ(radius, 5.0);
    EXPECT_EQ(centre[0], 5.0);
    EXPECT_EQ(plane, PlaneCode::LetterSpatial);
}

TEST_F(HitListFitsTest, LineEndsComeBackInThePcs)
{
    // A quarter turn about Z puts PCS point (1, 1, 2) at machine (9, 1, 2), so ends left in
    // machine coordinates would fail the checks below.
    const Frame pcs = TurnedFrame({10, 0, 0}, 0.0, 0.0, std::numbers::pi / 2);
    SetHits({pcs.Point(0, 0, 1), pcs.Point(1, 1, 2), pcs.Point(2, 2, 3)});
    SetPcs(pcs);
    double start[3] = {};
    double end[3] = {};
    // Local heights run from 1 to 3, hence a spread of 2, and the ends come back with height 0.
    EXPECT_NEAR(FitLine2D(m_hits, start, end, '2'), 2.0, 1e-12);
    EXPECT_LT(Distance({start[0], start[1], start[2]}, {0, 0, 0}), 1e-12);
    EXPECT_LT(Distance({end[0], end[1], end[2]}, {2, 2, 0}), 1e-12);

    double untouched[3] = {7, 7, 7};
    EXPECT_EQ(FitLine2D(m_hits, untouched, end, 0), 999.0);
    SetHits({{1, 1, 1}});
    EXPECT_EQ(FitLine2D(m_hits, untouched, end, '2'), 999.0);
    ResetProgramGlobals();
    m_hits.clear();
    EXPECT_EQ(FitLine2D(m_hits, untouched, end, '2'), 999.0);
    EXPECT_EQ(untouched[0], 7.0);
}

TEST_F(HitListFitsTest, PlaneNeedsThreeHitsOrFourWithTheOptionOrNoneForVectorPoints)
{
    double normal[3] = {};
    double point[3] = {};
    double sumSquares = -1.0;
    SetHits({{0, 0, 1}, {1, 0, 1}, {0, 1, 1}});
    EXPECT_EQ(FitHitPlane(m_hits, normal, point, sumSquares, 'M', 0), 1);
    EXPECT_NEAR(point[2], 1.0, 1e-15);
    // Set after SetHits, whose reset would clear it; the same three hits then fail for 'M' but
    // still pass for 'E'.
    g_optionFlags.SetOption(optionbit::kFourPointPlane);
    EXPECT_EQ(FitHitPlane(m_hits, normal, point, sumSquares, 'M', 0), 0);
    EXPECT_EQ(FitHitPlane(m_hits, normal, point, sumSquares, 'E', 0), 1);
    ResetProgramGlobals();
    m_hits.clear();
    EXPECT_EQ(FitHitPlane(m_hits, normal, point, sumSquares, 'E', 0), 0);
}

TEST_F(HitListFitsTest, BoundaryPlanesMoveToTheHighestOrLowestHit)
{
    // Heights 0, 0, 0, 0 and 0.01 on a horizontal plane: four hits at the corners and one
    // in the middle, so the fitted plane stays horizontal.
    SetHits({{0, 0, 0}, {2, 0, 0}, {0, 2, 0}, {2, 2, 0}, {1, 1, 0.01}});
    double normal[3] = {};
    double point[3] = {};
    double sumSquares = 0.0;
    double flatness = 0.0;
    ASSERT_EQ(FitHitPlane(m_hits, normal, point, sumSquares, 'M', 0, &flatness), 1);
    // The mean height is 0.01 / 5 = 0.002, leaving four hits 0.002 below the plane and one 0.008
    // above. The boundary cases then move the point to 0.002 + 0.008 = 0.01 and 0.002 - 0.002 = 0.
    EXPECT_NEAR(point[2], 0.002, 1e-15);
    EXPECT_NEAR(flatness, 0.01, 1e-15);
    EXPECT_NEAR(sumSquares, 4 * 0.002 * 0.002 + 0.008 * 0.008, 1e-18);
    ASSERT_EQ(FitHitPlane(m_hits, normal, point, sumSquares, 'M', 515), 1);
    EXPECT_NEAR(point[2], 0.01, 1e-15);
    ASSERT_EQ(FitHitPlane(m_hits, normal, point, sumSquares, 'M', 516), 1);
    EXPECT_NEAR(point[2], 0.0, 1e-15);
}

TEST_F(HitListFitsTest, CylinderAndConeNeedEnoughHits)
{
    double size = 9.0;
    double a[3] = {9, 9, 9};
    double b[3] = {9, 9, 9};
    double c[3] = {9, 9, 9};
    double d[3] = {9, 9, 9};
    double length = 9.0;
    double form = 9.0;
    EXPECT_EQ(FitCylinder({}, size, a, b, length, form), -1);
    EXPECT_EQ(FitCone({}, size, a, b, c, d, length, form), -1);
    std::vector<Vec3> hits;
    // Two sections of three hits on a cone with its apex at the origin: the radius is half the
    // height, 0.5 at z = 1 and 1 at z = 2. Six hits are one short for the cone.
    for (double z : {1.0, 2.0})
        for (int k = 0; k < 3; ++k)
            hits.push_back({0.5 * z * std::cos(2 * k), 0.5 * z * std::sin(2 * k), z});
    SetHits(hits);
    EXPECT_EQ(FitCone(m_hits, size, a, b, c, d, length, form), -1);
    EXPECT_EQ(size, 9.0);
    SetHits(std::vector<Vec3>(hits.begin(), hits.end() - 1));
    EXPECT_EQ(FitCylinder(m_hits, size, a, b, length, form), -1);
    SetHits(hits);
    // A seventh hit between the sections keeps the last three on the second section.
    hits.insert(hits.begin() + 3, {0.75 * std::cos(1.0), 0.75 * std::sin(1.0), 1.5});
    SetHits(hits);
    ASSERT_EQ(FitCone(m_hits, size, a, b, c, d, length, form), 0);
    // The half angle has tangent 0.5 and the result is the full angle, about 0.927 rad.
    EXPECT_NEAR(size, 2 * std::atan(0.5), 1e-12);
    EXPECT_NEAR(a[2], 0.0, 1e-12);
    EXPECT_NEAR(c[2], 1.0, 1e-12);
    EXPECT_NEAR(d[2], 2.0, 1e-12);
    EXPECT_NEAR(length, 1.0, 1e-12);
}

TEST_F(HitListFitsTest, SphereOfTheHitList)
{
    double centre[3] = {9, 9, 9};
    double radius = 9.0;
    SetHits({{2, 2, 3}, {1, 3, 3}, {1, 2, 4}});
    FitSphere(m_hits, centre, radius);
    EXPECT_EQ(radius, 9.0);
    // The first three hits lie on the unit sphere about (1, 2, 3); the fourth lies on it too but
    // off their plane, which fixes the sphere.
    SetHits({{2, 2, 3}, {1, 3, 3}, {1, 2, 4}, {0, 2, 3}});
    FitSphere(m_hits, centre, radius);
    EXPECT_NEAR(radius, 1.0, 1e-14);
    EXPECT_NEAR(centre[1], 2.0, 1e-14);
}

TEST_F(HitListFitsTest, QualificationCircleNamesItsPlane)
{
    EXPECT_EQ(DominantHitNormalAxis(m_hits), 2);
    SetHits({{0, 0, 0}, {1, 0, 0}});
    // Two hits are enough to leave the fallback of 2, so the expected 0 shows that the points were
    // looked at.
    EXPECT_EQ(DominantHitNormalAxis(m_hits), 0);
    std::vector<Vec3> hits;
    for (int k = 0; k < 6; ++k)
        hits.push_back({1.0, 2 + 0.4 * std::cos(k), -1 + 0.4 * std::sin(k)});
    SetHits(hits);
    double centre[3] = {};
    double radius = 0.0;
    short pcs = -1;
    PlaneCode plane = PlaneCode::XY;
    ASSERT_EQ(FitQualifyHits(m_hits, centre, radius, pcs, plane), FitStatus::Fitted);
    EXPECT_EQ(pcs, 0);
    EXPECT_EQ(plane, PlaneCode::YZ);
    // The hits lie at x = 1, yet the centre comes back at 0, in the PCS plane, as with FitCircle.
    EXPECT_EQ(centre[0], 0.0);
    EXPECT_NEAR(centre[1], 2.0, 1e-14);
    EXPECT_NEAR(radius, 0.4, 1e-14);
}
