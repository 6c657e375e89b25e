// The two controller events that bring the machine's readings in: the probe hit (event 1)
// and the position report (event 2). Both correct the reading; the hit handler then
// records the taught path, keeps the direction bookkeeping, adds the hit and hands it to
// the current command.
#include "machine/machine_link.h"
#include "machine/measure/measure_commands.h"
#include "machine/compute/feature_computations.h"
#include "model/ent_tp.h"
#include "model/feature_store.h"
#include "model/pmac_array.h"

#include "devices/jostrel_events.h"
#include "devices/motion_tag.h"
#include "machine/probing/axis_compensation.h"
#include "machine/probing/probing_globals.h"
#include "machine/probing/reading_correction.h"
#include "machine/probing/taught_path.h"
#include "model/capture_page.h"
#include "model/command_ids.h"
#include "model/global_data.h"
#include "model/globals.h"
#include "model/measure_globals.h"
#include "model/pcs_transform.h"
#include "model/rack_setup_page.h"
#include "model/services/main_window_service.h"
#include "model/services/program_document.h"
#include "model/services/run_progress.h"
#include "model/services/status_line.h"
#include "model/settings_globals.h"
#include "model/text_format.h"
#include "model/vector_math.h"
#include "platform/profile.h"
#include "platform/soft_assert.h"
#include "platform/text.h"

#include <algorithm>
#include <cmath>

namespace {

// Codes of the controller's hit and position events.

constexpr short kTrigger = 1;
constexpr short kStopRun = 98;
constexpr short kFinishFeature = 99;

bool InRange(int value, int low, int high)
{
    return value >= low && value <= high;
}

// Commands whose hits record no motion point.
bool TeachesNothing(int command)
{
    switch (command) {
    case cmd::kRadialContourScan: case cmd::kTeachExcludeBoundary: case cmd::kVectorPointIjkApproximation:
    case cmd::kVectorPointSearch: case cmd::kLineScanningByHand: case cmd::kCaptureAlongNormal:
    case cmd::kRadialSurfaceScan: case cmd::kRecoverRefSphere:
        return true;
    default:
        return InRange(command, cmd::kQualifyBallFirst, cmd::kQualifyBallLast);
    }
}

bool IsVectorPointCommand(int command)
{
    switch (command) {
    case cmd::kVectorPointAfterPlane: case cmd::kVectorPointKnownNormal: case cmd::kVectorPointPositioned:
    case cmd::kVectorPointNoTolerance: case cmd::kVectorPointTargetedByHand: case cmd::kVectorPointAfterSearch:
        return true;
    default:
        return false;
    }
}

// Distance of p from the line through a and b; from a itself when the two coincide.
double DistanceFromLine(const double p[3], const double a[3], const double b[3])
{
    double d[3], v[3], c[3];
    VecSub(d, b, a, 3);
    VecSub(v, p, a, 3);
    const double length = VecNorm(d, 3);
    if (length == 0.0)
        return VecNorm(v, 3);
    VecCross(c, v, d, 3);
    return VecNorm(c, 3) / length;
}

void ToPcs(const double machine[3], double pcs[3])
{
    MachineToPcs(pcs, machine, Pcs().Current(), true);
}

} // namespace

