// Solid primitives and material removal, for models built in the program and its tests.
#include "kernel/brep.h"

#include "kernel/kernel_internal.h"

#include <BRepAlgoAPI_Cut.hxx>
#include <BRepPrimAPI_MakeBox.hxx>
#include <BRepPrimAPI_MakeCone.hxx>
#include <BRepPrimAPI_MakeCylinder.hxx>
#include <Standard_Failure.hxx>
#include <gp_Ax2.hxx>

#include <cmath>

IwStatus IwBrep::CreateBlock(const IwVector3d& low, const IwVector3d& high, std::unique_ptr<IwBrep>& out)
{
    // Each side needs a positive length, so flat or inverted boxes are refused, and the negation
    // catches NaN as well.
    if (!(high.x > low.x && high.y > low.y && high.z > low.z))
        return IW_ERR_BAD_ARGUMENT;
    try {
        out = IwKernelAccess::MakeBrep(BRepPrimAPI_MakeBox(ToPnt(low), ToPnt(high)).Shape());
        return IW_SUCCESS;
    } catch (const Standard_Failure&) {
        return IW_ERR_ENGINE;
    }
}

IwStatus IwBrep::CreateFrustum(const IwAxis2Placement& placement, double radius, double topRadius, double height,
                               std::unique_ptr<IwBrep>& out)
{
    // One radius may be 0, which gives a cone with a point at that end; with both at 0 there would
    // be no solid.
    if (radius < 0 || topRadius < 0 || (radius == 0 && topRadius == 0) || !(height > 0))
        return IW_ERR_BAD_ARGUMENT;
    try {
        const gp_Ax2 axes(ToPnt(placement.GetOrigin()), gp_Dir(ToVec(placement.GetZAxis())),
                          gp_Dir(ToVec(placement.GetXAxis())));
        // With equal radii the half angle would be 0, which the cone primitive does not accept, so
        // that case goes to the cylinder.
        TopoDS_Shape shape = std::fabs(radius - topRadius) < 1e-12
                                 ? BRepPrimAPI_MakeCylinder(axes, radius, height).Shape()
                                 : BRepPrimAPI_MakeCone(axes, radius, topRadius, height).Shape();
        out = IwKernelAccess::MakeBrep(shape);
        return IW_SUCCESS;
    } catch (const Standard_Failure&) {
        return IW_ERR_ENGINE;
    }
}

// Cuts the tool out of this model and leaves the tool as it is. The result replaces the shape only
// after a finished cut, so a failure changes nothing. Afterwards indices obtained earlier may
// stand for other faces or edges.
IwStatus IwBrep::Subtract(const IwBrep& tool)
{
    try {
        BRepAlgoAPI_Cut cut(m_data->shape, tool.m_data->shape);
        if (!cut.IsDone())
            return IW_ERR_ENGINE;
        m_data->shape = cut.Shape();
        Invalidate();
        return IW_SUCCESS;
    } catch (const Standard_Failure&) {
        return IW_ERR_ENGINE;
    }
}
