// What the feature computations report to in the running program: message boxes through
// the modal driver, the pierce-axis dialog, the results list and the recovery copy.
#pragma once
#include "machine/compute/compute_hooks.h"
#include "machine/compute/size_averaging.h"

#include <functional>
#include <memory>

class CMainFrame;

class CProgramComputeHooks : public CComputeHooks {
public:
    explicit CProgramComputeHooks(CMainFrame& frame) : m_frame(frame) {}

    void ShowMessage(const std::string& text) override;
    /// "Out of Form Error": true when the operator chose to measure again, which also
    /// discards the motion path recorded for the feature.
    bool AskFormLimitExceeded(double formError) override;
    int AskPierceAxis(const AxisButtonLabels& labels, const std::string& prompt) override;
    /// The tolerance sheet of the record through m_editTolerance; without one the record
    /// goes on as it is.
    ent_tp* EditFeatureTolerance(ent_tp* record) override;
    void FeatureStored(ent_tp* record) override;
    /// The run's size averaging, its window over the frame; a "measure again" answer asks
    /// the run to measure the feature again.
    int EvaluateSizeAveraging(double& radius) override;
    void Refresh() override;

    /// The tolerancing area's sheet, installed by the frame.
    std::function<ent_tp*(ent_tp*)> m_editTolerance;

private:
    CMainFrame& m_frame;
    SizeAveraging m_averaging;
};

/// Makes the program's hooks for the frame and installs them; the caller keeps them as
/// long as the frame lives.
[[nodiscard]] std::unique_ptr<CProgramComputeHooks> InstallProgramComputeHooks(CMainFrame& frame);
