// The measuring codes are the settings object's codes under their measuring names.
#include "model/measure_globals.h"

#include "model/global_data.h"
#include "model/globals.h"

#include <gtest/gtest.h>

TEST(MeasureGlobalsTest, NamesAreTheSettingsObjectsCodes)
{
    ResetProgramGlobals();
    EXPECT_EQ(&g_planeCode, &g_globalData.m_workPlaneCode);
    g_planeCode = '2';
    EXPECT_EQ(g_globalData.m_workPlaneCode, '2');
}

TEST(MeasureGlobalsTest, ResetRestoresTheStartValues)
{
    g_planeCode = '2';
    ResetProgramGlobals();
    EXPECT_EQ(g_planeCode, g_globalData.m_workPlaneCode);
    EXPECT_EQ(g_globalData.m_workPlaneCode, CGlobalData().m_workPlaneCode);
}
