// The results view's state and commands: the results list wired to the program, the picks
// and the zone counters, and the commands on the list as a whole.
#include "results/results_view.h"

#include "machine/compute/feature_computations.h"
#include "machine/measuring_session.h"
#include "machine/motion_service.h"
#include "model/command_ids.h"
#include "model/ent_tp.h"
#include "model/feature_store.h"
#include "model/global_data.h"
#include "model/globals.h"
#include "model/hit_tp.h"
#include "model/main_object.h"
#include "model/option_bits.h"
#include "model/pmac_array.h"
#include "model/services/main_window_service.h"
#include "model/services/program_document.h"
#include "model/services/run_progress.h"
#include "model/settings_globals.h"
#include "model/step_settings.h"
#include "model/step_table.h"
#include "platform/ob_list.h"
#include "platform/profile.h"
#include "platform/text.h"
#include "platform/ui/message_box.h"
#include "results/program_step_table.h"
#include "results/result_dispatch.h"
#include "results/result_globals.h"
#include "results/result_list_host.h"
#include "results/result_selection.h"
#include "results/result_win.h"

#include <algorithm>

namespace {

constexpr int kPage = 15;
// The approach code of hits handed to a fit as a polyline's points.
constexpr char kPolylineHitCode = 53;

// What the results list asks of the view, and through it of the program around it.
class CViewResultHost : public IResultListHost {
public:
    explicit CViewResultHost(ResultsView& view) : m_view(view) {}
    std::vector<std::uint32_t> GetPickNames() override { return m_view.m_pickNames; }
    void OpenProfile(ent_tp& record, unsigned command) override
    {
        if (m_view.m_openProfile)
            m_view.m_openProfile(record, command);
    }
    bool EditCirclePath(ent_tp& circle) override
    {
        return m_view.m_editCirclePath && m_view.m_editCirclePath(circle);
    }
    bool EditComment(std::string& text, unsigned titleId) override
    {
        return m_view.m_editComment && m_view.m_editComment(text, titleId);
    }
    void FitFeatureFromHits(const ent_tp& feature, unsigned measureCommand) override
    {
        m_view.FitFeatureFromHits(feature, measureCommand);
    }

private:
    ResultsView& m_view;
};

} // namespace

ResultsView::ResultsView(FeatureStore& store, IProgramDocument& document, IMainWindowService& window,
                         IMeasuringSession& session, IMotionService& motion, IRunProgress& run,
                         FeatureComputations* computations)
    : m_store(store), m_document(document), m_window(window), m_session(session), m_motion(motion), m_run(run),
      m_computations(computations)
{
}

// The list may be gone already: it is let go explicitly while the window closes.
ResultsView::~ResultsView() = default;

bool ResultsView::OnUpdateCommand(unsigned id, bool& enabled) const
{
    switch (id) {
    case cmd::kScrollResultsUp: case cmd::kScrollResultsDown: case cmd::kScrollResultsPageUp:
    case cmd::kScrollResultsPageDown: case cmd::kScrollResultsHome: case cmd::kScrollResultsEnd:
    case cmd::kResultsAndGraphics: case cmd::kResultsOnly: case cmd::kResultsScreenMode:
    case cmd::kToggleInchMetric: case cmd::kToggleCartesianPolar: case cmd::kToggleDmsDecimal: case cmd::kToggleOotOnly:
    case cmd::kShowHitsOn: case cmd::kShowHitsOff: case cmd::kShowHits:
    case cmd::kToggleFeatureListDump:
    case cmd::kReportFontSizeFirst: case cmd::kReportFontSize2: case cmd::kReportFontSizeLast:
        enabled = true;
        return true;
    default:
        return false;
    }
}

