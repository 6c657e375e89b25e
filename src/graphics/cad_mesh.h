// The CAD model as the graphic window draws and marks it: per face its triangles,
// bounding edges and hatch lines, per curve a polyline, tessellated within a chord
// height relative to the model's size; and the characteristic points a picked face or
// curve shows as its selection preview. Machine inches.
#pragma once
#include "graphics/graphics_host.h"

class IwBrep;

/// relativeChordHeight is a fraction of the model's bounding-box diagonal (0.01 draws
/// within a hundredth of it; clamped to 1e-5 .. 0.5); crossHatch lines a direction on
/// every face (0 none). False, with out empty, when the model has no face and no curve. A
/// face or curve the kernel cannot tessellate is kept as an empty entry, so indexes stay.
[[nodiscard]] bool BuildCadMesh(const IwBrep& model, double relativeChordHeight, int crossHatch, CadMesh& out);

/// The preview of face or curve pick: a plane its point with the normal, a cylinder or
/// cone a point of the axis with the axis, a sphere its centre, a line its two end points,
/// a circle its centre with the normal. False for other kinds, other picks and indexes
/// outside the model.
[[nodiscard]] bool CadPreviewOf(const IwBrep& model, const PickName& pick, CadPreview& out);
