/*
 * Turns a boundary-representation model into plain vertex lists the graphic window can draw, and
 * picked CAD entities into preview points. BuildCadMesh derives one absolute chord height from the
 * bounding box and uses it for all faces and curves, so detail stays even across the model.
 * CadPreviewOf works on its own from the kernel's canonical surface or curve and needs no mesh.
 * Both clear their output first, so a false return leaves it empty.
 */
#include "graphics/cad_mesh.h"

#include "kernel/brep.h"

#include <algorithm>
#include <cmath>

namespace {

Vec3 ToVec3(const IwVector3d& v) { return {v.x, v.y, v.z}; }

std::vector<Vec3> ToVec3(const std::vector<IwVector3d>& points)
{
    std::vector<Vec3> out;
    out.reserve(points.size());
    for (const IwVector3d& p : points)
        out.push_back(ToVec3(p));
    return out;
}

} // namespace

bool BuildCadMesh(const IwBrep& model, double relativeChordHeight, int crossHatch, CadMesh& out)
{
    out = CadMesh{};
    IwVector3d low, high;
    const int faces = model.GetFaceCount();
    const int curves = model.GetCurveCount();
    // A model with curves but no faces still counts; one whose bounding box cannot be computed
    // does not, because the chord height depends on it.
    if ((faces == 0 && curves == 0) || !model.GetBoundingBox(low, high))
        return false;
    out.bounds = {ToVec3(low), ToVec3(high)};
    // A model that is one point still needs a positive chord height.
    const double diagonal = std::max((high - low).Length(), 1e-6);
    // With a diagonal of 20, a relative height of 0.01 gives 0.2; a height of 0 is raised to 1e-5
    // and gives 0.0002.
    const double deflection = diagonal * std::clamp(relativeChordHeight, 1e-5, 0.5);
    // Sized up front so that entry i belongs to kernel face i even when its tessellation fails.
    out.faces.resize(static_cast<size_t>(faces));
    for (int i = 0; i < faces; ++i) {
        CadFaceMesh& face = out.faces[static_cast<size_t>(i)];
        IwFaceMesh mesh;
        if (model.TessellateFace(i, deflection, mesh) == IW_SUCCESS) {
            face.triangles.reserve(mesh.triangles.size());
            face.normals.reserve(mesh.triangles.size());
            // Normals are usable only when there is one per vertex, since the same index reads
            // both arrays.
            const bool normals = mesh.normals.size() == mesh.vertices.size();
            for (int index : mesh.triangles) {
                if (index < 0 || static_cast<size_t>(index) >= mesh.vertices.size())
                    continue;
                face.triangles.push_back(ToVec3(mesh.vertices[static_cast<size_t>(index)]));
                if (normals)
                    face.normals.push_back(ToVec3(mesh.normals[static_cast<size_t>(index)]));
            }
            // A skipped index would shift every later triangle: keep whole triangles only.
            face.triangles.resize(face.triangles.size() / 3 * 3);
            // Normals must pair one to one with triangle corners or be absent. If 8 corners are
            // trimmed to 6, the 8 normals no longer match and are dropped.
            if (face.normals.size() != face.triangles.size())
                face.normals.clear();
        }
        std::vector<std::vector<IwVector3d>> lines;
        // Boundaries are fetched even if the triangles failed, so such a face can still show its
        // outline.
        if (model.BoundaryOfFace(i, deflection, lines) == IW_SUCCESS)
            for (const auto& line : lines)
                face.boundaries.push_back(ToVec3(line));
        if (crossHatch > 0 && model.IsoLinesOfFace(i, crossHatch, lines) == IW_SUCCESS)
            for (const auto& line : lines)
                face.isoLines.push_back(ToVec3(line));
    }
    out.curves.resize(static_cast<size_t>(curves));
    for (int j = 0; j < curves; ++j) {
        std::vector<IwVector3d> points;
        if (model.PolylineOfCurve(j, deflection, points) == IW_SUCCESS)
            out.curves[static_cast<size_t>(j)].points = ToVec3(points);
    }
    return true;
}

bool CadPreviewOf(const IwBrep& model, const PickName& pick, CadPreview& out)
{
    out = CadPreview{};
    // The index is range-checked in each branch before it is narrowed to int.
    const long index = PickedCadIndex(pick);
    if (pick.kind == PickKind::CadFace) {
        IwCanonicalSurface face;
        if (index < 0 || index >= model.GetFaceCount() ||
            model.GetFaceCanonical(static_cast<int>(index), face) != IW_SUCCESS)
            return false;
        // These four surfaces are fully placed by an origin and a Z axis; another kind returns
        // false before out is written.
        switch (face.kind) {
        case IwSurfaceKind::Plane:
        case IwSurfaceKind::Cylinder:
        case IwSurfaceKind::Cone:
        case IwSurfaceKind::Sphere:
            out.point1 = ToVec3(face.placement.GetOrigin());
            out.direction = ToVec3(face.placement.GetZAxis());
            out.hasDirection = true;
            return true;
        default: return false;
        }
    }
    if (pick.kind == PickKind::CadCurve) {
        IwCanonicalCurve curve;
        if (index < 0 || index >= model.GetCurveCount() ||
            model.GetCurveCanonical(static_cast<int>(index), curve) != IW_SUCCESS)
            return false;
        switch (curve.kind) {
        case IwCurveKind::Line:
            out.point1 = ToVec3(curve.point);
            // The vector spans the whole line: point (1,0,0) with vector (0,2,0) ends at (1,2,0).
            out.point2 = ToVec3(curve.point + curve.vector);
            out.hasPoint2 = true;
            return true;
        case IwCurveKind::Circle:
            out.point1 = ToVec3(curve.placement.GetOrigin());
            out.direction = ToVec3(curve.placement.GetZAxis());
            out.hasDirection = true;
            return true;
        default: return false;
        }
    }
    return false;
}
