// Whole-model operations of the B-rep: merging, rigid moves, mirroring, the backup file
// and the fixed face and curve lists.
#include "kernel/brep.h"

#include "kernel/kernel_internal.h"

#include <BRepBndLib.hxx>
#include <BRepBuilderAPI_Transform.hxx>
#include <BRepTools.hxx>
#include <BRep_Builder.hxx>
#include <Bnd_Box.hxx>
#include <Standard_Failure.hxx>
#include <TopExp.hxx>
#include <TopoDS_Compound.hxx>
#include <gp_Ax2.hxx>
#include <gp_Trsf.hxx>

#include <filesystem>

// Fills the face and edge lists on first use and then keeps them until the flag is dropped.
// MapShapes enters a shape once however often the traversal meets it, so an edge shared by two
// faces takes one index. A null shape gives two empty lists and still counts as mapped.
void IwBrepData::Map() const
{
    if (mapped)
        return;
    faces.Clear();
    edges.Clear();
    if (!shape.IsNull()) {
        TopExp::MapShapes(shape, TopAbs_FACE, faces);
        TopExp::MapShapes(shape, TopAbs_EDGE, edges);
    }
    mapped = true;
}

// Drops only the flag; the next Map() rebuilds the lists. Every change of m_data->shape needs
// this, or indices would still lead to the faces and edges of the former shape.
void IwBrep::Invalidate()
{
    m_data->mapped = false;
}

std::unique_ptr<IwBrep> IwBrep::CreateEmpty()
{
    TopoDS_Compound compound;
    BRep_Builder().MakeCompound(compound);
    return IwKernelAccess::MakeBrep(compound);
}

// Puts both shapes side by side in a new compound, without sewing or fusing them, so touching
// faces stay separate. The shape is replaced only once the compound is complete, which leaves the
// model as it was after a failure.
IwStatus IwBrep::MergeBrep(const IwBrep& other)
{
    try {
        TopoDS_Compound compound;
        BRep_Builder builder;
        builder.MakeCompound(compound);
        for (const TopoDS_Shape* part : {&m_data->shape, &other.m_data->shape})
            if (!part->IsNull())
                builder.Add(compound, *part);
        m_data->shape = compound;
        Invalidate();
        return IW_SUCCESS;
    } catch (const Standard_Failure&) {
        return IW_ERR_ENGINE;
    }
}

namespace {

// Moves the shape and resets the flag directly, since it works on the data and not on an IwBrep. A
// null shape is a successful no-op.
IwStatus Apply(IwBrepData& data, const gp_Trsf& trsf)
{
    if (data.shape.IsNull())
        return IW_SUCCESS;
    try {
        // The last argument asks for a copy of the geometry, so the moved shape does not share it
        // with the old one.
        BRepBuilderAPI_Transform move(data.shape, trsf, true);
        if (!move.IsDone())
            return IW_ERR_ENGINE;
        data.shape = move.Shape();
        data.mapped = false;
        return IW_SUCCESS;
    } catch (const Standard_Failure&) {
        return IW_ERR_ENGINE;
    }
}

} // namespace

IwStatus IwBrep::Transform(const IwAxis2Placement& p, double scale)
{
    // Written as a negation so that NaN is refused too.
    if (!(scale > 0.0))
        return IW_ERR_BAD_ARGUMENT;
    const IwVector3d& o = p.GetOrigin();
    const IwVector3d& x = p.GetXAxis();
    const IwVector3d& y = p.GetYAxis();
    const IwVector3d& z = p.GetZAxis();
    try {
        gp_Trsf move;
        // The values go in row by row: the placement's axes form the columns and its origin the
        // translation.
        move.SetValues(x.x, y.x, z.x, o.x, x.y, y.y, z.y, o.y, x.z, y.z, z.z, o.z);
        if (scale != 1.0) {
            gp_Trsf scaling;
            scaling.SetScale(gp_Pnt(0, 0, 0), scale);
            // Scaling is applied first, about the model origin, so the placement's offset is not
            // scaled. With scale 2, origin (10,0,0) and unrotated axes, (1,0,0) goes to (12,0,0).
            move.Multiply(scaling);
        }
        return Apply(*m_data, move);
    } catch (const Standard_Failure&) {
        // Axes that are not orthonormal.
        return IW_ERR_DEGENERATE;
    }
}

IwStatus IwBrep::Mirror(const IwAxis2Placement& p)
{
    try {
        gp_Trsf mirror;
        // The mirror plane passes through the origin at right angles to the z axis; x and y play
        // no part. With origin (0,0,5) and z (0,0,1), a point at height 7 goes to height 3.
        mirror.SetMirror(gp_Ax2(ToPnt(p.GetOrigin()), gp_Dir(ToVec(p.GetZAxis()))));
        return Apply(*m_data, mirror);
    } catch (const Standard_Failure&) {
        return IW_ERR_DEGENERATE;
    }
}

IwStatus IwBrep::WriteToFile(const std::string& path) const
{
    try {
        return BRepTools::Write(m_data->shape, path.c_str()) ? IW_SUCCESS : IW_ERR_GENERAL;
    } catch (const Standard_Failure&) {
        return IW_ERR_GENERAL;
    }
}

IwStatus IwBrep::ReadFromFile(const std::string& path)
{
    std::error_code ec;
    if (!std::filesystem::is_regular_file(path, ec))
        return IW_ERR_GENERAL;
    try {
        // Read into a local shape, so a failed read leaves the current model untouched.
        TopoDS_Shape shape;
        BRep_Builder builder;
        if (!BRepTools::Read(shape, path.c_str(), builder) || shape.IsNull())
            return IW_ERR_GENERAL;
        m_data->shape = shape;
        Invalidate();
        return IW_SUCCESS;
    } catch (const Standard_Failure&) {
        return IW_ERR_GENERAL;
    }
}

bool IwBrep::GetBoundingBox(IwVector3d& low, IwVector3d& high) const
{
    if (m_data->shape.IsNull())
        return false;
    try {
        Bnd_Box box;
        // The two flags leave triangulation and shape tolerances out, so the box follows the
        // geometry itself.
        BRepBndLib::AddOptimal(m_data->shape, box, false, false);
        // A void box has no corners and Get would throw; low and high keep their values.
        if (box.IsVoid())
            return false;
        double x0, y0, z0, x1, y1, z1;
        box.Get(x0, y0, z0, x1, y1, z1);
        low = IwVector3d(x0, y0, z0);
        high = IwVector3d(x1, y1, z1);
        return true;
    } catch (const Standard_Failure&) {
        return false;
    }
}

int IwBrep::GetCurveCount() const
{
    m_data->Map();
    return m_data->edges.Extent();
}
