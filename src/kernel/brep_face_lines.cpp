// Line drawings of a face: its bounding edges and its iso-parameter hatch, for the
// graphic window's wireframe and edges-only views.
#include "kernel/brep.h"

#include "kernel/kernel_internal.h"

#include <BRepAdaptor_Curve.hxx>
#include <BRepAdaptor_Surface.hxx>
#include <BRepTools.hxx>
#include <BRepTopAdaptor_FClass2d.hxx>
#include <BRep_Tool.hxx>
#include <GCPnts_TangentialDeflection.hxx>
#include <Standard_Failure.hxx>
#include <TopExp_Explorer.hxx>
#include <TopoDS.hxx>
#include <TopoDS_Edge.hxx>
#include <TopoDS_Face.hxx>

#include <algorithm>

namespace {

// Samples along one iso line: enough for a smooth curve on the faces a part has.
constexpr int kIsoSamples = 48;

} // namespace

// Gives one polyline per edge visited, in the explorer's order and not chained into loops. The
// explorer does not remove repeats, so a seam that occurs twice in a closed face is returned
// twice.
IwStatus IwBrep::BoundaryOfFace(int index, double deflection, std::vector<std::vector<IwVector3d>>& out) const
{
    m_data->Map();
    // The negated comparison also rejects a NaN deflection. Indices count from 0 here and from 1
    // in the map, hence index + 1 below.
    if (index < 0 || index >= m_data->faces.Extent() || !(deflection > 0.0))
        return IW_ERR_BAD_ARGUMENT;
    try {
        out.clear();
        const TopoDS_Face face = TopoDS::Face(m_data->faces(index + 1));
        for (TopExp_Explorer it(face, TopAbs_EDGE); it.More(); it.Next()) {
            const TopoDS_Edge edge = TopoDS::Edge(it.Current());
            // A degenerated edge, such as the pole of a sphere, has shrunk to a point and has no
            // 3D curve to sample.
            if (BRep_Tool::Degenerated(edge))
                continue;
            BRepAdaptor_Curve curve(edge);
            // The 0.1 is an angular limit in radians, so a full circle gets some 63 segments or
            // more even when the deflection is coarse.
            GCPnts_TangentialDeflection points(curve, 0.1, deflection);
            std::vector<IwVector3d> line;
            for (int i = 1; i <= points.NbPoints(); ++i)
                line.push_back(FromXyz(points.Value(i).XYZ()));
            if (line.size() >= 2)
                out.push_back(std::move(line));
        }
        return IW_SUCCESS;
    } catch (const Standard_Failure&) {
        return IW_ERR_ENGINE;
    }
}

// Walks each iso line in equal parameter steps and keeps the runs of points that lie on the
// trimmed face.
IwStatus IwBrep::IsoLinesOfFace(int index, int count, std::vector<std::vector<IwVector3d>>& out) const
{
    m_data->Map();
    if (index < 0 || index >= m_data->faces.Extent() || count < 0)
        return IW_ERR_BAD_ARGUMENT;
    // Cleared before the count is tested, so count 0 also empties a list left from an earlier
    // call.
    out.clear();
    if (count == 0)
        return IW_SUCCESS;
    try {
        const TopoDS_Face face = TopoDS::Face(m_data->faces(index + 1));
        double u0, u1, v0, v1;
        BRepTools::UVBounds(face, u0, u1, v0, v1);
        const BRepAdaptor_Surface surface(face);
        // Points outside the face's trimming (holes, cut corners) split a line.
        BRepTopAdaptor_FClass2d classifier(face, 1e-9);
        for (int direction = 0; direction < 2; ++direction) {
            for (int k = 1; k <= count; ++k) {
                // Dividing by count + 1 keeps the lines off the borders of the range: count 3
                // gives 1/4, 1/2 and 3/4.
                const double t = static_cast<double>(k) / (count + 1);
                std::vector<IwVector3d> line;
                for (int i = 0; i <= kIsoSamples; ++i) {
                    const double s = static_cast<double>(i) / kIsoSamples;
                    // Direction 0 holds u at t and runs along v; direction 1 holds v and runs
                    // along u.
                    const double u = direction == 0 ? u0 + t * (u1 - u0) : u0 + s * (u1 - u0);
                    const double v = direction == 0 ? v0 + s * (v1 - v0) : v0 + t * (v1 - v0);
                    // Points on the boundary are kept. A cut falls on a sample, not on the exact
                    // trimming curve, so a line may stop up to one step, 1/48 of the range, short
                    // of the edge.
                    if (classifier.Perform(gp_Pnt2d(u, v)) == TopAbs_OUT) {
                        if (line.size() >= 2)
                            out.push_back(std::move(line));
                        // Drops a run of one point and brings a moved-from vector back to a known
                        // empty state.
                        line.clear();
                        continue;
                    }
                    line.push_back(FromXyz(surface.Value(u, v).XYZ()));
                }
                // Stores the run that was still open when the line reached the end of the range.
                if (line.size() >= 2)
                    out.push_back(std::move(line));
            }
        }
        return IW_SUCCESS;
    } catch (const Standard_Failure&) {
        return IW_ERR_ENGINE;
    }
}
