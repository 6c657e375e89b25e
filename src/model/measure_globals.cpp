#include "model/measure_globals.h"

#include "model/global_data.h"
#include "platform/global_resets.h"

bool& g_tolerancingOn = g_globalData.m_toleranceMode;

int g_formErrorDialogOpen = 0;

void ResetMeasureGlobals()
{
    g_formErrorDialogOpen = 0;
    g_tolerancingOn = false;
}

[[maybe_unused]] static const bool kResetRegistered =
    RegisterGlobalReset(1, "model measure state", &ResetMeasureGlobals);
