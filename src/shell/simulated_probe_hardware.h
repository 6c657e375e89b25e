// The simulated machine follows the probe hardware the options name: a stylus-change rack
// enabled there stands at the back of its volume with a module in every bay, and leaves
// when the rack is switched off; the head indexes when an indexing head is named; the
// analogue scanning probe takes the scan codes while it is the probe model named.
#pragma once

class CJostrel;
class CPivorel;

/// At start-up and whenever the probe options change. A real controller is left alone.
void SyncSimulatedProbeHardware(CJostrel& controller, CPivorel& head);
