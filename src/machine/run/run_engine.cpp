// The run's life: start, one step per message, pause, stop, abort and the end of a pass.
// The steps themselves are in run_steps.cpp.
#include "machine/run/run_engine.h"

#include "controls/user_prompt_dlg.h"
#include "geometry/coordsys/pcs_commands.h"
#include "machine/run/dcc_target.h"
#include "machine/commands/machine_commands.h"
#include "machine/controller/jostrel.h"
#include "machine/measure/measure_commands.h"
#include "machine/measuring_session.h"
#include "machine/motion_service.h"
#include "machine/run/dcc_settings_dlg.h"
#include "machine/run/drive_to_dlg.h"
#include "machine/probing/probing_globals.h"
#include "model/command_ids.h"
#include "model/data_array.h"
#include "model/ent_tp.h"
#include "model/feature_store.h"
#include "model/feature_subtypes.h"
#include "model/services/main_window_service.h"
#include "model/services/operator_dialogs.h"
#include "model/services/program_document.h"
#include "model/services/status_line.h"
#include "model/global_data.h"
#include "model/globals.h"
#include "model/main_object.h"
#include "model/option_bits.h"
#include "model/pmac_array.h"
#include "model/pmac_attrib.h"
#include "model/pmac_pt.h"
#include "model/record_list.h"
#include "model/step_settings.h"
#include "model/step_table.h"
#include "model/wcs_tp.h"
#include "model/services/run_progress.h"
#include "platform/profile.h"
#include "platform/soft_assert.h"
#include "platform/string_table.h"
#include "platform/text.h"
#include "platform/ui/message_box.h"

namespace {

constexpr unsigned kNoFeatures = 1242;
constexpr unsigned kAskAbort = 1346;
constexpr unsigned kManualUntilPcs1 = 59209;
constexpr unsigned kProgramComplete = 1322;
constexpr unsigned kProgramStopped = 1462;
constexpr unsigned kClearMotionMap = 449;
constexpr unsigned kPausedText = 801;
// Attribute of a program feature: back to the stand-off before measuring again.
constexpr std::int32_t kBackToStandOff = 788;

} // namespace

RunEngine::RunEngine(IRunHost& host, IMeasuringSession& session, IMotionService& motion, IStatusLine& status,
                     IProgramDocument& document, IMainWindowService& window, IOperatorDialogs& dialogs)
    : m_host(host), m_session(session), m_motion(motion), m_status(status), m_document(document), m_window(window),
      m_dialogs(dialogs), m_paths(host, motion, status, m_state, m_context)
{
    // The features the run stores take the id, path and flags of the feature it measures.
    m_document.GetStore().FollowRun(&m_context);
    m_paths.SetDrivenElsewhere(
        [this](const ent_tp& entry) { return IsScannedPoints(entry) && m_replayers.IsRegistered(StepArea::kScanning); });
}

bool RunEngine::IsScannedPoints(const ent_tp& entry)
{
    return entry.m_kind == Kind::Line && entry.m_subtype == subtype::kScannedPolyline &&
           entry.m_constructionCode != static_cast<int>(cmd::kPerformSurfaceTracing);
}

RunEngine::~RunEngine()
{
    FeatureStore& store = m_document.GetStore();
    if (store.FollowedRun() == &m_context)
        store.FollowRun(nullptr);
    FreeRecordList(&m_state.runList, 'F');
}

void RunEngine::DeleteRunList()
{
    if (!m_state.runList)
        return;
    DeleteFeatureList(&m_state.runList);
    m_context.m_feature = nullptr;
    m_runPosition = nullptr;
}

bool RunEngine::OnUpdateCommand(unsigned id, bool& enabled) const
{
    switch (id) {
    case cmd::kRunProgram:
        enabled = !m_context.IsRunning();
        return true;
    case cmd::kStopAutoRun:
        if (!m_context.IsRunning())
            return false; // outside a run Esc belongs to the measure commands
        enabled = true;
        return true;
    case cmd::kToggleAutoCycle:
        enabled = true;
        return true;
    case cmd::kDccSettings:
        enabled = !m_context.IsRunning();
        return true;
    case cmd::kDriveTo:
        enabled = true;
        return true;
    case cmd::kPauseContinue:
        enabled = m_context.IsRunning(); // the main window's menu rule stays in force
        return true;
    default:
        return false;
    }
}

