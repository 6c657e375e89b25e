/*
 * Works on the records of one laser line and steers the search for a surface. Counting and placing
 * share one validity test, x above kLaserValidAbove, and read at most kLaserLinePoints records; a
 * null array counts as empty. The filter works on a plain point list, while the search keeps its
 * state between calls until it succeeds or gives up.
 */
#include "machine/laser/laser_line.h"

#include <algorithm>

int CountValidLaserPoints(const SLaserPoint* points, int count)
{
    int valid = 0;
    for (int i = 0; points && i < count && i < kLaserLinePoints; ++i)
        valid += points[i].x > kLaserValidAbove ? 1 : 0;
    return valid;
}

SPlacedLaserLine PlaceLaserLine(const SLaserPoint* points, int count, Vec3 position)
{
    SPlacedLaserLine line;
    bool first = true;
    for (int i = 0; points && i < count && i < kLaserLinePoints; ++i) {
        const SLaserPoint& p = points[i];
        if (p.x <= kLaserValidAbove)
            continue;
        // The first valid record seeds both limits; otherwise the initial 0 would stay the minimum
        // for depths 3 and 5. Depths leave out the machine height.
        line.minDepth = first ? p.z : std::min(line.minDepth, p.z);
        line.maxDepth = first ? p.z : std::max(line.maxDepth, p.z);
        first = false;
        line.points.push_back({position.x + p.x, position.y, position.z + p.z});
    }
    return line;
}

std::vector<bool> FilterLaserLine(const std::vector<Vec3>& points)
{
    const std::size_t n = points.size();
    std::vector<bool> kept(n, false);
    for (std::size_t k = 0; k < n; ++k) {
        if (k == 0 || k + 1 == n) {
            kept[k] = true;
            continue;
        }
        const Vec3& before = points[k - 1];
        const Vec3& here = points[k];
        const Vec3& after = points[k + 1];
        kept[k] = after.x - before.x <= 0.003 && after.z - before.z <= 0.003 && after.z - here.z <= 0.01;
    }
    return kept;
}

bool CLaserZeroing::NextSearchHeight(double z, double& height)
{
    if (m_firstSearch) {
        m_base = z;
        m_moves = 0;
    }
    if (m_moves >= kMostSearchMoves) {
        Found();
        m_stepCount = 1;
        return false;
    }
    m_firstSearch = false;
    // A new search from z = 10 gives 10.5 to 12.0, then 10.0 down to 8.0, then 10.0 again: ten
    // moves.
    height = m_base + m_direction * kStep * m_stepCount;
    ++m_stepCount;
    if (m_stepCount > kStepsEachWay) {
        m_direction = -m_direction;
        m_stepCount = 0;
    }
    ++m_moves;
    return true;
}

void CLaserZeroing::Found()
{
    m_firstSearch = true;
    m_direction = 1;
    m_stepCount = 0;
    m_moves = 0;
}
