// The loaded CAD model that scanned points are evaluated against, and the results
// window's count of process-control levels: set by the shell, read by the report queries.
#pragma once
#include "kernel/vector3d.h"

#include <functional>

class IwBrep;
struct IwSolution;

/// The CAD model of the main frame; null when none is loaded.
[[nodiscard]] const IwBrep* GetCadModel();
/// The main frame sets the model it loaded (null when it drops it); it keeps ownership.
/// Counts as a change of the model.
void SetCadModel(const IwBrep* model);
/// Changes with every new, dropped, moved or reverted model, so that a view knows when
/// to build its display data again.
[[nodiscard]] unsigned GetCadModelRevision();
/// The owner changed the model in place (moved, mirrored, merged, reverted).
void NoteCadModelChanged();

/// Receives each process-control level (-1 inside every zone, 1 to 3) of a report row.
using ControlLevelCounter = std::function<void(int level)>;
/// The results window registers its counter; an empty one drops the counts.
void SetControlLevelCounter(ControlLevelCounter counter);
/// Hands a level to the registered counter, if any.
void CountControlLevel(int level);

/// The point of a kernel solution's object objectIndex, walking the objects and their
/// parameters in order (vertex none, edge or curve one, face two). A failed evaluation,
/// or no such object (error 1001), is reported to the trace and gives the zero vector.
[[nodiscard]] IwVector3d GetSolutionPoint(const IwSolution& solution, int objectIndex);
