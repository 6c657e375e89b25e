#include "tolerance/true_position.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

// Size tolerance 0.500 +0.004 -0.002: lower 0.498, upper 0.504 (radius forms use the
// same numbers as radii). Each expected bonus is worked by hand beside its case.
TEST(MaterialBonusTest, FollowsTheConditionAndTheSideOfMaterial)
{
    const SizeTolerance size{0.500, 0.004, -0.002};
    struct Case {
        const char* name;
        MaterialCondition condition;
        char code;
        double actual;
        double expected;
    };
    const Case cases[] = {
        // Hole (ID) at MMC: departure from the smallest hole, 0.501 - 0.498.
        {"hole MMC", MaterialCondition::Mmc, '2', 0.501, 0.003},
        // Hole at LMC: departure from the largest hole, 0.504 - 0.501.
        {"hole LMC", MaterialCondition::Lmc, '2', 0.501, 0.003},
        {"hole MMC at the lower limit", MaterialCondition::Mmc, '2', 0.498, 0.0},
        {"hole MMC below the lower limit", MaterialCondition::Mmc, '2', 0.497, 0.0},
        // Shaft (OD) at MMC: departure from the largest shaft, 0.504 - 0.500.
        {"shaft MMC", MaterialCondition::Mmc, '6', 0.500, 0.004},
        // Shaft at LMC: departure from the smallest shaft, 0.500 - 0.498.
        {"shaft LMC", MaterialCondition::Lmc, '6', 0.500, 0.002},
        {"shaft MMC above the upper limit", MaterialCondition::Mmc, '6', 0.505, 0.0},
        // Radius forms double the departure: IR 0.499 - 0.498 = 0.001, x 2.
        {"IR MMC doubles", MaterialCondition::Mmc, '4', 0.499, 0.002},
        // OR 0.504 - 0.503 = 0.001, x 2.
        {"OR MMC doubles", MaterialCondition::Mmc, '8', 0.503, 0.002},
        {"OR LMC doubles", MaterialCondition::Lmc, '8', 0.503, 0.010},
        {"RFS never gives a bonus", MaterialCondition::Rfs, '2', 0.503, 0.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The bonus is a difference of numbers near 0.5: a few ulps of 0.5.
        EXPECT_NEAR(MaterialBonus(c.condition, c.code, c.actual, size), c.expected, 1e-12);
    }
}

TEST(MaterialBonusTest, NoSizeNominalGivesNoBonus)
{
    for (const auto condition : {MaterialCondition::Mmc, MaterialCondition::Lmc}) {
        for (const char code : {'2', '4', '6', '8'}) {
            SCOPED_TRACE(code);
            // Against a nominal of 0 a hole of 0.5 would earn 0.5: never.
            EXPECT_EQ(MaterialBonus(condition, code, 0.5, std::nullopt), 0.0);
        }
    }
}

TEST(DatumBonusFromSizeTest, DepartureFromMmcOfTheDatum)
{
    const SizeTolerance size{1.000, 0.010, -0.010};
    struct Case {
        const char* name;
        char code;
        double actual;
        std::optional<double> expected;
    };
    const Case cases[] = {
        // Datum hole: 1.004 - 0.990 (its MMC is the smallest hole).
        {"ID", '2', 1.004, 0.014},
        // Datum shaft: 1.010 - 1.004 (its MMC is the largest shaft).
        {"OD", '6', 1.004, 0.006},
        {"IR doubled", '4', 0.995, 0.010},
        {"OR doubled", '8', 1.005, 0.010},
        {"outside the limits", '2', 1.011, std::nullopt},
        {"unknown code", '5', 1.0, std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto bonus = DatumBonusFromSize(c.code, c.actual, size);
        ASSERT_EQ(bonus.has_value(), c.expected.has_value());
        if (bonus) {
            EXPECT_NEAR(*bonus, *c.expected, 1e-12);
        }
    }
}

TEST(PositionDeviationTest, IsTwiceTheDistance)
{
    // A 3-4-5 triangle: distance 0.005, diametral zone 0.010.
    const std::vector<double> d{0.003, -0.004};
    EXPECT_NEAR(PositionDeviation(d), 0.010, 1e-15);
    const std::vector<double> d3{0.001, 0.002, 0.002};
    EXPECT_NEAR(PositionDeviation(d3), 0.006, 1e-15);
    EXPECT_EQ(PositionDeviation({}), 0.0);
}

TEST(PositionAngleTest, PointsFromNominalToActual)
{
    struct Case {
        const char* name;
        double d1, d2;
        double expected;
    };
    const Case cases[] = {
        // d = nominal - actual: actual beyond the nominal along +axis 1 gives d1 < 0.
        {"along +first axis", -0.01, 0.0, 0.0},
        {"along -first axis", 0.01, 0.0, 180.0},
        {"along +second axis", 0.0, -0.01, 90.0},
        {"along -second axis", 0.0, 0.01, -90.0},
        {"diagonal", -0.01, -0.01, 45.0},
        {"at the nominal", 0.0, 0.0, 180.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_NEAR(PositionAngle(c.d1, c.d2), c.expected, 1e-9);
    }
}
