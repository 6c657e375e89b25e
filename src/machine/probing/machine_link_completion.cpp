// The machine link's decision after a counted hit, and the early end of a measurement (F5): by the
// current command, the computation that turns the hit list into a feature, the operator
// prompt for the next hit and the hits-to-go display.
#include "machine/machine_link.h"
#include "machine/measure/measure_commands.h"
#include "machine/compute/feature_computations.h"
#include "model/feature_store.h"

#include "machine/controller/jostrel.h"
#include "machine/probing/probing_globals.h"
#include "model/global_data.h"
#include "model/capture_page.h"
#include "model/command_ids.h"
#include "model/rack_setup_page.h"
#include "model/globals.h"
#include "model/pmac_array.h"
#include "model/ent_tp.h"
#include "model/feature_kinds.h"
#include "model/services/run_progress.h"
#include "model/stylus_db.h"
#include "model/stylus_tp.h"
#include "model/text_format.h"
#include "platform/profile.h"
#include "platform/text.h"
#include "platform/ui/message_box.h"
#include "platform/ui/win_constants.h"
#include "machine/hit_observer.h"
#include "controls/number_pad.h"
#include "geometry/fit/hit_list_fits.h"
#include "model/vector_math.h"
#include "model/services/status_line.h"

#include <algorithm>
#include <string>

