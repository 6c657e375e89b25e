/*
 * Turns B-spline surfaces into faces, sews them where their edges meet within the point tolerance,
 * and counts the topology of the result. Finished shapes pass through IwKernelAccess::MakeBrep,
 * the friend that can reach the private constructor. The caller's pointer is assigned just before
 * a success return, so an error status leaves its former content in place.
 */
#include "kernel/brep.h"

#include "kernel/context.h"
#include "kernel/kernel_internal.h"

#include <BRepBuilderAPI_MakeFace.hxx>
#include <BRepBuilderAPI_Sewing.hxx>
#include <Standard_Failure.hxx>
#include <TopExp.hxx>
#include <TopTools_IndexedMapOfShape.hxx>

namespace {

int CountSubShapes(const TopoDS_Shape& shape, TopAbs_ShapeEnum kind)
{
    // The map treats shapes that differ only in orientation as one, so an edge shared by two sewn
    // faces counts once.
    if (shape.IsNull())
        return 0;
    TopTools_IndexedMapOfShape map;
    TopExp::MapShapes(shape, kind, map);
    return map.Extent();
}

} // namespace

IwBrep::IwBrep(std::unique_ptr<IwBrepData> data) : m_data(std::move(data)) {}
// Defaulted here because the header only declares IwBrepData, and unique_ptr needs the complete
// type to delete it.
IwBrep::~IwBrep() = default;

std::unique_ptr<IwBrep> IwKernelAccess::MakeBrep(TopoDS_Shape shape)
{
    auto data = std::make_unique<IwBrepData>();
    data->shape = std::move(shape);
    // make_unique cannot call the private constructor, hence the plain new.
    return std::unique_ptr<IwBrep>(new IwBrep(std::move(data)));
}

IwStatus IwBrep::CreateFromSurfaces(IwContext& context, std::span<const IwBSplineSurface* const> surfaces,
                                    std::unique_ptr<IwBrep>& out)
{
    if (surfaces.empty())
        return IW_ERR_BAD_ARGUMENT;
    try {
        const double tol = context.GetPointTolerance();
        BRepBuilderAPI_Sewing sewing(tol);
        TopoDS_Shape single;
        for (const IwBSplineSurface* surface : surfaces) {
            if (!surface)
                return IW_ERR_BAD_ARGUMENT;
            BRepBuilderAPI_MakeFace face(surface->Data().surface, tol);
            if (!face.IsDone())
                return IW_ERR_ENGINE;
            single = face.Shape();
            sewing.Add(single);
        }
        // A lone face has no neighbour to join, so it is returned without sewing.
        if (surfaces.size() == 1) {
            out = IwKernelAccess::MakeBrep(single);
            return IW_SUCCESS;
        }
        sewing.Perform();
        const TopoDS_Shape sewn = sewing.SewedShape();
        if (sewn.IsNull())
            return IW_ERR_ENGINE;
        out = IwKernelAccess::MakeBrep(sewn);
        return IW_SUCCESS;
    } catch (const Standard_Failure&) {
        return IW_ERR_ENGINE;
    }
}

int IwBrep::GetFaceCount() const
{
    m_data->Map();
    return m_data->faces.Extent();
}
int IwBrep::GetEdgeCount() const { return CountSubShapes(m_data->shape, TopAbs_EDGE); }
int IwBrep::GetVertexCount() const { return CountSubShapes(m_data->shape, TopAbs_VERTEX); }