bool RunEngine::OnCommand(unsigned id)
{
    switch (id) {
    case cmd::kRunProgram: OnRunPartProgram(); return true;
    case cmd::kStopAutoRun: OnStopAutoRun(); return true;
    case cmd::kToggleAutoCycle: OnToggleAutoCycle(); return true;
    case cmd::kDccSettings:
        RunDccSettings(m_dialogs.GetMainWindow(), m_motion.GetController(), m_document.GetStore());
        return true;
    case cmd::kDriveTo: OnDriveTo(); return true;
    case cmd::kPauseContinue: OnPauseContinue(); return true;
    default: return false;
    }
}

bool RunEngine::OnRunMessage(unsigned message)
{
    switch (message) {
    case RunMessage::kNextStep: OnAutoRunStep(); return true;
    case RunMessage::kPathDone: OnAutoRunPathDone(); return true;
    case RunMessage::kTargetReached:
        // Each position within the target posts; the first one ends the Target dialog.
        if (m_state.targetDialogOpen)
            OnRunTargetReached();
        return true;
    default: return false;
    }
}

RunPhase RunEngine::GetPhase() const
{
    if (!m_context.IsProceeding())
        return m_aborted ? RunPhase::kAborted : m_runEndDone ? RunPhase::kEnded : RunPhase::kIdle;
    if (m_state.paused)
        return RunPhase::kPaused;
    if (m_state.targetDialogOpen)
        return RunPhase::kTarget;
    if ((m_userPrompt && m_userPrompt->GetSafeHwnd()) || (m_inLineText && m_inLineText->GetSafeHwnd()) ||
        m_skipQuestionOpen)
        return RunPhase::kOperator;
    if (m_tipChangeWait)
        return RunPhase::kTipChange;
    if (m_state.stepFinished)
        return RunPhase::kStepQueued;
    return RunPhase::kMeasuring;
}

void RunEngine::AdvanceAfterFeature()
{
    if (m_pathTipActivation)
        return; // the tip belongs to the feature being measured, which goes on
    if (!m_state.remeasureRequest) {
        if (!LeaveFeatureWithoutHits())
            return;
        m_awaitingHits = nullptr;
    }
    if (m_state.remeasureRequest) {
        m_state.stepFinished = false;
        // Measuring again starts from no hits: the count goes with the hits, else the
        // completion would take the feature as complete and compute it from none.
        m_session.ClearHits();
        m_state.remeasureRequest = false;
        if (m_session.Command() == static_cast<int>(cmd::kFinishReQualify)) {
            BeginReQualification(m_session, m_motion, m_status, m_context);
            return;
        }
        // All the feature's touches again, also when the End signal cut the last ones short.
        if (const ent_tp* feature = m_context.m_feature; feature && feature->m_hitCount > 0)
            m_session.SetRequiredHits(feature->m_kind == Kind::Point ? 1 : feature->m_hitCount);
        if (m_context.IsProceeding() && m_context.dccPhase && m_motion.IsDccMachine()) {
            // A DCC run measures again along the feature's path; what was queued after it
            // would bring the next feature's touches first.
            WithdrawQueuedMotion();
            m_host.PostRunMessage(RunMessage::kPathDone);
        } else {
            PostFeatureCompletion();
        }
    } else if (m_state.singleStepsLeft > 0) {
        m_session.ClearHits();
        m_host.PostRunMessage(RunMessage::kPathDone);
    } else if (m_state.targetDialogOpen) {
        // The Target dialog goes on when the operator reaches the target.
    } else if (m_state.paused) {
        m_status.SetStatusTextId(kPausedText); // shown even though the pause holds the status line
        WithdrawQueuedMotion(); // the machine holds here; Continue sends the next path again
        if (CJostrel* controller = m_motion.GetController())
            controller->ModeJOY();
    } else {
        m_state.stepFinished = true;
        if (m_context.IsProceeding())
            m_host.PostRunMessage(RunMessage::kNextStep);
    }
}

