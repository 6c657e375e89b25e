/*
 * Holds the results list's line counter and dump switch, and registers their reset during static
 * initialization.
 */
#include "results/result_globals.h"

#include "platform/global_resets.h"

int g_resultLineCounter = 0;
bool g_featureListDump = false;

void ResetResultGlobals()
{
    g_resultLineCounter = 0;
    g_featureListDump = false;
}

[[maybe_unused]] static const bool kResetRegistered =
    RegisterGlobalReset(4, "results", &ResetResultGlobals);
