/*
 * Ties the run engine to the main frame in both directions. The engine asks the host for what it
 * needs, and the host passes each request to the frame's files, results, probes, screen or
 * statistics. The run's own messages come back through a hidden child window, whose handlers call
 * the engine from the message loop. The link is built first and Create makes the window later;
 * until then the host posts to the main window and Post returns false. The replayers hold
 * references to the frame's parts, so those parts must outlive their registration.
 */
#include "shell/run_link.h"

#include "cad/cad_commands.h"
#include "machine/commands/machine_commands.h"
#include "machine/controller/dcc_error_dlg.h"
#include "machine/controller/jostrel.h"
#include "machine/machine_link.h"
#include "machine/probing/probing_globals.h"
#include "model/command_ids.h"
#include "model/ent_tp.h"
#include "model/feature_store.h"
#include "model/creation_code.h"
#include "model/global_data.h"
#include "model/globals.h"
#include "model/main_object.h"
#include "model/measure_globals.h"
#include "model/pmac_array.h"
#include "model/record_list.h"
#include "model/settings_globals.h"
#include "model/stylus_db.h"
#include "model/stylus_tp.h"
#include "model/text_format.h"
#include "platform/date_time.h"
#include "platform/soft_assert.h"
#include "platform/typed_profile.h"
#include "platform/ui/app.h"
#include "platform/ui/command_text.h"
#include "platform/string_table.h"
#include "platform/ui/message_box.h"
#include "platform/ui/message_map.h"
#include "shell/services/frame_services.h"
#include "probes/probes_manager.h"
#include "probes/stylus_db_ops.h"
#include "probes/tip_activation.h"
#include "results/result_win.h"
#include "results/results_view.h"
#include "machine/hit_observer.h"
#include "shell/ambrit.h"
#include "shell/external_programs.h"
#include "shell/mainframe.h"
#include "shell/mainframe_parts.h"
#include "shell/program_files.h"
#include "shell/probes_link.h"
#include "shell/proghead_prompt.h"
#include "shell/restart.h"
#include "shell/screen_commands.h"
#include "shell/status_win.h"

#include <array>
#include <cstring>

namespace {

// Name without folder and extension.
std::string FileTitleOf(const std::string& path)
{
    const std::size_t slash = path.find_last_of("/\\");
    std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
    // The dot is looked for after the folder is cut off, so a dot in a folder name does no harm:
    // "jobs.old/run" gives "run". Only the last extension goes: "run.v2.PDX" gives "run.v2".
    const std::size_t dot = name.find_last_of('.');
    return dot == std::string::npos ? name : name.substr(0, dot);
}

} // namespace

void CRunFrameHost::DetachProgramFile()
{
    // m_titlePath is left alone, so GetProgramFileTitle and the report to the tracking control
    // still have the program's name afterwards.
    m_frame.m_files->m_untitled = true;
    m_frame.m_files->m_programPath.clear();
}

void CRunFrameHost::ClearResultsForRun()
{
    m_frame.m_files->m_untitled = false;
    if (m_frame.m_resultsView->m_resultWin)
        m_frame.m_resultsView->m_resultWin->RemoveAllLines();
    // A program taught earlier brings its old date with it; the stamp gives the header the date of
    // this run.
    m_frame.m_services->document.StampInspectionDate();
    m_frame.m_resultsView->RebuildResultList(false, false);
}

bool CRunFrameHost::AskReportHeader()
{
    // The prompt gets the frame as its parent only when the frame has a window.
    CProgheadPrompt prompt(m_frame, m_frame.GetSafeHwnd() ? &m_frame : nullptr);
    return prompt.Run() == IDOK;
}

// The members are built in their declared order, each taking a reference to the one before, and
// destroyed in reverse, so the window goes before the engine it calls. Keep that order in the
// struct.
CRunLink::CRunLink(CMainFrame& frame)
    : host(frame),
      engine(host, frame.m_machine->Session(), frame.m_machine->Motion(), frame.m_services->status,
             frame.m_services->document, frame.m_services->window, frame.m_services->dialogs),
      window(engine)
{
    // The host is built before the engine, so it can get this pointer only here.
    host.m_engine = &engine;
    engine.SetFeatureCompletion([&link = *frame.m_machine] { link.OnCompleteFeature(); });
    MachineCommands& machine = frame.m_machineCommands;
    // The link's address is the key under which the destructor removes this source; left
    // registered, the lambda would outlast the link.
    AddDisabledReasonSource(this, [&machine](UINT id) { return machine.WhyDisabled(id); });
}

CRunLink::~CRunLink()
{
    RemoveDisabledReasonSource(this);
}

bool CRunFrameHost::CheckStyliForRun()
{
    if (!m_frame.m_probes)
        return true;
    ProbesManager& manager = m_frame.m_probes->manager;
    // The callback opens the probe manager and answers false if the operator cancelled it.
    return CheckStyliBeforeRun(manager.Context(), [&manager] {
        manager.OpenProbeManager(cmd::kStylusDbManager);
        return !manager.WasCancelled();
    });
}

