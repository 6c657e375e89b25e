// What the probes area asks of the program around it: the measure keys, the large status
// line, the laser, the part program. The measuring state, the measure commands' start, the
// machine's motion, the status line, the recovery copy and the main window come through the
// shared services. The shell implements it over the main frame; tests script one.
#pragma once
#include <string>

class Stylus_tp;

class IProbesHost {
public:
    virtual ~IProbesHost() = default;

    /// The status window's large line; empty restores the previous one.
    virtual void SetBigStatusText(const std::string& text) = 0;
    /// The program has a complete part coordinate system for automatic motion.
    [[nodiscard]] virtual bool IsDccAligned() = 0;
    /// Largest minus smallest distance of the current hits from the centre, in space
    /// (code '9') or in the plane '2', '4', '6' of the current coordinate system; inches.
    [[nodiscard]] virtual double RadialFormError(const double centre[3], char planeCode) = 0;
    /// Form error above the limit: true when the operator measures again.
    [[nodiscard]] virtual bool AskFormLimitExceeded(double formError) = 0;
    /// The F5, Space and Insert keys of the capture page (F2 is the session's).
    virtual void EndMeasurement() = 0;
    virtual void ToggleProbeEnable() = 0;
    virtual void CollectScanLine() = 0;

    // The part program.
    /// The frame's feature counter (0 for a new program).
    [[nodiscard]] virtual int GetFeatureCounter() = 0;
    /// Records a stylus change to the tip as a step of the program and shows its lines;
    /// false when it could not be added.
    [[nodiscard]] virtual bool AddStylusChangeStep(const Stylus_tp& tip) = 0;

    // The operator and the laser.
    /// While set, probe hits are ignored.
    virtual void SetPromptOpen(bool open) = 0;
    /// The laser library's parameter call.
    virtual void LaserSet(int parameter, int sensor, int value) = 0;
    /// A tip of this probe type became the active one: the machine carries it now.
    virtual void ProbeTypeActivated(int /*probeType*/) {}
    /// The active tip changed (another one, or none): what shows it follows at once.
    virtual void ActiveTipChanged() {}
};