void RunEngine::PostFeatureCompletion()
{
    // Due after an abort or with the run on another feature, it would prompt for hits no
    // one measures.
    m_postedCalls.Post([this, feature = m_context.m_feature] {
        if (m_completeFeature && m_context.IsProceeding() && m_context.m_feature == feature)
            m_completeFeature();
    });
}

void RunEngine::WithdrawQueuedMotion()
{
    CJostrel* controller = m_motion.GetController();
    if (!controller || !m_motion.IsDccMachine() || !m_context.dccPhase)
        return;
    controller->AbortMotion();
    m_paths.ClearSent();
    m_state.pathHorizon = nullptr;
    m_state.lookAheadWithdrawn = true;
}

bool RunEngine::LeaveFeatureWithoutHits()
{
    if (!m_awaitingHits || m_awaitingHits != m_context.m_feature || !m_context.IsProceeding() || m_session.HitCount() > 0)
        return true;
    // Whatever ended it, a feature without one touch would be missing from the results
    // without a word.
    m_awaitingHits = nullptr;
    return OfferSkip(RunFeatureName() + " got no hits: the run went on from it before its first touch.");
}

bool RunEngine::IsRunning()
{
    return m_context.IsRunning();
}

void RunEngine::RequestAbort()
{
    if (m_context.IsProceeding())
        m_context.m_stage = RunStage::kAbortRequested;
}

void RunEngine::EndRunStage()
{
    const bool wasRunning = m_context.IsRunning();
    m_context.m_stage = RunStage::kIdle;
    if (wasRunning)
        m_window.RefreshGraphics();
}

void RunEngine::FinishRun()
{
    EndRunStage();
}

void RunEngine::ResetForNewProgram()
{
    m_state.waitingForOperator = false;
    m_state.paused = false;
    DeleteRunList();
    EndRunStage();
    m_context.headerPending = true;
    m_context.fileName.clear();
    // A Cancel at "You did not previously establish PCS 1" was for the program it was
    // given to: the next program's first DCC run asks again.
    m_context.dccPhase = false;
}

void RunEngine::NameNextRun(const std::string& fileName, bool serialGiven)
{
    m_context.fileName = fileName;
    m_context.headerPending = !serialGiven;
}

void RunEngine::StartRunClock()
{
    m_context.startTime = CTime::GetCurrentTime();
}

void RunEngine::EndRunNow(const std::string& reason)
{
    if (!m_context.IsRunning())
        return;
    // A run waiting in a DCC error has its window open: it would keep refusing touches.
    (void)m_motion.CloseDccErrorDialog();
    AbortRun(reason);
}

void RunEngine::ForgetFeature()
{
    m_context.m_feature = nullptr;
}

ent_tp* RunEngine::ReplayAs(ent_tp* record)
{
    ent_tp* const before = m_context.m_feature;
    m_context.m_feature = record;
    return before;
}

bool RunEngine::IsMachineMoving()
{
    CJostrel* controller = m_motion.GetController();
    return controller && controller->GetInterfaceType() != 12 && m_motion.IsDccMachine() && controller->GetMode() == 1 &&
           m_context.IsRunning();
}

void RunEngine::ParkAutoDirection()
{
    if (m_autoDirectionParked)
        return;
    g_globalData.Options().ParkAutoDirection();
    m_autoDirectionParked = true;
}

void RunEngine::RestoreAutoDirection()
{
    if (!m_autoDirectionParked)
        return;
    g_globalData.Options().UnparkAutoDirection();
    m_autoDirectionParked = false;
}

void RunEngine::SetSpeeds()
{
    if (CJostrel* controller = m_motion.GetController()) {
        controller->SetTraverseSpeed(g_globalData.Motion().TraverseSpeed());
        controller->SetProbeSpeed(g_globalData.Motion().ProbingSpeed());
    }
}

