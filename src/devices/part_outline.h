// The wire outline of a simulated part: the edges that let an operator see the part's
// shape and where its faces are, in the frame of the part's file (inches). Unbounded
// faces (the machine table) have no edges and are left out.
#pragma once
#include "devices/sim_vector.h"

#include <vector>

class CSimulatedPart;

using SimPolyline = std::vector<SSimVector>;

/// Each bounded primitive as closed loops (rectangles, discs, the rims of cylinders and
/// cones, three great circles of a sphere) and the straight lines along the side of a
/// cylinder or cone; circles have `segments` chords (at least 8).
[[nodiscard]] std::vector<SimPolyline> PartOutline(const CSimulatedPart& part, int segments = 48);