bool ResultsView::OnCommand(unsigned id)
{
    switch (id) {
    case cmd::kScrollResultsUp: case cmd::kScrollResultsDown: case cmd::kScrollResultsPageUp:
    case cmd::kScrollResultsPageDown: case cmd::kScrollResultsHome: case cmd::kScrollResultsEnd: return OnScrollResults(id);
    case cmd::kResultsAndGraphics: case cmd::kResultsOnly: case cmd::kResultsScreenMode: return OnResultsScreenMode(id);
    case cmd::kToggleInchMetric: OnToggleInchMetric(); return true;
    case cmd::kToggleCartesianPolar: OnToggleCartesianPolar(); return true;
    case cmd::kToggleDmsDecimal: OnToggleDmsDecimal(); return true;
    case cmd::kToggleOotOnly: OnToggleOotOnly(); return true;
    case cmd::kShowHitsOn: case cmd::kShowHitsOff: case cmd::kShowHits: return OnShowHits(id);
    case cmd::kToggleFeatureListDump: OnToggleFeatureListDump(); return true;
    case cmd::kReportFontSizeFirst: case cmd::kReportFontSize2: case cmd::kReportFontSizeLast: return OnReportFontSize(id);
    default: return false;
    }
}

// Ends an active feature insertion; the commands pass on once the list is rebuilt.
void ResultsView::EndInsertion()
{
    m_store.EndInsertion();
    m_document.Pcs().EndInsertion();
}

void ResultsView::ShowInList(ent_tp& feature, const ResultListSettings& settings)
{
    ResultLineBuilder& builder = m_resultWin->GetBuilder();
    builder.SetZoneCounters(m_zoneCounters);
    if (ShowFeatureLines(builder, feature, m_store.Program(), m_document.GetProgramPath(), settings))
        m_lastCommand = m_session.Command();
    else
        m_lastCommand = 0;
}

void ResultsView::AttachResultList(CResultWin* list)
{
    if (m_resultWin)
        m_resultWin->SetHost(nullptr, nullptr, nullptr, nullptr, nullptr);
    m_resultWin = list;
    if (!list)
        return;
    list->SetHost(std::make_unique<CViewResultHost>(*this), &m_document, &m_window, &m_motion, &m_run);
    list->SetZoneCounters(m_zoneCounters);
}

void ResultsView::OnResultListSelChange()
{
    if (!m_resultWin || m_run.Context().IsRunning())
        return;
    m_run.ForgetFeature();
    m_pickNames = PickNamesFromSelection(*m_resultWin, m_store.Program());
    SyncResultSelection();
}

void ResultsView::SyncResultSelection()
{
    if (m_resultWin)
        SelectPickedLines(*m_resultWin, m_store.Program(), m_pickNames);
}

void ResultsView::ShowFeatureResult(ent_tp* feature)
{
    if (!m_resultWin || !feature)
        return;
    if (m_store.IsInserting()) {
        // The rebuild shows the feature in its place among the others.
        RebuildResultList(true, false);
        return;
    }
    ShowInList(*feature, CurrentResultListSettings());
}

void ResultsView::RebuildResultList(bool onlyWhenVisible, bool replayCad)
{
    (void)onlyWhenVisible; // without its window the list always counts as shown
    if (!m_resultWin)
        return;
    // An active insertion ends before the rebuild: ended by its first feature, it would
    // start a second rebuild in the middle of this one.
    const bool insertion = m_store.IsInserting();
    if (insertion)
        EndInsertion();
    ResultRebuildHooks hooks;
    // Every record is shown with the switches of the rebuild's start.
    hooks.showFeature = [this, settings = CurrentResultListSettings()](ent_tp& f) { ShowInList(f, settings); };
    hooks.readCadModel = m_cadReplay.readCadModel;
    hooks.transformCadModel = m_cadReplay.transformCadModel;
    hooks.replayCadAlignment = m_cadReplay.replayCadAlignment;
    m_resultWin->SetZoneCounters(m_zoneCounters);
    int shown = 0;
    std::uint32_t lastId = m_store.LastFeatureId();
    RebuildResultLines(*m_resultWin, m_store.Program(), replayCad, hooks, shown, lastId);
    m_store.ContinueFeatureIdsAfter(lastId);
    m_store.CountElements();
    if (insertion) {
        // The command in progress passes on.
        m_lastCommand = m_session.Command();
        m_session.SetCommand(0);
    }
}