void RunEngine::OnRunPartProgram()
{
    m_state.pathHorizon = nullptr;
    m_state.lookAheadWithdrawn = false;
    m_paths.SetRerunCount(0);
    m_paths.ClearSent();
    m_runEndDone = false;
    m_aborted = false;
    m_tipChangeWait = false;
    FeatureStore& store = m_document.GetStore();
    const bool hasProgram = store.Program() && store.Program()->m_featureList &&
                            !store.Program()->m_featureList->IsEmpty();
    if (!hasProgram && !m_state.runList) {
        AfxMessageBox(kNoFeatures, MB_ICONEXCLAMATION);
        return;
    }
    ParkAutoDirection();
    CJostrel* controller = m_motion.GetController();
    const bool dcc = m_motion.IsDccMachine() && controller;
    if (dcc && m_context.dccPhase) {
        controller->ResetController();
        if (!m_paths.CheckDccReady()) {
            // Not homed, motors off or still homing: the operator was told; no run.
            m_status.SetStatusText("The run did not start: the machine is not homed or its motors are off.");
            RestoreAutoDirection();
            return;
        }
        SetSpeeds();
    }
    if (!m_host.CheckStyliForRun()) {
        RestoreAutoDirection();
        return;
    }
    if (dcc) {
        if (m_context.dccPhase)
            controller->ModeDCC();
        else
            controller->ModeJOY();
    }
    m_state.lastRotaryAngle = g_reportedRotaryAngle;

    // The header is confirmed before the open program gives way to the run's result, so that
    // Cancel leaves the program, its results and its modified state as they were.
    const CObList* toRun = m_state.runList ? m_state.runList : hasProgram ? store.Program()->m_featureList : nullptr;
    if (toRun && !toRun->IsEmpty() && !ConfirmRunHeader()) {
        RestoreAutoDirection();
        return;
    }

    m_state.runList = TakeRunList(m_state.runList);
    CObList* runList = m_state.runList;
    g_globalData.Options().SetOutOfTolerance(false);
    m_document.GetStore().RestartFeatureIds();
    m_context.m_feature = nullptr;
    m_session.SetCommand(0);
    // The result program starts from the coordinate systems' start; a run keeps the systems
    // it set up and makes its own again in program order.
    PcsCommands::ResetCoordinateSystems(m_context.IsProceeding());
    m_document.GetStore().StartNumberingWithHeader();
    if (!runList || runList->IsEmpty()) {
        RestoreAutoDirection();
        return;
    }
    m_session.ClearHits();
    m_host.ClearResultsForRun();

    // Every statistics measurement of the run carries its start.
    m_context.startTime = CTime::GetCurrentTime();
    BeginRunStage();
    m_document.StoreReportHeader();
    m_document.SwitchRotary(false);
    m_runPosition = runList->GetHeadPosition();
    if (m_loopTarget != -1)
        SkipToLoopTarget();
    if (dcc && m_context.dccPhase) {
        controller->ModeDCC();
        SetSpeeds();
    }
    if (dcc && !m_context.dccPhase && !CheckDccPhaseAtStart())
        return;
    AdvanceAfterFeature();
}

bool RunEngine::ConfirmRunHeader()
{
    const int showMode = GetProfileInt("Showcode", "Showmode", 0);
    const int autoCycle = GetProfileInt("SYSTEM SETTINGS", "AutoCycle Mode", 0);
    if (showMode > 0) {
        m_document.SetSerialNumber(Format("%d", showMode));
        (void)WriteProfileInt("Showcode", "Showmode", showMode - 1);
        return true;
    }
    return autoCycle != 0 || m_host.AskReportHeader();
}

void RunEngine::SkipToLoopTarget()
{
    CObList* list = m_state.runList;
    if (!list)
        return;
    // The run starts at the loop target's entry; a target that is not in the list starts
    // the run from its head (the end of the list is never passed).
    for (POSITION pos = list->GetHeadPosition(); pos;) {
        POSITION here = pos;
        const auto* entry = dynamic_cast<const ent_tp*>(list->GetNext(pos));
        if (entry && entry->m_featureNumber == m_loopTarget) {
            m_runPosition = here;
            break;
        }
    }
    m_loopTarget = -1;
}