bool MachineLink::OnJostrelProbeHit(double x, double y, double z, double rotaryAngle, short code, double tag,
                                   double i, double j, double k)
{
    if (m_motion.GetReverseHitVector()) {
        i = -i;
        j = -j;
        k = -k;
    }
    if (code == kFinishFeature) {
        // A scanning controller sends it when its scan is over: the points are all in.
        if (m_session.Command() == cmd::kSp600ScanComplete)
            Measure().CreateScanFeature(cmd::kSp600ScanComplete);
        else
            OnEndMeasurement();
        return true;
    }
    if (code == kStopRun)
        return true;  // stopping a run is the run engine's (OnStopAutoRun)
    if (m_dccErrorWaiting || m_probeDisabled)
        return false;

    const bool runActive = m_run.Context().IsRunning();
    int stylus = runActive && m_motion.IsDccMachine() ? DecodeTag(tag).stylus : g_stylusDb.GetCurrentTipNumber();
    if (code == kTrigger && runActive && m_run.Context().dccPhase && m_motion.IsDccMachine() && RefuseForeignTouch(tag))
        return true;

    // On a fresh program with automatic direction, the first touch starts the plane of a
    // quick coordinate system.
    if (Pcs().Serial() == 0 && m_session.Command() == 0 && m_session.HitCount() == 0 && code == kTrigger && !runActive &&
        AutoDirection()) {
        m_session.SetRequiredHits(GetProfileInt("SYSTEM SETTINGS", "Min. Pts Plane", 4));
        m_session.SetCommand(cmd::kQuickPcsPlane);
    }
    if (g_formErrorDialogOpen)
        return true;

    double point[3] = {x, y, z};
    ConvertControllerUnits(point, m_mmController);
    ApplyAxisCompensation(point);
    if (!(runActive && m_run.Context().dccPhase))
        stylus = g_stylusDb.GetCurrentTipNumber();
    if (!IsQualificationCommand(m_session.Command()))
        g_stylusDb.ApplyTipOffset(point, point, stylus, false, true, runActive);
    ApplyRotaryWorkSystem(point, rotaryAngle);
    if (m_teachPoint && m_teachPoint(point[0], point[1], point[2], rotaryAngle, code))
        return true;

    // The rack set-up takes its staging point with the IP key.
    if (code == JostrelHitCode::kTakePoint && g_rackSetupPage && g_rackSetupPage->IsWaitingForStaging()) {
        g_rackSetupPage->StoreStagingPoint(point[0], point[1], point[2]);
        return true;
    }
    if (code == kTrigger && m_session.Command() == cmd::kSelvane)
        return true;
    if (m_session.Command() == cmd::kReferencePointFirst) {
        VecCopy(m_refPoint1, point, 3);
        m_refPointState = 2;
        if (m_scanEvents)
            m_scanEvents->OnScanTouch(cmd::kReferencePointFirst, point);
        return true;
    }
    if (m_session.Command() == cmd::kReferencePointSecond) {
        VecCopy(m_refPoint2, point, 3);
        m_refPointState = 1;
        if (m_scanEvents)
            m_scanEvents->OnScanTouch(cmd::kReferencePointSecond, point);
        return true;
    }

    const int command = m_session.Command();
    if (!runActive && m_scanEvents &&
        (command == cmd::kClipPlaneLowerZ || (command == cmd::kScanIpWait && code != kTrigger)) &&
        m_scanEvents->OnScanSignal(command, point))
        return true;
    if (!runActive && m_vectorPointEvents && m_vectorPointEvents->OnVectorPointSignal(command, code, point))
        return true;
    if (!runActive) {
        m_document.GetStore().TaughtPath(); // any touch outside a run begins the taught path
        if (m_session.Command() == cmd::kClipPlaneLowerZ) {
            m_session.SetCommand(0);
            SetHitsToGo(-1);
            m_status.SetStatusText("");
            return true;
        }
        if (code == kTrigger) {
            const double travel[3] = {i, j, k};
            if (m_session.Command() != 0)
                RecordTaughtHit(point, rotaryAngle, travel);
        } else {
            RecordTaughtOther(point, rotaryAngle);
        }
    }

    if (code != kTrigger)
        return true;
    if (m_session.Command() == cmd::kCaptureAlongNormal && g_capturePage) {
        // The hit along the stylus normal starts the capture page's automatic calibration.
        const double direction[3] = {i, j, k};
        g_capturePage->AutoCalibrate(point, direction);
        return true;
    }
    if (AutoDirection())
        KeepHitDirection(point, i, j, k);
    AddHit(static_cast<std::int16_t>(stylus), Session().Measuring().Approach(), point, true);
    if (DispatchHit(point))
        m_session.Publish();
    return true;
}

bool MachineLink::RefuseForeignTouch(double tag)
{
    // A touch belongs to the feature whose path produced it: one from the motion of
    // another feature would be stored with the wrong one. Tag 0 is a touch outside a path;
    // before the run's first entry (no feature yet) the session's own command decides.
    const int owner = DecodeTag(tag).feature;
    const ent_tp* current = m_run.Context().Feature();
    if (owner == 0 || !current || current->m_featureNumber == owner)
        return false;
    m_status.SetStatusText(Format("A touch of feature %d came while the run measures feature %d: it was not stored.",
                                  owner, current->m_featureNumber));
    DebugTrace(Format("Touch of feature %d refused\n", owner));
    return true;
}

