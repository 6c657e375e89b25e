/*
 * Finds the points of a B-rep nearest to a query point with the engine's shape distance search,
 * and turns each support it reports into an object with its parameters. The object holds its own
 * handle to the supporting vertex, edge or face, so it can be evaluated back to a point later.
 * Both halves must agree on the parameters: none for a vertex, one for an edge, u then v for a
 * face. Engine failures thrown as Standard_Failure become status codes in both.
 */
#include "kernel/topology_solver.h"

#include "kernel/brep.h"
#include "kernel/kernel_internal.h"

#include <BRepAdaptor_Curve.hxx>
#include <BRepAdaptor_Surface.hxx>
#include <BRepBuilderAPI_MakeVertex.hxx>
#include <BRepExtrema_DistShapeShape.hxx>
#include <BRep_Tool.hxx>
#include <Standard_Failure.hxx>
#include <TopoDS.hxx>

IwSolutionObject::IwSolutionObject(IwObjectKind kind, std::shared_ptr<const IwSolutionObjectData> data)
    : m_kind(kind), m_data(std::move(data))
{
}

int IwSolutionObject::GetParameterCount() const
{
    switch (m_kind) {
    case IwObjectKind::Vertex:
        return 0;
    case IwObjectKind::Edge:
    case IwObjectKind::Curve:
        return 1;
    case IwObjectKind::Face:
        return 2;
    }
    return 0;
}

IwStatus IwSolutionObject::EvaluatePoint(std::span<const double> parameters, IwVector3d& out) const
{
    // This check comes before any indexing of parameters below. Surplus values are ignored, so a
    // solution's whole parameter list can be passed for its first object.
    if (!m_data || m_data->shape.IsNull() || parameters.size() < static_cast<size_t>(GetParameterCount()))
        return IW_ERR_BAD_ARGUMENT;
    try {
        const TopoDS_Shape& shape = m_data->shape;
        switch (m_kind) {
        case IwObjectKind::Vertex:
            out = FromXyz(BRep_Tool::Pnt(TopoDS::Vertex(shape)).XYZ());
            return IW_SUCCESS;
        case IwObjectKind::Edge:
        case IwObjectKind::Curve:
            out = FromXyz(BRepAdaptor_Curve(TopoDS::Edge(shape)).Value(parameters[0]).XYZ());
            return IW_SUCCESS;
        case IwObjectKind::Face:
            out = FromXyz(BRepAdaptor_Surface(TopoDS::Face(shape)).Value(parameters[0], parameters[1]).XYZ());
            return IW_SUCCESS;
        }
        return IW_ERR_GENERAL;
    } catch (const Standard_Failure&) {
        return IW_ERR_ENGINE;
    }
}

IwStatus IwTopologySolver::BrepPointSolve(const IwBrep& brep, const IwVector3d& point, int operationType,
                                          int requestedType, double tolerance, double limit, const IwSolution*,
                                          std::vector<IwSolution>& solutions)
{
    solutions.clear();
    // Written as a negated comparison so that a NaN tolerance is refused along with zero and
    // negative ones.
    if (operationType != IW_SO_MINIMIZE || requestedType != IW_SR_ALL || !(tolerance > 0.0))
        return IW_ERR_BAD_ARGUMENT;
    const TopoDS_Shape& shape = brep.Data().shape;
    if (shape.IsNull())
        return IW_SUCCESS;
    try {
        const TopoDS_Vertex probe = BRepBuilderAPI_MakeVertex(ToPnt(point)).Vertex();
        BRepExtrema_DistShapeShape distance;
        distance.SetDeflection(tolerance);
        // The probe is shape 1 and the model shape 2, so the results below must be read through
        // the calls for shape 2.
        distance.LoadS1(probe);
        distance.LoadS2(shape);
        if (!distance.Perform() || !distance.IsDone())
            return IW_ERR_ENGINE;
        // All solutions share this one minimum distance, so a single test keeps or drops them
        // together. A distance equal to limit is kept.
        if (distance.Value() > limit)
            return IW_SUCCESS;
        // The engine numbers its solutions from 1.
        for (int i = 1; i <= distance.NbSolution(); ++i) {
            IwSolution solution;
            solution.distance = distance.Value();
            auto data = std::make_shared<IwSolutionObjectData>();
            data->shape = distance.SupportOnShape2(i);
            switch (distance.SupportTypeShape2(i)) {
            case BRepExtrema_IsVertex:
                solution.objects.emplace_back(IwObjectKind::Vertex, data);
                break;
            case BRepExtrema_IsOnEdge: {
                double t = 0.0;
                distance.ParOnEdgeS2(i, t);
                solution.objects.emplace_back(IwObjectKind::Edge, data);
                solution.parameters.push_back(t);
                break;
            }
            case BRepExtrema_IsInFace: {
                double u = 0.0, v = 0.0;
                distance.ParOnFaceS2(i, u, v);
                solution.objects.emplace_back(IwObjectKind::Face, data);
                solution.parameters.push_back(u);
                solution.parameters.push_back(v);
                break;
            }
            }
            solutions.push_back(std::move(solution));
        }
        return IW_SUCCESS;
    } catch (const Standard_Failure&) {
        // Solutions stored before the exception are dropped, so a failure does not leave a partial
        // answer.
        solutions.clear();
        return IW_ERR_ENGINE;
    }
}
