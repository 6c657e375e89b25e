// The geometry of a vector point: the approach code from its normal, the moves of a
// targeted point, and the search frame and touches that find an unknown normal. Plain
// functions on Vec3, inches; the caller converts between coordinate systems.
#pragma once
#include "model/vec3.h"

#include <array>
#include <optional>
#include <string>
#include <vector>

/// Index of the largest absolute component: X wins a tie with Y or Z, Y a tie with Z.
[[nodiscard]] int NormalDominantAxis(Vec3 v);

/// The approach code of the probe's travel, opposite to the normal (current PCS):
/// X '4' (component >= 0) or '6', Y '1' or '9', Z '2' or '8'.
[[nodiscard]] char ApproachDirectionKey(Vec3 normal);

/// The moves of a targeted point (machine coordinates, inches).
struct TargetedMoves {
    Vec3 ballCentre; ///< T = S + r N: the tip centre touching the nominal surface
    Vec3 standOff;   ///< A = T + s N
    Vec3 end;        ///< E = T - o N: where the probing move ends when nothing is touched
};

/// S the nominal surface point, normal N (any non-zero length, normalised here), tip
/// radius r, stand-off s, overtravel o. None when N is zero or a value is not finite.
[[nodiscard]] std::optional<TargetedMoves> TargetedPointMoves(Vec3 surface, Vec3 normal, double tipRadius,
                                                              double standOff, double overtravel);

/// The scratch frame of the search pattern: origin at the captured point, one axis along
/// the approximate normal (machine coordinates).
struct SearchFrame {
    Vec3 origin;               ///< the captured point
    std::array<Vec3, 3> axes;  ///< X, Y, Z rows, unit vectors
    int normalAxis = 2;        ///< which of them carries the approximate normal
    Vec3 direction;            ///< unit vector from the target to the captured point
    double distance = 0.0;     ///< from the target to the captured point
};

struct SearchFrameResult {
    std::optional<SearchFrame> frame;
    std::string error; ///< why there is no frame
};

/// Smallest distance between the target and the captured point that defines a direction.
inline constexpr double kMinSearchDistance = 1e-4;

/// From the captured point C above the target S (both machine coordinates) and the axes of
/// the coordinate system current before the search (rows, machine coordinates). Refused
/// when C lies within kMinSearchDistance of S, when the axes are not a usable frame or
/// the cross product that gives the second axis vanishes: the frame would be undefined.
[[nodiscard]] SearchFrameResult BuildSearchFrame(Vec3 captured, Vec3 target, const std::array<Vec3, 3>& savedAxes);

/// The hit count the search uses: 3 unless 3, 4 or 5 is asked.
[[nodiscard]] int SearchHitCount(int requested);

/// One touch of the search: its start on the circle and where its probing move ends.
struct SearchTouch {
    Vec3 start; ///< machine coordinates, in the frame's plane through the captured point
    Vec3 end;   ///< start moved (overtravel + search distance) against the search direction
};

/// hitCount touches (see SearchHitCount) spread evenly on the circle of the given diameter
/// about the frame's origin, in the plane normal to its normal axis, starting on its first
/// in-plane axis ((Y, Z), (Z, X) or (X, Y) for normal axis X, Y or Z).
[[nodiscard]] std::vector<SearchTouch> SearchTouches(const SearchFrame& frame, int hitCount, double diameter,
                                                     double overtravel);

/// Stand-off and end of the point measured after a search: A = S + (r + s) N, E = S - o N.
[[nodiscard]] std::optional<TargetedMoves> PointAfterSearchMoves(Vec3 surface, Vec3 normal, double tipRadius,
                                                                 double standOff, double overtravel);

/// Letters of the positioning prompt for an approach axis: the two watched axes, then the
/// approach axis (X gives Y, Z, X; Y gives Z, X, Y; Z gives X, Y, Z).
[[nodiscard]] std::array<char, 3> PromptAxisLetters(int approachAxis);