bool RunEngine::CheckDccPhaseAtStart()
{
    CObList* list = m_state.runList;
    bool hasPaths = false;
    for (POSITION pos = list ? list->GetHeadPosition() : nullptr; pos;) {
        const auto* entry = dynamic_cast<const ent_tp*>(list->GetNext(pos));
        if (!entry)
            continue;
        if (entry->m_kind == Kind::ProgramStep && (entry->m_geometry.step.subId == ToInt(StepId::kPcsComplete) ||
                                                   entry->m_geometry.step.subId == ToInt(StepId::kFixtureRecall)))
            break;
        if (!entry->m_motionPath)
            continue;
        for (int i = 0; i < entry->m_motionPath->GetSize(); ++i) {
            const CObject* record = entry->m_motionPath->GetAt(i);
            if (const auto* attributes = dynamic_cast<const CPmacAttrib*>(record)) {
                g_globalData.Motion().FollowAttributes(*attributes);
                if (CJostrel* controller = m_motion.GetController()) {
                    controller->SetTraverseSpeed(attributes->m_traverseSpeed);
                    controller->SetProbeSpeed(attributes->m_probeSpeed);
                }
            } else if (const auto* point = dynamic_cast<const CPmacPt*>(record);
                       point && point->GetType() == CPmacPt::typeMeasured) {
                hasPaths = true;
            }
        }
    }
    if (hasPaths && AfxMessageBox(kManualUntilPcs1, MB_OKCANCEL | MB_ICONEXCLAMATION) == IDCANCEL)
        m_context.dccPhase = true;
    return true;
}

bool RunEngine::ContinueAtFeature(int featureNumber)
{
    CObList* list = m_state.runList;
    if (!list || !m_context.IsProceeding())
        return false;
    for (POSITION pos = list->GetHeadPosition(); pos;) {
        const POSITION here = pos;
        const auto* entry = dynamic_cast<const ent_tp*>(list->GetNext(pos));
        if (entry && entry->m_featureNumber == featureNumber) {
            m_runPosition = here;
            AdvanceAfterFeature();
            return true;
        }
    }
    return false;
}

int RunEngine::OnAutoRunStep()
{
    // An area answered Yes to its abort question: the run ends fully here.
    if (m_context.AbortRequested()) {
        AbortRun();
        return 0;
    }
    const bool stepFinished = m_state.stepFinished;
    m_state.stepFinished = false;
    if (!stepFinished)
        return 0;
    if (!m_context.IsProceeding())
        return 0;
    // Nothing completed the feature (Continue after a pause, say): it is not left behind
    // without a word.
    if (!LeaveFeatureWithoutHits())
        return 1;
    CJostrel* controller = m_motion.GetController();
    const bool dcc = m_motion.IsDccMachine() && controller;

    if (m_userPrompt) {
        if (dcc && m_context.dccPhase)
            controller->ModeDCC();
        if (m_userPrompt->GetSafeHwnd())
            m_userPrompt->DestroyWindow();
        m_userPrompt.reset();
        DebugTrace("Close User Prompt\n");
        m_state.pathHorizon = m_paths.SendNextFeaturePath(m_context.m_feature, 0, false);
    }
    if (m_inLineText) {
        if (dcc && controller->GetInterfaceType() != 12)
            controller->ModeDCC();
        std::string text = m_inLineText->m_text;
        if (text.empty())
            text = LoadString(1572);
        if (m_inLineText->GetSafeHwnd())
            m_inLineText->DestroyWindow();
        m_inLineText.reset();
        m_state.waitingForOperator = false;
        Record(cmd::kInsertActiveComment, 0.0, text);
        m_state.pathHorizon = m_paths.SendNextFeaturePath(m_context.m_feature, 0, false);
            AdvanceAfterFeature();
        return 1;
    }

    CObList* list = m_state.runList;
    if (!m_runPosition || !list) {
        if (!m_runEndDone) {
            RunEnd();
        } else {
            DebugTrace("End again...!\n");
        }
        return 1;
    }
    auto* entry = dynamic_cast<ent_tp*>(list->GetNext(m_runPosition));
    if (!entry)
        return 0;
    if (m_runPosition)
        m_runEndDone = false;
    ExecuteEntry(*entry);
    return 1;
}

