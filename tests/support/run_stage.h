// Puts a run context in a stage without the run engine: for areas tested against a fake
// run, which see a run going on as the engine would show it to them.
#pragma once
#include "model/services/run_context.h"

struct RunContextTestAccess {
    static void SetStage(RunContext& run, RunStage stage) { run.m_stage = stage; }
    static void SetFeature(RunContext& run, ent_tp* feature) { run.m_feature = feature; }
};

/// The stored feature the run measures, as the engine would set it.
inline void SetRunFeature(RunContext& run, ent_tp* feature)
{
    RunContextTestAccess::SetFeature(run, feature);
}

inline void SetRunStage(RunContext& run, RunStage stage)
{
    RunContextTestAccess::SetStage(run, stage);
}

/// A run going on (true) or none.
inline void SetRunning(RunContext& run, bool running)
{
    SetRunStage(run, running ? RunStage::kRunning : RunStage::kIdle);
}
