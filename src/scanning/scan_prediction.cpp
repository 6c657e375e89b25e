/*
 * Extrapolates the next probing target from the last one or two hits. What point 0 stores is
 * needed at point 1, so one predictor serves one scan, called in point order.
 */
#include "scanning/scan_prediction.h"

#include <algorithm>

double DepthPredictor::Predict(int index, double plannedZ, std::span<const Vec3> hits, double grid, double centreShift)
{
    if (index <= 0 || hits.empty()) {
        // Holds a height, not a step, until the call for point 1 subtracts it from the first hit.
        m_step = plannedZ + centreShift;
        return plannedZ;
    }
    const Vec3& last = hits.back();
    if (index == 1 || hits.size() < 2) {
        m_step = last.z - m_step;
        return last.z + m_step;
    }
    const Vec3& before = hits[hits.size() - 2];
    m_step = std::clamp(last.z - before.z, -grid, grid);
    return last.z + m_step;
}

double ReachPredictor::Predict(int index, double planned, std::span<const Vec3> hits, int axis, int sign, double grid,
                              double centreShift)
{
    const auto a = static_cast<std::size_t>(axis);
    if (index <= 0 || hits.empty()) {
        m_first = planned + centreShift;
        m_step = 0.0;
        return planned;
    }
    const Vec3& last = hits.back();
    if (index == 1 || hits.size() < 2) {
        m_step = last[a] - m_first;
        return last[a] + m_step;
    }
    double d = last[a] - hits[hits.size() - 2][a];
    // With grid 0.1 and sign +1 a step of 0.2 becomes 0.05, while -0.2 passes unchanged.
    d = sign > 0 ? std::min(d, grid / 2.0) : std::max(d, -grid / 2.0);
    m_step = d;
    return last[a] + d;
}