namespace {

constexpr unsigned kMeasure = 1031;
constexpr unsigned kAutoDir = 76;
constexpr unsigned kPointWord = 1076;
constexpr unsigned kIrPointWord = 1616;
constexpr unsigned kOrPointWord = 1617;
constexpr unsigned kCircleWord = 1079;
constexpr unsigned kThreadWord = 1567;
constexpr unsigned kVectorPointWord = 55;
constexpr unsigned kFirstEndGuidance = 1254;
constexpr unsigned kOtherEndGuidance = 1255;
constexpr unsigned kSwitchStylus = 1343;
constexpr unsigned kDigitizedPointsText = 687;
constexpr unsigned kCadInspectionText = 938;
constexpr unsigned kIjkApproximationText = 264;
constexpr unsigned kFourPointPrompt = 435;
constexpr unsigned kSlotWebPrompt = 437;
constexpr unsigned kLineScanningText = 713;
constexpr unsigned kQualifyBallText = 1035;
constexpr unsigned kQualifyCylinderText = 1036;
constexpr unsigned kQualifyTaperText = 1037;

// The status line of a qualification under way: what is qualified.
std::string QualifyPrompt(int command)
{
    const auto in = [command](unsigned first, unsigned last) {
        return command >= static_cast<int>(first) && command <= static_cast<int>(last);
    };
    if (in(cmd::kQualifyBallFirst, cmd::kQualifyBallLast))
        return LoadResString(kQualifyBallText);
    if (in(cmd::kQualifyCylinderFirst, cmd::kQualifyCylinderLast))
        return LoadResString(kQualifyCylinderText);
    if (in(cmd::kQualifyTipFirst, cmd::kQualifyTipLast))
        return LoadResString(kQualifyTaperText);
    return LoadResString(static_cast<unsigned>(command));
}

// "Measure " + one space + the approach + one space + the feature word.
std::string MeasurePrompt(const std::string& approach, unsigned word)
{
    return LoadResString(kMeasure) + " " + approach + " " + LoadResString(word);
}

std::string DirectionPrompt(char approach, unsigned word)
{
    return MeasurePrompt(ApproachDirText(approach), word);
}

std::string SizePrompt(const MeasuringContext& measuring, unsigned word)
{
    return MeasurePrompt(AutoDirection() ? LoadResString(kAutoDir) : CircleSizeModeText(GetCircleSizeMode(measuring)),
                         word);
}

std::string VectorPointPrompt()
{
    return LoadResString(kMeasure) + " " + LoadResString(kVectorPointWord);
}

std::string ProbeTypeText(int type)
{
    switch (type) {
    case Stylus_tp::kBall: return "Ball";
    case Stylus_tp::kSp600: return "SP600";
    case Stylus_tp::kLaser: return "Laser";
    default: return Format("%d", type);
    }
}

// The kind a command measures from its hits by a fit its row allows; the first step of
// Quick PCS is a plane.
const FeatureKindInfo* FittedKindOf(int command)
{
    const FeatureKindInfo* kind =
        FindKindOfCommand(command == static_cast<int>(cmd::kQuickPcsFirst) ? cmd::kMeasurePlane
                                                                           : static_cast<unsigned>(command));
    if (!kind || !kind->completionFits)
        return nullptr;
    return kind;
}

// The fit that completes a kind measured by hand; false when the operator cancelled the
// choice of a line's plane.
bool ComputeFit(MachineLink& link, KindFit fit)
{
    FeatureComputations& computations = link.Host().GetComputations();
    switch (fit) {
    case KindFit::kLine:
        if (!link.Run().Context().IsRunning() && link.Session().Measuring().Plane() == 0) {
            if (CNumberPad::AskChoice(false) < 0)
                return false;
            link.Session().Measuring().SetWorkingPlane(g_numberPad.m_result);
        }
        link.SetHitsToGo(-1);
        computations.ComputeLine(FitMode::kMeasured, false);
        return true;
    case KindFit::kCircle: computations.ComputeCircle(FitMode::kMeasured, false); return true;
    case KindFit::kPlane: computations.ComputePlane(FitMode::kMeasured, false); return true;
    case KindFit::kSphere: computations.ComputeSphere(FitMode::kMeasured); return true;
    case KindFit::kCylinder:
        link.SetHitsToGo(-1);
        computations.ComputeCylinder(FitMode::kMeasured);
        return true;
    case KindFit::kCone: computations.ComputeCone(FitMode::kMeasured); return true;
    case KindFit::kNone: case KindFit::kPoint: case KindFit::kCloud: break;
    }
    return false;
}

bool IsPointCommand(int command)
{
    switch (command) {
    case cmd::kMeasurePoint: case cmd::kInnerRadiusPoint: case cmd::kOuterRadiusPoint:
    case cmd::kQuickPcsPoint1: case cmd::kQuickPcsPoint2: case cmd::kQuickPcsPoint3:
        return true;
    default:
        return false;
    }
}

// A stored path that changes stylus at this hit asks the operator of a manual machine to
// change it by hand.
void AskForStylusChangeAt(const RunContext& run, int hitCount)
{
    if (!run.IsProceeding() || !run.Feature() || !run.Feature()->m_motionPath)
        return;
    const int tip = run.Feature()->m_motionPath->GetProbeChange(hitCount);
    if (tip <= 0)
        return;
    g_stylusDb.SetActiveTip(tip, 0);
    const Stylus_tp* active = g_stylusDb.GetCurrentTip();
    const std::string type = active ? ProbeTypeText(active->m_probeType) : std::string();
    AfxMessageBox(Format(LoadResString(kSwitchStylus).c_str(), tip, type.c_str()), MB_ICONEXCLAMATION);
}

} // namespace

bool MachineLink::HandVectorPointPlane(int command)
{
    if (!m_vectorPointEvents)
        return false;
    double normal[3], point[3], sumSquares = 0.0;
    if (FitHitPlane(m_session.Hits(), normal, point, sumSquares, 'E', 0) == 0)
        return false;
    // The touches travel into the material: the normal points the other way.
    if (VecDot(normal, m_directionSum, 3) > 0.0)
        VecScale(normal, -1.0, normal, 3);
    ResetDirectionSum();
    ClearHits();
    return m_vectorPointEvents->OnVectorPointPlane(command, normal);
}

// What a counted hit completes: the feature (a vector point is passed on to its area once
// stored) and the prompt for the next hit.
struct MachineLink::Completion {
    bool completed = false;
    bool keepHits = false; ///< the auto features keep their hits
    ent_tp* vectorPoint = nullptr;
    std::string prompt;
};

void MachineLink::OnCompleteFeature()
{
    g_qualificationCompleted = false;
    const int command = m_session.Command();
    ShowHitsToGo(command);
    const bool in = m_session.HitCount() >= m_session.RequiredHits();
    const bool any = m_session.HitCount() > 0;
    if (SkipFeatureWithoutHits(command, in, any))
        return;
    Completion done;
    if (CompleteByCommand(command, in, any, done))
        FinishCompletion(command, done);
}

