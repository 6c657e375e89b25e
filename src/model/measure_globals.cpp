/*
 * Keeps the form error dialog's flag and registers the function that clears it as a global reset.
 */
#include "model/measure_globals.h"

#include "model/global_data.h"
#include "platform/global_resets.h"


int g_formErrorDialogOpen = 0;

void ResetMeasureGlobals()
{
    g_formErrorDialogOpen = 0;
}

[[maybe_unused]] static const bool kResetRegistered =
    RegisterGlobalReset(1, "model measure state", &ResetMeasureGlobals);
