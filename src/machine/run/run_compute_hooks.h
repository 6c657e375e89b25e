// The hooks the program's feature computations report to: what a stored feature and a size
// average mean to the run (the program feature's settings, the average kept, measuring
// again) is done here; messages, dialogs, the results list and the graphics go on to the
// window's hooks.
#pragma once
#include "machine/compute/compute_hooks.h"
#include "machine/compute/size_averaging.h"

class IMotionService;
class IOperatorDialogs;
class IRunProgress;

class RunComputeHooks final : public CComputeHooks {
public:
    /// The window's hooks, the run and the services outlive these hooks.
    RunComputeHooks(CComputeHooks& window, IRunProgress& run, IMotionService& motion, IOperatorDialogs& dialogs)
        : m_window(window), m_run(run), m_motion(motion), m_dialogs(dialogs)
    {
    }
    RunComputeHooks(const RunComputeHooks&) = delete;
    RunComputeHooks& operator=(const RunComputeHooks&) = delete;

    void ShowMessage(const std::string& text) override { m_window.ShowMessage(text); }
    bool AskFormLimitExceeded(double formError) override { return m_window.AskFormLimitExceeded(formError); }
    int AskPierceAxis(const AxisButtonLabels& labels, const std::string& prompt) override
    {
        return m_window.AskPierceAxis(labels, prompt);
    }
    ent_tp* EditFeatureTolerance(ent_tp* record) override { return m_window.EditFeatureTolerance(record); }
    /// During a run the record takes the program feature's settings and the sizes an
    /// averaging ended with; then the window shows it.
    void FeatureStored(ent_tp* record) override;
    /// The run's size averaging, its list over the main window; a "measure again" answer
    /// asks the run to measure the feature again.
    int EvaluateSizeAveraging(double& radius) override;
    void Refresh() override { m_window.Refresh(); }

    [[nodiscard]] const SizeAveraging& Averaging() const { return m_averaging; }

private:
    CComputeHooks& m_window;
    IRunProgress& m_run;
    IMotionService& m_motion;
    IOperatorDialogs& m_dialogs;
    SizeAveraging m_averaging;
};
