// The algebraic sphere fit against data whose algebraic solution is known.
#include "geometry/fit/sphere_fit.h"

#include "geometry/fit/fit_test_support.h"

#include <gtest/gtest.h>

#include <numbers>

using namespace fittest;

TEST(FitSpherePointsTest, FindsTheKnownAlgebraicSphere)
{
    struct Case {
        const char* name;
        Vec3 centre;
        double radius;
        double polarDegrees; // cap from the pole down to this angle; 180 the whole sphere
        double deviation;    // of the algebraic residual |p - c|^2 - R^2, relative to 2R
    };
    const Case cases[] = {
        {"whole sphere", {1, 2, 3}, 0.5, 180, 1e-4},
        {"hemisphere", {-2, 0.5, 4}, 1.0, 90, 1e-4},
        {"far from the origin", {1000, -300, 700}, 0.25, 180, 1e-4},
        {"far, hemisphere", {1000, 1000, 1000}, 2.0, 100, 1e-4},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<Vec3> directions;
        for (int i = 1; i <= 6; ++i)
            for (int j = 0; j < 8; ++j) {
                const double polar = c.polarDegrees * std::numbers::pi / 180.0 * i / 6.0;
                const double azimuth = 2 * std::numbers::pi * j / 8 + 0.1 * i;
                directions.push_back({std::sin(polar) * std::cos(azimuth), std::sin(polar) * std::sin(azimuth),
                                      std::cos(polar)});
            }
        directions.push_back({0, 0, 1});
        // Residuals e orthogonal to 1, x, y, z at the points they place: the Kasa fit's
        // normal equations then hold at the true sphere. The points move with e, so the
        // projection is repeated until it stands still.
        std::vector<double> e = RandomDeviations(directions.size(), 2 * c.radius * c.deviation, 23);
        std::vector<Vec3> points(directions.size());
        for (int sweep = 0; sweep < 20; ++sweep) {
            std::vector<std::vector<double>> columns(4, std::vector<double>(directions.size()));
            for (size_t i = 0; i < directions.size(); ++i) {
                const double r = std::sqrt(c.radius * c.radius + e[i]);
                columns[0][i] = 1.0;
                for (size_t k = 0; k < 3; ++k) {
                    points[i][k] = c.centre[k] + r * directions[i][k];
                    columns[k + 1][i] = r * directions[i][k];
                }
            }
            ProjectOut(e, columns);
        }
        for (size_t i = 0; i < directions.size(); ++i) {
            const double r = std::sqrt(c.radius * c.radius + e[i]);
            for (size_t k = 0; k < 3; ++k)
                points[i][k] = c.centre[k] + r * directions[i][k];
        }
        Vec3 centre{};
        double radius = 0.0;
        ASSERT_EQ(FitSpherePoints(points, centre, radius), FitStatus::Fitted);
        EXPECT_LT(Distance(centre, c.centre), 1e-9);
        EXPECT_NEAR(radius, c.radius, 1e-9);
    }
}

TEST(FitSpherePointsTest, LeavesTheOutputsForTooFewOrPlanarPoints)
{
    struct Case {
        const char* name;
        std::vector<Vec3> points;
        FitStatus status;
    };
    const Case cases[] = {
        {"three points", {{2, 2, 3}, {1, 3, 3}, {1, 2, 4}}, FitStatus::TooFewPoints},
        {"four points on one circle", {{1, 0, 0}, {0, 1, 0}, {-1, 0, 0}, {0, -1, 0}}, FitStatus::Degenerate},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Vec3 centre{9, 9, 9};
        double radius = 9.0;
        EXPECT_EQ(FitSpherePoints(c.points, centre, radius), c.status);
        EXPECT_EQ(radius, 9.0);
        EXPECT_EQ(centre[0], 9.0);
    }
}
