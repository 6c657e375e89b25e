// The program-wide run-time settings that the settings loader fills from the application
// profile and that live outside the settings object: tolerance presets and precisions,
// axis scale factors and a few limits.
// Lengths in inches; preset angles in degrees.
#pragma once
#include <cstdint>

/// Number of tolerance presets.
inline constexpr int kTolerancePresets = 5;

extern int g_dateFormat;                 ///< 1: day first in date texts
extern double g_multipointErrorLimit;    ///< form error above which a re-measure is offered
extern double g_ipGeneration;            ///< IP generation zone, at least 0.01
extern double g_positionalTol;           ///< default positional tolerance
extern double g_resultValueLimit;        ///< results at or above this size print "EXCEEDS LIMIT"

extern double g_tolPlusX[kTolerancePresets];
extern double g_tolMinusX[kTolerancePresets];
extern double g_tolPlusY[kTolerancePresets];
extern double g_tolMinusY[kTolerancePresets];
extern double g_tolPlusZ[kTolerancePresets];
extern double g_tolMinusZ[kTolerancePresets];
extern double g_tolPlusDiameter[kTolerancePresets];
extern double g_tolMinusDiameter[kTolerancePresets];
extern double g_tolPlusRadial[kTolerancePresets];
extern double g_tolMinusRadial[kTolerancePresets];
extern double g_tolPlusAngle[kTolerancePresets];   ///< degrees
extern double g_tolMinusAngle[kTolerancePresets];  ///< degrees
extern double g_vordelTol[kTolerancePresets];
extern int g_metricPrecision[kTolerancePresets];
extern int g_inchPrecision[kTolerancePresets];
extern int g_anglePrecision[kTolerancePresets];

extern double g_axisScaleX;              ///< linear error factors of the axes
extern double g_axisScaleY;
extern double g_axisScaleZ;
extern double g_axisScaleA;

/// The graphic window's display mode; stored with every new feature's view and
/// restored from the coordinate-system steps of older programs.
extern std::int16_t g_graphicDisplayMode;

/// Puts every value above back to its start value (0, as a program-wide variable starts).
void ResetSettingsGlobals();