void MachineLink::RecordTaughtHit(const double point[3], double rotaryAngle, const double travel[3])
{
    CPmacArray& path = Document().GetStore().TaughtPath();
    const int command = Session().Command();
    if (TeachesNothing(command))
        return;
    double hit[3];
    ToPcs(point, hit);
    if (IsVectorPointCommand(command) || command == cmd::kInspectAgainstCad) {
        // Stand off along the surface normal; the measured point lies on the surface.
        double standOff[3], measured[3];
        VecLinComb(standOff, 1.0, point, g_globalData.Motion().VectorPointStandOff(), m_approachVector, 3);
        ToPcs(standOff, standOff);
        if (command == cmd::kInspectAgainstCad) {
            VecCopy(measured, m_cadNominal, 3);
        } else {
            VecLinComb(measured, 1.0, point, -g_stylusDb.GetCurrentTipRadius(), m_approachVector, 3);
            ToPcs(measured, measured);
        }
        AppendTaughtPoint(path, 2, standOff, rotaryAngle);
        AppendTaughtPoint(path, 1, measured, rotaryAngle);
        AppendTaughtPoint(path, 2, standOff, rotaryAngle);
        return;
    }
    if (command == cmd::kVectorPointTargeted) {
        // The targeted point: its stand-off and nominal, as the positioning dialog has them.
        double standOff[3], nominal[3];
        if (m_vectorPointEvents && m_vectorPointEvents->TargetedPathPoints(standOff, nominal)) {
            ToPcs(standOff, standOff);
            ToPcs(nominal, nominal);
            AppendTaughtPoint(path, 2, standOff, rotaryAngle);
            AppendTaughtPoint(path, 1, nominal, rotaryAngle);
            AppendTaughtPoint(path, 2, standOff, rotaryAngle);
        }
        return;
    }
    if (command == cmd::kVectorPointCaptureTarget)
        return;  // the vector-point positioning dialog teaches these
    // A touch whose way in is known stands off back along it, through the space the ball
    // has just crossed: a Test-key hit by its probing direction (never further back than
    // its free travel), a touch by the direction of travel the controller reports. The
    // line from the last taught point would run over the face at the height of the touch
    // when the operator jogged across between two touches.
    const double* wayIn = nullptr;
    double standOffDistance = g_globalData.Motion().StandOff();
    if (m_testApproach.active) {
        wayIn = m_testApproach.direction;
        standOffDistance = std::min(standOffDistance, m_testApproach.travel);
    } else if (std::fabs(VecNorm(travel, 3) - 1.0) < 1e-6) {
        wayIn = travel;
    }
    if (wayIn && command != cmd::kSp600ScanComplete) {
        double standOff[3];
        VecLinComb(standOff, 1.0, point, -standOffDistance, wayIn, 3);
        ToPcs(standOff, standOff);
        AppendTaughtPoint(path, 2, standOff, rotaryAngle);
        AppendTaughtPoint(path, 1, hit, rotaryAngle);
        AppendTaughtPoint(path, 2, standOff, rotaryAngle);
        return;
    }
    double last[3];
    if (command == cmd::kSp600ScanComplete || !LastTaughtPosition(path, last)) {
        AppendTaughtPoint(path, 1, hit, rotaryAngle);
        return;
    }
    double approach[3];
    StandOffApproachPoint(last, hit, g_globalData.Motion().StandOff(), approach);
    AppendTaughtPoint(path, 2, approach, rotaryAngle);
    AppendTaughtPoint(path, 1, hit, rotaryAngle);
    AppendTaughtPoint(path, 2, approach, rotaryAngle);
}

void MachineLink::RecordTaughtOther(const double point[3], double rotaryAngle)
{
    const int command = Session().Command();
    if (command == cmd::kCaptureAlongNormal || command == cmd::kRecoverRefSphere || InRange(command, cmd::kQualifyBallFirst, cmd::kQualifyBallLast))
        return;
    if (command == cmd::kScanIpWait || command == cmd::kVectorPointIpWait)
        return;  // the scan and vector-point dialogs take these points
    VecCopy(m_ipPrevious, m_ipLatest, 3);
    VecCopy(m_ipLatest, point, 3);
    double pcs[3];
    ToPcs(point, pcs);
    AppendTaughtPoint(Document().GetStore().TaughtPath(), 0, pcs, rotaryAngle);
}

void MachineLink::KeepHitDirection(const double point[3], double i, double j, double k)
{
    switch (Session().Command()) {
    case cmd::kAutoCircleEditor: case cmd::kOvalSlot: case cmd::kMeasureCircle: case cmd::kMeasureCircleMulti:
    case cmd::kMeasureSphere: case cmd::kMeasureSphereMulti: case cmd::kMeasureCylinder:
    case cmd::kMeasureCylinderMulti: case cmd::kMeasureCone:
    case cmd::kMeasureConeMulti:
        StoreOffsetHit(point[0], point[1], point[2], i, j, k);
        break;
    case cmd::kVectorPointIjkApproximation: case cmd::kVectorPointSearch: case cmd::kAutoLine:
    case cmd::kQuickPcsFirst: case cmd::kLineScanning: case cmd::kTwoHitStep: case cmd::kMeasureLine:
    case cmd::kMeasureLineMulti: case cmd::kMeasurePlane: case cmd::kMeasurePlaneMulti:
        Session().Measuring().SetApproach(DominantAxisCode(i, j, k, false));
        AddHitDirection(i, j, k);
        break;
    case cmd::kFourPointIntersect: case cmd::kSlotWeb:
        AddHitDirection(i, j, k);
        break;
    case cmd::kQuickPcsPoint1: case cmd::kQuickPcsPoint2: case cmd::kQuickPcsPoint3: case cmd::kMeasurePoint: {
        const char approach = Session().Measuring().Approach();
        if (approach != '5' && !InRange(approach, 'A', 'D'))
            Session().Measuring().SetApproach(DominantAxisCode(i, j, k, false));
        break;
    }
    default:
        break;
    }
}

