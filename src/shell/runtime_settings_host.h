// What the run-time settings read and write outside the program-wide globals and the motion
// service: the frame's own fields and the machine link's unit. The shell implements it over
// the main frame; tests script one.
#pragma once

class IRuntimeSettingsHost {
public:
    virtual ~IRuntimeSettingsHost() = default;
    virtual void SetCrossHatch(int crossHatch) = 0;
    /// The controller reports in millimetres (interface type 35).
    virtual void SetMmController(bool mm) = 0;
    /// The motor controls are shown.
    [[nodiscard]] virtual bool GetMotionRibbon() = 0;
    virtual void SetMotionRibbon(bool shown) = 0;
};
