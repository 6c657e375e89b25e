// What the machine area asks of the program around it: the computations, the run, the
// probe head, the read-outs and the main window's clock. The program, the status line and
// the main window come through the shared services. The shell implements it over the main
// frame; tests script one.
#pragma once
#include <cstdint>

class CObList;
class CPivorel;
class FeatureComputations;

class IMachineHost {
public:
    virtual ~IMachineHost() = default;

    // The part program.
    /// The computations that turn the hit list into features.
    [[nodiscard]] virtual FeatureComputations& GetComputations() = 0;
    /// Writes the probe database after a tip changed; a failure is reported there.
    virtual void SaveProbeDatabase() = 0;

    // The run.
    /// The copy of the program a run works on; null outside a run.
    [[nodiscard]] virtual CObList* GetRunList() = 0;
    /// The controller moves one step at a time.
    [[nodiscard]] virtual bool IsSingleStepMode() = 0;
    /// Command 903: single-step motion on or off.
    virtual void ToggleSingleStep() = 0;

    // The machine.
    /// The probe-head control; null before the window exists.
    [[nodiscard]] virtual CPivorel* GetHead() = 0;

    // The screen.
    /// Refreshes the read-outs after a position report (rotary angle in degrees).
    virtual void UpdateReadouts(double rotaryAngle) = 0;
    /// Starts a timer of the main window; false when there is no window to run it.
    virtual bool StartTimer(std::uintptr_t id, unsigned milliseconds) = 0;
    virtual void StopTimer(std::uintptr_t id) = 0;
};
