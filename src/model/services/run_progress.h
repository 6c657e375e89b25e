// The run as the areas see it: whether one is under way, and the calls that let it go on
// after a feature, a step or an operator's window. The run engine implements it; the areas
// take it in their constructors instead of asking their hosts.
#pragma once
#include "model/services/run_context.h"

#include <cstdint>
#include <string>

class IRunProgress {
public:
    virtual ~IRunProgress() = default;
    /// A part program runs (also while it is paused or in its manual phase).
    [[nodiscard]] virtual bool IsRunning() = 0;
    /// The operator asked to abort the run: it ends at its next step. Nothing unless a run
    /// goes on.
    virtual void RequestAbort() = 0;
    /// No run from now on, as the areas see it (a new program, the settings loaded at
    /// start-up); windows, motion and the run list stay as they are.
    virtual void FinishRun() = 0;
    /// A new program replaces the one the run worked on: no run, no run list (a repeated
    /// run would replay the old program), no pause and no operator's window holding it;
    /// the run file name and the DCC phase are forgotten, and the next run's report-header
    /// prompt asks for the serial number again.
    virtual void ResetForNewProgram() = 0;
    /// The launcher names the next run's file (`fileName`); a serial number given there
    /// (`serialGiven`) the run's report-header prompt keeps instead of asking for one.
    virtual void NameNextRun(const std::string& fileName, bool serialGiven) = 0;
    /// Ends a run at once, as Esc does, for a command that is about to replace its program:
    /// the DCC error window closes, motion stops, the run's windows close, and the status
    /// line says `reason`. Nothing without a run.
    virtual void EndRunNow(const std::string& reason) = 0;
    /// The machine still moves under program control (DCC mode during a run).
    [[nodiscard]] virtual bool IsMachineMoving() = 0;
    /// After every finished feature or step: the run goes on, or measures again.
    virtual void AdvanceAfterFeature() = 0;
    /// The run measures the current feature again.
    virtual void RequestRemeasure() = 0;
    /// An operator's window (user prompt, in-line text, comment) holds the run.
    virtual void SetWaitingForOperator(bool waiting) = 0;
    /// The run goes on with the run-list entry numbered `number`; false when the run list
    /// has none.
    virtual bool ContinueRunAt(std::int32_t number) = 0;
    /// Reports a step the run cannot carry out and asks the operator: true to skip it (the
    /// run goes on with the step it already queued), false after aborting the run.
    virtual bool OfferSkip(const std::string& what) = 0;
    /// The run's feature no longer names a program entry (a new program, another selection).
    virtual void ForgetFeature() = 0;
    /// An area replays `record` as the run's feature; returns the feature before, which the
    /// area hands back here when it is done.
    virtual ent_tp* ReplayAs(ent_tp* record) = 0;
    /// The run's values the areas share (start time, run file name, DCC phase ...); the
    /// run's stage only the engine moves on.
    [[nodiscard]] virtual RunContext& Context() = 0;
};
