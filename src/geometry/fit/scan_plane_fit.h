// Re-fit of a scan plane from the feature's own hits: the boundary planes of a scan
// ("Upper Boundary Plane" 515, "Lower Boundary Plane" 516) and "Convert to Plane" (588).
#pragma once
#include "geometry/fit/fit_status.h"
#include "model/feature_subtypes.h"

class ent_tp;

/// For subtypes 515, 516 and 588: fits a plane to the feature's hits (machine coordinates)
/// and moves it to the highest hit (515), the lowest (516) or leaves it (588). A feature
/// fitted through features ('F') takes the fitted point and normal; any other keeps its
/// normal and has its point moved by the offset along the fitted normal. The plane block
/// is in machine coordinates, the location the same point in the record's PCS.
/// Fitted when done or when the subtype is another; TooFewPoints without hits.
[[nodiscard]] FitStatus FitScanPlane(ent_tp& feature);
