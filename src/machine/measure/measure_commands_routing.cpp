// The measure, probe and scan commands as the main window's command router reaches them: one
// entry that routes an id to its handler, one that says whether it is on.
#include "machine/machine_link.h"
#include "machine/measure/measure_commands.h"
#include "machine/compute/feature_computations.h"
#include "model/feature_store.h"
#include "model/pmac_array.h"

#include "model/command_ids.h"
#include "model/globals.h"

namespace {

bool InRange(unsigned value, unsigned low, unsigned high)
{
    return value >= low && value <= high;
}

// Commands whose update rule is the probing commands' one.
bool UsesProbeCommandRule(unsigned id)
{
    switch (id) {
    case 10050: case 149: case 10072: case 197: case 10151: case 10152: case 10146: case 10158: case 10108:
    case 188: case 10208: case 1625: case 151:
        return true;
    default:
        return id == 40009 || InRange(id, 40011, 40018);
    }
}

// Scan set-ups and scan commands that need the scanning area's dialogs.
bool NeedsScanningArea(unsigned id)
{
    switch (id) {
    case 333: case 576: case 566: case 77: case 578: case 567: case 568: case 824:
        return true;
    default:
        return false;
    }
}

bool IsMeasureStart(unsigned id)
{
    switch (id) {
    case 10050: case 149: case 10015: case 10016: case 10019: case 10020: case 10023: case 10024:
        return true;
    default:
        return InRange(id, 10052, 10063);
    }
}

// Esc (command 10188) outside a run: the measuring command that waits for hits ends, its
// hits dropped and its prompt cleared, so a point started by a stray digit key is left.
void EndWaitingCommandOnEscape(MachineLink& link)
{
    if (g_runState != 0 || link.m_currentCommand == 0)
        return;
    link.CloseGenMsgBox();
    link.m_currentCommand = 0;
    link.ClearHits();
    link.Host().SetStatusText(std::string());
}

bool IsPointKey(unsigned id)
{
    return id == 40009 || InRange(id, 40011, 40018) || id == 280;
}

} // namespace

bool MeasureCommands::OnMeasureCommand(unsigned id)
{
    if (IsMeasureStart(id))
        return OnMeasureFeature(id);
    if (IsPointKey(id))
        return OnMeasurePointType(id);
    switch (id) {
    case 293: m_link.OnCompleteFeature(); return true;
    case 40021: m_link.OnEndMeasurement(); return true;
    case 10189: OnAbortDccPoint(); return true;
    case 40045: OnAbortDccIntermediatePoint(); return true;
    case 689: OnToggleProbeEnable(); return true;
    case 10153: OnToggleBeep(); return true;
    case 1483: OnRecoverRefSphere(); return true;
    case 764: OnReQualPositionZone(); return true;
    case 765: OnReQualDiameterZone(); return true;
    case 342: OnFourPointIntersect(); return true;
    case 436: OnSlotWeb(); return true;
    case 441: OnOvalSlot(); return true;
    case 525: OnContourAutoScan(); return true;
    case 711: OnPerformSurfaceTracing(); return true;
    case 825: return true;  // posted as the end of a scanning-probe scan; nothing of its own
    case 10188: EndWaitingCommandOnEscape(m_link); return true;
    case cmd::kSimulateHits: m_link.OnSimulateHits(); return true;
    case cmd::kAxisCompensationSetup: m_link.OnAxisCompensationSetup(); return true;
    case cmd::kManualTestPoints: m_link.OnManualTestPoints(); return true;
    default: return false;
    }
}

bool MeasureCommands::GetMeasureCommandState(unsigned id, bool& enabled) const
{
    if (NeedsScanningArea(id)) {
        enabled = false;
        return true;
    }
    if (UsesProbeCommandRule(id)) {
        enabled = CanRunProbeCommand(id);
        return true;
    }
    if (id == 764 || id == 765 || id == 40192) {
        enabled = CanReQualify();
        return true;
    }
    if (IsMeasureStart(id) || IsPointKey(id) || id == 40021 || id == 10189 || id == 40045 || id == 689 ||
        id == 10153 || id == 1483 || id == 342 || id == 436 || id == 441 || id == 525 || id == 711 ||
        id == cmd::kSimulateHits || id == cmd::kAxisCompensationSetup || id == cmd::kManualTestPoints ||
        (id == 10188 && g_runState == 0)) {
        enabled = true;
        return true;
    }
    return false;
}