ent_tp* ResultsView::AddProgramStep(int code, double value, const std::string& text)
{
    if (m_resultWin)
        m_resultWin->GetBuilder().ClearResultColumns();
    m_lastCommand = code;
    const ent_tp* last = m_store.GetNthFeature(-1, false);
    ProgramStepPlan plan;
    if (!MakeProgramStepPlan(code, value, text, last ? last->m_featureNumber : 0, plan))
        return nullptr;
    ent_tp* record = m_store.CreateSpecialRecord(plan.subId, plan.text, plan.value, 'C', g_formatFlags);
    if (!record)
        return nullptr;
    m_store.AddFeature(record);
    if (plan.establishesPcs && plan.pcsNumber == 1 && m_run.Context().IsProceeding() && m_onPcsOneInRun)
        m_onPcsOneInRun(); // a run still by hand goes on in DCC from here
    MainObject* program = m_store.Program();
    if (plan.establishesPcs && plan.pcsNumber == 1 && !m_run.Context().IsRunning() && program && program->m_featureList) {
        // PCS 1 is set up: the stored paths move into it, so automatic motion follows the part.
        for (POSITION pos = program->m_featureList->GetHeadPosition(); pos;) {
            auto* f = dynamic_cast<ent_tp*>(program->m_featureList->GetNext(pos));
            if (f && f->m_motionPath)
                f->m_motionPath->ConvertToPcs(Pcs().Current());
        }
    }
    return record;
}

bool ResultsView::OnScrollResults(unsigned id)
{
    if (!m_resultWin)
        return true;
    int top = m_resultWin->GetTopIndex();
    switch (id) {
    case cmd::kScrollResultsUp: top = std::max(top - 1, 0); break;
    case cmd::kScrollResultsDown: ++top; break;
    case cmd::kScrollResultsPageUp: top = std::max(top - kPage, 0); break;
    case cmd::kScrollResultsPageDown: top += kPage; break;
    case cmd::kScrollResultsHome: top = 0; break;
    case cmd::kScrollResultsEnd: top = std::max(m_resultWin->GetCount() - kPage, 0); break;
    default: return true;
    }
    m_resultWin->SetTopIndex(top);
    return true;
}

bool ResultsView::OnResultsScreenMode(unsigned id)
{
    if (id == cmd::kResultsAndGraphics)
        g_globalData.Display().SetFullScreen(false);
    else if (id == cmd::kResultsOnly)
        g_globalData.Display().SetFullScreen(true);
    else if (id == cmd::kResultsScreenMode)
        g_globalData.Display().ToggleFullScreen();
    m_window.ArrangeChildWindows();
    if (m_resultWin && m_resultWin->GetSafeHwnd())
        m_resultWin->UpdateWindow();
    return true;
}

// Switches a display mode to the other side: the step that says so is recorded, and its row
// puts the setting in force as a run and undo do.
void ResultsView::SwitchMode(int bit, StepId stepWhenOn, StepId stepWhenOff)
{
    m_lastCommand = 0;
    const StepInfo* row = FindStep(ToInt(g_formatFlags.IsBitSet(bit) ? stepWhenOff : stepWhenOn));
    if (!row)
        return;
    (void)ApplyStepSetting(*row, row->settingOn, m_document, m_window);
    if (bit == formatbit::kMetric)
        g_globalData.Display().FollowUnits(g_formatFlags.IsBitSet(formatbit::kMetric));
    const double modeChange = g_formatFlags.IsBitSet(formatbit::kModeChange) ? 1.0 : 0.0;
    ent_tp* step = AddProgramStep(RecordingCode(row->id), modeChange, std::string());
    ShowFeatureResult(step);
    // The report header names units and coordinate mode: it says what the status line says.
    if ((bit == formatbit::kMetric || bit == formatbit::kPolar) && m_store.Program() &&
        m_store.Program()->RefreshUnitsEntry())
        RebuildResultList(true, false);
}

