#include "model/measure_globals.h"

char g_planeCode = '3';
char g_probeDirection = '5';
char g_secondProbeDirection = '5';
char g_lineAxisCode = 0;
int g_insideFeature = 1;
int g_radiusSize = 0;
double g_lastFormError = 0.0;
int g_constructCount = 0;
int g_formErrorDialogOpen = 0;

void ResetMeasureGlobals()
{
    g_planeCode = '3';
    g_probeDirection = '5';
    g_secondProbeDirection = '5';
    g_lineAxisCode = 0;
    g_insideFeature = 1;
    g_radiusSize = 0;
    g_lastFormError = 0.0;
    g_constructCount = 0;
    g_formErrorDialogOpen = 0;
}