void RunEngine::OnAutoRunPathDone()
{
    if (!m_context.IsProceeding() || !m_context.m_feature)
        return;
    if (CJostrel* controller = m_motion.GetController())
        controller->SetPointCount(static_cast<short>(m_session.RequiredHits()));
    DebugTrace("auto 3333\n");
    PostFeatureCompletion();
    if (m_context.m_feature->m_attributes && m_context.m_feature->m_attributes->GetScalar(kBackToStandOff) != 0.0)
        m_paths.RetraceToStandOff(m_context.m_feature->m_motionPath);
    m_paths.SendFeaturePath(m_context.m_feature->m_motionPath, m_context.m_feature->m_featureNumber, 0, false, -1, false, true);
}

void RunEngine::RunEnd()
{
    m_runEndDone = true;
    m_state.pathHorizon = nullptr;
    const std::string title = m_host.GetProgramFileTitle();
    m_host.WriteRunOutputs(title.empty() ? std::string("spcdata.SPC") : title + ".SPC");
    ++m_outputsWritten;
    CJostrel* controller = m_motion.GetController();
    if (g_optionFlags.IsBitSet(optionbit::kFastAccessMenus)) {
        m_state.stepFinished = false;
        if (controller)
            controller->ModeJOY();
        m_status.SetStatusTextId(kProgramComplete);
        ShowNoHitsToGo();
        g_globalData.Print().PrintAll();
        EndRunStage();
        m_context.m_feature = nullptr;
        RestoreAutoDirection();
        DebugTrace("auto 194\n");
        m_window.PostCommand(cmd::kFileNew);
        return;
    }
    const int showMode = GetProfileInt("Showcode", "Showmode", 0);
    const int autoCycle = GetProfileInt("SYSTEM SETTINGS", "AutoCycle Mode", 0);
    g_globalData.Print().PrintAll();
    EndRunStage();
    m_context.m_feature = nullptr;
    ShowNoHitsToGo();
    if (showMode == 0 && autoCycle == 0) {
        if (controller)
            controller->ModeJOY();
        // The run is over: nothing it measured stays for what is measured next.
        m_session.SetCommand(0);
        m_session.ClearHits();
        m_status.SetStatusTextId(kProgramComplete);
        RestoreAutoDirection();
        m_dialogs.CloseGenMsgBox();
        m_host.ShowRestartOptions();
        return;
    }
    OnRunPartProgram();
}

void RunEngine::ShowNoHitsToGo()
{
    m_session.SetHitsToGo(-1);
    m_status.RefreshHitsToGo();
}

void RunEngine::CloseOperatorWindows()
{
    if (m_userPrompt && m_userPrompt->GetSafeHwnd())
        m_userPrompt->DestroyWindow();
    m_userPrompt.reset();
    if (m_inLineText && m_inLineText->GetSafeHwnd())
        m_inLineText->DestroyWindow();
    m_inLineText.reset();
    CloseTarget();
    m_state.waitingForOperator = false;
}

void RunEngine::StopRunState()
{
    EndRunStage();
    m_context.m_feature = nullptr;
    m_state.pathHorizon = nullptr;
    m_state.lookAheadWithdrawn = false;
    m_runPosition = nullptr;
    m_tipChangeWait = false;
    m_awaitingHits = nullptr;
    m_headWait.reset();
    m_state.paused = false;
    m_state.stepFinished = false;
    CloseOperatorWindows();
    RestoreAutoDirection();
}

CObList* RunEngine::TakeRunList(CObList* runList)
{
    FeatureStore& store = m_document.GetStore();
    if (!runList) {
        // Motion taught after the last feature belongs to that feature's path.
        store.AppendTaughtPathToTarget();
        runList = store.TakeFeatureList();
        if (!runList)
            return nullptr;
    }
    store.SetTaughtPathTarget(nullptr);
    store.ReplaceProgram(nullptr);
    m_host.DetachProgramFile();
    return runList;
}