void ResultsView::OnToggleInchMetric()
{
    SwitchMode(formatbit::kMetric, StepId::kMetricOn, StepId::kMetricOff);
}

void ResultsView::OnToggleCartesianPolar()
{
    SwitchMode(formatbit::kPolar, StepId::kPolarOn, StepId::kPolarOff);
}

void ResultsView::OnToggleDmsDecimal()
{
    SwitchMode(formatbit::kDms, StepId::kDmsOn, StepId::kDmsOff);
}

void ResultsView::OnToggleOotOnly()
{
    g_globalData.Print().ToggleOutOfTolOnly();
}

bool ResultsView::OnShowHits(unsigned id)
{
    if (id == cmd::kShowHitsOn)
        g_globalData.Display().ShowHits(true);
    else if (id == cmd::kShowHitsOff)
        g_globalData.Display().ShowHits(false);
    else if (id == cmd::kShowHits)
        g_globalData.Display().ToggleHits();
    return true;
}

void ResultsView::OnToggleFeatureListDump()
{
    if (!m_resultWin)
        return;
    g_featureListDump = !g_featureListDump;
    if (!g_featureListDump) {
        RebuildResultList(true, false);
        return;
    }
    m_resultWin->RemoveAllLines();
    m_resultWin->SetRedraw(FALSE);
    MainObject* program = m_store.Program();
    if (program && program->m_featureList) {
        m_store.CountElements();
        int position = 0;
        for (POSITION pos = program->m_featureList->GetHeadPosition(); pos; ++position) {
            const auto* f = dynamic_cast<const ent_tp*>(program->m_featureList->GetNext(pos));
            if (!f)
                continue;
            m_resultWin->AddLine(Format("Position: %d %d ", position, f->m_kind)
                                     + f->GetDescription(FeaturesOf(m_store.Program()), true, true, -1, false, false),
                                 0, ++g_resultLineCounter);
        }
    }
    m_resultWin->SetRedraw(TRUE);
}

bool ResultsView::OnReportFontSize(unsigned id)
{
    const int size = id == cmd::kReportFontSize2 ? 150 : id == cmd::kReportFontSizeLast ? 180 : 120;
    if (size != GetProfileInt("SYSTEM SETTINGS", "Dspl font size", 120))
        AfxMessageBox(705, MB_ICONEXCLAMATION | MB_OKCANCEL);
    WriteProfileInt("SYSTEM SETTINGS", "Dspl font size", size);
    return true;
}

void ResultsView::FitFeatureFromHits(const ent_tp& feature, unsigned measureCommand)
{
    if (!m_computations || !feature.m_hitList || feature.m_hitList->IsEmpty())
        return;
    // Hits of a measurement in progress are the operator's: they are not mixed in.
    if (!m_session.Hits().empty())
        return;
    // The session takes copies, so the fit never reads the feature's own list while it
    // adds to the program.
    for (POSITION pos = feature.m_hitList->GetHeadPosition(); pos;) {
        const auto* hit = static_cast<const hit_tp*>(feature.m_hitList->GetNext(pos));
        m_session.AddHit(MakeHit(hit->m_position, kPolylineHitCode, 0));
    }
    const std::int32_t previous = m_session.Command();
    m_session.SetCommand(static_cast<std::int32_t>(measureCommand));
    switch (measureCommand) {
    case cmd::kMeasureLine: m_computations->ComputeLine(FitMode::kFitted, false); break;
    case cmd::kMeasureCircle: m_computations->ComputeCircle(FitMode::kFitted, false); break;
    case cmd::kMeasureSphere: m_computations->ComputeSphere(FitMode::kFitted); break;
    case cmd::kMeasureCylinder: m_computations->ComputeCylinder(FitMode::kFitted); break;
    case cmd::kMeasureCone: m_computations->ComputeCone(FitMode::kFitted); break;
    default: break;
    }
    // The copies the new feature did not keep (or a refused fit left) go, so that they
    // neither block the next convert nor join the operator's next measurement.
    m_session.ClearHits();
    m_session.SetCommand(previous);
}
