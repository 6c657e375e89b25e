// One step of a run: the common part (look-ahead, deleted entries, the format word), the
// measured and constructed features, and the program steps the engine replays itself.
#include "machine/run/run_engine.h"

#include "model/creation_code.h"

#include "controls/user_prompt_dlg.h"
#include "machine/run/dcc_target.h"
#include "machine/run/drive_to_dlg.h"
#include "devices/motion_tag.h"
#include "machine/controller/jostrel.h"
#include "machine/measure/measure_commands.h"
#include "machine/measuring_session.h"
#include "model/command_ids.h"
#include "model/data_array.h"
#include "model/ent_tp.h"
#include "model/feature_kinds.h"
#include "model/feature_subtypes.h"
#include "model/size_mode.h"
#include "model/feature_fields.h"
#include "model/feature_store.h"
#include "model/services/main_window_service.h"
#include "model/services/operator_dialogs.h"
#include "model/services/program_document.h"
#include "model/services/status_line.h"
#include "model/global_data.h"
#include "model/globals.h"
#include "model/main_object.h"
#include "model/measure_globals.h"
#include "model/option_bits.h"
#include "model/pcs_transform.h"
#include "model/pmac_array.h"
#include "model/pmac_pt.h"
#include "model/step_replayers.h"
#include "model/step_table.h"
#include "model/stylus_db.h"
#include "model/stylus_tp.h"
#include "model/text_format.h"
#include "model/view_tp.h"
#include "model/wcs_tp.h"
#include "platform/profile.h"
#include "platform/typed_profile.h"
#include "platform/soft_assert.h"
#include "platform/string_table.h"
#include "platform/text.h"
#include "platform/ui/message_box.h"

#include <cmath>
#include <cstring>

namespace {

// Every item is looked at, the last one too: a path may end with its touch.
bool HasProbingMove(const CPmacArray& path)
{
    for (int i = 0; i < path.GetSize(); ++i)
        if (const auto* point = dynamic_cast<const CPmacPt*>(path.GetAt(i)); point && point->GetType() == CPmacPt::typeMeasured)
            return true;
    return false;
}

using S = StepId;

constexpr unsigned kMeasurePrefix = 1031;
constexpr unsigned kInLinePrompt = 1570;
constexpr unsigned kOutOfToleranceFlash = 1650;
constexpr unsigned kLoopQuestion = 1320;
constexpr unsigned kProgramComplete = 1322;
constexpr unsigned kSurfaceTracing = 711;
constexpr unsigned kPerformScan = 529;
constexpr unsigned kVectorPointWord = 55;
constexpr unsigned kInnerRadiusWord = 1616;
constexpr unsigned kOuterRadiusWord = 1617;
constexpr unsigned kManualHeadChange = 559;
constexpr unsigned kPcsOneComplete = 59208;
constexpr unsigned kMotorsOn = 1538;

std::string StepText(const ent_tp& entry)
{
    const char* text = entry.m_geometry.step.text;
    return std::string(text, strnlen(text, 80));
}

// "Program step 909 cannot be ..." or, with its text, "Program step 750 ("Check") cannot be ...".
std::string StepReport(int subId, const std::string& text, const char* what)
{
    return text.empty() ? Format("Program step %d %s.", subId, what)
                        : Format("Program step %d (\"%s\") %s.", subId, text.c_str(), what);
}

// The loop step's target feature: the value the step keeps; a step recorded without one
// names it in its text, "Loop to # 12" or "(12)". -1 for none: the next run starts at the
// head of the program.
int LoopTargetOf(int value, const std::string& text)
{
    if (value > 0)
        return value;
    std::size_t from = std::string::npos, to = std::string::npos;
    if (const std::size_t hash = text.find('#'); hash != std::string::npos) {
        from = text.find_first_not_of(' ', hash + 1);
        to = from == std::string::npos ? from : text.find_first_not_of("0123456789", from);
    } else if (const std::size_t open = text.find('('); open != std::string::npos) {
        from = open + 1;
        to = text.find(')', from);
    }
    if (from == std::string::npos)
        return -1;
    const std::string digits = text.substr(from, to == std::string::npos ? std::string::npos : to - from);
    if (digits.empty() || digits.size() > 5 || digits.find_first_not_of("0123456789") != std::string::npos)
        return -1;
    return std::stoi(digits);
}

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
void TakeRunSettings(MeasuringContext& measuring, const ent_tp& entry, unsigned takes)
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
        g_globalData.Display().SetTolerancing(HasTolerances(entry));
}