std::string CRunFrameHost::GetProgramFileTitle()
{
    return FileTitleOf(m_frame.m_files->m_titlePath);
}

bool CRunFrameHost::SaveProgram(bool askForName)
{
    return m_frame.m_files->SaveProgram(askForName);
}

bool CRunFrameHost::SaveProgramAs(std::string& path)
{
    ProgramFiles& files = *m_frame.m_files;
    // The proposed name has to stand in m_programPath while saving, so the old one is kept and put
    // back if the save fails. The caller's path changes only on success, to the name finally used.
    const std::string kept = files.m_programPath;
    files.m_programPath = path; // the name the dialog proposes
    if (!files.SaveProgram(true)) {
        files.m_programPath = kept;
        return false;
    }
    path = files.m_programPath;
    return true;
}

bool CRunFrameHost::PrintReport(unsigned commandId)
{
    // The result tells whether a handler took the command, not whether anything was printed.
    return m_frame.GetSafeHwnd() && m_frame.OnCmdMsg(commandId, CN_COMMAND, nullptr, nullptr);
}

void RegisterRunReplayers(CMainFrame& frame, CMainFrameParts& parts, StepReplayers& replayers)
{
    replayers.Register(StepArea::kPcs, [&pcs = parts.pcs.commands](ent_tp& e) { return pcs.ReplayStep(e); });
    replayers.Register(StepArea::kTolerance, [&gdt = parts.tolerance.gdt](ent_tp& e) { return gdt.ReplayStep(e); });
    replayers.Register(StepArea::kCad, [&cad = parts.cad.commands](ent_tp& e) { return cad.ReplayStep(e); });
    replayers.Register(StepArea::kProbes, [&frame](ent_tp& e) {
        // Tested at each replay and not at registration, which is why the frame is captured here
        // and not the probes part.
        if (!frame.m_probes)
            return StepReplay::kNotBuilt;
        const StepReplay replay = frame.m_probes->manager.ReplayStep(e);
        frame.m_screen->UpdateStylusPane();
        return replay;
    });
    replayers.Register(StepArea::kMachine,
                       [&machine = frame.m_machineCommands](ent_tp& e) { return machine.ReplayStep(e); });
    replayers.Register(StepArea::kRecall, [&recall = parts.editing.recall](ent_tp& e) { return recall.ReplayStep(e); });
    replayers.Register(StepArea::kProfiles,
                       [&profiles = parts.profiles.commands](ent_tp& e) { return profiles.ReplayStep(e); });
    replayers.Register(StepArea::kVectorPoints, [&vectorPoints = parts.vectorPoints.commands](ent_tp& e) {
        return vectorPoints.ReplayVectorPoint(e);
    });
    replayers.Register(StepArea::kStatistics,
                       [&statistics = parts.statistics.output](ent_tp& e) { return statistics.ReplayStep(e); });
    replayers.Register(StepArea::kScanning, [&scans = parts.scan.commands](ent_tp& e) { return scans.ReplayStep(e); });
    replayers.Register(StepArea::kConstruction, [&frame, &constructions = parts.construction.commands](ent_tp& e) {
        // The offset plane is built by the frame's own command, which goes on with the run.
        if (CreationOf(e) == CreationCode::kConstructed && e.m_constructionCode == 'O' && e.m_kind == Kind::Plane) {
            // All three conditions must hold; an 'O' construction of another kind goes to the
            // construction area like the rest.
            frame.OnConstructOffsetPlane();
            return StepReplay::kWaiting;
        }
        return constructions.ReplayStep(e);
    });
}

void CRunFrameHost::PostFrameMessage(unsigned message, std::uintptr_t wParam)
{
    const bool runMessage = message == RunMessage::kNextStep || message == RunMessage::kPathDone ||
                            message == RunMessage::kTargetReached;
    if (runMessage && m_messageWindow && m_messageWindow->GetSafeHwnd()) {
        // wParam is dropped on this path, as the window's handlers ignore it. The restart request
        // is not one of the three run messages, so it would go to the main window from here.
        m_messageWindow->PostMessage(message);
        return;
    }
    if (CWnd* main = AfxGetMainWnd())
        main->PostMessage(message, wParam);
}