bool MachineLink::DispatchHit(const double point[3])
{
    const bool missing = Session().HitCount() < Session().RequiredHits();
    const int command = Session().Command();
    switch (command) {
    case cmd::kRadialContourScan:
    case cmd::kAnalogueScanning:
    case cmd::kTeachExcludeBoundary:
        SetHitsToGo(Session().HitCount());
        Status().SetStatusText(LoadResString(static_cast<unsigned>(command)));
        if (m_scanEvents)
            m_scanEvents->OnScanTouch(command, point);
        return true;
    case cmd::kFinishReQualify:
        if (missing) {
            SetHitsToGo(Session().RequiredHits() - Session().HitCount());
        } else {
            // The frame's command 278 fits the sphere, updates the tip and records the step.
            Window().SendCommand(cmd::kFinishReQualify);
        }
        return true;
    case cmd::kVectorPointCaptureTarget:
    case cmd::kVectorPointIpWait:
        return true;
    case cmd::kFourPointIntersect:
        if (missing) {
            SetHitsToGo(Session().RequiredHits() - Session().HitCount());
            MeasuringContext& measuring = Session().Measuring();
            const bool firstLine = Session().HitCount() < 2;
            if (AutoDirection()) {
                const char found = DominantAxisCode(m_directionSum[0], m_directionSum[1], m_directionSum[2], false);
                if (firstLine)
                    measuring.SetApproach(found);
                else
                    measuring.SetSecondApproach(found);
            }
            const char direction = firstLine ? measuring.Approach() : measuring.SecondApproach();
            if (Session().HitCount() == 2)
                ResetDirectionSum();
            Status().SetStatusText(Format(LoadResString(435).c_str(), ApproachDirText(direction).c_str(), Session().HitCount() + 1,
                                 static_cast<int>(Session().RequiredHits())));
        } else {
            Measure().CompleteFourPointIntersect();
        }
        return true;
    case cmd::kSlotWeb:
        if (missing) {
            SetHitsToGo(Session().RequiredHits() - Session().HitCount());
            char shown = Session().Measuring().Approach();
            if (Session().HitCount() == 1) {
                if (AutoDirection())
                    Session().Measuring().SetApproach(DominantAxisCode(m_directionSum[0], m_directionSum[1], m_directionSum[2], false));
                shown = Session().Measuring().SecondApproach();
            }
            Status().SetStatusText(Format(LoadResString(437).c_str(), ApproachDirText(shown).c_str()));
            ResetDirectionSum();
        } else {
            if (AutoDirection())
                Session().Measuring().SetSecondApproach(
                    DominantAxisCode(m_directionSum[0], m_directionSum[1], m_directionSum[2], false));
            Measure().CompleteSlotWeb();
        }
        return true;
    case cmd::kOvalSlot:
        if (missing)
            ShowOvalSlotPrompt();
        else
            Measure().CompleteOvalSlot();
        return true;
    case cmd::kLineScanning:
    case cmd::kLineScanningByHand:
        if (missing) {
            SetHitsToGo(Session().RequiredHits() - Session().HitCount());
            Status().SetStatusText(LoadResString(713));
        } else if (command == cmd::kLineScanning && m_run.Context().IsRunning() && Session().RequiredHits() > 0) {
            // A replayed scan is done when its stored number of points is in.
            Measure().CreateScanFeature(cmd::kLineScanning);
        }
        return true;
    case cmd::kContourScanStartPoint:
        if (m_scanEvents)
            m_scanEvents->OnScanTouch(command, point);
        return true;
    case cmd::kCaptureAlongNormal:
        return true;  // the rack-capture page takes these hits
    case cmd::kTwoHitStep:
        VecCopy(Session().HitCount() == 1 ? m_refPoint1 : m_refPoint2, point, 3);
        return true;
    case cmd::kAutoRadiusScan:
    case cmd::kRadialSurfaceScan:
    case cmd::kRecoverRefSphere:
        if (missing) {
            SetHitsToGo(Session().RequiredHits() - Session().HitCount());
            Status().SetStatusText(LoadResString(Session().Command() == cmd::kRecoverRefSphere ? 1035u
                                                                                      : static_cast<unsigned>(Session().Command())));
        } else if (command != cmd::kRecoverRefSphere && m_scanEvents) {
            m_scanEvents->OnScanTouch(command, point);
        }
        return true;
    case cmd::kSp600ScanComplete:
        // The count shows beside the prompt; the prompt keeps what the scan's start said.
        SetHitsToGo(Session().HitCount());
        Status().RefreshHitsToGo();
        // The scan closes by itself once its points are in (a run knows how many); the
        // feature takes the hits, and a run goes on with its next step.
        if (Session().HitCount() >= m_analogueScan.pointLimit) {
            Measure().CreateScanFeature(cmd::kSp600ScanComplete);
            return false;
        }
        return true;
    case cmd::kCaptureScanStart:
    case cmd::kCaptureScanEnd: {
        const bool start = Session().Command() == static_cast<std::int32_t>(cmd::kCaptureScanStart);
        VecCopy(start ? m_refPoint2 : m_refPoint1, point, 3);
        Session().SetCommand(cmd::kCaptureScanEnd);
        Session().SetRequiredHits(1);
        Session().Measuring().SetApproach('D');
        ClearHits();
        SetHitsToGo(1);
        Status().SetStatusText(Format(LoadResString(start ? 526 : 527).c_str(), ApproachDirText(Session().Measuring().Approach()).c_str()));
        ResetDirectionSum();
        return false;
    }
    default:
        OnCompleteFeature();
        return true;
    }
}


