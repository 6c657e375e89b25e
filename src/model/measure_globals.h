// Program-wide state of the feature being measured. The two codes are members of the
// settings object (`g_globalData`) under the one name the program uses for each.
#pragma once

/// Working-plane or direction code of the next line, plane or circle ('2' XY, '4' ZX,
/// '6' YZ, 'A'..'C', '5' 3-D ...): `m_workPlaneCode`; '3' once the settings are loaded.
extern char& g_planeCode;
/// Approach direction of the hits ('1' -Y, '2' -Z, '4' -X, '6' +X, '8' +Z, '9' +Y, '5'
/// 3-D), stored as a feature's axis code: `m_directionCode`; '5' once the settings are loaded.
extern char& g_probeDirection;

/// Direction code of the second line of the two-line commands; '5' at start.
extern char g_secondProbeDirection;
/// Non-zero while the "Out of Form Error" dialog is up.
extern int g_formErrorDialogOpen;
/// Tolerancing switched on (the Tolerance on/off command, "SYSTEM SETTINGS"/"Tol"); a run
/// sets it per feature to whether the feature has tolerances. The settings object's
/// tolerance mode under the name the tolerancing code uses: one switch, not two.
extern bool& g_tolerancingOn;

/// The values that are not members of the settings object back to their start (the
/// settings object's own reset covers the aliases).
void ResetMeasureGlobals();