void CRunFrameHost::ReportRunToAmbrit()
{
    const std::string& titlePath = m_frame.m_files->m_titlePath;
    if (!m_frame.m_ambrit || titlePath.empty() || !GetProfileBool("SYSTEM SETTINGS", "QX", false))
        return;
    m_runEndTime = CTime::GetCurrentTime().GetTime();
    ResultsView& results = *m_frame.m_resultsView;
    // The rebuild below counts into these, so without the reset the new counts would be added to
    // the old ones.
    for (int& counter : results.m_zoneCounters)
        counter = 0;
    results.RebuildResultList(false, false); // counts the run's values again
    const ReportHeaderTexts& header = m_frame.m_services->document.HeaderTexts();
    const std::array<std::string, 5> texts = {header.FixtureText(7), header.FixtureText(8), header.FixtureText(9),
                                              header.Operator(), header.SerialNumber()};
    std::array<short, 5> counters{};
    // Copies the first five counters, so m_zoneCounters must hold at least five; each is narrowed
    // to short.
    for (size_t i = 0; i < counters.size(); ++i)
        counters[i] = static_cast<short>(results.m_zoneCounters[i]);
    m_frame.m_ambrit->ReportRun(CTime(m_runStartTime), CTime(m_runEndTime), texts, counters,
                                ProgramBaseName(titlePath));
}

void CRunFrameHost::PostRunMessage(unsigned message)
{
    PostFrameMessage(message);
}

bool CRunFrameHost::ActivateTip(int tipNumber)
{
    // An unknown tip is refused before anything changes, which also makes the second lookup below
    // non-null.
    if (!g_stylusDb.FindTip(tipNumber))
        return false;
    // The leading :: picks the free function; without it the name would mean this method.
    if (m_frame.m_probes)
        ::ActivateTip(m_frame.m_probes->manager.Context(), tipNumber, true);
    else
        g_stylusDb.SetActiveTip(tipNumber, g_stylusDb.FindTip(tipNumber)->m_probeType);
    m_frame.m_screen->UpdateStylusPane();
    return true;
}

bool CRunFrameHost::IsProfilerOpen()
{
    return m_frame.m_profiler != nullptr;
}

void CRunFrameHost::ClearSelections()
{
    m_frame.m_resultsView->m_pickNames.clear();
    m_frame.m_selectedIds.clear();
}

void CRunFrameHost::WriteRunOutputs(const std::string& spcFileName)
{
    // Each of these tells the operator itself which file could not be written and why.
    if (m_frame.m_probes)
        (void)m_frame.m_probes->manager.SaveDatabase();
    if (m_statistics) {
        m_statistics->WriteSpcFile(spcFileName);
        m_statistics->WriteRealTimeRecordOfRun();
    }
    // This rebuilds the results list, between the SPC output and the statistics database.
    ReportRunToAmbrit();
    if (m_statistics) {
        m_statistics->UpdateStatisticsDatabase();
        m_statistics->AdvanceGageStudy();
    }
}

void CRunFrameHost::ShowRestartOptions()
{
    ::ShowRestartOptions(m_frame, [this] {
        // Tested when the operator chooses to restart, not when the options are shown.
        if (m_engine)
            m_engine->OnRunPartProgram();
    });
}

BEGIN_MESSAGE_MAP(CRunMessageWnd, CWnd)
    ON_MESSAGE(RunMessage::kNextStep, OnNextStep)
    ON_MESSAGE(RunMessage::kPathDone, OnPathDone)
    ON_MESSAGE(RunMessage::kTargetReached, OnTargetReached)
    ON_MESSAGE(CRunMessageWnd::kRestartFromFeature, OnRestartFromFeature)
END_MESSAGE_MAP()

BOOL CRunMessageWnd::Create(CWnd* parent, UINT id)
{
    // Without WS_VISIBLE the window stays hidden; it exists to receive posted messages.
    return CWnd::Create(nullptr, "Run", WS_CHILD, CRect(0, 0, 1, 1), parent, id);
}

LRESULT CRunMessageWnd::OnNextStep(WPARAM, LPARAM)
{
    return m_engine.OnAutoRunStep();
}

LRESULT CRunMessageWnd::OnPathDone(WPARAM, LPARAM)
{
    m_engine.OnAutoRunPathDone();
    return 1;
}

LRESULT CRunMessageWnd::OnTargetReached(WPARAM, LPARAM)
{
    m_engine.OnRunTargetReached();
    return 1;
}

LRESULT CRunMessageWnd::OnRestartFromFeature(WPARAM, LPARAM)
{
    // Calling an empty std::function would throw, so a request with no receiver is ignored.
    if (m_restartFromFeature)
        m_restartFromFeature();
    return 1;
}

std::unique_ptr<CRunLink, void (*)(CRunLink*)> NewRunLink(CMainFrame& frame)
{
    // The function-pointer deleter lets a holder destroy the link where CRunLink is only declared.
    return {new CRunLink(frame), [](CRunLink* link) { delete link; }};
}

bool CRunLink::Create(CWnd* parent)
{
    constexpr UINT kRunWindowId = 0xFFF1;
    if (!window.Create(parent, kRunWindowId))
        return false;
    // Set only once the window exists, so after a failed Create the host keeps posting to the main
    // window.
    host.m_messageWindow = &window;
    return true;
}

bool CRunLink::Post(unsigned message)
{
    // True means the message was queued; its handler runs later, from the message loop.
    return window.GetSafeHwnd() && window.PostMessage(message);
}
