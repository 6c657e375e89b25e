// The coordinate systems (Pcs()) and the scalar program-wide globals, with their start
// values, and the reset that puts every program-wide global back to its start.
#pragma once
#include "model/coordinate_systems.h"
#include "model/view_tp.h"
#include "platform/global_resets.h"  // ResetProgramGlobals, which resets the globals below

#include <cstdint>

class CObList;

extern double g_machinePosition[3];       ///< probe position, machine coordinates, inches

