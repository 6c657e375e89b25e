// The coordinate-system table and the scalar program-wide globals, with their start
// values, and the reset that puts every program-wide global back to its start.
#pragma once
#include "model/view_tp.h"
#include "platform/global_resets.h"  // ResetProgramGlobals, which resets the globals below

#include <cstdint>

class CObList;

/// Entries 0 (the machine) to 404; 1 to 399 are part coordinate systems, above 399 internal.
inline constexpr int kPcsTableSize = 405;
/// The highest PCS number a creation may reach.
inline constexpr std::int16_t kMaxPcsNumber = 399;

extern view_tp g_pcsTable[kPcsTableSize];

extern std::int16_t g_currentPcs;     ///< PCS of new features; 0 at start
extern std::int16_t g_activePcs;      ///< PCS most recently created or recalled
extern std::int16_t g_maxPcs;         ///< highest PCS number in use; 1 at start
extern std::int16_t g_pcsSerial;      ///< PCS serial counter
extern std::int16_t g_insertSavedPcs; ///< `g_currentPcs` saved by a feature insertion; -1 none
extern double g_machinePosition[3];       ///< probe position, machine coordinates, inches

/// Raises `g_maxPcs` by one for a new PCS, holding it at 399; returns the new value.
std::int16_t RaiseMaxPcs();

