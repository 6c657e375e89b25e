// Holds of a run that no operator's path reaches in a main-frame test: the single-step
// counter, which no command sets, and the Target dialog's hold, which takes a DCC run in
// its manual phase reaching PCS 1 (the engine's own tests drive that path). Every other
// part of the run's state a test sets the operator's way or through the engine's calls.
#pragma once
#include "machine/run/run_engine.h"

class RunEngineTestAccess {
public:
    static void SetSingleStepsLeft(RunEngine& engine, int steps) { engine.m_state.singleStepsLeft = steps; }
    static void SetTargetDialogOpen(RunEngine& engine, bool open) { engine.m_state.targetDialogOpen = open; }
};
