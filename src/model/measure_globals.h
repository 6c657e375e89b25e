// Program-wide state of the feature being measured. The plane code is a member of the
// settings object (`g_globalData`) under the name the measuring code uses.
#pragma once

/// Working-plane or direction code of the next line, plane or circle ('2' XY, '4' ZX,
/// '6' YZ, 'A'..'C', '5' 3-D ...): `m_workPlaneCode`; '3' once the settings are loaded.
extern char& g_planeCode;

/// Non-zero while the "Out of Form Error" dialog is up.
extern int g_formErrorDialogOpen;
/// Tolerancing switched on (the Tolerance on/off command, "SYSTEM SETTINGS"/"Tol"); a run
/// sets it per feature to whether the feature has tolerances. The settings object's
/// tolerance mode under the name the tolerancing code uses: one switch, not two.
extern bool& g_tolerancingOn;

/// The values that are not members of the settings object back to their start (the
/// settings object's own reset covers the aliases).
void ResetMeasureGlobals();
