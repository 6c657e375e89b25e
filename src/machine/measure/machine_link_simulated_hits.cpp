// "Test" (command 10181): hits the simulated machine takes on its part go through the
// probe-hit handler exactly as the controller's would; without a part, or for a command
// that measures no face, the status line says why and nothing is measured.
#include "machine/machine_link.h"

#include "machine/controller/jostrel.h"
#include "machine/machine_host.h"
#include "machine/measure/part_test_hits.h"
#include "machine/measure/test_point.h"
#include "model/global_data.h"
#include "model/stylus_db.h"
#include "platform/ui/message_box.h"
#include "model/services/status_line.h"

void MachineLink::OnSimulateHits()
{
    const double tag = g_stylusDb.GetCurrentTipNumber() * 0.000001;
    const int command = m_session.Command();
    const int required = m_session.RequiredHits();
    const int wanted = required > m_session.HitCount() ? required - m_session.HitCount() : 1;
    const SSimulatedPress press = PartTestPress(m_motion.GetController() ? m_motion.GetController()->GetControl() : nullptr,
                                                command, wanted, m_session.Measuring().Approach());
    if (press.readings.empty()) {
        MessageBeep(MB_ICONEXCLAMATION);
        m_status.SetStatusText(press.refusal);
        return;
    }
    for (const SSimulatedReading& r : press.readings)
        OnJostrelProbeHit(r.point[0], r.point[1], r.point[2], r.rotaryAngle, 1, tag, r.direction[0], r.direction[1],
                          r.direction[2]);
    // The hits may have changed the command.
    if (CompletesAfterTestPress(m_session.Command())) {
        g_globalData.Format().SetFromHits(true);
        OnCompleteFeature();
    }
}

void MachineLink::OnManualTestPoints()
{
    CTestPoint dialog(*this);
    dialog.DoModal();
}