void RunEngine::OnStopAutoRun()
{
    if (m_window.CloseProfiler())
        return;
    CJostrel* controller = m_motion.GetController();
    if (m_motion.CloseDccErrorDialog() && controller)
        controller->StopMotion();
    if (controller)
        controller->AbortMotion();
    FeatureStore& store = m_document.GetStore();
    if (store.FindTaughtPath() && AfxMessageBox(kClearMotionMap, MB_YESNO | MB_ICONEXCLAMATION) == IDYES)
        store.DiscardTaughtPath();
    m_session.ResetHitDirections();
    m_status.SetStatusText(std::string());
    const bool running = m_context.IsRunning();
    if (running) {
        StopRunState();
        (void)WriteProfileInt("SYSTEM SETTINGS", "AutoCycle Mode", 0);
        m_window.UpdateTitle();
    }
    // Stopped, in a run or not, the machine is the operator's again.
    if (controller)
        controller->ModeJOY();
    m_host.ClearSelections();
    m_session.SetCommand(0);
    m_session.ClearHits();
    m_dialogs.CloseGenMsgBox();
    // Said last, so that the operator sees why the run ended.
    if (running)
        m_status.SetStatusTextId(kProgramStopped);
}

void RunEngine::AbortRun(const std::string& reason)
{
    if (!m_context.IsRunning())
        return;
    CJostrel* controller = m_motion.GetController();
    if (controller) {
        controller->AbortMotion();
        controller->ModeJOY();
    }
    // An aborted run ends fully, so the measure commands work again at once.
    StopRunState();
    m_session.SetCommand(0);
    m_session.ClearHits();
    m_dialogs.CloseGenMsgBox();
    m_lastReport = reason;
    m_status.SetStatusText(reason.empty() ? LoadString(kProgramStopped) : reason);
    m_aborted = true;
}

bool RunEngine::AskAbortRun()
{
    if (!m_context.IsProceeding())
        return false;
    if (AfxMessageBox(kAskAbort, MB_YESNO | MB_ICONEXCLAMATION) != IDYES)
        return false;
    AbortRun();
    return true;
}

void RunEngine::OnPauseContinue()
{
    if (!m_context.IsRunning())
        return;
    m_state.paused = !m_state.paused;
    if (m_state.paused)
        return;
    m_state.stepFinished = true;
    if (CJostrel* controller = m_motion.GetController()) {
        controller->MotorsOn();
        controller->ModeDCC();
    }
    if (m_context.IsProceeding())
        m_host.PostRunMessage(RunMessage::kNextStep);
}

void RunEngine::OnToggleAutoCycle()
{
    const bool on = GetProfileInt("SYSTEM SETTINGS", "AutoCycle Mode", 0) != 1;
    const StepId id = on ? StepId::kAutoCycleOn : StepId::kAutoCycleOff;
    (void)ApplyStepSetting(*FindStep(ToInt(id)), on, m_document, m_window);
    Record(RecordingCode(id), 0.0, LoadString(static_cast<unsigned>(RecordingCode(id))));
}

void RunEngine::Record(int stepId, double value, const std::string& text)
{
    if (ent_tp* step = m_document.AddProgramStep(stepId, value, text)) {
        MeasureCommands::CopyRunFeatureSettings(m_context, step);
        m_window.ShowFeatureResult(step);
    }
}

bool RunEngine::OfferSkip(const std::string& what)
{
    m_lastReport = what;
    m_status.SetStatusText(what);
    m_skipQuestionOpen = true;
    const int answer = AfxMessageBox(what + "\n\nYes skips this step and goes on; No aborts the run.",
                                     MB_YESNO | MB_ICONEXCLAMATION);
    m_skipQuestionOpen = false;
    if (answer == IDYES) {
        m_awaitingHits = nullptr; // the operator passed over the feature knowingly
        // Its motion goes with it: queued, it would bring its touches to the next feature.
        // A path without a touch brings none and still leads the probe to the next one.
        if (const ent_tp* feature = m_context.m_feature; feature && m_paths.WasSent(feature) &&
                                                          feature->m_motionPath &&
                                                          PathSender::HasProbingMove(*feature->m_motionPath))
            WithdrawQueuedMotion();
        return true;
    }
    AbortRun(what);
    return false;
}

