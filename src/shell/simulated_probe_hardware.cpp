/*
 * Brings the simulated machine in line with the probe options: head mode, scanning probe and
 * stylus rack. It can be run repeatedly, because a rack that already stands is kept.
 */
#include "shell/simulated_probe_hardware.h"

#include "devices/simulated_machine.h"
#include "devices/simulated_machine_settings.h"
#include "machine/controller/jostrel.h"
#include "machine/controller/pivorel.h"
#include "machine/rack/rack_settings.h"
#include "model/global_data.h"
#include "model/option_bits.h"

namespace {

// Where the simulator's rack stands: behind the table, clear of the example parts.
const SSimVector kRackOrigin{4.0, 24.0, 3.0};

} // namespace

void SyncSimulatedProbeHardware(CJostrel& controller, CPivorel& head)
{
    head.SetHeadMode(g_optionFlags.IsBitSet(optionbit::kIndexingHead) ? 0 : 3);
    // The cast gives null for any control that is not the simulator, and the rest is then skipped.
    auto* simulator = dynamic_cast<CSimulatedMachine*>(controller.GetControl());
    if (!simulator)
        return;
    simulator->SetHead(head.GetControl());
    simulator->SetScanningProbe(ScanningProbeNamed());
    if (!IsRackInstalled()) {
        if (simulator->GetRack())
            simulator->SetRack(std::nullopt);
        return;
    }
    // A new layout would refill all six bays and lose their present state.
    if (simulator->GetRack())
        return;
    simulator->SetRack(CSimulatedRack::StandardLayout(kRackOrigin));
    for (int bay = 1; bay <= 6; ++bay)
        simulator->GetRack()->PutStylus(bay, StockedRackStylus(bay));
}
