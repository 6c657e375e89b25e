// The rack set-up's frame from its measurements: a plane on the front face of the centre
// block gives the primary axis, a line under the two end blocks the alignment, a point
// under the centre block and the middle of bay 1's side walls the origin, and the rack's
// own offsets (from those faces to bay 1's seat) complete it. Machine coordinates, inches.
#pragma once
#include "machine/rack/rack_settings.h"

#include <optional>
#include <string>
#include <vector>

/// What the operator probed with the set-up stylus: ball centres as reported, and the
/// probing direction codes ('1' -Y, '2' -Z, '4' -X, '6' +X, '8' +Z, '9' +Y).
struct RackSetupData {
    std::vector<Vec3> plane;  ///< four or more points on the front face of the centre block
    char planeDirection = 0;
    Vec3 line[2];             ///< one point under each end block
    char lineDirection = 0;   ///< also the direction of the docking point
    Vec3 docking;             ///< under the centre block
    Vec3 bay[2];              ///< one point on each side wall inside bay 1
    double tipRadius = 0.0;
};

/// A program step the set-up records, by its recording code: the primary axis, the
/// alignment, an origin with its axis mask (1 x, 2 y, 4 z), the frame complete (value 401).
struct RackStep {
    int subId = 0;
    int value = 0;
    friend bool operator==(const RackStep&, const RackStep&) = default;
};

/// The origin step's record for an axis mask; none outside 1 to 7.
[[nodiscard]] std::optional<RackStep> RackOriginStep(int axisMask);

struct RackSetupResult {
    RackFrame frame;
    int primaryAxis = -1;            ///< 0 x, 1 y, 2 z
    std::vector<RackStep> steps;     ///< in the order the set-up made them
};

/// The frame of a rack of that type, or none with the reason in `error` (too few plane
/// points, a direction code that is not one of the six, points that fix no alignment).
[[nodiscard]] std::optional<RackSetupResult> ComputeRackSetup(RackType type, const RackSetupData& data,
                                                              std::string& error);
