/*
 * Finds the point on one CAD face that belongs to a ball position, together with the surface
 * normal there. Planes, cylinders and spheres are solved directly from their canonical form, which
 * ignores the face's edges. Other surfaces are tessellated, and the nearest point on the triangles
 * is taken. A bad index, a failed kernel call or a position without a clear direction gives an
 * empty result.
 */
#include "vectorpoints/cad_nominal.h"

#include "kernel/brep.h"

#include <cmath>
#include <limits>

namespace {

Vec3 V(const IwVector3d& v)
{
    return {v.x, v.y, v.z};
}

// Closest point of triangle abc to p (Ericson, Real-Time Collision Detection, 5.1.5).
Vec3 ClosestOnTriangle(Vec3 p, Vec3 a, Vec3 b, Vec3 c)
{
    const Vec3 ab = b - a, ac = c - a, ap = p - a;
    const double d1 = Dot(ab, ap), d2 = Dot(ac, ap);
    // The corners and edges are ruled out in turn, and each test relies on the earlier ones having
    // failed.
    if (d1 <= 0 && d2 <= 0)
        return a;
    const Vec3 bp = p - b;
    const double d3 = Dot(ab, bp), d4 = Dot(ac, bp);
    if (d3 >= 0 && d4 <= d3)
        return b;
    const double vc = d1 * d4 - d3 * d2;
    if (vc <= 0 && d1 >= 0 && d3 <= 0)
        return a + (d1 / (d1 - d3)) * ab;
    const Vec3 cp = p - c;
    const double d5 = Dot(ab, cp), d6 = Dot(ac, cp);
    if (d6 >= 0 && d5 <= d6)
        return c;
    const double vb = d5 * d2 - d1 * d6;
    if (vb <= 0 && d2 >= 0 && d6 <= 0)
        return a + (d2 / (d2 - d6)) * ac;
    const double va = d3 * d6 - d5 * d4;
    if (va <= 0 && (d4 - d3) >= 0 && (d5 - d6) >= 0)
        return b + ((d4 - d3) / ((d4 - d3) + (d5 - d6))) * (c - b);
    // Only the interior is left. For a = (0,0,0), b = (1,0,0), c = (0,1,0) and p = (0.25,0.25,1),
    // va, vb and vc are 0.5, 0.25 and 0.25, which gives (0.25,0.25,0).
    const double denom = 1.0 / (va + vb + vc);
    return a + (vb * denom) * ab + (vc * denom) * ac;
}

std::optional<CadNominal> FromMesh(const IwBrep& model, int faceIndex, Vec3 ball)
{
    IwFaceMesh mesh;
    if (model.TessellateFace(faceIndex, 1e-4, mesh) != IW_SUCCESS || mesh.triangles.size() < 3)
        return std::nullopt;
    double best = std::numeric_limits<double>::max();
    CadNominal found;
    for (std::size_t t = 0; t + 2 < mesh.triangles.size(); t += 3) {
        const auto at = [&](std::size_t k) { return static_cast<std::size_t>(mesh.triangles[t + k]); };
        // Skips a triangle whose index lies outside the vertex list instead of reading past its
        // end.
        if (at(0) >= mesh.vertices.size() || at(1) >= mesh.vertices.size() || at(2) >= mesh.vertices.size())
            continue;
        const Vec3 a = V(mesh.vertices[at(0)]), b = V(mesh.vertices[at(1)]), c = V(mesh.vertices[at(2)]);
        const Vec3 q = ClosestOnTriangle(ball, a, b, c);
        const double d = Norm(ball - q);
        if (d < best) {
            best = d;
            found.point = q;
            // The corner order sets the direction. Where the mesh has a normal for the first
            // corner, that one decides the sign.
            Vec3 n = Unit(Cross(b - a, c - a));
            if (at(0) < mesh.normals.size() && Dot(n, V(mesh.normals[at(0)])) < 0)
                n = -n;
            found.normal = n;
        }
    }
    // Either no triangle was usable, or the nearest one has no area and so no normal.
    if (best == std::numeric_limits<double>::max() || Norm(found.normal) == 0.0)
        return std::nullopt;
    return found;
}

} // namespace

std::optional<CadNominal> NominalOnCadFace(const IwBrep& model, int faceIndex, Vec3 ball)
{
    if (faceIndex < 0 || faceIndex >= model.GetFaceCount())
        return std::nullopt;
    IwCanonicalSurface s;
    if (model.GetFaceCanonical(faceIndex, s) != IW_SUCCESS)
        return std::nullopt;
    const Vec3 origin = V(s.placement.GetOrigin());
    const Vec3 axis = Unit(V(s.placement.GetZAxis()));
    CadNominal n;
    switch (s.kind) {
    case IwSurfaceKind::Plane: {
        n.normal = axis;
        n.point = ball - Dot(ball - origin, axis) * axis;
        return n;
    }
    case IwSurfaceKind::Cylinder: {
        const Vec3 onAxis = origin + Dot(ball - origin, axis) * axis;
        const Vec3 radial = Unit(ball - onAxis);
        // A ball exactly on the axis is equally far from the whole circle, so no point can be
        // chosen.
        if (Norm(radial) == 0.0)
            return std::nullopt;
        n.point = onAxis + s.radius * radial;
        // Out of the material: away from the axis for a shaft, toward it for a bore.
        n.normal = Dot(ball - n.point, radial) >= 0 ? radial : -radial;
        return n;
    }
    case IwSurfaceKind::Sphere: {
        const Vec3 radial = Unit(ball - origin);
        if (Norm(radial) == 0.0)
            return std::nullopt;
        n.point = origin + s.radius * radial;
        n.normal = Dot(ball - n.point, radial) >= 0 ? radial : -radial;
        return n;
    }
    default:
        return FromMesh(model, faceIndex, ball);
    }
}
