// Typed-in nominal features: what the Create Geometry dialog hands to its builder (the
// kind, entry frame and typed rows) and the builder that stores the features, repeated as
// a Cartesian or polar array.
#pragma once
#include "model/vec3.h"

#include <cstdint>

class IConstructionHost;
class IMainWindowService;
class IMeasuredCommand;
class IOperatorDialogs;
class IProgramDocument;

/// How a typed-in feature repeats: by an increment (inches) or by an angle step about the
/// entry frame's origin (degrees as typed).
struct GeometryArrayParams {
    double angleStep = 0.0;
    double dx = 0.0;
    double dy = 0.0;
    double dz = 0.0;
    double count = 0.0;
    double polar = 0.0;  ///< 0 Cartesian, 1 polar
};

/// The values of one build, as typed (lengths in display units).
struct NominalEntry {
    std::int16_t kind = 1;      ///< 1 point, 2 line, 4 circle, 8 plane, 16 cylinder, 64 sphere
    bool threeD = false;
    int plane = 0;              ///< working plane of a 2-D entry: 0 XY, 1 YZ, 2 ZX
    bool absolute = true;
    bool mcs = false;           ///< values are machine coordinates
    bool referenceGeometry = false;
    bool allowInPcs = false;
    double rows[4][3] = {};
    bool row4Given = false;     ///< a fourth plane point was typed
    Vec3 referenceOrigin;       ///< relative mode: the reference feature in the current PCS, inches
    bool arraySet = false;
    GeometryArrayParams array;
};

/// Stores the typed-in features of the entry (through the tolerance sheet unless in MCS,
/// with their result lines), then refreshes and writes the recovery copy. False, storing
/// nothing, for insufficient data: line or cylinder ends within 0.01 inch, a radius at or
/// below 0.01 inch. Typed points, plane points and cylinder ends become hits in machine
/// coordinates, so a typed feature is right while a PCS is active.
[[nodiscard]] bool BuildNominalFeatures(const NominalEntry& entry, IConstructionHost& host,
                                        IProgramDocument& document, IMainWindowService& window,
                                        IOperatorDialogs& dialogs, IMeasuredCommand& measured);
