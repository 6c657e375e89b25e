// The profile evaluation of a program's 3-D points against the CAD model: for each point,
// a whisker from the nearest model point along the point's deviation (less the probe
// offset), magnified, and whether the deviation lies outside the tolerance.
#pragma once
#include "graphics/feature_glyphs.h"
#include "model/vec3.h"

#include <functional>
#include <vector>

class MainObject;

struct ProfileWhiskerSettings {
    double whiskerLength = 100.0;   ///< percent of the deviation drawn
    double plusTolerance = 0.002;   ///< inches
    double minusTolerance = -0.002; ///< inches
    double probeOffset = 0.0;       ///< inches; in place of the tip radius when manual
    bool manualOffset = false;
};

struct ProfileWhisker {
    Vec3 start; ///< on the model
    Vec3 end;
    double deviation = 0.0; ///< signed: positive away from the model
    bool outOfTolerance = false;
};

/// The tip radius of a probe number.
using TipRadiusFn = std::function<double(int probe)>;

/// One whisker for every nearest model point of every 3-D point (plane code '5' or 'D').
[[nodiscard]] std::vector<ProfileWhisker> ComputeProfileWhiskers(const MainObject& program,
                                                                 const ProfileWhiskerSettings& settings,
                                                                 const NearestCadFn& nearest,
                                                                 const TipRadiusFn& tipRadius);
