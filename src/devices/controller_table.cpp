/*
 * Maps an interface number to a factory function and builds the simulated devices.
 * CreateControllerControl finds the row and calls its factory, while the head and the tracking
 * control have no table and are built directly. Callers receive ownership through the abstract
 * control types.
 */
#include "devices/controller_table.h"

#include "devices/simulated_head.h"
#include "devices/simulated_machine.h"
#include "devices/simulated_tracking.h"

namespace {

std::unique_ptr<CJostrelControl> CreateSimulatedMachine(CDeviceScheduler& scheduler)
{
    // The settings are read from the profile at creation, so a changed profile shows in the next
    // controller made.
    return std::make_unique<CSimulatedMachine>(scheduler, LoadSimulatorSettings());
}

// A real controller would be one more row here.
const SControllerEntry kEntries[] = {
    {kSimulatorInterface, "CMM Simulator", &CreateSimulatedMachine},
};

} // namespace

std::span<const SControllerEntry> ControllerEntries()
{
    return kEntries;
}

const SControllerEntry* FindControllerEntry(int interfaceValue)
{
    for (const SControllerEntry& entry : kEntries) {
        if (entry.interfaceValue == interfaceValue)
            return &entry;
    }
    return nullptr;
}

std::unique_ptr<CJostrelControl> CreateControllerControl(int interfaceValue, CDeviceScheduler& scheduler)
{
    const SControllerEntry* entry = FindControllerEntry(interfaceValue);
    return entry ? entry->create(scheduler) : nullptr;
}

std::unique_ptr<CPivorelControl> CreateHeadControl(CDeviceScheduler& scheduler)
{
    return std::make_unique<CSimulatedHead>(scheduler);
}

std::unique_ptr<CAmbritControl> CreateTrackingControl()
{
    return std::make_unique<CSimulatedTracking>();
}