// A replayed feature keeps the tolerance format it was measured with.
void TakeToleranceFormats(const ent_tp& entry)
{
    g_formatFlags.SetWord((g_formatFlags.GetWord() & ~Bitflags::kToleranceFormats) |
                          (entry.m_formatFlags.GetWord() & Bitflags::kToleranceFormats));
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
        run.prompt = LoadString(tracing ? kSurfaceTracing : kPerformScan);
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

// The rack reports the requested tip on the probe: the bay it came from is the loaded one,
// kept for the next start.
void RecordRackTipLoaded()
{
    RackTipState& rack = g_globalData.RackTip();
    rack.RequestedTipArrived();
    (void)WriteProfileInt("PROBE SYSTEM", "SCR200 Bay Loaded", rack.LoadedBay());
    (void)WriteProfileInt("PROBE SYSTEM", "SCR200 Bay Requested", rack.RequestedBay());
    (void)WriteProfileInt("PROBE SYSTEM", "SCR200 Tip Loaded", 1);
}

// The rack reports the probe empty.
void RecordRackTipUnloaded()
{
    g_globalData.RackTip().TipRemoved();
    (void)WriteProfileInt("PROBE SYSTEM", "SCR200 Bay Loaded", 0);
    (void)WriteProfileInt("PROBE SYSTEM", "SCR200 Bay Requested", g_globalData.RackTip().RequestedBay());
    (void)WriteProfileInt("PROBE SYSTEM", "SCR200 Tip Loaded", 0);
}

const char* HeaderTextOf(StepId id)
{
    switch (id) {
    case S::kHeaderDrawing: return g_globalData.Header().DrawingNumber().c_str();
    case S::kHeaderPartName: return g_globalData.Header().PartName().c_str();
    case S::kHeaderSerial: return g_globalData.Header().SerialNumber().c_str();
    case S::kHeaderOperator: return g_globalData.Header().Operator().c_str();
    case S::kHeaderNote: return g_globalData.Header().Note().c_str();
    case S::kHeaderText7: return g_globalData.Header().FixtureText(7).c_str();
    case S::kHeaderText8: return g_globalData.Header().FixtureText(8).c_str();
    case S::kHeaderText9: return g_globalData.Header().FixtureText(9).c_str();
    default: return "";
    }
}

// The report steps: the step each records and the filters its print takes.
struct ReportStep {
    StepId id;
    int recorded;
    unsigned command;
    bool outOfTol, tagged, spc;
};

constexpr ReportStep kReportSteps[] = {
    {S::kPrintReport, 1423, cmd::kFilePrint, false, false, false},
    {S::kPrintTagged, 40052, cmd::kFilePrint, false, true, false},
    {S::kPrintOutOfTol, 180, cmd::kFilePrint, true, false, false},
    {S::kPrintSpcTagged, 40028, cmd::kFilePrint, false, false, true},
    {S::kPrintOutOfTolTagged, 199, cmd::kFilePrint, true, true, false},
    {S::kPrintTaggedSpc, 200, cmd::kFilePrint, false, true, true},
    {S::kPrintOutOfTolSpc, 201, cmd::kFilePrint, true, false, true},
    {S::kPrintAllFilters, 203, cmd::kFilePrint, true, true, true},
    {S::kPrintConcise, 642, cmd::kConciseReport, false, false, false},
};

const ReportStep* FindReportStep(StepId id)
{
    for (const ReportStep& step : kReportSteps)
        if (step.id == id)
            return &step;
    return nullptr;
}

// Polar, metric, degrees-minutes-seconds and brief: sets the format bit and gives the
// step the run records (its text is the string of the same id); 0 for another step.
int SwitchOutputFormat(StepId id)
{
    static constexpr struct { StepId id; int bit, stepId; bool on; } kSwitches[] = {
        {S::kPolarOn, formatbit::kPolar, 1191, true}, {S::kPolarOff, formatbit::kPolar, 1192, false},
        {S::kMetricOn, formatbit::kMetric, 1190, true}, {S::kMetricOff, formatbit::kMetric, 1189, false},
        {S::kDmsOn, formatbit::kDms, 1208, true}, {S::kDmsOff, formatbit::kDms, 1195, false},
        {S::kBriefOn, 2, 1196, true}, {S::kBriefOff, 2, 1197, false}};
    for (const auto& s : kSwitches)
        if (s.id == id) {
            g_formatFlags.SetBit(s.bit, s.on);
            return s.stepId;
        }
    return 0;
}

// Bilateral, RFS, MMC and LMC: the one tolerance format the step names, and the step the
// run records; 0 for another step.
int SwitchToleranceFormat(StepId id)
{
    static constexpr struct { StepId id; int bit, stepId; } kFormats[] = {
        {S::kBilateral, formatbit::kBilateral, 1234}, {S::kRfs, formatbit::kRfs, 1230},
        {S::kMmc, formatbit::kMmc, 1231}, {S::kLmc, formatbit::kLmc, 1232}};
    for (const auto& f : kFormats)
        if (f.id == id) {
            g_formatFlags.SetWord((g_formatFlags.GetWord() & ~Bitflags::kToleranceFormats) | (1u << f.bit));
            return f.stepId;
        }
    return 0;
}

// The step a text step records: the comment, the two library texts and the note.
int TextStepRecord(StepId id)
{
    return id == S::kComment ? 1148 : id == S::kLibraryText1 ? 218 : id == S::kLibraryText2 ? 219 : 1625;
}

// A linked library block's begin and end marks go into the result as they were; inBlock
// follows them.
void CopyLibraryMark(IProgramDocument& document, IMainWindowService& window, const ent_tp& entry,
                     const std::string& text, bool& inBlock)
{
    const auto id = static_cast<StepId>(entry.m_geometry.step.subId);
    const bool begin = id == S::kLibraryBlockBegin;
    if (begin)
        inBlock = true;
    FeatureStore& store = document.GetStore();
    if (ent_tp* mark = store.CreateSpecialRecord(static_cast<std::int16_t>(entry.m_geometry.step.subId),
                                                 begin ? text : std::string(), 0, 'C', g_formatFlags)) {
        if (begin) {
            mark->m_label = entry.m_label;
            std::memcpy(mark->m_location, entry.m_location, sizeof mark->m_location);
        }
        store.AddFeature(mark);
        mark->m_linked = '1'; // after AddFeature, which sets the flag of an insertion
        window.ShowFeatureResult(mark);
    }
    if (!begin)
        inBlock = false;
}

// A report-header step adds its line, the header's current text, to the result program.
void AddReportHeader(FeatureStore& store, int subId, const std::string& programTitle)
{
    const auto id = static_cast<StepId>(subId);
    if (!store.Program())
        return;
    std::string headerText = HeaderTextOf(id);
    if (id == S::kHeaderUnits)
        headerText = LoadString(g_formatFlags.IsBitSet(formatbit::kMetric) ? 1226u : 1064u);
    store.Program()->AddProgramEntry(subId, headerText, programTitle);
}

} // namespace

