// What the feature computations report to in the running program: message boxes through
// the modal driver, the pierce-axis dialog, the results list and the recovery copy. The
// run's own hooks stand in front of these (machine/run/run_compute_hooks.h).
#pragma once
#include "machine/compute/compute_hooks.h"
#include "machine/run/run_compute_hooks.h"

#include <functional>
#include <memory>

class CMainFrame;
class IMeasuredCommand;

class CProgramComputeHooks : public CComputeHooks {
public:
    explicit CProgramComputeHooks(CMainFrame& frame);

    void ShowMessage(const std::string& text) override;
    /// "Out of Form Error": true when the operator chose to measure again, which also
    /// discards the motion path recorded for the feature.
    bool AskFormLimitExceeded(double formError) override;
    int AskPierceAxis(const AxisButtonLabels& labels, const std::string& prompt) override;
    /// The tolerance sheet of the record through m_editTolerance; without one the record
    /// goes on as it is.
    ent_tp* EditFeatureTolerance(ent_tp* record) override;
    /// The record's result lines, and the PCS area's macro told.
    void FeatureStored(ent_tp* record) override;
    /// The window keeps no averaging: the run's hooks do (-1, no averaging).
    int EvaluateSizeAveraging(double& radius) override;
    void Refresh() override;

    /// The hooks the frame's computations report to: the run's, in front of these.
    [[nodiscard]] CComputeHooks& Installed() { return m_run; }

    /// The tolerancing area's sheet, installed by the frame.
    std::function<ent_tp*(ent_tp*)> m_editTolerance;

private:
    CMainFrame& m_frame;
    const IMeasuredCommand& m_measured; ///< the command the PCS area's macro is told of
    RunComputeHooks m_run;
};

/// Makes the program's hooks for the frame and installs the run's in front of the window's;
/// the caller keeps them as long as the frame lives.
[[nodiscard]] std::unique_ptr<CProgramComputeHooks> InstallProgramComputeHooks(CMainFrame& frame);
