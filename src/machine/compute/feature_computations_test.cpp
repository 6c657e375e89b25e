// Form error about a centre and the orientation of plane normals.
#include "machine/compute/feature_computations.h"

#include "model/globals.h"
#include "model/hit_tp.h"
#include "model/measure_globals.h"

#include <gtest/gtest.h>

#include <array>
#include <vector>

namespace {

// Resets the program globals on both sides of each test, so settings left by one test cannot
// change the axis or unit handling of the next.
class FeatureComputationsTest : public ::testing::Test {
protected:
    void SetUp() override { ResetProgramGlobals(); }
    void TearDown() override { ResetProgramGlobals(); }

    // Appends to m_hits instead of replacing it: a second call in the same test would return the
    // earlier points as well. The reference stays valid as long as the fixture, but its contents
    // grow with each call.
    const std::vector<hit_tp>& Hits(const std::vector<std::array<double, 3>>& points)
    {
        for (const auto& p : points) {
            hit_tp hit;
            std::copy(p.begin(), p.end(), hit.m_position);
            m_hits.push_back(hit);
        }
        return m_hits;
    }

    std::vector<hit_tp> m_hits;
};

} // namespace

TEST_F(FeatureComputationsTest, RadialFormErrorIsTheSpreadOfDistances)
{
    const double centre[3] = {0, 0, 0};
    const std::vector<hit_tp>& hits = Hits({{1.0, 0, 0}, {0, 1.002, 0}, {-0.999, 0, 0}});
    // The distances are 1.0, 1.002 and 0.999, so the result is the largest minus the smallest:
    // 1.002 - 0.999 = 0.003.
    EXPECT_NEAR(FeatureComputations::RadialFormError(centre, hits, '9', 0), 0.003, 1e-15);
    // An empty hit list has no largest or smallest distance and must give exactly 0.
    EXPECT_EQ(FeatureComputations::RadialFormError(centre, {}, '9', 0), 0.0);
}

TEST_F(FeatureComputationsTest, RadialFormErrorDropsTheNormalAxisOfThePlane)
{
    // Hits on a circle of radius 1 about the Z axis, at different heights.
    const double centre[3] = {0, 0, 10};
    const std::vector<hit_tp>& hits = Hits({{1, 0, 0}, {0, 1, 3}, {-1, 0, -2}});
    EXPECT_NEAR(FeatureComputations::RadialFormError(centre, hits, '2', 0), 0.0, 1e-15);
    // Counted on all three axes the distances are about 10.05, 7.07 and 12.04, a spread near 5, so
    // the heights matter again.
    EXPECT_GT(FeatureComputations::RadialFormError(centre, hits, '9', 0), 1.0);
    EXPECT_GT(FeatureComputations::RadialFormError(centre, hits, '6', 0), 1.0);
}

TEST_F(FeatureComputationsTest, PlaneNormalPointsAgainstTheProbingDirection)
{
    struct Case {
        const char* name;
        double normal[3];
        char probe;
        double expected[3];
        char probeAfter;
    };
    // The last three rows give a code that does not fit the plane. There the normal keeps its sign
    // and the code is replaced by the one for the normal's main axis.
    const Case cases[] = {
        {"probed -Z: normal up", {0, 0, -1}, '2', {0, 0, 1}, '2'},
        {"probed -Z, already up", {0, 0, 1}, '2', {0, 0, 1}, '2'},
        {"probed +Z: normal down", {0, 0.1, 1}, '8', {0, -0.1, -1}, '8'},
        {"probed +X: normal towards -X", {1, 0, 0}, '6', {-1, 0, 0}, '6'},
        {"probed -X: normal towards +X", {-1, 0, 0}, '4', {1, 0, 0}, '4'},
        {"probed +Y", {0.2, 1, 0}, '9', {-0.2, -1, 0}, '9'},
        {"probed -Y", {0, -1, 0}, '1', {0, 1, 0}, '1'},
        {"3-D code on a Z plane becomes -Z", {0, 0, 1}, '5', {0, 0, 1}, '2'},
        {"Z code on an X plane becomes +X", {1, 0, 0}, '2', {1, 0, 0}, '6'},
        {"any code on a Y plane becomes +Y", {0, 1, 0}, 'D', {0, 1, 0}, '9'},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The normal is turned in place, so each row works on a copy of its constant data.
        double n[3] = {c.normal[0], c.normal[1], c.normal[2]};
        const char probeAfter = FeatureComputations::OrientPlaneNormal(n, c.probe);
        // Exact comparison is right because turning only changes signs, and a negated zero still
        // equals zero.
        for (int i = 0; i < 3; ++i)
            EXPECT_EQ(n[i], c.expected[i]);
        EXPECT_EQ(probeAfter, c.probeAfter);
    }
}
