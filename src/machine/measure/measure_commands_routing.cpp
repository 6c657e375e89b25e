// The measure, probe and scan commands as the main window's command router reaches them: one
// entry that routes an id to its handler, one that says whether it is on.
#include "machine/machine_link.h"
#include "machine/measure/measure_commands.h"
#include "machine/compute/feature_computations.h"
#include "model/feature_store.h"
#include "model/pmac_array.h"

#include "model/command_ids.h"
#include "model/globals.h"
#include "model/services/status_line.h"
#include "model/services/run_progress.h"

namespace {

bool InRange(unsigned value, unsigned low, unsigned high)
{
    return value >= low && value <= high;
}

// Commands whose update rule is the probing commands' one.
bool UsesProbeCommandRule(unsigned id)
{
    switch (id) {
    case cmd::kMeasurePoint: case cmd::kDigitizedSurfacePoints: case cmd::kConvertToFeature: case cmd::kFcsManager:
    case cmd::kToggleInchMetric: case cmd::kToggleCartesianPolar: case cmd::kResultsScreenMode:
    case cmd::kToggleDmsDecimal: case cmd::kInsertComment:
    case cmd::kInsertActiveComment: case cmd::kInsertUserPrompt: case cmd::kManualStepEntry: case cmd::kProbeRuleOnly:
        return true;
    default:
        return id == cmd::kPointKey1 || InRange(id, cmd::kPointKey2, cmd::kPointKey9);
    }
}

bool IsMeasureStart(unsigned id)
{
    switch (id) {
    case cmd::kMeasurePoint: case cmd::kDigitizedSurfacePoints: case cmd::kQualifyBallFirst:
    case cmd::kQualifyBallFirst + 1: case cmd::kQualifyCylinderFirst: case cmd::kQualifyCylinderFirst + 1:
    case cmd::kQualifyTipFirst: case cmd::kQualifyTipFirst + 1:
        return true;
    default:
        return InRange(id, cmd::kMeasureLine, cmd::kMeasureConeMulti);
    }
}

// Esc (command 10188) outside a run: the measuring command that waits for hits ends, its
// hits dropped and its prompt cleared, so a point started by a stray digit key is left.
// False when no command was waiting: Esc then goes on to end another mode (an insertion).
bool EndWaitingCommandOnEscape(MachineLink& link)
{
    if (link.Run().Context().IsRunning() || link.Session().Command() == 0)
        return false;
    if (link.Session().Command() == cmd::kSp600ScanComplete) {
        // The points taken are dropped, as Esc drops a measurement's hits.
        link.EndAnalogueScan("The scan was abandoned (Esc): no feature was added.");
        return true;
    }
    if (link.EndScanAfterStop())
        return true;
    link.CloseGenMsgBox();
    link.Session().SetCommand(0);
    link.ClearHits();
    link.Status().SetStatusText(std::string());
    // The command's program motion ends with it: the pendant jogs again.
    link.GiveMachineToOperator();
    return true;
}

bool IsPointKey(unsigned id)
{
    return id == cmd::kPointKey1 || InRange(id, cmd::kPointKey2, cmd::kPointKey9) || id == cmd::kPointKeyEntry;
}

} // namespace

bool MeasureCommands::OnMeasureCommand(unsigned id)
{
    if (IsMeasureStart(id))
        return OnMeasureFeature(id);
    if (IsPointKey(id))
        return OnMeasurePointType(id);
    switch (id) {
    case cmd::kCompleteFeature: m_link.OnCompleteFeature(); return true;
    case cmd::kEndMeasurement: m_link.OnEndMeasurement(); return true;
    case cmd::kAbortDccPoint: OnAbortDccPoint(); return true;
    case cmd::kAbortDccIntermediatePoint: OnAbortDccIntermediatePoint(); return true;
    case cmd::kToggleProbeEnable: OnToggleProbeEnable(); return true;
    case cmd::kToggleBeep: OnToggleBeep(); return true;
    case cmd::kRecoverRefSphere: OnRecoverRefSphere(); return true;
    case cmd::kReQualPositionZone: OnReQualPositionZone(); return true;
    case cmd::kReQualDiameterZone: OnReQualDiameterZone(); return true;
    case cmd::kFourPointIntersect: OnFourPointIntersect(); return true;
    case cmd::kSlotWeb: OnSlotWeb(); return true;
    case cmd::kOvalSlot: OnOvalSlot(); return true;
    case cmd::kContourAutoScan: OnContourAutoScan(); return true;
    case cmd::kPerformSurfaceTracing: OnPerformSurfaceTracing(); return true;
    case cmd::kSelvane: OnSelvane(); return true;
    case cmd::kCindral: OnCindral(); return true;
    case cmd::kSp600ScanComplete: return true;  // posted as the end of a scanning-probe scan; nothing of its own
    case cmd::kStopAutoRun: return EndWaitingCommandOnEscape(m_link);
    case cmd::kSimulateHits: m_link.OnSimulateHits(); return true;
    case cmd::kAxisCompensationSetup: m_link.OnAxisCompensationSetup(); return true;
    case cmd::kManualTestPoints: m_link.OnManualTestPoints(); return true;
    default: return false;
    }
}

bool MeasureCommands::GetMeasureCommandState(unsigned id, bool& enabled) const
{
    if (UsesProbeCommandRule(id)) {
        enabled = CanRunProbeCommand(id);
        return true;
    }
    if (id == cmd::kReQualPositionZone || id == cmd::kReQualDiameterZone || id == cmd::kReQualify) {
        enabled = CanReQualify();
        return true;
    }
    if (IsMeasureStart(id) || IsPointKey(id) || id == cmd::kCompleteFeature || id == cmd::kEndMeasurement || id == cmd::kAbortDccPoint ||
        id == cmd::kAbortDccIntermediatePoint || id == cmd::kToggleProbeEnable || id == cmd::kToggleBeep ||
        id == cmd::kRecoverRefSphere || id == cmd::kFourPointIntersect || id == cmd::kSlotWeb || id == cmd::kOvalSlot ||
        id == cmd::kContourAutoScan || id == cmd::kPerformSurfaceTracing || id == cmd::kSelvane ||
        id == cmd::kCindral || id == cmd::kSp600ScanComplete ||
        id == cmd::kSimulateHits || id == cmd::kAxisCompensationSetup || id == cmd::kManualTestPoints ||
        (id == cmd::kStopAutoRun && !m_link.Run().Context().IsRunning())) {
        enabled = true;
        return true;
    }
    return false;
}
