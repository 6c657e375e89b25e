/*
 * Defines the run's shared state; the initializers here and the assignments in the reset function
 * must keep the same values.
 */
#include "machine/run/run_globals.h"

#include "platform/global_resets.h"

ent_tp* g_pathFeature = nullptr;
double g_lastRotaryAngle = 0.0;
int g_pathTipNumber = -1;
int g_stylusChangeTip = 0;
bool g_runCompleted = false;
bool g_inLibraryBlock = false;

void ResetRunGlobals()
{
    g_pathFeature = nullptr;
    g_lastRotaryAngle = 0.0;
    g_pathTipNumber = -1;
    g_stylusChangeTip = 0;
    g_runCompleted = false;
    g_inLibraryBlock = false;
}

// The constant exists for its initializer, which registers the reset during static initialization.
[[maybe_unused]] static const bool kResetRegistered = RegisterGlobalReset(3, "machine run", &ResetRunGlobals);
