// Dominant normal axis and the qualification circle.
#include "geometry/fit/qualify_fit.h"

#include "geometry/fit/fit_test_support.h"

#include <gtest/gtest.h>

#include <numbers>

using namespace fittest;

// Covers the answers given without any vote as well as real votes: in each four-point case all
// four triples share one normal axis.
TEST(DominantNormalAxisTest, VotesForTheNormalOfThePointTriples)
{
    struct Case {
        const char* name;
        std::vector<Vec3> points;
        int axis;
    };
    const Case cases[] = {
        {"none", {}, 2},
        {"two points", {{0, 0, 0}, {1, 0, 0}}, 0},
        {"four points in z = 0", {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}}, 2},
        {"four points in x = 1", {{1, 0, 0}, {1, 1, 0}, {1, 1, 1}, {1, 0, 1}}, 0},
        {"collinear: no votes", {{0, 0, 0}, {1, 1, 1}, {2, 2, 2}}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(DominantNormalAxis(c.points), c.axis);
    }
}

TEST(FitQualifyCirclePointsTest, FitsTheCircleInThePlaneOfTheAxis)
{
    // A circle of radius 0.3 about (y, z) = (2, -1) in the plane x = 1.
    std::vector<Vec3> points;
    for (int k = 0; k < 8; ++k) {
        // The 0.2 rad offset keeps the points off the axis directions, so none lies at an extreme
        // y or z of the circle.
        const double a = k * std::numbers::pi / 4 + 0.2;
        points.push_back({1.0, 2.0 + 0.3 * std::cos(a), -1.0 + 0.3 * std::sin(a)});
    }
    ASSERT_EQ(DominantNormalAxis(points), 0);
    Vec3 centre{};
    double radius = 0.0;
    ASSERT_EQ(FitQualifyCirclePoints(points, 0, centre, radius), FitStatus::Fitted);
    // Exact, because this coordinate is set to 0 and does not take the plane's x = 1.
    EXPECT_EQ(centre[0], 0.0);
    EXPECT_NEAR(centre[1], 2.0, 1e-14);
    EXPECT_NEAR(centre[2], -1.0, 1e-14);
    EXPECT_NEAR(radius, 0.3, 1e-14);
}

TEST(FitQualifyCirclePointsTest, RefusesTooFewPointsAndLines)
{
    Vec3 centre{5, 5, 5};
    double radius = 5.0;
    // These three points do define a circle; they are refused because the fit asks for at least
    // four.
    const std::vector<Vec3> three = {{1, 0, 0}, {0, 1, 0}, {-1, 0, 0}};
    EXPECT_EQ(FitQualifyCirclePoints(three, 2, centre, radius), FitStatus::TooFewPoints);
    // No triple here yields a circle, so the origin is the box middle (1.5, 1.5). Both in-plane
    // offsets are then equal at each point, which makes two rows of the system identical and the
    // matrix singular.
    const std::vector<Vec3> line = {{0, 0, 0}, {1, 1, 0}, {2, 2, 0}, {3, 3, 0}};
    EXPECT_EQ(FitQualifyCirclePoints(line, 2, centre, radius), FitStatus::Degenerate);
    EXPECT_EQ(radius, 5.0);
}
