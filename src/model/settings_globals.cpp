/*
 * Holds the storage for the shared settings and one function that sets all of it to zero. A static
 * initialiser hands that function to the reset registry before main starts, so nothing here calls
 * it directly.
 */
#include "model/settings_globals.h"

#include "platform/global_resets.h"

#include <algorithm>

int g_dateFormat;
double g_multipointErrorLimit;
double g_ipGeneration;
double g_positionalTol;
double g_resultValueLimit;

double g_tolPlusX[kTolerancePresets];
double g_tolMinusX[kTolerancePresets];
double g_tolPlusY[kTolerancePresets];
double g_tolMinusY[kTolerancePresets];
double g_tolPlusZ[kTolerancePresets];
double g_tolMinusZ[kTolerancePresets];
double g_tolPlusDiameter[kTolerancePresets];
double g_tolMinusDiameter[kTolerancePresets];
double g_tolPlusRadial[kTolerancePresets];
double g_tolMinusRadial[kTolerancePresets];
double g_tolPlusAngle[kTolerancePresets];
double g_tolMinusAngle[kTolerancePresets];
double g_vordelTol[kTolerancePresets];
int g_metricPrecision[kTolerancePresets];
int g_inchPrecision[kTolerancePresets];
int g_anglePrecision[kTolerancePresets];

double g_axisScaleX;
double g_axisScaleY;
double g_axisScaleZ;
double g_axisScaleA;

std::int16_t g_graphicDisplayMode;

void ResetSettingsGlobals()
{
    g_dateFormat = 0;
    g_multipointErrorLimit = g_ipGeneration = g_positionalTol = g_resultValueLimit = 0.0;
    // In the braced list the array names decay to pointers and lose their length, so each fill
    // relies on the table having exactly kTolerancePresets elements. A table left out of this list
    // or the next keeps its old values over a reset.
    for (double* table : {g_tolPlusX, g_tolMinusX, g_tolPlusY, g_tolMinusY, g_tolPlusZ, g_tolMinusZ,
                          g_tolPlusDiameter, g_tolMinusDiameter, g_tolPlusRadial, g_tolMinusRadial, g_tolPlusAngle,
                          g_tolMinusAngle, g_vordelTol})
        std::fill(table, table + kTolerancePresets, 0.0);
    for (int* table : {g_metricPrecision, g_inchPrecision, g_anglePrecision})
        std::fill(table, table + kTolerancePresets, 0);
    g_axisScaleX = g_axisScaleY = g_axisScaleZ = g_axisScaleA = 0.0;
    g_graphicDisplayMode = 0;
}

// The initialiser is wanted for its side effect, the registration. Nothing reads the constant,
// hence maybe_unused.
[[maybe_unused]] static const bool kResetRegistered =
    RegisterGlobalReset(1, "model settings", &ResetSettingsGlobals);
