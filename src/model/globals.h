// The coordinate-system table and the scalar program-wide globals, with their start
// values, and the reset that puts every program-wide global back to its start.
#pragma once
#include "model/coordinate_systems.h"
#include "model/view_tp.h"
#include "platform/global_resets.h"  // ResetProgramGlobals, which resets the globals below

#include <cstdint>

class CObList;

extern view_tp g_pcsTable[kPcsTableSize];

extern double g_machinePosition[3];       ///< probe position, machine coordinates, inches

