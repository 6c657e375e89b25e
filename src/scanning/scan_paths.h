// Scan paths from taught boundaries: a serpentine grid inside four corners or inside a
// circle, points along a line, and the exclusion zones that trim a path. Pure functions on
// points; lengths in inches, bearings in degrees. A path is an ordered list of surface
// points in machine coordinates.
#pragma once
#include "model/vec3.h"
#include "scanning/scan_frame.h"

#include <array>
#include <optional>
#include <span>
#include <vector>

/// Bearing of a vector in the X/Y plane: 0 along +Y, 90 along +X, clockwise seen from +Z,
/// in [0, 360). A vector shorter than 1e-7 in X/Y has bearing 0.
[[nodiscard]] double Bearing(Vec3 d);

/// Four taught corners, ordered by bearing about their centroid (for a rectangle seen from
/// +Z: 0 upper right, 1 lower right, 2 lower left, 3 upper left), with the edge bearings of
/// the wedge test. Everything in the PCS the corners were taught in.
struct FourCornerArea {
    std::array<Vec3, 4> corners{};
    Vec3 centroid;
    double level = 0.0;     ///< the centroid's Z: the scan level
    double bearing03 = 0.0; ///< from corner 0 to corner 3
    double bearing01 = 0.0; ///< from corner 0 to corner 1
    double bearing23 = 0.0; ///< from corner 2 to corner 3; 271 or more counts as negative
    double bearing21 = 0.0; ///< from corner 2 to corner 1
};

/// The area of exactly four points (PCS); nothing for any other count.
[[nodiscard]] std::optional<FourCornerArea> OrderFourCorners(std::span<const Vec3> pcsPoints);
/// Whether the X/Y of a PCS point lies in both corner wedges of the area; `widen` opens
/// every limit by that many degrees (0 for the stored limits).
[[nodiscard]] bool InsideFourCorners(const FourCornerArea& area, Vec3 pcsPoint, double widen);

/// The serpentine grid of spacing `grid` inside the area (limits widened by 0.001 degree),
/// at the area's level, rows along the PCS Y axis stepping down X. Machine coordinates.
/// Empty for a spacing that is not positive.
[[nodiscard]] std::vector<Vec3> BuildBoundaryGrid(const FourCornerArea& area, double grid, const ScanFrame& frame);
/// The serpentine grid inside the circle of `radius` about `centre` (machine), aligned with
/// the machine's X and Y at the centre's Z; points at exactly the radius are kept. Empty
/// for a spacing or radius that is not positive.
[[nodiscard]] std::vector<Vec3> BuildRadialGrid(Vec3 centre, double radius, double grid);
/// Points every `grid` from end 0 towards end 1 (PCS), the second end never included,
/// in machine coordinates. Coincident ends or a spacing that is not positive give none.
[[nodiscard]] std::vector<Vec3> BuildLinearPath(Vec3 end0, Vec3 end1, double grid, const ScanFrame& frame);

/// The probing direction of a linear scan, by its label id.
enum class LinearDirection { kNone = 0, kPlusX = 1447, kMinusX = 1448, kPlusY = 1449, kMinusY = 1450 };
/// The stand-off side of a linear scan: `reach` (tip radius + stand-off) against the
/// probing direction; zero for kNone.
[[nodiscard]] Vec3 LinearScanOffset(LinearDirection direction, double reach);

/// Counts (countOnly) or removes the path points (machine) that lie inside the four-corner
/// zone (PCS, limits as stored: points on its edges go). Returns the count, or the points
/// left after removal.
int ExcludeBoxPoints(std::vector<Vec3>& path, const FourCornerArea& zone, const ScanFrame& frame, bool countOnly);
/// As ExcludeBoxPoints for the circle about `centre` (machine X/Y): points strictly inside
/// the radius go, points at exactly the radius stay.
int ExcludeCirclePoints(std::vector<Vec3>& path, Vec3 centre, double radius, bool countOnly);

/// The clipping plane's Z from the machine Z of the touch that teaches it.
[[nodiscard]] constexpr double ClipZFromTouch(double touchZ) { return touchZ + 0.005; }
