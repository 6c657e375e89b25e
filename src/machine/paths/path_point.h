// One point of a generated probing path, before it becomes a motion point of a feature's
// path: its type (as the motion point numbers them) and its position, inches.
#pragma once
#include "model/vec3.h"

#include <vector>

/// Point types as CPmacPt numbers them.
enum class PathPointType { Interim = 0, Measured = 1, StandOff = 2 };

struct PathPoint {
    PathPointType type = PathPointType::Interim;
    Vec3 position;
};

using PathPoints = std::vector<PathPoint>;

/// The measured points of the path, in order.
[[nodiscard]] std::vector<Vec3> MeasuredPositions(const PathPoints& path);
