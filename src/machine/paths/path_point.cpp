/*
 * Picks the measured positions out of a probing path, dropping interim and stand-off points.
 */
#include "machine/paths/path_point.h"

std::vector<Vec3> MeasuredPositions(const PathPoints& path)
{
    std::vector<Vec3> measured;
    for (const PathPoint& p : path)
        if (p.type == PathPointType::Measured)
            measured.push_back(p.position);
    return measured;
}