void MachineLink::ShowOvalSlotPrompt()
{
    if (m_session.HitCount() >= m_session.RequiredHits())
        return;
    static constexpr const char* kLabels[6] = {"Rad 1 (1/3)", "Rad 1 (2/3)", "Rad 1 (3/3)",
                                               "Rad 2 (1/3)", "Rad 2 (2/3)", "Rad 2 (3/3)"};
    const int taken = m_session.HitCount();
    SetHitsToGo(m_session.RequiredHits() - taken);
    const char* label = taken >= 0 && taken <= 5 ? kLabels[taken] : kLabels[0];
    m_status.SetStatusText(Format(LoadResString(442).c_str(), label));
}

bool MachineLink::OnJostrelPosition(double x, double y, double z, double rotaryAngle)
{
    g_reportedRotaryAngle = rotaryAngle;
    double point[3] = {x, y, z};
    ConvertControllerUnits(point, m_mmController);
    VecCopy(m_rawPosition, point, 3);
    ApplyAxisCompensation(point);
    g_stylusDb.ApplyTipOffset(point, point, g_stylusDb.GetCurrentTipNumber(), false, true);
    VecCopy(m_currentPosition, point, 3);
    ApplyRotaryWorkSystem(point, rotaryAngle);
    VecCopy(g_machinePosition, point, 3);
    m_host->UpdateReadouts(rotaryAngle);
    if (m_positionListener)
        m_positionListener(point[0], point[1], point[2], rotaryAngle);
    if (m_vectorPointEvents)
        m_vectorPointEvents->OnVectorPointPosition(point);

    // Automatic intermediate points: a new one wherever the machine leaves the line of the
    // last two by more than the generation zone.
    if (g_optionFlags.IsBitSet(optionbit::kIpCapture) && !m_run.Context().IsRunning() &&
        DistanceFromLine(point, m_ipPrevious, m_ipLatest) > g_ipGeneration) {
        VecCopy(m_ipPrevious, m_ipLatest, 3);
        VecCopy(m_ipLatest, point, 3);
        double pcs[3];
        ToPcs(point, pcs);
        AppendTaughtPoint(m_document.GetStore().TaughtPath(), 0, pcs, rotaryAngle);
    }

    if (m_session.Command() == cmd::kPerformSurfaceTracing && !m_probeDisabled &&
        PointDistance(m_refPoint1, point, 3) >= m_tracingSpacing) {
        AddHit(static_cast<std::int16_t>(g_stylusDb.GetCurrentTipNumber()), '5', point, true);
        SetHitsToGo(m_session.HitCount());
        m_status.SetStatusText(LoadResString(711));
        VecCopy(m_refPoint1, point, 3);
        // At the hit limit the tracing feature is made (CreateScanFeature) and tracing restarts.
    }
    return true;
}
