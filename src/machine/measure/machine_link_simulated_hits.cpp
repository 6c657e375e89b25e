// "Test" (command 10181): the simulator's readings go through the probe-hit and position
// handlers exactly as the controller's would.
#include "machine/machine_link.h"
#include "machine/measure/measure_commands.h"
#include "machine/compute/feature_computations.h"
#include "model/feature_store.h"
#include "model/pmac_array.h"

#include "machine/controller/jostrel.h"
#include "machine/measure/hit_simulator.h"
#include "machine/measure/part_test_hits.h"
#include "machine/measure/test_point.h"
#include "model/global_data.h"

void MachineLink::OnSimulateHits()
{
    const double tag = g_stylusDb.GetCurrentTipNumber() * 0.000001;
    // On the simulated machine with a part, the hits still wanted come from the part.
    const int required = m_session.RequiredHits();
    const int wanted = required > m_session.HitCount() ? required - m_session.HitCount() : 1;
    CJostrelControl* control = m_host->GetController() ? m_host->GetController()->GetControl() : nullptr;
    SSimulatedPress press = PartTestPress(control, m_session.Command(), wanted);
    if (press.readings.empty())
        press = g_hitSimulator.NextPress(m_session.Command());
    if (press.requiredHits >= 0)
        m_session.SetRequiredHits(press.requiredHits);
    for (const SSimulatedReading& r : press.readings) {
        if (r.isPosition)
            OnJostrelPosition(r.point[0], r.point[1], r.point[2], 0.0);
        else
            OnJostrelProbeHit(r.point[0], r.point[1], r.point[2], r.rotaryAngle, 1, tag, r.direction[0],
                              r.direction[1], r.direction[2]);
    }
    // The hits may have changed the command.
    if (CompletesAfterTestPress(m_session.Command())) {
        g_formatFlags.SetBit(4);
        OnCompleteFeature();
    }
}

void MachineLink::OnManualTestPoints()
{
    CTestPoint dialog(*this);
    dialog.DoModal();
}