void RunEngine::ExecuteEntry(ent_tp& entry)
{
    LookAhead(entry);
    if (entry.m_formatFlags.IsBitSet(formatbit::kDeleted)) {
        CopyDeletedEntry(entry);
        return;
    }
    g_formatFlags.SetWord(entry.m_formatFlags.GetWord());
    m_session.Measuring().SetApproach(entry.m_axisCode);
    m_context.feature = &entry;
    // The kind's row says how the run carries the entry out; a kind no row names goes to
    // the areas when its value is one of the replayed ones, else it is passed over.
    const FeatureKindInfo* kind = FindFeatureKind(entry.m_kind);
    const KindRun run = kind ? kind->run
                             : (entry.m_kind >= Kind::PlanarProfileStep ? KindRun::kArea : KindRun::kPassOver);
    const StepArea area = kind ? kind->area : StepArea::kNone;
    switch (run) {
    case KindRun::kFeature:
        ExecuteFeature(entry);
        break;
    case KindRun::kStep:
        ExecuteProgramStep(entry);
        ShowNoHitsToGo();
        break;
    case KindRun::kStylusChange:
        if (entry.m_subtype == subtype::kTipChange) {
            // The probes area activates the tip: the rack picks it up, the head turns.
            const StepReplay replay = m_replayers.Replay(area, entry);
            if (replay == StepReplay::kFailed || replay == StepReplay::kNotBuilt) {
                if (OfferSkip(Format("Tip %d of the stylus change at feature %d is not in the stylus database.",
                                     entry.m_geometry.stylus.tipNumber, entry.m_featureNumber)))
                    AdvanceAfterFeature();
                break;
            }
            m_state.pathHorizon = m_paths.SendNextFeaturePath(&entry, 0, false);
            if (PathSender::IsRackPresent() && !g_optionFlags.IsBitSet(optionbit::kRackTipLoaded)) {
                m_tipChangeWait = true; // the rack's tip-loaded code goes on with the run
                break;
            }
        }
        AdvanceAfterFeature();
        break;
    case KindRun::kVersion:
        g_globalData.Print().SetOutOfTolOnly(CreationOf(entry) == CreationCode::kOutOfToleranceOnly);
        AdvanceAfterFeature();
        break;
    case KindRun::kArea:
        if (m_host.IsProfilerOpen() && entry.m_kind == Kind::PlanarProfileStep) {
            if (OfferSkip(Format("Feature %d prints a feature profile while a profiler window is open.",
                                 entry.m_featureNumber)))
                AdvanceAfterFeature();
            break;
        }
        switch (m_replayers.Replay(area, entry)) {
        case StepReplay::kDone: AdvanceAfterFeature(); break;
        case StepReplay::kWaiting: break;
        case StepReplay::kFailed: AbortRun(); break;
        case StepReplay::kNotBuilt:
            if (OfferSkip(Format("Feature %d (kind %d) cannot be replayed in this version.", entry.m_featureNumber,
                                 entry.m_kind)))
                AdvanceAfterFeature();
            break;
        }
        break;
    case KindRun::kPassOver:
        AdvanceAfterFeature();
        break;
    }
}

