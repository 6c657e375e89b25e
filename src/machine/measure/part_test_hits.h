// The Test key on the simulated machine: the readings of a measure command come from the
// part on the table (its face of the command's kind nearest the probe), not from a table.
#pragma once
#include "machine/measure/hit_simulator.h"

class CJostrelControl;

/// The press for a measure command (point, line, circle, plane, sphere, cylinder, cone and
/// their multi-point forms) with `count` hits taken on the part; empty readings when the
/// control is not the simulated machine, it has no part, the command measures no face, or
/// the part has no face of that kind.
[[nodiscard]] SSimulatedPress PartTestPress(CJostrelControl* control, int command, int count);
