// Program-wide state of the machine link that the probe-hit and position events keep:
// the rotary angle reported last (where the machine stands is `g_machinePosition`,
// model/globals.h; whether a run drives the machine is the run context's). Used from the
// user-interface thread only.
#pragma once

/// The rotary-table angle of the last position event, degrees.
extern double g_reportedRotaryAngle;
/// Set while a qualification completed in the current feature completion, so that the
/// hits-to-go display keeps what the qualification showed.
extern bool g_qualificationCompleted;

/// Every value above back to its start (zero).
void ResetProbingGlobals();