void MachineLink::ShowHitsToGo(int command)
{
    if (command == cmd::kDigitizedSurfacePoints || command == cmd::kAnalogueScanning) {
        SetHitsToGo(m_session.HitCount());
        return;
    }
    if (!m_motion.IsDccMachine())
        AskForStylusChangeAt(m_run.Context(), m_session.HitCount());
    const int taken = m_session.HitCount();
    const int required = m_session.RequiredHits();
    SetHitsToGo(taken < required ? required - taken : required);
    if (m_session.LiveProfile())
        SetHitsToGo(m_session.HitCount());
}

bool MachineLink::SkipFeatureWithoutHits(int command, bool in, bool any)
{
    const RunContext& run = m_run.Context();
    // A run's feature ended before its first hit (the End signal, F5) has nothing to be
    // made from: computed, it would leave the feature out of the results without a word.
    const bool fitted = FittedKindOf(command) != nullptr || command == static_cast<int>(cmd::kAutoLine) ||
                        command == static_cast<int>(cmd::kAutoCircleEditor) || command == static_cast<int>(cmd::kAutoThread);
    if (!(run.IsProceeding() && run.Feature() && fitted && in && !any))
        return false;
    const FeatureKindInfo* kind = FindFeatureKind(run.Feature()->m_kind);
    const std::string name = !run.Feature()->m_label.empty() ? run.Feature()->m_label
                             : kind && kind->name                ? std::string(kind->name)
                                                                 : std::string("feature");
    const std::string what = Format("Feature %d (%s) got no hits: it was ended before its first touch.",
                                    run.Feature()->m_featureNumber, name.c_str());
    m_session.SetRequiredHits(std::max<int>(run.Feature()->m_hitCount, 1));
    if (m_run.OfferSkip(what)) {
        ClearHits();
        m_run.AdvanceAfterFeature();
    }
    return true;
}

bool MachineLink::CompleteByCommand(int command, bool in, bool any, Completion& done)
{
    if (IsPointCommand(command)) {
        if (any) {
            Measure().CompletePointFeature('M');
            done.completed = true;
        }
        done.prompt = DirectionPrompt(m_session.Measuring().Approach(), command == cmd::kInnerRadiusPoint
                                          ? kIrPointWord
                                          : (command == cmd::kOuterRadiusPoint ? kOrPointWord : kPointWord));
        return true;
    }
    if (const FeatureKindInfo* kind = FittedKindOf(command))
        return CompleteFittedKind(*kind, in, done);
    switch (command) {
    case cmd::kAutoLine:
        if (in) {
            m_host->GetComputations().ComputeLine(FitMode::kAutoMeasured, false);
            done.completed = done.keepHits = true;
        }
        done.prompt = DirectionPrompt(m_session.Measuring().Approach(), FindFeatureKind(Kind::Line)->wordId);
        return true;
    case cmd::kAutoCircleEditor:
    case cmd::kAutoThread:
        if (in) {
            m_host->GetComputations().ComputeCircle(FitMode::kAutoMeasured, false);
            done.completed = done.keepHits = true;
        }
        done.prompt = SizePrompt(m_session.Measuring(), command == cmd::kAutoThread ? kThreadWord : kCircleWord);
        return true;
    case cmd::kDigitizedSurfacePoints:
        if (in) {
            Measure().CompleteDigitizedPoints();
            done.completed = true;
        }
        done.prompt = LoadResString(kDigitizedPointsText);
        return true;
    case cmd::kInspectAgainstCad:
    case cmd::kVectorPointAfterPlane:
    case cmd::kVectorPointPositioned:
    case cmd::kVectorPointTargetedByHand:
    case cmd::kVectorPointIjkApproximation:
    case cmd::kVectorPointKnownNormal:
    case cmd::kVectorPointTargeted:
    case cmd::kVectorPointSearch:
    case cmd::kVectorPointNoTolerance:
    case cmd::kVectorPointAfterSearch:
        return CompleteVectorPoint(command, in, any, done);
    case cmd::kFourPointIntersect:
        done.prompt = Format(LoadResString(kFourPointPrompt).c_str(),
                             ApproachDirText(m_session.HitCount() < 2 ? m_session.Measuring().Approach() : m_session.Measuring().SecondApproach()).c_str(),
                             m_session.HitCount() + 1, static_cast<int>(m_session.RequiredHits()));
        return true;
    case cmd::kSlotWeb:
        done.prompt = Format(LoadResString(kSlotWebPrompt).c_str(),
                             ApproachDirText(m_session.HitCount() < 1 ? m_session.Measuring().Approach() : m_session.Measuring().SecondApproach()).c_str());
        return true;
    case cmd::kLineScanning:
        done.prompt = LoadResString(kLineScanningText);
        return true;
    default:
        HandOverOrEndCommand(command, in);
        return false;
    }
}

