// The measuring codes are the settings object's codes under their measuring names.
#include "model/measure_globals.h"

#include "model/global_data.h"
#include "model/globals.h"

#include <gtest/gtest.h>

TEST(MeasureGlobalsTest, NamesShareTheSettingsObjectsCodes)
{
    ResetProgramGlobals();
    g_planeCode = '2';
    g_probeDirection = '1';
    g_lineAxisCode = '8';
    g_insideFeature = false;
    EXPECT_EQ(g_workPlaneCode, '2');
    EXPECT_EQ(g_directionCode, '1');
    EXPECT_EQ(g_secondPlaneCode, '8');
    EXPECT_FALSE(g_circleInside);
}

TEST(MeasureGlobalsTest, ResetRestoresTheStartValues)
{
    g_planeCode = '2';
    g_constructCount = 4;
    g_lastFormError = 0.5;
    ResetProgramGlobals();
    EXPECT_EQ(g_planeCode, g_globalData.m_workPlaneCode);
    EXPECT_EQ(g_globalData.m_workPlaneCode, CGlobalData().m_workPlaneCode);
    EXPECT_EQ(g_constructCount, 0);
    EXPECT_EQ(g_lastFormError, 0.0);
}
