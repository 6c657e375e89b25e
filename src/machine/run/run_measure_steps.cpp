// A stored feature measured again by the run: the settings it takes from the entry, the
// command and prompt of its kind, its touches or path, or its area's replay.
#include "machine/run/run_engine.h"

#include "model/creation_code.h"

#include "machine/controller/jostrel.h"
#include "machine/measure/measure_commands.h"
#include "machine/measuring_session.h"
#include "model/feature_kinds.h"
#include "model/feature_subtypes.h"
#include "model/size_mode.h"
#include "model/feature_store.h"
#include "model/services/main_window_service.h"
#include "model/services/program_document.h"
#include "model/services/status_line.h"
#include "model/global_data.h"
#include "model/globals.h"
#include "model/pcs_transform.h"
#include "model/pmac_array.h"
#include "model/pmac_pt.h"
#include "model/text_format.h"
#include "platform/string_table.h"
#include "platform/text.h"

#include <cmath>

namespace {

constexpr unsigned kMeasurePrefix = 1031;

constexpr unsigned kPerformScan = 529;
constexpr unsigned kVectorPointWord = 55;
constexpr unsigned kInnerRadiusWord = 1616;
constexpr unsigned kOuterRadiusWord = 1617;

std::string MeasurePrompt(const std::string& label, unsigned kindName)
{
    std::string prompt = LoadString(kMeasurePrefix) + " ";
    if (!label.empty())
        prompt += label + " ";
    return prompt + LoadString(kindName);
}

void TakeSizeMode(MeasuringContext& measuring, char code)
{
    measuring.inside = code == '2' || code == '4';
    measuring.radius = code == '4' || code == '8';
}

bool HasTolerances(const ent_tp& entry)
{
    return entry.m_tolList && !entry.m_tolList->IsEmpty();
}

// The measuring state a run takes over from an entry before measuring it again (kindrun bits).
void TakeRunSettings(MeasuringContext& measuring, IProgramDocument& document, const ent_tp& entry, unsigned takes)
{
    if (takes & kindrun::kProbeDirection)
        measuring.SetApproach(entry.m_axisCode);
    if (takes & kindrun::kPlaneCode)
        measuring.SetWorkingPlane(entry.m_planeCode);
    if (takes & kindrun::kProjection)
        measuring.SetWorkingPlane(entry.GetProjectionPlane());
    if (takes & kindrun::kLineAxis)
        measuring.ChooseLineAxis(entry.m_directionCode);
    if (takes & kindrun::kSizeMode)
        TakeSizeMode(measuring, SizeModeOf(entry));
    if (takes & kindrun::kTolerancing)
        document.SetTolerancing(HasTolerances(entry));
}

// A replayed feature keeps the tolerance format it was measured with.
void TakeToleranceFormats(const ent_tp& entry)
{
    g_globalData.Format().TakeToleranceFormat(entry.m_formatFlags.GetWord());
}

// The minimum, average and maximum points are made again by their math function; 0 for
// another feature.
unsigned MathPointCommand(const ent_tp& entry, CreationCode creation)
{
    if (entry.m_kind != Kind::Point)
        return 0;
    switch (creation) {
    case CreationCode::kMinimum: return cmd::kMathMinimum;
    case CreationCode::kAverage: return cmd::kMathAverage;
    case CreationCode::kMaximum: return cmd::kMathMaximum;
    default: return 0;
    }
}

// Every point touched by hand replays as the guided touch; a targeted one is driven on a
// DCC machine.
unsigned VectorPointCommand(const ent_tp& entry, bool manual)
{
    const auto taught = static_cast<unsigned>(entry.m_subtype);
    const bool byHand = taught == cmd::kVectorPointKnownNormal || taught == cmd::kVectorPointPositioned ||
                        taught == cmd::kVectorPointTargetedByHand || (taught == cmd::kVectorPointTargeted && manual);
    return byHand ? cmd::kVectorPointPositioned : cmd::kVectorPointTargeted;
}

bool IsLineScan(const ent_tp& entry)
{
    return entry.m_kind == Kind::Line && static_cast<unsigned>(entry.m_subtype) == cmd::kLineScanning;
}

// The command a feature is measured again with and its prompt. The kind's row says the
// command and the prompt; radius points, line scans and the four-point kinds pick a
// command of their own by how they came about. Vector points are the area's.
FeatureCommand KindCommand(const ent_tp& entry, CreationCode creation)
{
    FeatureCommand run;
    const std::string approach = ApproachDirText(entry.m_axisCode);
    if (const FeatureKindInfo* kind = FindFeatureKind(entry.m_kind)) {
        run.command = kind->runCommand;
        if (kind->runLabel != KindLabel::kNone)
            run.prompt = MeasurePrompt(
                kind->runLabel == KindLabel::kSizeMode ? CircleSizeModeText(SizeModeOf(entry)) : approach, kind->wordId);
    }
    const auto subtype = static_cast<unsigned>(entry.m_subtype);
    if (entry.m_kind == Kind::Point && (subtype == cmd::kInnerRadiusPoint || subtype == cmd::kOuterRadiusPoint)) {
        run.command = subtype;
        run.prompt = MeasurePrompt(approach, subtype == cmd::kInnerRadiusPoint ? kInnerRadiusWord : kOuterRadiusWord);
    } else if (IsLineScan(entry)) {
        const bool tracing = entry.m_constructionCode == static_cast<int>(cmd::kPerformSurfaceTracing);
        run.command = tracing ? cmd::kPerformSurfaceTracing : cmd::kLineScanning;
        run.prompt = LoadString(tracing ? cmd::kPerformSurfaceTracing : kPerformScan);
    } else if (entry.m_kind == Kind::Intersect4) {
        // The four-point intersect, the slot and the oval slot carry on in their commands.
        run.command = creation == CreationCode::kIntersect4 ? cmd::kFourPointIntersect
                      : creation == CreationCode::kOvalSlot ? cmd::kOvalSlot
                                                            : cmd::kSlotWeb;
    }
    return run;
}

// Constructions, fitted features and recalls are replayed by their areas.
bool IsReplayedByArea(const ent_tp& entry, CreationCode creation)
{
    return ((entry.m_kind == Kind::Distance || entry.m_kind == Kind::Angle) && creation != CreationCode::kRecalled) ||
           creation == CreationCode::kRecalled || creation == CreationCode::kFitted ||
           creation == CreationCode::kConstructed || creation == CreationCode::kPcsOrigin;
}

// The kinds whose hits come from touches (points to cones).
bool IsTouchedKind(const ent_tp& entry)
{
    const FeatureKindInfo* kind = FindFeatureKind(entry.m_kind);
    return kind && kind->fit >= KindFit::kPoint && kind->fit <= KindFit::kCone;
}

} // namespace