bool MachineLink::CompleteFittedKind(const FeatureKindInfo& kind, bool in, Completion& done)
{
    if (kind.guidanceId != 0 && !m_run.Context().IsRunning()) {
        CloseGenMsgBox();
        if (!in) {
            if (m_session.HitCount() < 3)
                ShowGenMsgBox(kFirstEndGuidance, kind.guidanceId, false, false);
            else if (m_session.HitCount() > m_session.RequiredHits() - 4)
                ShowGenMsgBox(kOtherEndGuidance, kind.guidanceId, false, false);
        }
    }
    if (in) {
        if (!ComputeFit(*this, kind.fit))
            return false; // cancelled: the hits and the command stay
        done.completed = true;
    }
    done.prompt = kind.measureLabel == KindLabel::kSizeMode ? SizePrompt(m_session.Measuring(), kind.wordId)
                                                            : DirectionPrompt(m_session.Measuring().Approach(), kind.wordId);
    return true;
}

bool MachineLink::CompleteVectorPoint(int command, bool in, bool any, Completion& done)
{
    switch (command) {
    case cmd::kInspectAgainstCad:
        if (any) {
            done.vectorPoint = Measure().CompletePointFeature('E');
            done.completed = true;
            m_session.Measuring().BeginNewFeature();
        }
        done.prompt = LoadResString(kCadInspectionText);
        return true;
    case cmd::kVectorPointAfterPlane:
    case cmd::kVectorPointPositioned:
    case cmd::kVectorPointTargetedByHand:
        done.prompt = VectorPointPrompt();
        if (any) {
            // The point is stored; the next one starts with the touches of its plane.
            done.vectorPoint = Measure().CompletePointFeature('E');
            done.completed = true;
            m_session.SetCommand(cmd::kVectorPointIjkApproximation);
            m_session.SetRequiredHits(GetProfileInt("DCC Settings", "Vpt Scan Ct", 3));
            m_session.Measuring().BeginNewFeature();
            done.prompt = LoadResString(kIjkApproximationText);
        }
        return true;
    case cmd::kVectorPointIjkApproximation:
        done.prompt = LoadResString(kIjkApproximationText);
        if (in && HandVectorPointPlane(command))
            return false;
        if (in) {
            m_host->GetComputations().ComputePlane(FitMode::kVectorPoint, false);
            m_session.SetCommand(m_motion.IsDccMachine() ? cmd::kVectorPointAfterPlane : cmd::kVectorPointPositioned);
            m_session.SetRequiredHits(1);
            done.completed = true;
            done.prompt = VectorPointPrompt();
        }
        return true;
    case cmd::kVectorPointKnownNormal:
    case cmd::kVectorPointTargeted:
        if (any) {
            done.vectorPoint = Measure().CompletePointFeature('E');
            done.completed = true;
        }
        done.prompt = VectorPointPrompt();
        return true;
    case cmd::kVectorPointSearch:
        if (in && HandVectorPointPlane(command))
            return false;
        if (in) {
            m_host->GetComputations().ComputePlane(FitMode::kVectorPoint, false);
            done.completed = true;
        }
        done.prompt = LoadResString(kIjkApproximationText);
        return true;
    default: // the point after the search, and the one stored without tolerances
        if (any) {
            done.vectorPoint = Measure().CompletePointFeature('E');
            done.completed = true;
        }
        return true;
    }
}