void RunEngine::ResumePathAt(int featureNumber, int step)
{
    CObList* list = m_state.runList;
    if (!m_context.IsProceeding() || !list)
        return;
    CJostrel* controller = m_motion.GetController();
    // Feature 0 is a move of no path (the run list's steps may carry that number too).
    for (POSITION pos = featureNumber != 0 ? list->GetHeadPosition() : nullptr; pos;) {
        auto* entry = dynamic_cast<ent_tp*>(list->GetNext(pos));
        if (!entry || entry->m_featureNumber != featureNumber)
            continue;
        if (controller) {
            controller->ModeDCC();
            controller->SetPointCount(static_cast<short>(m_session.RequiredHits() - m_session.HitCount()));
        }
        // A probing move goes again from the stand-off before it: from where the probe
        // stopped it would have no way left to travel.
        int from = step;
        if (const CPmacArray* path = entry->m_motionPath) {
            const auto* point = from >= 1 && from <= path->GetSize() ? dynamic_cast<const CPmacPt*>(path->GetAt(from - 1))
                                                                       : nullptr;
            if (point && point->GetType() == CPmacPt::typeMeasured) {
                for (int i = from - 2; i >= 0; --i) {
                    const auto* before = dynamic_cast<const CPmacPt*>(path->GetAt(i));
                    if (before && before->GetType() == CPmacPt::typeStandOff) {
                        from = i + 1;
                        break;
                    }
                }
            }
        }
        // The error emptied the controller's queue: the look-ahead starts again here.
        m_paths.ClearSent();
        m_state.lookAheadWithdrawn = false;
        m_state.pathHorizon = m_paths.SendNextFeaturePath(entry, from, true);
        return;
    }
    RestartAfterUntaggedError(controller);
}

void RunEngine::RestartAfterUntaggedError(CJostrel* controller)
{
    // The error named no feature of the run (a move outside every path, tag 0) and emptied
    // the controller's queue: the feature waiting for its touches starts again from none,
    // along its whole path, since where it stopped is unknown.
    ent_tp* feature = m_context.m_feature;
    m_paths.ClearSent();
    m_state.pathHorizon = nullptr;
    m_state.lookAheadWithdrawn = true;
    if (!feature || feature != m_awaitingHits || !feature->m_motionPath || feature->m_motionPath->GetSize() == 0) {
        // The next entry the run reaches sends its path again.
        const RunPhase phase = GetPhase();
        if (controller && (phase == RunPhase::kMeasuring || phase == RunPhase::kStepQueued))
            controller->ModeDCC();
        return;
    }
    m_state.lookAheadWithdrawn = false;
    m_session.ClearHits();
    if (controller) {
        controller->ModeDCC();
        controller->SetPointCount(static_cast<short>(m_session.RequiredHits()));
    }
    m_status.SetStatusText(RunFeatureName() + " is measured again from its first touch: the error named no feature.");
    m_state.pathHorizon = m_paths.SendNextFeaturePath(feature, 0, true);
}

void RunEngine::OnDriveTo()
{
    if (m_driveTo) {
        // Closed from its own Cancel: freed once that handler has returned.
        if (m_driveTo->GetSafeHwnd())
            m_driveTo->DestroyWindow();
        m_closedDriveTo = std::move(m_driveTo);
        return;
    }
    m_closedDriveTo.reset();
    m_driveTo = std::make_unique<CDriveToDlg>();
    m_driveTo->m_controller = m_motion.GetController();
    m_driveTo->m_dccMachine = m_motion.IsDccMachine();
    m_driveTo->m_onClose = [this] { m_window.PostCommand(cmd::kDriveTo); };
    if (!m_driveTo->Create(m_dialogs.GetMainWindow())) {
        m_driveTo.reset();
        return;
    }
    // Where the probe stands now: a relative move starts from here, not from zero while
    // the machine stands still and sends no position.
    if (m_hasPosition)
        m_driveTo->UpdatePosition(m_lastPosition[0], m_lastPosition[1], m_lastPosition[2], m_lastPosition[3]);
    m_driveTo->ShowWindow(SW_SHOW);
}
