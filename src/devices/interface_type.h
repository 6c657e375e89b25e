// What the interface type code of the controller (GetInterfaceType) means to the callers:
// its label in the About command, whether the machine has drive motors, the auto-direction
// rules, the extra motor-bar buttons and the unit of the reported positions.
#pragma once

struct SInterfaceTypeInfo {
    short type = 0;
    unsigned labelId = 1257;          ///< string id of the label ("n/a" for unknown codes)
    bool motorized = false;           ///< the machine has drive motors (DCC)
    bool keepsAutoDirection = false;  ///< the settings loader keeps the auto-direction option
    bool autoDirectionCommand = false; ///< Measure > Auto Direction may be enabled
    bool singleStepAndBrakes = false; ///< the single-step and brake buttons are shown
    bool controlAboutBox = false;     ///< About shows the control's own box
    bool millimetres = false;         ///< positions arrive in millimetres
};

/// The interface type of a controller that drives an analogue scanning probe.
inline constexpr short kScanningProbeInterfaceType = 35;

/// The row of the interface type table; any code not in it gives the "n/a" row with every
/// flag clear.
[[nodiscard]] SInterfaceTypeInfo GetInterfaceTypeInfo(short type);