void RunEngine::LookAhead(ent_tp& entry)
{
    ent_tp*& horizon = m_state.pathHorizon;
    if (entry.m_kind == Kind::ProgramStep) {
        switch (static_cast<StepId>(entry.m_geometry.step.subId)) {
        case S::kPcsTranslate: case S::kPcsRotate: case S::kPcsPivotAxis: case S::kPcsOffset:
        case S::kPcsTranslateByRadius: case S::kPcsAxisOriented: case S::kPcsAligned: case S::kPcsOriginX:
        case S::kPcsOriginXYZ: case S::kIcsToPcs: case S::kFixtureRecall: case S::kUsePcs: case S::kPcsCadPicks:
        case S::kLibraryText1: case S::kLibraryText2: case S::kNote:
            return;
        case S::kUserPrompt: case S::kInLineText:
            horizon = m_paths.SendNextFeaturePath(&entry, 0, true);
            return;
        default: break;
        }
    } else if (entry.m_kind == Kind::StylusChange && entry.m_subtype == subtype::kTipChange) {
        if (horizon && entry.m_featureNumber > horizon->m_featureNumber)
            horizon = m_paths.SendNextFeaturePath(&entry, 0, true);
        return;
    }
    if (!horizon)
        return;
    if (&entry == horizon)
        horizon = m_paths.SendNextFeaturePath(horizon, 0, false);
    else if (entry.m_featureNumber > horizon->m_featureNumber)
        horizon = m_paths.SendNextFeaturePath(&entry, 0, true);
}

void RunEngine::CopyDeletedEntry(const ent_tp& entry)
{
    FeatureStore& store = m_document.GetStore();
    auto* copy = new ent_tp(entry);
    copy->m_featureNumber = store.TakeNextFeatureNumber();
    store.AddFeature(copy);
    m_window.RebuildResultList(false);
    AdvanceAfterFeature();
}

