// What the run-time settings read and write outside the program-wide globals: the frame's
// machine fields and the controller's interface type. The shell implements it over the
// main frame; tests script one.
#pragma once

class IRuntimeSettingsHost {
public:
    virtual ~IRuntimeSettingsHost() = default;
    /// The controller's interface type; 0 without a controller.
    [[nodiscard]] virtual int GetInterfaceType() = 0;
    virtual void SetCrossHatch(int crossHatch) = 0;
    [[nodiscard]] virtual bool GetReverseHitVector() = 0;
    virtual void SetReverseHitVector(bool reverse) = 0;
    /// The controller reports in millimetres (interface type 35).
    virtual void SetMmController(bool mm) = 0;
    /// Non-zero: the controller drives the axes.
    [[nodiscard]] virtual int GetDccMachine() = 0;
    virtual void SetDccMachine(int dcc) = 0;
    /// The motor controls are shown.
    [[nodiscard]] virtual bool GetMotionRibbon() = 0;
    virtual void SetMotionRibbon(bool shown) = 0;
};
