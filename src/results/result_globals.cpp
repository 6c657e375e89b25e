#include "results/result_globals.h"

int g_resultLineCounter = 0;
bool g_featureListDump = false;

void ResetResultGlobals()
{
    g_resultLineCounter = 0;
    g_featureListDump = false;
}
