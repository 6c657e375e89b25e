/*
 * Turns typed texts into one probe hit: the probe text becomes a tag that depends on the run's
 * state, and the link's probe-hit handler gets it with the coordinates.
 */
#include "machine/measure/manual_test_point.h"

#include "model/ent_tp.h"
#include "model/services/run_progress.h"
#include "platform/number_text.h"
#include "machine/machine_link.h"

double ManualTestPointTag(const RunContext& run, std::int16_t probe)
{
    // Probe 3 gives 0.000003; with feature 12 current in a run the tag is 12.000003.
    double tag = probe * 0.000001;
    if (run.IsRunning() && run.Feature())
        tag += run.Feature()->m_featureNumber;
    return tag;
}

void SendManualTestPoint(MachineLink& link, const std::string& x, const std::string& y, const std::string& z,
                         const std::string& probe)
{
    const auto probeNumber = static_cast<std::int16_t>(TextToInt(probe));
    link.OnJostrelProbeHit(TextToDouble(x), TextToDouble(y), TextToDouble(z), 0.0, 1,
                            ManualTestPointTag(link.Run().Context(), probeNumber), 0.0, 0.0, 0.0);
}
