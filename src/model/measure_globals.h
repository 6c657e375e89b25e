// Program-wide state of the feature being measured.
#pragma once

/// Non-zero while the "Out of Form Error" dialog is up.
extern int g_formErrorDialogOpen;

/// The values that are not members of the settings object back to their start (the
/// settings object's own reset covers the aliases).
void ResetMeasureGlobals();
