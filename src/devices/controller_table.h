// Which implementation stands behind the "SYSTEM SETTINGS"/"Interface" value: a fixed
// table compiled into the program. Nothing is looked up on a search path; an interface
// value without an entry has no controller, as a control that failed to register.
#pragma once
#include <memory>
#include <span>

class CAmbritControl;
class CDeviceScheduler;
class CJostrelControl;
class CPivorelControl;

struct SControllerEntry {
    int interfaceValue;  ///< "SYSTEM SETTINGS"/"Interface"
    const char* name;    ///< the interface choice's caption for it
    /// Builds the controller; its events run on the scheduler, which must outlive it.
    std::unique_ptr<CJostrelControl> (*create)(CDeviceScheduler& scheduler);
};

/// "Interface" value of the simulated machine ("CMM Simulator").
inline constexpr int kSimulatorInterface = 16;

/// Every entry of the table.
[[nodiscard]] std::span<const SControllerEntry> ControllerEntries();

/// The entry of an "Interface" value; nullptr when there is none.
[[nodiscard]] const SControllerEntry* FindControllerEntry(int interfaceValue);

/// The controller of an "Interface" value; nullptr when the table has none. The simulated
/// machine takes its settings from the profile (LoadSimulatorSettings).
[[nodiscard]] std::unique_ptr<CJostrelControl> CreateControllerControl(int interfaceValue,
                                                                       CDeviceScheduler& scheduler);

/// The probe-head control (the simulated head).
[[nodiscard]] std::unique_ptr<CPivorelControl> CreateHeadControl(CDeviceScheduler& scheduler);

/// The part-program tracking control (the simulated tracking).
[[nodiscard]] std::unique_ptr<CAmbritControl> CreateTrackingControl();
