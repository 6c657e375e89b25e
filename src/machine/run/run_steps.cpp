// The run's walk through its list: each entry to the feature, coordinate-system or program
// step it is, and the program steps the run carries out itself (prompts, in-line texts, loops,
// settings, library marks) or hands to their areas.
#include "machine/run/run_engine.h"
#include "machine/run/run_step_text.h"

#include "model/creation_code.h"

#include "controls/user_prompt_dlg.h"
#include "machine/controller/jostrel.h"
#include "machine/measuring_session.h"
#include "model/feature_kinds.h"
#include "model/feature_subtypes.h"
#include "model/feature_store.h"
#include "model/services/main_window_service.h"
#include "model/services/operator_dialogs.h"
#include "model/services/program_document.h"
#include "model/services/status_line.h"
#include "model/global_data.h"
#include "model/globals.h"
#include "model/main_object.h"
#include "platform/profile.h"
#include "platform/string_table.h"
#include "platform/ui/message_box.h"

namespace {

using runstep::StepReport;
using runstep::StepText;

using S = StepId;

// Text numbers used further down: the first is loaded with LoadString, the next two go straight to
// AfxMessageBox and the last to the status line.
constexpr unsigned kInLinePrompt = 1570;
constexpr unsigned kOutOfToleranceFlash = 1650;
constexpr unsigned kLoopQuestion = 1320;
constexpr unsigned kProgramComplete = 1322;

// The loop step's target feature: the value the step keeps; a step recorded without one
// names it in its text, "Loop to # 12" or "(12)". -1 for none: the next run starts at the
// head of the program.
int LoopTargetOf(int value, const std::string& text)
{
    // A positive value wins and the text isn't read. Zero or a negative value falls through to the
    // text.
    if (value > 0)
        return value;
    std::size_t from = std::string::npos, to = std::string::npos;
    if (const std::size_t hash = text.find('#'); hash != std::string::npos) {
        // In "Loop to # 12" the hash is at index 8, so from becomes 10. No non-digit follows, to
        // stays npos and the number runs to the end of the text. A hash takes precedence over a
        // parenthesis.
        from = text.find_first_not_of(' ', hash + 1);
        to = from == std::string::npos ? from : text.find_first_not_of("0123456789", from);
    } else if (const std::size_t open = text.find('('); open != std::string::npos) {
        // "(12)" gives from 1 and to 3, hence the two characters "12". Blanks inside the
        // parentheses aren't skipped, so "( 12)" fails the digit check below and yields -1.
        from = open + 1;
        to = text.find(')', from);
    }
    if (from == std::string::npos)
        return -1;
    const std::string digits = text.substr(from, to == std::string::npos ? std::string::npos : to - from);
    // Five digits at most keep the value at or below 99999, so std::stoi can't overflow, and the
    // digit check keeps it from throwing on other characters. "# abc" arrives here as an empty
    // string, because to equals from.
    if (digits.empty() || digits.size() > 5 || digits.find_first_not_of("0123456789") != std::string::npos)
        return -1;
    return std::stoi(digits);
}

// Maps a header step to the text the document currently holds for it. Steps without a case here,
// such as units, date and file name, get an empty string; AddReportHeader then supplies the units
// text itself.
const char* HeaderTextOf(const ReportHeaderTexts& header, StepId id)
{
    switch (id) {
    case S::kHeaderDrawing: return header.DrawingNumber().c_str();
    case S::kHeaderPartName: return header.PartName().c_str();
    case S::kHeaderSerial: return header.SerialNumber().c_str();
    case S::kHeaderOperator: return header.Operator().c_str();
    case S::kHeaderNote: return header.Note().c_str();
    case S::kHeaderText7: return header.FixtureText(7).c_str();
    case S::kHeaderText8: return header.FixtureText(8).c_str();
    case S::kHeaderText9: return header.FixtureText(9).c_str();
    default: return "";
    }
}

// A linked library block's begin and end marks go into the result as they were; inBlock
// follows them.
void CopyLibraryMark(IProgramDocument& document, IMainWindowService& window, const ent_tp& entry,
                     const std::string& text, bool& inBlock)
{
    const auto id = static_cast<StepId>(entry.m_geometry.step.subId);
    const bool begin = id == S::kLibraryBlockBegin;
    // The flag is raised before the record is created and lowered only after the end mark has been
    // added, so it is true while either mark enters the store. It also changes when no record
    // could be created.
    if (begin)
        inBlock = true;
    FeatureStore& store = document.GetStore();
    if (ent_tp* mark = store.CreateSpecialRecord(static_cast<std::int16_t>(entry.m_geometry.step.subId),
                                                 begin ? text : std::string(), 0, 'C', g_formatFlags)) {
        // Only the begin mark carries the block's text, label and location; the end mark is stored
        // with an empty text.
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
void AddReportHeader(IProgramDocument& document, int subId, const std::string& programTitle)
{
    FeatureStore& store = document.GetStore();
    const auto id = static_cast<StepId>(subId);
    // Without a result program the line is dropped, but the run still advances, because the caller
    // does that whatever happens here.
    if (!store.Program())
        return;
    std::string headerText = HeaderTextOf(document.HeaderTexts(), id);
    // The units line comes from the format flags as they stand when the step runs, not from the
    // text taught with the step.
    if (id == S::kHeaderUnits)
        headerText = LoadString(g_formatFlags.IsBitSet(formatbit::kMetric) ? 1226u : 1064u);
    store.Program()->AddProgramEntry(subId, headerText, programTitle);
}

} // namespace

// Carries out one run-list entry: queues paths ahead, takes over the entry's format and approach
// axis, then dispatches on how its kind is run. Each branch either advances the run, leaves that
// to the method it calls, or returns with the run waiting for an operator, an area or the rack.
void RunEngine::ExecuteEntry(ent_tp& entry)
{
    LookAhead(entry);
    if (entry.m_formatFlags.IsBitSet(formatbit::kDeleted)) {
        // A deleted entry leaves before the format, the approach and the current feature are
        // touched, so these still belong to the entry before it. CopyDeletedEntry advances the run
        // itself.
        CopyDeletedEntry(entry);
        return;
    }
    g_globalData.Format().TakeFromFeature(entry.m_formatFlags.GetWord());
    m_session.Measuring().SetApproach(entry.m_axisCode);
    // Must be set before the dispatch: OnPathCode checks this feature before ending a tip-change
    // wait, and OnPcsOneEstablished searches the run list from it.
    m_context.m_feature = &entry;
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
            // A refused tip change never reaches the path sending below, so no path is sent from
            // here for a tip that isn't active. Other stylus-change subtypes skip this block and
            // just advance.
            if (replay == StepReplay::kFailed || replay == StepReplay::kNotBuilt) {
                if (OfferSkip(Format("Tip %d of the stylus change at feature %d is not in the stylus database.",
                                     entry.m_geometry.stylus.tipNumber, entry.m_featureNumber)))
                    AdvanceAfterFeature();
                break;
            }
            // Sent only after the tip has been replayed. LookAhead leaves a tip change standing on
            // the horizon alone, so the paths behind it depend on this call.
            m_state.pathHorizon = m_paths.SendNextFeaturePath(&entry, 0, false);
            if (PathSender::IsRackPresent() && !g_optionFlags.IsBitSet(optionbit::kRackTipLoaded)) {
                // OnPathCode advances on the tip-loaded code only while this flag is set, and
                // clears it first, so a repeated code can't advance the run twice.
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
        // A failed area feature ends the run, whereas a failed program step in ReplayAreaStep lets
        // the operator skip it.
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

// Keeps queued paths ahead of the run. With the horizon at feature 20, entry 15 sends nothing,
// entry 20 extends the queue from the horizon, and entry 23, already past it, starts sending again
// from itself.
void RunEngine::LookAhead(ent_tp& entry)
{
    ent_tp*& horizon = m_state.pathHorizon;
    if (entry.m_kind == Kind::ProgramStep) {
        switch (static_cast<StepId>(entry.m_geometry.step.subId)) {
        case S::kPcsTranslate: case S::kPcsRotate: case S::kPcsPivotAxis: case S::kPcsOffset:
        case S::kPcsTranslateByRadius: case S::kPcsAxisOriented: case S::kPcsAligned: case S::kPcsOriginX:
        case S::kPcsOriginXYZ: case S::kIcsToPcs: case S::kFixtureRecall: case S::kUsePcs: case S::kPcsCadPicks:
        case S::kLibraryText1: case S::kLibraryText2: case S::kNote:
            // No path goes out before these steps have run; ReplayPcsStep sends afterwards where
            // its steps need it. A pending lookAheadWithdrawn stays set, so the resend falls to a
            // later entry.
            return;
        case S::kUserPrompt: case S::kInLineText:
            // A prompt or in-line text sends from itself wherever the horizon stands, which also
            // settles any withdrawn queue.
            m_state.lookAheadWithdrawn = false;
            horizon = m_paths.SendNextFeaturePath(&entry, 0, true);
            return;
        default: break;
        }
    }
    if (m_state.lookAheadWithdrawn) {
        // The queued paths were taken back: they go out again from here.
        m_state.lookAheadWithdrawn = false;
        horizon = m_paths.SendNextFeaturePath(&entry, 0, true);
        return;
    }
    if (entry.m_kind == Kind::StylusChange && entry.m_subtype == subtype::kTipChange) {
        // Strictly greater: a tip change that is itself the horizon is left to ExecuteEntry, which
        // sends once the tip has been replayed.
        if (horizon && entry.m_featureNumber > horizon->m_featureNumber)
            horizon = m_paths.SendNextFeaturePath(&entry, 0, true);
        return;
    }
    // With no horizon there is no queue to extend. The prompt and withdrawn cases come earlier
    // because they can start one from null.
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
    // The result gets its own object, since the entry stays in the run list that the engine owns.
    // The copy takes the store's next number before it is added, because its old number belongs to
    // the program being run.
    auto* copy = new ent_tp(entry);
    copy->m_featureNumber = store.TakeNextFeatureNumber();
    store.AddFeature(copy);
    m_window.RebuildResultList(false);
    AdvanceAfterFeature();
}

void RunEngine::ShowUserPrompt(const ent_tp& entry)
{
    // On a DCC machine the controller goes to joystick mode before the prompt appears.
    if (CJostrel* controller = m_motion.GetController(); controller && m_motion.IsDccMachine())
        controller->ModeJOY();
    // The dialog object is kept between prompts, while its window is created again whenever the
    // handle is gone. The run isn't advanced here; the dialog holds the IRunProgress interface for
    // that.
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
    // The object is reused, so text from an earlier step would otherwise show up again.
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
    // Order and return values matter: a handler that returns true has already advanced the run or
    // left it waiting, so nothing more may be done. ReplaySettingStep never advances, which is why
    // the call at the end does it, once per step.
    if (ReplayReportStep(id, text) || ReplaySwitchStep(id, text) || ReplayFlowStep(entry, id, text))
        return;
    if (!ReplaySettingStep(entry, id, text)) {
        // A step that no handler took, including a switch whose setting wasn't applied, goes on
        // without an area.
        ReplayAreaStep(entry, StepArea::kNone);
        return;
    }
    AdvanceAfterFeature();
}

// Handles the steps that decide themselves how the run continues: prompts leave it waiting, a loop
// restarts, stops or advances it, and header lines advance at once. False means the step isn't one
// of these.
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
        AddReportHeader(m_document, entry.m_geometry.step.subId, m_host.GetProgramFileTitle());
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
        g_globalData.Format().SetPcsPending(false);
        break;
    case S::kUsePcs: {
        // A value of -1 selects the rotary switch; other values are passed on as the coordinate
        // system to select.
        if (value == -1)
            m_document.SwitchRotary(true);
        else
            m_document.SelectPcs(value);
        const int recorded = RecordingCode(id);
        // The string for the recording code serves as a format that takes the value, while the
        // status line shows the step's own text.
        Record(recorded, value, Format(LoadString(static_cast<unsigned>(recorded)).c_str(), value));
        m_status.SetStatusText(text);
        break;
    }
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
    case S::kOutOfTolFlash:
        if (g_optionFlags.IsBitSet(optionbit::kOutOfTolerance))
            AfxMessageBox(kOutOfToleranceFlash, MB_ICONEXCLAMATION);
        break;
    case S::kComment: case S::kLibraryText1: case S::kLibraryText2: case S::kNote:
        Record(RecordingCode(id), 0.0, text);
        break;
    case S::kAutoSave: case S::kPromptSave:
        // Recorded before saving, so that the saved program already contains this step.
        Record(RecordingCode(id), 1.0, text);
        m_host.SaveProgram(true);
        break;
    default:
        return false;
    }
    return true;
}

void RunEngine::ReplayLoopStep(int value, const std::string& text)
{
    // Set before the branches because OnRunPartProgram is called below without arguments; the
    // target has to be in place by then.
    m_loopTarget = LoopTargetOf(value, text);
    if (g_optionFlags.IsBitSet(optionbit::kFastAccessMenus)) {
        // A fast-start run names its file after the part's serial number.
        if (!m_context.fileName.empty()) {
            // Saving works on a copy of the name, and the context takes it over only on success.
            // With no file name, nothing is saved and the run simply advances.
            std::string path = m_context.fileName;
            if (m_host.SaveProgramAs(path))
                m_context.fileName = path;
        }
        AdvanceAfterFeature();
        return;
    }
    if (AfxMessageBox(kLoopQuestion, MB_YESNO | MB_ICONQUESTION | MB_SYSTEMMODAL) == IDYES) {
        // The finished result is saved before the next run is started.
        m_host.SaveProgram(true);
        OnRunPartProgram();
    } else {
        m_status.SetStatusTextId(kProgramComplete);
        // Declining clears the target, so a later start begins at the head of the program.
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
        // LookAhead ran before the step did. If the horizon still stands on this entry, the
        // following paths go out now, with the step's effect in place and before the run moves on.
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
    // Reached only for a step that wasn't built; the other results have returned. If the operator
    // doesn't skip, the run isn't advanced from here.
    if (OfferSkip(StepReport(subId, text, "cannot be replayed in this version")))
        advance();
}