void MachineLink::HandOverOrEndCommand(int command, bool in)
{
    // Qualification and the rack set-up complete through the stylus pages; every other
    // command ends here.
    const bool qualifying = (command >= static_cast<int>(cmd::kQualifyBallFirst) &&
                             command <= static_cast<int>(cmd::kQualifyTipLast)) ||
                            command == cmd::kQualifyVideoCrossHair;
    if (g_capturePage && (qualifying || command == cmd::kDigitizeRefSphere)) {
        if (in) {
            g_capturePage->CompleteQualification(command);
        } else {
            g_capturePage->SetHitCount(m_session.RequiredHits() - m_session.HitCount());
            // The main window's status shows the hits still to take with its line.
            m_status.SetStatusText(QualifyPrompt(command));
        }
        return;
    }
    const bool rackStep = command == cmd::kRackSetupPlane || command == cmd::kRackSetupLine ||
                          command == cmd::kRackSetupBayPoint || command == cmd::kRackSetupFramePoint ||
                          command == cmd::kRackSetupSecondBayPoint;
    if (rackStep && g_rackSetupPage) {
        if (in)
            g_rackSetupPage->CompleteRackStep(command);
        return;
    }
    if (qualifying || rackStep)
        return;
    m_session.SetCommand(0);
    ClearHits();
    m_status.SetStatusText("");
}

void MachineLink::FinishCompletion(int command, const Completion& done)
{
    // The run goes on (or measures again) after every completed feature.
    if (done.completed)
        m_run.AdvanceAfterFeature();
    if (done.completed && !done.keepHits)
        ClearHits();
    if (done.completed && !g_qualificationCompleted)
        SetHitsToGo(m_session.RequiredHits());
    // A cloud counts the points taken, not those to go: the next cloud has none yet.
    if (done.completed && (command == cmd::kDigitizedSurfacePoints || command == cmd::kAnalogueScanning))
        SetHitsToGo(m_session.HitCount());
    if (done.completed && IsPointCommand(command)) {
        // Each hit of a point command is one point.
        SetHitsToGo(1);
        m_session.Complete();
    }
    m_session.Publish();
    m_status.SetStatusText(done.prompt);
    if (done.vectorPoint && m_vectorPointEvents)
        m_vectorPointEvents->OnVectorPointStored(*done.vectorPoint, command);
}

void MachineLink::OnEndMeasurement()
{
    // With single-step motion on, F5 only switches it off; the feature is not completed.
    if (m_host->IsSingleStepMode()) {
        m_host->ToggleSingleStep();
        return;
    }
    switch (m_session.Command()) {
    case cmd::kDigitizedSurfacePoints:
        if (m_session.HitCount() > 0)
            Measure().CreateScanFeature(cmd::kLineScanning);
        break;
    case cmd::kSelvane:
        // The Selvane gauge ends with its scan feature, never with a completion.
        if (m_session.HitCount() > 0)
            Measure().CreateScanFeature(cmd::kSelvane);
        return;
    case cmd::kSp600ScanComplete:
        Measure().CreateScanFeature(cmd::kSp600ScanComplete);
        if (!m_run.Context().IsRunning())
            return; // the scan is over; nothing else was being measured
        break;
    default:
        break;
    }
    m_session.SetRequiredHits(m_session.HitCount());
    OnCompleteFeature();
}

void MachineLink::EndAnalogueScan(const std::string& status)
{
    const int modeAfter = m_analogueScan.modeAfter;
    m_analogueScan = AnalogueScanSetup();
    if (m_run.Context().IsRunning()) {
        m_status.SetStatusText(status); // the run keeps the session and the machine
        return;
    }
    if (m_session.Command() == cmd::kSp600ScanComplete) {
        m_session.SetCommand(0);
        ClearHits();
    }
    // The controller scans by itself: ended sooner (F5, Esc), it stops where it is.
    if (CJostrel* controller = m_motion.GetController()) {
        controller->StopMotion();
        if (modeAfter >= 0 && m_motion.GetMotionMode() != modeAfter)
            m_motion.SetMotionMode(modeAfter);
    }
    SetHitsToGo(-1);
    m_status.SetStatusText(status);
}
