// What the feature computations ask of the program around them: operator messages and
// questions, the tolerance sheet, the results list and the graphics.
// The main frame's window side installs the program's own; tests script them. Without
// hooks the computations store silently and never ask.
#pragma once
#include <string>

class ent_tp;
struct AxisButtonLabels;

class CComputeHooks {
public:
    virtual ~CComputeHooks() = default;
    /// Message box with the text and an exclamation icon.
    virtual void ShowMessage(const std::string& text) = 0;
    /// The form error (inches) exceeds the limit: true when the operator measures again.
    virtual bool AskFormLimitExceeded(double formError) = 0;
    /// The pierce-axis dialog for a new line: '6', '9' or '8' for a button, 0 for Enter,
    /// -1 for Cancel.
    virtual int AskPierceAxis(const AxisButtonLabels& labels, const std::string& prompt) = 0;
    /// The tolerance sheet of a new record; returns the record.
    virtual ent_tp* EditFeatureTolerance(ent_tp* record) = 0;
    /// After a record was stored: the run's settings for it, then its result lines.
    virtual void FeatureStored(ent_tp* record) = 0;
    /// Size averaging of a run (circle, sphere, cylinder): -1 no averaging, 0 measure
    /// again, 1 the averaged radius is now in radius.
    virtual int EvaluateSizeAveraging(double& radius) = 0;
    /// Graphics refresh and window invalidation after a computation (the frame then saves
    /// the recovery copy itself).
    virtual void Refresh() = 0;
};
