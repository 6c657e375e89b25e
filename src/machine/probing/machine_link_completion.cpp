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
#include "model/measure_globals.h"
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

bool AutoDirection()
{
    return g_optionFlags.IsBitSet(optionbit::kAutoDirection);
}

// "Measure " + one space + the approach + one space + the feature word.
std::string MeasurePrompt(const std::string& approach, unsigned word)
{
    return LoadResString(kMeasure) + " " + approach + " " + LoadResString(word);
}

std::string DirectionPrompt(unsigned word)
{
    return MeasurePrompt(ApproachDirText(g_probeDirection), word);
}

std::string SizePrompt(unsigned word)
{
    return MeasurePrompt(AutoDirection() ? LoadResString(kAutoDir) : CircleSizeModeText(GetCircleSizeMode()), word);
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

// The kind a command measures from its hits by a fit (lines to cones); the first step of
// Quick PCS is a plane.
const FeatureKindInfo* FittedKindOf(int command)
{
    const FeatureKindInfo* kind =
        FindKindOfCommand(command == static_cast<int>(cmd::kQuickPcsFirst) ? cmd::kMeasurePlane
                                                                           : static_cast<unsigned>(command));
    if (!kind || kind->fit < KindFit::kLine || kind->fit > KindFit::kCone)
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
        if (g_runState == 0 && g_planeCode == 0) {
            if (CNumberPad::AskChoice(false) < 0)
                return false;
            g_planeCode = g_numberPad.m_result;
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
    case 10050: case 211: case 212: case 508: case 509: case 511:
        return true;
    default:
        return false;
    }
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

void MachineLink::OnCompleteFeature()
{
    g_qualificationCompleted = false;
    std::string prompt;
    const int command = m_session.Command();

    if (command == cmd::kDigitizedSurfacePoints || command == cmd::kAnalogueScanning) {
        SetHitsToGo(m_session.HitCount());
    } else {
        // A stored path that changes stylus at this hit asks the operator of a manual
        // machine to change it by hand.
        if (!m_motion.IsDccMachine() && g_runState > 0 && g_runFeature && g_runFeature->m_motionPath) {
            const int tip = g_runFeature->m_motionPath->GetProbeChange(m_session.HitCount());
            if (tip > 0) {
                g_stylusDb.SetActiveTip(tip, 0);
                const Stylus_tp* active = g_stylusDb.GetCurrentTip();
                const std::string type = active ? ProbeTypeText(active->m_probeType) : std::string();
                AfxMessageBox(Format(LoadResString(kSwitchStylus).c_str(), tip, type.c_str()), MB_ICONEXCLAMATION);
            }
        }
        const int taken = m_session.HitCount();
        const int required = m_session.RequiredHits();
        SetHitsToGo(taken < required ? required - taken : required);
        if (m_session.LiveProfile())
            SetHitsToGo(m_session.HitCount());
    }

    const bool in = m_session.HitCount() >= m_session.RequiredHits();
    const bool any = m_session.HitCount() > 0;
    // A run's feature ended before its first hit (the End signal, F5) has nothing to be
    // made from: computed, it would leave the feature out of the results without a word.
    const bool fitted = FittedKindOf(command) != nullptr || command == static_cast<int>(cmd::kAutoLine) ||
                        command == static_cast<int>(cmd::kAutoCircleEditor) || command == static_cast<int>(cmd::kAutoThread);
    if (g_runState > 0 && g_runFeature && fitted && in && !any) {
        const FeatureKindInfo* kind = FindFeatureKind(g_runFeature->m_kind);
        const std::string name = !g_runFeature->m_label.empty() ? g_runFeature->m_label
                                 : kind && kind->name                ? std::string(kind->name)
                                                                     : std::string("feature");
        const std::string what = Format("Feature %d (%s) got no hits: it was ended before its first touch.",
                                        g_runFeature->m_featureNumber, name.c_str());
        m_session.SetRequiredHits(std::max<int>(g_runFeature->m_hitCount, 1));
        if (m_run.OfferSkip(what)) {
            ClearHits();
            m_run.AdvanceAfterFeature();
        }
        return;
    }
    bool completed = false;
    bool keepHits = false;
    ent_tp* vectorPoint = nullptr;

    if (IsPointCommand(command)) {
        if (any) {
            Measure().CompletePointFeature('M');
            completed = true;
        }
        prompt = DirectionPrompt(command == cmd::kInnerRadiusPoint
                                     ? kIrPointWord
                                     : (command == cmd::kOuterRadiusPoint ? kOrPointWord : kPointWord));
    } else if (const FeatureKindInfo* kind = FittedKindOf(command)) {
        if (kind->guidanceId != 0 && g_runState == 0) {
            CloseGenMsgBox();
            if (!in) {
                if (m_session.HitCount() < 3)
                    ShowGenMsgBox(kFirstEndGuidance, kind->guidanceId, false, false);
                else if (m_session.HitCount() > m_session.RequiredHits() - 4)
                    ShowGenMsgBox(kOtherEndGuidance, kind->guidanceId, false, false);
            }
        }
        if (in) {
            if (!ComputeFit(*this, kind->fit))
                return;  // cancelled: the hits and the command stay
            completed = true;
        }
        prompt = kind->measureLabel == KindLabel::kSizeMode ? SizePrompt(kind->wordId) : DirectionPrompt(kind->wordId);
    } else {
        switch (command) {
        case 333:
            if (in) {
                m_host->GetComputations().ComputeLine(FitMode::kAutoMeasured, false);
                completed = keepHits = true;
            }
            prompt = DirectionPrompt(FindFeatureKind(Kind::Line)->wordId);
            break;
        case 176:
        case 187:
            if (in) {
                m_host->GetComputations().ComputeCircle(FitMode::kAutoMeasured, false);
                completed = keepHits = true;
            }
            prompt = SizePrompt(command == cmd::kAutoThread ? kThreadWord : kCircleWord);
            break;
        case 149:
            if (in) {
                Measure().CompleteDigitizedPoints();
                completed = true;
            }
            prompt = LoadResString(687);
            break;
        case 938:
            if (any) {
                vectorPoint = Measure().CompletePointFeature('E');
                completed = true;
                g_probeDirection = '5';
                g_planeCode = 0;
            }
            prompt = LoadResString(938);
            break;
        case 238:
        case 287:
        case 297:
            prompt = VectorPointPrompt();
            if (any) {
                vectorPoint = Measure().CompletePointFeature('E');
                completed = true;
                m_session.SetCommand(264);
                m_session.SetRequiredHits(GetProfileInt("DCC Settings", "Vpt Scan Ct", 3));
                g_probeDirection = '5';
                g_planeCode = 0;
                prompt = LoadResString(264);
            }
            break;
        case 264:
            prompt = LoadResString(264);
            if (in && HandVectorPointPlane(command))
                return;
            if (in) {
                m_host->GetComputations().ComputePlane(FitMode::kVectorPoint, false);
                m_session.SetCommand(m_motion.IsDccMachine() ? 238 : 287);
                m_session.SetRequiredHits(1);
                completed = true;
                prompt = VectorPointPrompt();
            }
            break;
        case 265:
        case 286:
            if (any) {
                vectorPoint = Measure().CompletePointFeature('E');
                completed = true;
            }
            prompt = VectorPointPrompt();
            break;
        case 291:
            if (in && HandVectorPointPlane(command))
                return;
            if (in) {
                m_host->GetComputations().ComputePlane(FitMode::kVectorPoint, false);
                completed = true;
            }
            prompt = LoadResString(264);
            break;
        case 292:
        case 299:
            if (any) {
                vectorPoint = Measure().CompletePointFeature('E');
                completed = true;
            }
            break;
        case 342:
            prompt = Format(LoadResString(435).c_str(), ApproachDirText(m_session.HitCount() < 2 ? g_probeDirection
                                                                                   : g_secondProbeDirection).c_str(),
                            m_session.HitCount() + 1, static_cast<int>(m_session.RequiredHits()));
            break;
        case 436:
            prompt = Format(LoadResString(437).c_str(),
                            ApproachDirText(m_session.HitCount() < 1 ? g_probeDirection : g_secondProbeDirection).c_str());
            break;
        case 521:
            prompt = LoadResString(713);
            break;
        default:
            // Qualification and the rack set-up complete through the stylus pages; every
            // other command ends here.
            if (g_capturePage && ((command >= 10015 && command <= 10026) || command == cmd::kQualifyVideoCrossHair ||
                                  command == cmd::kDigitizeRefSphere)) {
                if (in)
                    g_capturePage->CompleteQualification(command);
                else
                    g_capturePage->SetHitCount(m_session.RequiredHits() - m_session.HitCount());
                return;
            }
            const bool rackStep = command == cmd::kRackSetupPlane || command == cmd::kRackSetupLine ||
                                  command == cmd::kRackSetupBayPoint || command == cmd::kRackSetupFramePoint ||
                                  command == 177;
            if (rackStep && g_rackSetupPage) {
                if (in)
                    g_rackSetupPage->CompleteRackStep(command);
                return;
            }
            if ((command >= 10015 && command <= 10026) || command == cmd::kQualifyVideoCrossHair || rackStep)
                return;
            m_session.SetCommand(0);
            ClearHits();
            m_status.SetStatusText("");
            return;
        }
    }

    // The run goes on (or measures again) after every completed feature.
    if (completed)
        m_run.AdvanceAfterFeature();
    if (completed && !keepHits)
        ClearHits();
    if (completed && !g_qualificationCompleted)
        SetHitsToGo(m_session.RequiredHits());
    if (completed && IsPointCommand(command)) {
        // Each hit of a point command is one point.
        SetHitsToGo(1);
        m_session.Complete();
    }
    m_session.Publish();
    m_status.SetStatusText(prompt);
    if (vectorPoint && m_vectorPointEvents)
        m_vectorPointEvents->OnVectorPointStored(*vectorPoint, command);
}

void MachineLink::OnEndMeasurement()
{
    // With single-step motion on, F5 only switches it off; the feature is not completed.
    if (m_host->IsSingleStepMode()) {
        m_host->ToggleSingleStep();
        return;
    }
    switch (m_session.Command()) {
    case 149:
        if (m_session.HitCount() > 0)
            Measure().CreateScanFeature(521);
        break;
    case 193:
        // The Selvane gauge ends with its scan feature, never with a completion.
        if (m_session.HitCount() > 0)
            Measure().CreateScanFeature(193);
        return;
    case 825:
        Measure().CreateScanFeature(825);
        if (g_runState == 0)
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
    if (g_runState != 0)
        return;
    constexpr int kAnalogueScan = 825;
    if (m_session.Command() == kAnalogueScan) {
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
