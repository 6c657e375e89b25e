/*
 * Checks the conversions between length and factor, the signed text, and the round trip through
 * profile and globals. The fixture gives each test a fresh temporary profile folder and reset
 * globals, because both loading and storing work on that shared state.
 */
#include "machine/probing/scale_setup_values.h"

#include "model/globals.h"
#include "model/settings_globals.h"
#include "platform/profile.h"
#include "support/test_paths.h"

#include <gtest/gtest.h>

namespace {

class ScaleSetupValuesTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        SetProfileFolder(testsupport::MakeTempDir("scale"));
        ResetProgramGlobals();
    }
    // Drops the temporary folder and the changed factors, so that later tests do not inherit them.
    void TearDown() override
    {
        SetProfileFolder("");
        ResetProgramGlobals();
    }
};

} // namespace

TEST_F(ScaleSetupValuesTest, MeasuredLengthGivesTheFactor)
{
    const std::optional<double> factor = FactorFromLengths(10.0, 12.5);
    ASSERT_TRUE(factor);
    // 10 / 12.5 = 0.8: an axis that reports too much gets a factor below 1.
    EXPECT_DOUBLE_EQ(*factor, 0.8);
    EXPECT_EQ(ScaleValueText(*factor), "+0.80000000");
    EXPECT_FALSE(FactorFromLengths(10.0, 0.0));
}

// The inverse of the previous test with the same numbers: 10 / 0.8 = 12.5.
TEST_F(ScaleSetupValuesTest, FactorGivesTheMeasuredLength)
{
    const std::optional<double> measured = MeasuredFromFactor(10.0, 0.8);
    ASSERT_TRUE(measured);
    EXPECT_DOUBLE_EQ(*measured, 12.5);
    EXPECT_EQ(ScaleValueText(*measured), "+12.50000000");
    EXPECT_FALSE(MeasuredFromFactor(10.0, 0.0));
}

TEST_F(ScaleSetupValuesTest, ShowsValuesWithTheirSign)
{
    struct Case {
        double value;
        const char* text;
    };
    // The last two values differ from 1 only in the ninth decimal: one rounds down and the other
    // up, and both show as 1 with eight decimals. Zero takes the plus sign.
    const Case cases[] = {{1.0, "+1.00000000"}, {-0.25, "-0.25000000"}, {0.0, "+0.00000000"},
                          {1.000000004, "+1.00000000"}, {0.999999996, "+1.00000000"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(ScaleValueText(c.value), c.text);
    }
}

TEST_F(ScaleSetupValuesTest, EmptyProfileGivesUnitLengthsAndTheFactorsInForce)
{
    // Factors other than the default 1.0 show that loading reads the globals and not the struct's
    // initial values.
    g_axisScaleX = 1.001;
    g_axisScaleY = 0.999;
    g_axisScaleZ = 1.0;
    g_axisScaleA = 1.5;
    const SScaleSetupValues values = LoadScaleSetupValues();
    for (int axis = 0; axis < kScaleAxes; ++axis) {
        EXPECT_EQ(values.reference[axis], 1.0);
        EXPECT_EQ(values.measured[axis], 1.0);
    }
    EXPECT_EQ(values.factor[kScaleX], 1.001);
    EXPECT_EQ(values.factor[kScaleY], 0.999);
    EXPECT_EQ(values.factor[kScaleA], 1.5);
    EXPECT_FALSE(values.useCompEntry);
}

TEST_F(ScaleSetupValuesTest, StoresEachValueUnderItsOwnAxisKey)
{
    SScaleSetupValues values;
    for (int axis = 0; axis < kScaleAxes; ++axis) {
        // Each axis and each kind of value gets its own number, so a swapped key or array index
        // shows up as a wrong text below.
        values.reference[axis] = 10.0 + axis;
        values.measured[axis] = 20.0 + axis;
        // Steps of 0.125 are exact in binary, which is why the factors 0.5, 0.625, 0.75 and 0.875
        // can be compared with EXPECT_EQ.
        values.factor[axis] = 0.5 + axis * 0.125;
    }
    values.useCompEntry = true;
    ASSERT_TRUE(StoreScaleSetupValues(values));

    EXPECT_EQ(g_axisScaleX, 0.5);
    EXPECT_EQ(g_axisScaleY, 0.625);
    EXPECT_EQ(g_axisScaleZ, 0.75);
    EXPECT_EQ(g_axisScaleA, 0.875);
    EXPECT_EQ(GetProfileString("COMP SETTINGS", "X Axis Reference Length"), "10.0000000000");
    EXPECT_EQ(GetProfileString("COMP SETTINGS", "Y Axis Reference Length"), "11.0000000000");
    EXPECT_EQ(GetProfileString("COMP SETTINGS", "Z Axis Reference Length"), "12.0000000000");
    EXPECT_EQ(GetProfileString("COMP SETTINGS", "A Axis Reference Length"), "13.0000000000");
    EXPECT_EQ(GetProfileString("COMP SETTINGS", "X Axis Measured Length"), "20.0000000000");
    EXPECT_EQ(GetProfileString("COMP SETTINGS", "A Axis Measured Length"), "23.0000000000");
    EXPECT_EQ(GetProfileString("COMP SETTINGS", "Z Axis Liner Error Comp"), "0.7500000000");
    EXPECT_EQ(GetProfileString("COMP SETTINGS", "Use Comp Entry"), "1");

    // The profile still holds 0.5 for X at this point; setting the globals to 1.0 makes it visible
    // which of the two sources the load uses.
    g_axisScaleX = g_axisScaleY = g_axisScaleZ = g_axisScaleA = 1.0;
    const SScaleSetupValues loaded = LoadScaleSetupValues();
    EXPECT_EQ(loaded.reference[kScaleY], 11.0);
    EXPECT_EQ(loaded.measured[kScaleZ], 22.0);
    EXPECT_EQ(loaded.factor[kScaleX], 1.0);  // the factors come from those in force
    EXPECT_TRUE(loaded.useCompEntry);
}
