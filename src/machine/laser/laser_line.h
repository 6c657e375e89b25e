// What the program makes of the laser scanner's lines, without a window: the valid points
// placed at the machine position, the points kept as hits, the search for the surface
// that centres the scanner window, and the steps of a raster scan.
#pragma once
#include "devices/laser_scanner.h"
#include "model/vec3.h"

#include <vector>

/// The number of valid records among the first `count`.
[[nodiscard]] int CountValidLaserPoints(const SLaserPoint* points, int count);

/// A line's valid records placed in machine coordinates, (P.x + x, P.y, P.z + z), with
/// the smallest and largest depth among them (both 0 when there is none).
struct SPlacedLaserLine {
    std::vector<Vec3> points;
    double minDepth = 0.0;
    double maxDepth = 0.0;
};
[[nodiscard]] SPlacedLaserLine PlaceLaserLine(const SLaserPoint* points, int count, Vec3 position);

/// Which points become hits: the first and the last always; an inner point k when, as
/// signed differences, x(k+1) - x(k-1) <= 0.003, z(k+1) - z(k-1) <= 0.003 and
/// z(k+1) - z(k) <= 0.01 (a rising step drops the point before it, a falling one keeps it).
[[nodiscard]] std::vector<bool> FilterLaserLine(const std::vector<Vec3>& points);

/// The search for a surface when the scanner window sees none: heights above and below
/// where the search began, 0.5 inch apart out to 2 inches, then the other way. It gives
/// up after one sweep each way rather than driving up and down for ever.
class CLaserZeroing {
public:
    static constexpr double kStep = 0.5;
    static constexpr int kStepsEachWay = 4;
    /// Moves of one search: up to 2 inches, back through the start, down 2 inches and back.
    static constexpr int kMostSearchMoves = 2 * (kStepsEachWay + 1);

    /// The window is empty at machine height z: the next height to look from, or false
    /// when the search has run its course (the state is then fresh again).
    bool NextSearchHeight(double z, double& height);
    /// The window saw the surface: the next search starts fresh, from where it is then.
    void Found();
    [[nodiscard]] bool IsSearching() const { return !m_firstSearch; }

private:
    bool m_firstSearch = true;
    int m_direction = 1;
    int m_stepCount = 1;
    int m_moves = 0;
    double m_base = 0.0;
};
