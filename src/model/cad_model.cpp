/*
 * Keeps the current model pointer, its revision and the level callback as process-wide state
 * without locking, and evaluates points of kernel solutions. The model is only borrowed, so its
 * owner must clear the pointer before destroying it.
 */
#include "model/cad_model.h"

#include "kernel/topology_solver.h"

#include <utility>

namespace {
const IwBrep* g_cadModel = nullptr;
unsigned g_cadModelRevision = 0;
ControlLevelCounter g_levelCounter;
} // namespace

const IwBrep* GetCadModel()
{
    return g_cadModel;
}

void SetCadModel(const IwBrep* model)
{
    g_cadModel = model;
    // Counts even when the same pointer or null is set.
    ++g_cadModelRevision;
}

unsigned GetCadModelRevision()
{
    return g_cadModelRevision;
}

void NoteCadModelChanged()
{
    ++g_cadModelRevision;
}

void SetControlLevelCounter(ControlLevelCounter counter)
{
    g_levelCounter = std::move(counter);
}

void CountControlLevel(int level)
{
    // Calling an empty std::function would throw, so the level is dropped instead.
    if (g_levelCounter)
        g_levelCounter(level);
}

IwVector3d GetSolutionPoint(const IwSolution& solution, int objectIndex)
{
    // Offset of the current object's first parameter: with counts 0, 1, 2, object 2 starts at 1
    // and needs three parameters in all.
    size_t first = 0;
    for (int i = 0; i < static_cast<int>(solution.objects.size()); ++i) {
        const IwSolutionObject& object = solution.objects[static_cast<size_t>(i)];
        const size_t count = static_cast<size_t>(object.GetParameterCount());
        if (i == objectIndex) {
            // Too few parameters end the search before the span could reach past the vector, and
            // share the error below with an unknown index.
            if (first + count > solution.parameters.size())
                break;
            IwVector3d point;
            const std::span<const double> parameters(solution.parameters.data() + first, count);
            const IwStatus status = object.EvaluatePoint(parameters, point);
            if (status != IW_SUCCESS) {
                iwos_ErrorMessage(status, "GetSolutionPoint");
                return IwVector3d();
            }
            return point;
        }
        first += count;
    }
    iwos_ErrorMessage(IW_ERR_GENERAL, "GetSolutionPoint");
    return IwVector3d();
}
