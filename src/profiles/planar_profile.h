// The planar profile of the feature profile viewer: the profile frame (scratch PCS 404)
// whose one axis is the plane normal, the flatness of the tip-compensated points and the
// pierce point of the plane on the current PCS axis nearest the normal. Inches, machine
// coordinates in, the current PCS for the pierce value.
#pragma once
#include "model/vec3.h"

#include <span>

/// The scratch coordinate system a planar profile measures in.
inline constexpr short kProfileFramePcs = 404;

struct PlanarFrameSettings {
    double tipRadius = 0.0;    ///< the active tip; 0 when none
    bool compensate = true;    ///< false for a bound fitted plane (creation code 'F')
    bool live = false;         ///< the plane was fitted to probe centres now
    bool nominalSet = false;   ///< measure from the nominal height instead of the plane
    double nominalValue = 0.0; ///< along the current PCS axis nearest the normal, inches
    short currentPcs = 0;
};

struct PlanarProfile {
    bool planar = false;
    double flatness = 0.0;
    int axis = 2;          ///< current PCS axis nearest the normal: the deviation axis
    bool pierceFound = false;
    double pierce = 0.0;   ///< the plane's coordinate on that axis at the PCS origin
    Vec3 tipOffset;        ///< added to every point before it enters the frame
};

/// Index of the largest absolute component; the first wins ties.
[[nodiscard]] int DominantAxis(Vec3 v);

/// Writes PCS 404 from the plane (normal n, point p) and returns the tip offset the
/// points take. Normal turned toward + of its dominant axis; a zero normal gives the
/// frame of the current PCS.
Vec3 BuildProfileFrame(Vec3 n, Vec3 p, const PlanarFrameSettings& settings);

/// The planar profile of the points about the plane; planeKnown false (a live plane fit
/// that failed) gives planar false and nothing written.
[[nodiscard]] PlanarProfile ComputePlanarProfile(bool planeKnown, Vec3 n, Vec3 p, std::span<const Vec3> points,
                                                 const PlanarFrameSettings& settings);
