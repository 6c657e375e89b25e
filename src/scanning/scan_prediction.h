// Where the next scan point is probed: the surface height along the path changes, so each
// point's depth (grid scans, along Z) or reach (linear scans, along X or Y) follows the
// step between the last hits, limited so that one stray hit cannot throw the probe far.
#pragma once
#include "model/vec3.h"

#include <span>

/// The grid engine's memory between points.
class DepthPredictor {
public:
    /// The planned Z of path point `index` corrected by the hits (ball centres, machine,
    /// oldest first): point 0 keeps its plan; point 1 is the first hit plus the step the
    /// first hit made from the planned centre (the plan plus `centreShift`, the tip
    /// radius); later points the last hit plus the step between the last two hits, limited
    /// to [-grid, +grid].
    [[nodiscard]] double Predict(int index, double plannedZ, std::span<const Vec3> hits, double grid,
                                 double centreShift = 0.0);
    /// The step used by the last prediction (at index 0 the first planned Z).
    [[nodiscard]] double LastStep() const { return m_step; }

private:
    double m_step = 0.0;
};

/// The linear engine's memory between points; the axis is 0 (X) or 1 (Y).
class ReachPredictor {
public:
    /// The planned coordinate along the probing axis of point `index`, corrected as the
    /// grid depth is, but limited on one side only: for a probing direction towards + (sign
    /// +1) the step is at most grid/2, towards - (sign -1) at least -grid/2.
    [[nodiscard]] double Predict(int index, double planned, std::span<const Vec3> hits, int axis, int sign, double grid,
                                 double centreShift = 0.0);
    [[nodiscard]] double LastStep() const { return m_step; }

private:
    double m_first = 0.0;
    double m_step = 0.0;
};
