// Inside the kernel only: the geometry engine's objects behind our value types. No header
// outside src/kernel includes this file.
#pragma once
#include "kernel/brep.h"
#include "kernel/bspline_curve.h"
#include "kernel/bspline_surface.h"
#include "kernel/topology_solver.h"

#include <Geom_BSplineCurve.hxx>
#include <Geom_BSplineSurface.hxx>
#include <TopTools_IndexedMapOfShape.hxx>
#include <TopoDS_Shape.hxx>
#include <gp_Pnt.hxx>
#include <gp_Vec.hxx>

struct IwBSplineCurveData {
    Handle(Geom_BSplineCurve) curve;
};

struct IwBSplineSurfaceData {
    Handle(Geom_BSplineSurface) surface;
};

struct IwBrepData {
    TopoDS_Shape shape;
    // Face and edge lists in their fixed order, built on first use after a change.
    mutable TopTools_IndexedMapOfShape faces;
    mutable TopTools_IndexedMapOfShape edges;
    mutable bool mapped = false;
    void Map() const;
};

struct IwSolutionObjectData {
    TopoDS_Shape shape; // a vertex, an edge or a face of the B-rep
};

// Builds the public objects from engine data; the only way in besides the factories.
struct IwKernelAccess {
    static std::unique_ptr<IwBSplineCurve> MakeCurve(Handle(Geom_BSplineCurve) curve);
    static std::unique_ptr<IwBSplineSurface> MakeSurface(Handle(Geom_BSplineSurface) surface);
    static std::unique_ptr<IwBrep> MakeBrep(TopoDS_Shape shape);
};

inline gp_Pnt ToPnt(const IwVector3d& v) { return gp_Pnt(v.x, v.y, v.z); }
inline gp_Vec ToVec(const IwVector3d& v) { return gp_Vec(v.x, v.y, v.z); }
inline IwVector3d FromXyz(const gp_XYZ& p) { return IwVector3d(p.X(), p.Y(), p.Z()); }
