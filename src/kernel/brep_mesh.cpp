// Display data of the model: triangles per face and polylines per curve, made by the
// engine's mesher once per model and deflection.
#include "kernel/brep.h"

#include "kernel/kernel_internal.h"

#include <BRepAdaptor_Curve.hxx>
#include <BRepMesh_IncrementalMesh.hxx>
#include <BRep_Tool.hxx>
#include <GCPnts_TangentialDeflection.hxx>
#include <Poly_Triangulation.hxx>
#include <Standard_Failure.hxx>
#include <TopoDS.hxx>
#include <TopoDS_Edge.hxx>
#include <TopoDS_Face.hxx>

// Reuses the triangulation stored on the face where it is fine enough, then copies it into machine
// coordinates with the face's orientation applied.
IwStatus IwBrep::TessellateFace(int index, double deflection, IwFaceMesh& out) const
{
    m_data->Map();
    if (index < 0 || index >= m_data->faces.Extent() || !(deflection > 0.0))
        return IW_ERR_BAD_ARGUMENT;
    try {
        const TopoDS_Face face = TopoDS::Face(m_data->faces(index + 1));
        TopLoc_Location location;
        Handle(Poly_Triangulation) mesh = BRep_Tool::Triangulation(face, location);
        // A mesh made at 0.01 serves a request for 0.05 but not one for 0.001. Remeshing covers
        // the whole shape, so the other faces then find theirs ready.
        if (mesh.IsNull() || mesh->Deflection() > deflection) {
            // The deflection is absolute, not relative to edge size; 0.5 is the angular limit in
            // radians, and the last argument keeps the mesher off parallel threads.
            BRepMesh_IncrementalMesh(m_data->shape, deflection, false, 0.5, false);
            mesh = BRep_Tool::Triangulation(face, location);
        }
        // Emptied before the check, so a failed meshing does not leave an earlier face's triangles
        // in out.
        out = IwFaceMesh{};
        if (mesh.IsNull())
            return IW_ERR_ENGINE;
        if (!mesh->HasNormals())
            mesh->ComputeNormals();
        // Nodes and normals are stored relative to the face's location and need its transformation
        // to reach model coordinates.
        const gp_Trsf trsf = location.Transformation();
        // On a reversed face the surface's own normal points into the material. The normals are
        // flipped, and the triangles are wound the other way to match.
        const bool reversed = face.Orientation() == TopAbs_REVERSED;
        for (int i = 1; i <= mesh->NbNodes(); ++i) {
            out.vertices.push_back(FromXyz(mesh->Node(i).Transformed(trsf).XYZ()));
            gp_Dir n = mesh->HasNormals() ? mesh->Normal(i).Transformed(trsf) : gp_Dir(0, 0, 1);
            if (reversed)
                n.Reverse();
            out.normals.push_back(FromXyz(n.XYZ()));
        }
        for (int i = 1; i <= mesh->NbTriangles(); ++i) {
            int a, b, c;
            mesh->Triangle(i).Get(a, b, c);
            // Turns (a, b, c) into (a, c, b), which reverses the winding.
            if (reversed)
                std::swap(b, c);
            // Engine nodes count from 1 and the vertex list from 0, so nodes 1, 2, 3 become
            // indices 0, 1, 2.
            out.triangles.insert(out.triangles.end(), {a - 1, b - 1, c - 1});
        }
        return IW_SUCCESS;
    } catch (const Standard_Failure&) {
        return IW_ERR_ENGINE;
    }
}

IwStatus IwBrep::PolylineOfCurve(int index, double deflection, std::vector<IwVector3d>& out) const
{
    m_data->Map();
    if (index < 0 || index >= m_data->edges.Extent() || !(deflection > 0.0))
        return IW_ERR_BAD_ARGUMENT;
    try {
        const TopoDS_Edge edge = TopoDS::Edge(m_data->edges(index + 1));
        out.clear();
        // An edge without a 3D curve is a valid index: the call succeeds with an empty list.
        if (BRep_Tool::Degenerated(edge))
            return IW_SUCCESS;
        BRepAdaptor_Curve curve(edge);
        // At most about 0.1 radian of turn between points, as well as the chordal deflection.
        GCPnts_TangentialDeflection points(curve, 0.1, deflection);
        for (int i = 1; i <= points.NbPoints(); ++i)
            out.push_back(FromXyz(points.Value(i).XYZ()));
        return IW_SUCCESS;
    } catch (const Standard_Failure&) {
        return IW_ERR_ENGINE;
    }
}
