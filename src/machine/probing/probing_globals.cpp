/*
 * Defines the shared probing values and registers their reset, so that a program-wide reset clears
 * them too.
 */
#include "machine/probing/probing_globals.h"

#include "platform/global_resets.h"

double g_reportedRotaryAngle = 0.0;
bool g_qualificationCompleted = false;

void ResetProbingGlobals()
{
    g_reportedRotaryAngle = 0.0;
    g_qualificationCompleted = false;
}

[[maybe_unused]] static const bool kResetRegistered =
    RegisterGlobalReset(3, "machine probing", &ResetProbingGlobals);