void RunEngine::ExecuteFeature(ent_tp& entry)
{
    const bool probed = entry.m_formatFlags.IsBitSet(formatbit::kFromHits);
    const CreationCode creation = CreationOf(entry);
    if (!probed || creation == CreationCode::kRecalled)
        AdvanceAfterFeature();
    m_window.RedrawMainWindow();
    TakeToleranceFormats(entry);
    if (const FeatureKindInfo* kind = FindFeatureKind(entry.m_kind))
        TakeRunSettings(m_session.Measuring(), m_document, entry, kind->runTakes);
    if (const unsigned math = MathPointCommand(entry, creation)) {
        m_window.PostCommand(math);
        return;
    }
    FeatureCommand run;
    if (entry.m_kind == Kind::Point && creation == CreationCode::kVectorPoint) {
        if (!PrepareVectorPoint(entry, run))
            return;
    } else {
        run = KindCommand(entry, creation);
    }
    if (IsLineScan(entry))
        m_session.SetRequiredHits(entry.m_hitCount);
    if (run.command == cmd::kLineScanning && ReplayedAsScan(entry))
        return;
    if (IsReplayedByArea(entry, creation)) {
        ReplayByArea(entry);
        return;
    }
    if (run.command == cmd::kPerformSurfaceTracing) {
        m_window.PostCommand(cmd::kPerformSurfaceTracing);
        return;
    }
    if (run.command == cmd::kFourPointIntersect || run.command == cmd::kSlotWeb || run.command == cmd::kOvalSlot) {
        m_session.StartMeasure(run.command);
        return;
    }
    if (run.command == cmd::kNoCommand) {
        if (probed)
            AdvanceAfterFeature();
        return;
    }
    const int required = entry.m_kind == Kind::Point ? 1 : entry.m_hitCount;
    m_session.SetRequiredHits(required);
    if (!probed) {
        ReplayStoredFeature(entry);
        return;
    }
    MeasureAgain(entry, run, required);
}

bool RunEngine::PrepareVectorPoint(ent_tp& entry, FeatureCommand& run)
{
    // The vector-point area takes the stored normal and nominal before the touch.
    if (m_replayers.Replay(StepArea::kVectorPoints, entry) == StepReplay::kFailed) {
        AbortRun();
        return false;
    }
    run.command = VectorPointCommand(entry, !m_motion.IsDccMachine());
    run.prompt = MeasurePrompt("", kVectorPointWord);
    return true;
}