void RunEngine::ExecuteFeature(ent_tp& entry)
{
    const bool probed = entry.m_formatFlags.IsBitSet(formatbit::kFromHits);
    const CreationCode creation = CreationOf(entry);
    if (!probed || creation == CreationCode::kRecalled)
        AdvanceAfterFeature();
    m_window.RedrawMainWindow();
    TakeToleranceFormats(entry);
    if (const FeatureKindInfo* kind = FindFeatureKind(entry.m_kind))
        TakeRunSettings(m_session.Measuring(), entry, kind->runTakes);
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
        !HasProbingMove(*entry.m_motionPath)) {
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

void RunEngine::ShowUserPrompt(const ent_tp& entry)
{
    if (CJostrel* controller = m_motion.GetController(); controller && m_motion.IsDccMachine())
        controller->ModeJOY();
    if (!m_userPrompt)
        m_userPrompt = std::make_unique<CUserPromptDlg>(static_cast<IRunProgress&>(*this));
    m_userPrompt->SetPromptText(StepText(entry));
    if (!m_userPrompt->GetSafeHwnd())
        m_userPrompt->Create(m_dialogs.GetMainWindow());
    m_userPrompt->ShowWindow(SW_SHOW);
    Record(cmd::kInsertUserPrompt, 0.0, StepText(entry));
}

void RunEngine::ShowInLineText()
{
    if (!m_inLineText)
        m_inLineText = std::make_unique<CInLineText>(static_cast<IRunProgress&>(*this));
    m_inLineText->m_prompt = LoadString(kInLinePrompt);
    m_inLineText->m_text.clear();
    if (!m_inLineText->GetSafeHwnd())
        m_inLineText->Create(m_dialogs.GetMainWindow());
    m_inLineText->ShowWindow(SW_SHOW);
    m_state.waitingForOperator = true;
}

void RunEngine::ExecuteProgramStep(ent_tp& entry)
{
    // The step table names the owner; a step no area replays is offered for skipping.
    const StepInfo* step = FindStep(entry.m_geometry.step.subId);
    const StepArea area = step && step->replayable ? step->area : StepArea::kNone;
    switch (area) {
    case StepArea::kRun: ReplayRunStep(entry); return;
    case StepArea::kPcs: ReplayPcsStep(entry); return;
    default: ReplayAreaStep(entry, area); return;
    }
}

void RunEngine::ReplayRunStep(ent_tp& entry)
{
    const auto id = static_cast<StepId>(entry.m_geometry.step.subId);
    const std::string text = StepText(entry);
    if (ReplayReportStep(id, text) || ReplayFormatStep(id, text) || ReplayFlowStep(entry, id, text))
        return;
    if (!ReplaySettingStep(entry, id, text)) {
        ReplayAreaStep(entry, StepArea::kNone);
        return;
    }
    AdvanceAfterFeature();
}

bool RunEngine::ReplayFormatStep(StepId id, const std::string& text)
{
    if (const int recorded = SwitchOutputFormat(id)) {
        Record(recorded, 0.0, LoadString(static_cast<unsigned>(recorded)));
    } else if (const int tolerance = SwitchToleranceFormat(id)) {
        Record(tolerance, 0.0, text);
    } else {
        return false;
    }
    AdvanceAfterFeature();
    return true;
}

bool RunEngine::ReplayFlowStep(ent_tp& entry, StepId id, const std::string& text)
{
    switch (id) {
    case S::kUserPrompt:
        ShowUserPrompt(entry);
        return true;
    case S::kInLineText:
        ShowInLineText();
        return true;
    case S::kLoop:
        ReplayLoopStep(entry.m_geometry.step.value, text);
        return true;
    case S::kHeaderDrawing: case S::kHeaderPartName: case S::kHeaderUnits: case S::kHeaderSerial: case S::kHeaderOperator: case S::kHeaderDate: case S::kHeaderNote:
    case S::kHeaderText7: case S::kHeaderText8: case S::kHeaderText9: case S::kHeaderFileName:
        AddReportHeader(m_document.GetStore(), entry.m_geometry.step.subId, m_host.GetProgramFileTitle());
        AdvanceAfterFeature();
        m_window.RebuildResultList(false);
        return true;
    default:
        return false;
    }
}

bool RunEngine::ReplaySettingStep(ent_tp& entry, StepId id, const std::string& text)
{
    const int value = entry.m_geometry.step.value;
    switch (id) {
    case S::kPcsComplete:
        g_formatFlags.ClearBit(formatbit::kPcsPending);
        break;
    case S::kUsePcs:
        if (value == -1)
            Pcs().SwitchRotaryOn();
        else
            Pcs().Select(value);
        Record(1213, value, Format(LoadString(1213).c_str(), value));
        m_status.SetStatusText(text);
        break;
    case S::kLibraryFirst: case S::kLibraryEntry: case S::kOutOfTolPrint:
        break;
    case S::kRotaryAxisFirst: case S::kRotaryAxis: case S::kOutOfTolSignal: case S::kStyliReset:
    case S::kReportOptions:
        // Digital I/O and report settings are kept for the report and the editor; a run has
        // nothing to carry out for them and goes past without asking.
        break;
    case S::kLibraryBlockBegin: case S::kLibraryBlockEnd:
        CopyLibraryMark(m_document, m_window, entry, text, m_state.inLibraryBlock);
        break;
    case S::kTolerancingOn: case S::kTolerancingOff:
        g_globalData.Display().SetTolerancing(id == S::kTolerancingOn);
        Record(id == S::kTolerancingOn ? 1194 : 1193, 0.0, LoadString(id == S::kTolerancingOn ? 1194u : 1193u));
        break;
    case S::kOutOfTolFlash:
        if (g_optionFlags.IsBitSet(optionbit::kOutOfTolerance))
            AfxMessageBox(kOutOfToleranceFlash, MB_ICONEXCLAMATION);
        break;
    case S::kComment: case S::kLibraryText1: case S::kLibraryText2: case S::kNote:
        Record(TextStepRecord(id), 0.0, text);
        break;
    case S::kAutoSave: case S::kPromptSave:
        Record(id == S::kAutoSave ? 135 : 1422, 1.0, text);
        m_host.SaveProgram(true);
        break;
    case S::kAutoCycleOn: case S::kAutoCycleOff:
        (void)WriteProfileInt("SYSTEM SETTINGS", "AutoCycle Mode", id == S::kAutoCycleOn ? 1 : 0);
        Record(id == S::kAutoCycleOn ? 1644 : 1645, 0.0, LoadString(id == S::kAutoCycleOn ? 1644u : 1645u));
        m_window.UpdateTitle();
        break;
    default:
        return false;
    }
    return true;
}

bool RunEngine::ReplayReportStep(StepId id, const std::string& text)
{
    const ReportStep* report = FindReportStep(id);
    if (!report)
        return false;
    const ReportStep& step = *report;
    if (step.id == S::kPrintReport)
        m_session.SetCommand(0);
    Record(step.recorded, 1.0, text);
    // The out-of-tolerance report reads the tolerances whatever the run's switch says.
    const bool tolerancing = step.id == S::kPrintOutOfTol;
    if (tolerancing)
        g_globalData.Display().SetTolerancing(true);
    g_globalData.Print().Choose(step.outOfTol, step.tagged, step.spc);
    const bool filtered = g_globalData.Print().Filtering();
    if (filtered)
        m_window.RebuildResultList(false);
    m_document.SaveRecoveryCopy();
    if (!m_host.PrintReport(step.command))
        m_lastReport = Format("The report step printed nothing: no window took print command %u.", step.command);
    g_globalData.Print().PrintAll();
    if (filtered)
        m_window.RebuildResultList(false);
    if (tolerancing)
        g_globalData.Display().SetTolerancing(false);
    AdvanceAfterFeature();
    return true;
}

void RunEngine::ReplayLoopStep(int value, const std::string& text)
{
    m_loopTarget = LoopTargetOf(value, text);
    if (g_optionFlags.IsBitSet(optionbit::kFastAccessMenus)) {
        // A fast-start run names its file after the part's serial number.
        if (!m_context.fileName.empty()) {
            std::string path = m_context.fileName;
            if (m_host.SaveProgramAs(path))
                m_context.fileName = path;
        }
        AdvanceAfterFeature();
        return;
    }
    if (AfxMessageBox(kLoopQuestion, MB_YESNO | MB_ICONQUESTION | MB_SYSTEMMODAL) == IDYES) {
        m_host.SaveProgram(true);
        OnRunPartProgram();
    } else {
        m_status.SetStatusTextId(kProgramComplete);
        m_loopTarget = -1;
        StopRunState();
    }
}

void RunEngine::ReplayAreaStep(ent_tp& entry, StepArea area)
{
    const int subId = entry.m_geometry.step.subId;
    const std::string text = StepText(entry);
    auto advance = [this] { AdvanceAfterFeature(); };
    switch (m_replayers.Replay(area, entry)) {
    case StepReplay::kDone:
        if (&entry == m_state.pathHorizon)
            m_state.pathHorizon = m_paths.SendNextFeaturePath(&entry, 0, false);
        advance();
        return;
    case StepReplay::kWaiting:
        return;
    case StepReplay::kFailed:
        // The area said why; the operator decides whether the rest of the program is of use.
        if (OfferSkip(StepReport(subId, text, "could not be carried out")))
            advance();
        return;
    case StepReplay::kNotBuilt:
        break;
    }
    if (OfferSkip(StepReport(subId, text, "cannot be replayed in this version")))
        advance();
}

void RunEngine::ReplayPcsStep(ent_tp& entry)
{
    const int subId = entry.m_geometry.step.subId;
    const auto id = static_cast<StepId>(subId);
    const bool dccSwitch = m_motion.IsDccMachine();
    // ICS->PCS and a fixture recall on an incomplete system make it complete: the run
    // goes on in DCC from there.
    bool switched = false;
    if ((id == S::kIcsToPcs || id == S::kFixtureRecall) && !m_context.dccPhase) {
        if (!Pcs().CurrentIsComplete()) {
            m_context.dccPhase = true;
            switched = true;
        }
    }
    const StepReplay result = m_replayers.Replay(StepArea::kPcs, entry);
    if (result != StepReplay::kDone && switched)
        m_context.dccPhase = false;
    switch (result) {
    case StepReplay::kDone:
        break;
    case StepReplay::kWaiting:
        return;
    case StepReplay::kNotBuilt:
        if (OfferSkip(StepReport(subId, StepText(entry), "cannot be replayed in this version")))
            AdvanceAfterFeature();
        return;
    case StepReplay::kFailed:
        if (id == S::kFixtureRecall) {
            AbortRun(Format("Fixture coordinate system %d could not be recalled.", entry.m_geometry.step.value));
            return;
        }
        // The area said why; the operator decides instead of the run waiting on the step.
        if (OfferSkip(StepReport(subId, StepText(entry), "could not be carried out")))
            AdvanceAfterFeature();
        return;
    }
    if (!m_context.IsProceeding())
        return; // the operator aborted while the area asked
    if (switched && dccSwitch) {
        OnRunTargetReached();
        return;
    }
    if (m_state.targetDialogOpen)
        return; // PCS 1 in the manual phase: the Target dialog goes on with the run
    if (id == S::kPcsPivotAxis || id == S::kPcsOffset || (id == S::kFixtureRecall && dccSwitch) || &entry == m_state.pathHorizon)
        m_state.pathHorizon = m_paths.SendNextFeaturePath(&entry, 0, false);
    AdvanceAfterFeature();
}

void RunEngine::OnRunTargetReached()
{
    CloseTarget();
    m_context.dccPhase = true;
    if (!m_paths.CheckDccReady()) {
        m_state.paused = true;
        m_status.SetStatusTextId(801);
        return;
    }
    if (CJostrel* controller = m_motion.GetController()) {
        controller->ModeDCC();
        SetSpeeds();
    }
    m_state.pathHorizon = m_context.feature;
    m_state.stepFinished = false;
    AdvanceAfterFeature();
}

void RunEngine::CloseTarget()
{
    if (m_target && m_target->GetSafeHwnd())
        m_target->DestroyWindow();
    m_target.reset();
    m_state.targetDialogOpen = false;
}

void RunEngine::OnPcsOneEstablished()
{
    CJostrel* controller = m_motion.GetController();
    if (!m_context.IsProceeding() || m_context.dccPhase || !m_motion.IsDccMachine() || !controller)
        return;
    if (!m_context.feature) {
        AfxMessageBox(kPcsOneComplete, MB_ICONEXCLAMATION);
        OnRunTargetReached();
        return;
    }
    // The first point of the first path from the run feature on is where DCC begins.
    const CPmacPt* first = nullptr;
    CObList* list = m_state.runList;
    for (POSITION pos = list ? list->Find(m_context.feature) : nullptr; pos && !first;) {
        const auto* entry = dynamic_cast<const ent_tp*>(list->GetNext(pos));
        if (entry && entry->m_motionPath)
            first = entry->m_motionPath->GetFirstPoint();
    }
    if (!first) {
        // Nothing to drive to: Skip goes on by hand, Abort ends the run; never a silent wait.
        (void)OfferSkip("No motion path follows PCS 1: the run cannot go on in DCC.");
        return;
    }
    double x = 0.0, y = 0.0, z = 0.0, angle = 0.0;
    first->GetMachinePosition(nullptr, x, y, z, angle);
    if (!m_target) {
        m_target = std::make_unique<CDccTarget>();
        m_target->SetNotify([this] { m_host.PostRunMessage(RunMessage::kTargetReached); });
    }
    m_target->SetTolerance(0.00001);
    m_target->SetTarget(x, y, z, angle, kPcsOneComplete, true);
    if (!controller->AreMotorsOn() && AfxMessageBox(kMotorsOn, MB_OKCANCEL | MB_ICONEXCLAMATION) == IDOK)
        controller->ModeDCC();
    m_state.stepFinished = false;
    if (!m_target->GetSafeHwnd())
        m_target->Create(m_dialogs.GetMainWindow());
    m_target->ShowWindow(SW_SHOW);
    m_state.targetDialogOpen = true;
}

void RunEngine::OnPosition(double x, double y, double z, double r)
{
    m_lastPosition[0] = x;
    m_lastPosition[1] = y;
    m_lastPosition[2] = z;
    m_lastPosition[3] = r;
    m_hasPosition = true;
    if (m_target && m_state.targetDialogOpen)
        m_target->UpdatePosition(x, y, z, r);
    if (m_driveTo && m_driveTo->GetSafeHwnd())
        m_driveTo->UpdatePosition(x, y, z, r);
}

void RunEngine::OnPathCode(int code)
{
    CJostrel* controller = m_motion.GetController();
    std::optional<HeadAngles> turn;
    int turnTip = g_stylusDb.GetCurrentTipNumber();
    switch (code) {
    case PathCode::kNothing:
        break;
    case PathCode::kZeroScannerWindow:
        m_window.PostCommand(cmd::kZeroScanner);
        if (controller)
            controller->ModeJOY();
        break;
    case PathCode::kLaserLineReady:
        m_window.PostCommand(cmd::kCollectScanLine);
        break;
    case PathCode::kManualHeadChange:
        AskManualHeadChange();
        break;
    case PathCode::kLastPoint:
    case PathCode::kHeadToTip:
        turn = TurnHeadToActiveTip(code == PathCode::kLastPoint);
        break;
    case PathCode::kRackTipLoaded:
        RecordRackTipLoaded();
        // A run waiting for the rack to load the tip goes on.
        if (m_context.IsProceeding() && m_context.feature && m_context.feature->m_kind == Kind::StylusChange &&
            m_context.feature->m_subtype == subtype::kTipChange && m_tipChangeWait) {
            m_tipChangeWait = false;
            AdvanceAfterFeature();
        }
        break;
    case PathCode::kRackTipUnloaded:
        RecordRackTipUnloaded();
        break;
    case PathCode::kNoAction:
        if (PathSender::IsMotorisedHead()) {
            turn = HeadAngles{GetProfileDouble("SCR200", "PH9 Home A", 0.0), GetProfileDouble("SCR200", "PH9 Home B", 0.0)};
            m_motion.MoveHeadTo(turn->a, turn->b);
        } else if (g_stylusDb.FindTip(-1)) {
            ActivateTipForPath(-1);
        }
        break;
    default:
        turn = ChangeToTip(code, controller);
        turnTip = code;
        break;
    }
    if (!controller)
        return;
    // The head indexes in its own time: measured on the way, every touch would be wrong.
    if (turn)
        ContinuePathWhenHeadAt(*turn, turnTip);
    else
        controller->ContinuePath();
}

void RunEngine::ContinuePathWhenHeadAt(const HeadAngles& angles, int tip)
{
    m_headWait = std::make_shared<int>(0);
    const std::weak_ptr<int> wait = m_headWait;
    m_motion.WhenHeadAt(angles.a, angles.b, [this, wait, angles, tip](bool arrived) {
        if (!wait.lock())
            return; // the run stopped meanwhile
        m_headWait.reset();
        if (arrived) {
            if (CJostrel* controller = m_motion.GetController())
                controller->ContinuePath();
            return;
        }
        const std::string what = RunFeatureName() + Format(" cannot be measured: the probe head did not turn to "
                                                           "A %.1f, B %.1f for tip %d. The run stops.",
                                                           angles.a, angles.b, tip);
        AfxMessageBox(what, MB_OK | MB_ICONEXCLAMATION);
        AbortRun(what);
    });
}

std::string RunEngine::RunFeatureName() const
{
    const ent_tp* feature = m_context.feature;
    if (!feature)
        return "The next feature";
    const FeatureKindInfo* kind = FindFeatureKind(feature->m_kind);
    const std::string name = !feature->m_label.empty() ? feature->m_label
                             : kind && kind->name      ? std::string(kind->name)
                                                       : std::string("feature");
    return Format("Feature %d (%s)", feature->m_featureNumber, name.c_str());
}

void RunEngine::ActivateTipForPath(int tip)
{
    m_pathTipActivation = true;
    m_host.ActivateTip(tip);
    m_pathTipActivation = false;
}

void RunEngine::AskManualHeadChange()
{
    // The sender put the tip to change to in m_state.stylusChangeTip.
    const int tip = m_state.stylusChangeTip;
    const Stylus_tp* stylus = g_stylusDb.FindTip(tip);
    const std::string description = stylus ? Format("%.4f", stylus->m_diameter) : std::string("?");
    AfxMessageBox(Format(LoadString(kManualHeadChange).c_str(), tip, description.c_str()), MB_ICONEXCLAMATION);
    if (stylus)
        ActivateTipForPath(tip);
    m_window.RedrawMainWindow();
}

std::optional<RunEngine::HeadAngles> RunEngine::TurnHeadToActiveTip(bool lastPoint)
{
    const Stylus_tp* active = g_stylusDb.GetCurrentTip();
    if (!PathSender::IsMotorisedHead() || !active)
        return std::nullopt;
    std::optional<HeadAngles> turn;
    // At the path's last point the head turns only when no rack holds another tip.
    double a = 0.0, b = 0.0;
    if (m_motion.GetHeadAngles(a, b) && (a != active->m_angleA || b != active->m_angleB) &&
        (!lastPoint || !PathSender::IsRackPresent() || active->m_bay == g_globalData.RackTip().LoadedBay())) {
        turn = HeadAngles{active->m_angleA, active->m_angleB};
        m_motion.MoveHeadTo(turn->a, turn->b);
    }
    if (lastPoint)
        ActivateTipForPath(g_stylusDb.GetCurrentTipNumber());
    return turn;
}

std::optional<RunEngine::HeadAngles> RunEngine::ChangeToTip(int tip, CJostrel* controller)
{
    const Stylus_tp* stylus = g_stylusDb.FindTip(tip);
    if (!stylus)
        return std::nullopt;
    std::optional<HeadAngles> turn;
    if (PathSender::IsRackPresent() && m_context.IsProceeding() && stylus->m_bay != g_globalData.RackTip().LoadedBay() && controller) {
        // During a run the rack changes to a tip in another bay.
        controller->BeginRackChange();
        m_motion.PickUpTip(stylus->m_bay);
        controller->EndRackChange();
    } else {
        const HeadAngles angles{stylus->m_angleA, stylus->m_angleB};
        ActivateTipForPath(tip);
        if (PathSender::IsMotorisedHead()) {
            m_motion.MoveHeadTo(angles.a, angles.b);
            turn = angles;
        }
    }
    m_window.RedrawMainWindow();
    return turn;
}
