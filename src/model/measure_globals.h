// Program-wide state of the feature being measured.
#pragma once

/// Non-zero while the "Out of Form Error" dialog is up.
extern int g_formErrorDialogOpen;
/// Tolerancing switched on (the Tolerance on/off command, "SYSTEM SETTINGS"/"Tol"); a run
/// sets it per feature to whether the feature has tolerances. The settings object's
/// tolerance mode under the name the tolerancing code uses: one switch, not two.
extern bool& g_tolerancingOn;

/// The values that are not members of the settings object back to their start (the
/// settings object's own reset covers the aliases).
void ResetMeasureGlobals();