bool RunEngine::ReplayedAsScan(ent_tp& entry)
{
    if (!IsScannedPoints(entry) || !m_replayers.IsRegistered(StepArea::kScanning))
        return false;
    // A recorded scan is driven point by point by the scanning area; without a path
    // to drive it is measured as any feature (by hand, or with its message).
    switch (m_replayers.Replay(StepArea::kScanning, entry)) {
    case StepReplay::kWaiting: return true;
    case StepReplay::kDone: AdvanceAfterFeature(); return true;
    case StepReplay::kFailed: AbortRun(); return true;
    case StepReplay::kNotBuilt: break;
    }
    return false;
}

void RunEngine::ReplayByArea(ent_tp& entry)
{
    StepReplay replay = m_replayers.Replay(StepArea::kConstruction, entry);
    if (replay == StepReplay::kNotBuilt)
        replay = m_replayers.Replay(StepArea::kRecall, entry);
    switch (replay) {
    case StepReplay::kDone:
    case StepReplay::kWaiting:
        break;
    case StepReplay::kFailed:
        AbortRun();
        break;
    case StepReplay::kNotBuilt:
        // The next step is already queued: Skip lets it run, Abort ends the run.
        OfferSkip(Format("Feature %d (%s) cannot be replayed in this version.", entry.m_featureNumber,
                         entry.m_label.empty() ? "construction" : entry.m_label.c_str()));
        break;
    }
}

void RunEngine::MeasureAgain(ent_tp& entry, const FeatureCommand& run, int required)
{
    CJostrel* controller = m_motion.GetController();
    if (controller)
        controller->SetPointCount(static_cast<short>(required));
    if (!run.prompt.empty())
        m_status.SetStatusText(run.prompt);
    const bool dccPhase = m_motion.IsDccMachine() && controller && m_context.dccPhase;
    // A touched kind whose path holds no probing move would wait for hits no motion brings.
    if (dccPhase && IsTouchedKind(entry) && entry.m_motionPath && entry.m_motionPath->GetSize() > 0 &&
        !PathSender::HasProbingMove(*entry.m_motionPath)) {
        if (OfferSkip(Format("The motion path of feature %d has no probing move: it brings no hits.",
                             entry.m_featureNumber)))
            AdvanceAfterFeature();
        return;
    }
    if (dccPhase && !m_paths.WasSent(&entry) && !SendFeaturePathNow(entry))
        return;
    m_awaitingHits = &entry;
    m_session.StartMeasure(run.command);
}

bool RunEngine::SendFeaturePathNow(ent_tp& entry)
{
    // Nothing queued this feature's path ahead: send it now, so the run never waits
    // for hits no motion will bring.
    m_state.pathHorizon = m_paths.SendNextFeaturePath(&entry, 0, true);
    if (m_paths.WasSent(&entry))
        return true;
    if (m_paths.WasRefused())
        return false; // paused with its message; Continue takes the step again
    std::string why = entry.m_motionPath && entry.m_motionPath->GetSize() > 0
                          ? Format("The motion path of feature %d could not be sent.", entry.m_featureNumber)
                          : Format("Feature %d has no motion path for a DCC run.", entry.m_featureNumber);
    if (OfferSkip(why))
        AdvanceAfterFeature();
    return false;
}

void RunEngine::ReplayStoredFeature(const ent_tp& entry)
{
    FeatureStore& store = m_document.GetStore();
    ent_tp* feature = nullptr;
    switch (entry.m_kind) {
    case Kind::Point: {
        double machine[3];
        PcsToMachine(machine, entry.m_location, Pcs().Current(), true);
        PointFields f;
        f.first = machine;
        f.second = machine;
        f.location = entry.m_location;
        f.direction = entry.m_geometry.point.direction;
        f.pcs = Pcs().Current();
        f.creationCode = entry.m_creationCode;
        f.axisCode = entry.m_axisCode;
        f.format = g_formatFlags;
        feature = store.CreatePointFeature(f);
        break;
    }
    case Kind::Circle: {
        CircleFields f;
        f.kind = Kind::Circle;
        f.centre = entry.m_geometry.circle.centre;
        f.normal = entry.m_geometry.circle.normal;
        f.location = entry.m_location;
        f.radius = entry.m_geometry.circle.radius;
        f.startAngle = 0.0;
        f.secondAngle = 2.0 * M_PI;
        f.pcs = static_cast<std::int16_t>(entry.m_pcsNumber);
        f.planeCode = '2';
        f.creationCode = 'C';
        f.sizeCode = entry.m_geometry.circle.sizeMode;
        f.format = g_formatFlags;
        feature = store.CreateCircleFeature(f);
        break;
    }
    default:
        break;
    }
    if (!feature)
        return;
    store.AddFeature(feature);
    MeasureCommands::CopyRunFeatureSettings(m_context, feature);
    m_window.ShowFeatureResult(feature);
}
