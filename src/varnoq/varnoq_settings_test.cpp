/*
 * Checks what VarnoqSettings makes of an empty profile, of unusable stored values and of its own
 * saved ones. Each test works on a fresh temporary profile folder, so neither the user's settings
 * nor another test's can show through. The fixture switches program and folder before a test and
 * sets both again afterwards, as they are shared by the whole process.
 */
#include "varnoq/varnoq_settings.h"

#include "platform/profile.h"
#include "varnoq/varnoq_profile.h"
#include "support/test_paths.h"

#include <gtest/gtest.h>

class VarnoqSettingsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        UseVarnoqProfile();
        SetProfileFolder(testsupport::MakeTempDir("varnoq_settings"));
    }
    void TearDown() override
    {
        SetProfileFolder("");
        // Other tests in the same program count on this name.
        SetProfileProgram("Kalvex");
    }
};

TEST_F(VarnoqSettingsTest, DefaultsWhenNothingIsStored)
{
    VarnoqSettings s;
    s.Load();
    EXPECT_EQ(s.chart.precision, 4);
    EXPECT_EQ(s.chart.sigmaLimit, 3);
    EXPECT_FALSE(s.chart.threeControlLevels);
    EXPECT_FALSE(s.useLimitsTests);
    EXPECT_TRUE(s.showGraphBars);
    EXPECT_FALSE(s.andComparison);
    EXPECT_EQ(s.currentChart, chart_id::kXBar);
    EXPECT_EQ(s.chart.histogramCells, 10);
    EXPECT_EQ(s.chart.movingWindow, 3);
}

TEST_F(VarnoqSettingsTest, StoredValuesOutOfRange)
{
    struct Case {
        const char* key;
        int stored;
    };
    // 7 and 201 lie just past their limits of 6 and 200. The window of 4 is in range but even, and
    // 105 names no chart.
    const Case cases[] = {{"Prec", 7}, {"Sigma Limits", 5}, {"Histogram Cnt", 201}, {"Moving Average Lookback", 4},
                          {"Current Chart", 105}, {"Show Bars", -1}};
    for (const Case& c : cases)
        ASSERT_TRUE(WriteProfileInt("Varnoq", c.key, c.stored));
    VarnoqSettings s;
    s.Load();
    EXPECT_EQ(s.chart.precision, 3) << "a precision outside 2..6 becomes 3";
    EXPECT_EQ(s.chart.sigmaLimit, 6) << "anything but 3 means 6";
    EXPECT_EQ(s.chart.histogramCells, 10);
    EXPECT_EQ(s.chart.movingWindow, 3) << "the window must be odd";
    EXPECT_EQ(s.currentChart, chart_id::kXBar);
    EXPECT_TRUE(s.showGraphBars) << "-1 stands for the default";
}

TEST_F(VarnoqSettingsTest, SaveAndLoadAgain)
{
    // Three fields are flipped from false to true and one from true to false, so a key that was
    // not written would show as its default after the second Load.
    VarnoqSettings s;
    s.Load();
    s.chart.precision = 5;
    s.chart.sigmaLimit = 6;
    s.andComparison = true;
    s.chart.threeControlLevels = true;
    s.useLimitsTests = true;
    s.showGraphBars = false;
    ASSERT_TRUE(s.Save());
    VarnoqSettings back;
    back.Load();
    EXPECT_EQ(back.chart.precision, 5);
    EXPECT_EQ(back.chart.sigmaLimit, 6);
    EXPECT_TRUE(back.andComparison);
    EXPECT_TRUE(back.chart.threeControlLevels);
    EXPECT_TRUE(back.useLimitsTests);
    EXPECT_FALSE(back.showGraphBars);
    // The default of -1 tells a stored 0 from a missing entry.
    EXPECT_EQ(GetProfileInt("Varnoq", "Show Bars", -1), 0);
}
