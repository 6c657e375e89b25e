// Point queries against a B-rep: the points of the model nearest to a given point, each
// answer listing the model objects it lies on with their parameters.
#pragma once
#include "kernel/vector3d.h"

#include <memory>
#include <span>
#include <vector>

class IwBrep;
struct IwSolutionObjectData;

/// What a solution lies on: a vertex (no parameter), an edge or a free curve (one
/// parameter), a face (two parameters, u then v).
enum class IwObjectKind { Vertex, Edge, Curve, Face };

class IwSolutionObject {
public:
    IwSolutionObject(IwObjectKind kind, std::shared_ptr<const IwSolutionObjectData> data);
    [[nodiscard]] IwObjectKind GetKind() const { return m_kind; }
    /// Number of parameters the object takes: 0, 1 or 2 by kind.
    [[nodiscard]] int GetParameterCount() const;
    /// The point at the object's parameters (the first GetParameterCount() values).
    /// Too few parameters give IW_ERR_BAD_ARGUMENT and leave out unchanged.
    IwStatus EvaluatePoint(std::span<const double> parameters, IwVector3d& out) const;

private:
    IwObjectKind m_kind;
    std::shared_ptr<const IwSolutionObjectData> m_data;
};

/// One answer of a solve: the objects in order and their parameters, concatenated.
struct IwSolution {
    std::vector<IwSolutionObject> objects;
    std::vector<double> parameters;
    double distance = 0.0; // from the query point, inches
};

/// Solver operation types: 3 asks for the points of least distance.
inline constexpr int IW_SO_MINIMIZE = 3;
/// Requested solution types: 0 accepts every kind of object.
inline constexpr int IW_SR_ALL = 0;

class IwTopologySolver {
public:
    /// The points of brep nearest to point (operation IW_SO_MINIMIZE, request IW_SR_ALL),
    /// farther than limit ones dropped; tolerance is the distance within which two
    /// answers count as equally near. guess may be null (no starting guess is used).
    /// solutions is replaced; an empty brep gives success with no solutions. Other
    /// operation or request types give IW_ERR_BAD_ARGUMENT.
    static IwStatus BrepPointSolve(const IwBrep& brep, const IwVector3d& point, int operationType, int requestedType,
                                   double tolerance, double limit, const IwSolution* guess,
                                   std::vector<IwSolution>& solutions);
};
