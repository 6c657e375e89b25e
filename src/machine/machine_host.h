// What the machine area asks of the program around it: the part program and its
// computations, the run, the controller, the status lines and the main window's clock.
// The shell implements it over the main frame; tests script one.
#pragma once
#include <cstdint>
#include <string>

class CJostrel;
class CObList;
class CPivorel;
class CWnd;
class FeatureComputations;
class FeatureStore;
class ent_tp;

class IMachineHost {
public:
    virtual ~IMachineHost() = default;

    // The part program.
    [[nodiscard]] virtual FeatureStore& GetStore() = 0;
    /// The computations that turn the hit list into features.
    [[nodiscard]] virtual FeatureComputations& GetComputations() = 0;
    virtual void SaveRecoveryCopy() = 0;
    /// The result lines of a feature just stored.
    virtual void ShowFeatureResult(ent_tp* feature) = 0;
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
    /// The controller control; null before the window exists.
    [[nodiscard]] virtual CJostrel* GetController() = 0;
    /// The probe-head control; null before the window exists.
    [[nodiscard]] virtual CPivorel* GetHead() = 0;

    // The screen.
    /// The operator prompt of the status line.
    virtual void SetStatusText(const std::string& text) = 0;
    /// The string-table text as the prompt; the ready text for id 0.
    virtual void SetStatusTextId(unsigned id) = 0;
    /// Refreshes the read-outs after a position report (rotary angle in degrees).
    virtual void UpdateReadouts(double rotaryAngle) = 0;
    /// Owner of the machine area's modeless dialogs; may be null.
    [[nodiscard]] virtual CWnd* GetMainWindow() = 0;
    /// Repaints the main window when it exists.
    virtual void RedrawMainWindow() = 0;
    /// Starts a timer of the main window; false when there is no window to run it.
    virtual bool StartTimer(std::uintptr_t id, unsigned milliseconds) = 0;
    virtual void StopTimer(std::uintptr_t id) = 0;
};
