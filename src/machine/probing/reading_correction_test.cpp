/*
 * Checks the unit conversion, the rotary turn and the list of qualification commands, each with a
 * case that must change or match and one that must not.
 */
#include "machine/probing/reading_correction.h"

#include "model/globals.h"
#include "model/wcs_tp.h"

#include <gtest/gtest.h>

TEST(ReadingCorrectionTest, MetricControllerReadingsBecomeInches)
{
    double point[3] = {25.4, -50.8, 0.0};
    ConvertControllerUnits(point, true);
    EXPECT_DOUBLE_EQ(point[0], 1.0);
    EXPECT_DOUBLE_EQ(point[1], -2.0);
    EXPECT_EQ(point[2], 0.0);

    double inches[3] = {25.4, 1.0, 2.0};
    ConvertControllerUnits(inches, false);
    EXPECT_EQ(inches[0], 25.4);
}

TEST(ReadingCorrectionTest, TurnsAboutTheActiveRotarySystemOnly)
{
    ResetProgramGlobals();
    // Rotary axis: the Z row through (1, 0, 0).
    wcs_tp rotary;
    rotary.m_axis = 2;
    rotary.m_origin[0] = 1.0;
    Pcs().UseRotary(rotary);
    double point[3] = {2.0, 0.0, 5.0};
    ApplyRotaryWorkSystem(point, 90.0);
    EXPECT_EQ(point[0], 2.0);  // inactive: untouched
    EXPECT_EQ(point[1], 0.0);

    // The same point now turns: (2, 0) lies at (1, 0) from the axis through x = 1, a quarter turn
    // makes that (0, 1), and adding the origin back gives (1, 1). Z lies along the axis and stays
    // 5.
    rotary.m_active = 1;
    Pcs().UseRotary(rotary);
    ApplyRotaryWorkSystem(point, 90.0);
    // A quarter turn right-handed about +Z takes +X to +Y.
    EXPECT_NEAR(point[0], 1.0, 1e-12);
    EXPECT_NEAR(point[1], 1.0, 1e-12);
    EXPECT_NEAR(point[2], 5.0, 1e-12);
    // The rotary system is program-wide and would otherwise stay active for later tests.
    ResetProgramGlobals();
}

TEST(ReadingCorrectionTest, KnowsTheQualificationCommands)
{
    for (int command : {145, 278, 320, 321, 543, 577, 1483, 10015, 10020, 10026})
        EXPECT_TRUE(IsQualificationCommand(command)) << command;
    // 10014 and 10027 lie just outside the range, and 1484 just after a listed command.
    for (int command : {0, 10014, 10027, 10050, 10058, 1484})
        EXPECT_FALSE(IsQualificationCommand(command)) << command;
}
