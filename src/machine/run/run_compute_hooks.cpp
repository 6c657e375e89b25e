/*
 * Completes a stored record from the run before the window shows it, and turns an unfinished size
 * average into a remeasure request.
 */
#include "machine/run/run_compute_hooks.h"

#include "machine/measure/measure_commands.h"
#include "machine/motion_service.h"
#include "model/services/operator_dialogs.h"
#include "model/services/run_progress.h"

void RunComputeHooks::FeatureStored(ent_tp* record)
{
    MeasureCommands::CopyRunFeatureSettings(m_run.Context(), record);
    m_averaging.FeatureStored(record);
    m_window.FeatureStored(record);
}

int RunComputeHooks::EvaluateSizeAveraging(double& radius)
{
    // Answers -1 for no averaging, 0 for another cycle, 1 for a finished average.
    const int answer = m_averaging.Evaluate(m_run.Context(), m_motion.IsDccMachine(), radius, m_dialogs.GetMainWindow());
    // Nothing is stored: the run measures the feature again.
    if (answer == 0)
        m_run.RequestRemeasure();
    return answer;
}
