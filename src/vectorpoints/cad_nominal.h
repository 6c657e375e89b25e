// The nominal of a vector point taken against a face of the CAD model: the point of the
// face nearest the probe's ball centre and the face's normal there, pointing to the ball.
#pragma once
#include "model/vec3.h"

#include <optional>

class IwBrep;

struct CadNominal {
    Vec3 point;  ///< on the face, machine coordinates, inches
    Vec3 normal; ///< unit, out of the material toward the ball centre
};

/// Planes, cylinders and spheres exactly from their analytic form; other faces from their
/// triangle mesh (within 0.0001 inch). None for a face index outside the model, a ball
/// centre lying on the face, or a face without a mesh.
[[nodiscard]] std::optional<CadNominal> NominalOnCadFace(const IwBrep& model, int faceIndex, Vec3 ballCentre);
