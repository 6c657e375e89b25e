// Program-wide state of the feature being measured: the direction and plane codes that
// the measure commands set and the feature computations read and store.
#pragma once

/// Working-plane or direction code of the next line, plane or circle ('2' XY, '4' ZX,
/// '6' YZ, 'A'..'C', '5' 3-D ...); '3' at start.
extern char g_planeCode;
/// Approach direction of the hits: '1' -Y, '2' -Z, '4' -X, '6' +X, '8' +Z, '9' +Y, '5' 3-D;
/// '5' at start.
extern char g_probeDirection;
/// Direction code of the second line of the two-line commands; '5' at start.
extern char g_secondProbeDirection;
/// Axis whose pierce point the next line or plane reports: '6' X, '9' Y, '8' Z; 0 none.
extern char g_lineAxisCode;
/// Non-zero when the feature being measured is internal (a bore); 1 at start.
extern int g_insideFeature;
/// Non-zero when circles report their radius rather than their diameter; 0 at start.
extern int g_radiusSize;
/// Form error of the last feature that exceeded the limit, display units.
extern double g_lastFormError;
/// Number of source features of the construction in progress.
extern int g_constructCount;
/// Non-zero while the "Out of Form Error" dialog is up.
extern int g_formErrorDialogOpen;

/// Every value above back to its start.
void ResetMeasureGlobals();
