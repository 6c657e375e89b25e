// What the run's operator windows (user prompt, in-line text) need of the run engine: the
// machine's state, the operator-wait flag and the step that lets the run go on.
#pragma once

class IRunPromptHost {
public:
    virtual ~IRunPromptHost() = default;
    /// The machine still moves under program control (DCC mode during a run).
    [[nodiscard]] virtual bool IsMachineMoving() = 0;
    virtual void SetWaitingForOperator(bool waiting) = 0;
    /// The run goes on after the current feature.
    virtual void AdvanceAfterFeature() = 0;
};
