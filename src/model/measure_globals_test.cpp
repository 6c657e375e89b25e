// The measuring codes start as the settings loader leaves them, and the reset restores them.
#include "model/measure_globals.h"

#include "model/globals.h"

#include <gtest/gtest.h>

TEST(MeasureGlobalsTest, ResetRestoresTheStartCodes)
{
    g_planeCode = '2';
    g_probeDirection = '1';
    g_lineAxisCode = '8';
    g_insideFeature = 0;
    g_constructCount = 4;
    ResetProgramGlobals();
    EXPECT_EQ(g_planeCode, '3');
    EXPECT_EQ(g_probeDirection, '5');
    EXPECT_EQ(g_lineAxisCode, 0);
    EXPECT_EQ(g_insideFeature, 1);
    EXPECT_EQ(g_constructCount, 0);
}
